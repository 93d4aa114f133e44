// Help, the product's web pages and the support mail: the target of each is
// put together here and handed to the opener (the shell). The same web
// addresses are the send links of the report and notice pages
// (FailureReport.cpp).
#include "support/TkdInfo.h"

#include <filesystem>

#include "platform/FileSystem.h"
#include "project/TkdProject.h"
#include "support/ProductInfo.h"

namespace {

// The user manual, found from the program file: installed, the program is
// PREFIX/bin/slidewright and the manual PREFIX/share/doc/slidewright/manual.html;
// in the build tree, the manual is slidewright.html beside the program. The
// installed one is taken only when it is there, the other one whether or not
// it is.
std::string ManualFile(const std::string& ExeName) {
    const std::filesystem::path folder = std::filesystem::path(ExeName).parent_path();
    const std::filesystem::path installed =
        (folder / ".." / "share" / "doc" / "slidewright" / "manual.html").lexically_normal();
    if (sw::platform::FileExists(installed.string())) return installed.string();
    return (folder / "slidewright.html").string();
}

}  // namespace

void TkdInfo::AddParam(std::string& Query, const std::string& Key, const std::string& Value) {
    if (Value.empty()) return;
    if (!Query.empty()) Query += '&';
    Query += Key;
    Query += '=';
    for (char c : Value)
        if (c != '"') Query += c;
}

// Kind "supports" is the support mail, "h" the user manual (ManualFile); any
// other kind is a page of the web site, and without a kind an Action goes to
// the site's action address (the send links of reports and notices). Pages
// carry the product, its version, the counters and the install stamp.
std::string TkdInfo::Target(const std::string& Kind, const std::string& Action, const std::string& Extra) const {
    const std::string title = Project ? Project->Title : std::string();
    const std::string version = Project ? Project->Version : std::string();
    const std::string shortName = Project ? Project->ShortName : std::string();

    if (Kind == "supports") {
        std::string subjectTitle = title;
        if (auto amp = subjectTitle.find('&'); amp != std::string::npos) subjectTitle.replace(amp, 1, "And");
        return std::string("mailto:") + sw::support::kSupportMail + "?subject=Support required for " + subjectTitle +
               " " + version + " - " + std::to_string(InstallStamp);
    }
    if (Kind == "h") return ManualFile(app_.ExeName);

    std::string address = sw::support::kWebSite;
    if (!Kind.empty()) address += "/en/" + shortName + "/" + Kind + ".htm";
    else if (!Action.empty()) address += "/net/";
    std::string query;
    AddParam(query, "a", Action);
    AddParam(query, "p", shortName);
    AddParam(query, "v", version);
    AddParam(query, "c", CountersText());
    AddParam(query, "i", std::to_string(InstallStamp));
    if (!Extra.empty()) query += "&" + Extra;
    return address + "?" + query;
}

void TkdInfo::OpenPage(const std::string& Kind, const std::string& Action, const std::string& Extra) {
    // A notice stays on this computer: the page only offers to send it.
    if (Kind.empty() && !Action.empty()) {
        try {
            Notice(Action, Extra);
        } catch (...) {
            // Like a browser that cannot be started: the notice is not shown.
        }
        return;
    }
    opener_(Target(Kind, Action, Extra));
}
