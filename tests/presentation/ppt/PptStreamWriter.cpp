/*
 * Builds the PowerPoint Document stream piece by piece. append adds a record and returns its
 * offset, which callers register through setPersist. commit turns the pending ids into a persist
 * directory atom followed by an edit record that points back to the previous edit through
 * lastEdit_. maxId_ persists across commits, so later saves keep the highest id seen.
 */
#include "PptStreamWriter.h"

#include <algorithm>

#include "RecordBuilder.h"

namespace sw::test::ppt {

std::uint32_t PptStreamWriter::append(const std::string& record) {
    const auto offset = static_cast<std::uint32_t>(stream_.size());
    stream_ += record;
    return offset;
}

std::uint32_t PptStreamWriter::commit(std::uint32_t docPersistId, std::optional<std::uint32_t> encryptSession) {
    std::string dir;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // Consecutive ids share one entry: first id | count << 20, offsets.
        // The count has 12 bits: a longer run of ids takes several entries.
        auto run = it;
        std::uint32_t count = 0;
        std::string offsets;
        // Groups consecutive ids: ids 3, 4, 5 and 7 give an entry 3 | 3 << 20 with three offsets,
        // then 7 | 1 << 20 with one.
        while (run != pending_.end() && run->first == it->first + count && count < 0xFFF) {
            offsets += u32le(run->second);
            ++count;
            ++run;
        }
        dir += u32le(it->first | (count << 20)) + offsets;
        for (auto i = it; i != run; ++i) maxId_ = std::max(maxId_, i->first);
        it = run;
    }
    pending_.clear();
    const std::uint32_t dirOffset = append(atom(0x1772, dir));
    const std::uint32_t editOffset = static_cast<std::uint32_t>(stream_.size());
    // The edit record names the previous edit, the new directory, the document persist id and one
    // past the highest id; an encryption session id is appended only when given.
    append(atom(0x0FF5, u32le(256) + u16le(0) + u8le(0) + u8le(3) + u32le(lastEdit_) + u32le(dirOffset) +
                            u32le(docPersistId) + u32le(maxId_ + 1) + u16le(1) + u16le(0) +
                            (encryptSession ? u32le(*encryptSession) : std::string())));
    lastEdit_ = editOffset;
    return editOffset;
}

}  // namespace sw::test::ppt
