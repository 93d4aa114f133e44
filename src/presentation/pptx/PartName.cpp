/*
 * Turns relationship targets into package part names, and derives the name of the relationships
 * part that belongs to a given part. resolvePartTarget drops any fragment, and it percent-decodes
 * and turns backslashes into slashes only when the target contains such characters. It then joins
 * the source part's folder with the target, segment by segment, into a slash-separated name with
 * no leading slash.
 */
#include "presentation/pptx/PartName.h"

#include "platform/FileUrl.h"

namespace sw::pres {

std::string resolvePartTarget(std::string_view sourcePart, std::string_view target) {
    // Everything from '#' on is dropped, so "slide2.xml#x" names slide2.xml.
    if (auto hash = target.find('#'); hash != std::string_view::npos) target = target.substr(0, hash);
    std::string decoded;
    // Most targets need no decoding and stay views. decoded owns the storage that target points
    // into afterwards.
    if (target.find('%') != std::string_view::npos || target.find('\\') != std::string_view::npos) {
        decoded = platform::PercentDecoded(target);
        for (char& c : decoded)
            if (c == '\\') c = '/';
        target = decoded;
    }
    // The segments are appended to out one by one: "." is skipped and ".."
    // takes the last one back off (never above the package root).
    std::string out;
    out.reserve(sourcePart.size() + target.size());
    const auto add = [&](std::string_view path) {
        while (!path.empty()) {
            auto slash = path.find('/');
            std::string_view seg = path.substr(0, slash);
            path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
            if (seg.empty() || seg == ".") continue;
            if (seg == "..") {
                auto last = out.rfind('/');
                // ".." at the root empties out instead of failing. From "ppt/slide1.xml", the
                // target "../../a.xml" gives "a.xml".
                out.resize(last == std::string::npos ? 0 : last);
                continue;
            }
            if (!out.empty()) out += '/';
            out += seg;
        }
    };
    // A relative target starts from the source's folder: "ppt/slides/slide1.xml" with
    // "../media/x.png" gives "ppt/media/x.png". A source with no slash, such as "", starts from
    // the root.
    if (target.empty() || target[0] != '/') {
        auto slash = sourcePart.rfind('/');
        if (slash != std::string_view::npos) add(sourcePart.substr(0, slash + 1));
    }
    add(target);
    return out;
}

std::string relationshipsPartOf(std::string_view part) {
    auto slash = part.rfind('/');
    // For the empty source name this gives "_rels/.rels".
    if (slash == std::string_view::npos) return "_rels/" + std::string(part) + ".rels";
    return std::string(part.substr(0, slash + 1)) + "_rels/" + std::string(part.substr(slash + 1)) + ".rels";
}

}  // namespace sw::pres
