// The report of a run's failures: the distinct failure messages as one line
// in the address of the error page.
#include "support/TkdInfo.h"

#include "platform/FileUrl.h"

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

void TkdInfo::FailureReport(const std::vector<std::string>& Failures) {
    OpenPage("", "err&e=" + ReportValue(FailureText(Failures)), "");
}
