#pragma once
#include <functional>
#include <string>
#include <system_error>

#include "search/FileNameMask.h"

// The walk of the source search over one folder tree: a folder's own files
// first (the ones whose name fits the mask), then its sub-folders, depth first.
// Names are taken in a fixed order, letter case aside, so that every run lists
// a tree the same way whatever order the file system keeps.
//
// Passed over: dot files when SkipHidden is set, the lock files of office
// suites ("~$NAME", ".~lock.NAME#") when SkipLockFiles is set, and every
// entry that is neither a regular file nor a link to one. Dot folders are
// never entered. A link to a folder outside the walked tree is followed like
// a folder, once: a folder (by device and inode) that the walk has entered
// already is not entered again, so a link loop cannot trap the walk. A link
// into the walked tree is not followed (its folders are listed under their
// own paths). Links passed over, and links that point to nothing but whose
// names fit the mask, are told to the Note callback. A folder that cannot be read (no permission, a path past
// the system's length limit, gone while the walk runs) is told to the
// FolderError callback with the cause, and the walk goes on with the rest.
class FolderWalker {
public:
    struct Settings {
        std::string Mask;     // file-name mask, e.g. "*.ppt?"
        bool Subfolders = false;
        bool SkipHidden = false;
        bool SkipLockFiles = false;
    };
    // Called with each listed file's full path: the folder as given + the
    // path below it.
    using FileSink = std::function<void(std::string Path)>;
    // Asked before each file and each folder; true ends the walk there.
    using StopRequested = std::function<bool()>;
    // Called after each folder's own files were given to the sink.
    using FolderDone = std::function<void()>;
    // Called with a folder that could not be read (wholly or in part) and why.
    using FolderError = std::function<void(const std::string& Folder, std::error_code Error)>;
    // Called with a message about an entry passed over that the user should
    // hear of (a link to nothing, a linked folder entered before).
    using Note = std::function<void(const std::string& Message)>;

    FolderWalker(Settings settings, FileSink sink, StopRequested stop, FolderDone folderDone = {},
                 FolderError folderError = {}, Note note = {});

    // Walks `folder` (with its trailing "/"; "" is the current folder).
    void Walk(const std::string& folder);

private:
    bool WantedFile(const std::string& name) const;

    Settings settings_;
    FileNameMask mask_;
    FileSink sink_;
    StopRequested stop_;
    FolderDone folderDone_;
    FolderError folderError_;
    Note note_;
};
