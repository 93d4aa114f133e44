#pragma once
#include <functional>
#include <string_view>

#include "presentation/ByteSource.h"

namespace sw::pres {

// The entry names of a zip in the order of its central directory, as
// libzip gives them (zip_get_name), handed to `name` one by one.
using ZipNameSink = std::function<void(std::string_view)>;

// Reads the names from the bytes directly, for the zips producers write:
// one end record that leads to a central directory (those of a zip stored
// inside lead nowhere), holding exactly the entries it declares, with names
// in ASCII and no Info-ZIP Unicode path field (libzip would take the name
// from there). Returns false for any other zip; readZipNames then lists it.
bool readPlainZipNames(const ByteSource& source, const ZipNameSink& name);

// Lists the names through libzip, which takes any zip ZipPackage opens but
// is slow for many entries: opening a zip converts the time of every entry,
// and glibc looks at the time zone file each time. Throws EngineError
// naming the file when the zip cannot be opened, std::bad_alloc when memory
// runs out.
void readZipNames(const ByteSource& source, const ZipNameSink& name);

}  // namespace sw::pres
