#include "support/ReportPage.h"

#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/FileUrl.h"
#include "platform/HtmlText.h"
#include "platform/Paths.h"

namespace sw::support {

using sw::platform::FileUrlOfPath;
using sw::platform::HtmlEscaped;

namespace {

// Where a quoted text ends: at the first quote followed by the end, a blank,
// or one of ",", ":", ";", ".", ")" that ends the text or comes before a
// blank, so that a file name holding a quote stays whole; else at the next
// quote; npos when there is none.
std::size_t ClosingQuote(std::string_view text, std::size_t from) {
    const auto endsAt = [&](std::size_t i) { return i >= text.size() || text[i] == ' '; };
    for (std::size_t i = text.find('"', from); i != std::string_view::npos; i = text.find('"', i + 1)) {
        if (endsAt(i + 1)) return i;
        const char next = text[i + 1];
        if ((next == ',' || next == ':' || next == ';' || next == '.' || next == ')') && endsAt(i + 2)) return i;
    }
    return text.find('"', from);
}

// The time of a new page in microseconds, later than that of every page this
// process wrote before, so that the names sort as the pages were written.
std::int64_t NextStamp() {
    static std::atomic<std::int64_t> last{0};
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::int64_t previous = last.load();
    for (;;) {
        const std::int64_t next = std::max(now, previous + 1);
        if (last.compare_exchange_weak(previous, next)) return next;
    }
}

// "20250131-235959-123456": the local date and time, then the microseconds.
std::string StampText(std::int64_t micros) {
    const std::time_t seconds = static_cast<std::time_t>(micros / 1000000);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char text[80];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d-%06d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(micros % 1000000));
    return text;
}

// Best effort: a page that cannot be removed stays.
void RemoveOldPages(const std::string& Folder, const std::string& Prefix, std::size_t Keep) {
    namespace fs = std::filesystem;
    std::vector<std::string> pages;
    std::error_code ec;
    for (fs::directory_iterator it(Folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(Prefix) && name.ends_with(".html") && it->is_regular_file(ec))
            pages.push_back(name);
    }
    if (pages.size() <= Keep) return;
    // The names sort as the pages were written: by their time stamps.
    std::sort(pages.begin(), pages.end());
    for (std::size_t i = 0; i + Keep < pages.size(); ++i) fs::remove(fs::path(Folder) / pages[i], ec);
}

}  // namespace

std::string LinkedMessage(std::string_view Message) {
    std::string html;
    std::size_t done = 0;
    for (std::size_t open = Message.find('"'); open != std::string_view::npos; open = Message.find('"', done)) {
        const std::size_t close = ClosingQuote(Message, open + 1);
        if (close == std::string_view::npos) break;
        const std::string_view quoted = Message.substr(open + 1, close - open - 1);
        html += HtmlEscaped(Message.substr(done, open + 1 - done));
        if (quoted.starts_with('/'))
            html += "<a href=\"" + HtmlEscaped(FileUrlOfPath(quoted)) + "\">" + HtmlEscaped(quoted) + "</a>";
        else
            html += HtmlEscaped(quoted);
        html += HtmlEscaped("\"");
        done = close + 1;
    }
    html += HtmlEscaped(Message.substr(done));
    return html;
}

std::string ReportHtml(const ReportPage& Page) {
    std::string html =
        "<!DOCTYPE html>\n"
        "<html lang=\"en\">\n"
        "<head>\n"
        "<meta charset=\"utf-8\">\n"
        // Nothing may be loaded or run: the page's own style is all it has.
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n"
        "<meta name=\"referrer\" content=\"no-referrer\">\n"
        "<title>" + HtmlEscaped(Page.Title) + "</title>\n"
        "<style>body{font-family:sans-serif;max-width:60em;margin:2em auto;padding:0 1em;line-height:1.4}"
        "li{margin:.3em 0;overflow-wrap:anywhere}.send{margin-top:2em;border-top:1px solid #ccc;padding-top:.5em}"
        "</style>\n"
        "</head>\n"
        "<body>\n"
        "<h1>" + HtmlEscaped(Page.Title) + "</h1>\n";
    if (!Page.Lead.empty()) html += "<p>" + HtmlEscaped(Page.Lead) + "</p>\n";
    if (!Page.Messages.empty()) {
        html += "<ul>\n";
        for (const std::string& message : Page.Messages) html += "<li>" + LinkedMessage(message) + "</li>\n";
        html += "</ul>\n";
    }
    if (!Page.SendCaption.empty()) {
        html += "<div class=\"send\">\n";
        if (!Page.SendNote.empty()) html += "<p>" + HtmlEscaped(Page.SendNote) + "</p>\n";
        html += "<p><a href=\"" + HtmlEscaped(Page.SendAddress) + "\">" + HtmlEscaped(Page.SendCaption) + "</a></p>\n";
        html += "</div>\n";
    }
    html += "</body>\n</html>\n";
    return html;
}

std::string WriteReportPage(const std::string& Folder, const std::string& Prefix, std::string_view Html,
                            std::size_t Keep) {
    namespace fs = std::filesystem;
    const std::string folder = sw::platform::IncludeTrailingDelimiter(Folder);
    std::error_code ec;
    fs::create_directories(folder, ec);  // a failure shows when the page is written
    std::string path;
    do path = folder + Prefix + StampText(NextStamp()) + ".html";
    while (fs::exists(fs::symlink_status(path, ec)));  // another process's page of the same microsecond
    sw::platform::WriteFileAtomically(path, Html);
    RemoveOldPages(folder, Prefix, std::max<std::size_t>(Keep, 1));
    return path;
}

}  // namespace sw::support
