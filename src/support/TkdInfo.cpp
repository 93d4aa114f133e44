// The life of the support services: the install stamp, the counters loaded
// and the program start counted at creation, the counters saved at the end.
// The services themselves are spread over files named after what they do:
//   TkdInfoPages.cpp   help, web pages and the support mail;
//   UsageCounters.cpp  the usage counters and their file;
//   FailureReport.cpp  the reports of a run's failures and of errors that
//                      leave an event handler, and the notices, as local
//                      pages (ReportPage.cpp writes them).
#include "support/TkdInfo.h"

#include "platform/Paths.h"
#include "platform/Shell.h"
#include "support/TkdFileUtils.h"

namespace {

std::string WithoutTrailingDelimiter(std::string path) {
    if (path.size() > 1 && path.back() == sw::platform::PathDelim) path.pop_back();
    return path;
}

}  // namespace

TkdInfo::TkdInfo(const TkdApp& app, sw::platform::ProgramFiles files, Opener opener)
    : InstallStamp(TkdFileUtils::FileStamp(WithoutTrailingDelimiter(app.ExeDir), true, true)),
      app_(app),
      files_(std::move(files)),
      opener_(opener ? std::move(opener) : Opener(&sw::platform::ShellOpen)) {
    LoadStore();
    Tally("R", 0, 1);
}

TkdInfo::~TkdInfo() {
    std::lock_guard lock(storeLock_);
    SaveStoreLocked();
}

void TkdInfo::OpenFile(const std::string& Path) { opener_(Path); }
