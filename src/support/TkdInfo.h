#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "project/TkdApp.h"
#include "project/TkdProjectServices.h"
#include "platform/ProgramFiles.h"

class TkdProject;

// The support services: help, the product's web pages and the support mail,
// all opened through the shell; the usage counters with their file; the
// failure report, the error report and the install and uninstall notices.
// Reports and notices are pages written into the program's files folder and
// opened from there: nothing leaves the computer unless the user presses the
// send link on such a page.
class TkdInfo : public TkdPageOpener, public TkdUsageCounter {
public:
    // Hands a finished target to the shell; tests replace it.
    using Opener = std::function<void(const std::string& Target)>;

    // Loads the counters and counts the program start ("R").
    TkdInfo(const TkdApp& app, sw::platform::ProgramFiles files, Opener opener = {});
    ~TkdInfo() override;  // saves the counters
    TkdInfo(const TkdInfo&) = delete;
    TkdInfo& operator=(const TkdInfo&) = delete;

    // The project whose Title, Version and ShortName go into addresses; set
    // once the project exists.
    const TkdProject* Project = nullptr;
    const std::int32_t InstallStamp;

    // Kind "supports" writes the support mail, "h" opens the manual, another
    // Kind a page of the web site, and Kind and Action both empty the home
    // page. An Action without a Kind ("ins", "uni": the notices of the
    // command line) writes a local notice page and opens it; a page that
    // cannot be written is passed over.
    void OpenPage(const std::string& Kind, const std::string& Action, const std::string& Extra) override;
    // A local file or folder (a result, a source, the target folder), handed
    // to the same opener as the pages.
    void OpenFile(const std::string& Path);
    // Sets (Value > 0) or raises a counter and saves the counters when they
    // changed. Counting is best effort: a file that cannot be written is passed over.
    void Tally(const std::string& Key, std::int32_t Value, std::int32_t Delta) override;
    // The application-wide handler of errors that leave an event handler:
    // counts the error ("E") and opens a local page with the message. Never
    // throws.
    void HandleError(const std::string& Message);
    // Writes the report page of a run's failures (the distinct messages, and
    // Count, the number of failures), opens it unless Open is false (a run
    // without a window: no opener or browser is started on a server) and
    // returns its path. Throws std::system_error when the page cannot be written.
    std::string FailureReport(const std::vector<std::string>& Failures, int Count, bool Open = true);

    // The longest address a send link may have; messages that do not fit
    // are left out of it.
    static constexpr std::size_t SendAddressLimit = 8192;
    // The address of the send link of a report with these messages: the web
    // site's report address with the messages as "e" (as FailureText and
    // ReportValue give them) and the parameters of every page. Messages that
    // would take it past SendAddressLimit are left out, in list order, their
    // number in LeftOut and as a last message "(N more left out)".
    std::string SendAddress(const std::vector<std::string>& Messages, std::size_t& LeftOut) const;
    // Where the report and notice pages go, and how many of them are kept.
    std::string ReportPagePrefix() const;
    static constexpr std::size_t ReportPagesKept = 5;

    std::string StoreFileName() const;
    void LoadStore();
    void SaveStore();
    // The counters as "r12c4a37": first letter in lower case, then the value.
    std::string CountersText() const;
    std::vector<std::string> StoreLines() const;
    std::string StoreValue(const std::string& Name) const;

    static void AddParam(std::string& Query, const std::string& Key, const std::string& Value);
    // The failure messages as one line for the report address.
    static std::string FailureText(const std::vector<std::string>& Failures);
    // A message as the value of the report address's "e" parameter: quotes
    // dropped, every byte outside the unreserved characters percent-encoded.
    static std::string ReportValue(const std::string& Text);

private:
    std::string Target(const std::string& Kind, const std::string& Action, const std::string& Extra) const;
    // Writes a report or notice page (with the send note of the caption)
    // and opens it (unless Open is false); returns its path. Throws when it cannot be written.
    std::string ShowReport(const std::string& Title, const std::string& Lead, const std::vector<std::string>& Messages,
                           const std::string& SendCaption, const std::string& Address, std::size_t LeftOut,
                           bool Open = true);
    std::string Notice(const std::string& Action, const std::string& Extra);
    std::string ProductTitle() const;
    std::string& Entry(const std::string& Name);
    void SaveStoreLocked() const;

    const TkdApp& app_;
    sw::platform::ProgramFiles files_;
    Opener opener_;
    mutable std::mutex storeLock_;
    std::vector<std::pair<std::string, std::string>> store_;
};
