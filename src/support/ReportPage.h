#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sw::support {

// A page of the program's own, written to a local file and shown in the
// browser: the report of a run's failures, of an error, or a notice. Nothing
// on it loads anything (no scripts, no pictures, no style sheets from
// elsewhere); its one way out is the send link, for the user to press or not.
struct ReportPage {
    std::string Title;                  // plain text
    std::string Lead;                   // plain text: the paragraph before the messages
    std::vector<std::string> Messages;  // plain text; the paths they quote become links
    std::string SendCaption;            // "Send report"; no send link when empty
    std::string SendAddress;            // where the send link goes
    std::string SendNote;               // plain text: what the send link sends
};

// The page as one HTML document.
std::string ReportHtml(const ReportPage& Page);

// A message as HTML: escaped, each absolute path it quotes ('"/in/a.ppt" is
// damaged') made a link to that file or folder.
std::string LinkedMessage(std::string_view Message);

// Writes Html as a new page "<Prefix><local time stamp>.html" in Folder
// (made when missing), then removes the oldest pages of that Prefix beyond
// the newest Keep. Returns the page's path; throws std::system_error when
// the page cannot be written.
std::string WriteReportPage(const std::string& Folder, const std::string& Prefix, std::string_view Html,
                            std::size_t Keep);

}  // namespace sw::support
