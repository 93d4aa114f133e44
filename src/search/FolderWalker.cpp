#include "search/FolderWalker.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "platform/FileSystem.h"

namespace {

// The order a Windows volume lists names in: letter case aside, then by bytes
// so that names differing only in case still have a fixed order. The keys are
// made once per name rather than in every comparison.
void sortAsListed(std::vector<sw::platform::FolderEntry>& entries) {
    struct Keyed {
        std::string key;
        sw::platform::FolderEntry* entry;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(entries.size());
    for (auto& entry : entries) {
        std::string key = entry.Name;
        for (char& c : key)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        keyed.push_back({std::move(key), &entry});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        int order = a.key.compare(b.key);
        return order != 0 ? order < 0 : a.entry->Name < b.entry->Name;
    });
    std::vector<sw::platform::FolderEntry> sorted;
    sorted.reserve(entries.size());
    for (auto& k : keyed) sorted.push_back(std::move(*k.entry));
    entries.swap(sorted);
}

}  // namespace

FolderWalker::FolderWalker(Settings settings, FileSink sink, StopRequested stop, FolderDone folderDone,
                           FolderError folderError, Note note)
    : settings_(std::move(settings)),
      mask_(settings_.Mask),
      sink_(std::move(sink)),
      stop_(std::move(stop)),
      folderDone_(std::move(folderDone)),
      folderError_(std::move(folderError)),
      note_(std::move(note)) {}

bool FolderWalker::WantedFile(const std::string& name) const {
    if (settings_.SkipHidden && sw::platform::IsHiddenName(name)) return false;
    // Lock files that office suites keep beside an open document: "~$NAME"
    // (Microsoft Office) and ".~lock.NAME#" (LibreOffice), whose "#" a mask
    // such as *.ppt? would take for the last letter.
    if (settings_.SkipLockFiles && (name.starts_with("~$") || (name.starts_with(".~lock.") && name.ends_with('#'))))
        return false;
    return mask_.Matches(name);
}

void FolderWalker::Walk(const std::string& root) {
    // An explicit stack instead of recursion: a deep tree cannot exhaust the
    // thread's stack. Sub-folders are pushed in reverse so they pop in order.
    struct Pending {
        std::string folder;
        bool linked;  // reached through a link to a folder
    };
    std::vector<Pending> pending{{root, false}};
    // Every folder entered, by device and inode: a link back to one of them
    // (a loop) or to a folder listed already is not followed again.
    std::set<std::pair<std::uint64_t, std::uint64_t>> entered;
    std::string tree;  // the walked tree's own path, links resolved (only needed once a link is met)
    while (!pending.empty()) {
        if (stop_()) return;
        Pending next = std::move(pending.back());
        pending.pop_back();
        const std::string& folder = next.folder;
        if (next.linked) {
            if (tree.empty()) tree = sw::platform::CanonicalPath(root) + '/';
            const std::string into = sw::platform::CanonicalPath(folder) + '/';
            if (into.starts_with(tree)) {
                if (note_)
                    note_("the linked folder \"" + folder + "\" is passed over: it leads into the searched folder, "
                          "whose sub-folders are listed under their own names");
                continue;
            }
        }
        std::uint64_t device = 0, inode = 0;
        if (settings_.Subfolders && sw::platform::FileIdentity(folder, device, inode) &&
            !entered.emplace(device, inode).second) {
            if (next.linked && note_)
                note_("the linked folder \"" + folder + "\" is passed over: the search has listed that folder already");
            continue;
        }

        std::error_code error;
        std::vector<sw::platform::FolderEntry> entries = sw::platform::ListFolder(folder, error);
        if (error && folderError_) folderError_(folder, error);
        if (error && entries.empty()) continue;  // unreadable or vanished: nothing to list here
        sortAsListed(entries);

        for (const auto& entry : entries) {
            if (entry.Kind == sw::platform::EntryKind::DanglingLink && note_ && WantedFile(entry.Name))
                note_("the link \"" + folder + entry.Name + "\" points to nothing; it is passed over");
            if (entry.Kind != sw::platform::EntryKind::File || !WantedFile(entry.Name)) continue;
            if (stop_()) return;
            sink_(folder + entry.Name);
        }
        if (folderDone_) folderDone_();
        if (!settings_.Subfolders) continue;
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            const bool linked = it->Kind == sw::platform::EntryKind::FolderLink;
            if ((it->Kind == sw::platform::EntryKind::Folder || linked) && !sw::platform::IsHiddenName(it->Name))
                pending.push_back({folder + it->Name + '/', linked});
        }
    }
}
