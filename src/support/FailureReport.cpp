// The reports and notices: the failures of a run, an error that left an
// event handler, and the install and uninstall notices of the command line.
// Each is a page written into the program's files folder and opened from
// there; what it says stays on the computer unless the user presses its send
// link, whose address carries what the report's address on the web site
// always carried (the messages, the product and version, the counters and
// the install stamp), cut down to SendAddressLimit.
#include "support/TkdInfo.h"

#include "platform/FileUrl.h"
#include "platform/Paths.h"
#include "project/TkdProject.h"
#include "support/ProductInfo.h"
#include "support/ReportPage.h"

namespace {

std::string Counted(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// The messages separated by commas; a message holding a comma, a quote, a
// space or a control character is quoted, its quotes doubled.
std::string TkdInfo::FailureText(const std::vector<std::string>& Failures) {
    std::string text;
    for (std::size_t i = 0; i < Failures.size(); ++i) {
        const std::string& message = Failures[i];
        if (i) text += ',';
        bool quote = false;
        for (unsigned char c : message) quote |= c <= ' ' || c == ',' || c == '"';
        if (!quote) {
            text += message;
            continue;
        }
        text += '"';
        for (char c : message) {
            if (c == '"') text += '"';
            text += c;
        }
        text += '"';
    }
    return text;
}

std::string TkdInfo::ReportValue(const std::string& Text) {
    // Quotes are dropped as from every other value; the rest is encoded, so
    // that no message (a file name with "&", "#" or a line break) can change
    // the address.
    std::string unquoted;
    for (char c : Text)
        if (c != '"') unquoted += c;
    return sw::platform::PercentEncoded(unquoted);
}

std::string TkdInfo::SendAddress(const std::vector<std::string>& Messages, std::size_t& LeftOut) const {
    // The value of "e" is the encoded FailureText, which is the messages'
    // encoded texts joined by an encoded comma: it is built up one message
    // at a time, each that fits taken, with room kept for the closing note.
    static const std::string comma = sw::platform::PercentEncoded(",");
    const std::string empty = Target("", "err&e=", "");
    const std::size_t at = empty.find("a=err&e=") + 8;
    const std::size_t noteRoom = 64;
    const std::size_t room = empty.size() + noteRoom < SendAddressLimit ? SendAddressLimit - empty.size() - noteRoom : 0;
    std::string value;
    LeftOut = 0;
    for (const std::string& message : Messages) {
        const std::string piece = ReportValue(FailureText({message}));
        const std::size_t needed = piece.size() + (value.empty() ? 0 : comma.size());
        if (value.size() + needed > room) {
            ++LeftOut;
            continue;
        }
        if (!value.empty()) value += comma;
        value += piece;
    }
    if (LeftOut) {
        if (!value.empty()) value += comma;
        value += ReportValue(FailureText({"(" + std::to_string(LeftOut) + " more left out)"}));
    }
    return empty.substr(0, at) + value + empty.substr(at);
}

std::string TkdInfo::ReportPagePrefix() const {
    return sw::platform::FileNamePart(sw::platform::ChangeFileExt(app_.ExeName, "")) + "-report-";
}

std::string TkdInfo::ProductTitle() const {
    return Project && !Project->Title.empty() ? Project->Title : std::string("Slidewright Converter");
}

std::string TkdInfo::ShowReport(const std::string& Title, const std::string& Lead,
                                const std::vector<std::string>& Messages, const std::string& SendCaption,
                                const std::string& Address, std::size_t LeftOut, bool Open) {
    sw::support::ReportPage page;
    page.Title = ProductTitle() + ": " + Title;
    page.Lead = Lead;
    page.Messages = Messages;
    page.SendCaption = SendCaption;
    page.SendAddress = Address;
    std::string what = Messages.empty() ? std::string("this notice") : std::string("the messages above");
    if (LeftOut)
        what += " (" + Counted(LeftOut, "message that does", "messages that do") +
                " not fit into a web address left out)";
    const std::string counters = CountersText();
    page.SendNote = "This page was written on this computer and nothing on it has been sent. \"" + SendCaption +
                    "\" opens " + sw::support::kWebSite + " in your web browser with " + what +
                    ", the name and version of the program, its usage counters (" +
                    (counters.empty() ? std::string("none") : counters) + ") and the number of this installation (" +
                    std::to_string(InstallStamp) + ").";
    const std::string path = sw::support::WriteReportPage(files_.Folder(), ReportPagePrefix(),
                                                          sw::support::ReportHtml(page), ReportPagesKept);
    if (Open) opener_(path);
    return path;
}

std::string TkdInfo::FailureReport(const std::vector<std::string>& Failures, int Count, bool Open) {
    std::size_t leftOut = 0;
    const std::string address = SendAddress(Failures, leftOut);
    const std::size_t count = Count > 0 ? static_cast<std::size_t>(Count) : Failures.size();
    return ShowReport("failure report",
                      "The run ended with " + Counted(count, "failure", "failures") + ", " +
                          Counted(Failures.size(), "distinct message", "distinct messages") + ":",
                      Failures, "Send report", address, leftOut, Open);
}

// Counts the error ("E") and opens the error page with the message. Nothing
// in counting may keep the page from opening, and nothing here may throw.
void TkdInfo::HandleError(const std::string& Message) {
    try {
        Tally("E", 0, 1);
    } catch (...) {
    }
    try {
        std::size_t leftOut = 0;
        const std::string address = SendAddress({Message}, leftOut);
        ShowReport("error report", "An error ended what the program was doing:", {Message}, "Send report", address,
                   leftOut);
    } catch (...) {
        // Like a browser that cannot be started: the error goes unreported.
    }
}

// The notices that an installer gives on the command line ("ins" with the
// text after the switch, "uni"). Extra goes into the send address as it is,
// unless it would take the address past its limit.
std::string TkdInfo::Notice(const std::string& Action, const std::string& Extra) {
    const std::string what = Action == "ins" ? "install" : Action == "uni" ? "uninstall" : Action;
    std::string address = Target("", Action, Extra);
    std::string lead = "The " + what + " notice of " + ProductTitle() +
                       (Project && !Project->Version.empty() ? " " + Project->Version : std::string()) + " was given" +
                       (Extra.empty() ? std::string() : " with \"" + Extra + "\"") + ".";
    if (address.size() > SendAddressLimit) {
        address = Target("", Action, "");
        lead += " That text is too long for a web address and is left out of it.";
    }
    return ShowReport(what + " notice", lead, {}, "Send notice", address, 0);
}
