#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "presentation/ByteSource.h"
#include "presentation/ppt/CompoundFile.h"

namespace sw::test::ppt {

// The compound-file reader the program used before it had its own: libgsf,
// with the same interface and errors as sw::pres::ppt::CompoundFile. Tests
// hold the program's reader against it.
class GsfCompoundFile {
public:
    using Path = sw::pres::ppt::CompoundFile::Path;
    using Entry = sw::pres::ppt::CompoundFile::Entry;

    explicit GsfCompoundFile(const sw::pres::ByteSource& source);
    ~GsfCompoundFile();
    GsfCompoundFile(const GsfCompoundFile&) = delete;
    GsfCompoundFile& operator=(const GsfCompoundFile&) = delete;

    std::vector<Entry> list(const Path& storage = {}) const;
    std::optional<std::vector<std::uint8_t>> read(const Path& path, std::uint64_t maxSize) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string name_;
};

}  // namespace sw::test::ppt
