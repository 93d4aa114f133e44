/*
 * Assembles a PowerPoint package as a map from part name to part text, and zips that map with
 * libzip. addSlide, setNotes and addImage record slides in slides_, and the setters keep XML
 * fragments. parts() splices those fragments unchanged into a fixed presentation, master, layout
 * and theme, so callers must pass well-formed markup that uses the p:, a: and r: prefixes. Every
 * part name, relationship id and content type is derived from the slides' 1-based positions, and
 * the notes master appears only when some slide has notes. zip() and zipToFile() accept any map,
 * so a test can edit the output of parts() before packing it.
 */
#include "PptxBuilder.h"

#include <zip.h>

#include <stdexcept>
#include <unistd.h>

namespace sw::test {

// Chooses the Strict or the transitional URI for each prefix; 'r' and any other character fall to
// the default, the relationships namespace.
std::string PptxBuilder::ns(char which) const {
    switch (which) {
    case 'p': return strict_ ? "http://purl.oclc.org/ooxml/presentationml/main"
                             : "http://schemas.openxmlformats.org/presentationml/2006/main";
    case 'a': return strict_ ? "http://purl.oclc.org/ooxml/drawingml/main"
                             : "http://schemas.openxmlformats.org/drawingml/2006/main";
    default: return strict_ ? "http://purl.oclc.org/ooxml/officeDocument/relationships"
                            : "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    }
}

// Relationship types are the relationships namespace plus a name. For example, relType("slide")
// ends in "/2006/relationships/slide" when transitional and in
// "/officeDocument/relationships/slide" under Strict.
std::string PptxBuilder::relType(const std::string& name) const { return ns('r') + "/" + name; }

// These declarations go on every p: root element, so a caller's fragments may use any of the three
// prefixes.
std::string PptxBuilder::namespaces() const {
    return "xmlns:a=\"" + ns('a') + "\" xmlns:r=\"" + ns('r') + "\" xmlns:p=\"" + ns('p') + "\"";
}

// The returned number is the slide's index plus one. It matches the slideN.xml name that parts()
// gives the slide and the argument that setNotes and addImage expect.
int PptxBuilder::addSlide(const std::string& shapes, const std::string& sldAttributes, const std::string& extra) {
    slides_.push_back({shapes, sldAttributes, extra, {}, std::nullopt});
    return static_cast<int>(slides_.size());
}

// slide is 1-based. A value of 0 wraps to a huge index after the cast, and so does any value past
// the last slide, so at() throws std::out_of_range. Calling this again replaces the earlier notes.
void PptxBuilder::setNotes(int slide, std::string shapes) { slides_.at(static_cast<std::size_t>(slide - 1)).notes = std::move(shapes); }

// The same 1-based rule applies. Images keep the order in which they were added, and that order
// fixes their media names and rIds in parts().
void PptxBuilder::addImage(int slide, std::string bytes) { slides_.at(static_cast<std::size_t>(slide - 1)).images.push_back(std::move(bytes)); }

namespace {

const char* kXmlDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char* kPkgRels = "http://schemas.openxmlformats.org/package/2006/relationships";

// Attribute values are pasted unescaped, so ids, types and targets must not contain quotes or
// ampersands.
std::string rel(const std::string& id, const std::string& type, const std::string& target) {
    return "<Relationship Id=\"" + id + "\" Type=\"" + type + "\" Target=\"" + target + "\"/>";
}

std::string rels(const std::string& items) {
    return std::string(kXmlDecl) + "<Relationships xmlns=\"" + kPkgRels + "\">" + items + "</Relationships>";
}

// Wraps shapes in the group root that every slide, layout, master and notes part needs. The root's
// cNvPr id is 1, so the snippets below give their shapes other ids (2 and 3).
std::string spTree(const std::string& shapes) {
    return "<p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
           "<p:grpSpPr/>" + shapes + "</p:spTree></p:cSld>";
}

}  // namespace

// Rebuilds every part from the current state on each call. Because std::map iterates in name
// order, addParts has to put the content-types part first itself.
std::map<std::string, std::string> PptxBuilder::parts() const {
    std::map<std::string, std::string> p;
    std::string types = std::string(kXmlDecl) +
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Default Extension=\"png\" ContentType=\"image/png\"/>"
        "<Default Extension=\"bin\" ContentType=\"application/vnd.ms-office.vbaProject\"/>"
        "<Override PartName=\"/ppt/presentation.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
        "presentationml.presentation.main+xml\"/>";
    // Each slide gets one Override. The Defaults already cover .rels, .xml, .png and .bin, so
    // media and the macro part need none.
    for (std::size_t i = 1; i <= slides_.size(); ++i)
        types += "<Override PartName=\"/ppt/slides/slide" + std::to_string(i) +
                 ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slide+xml\"/>";
    bool anyNotes = false;
    // Each slide with notes gets an Override, and anyNotes records whether the shared notes master
    // must be declared, related and written further down.
    for (std::size_t i = 1; i <= slides_.size(); ++i) {
        if (!slides_[i - 1].notes) continue;
        anyNotes = true;
        types += "<Override PartName=\"/ppt/notesSlides/notesSlide" + std::to_string(i) +
                 ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.notesSlide+xml\"/>";
    }
    if (anyNotes)
        types += "<Override PartName=\"/ppt/notesMasters/notesMaster1.xml\" ContentType=\"application/"
                 "vnd.openxmlformats-officedocument.presentationml.notesMaster+xml\"/>";
    p["[Content_Types].xml"] = types + "</Types>";
    p["_rels/.rels"] = rels(rel("rId1", relType("officeDocument"), "ppt/presentation.xml"));

    // rId1, rId2, rId3 and rId9 are fixed for the master, theme, notes master and macro project.
    // Slides use rId101 and up, so the two ranges never meet.
    std::string presRels = rel("rId1", relType("slideMaster"), "slideMasters/slideMaster1.xml") +
                           rel("rId2", relType("theme"), "theme/theme1.xml");
    std::string ids;
    for (std::size_t i = 1; i <= slides_.size(); ++i) {
        // Slide i gets relationship rId(100+i) and list id 255+i. Slide 1 is therefore rId101 with
        // id 256, which is the entry the content test edits.
        std::string id = "rId" + std::to_string(100 + i);
        presRels += rel(id, relType("slide"), "slides/slide" + std::to_string(i) + ".xml");
        ids += "<p:sldId id=\"" + std::to_string(255 + i) + "\" r:id=\"" + id + "\"/>";
    }
    if (anyNotes) presRels += rel("rId3", relType("notesMaster"), "notesMasters/notesMaster1.xml");
    // The .bin Default declares the macro part's type, and only the presentation part links to it;
    // its contents are a fixed text.
    if (macros_) {
        presRels += rel("rId9", "http://schemas.microsoft.com/office/2006/relationships/vbaProject", "vbaProject.bin");
        p["ppt/vbaProject.bin"] = "not really a VBA project";
    }
    p["ppt/_rels/presentation.xml.rels"] = rels(presRels);
    // The slide size is 10 x 7.5 in. in EMU (914400 per inch), and the notes size is the same
    // turned upright. p:defaultTextStyle is omitted entirely while no default text style is set.
    p["ppt/presentation.xml"] = std::string(kXmlDecl) + "<p:presentation " + namespaces() +
        "><p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" r:id=\"rId1\"/></p:sldMasterIdLst>" +
        (anyNotes ? "<p:notesMasterIdLst><p:notesMasterId r:id=\"rId3\"/></p:notesMasterIdLst>" : "") + "<p:sldIdLst>" + ids +
        "</p:sldIdLst><p:sldSz cx=\"9144000\" cy=\"6858000\"/><p:notesSz cx=\"6858000\" cy=\"9144000\"/>" +
        (defaultTextStyle_.empty() ? "" : "<p:defaultTextStyle>" + defaultTextStyle_ + "</p:defaultTextStyle>") +
        "</p:presentation>";

    // Each slide's relationships start with its layout at rId1. Notes take rId2 and images rId10
    // and up, so none of them collide.
    for (std::size_t i = 1; i <= slides_.size(); ++i) {
        const Slide& s = slides_[i - 1];
        std::string name = "slide" + std::to_string(i) + ".xml";
        std::string slideRels = rel("rId1", relType("slideLayout"), "../slideLayouts/slideLayout1.xml");
        for (std::size_t m = 0; m < s.images.size(); ++m) {
            // Media names carry the slide number and the 1-based image number. For example, the
            // second image on slide 3 becomes image3_2.png with rId11.
            std::string media = "image" + std::to_string(i) + "_" + std::to_string(m + 1) + ".png";
            slideRels += rel("rId" + std::to_string(10 + m), relType("image"), "../media/" + media);
            p["ppt/media/" + media] = s.images[m];
        }
        // The notes slide takes its slide's number and relates back to both the notes master and
        // that slide.
        if (s.notes) {
            const std::string notes = "notesSlide" + std::to_string(i) + ".xml";
            slideRels += rel("rId2", relType("notesSlide"), "../notesSlides/" + notes);
            p["ppt/notesSlides/_rels/" + notes + ".rels"] =
                rels(rel("rId1", relType("notesMaster"), "../notesMasters/notesMaster1.xml") +
                     rel("rId2", relType("slide"), "../slides/" + name));
            p["ppt/notesSlides/" + notes] =
                std::string(kXmlDecl) + "<p:notes " + namespaces() + ">" + spTree(*s.notes) + "</p:notes>";
        }
        p["ppt/slides/_rels/" + name + ".rels"] = rels(slideRels);
        // attributes are inserted after a space following the namespaces, and extra is inserted
        // after p:cSld, both unchanged. An empty attributes string only leaves a trailing space.
        p["ppt/slides/" + name] = std::string(kXmlDecl) + "<p:sld " + namespaces() + " " + s.attributes + ">" +
                                  spTree(s.shapes) + s.extra + "</p:sld>";
    }
    // The single layout and the single master refer to each other, and every slide uses
    // slideLayout1.
    p["ppt/slideLayouts/_rels/slideLayout1.xml.rels"] =
        rels(rel("rId1", relType("slideMaster"), "../slideMasters/slideMaster1.xml"));
    p["ppt/slideLayouts/slideLayout1.xml"] = std::string(kXmlDecl) + "<p:sldLayout " + namespaces() + ">" +
                                             spTree(layoutShapes_) + "</p:sldLayout>";
    p["ppt/slideMasters/_rels/slideMaster1.xml.rels"] =
        rels(rel("rId1", relType("slideLayout"), "../slideLayouts/slideLayout1.xml") +
             rel("rId2", relType("theme"), "../theme/theme1.xml"));
    // The colour map sends background and text to the theme's light and dark slots one to one.
    // masterTextStyles_ becomes the whole content of p:txStyles.
    p["ppt/slideMasters/slideMaster1.xml"] = std::string(kXmlDecl) + "<p:sldMaster " + namespaces() + ">" +
        spTree(masterShapes_) +
        "<p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\" accent2=\"accent2\" "
        "accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\" hlink=\"hlink\" "
        "folHlink=\"folHlink\"/><p:sldLayoutIdLst><p:sldLayoutId id=\"2147483649\" r:id=\"rId1\"/>"
        "</p:sldLayoutIdLst><p:txStyles>" + masterTextStyles_ + "</p:txStyles></p:sldMaster>";
    // Written only when some slide has notes, matching the Override and the notesMasterIdLst
    // written above.
    if (anyNotes) {
        p["ppt/notesMasters/_rels/notesMaster1.xml.rels"] = rels(rel("rId1", relType("theme"), "../theme/theme1.xml"));
        p["ppt/notesMasters/notesMaster1.xml"] = std::string(kXmlDecl) + "<p:notesMaster " + namespaces() + ">" +
            spTree(notesMasterShapes_) +
            "<p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\" accent2=\"accent2\" "
            "accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\" hlink=\"hlink\" "
            "folHlink=\"folHlink\"/><p:notesStyle>" + notesStyle_ + "</p:notesStyle></p:notesMaster>";
    }
    // The theme declares only the a: prefix. major_ and minor_ fill in the Latin typefaces of the
    // font scheme and keep the class defaults unless setThemeFonts is called.
    p["ppt/theme/theme1.xml"] = std::string(kXmlDecl) + "<a:theme xmlns:a=\"" + ns('a') +
        "\" name=\"Test\"><a:themeElements><a:clrScheme name=\"Test\">"
        "<a:dk1><a:sysClr val=\"windowText\" lastClr=\"000000\"/></a:dk1>"
        "<a:lt1><a:sysClr val=\"window\" lastClr=\"FFFFFF\"/></a:lt1>"
        "<a:dk2><a:srgbClr val=\"1F497D\"/></a:dk2><a:lt2><a:srgbClr val=\"EEECE1\"/></a:lt2>"
        "<a:accent1><a:srgbClr val=\"4F81BD\"/></a:accent1><a:accent2><a:srgbClr val=\"C0504D\"/></a:accent2>"
        "<a:accent3><a:srgbClr val=\"9BBB59\"/></a:accent3><a:accent4><a:srgbClr val=\"8064A2\"/></a:accent4>"
        "<a:accent5><a:srgbClr val=\"4BACC6\"/></a:accent5><a:accent6><a:srgbClr val=\"F79646\"/></a:accent6>"
        "<a:hlink><a:srgbClr val=\"0000FF\"/></a:hlink><a:folHlink><a:srgbClr val=\"800080\"/></a:folHlink>"
        "</a:clrScheme><a:fontScheme name=\"Test\"><a:majorFont><a:latin typeface=\"" + major_ +
        "\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/></a:majorFont><a:minorFont><a:latin typeface=\"" + minor_ +
        "\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/></a:minorFont></a:fontScheme><a:fmtScheme name=\"Test\"/>"
        "</a:themeElements></a:theme>";
    return p;
}

namespace {

// Adds the parts to an open archive, "[Content_Types].xml" first; names
// ending in .png/.bin are stored, the others deflated.
void addParts(zip_t* z, const std::map<std::string, std::string>& parts) {
    // With freep 0, libzip only borrows the map's strings. They must stay alive until the archive
    // is closed, and they do, because both callers close the archive while still holding the
    // parts.
    auto add = [&](const std::string& name, const std::string& data) {
        zip_source_t* src = zip_source_buffer(z, data.data(), data.size(), 0);
        zip_int64_t idx = src ? zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
        // When zip_file_add fails, libzip has not taken the source, so it is freed here before
        // throwing.
        if (idx < 0) {
            zip_source_free(src);
            throw std::runtime_error("cannot add " + name);
        }
        // Images and the macro part are stored; every other part is deflated.
        bool stored = name.ends_with(".png") || name.ends_with(".bin");
        zip_set_file_compression(z, static_cast<zip_uint64_t>(idx), stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    };
    // Content types go first. The rest follow in the map's name order, skipping that entry so it
    // is not added twice.
    if (auto it = parts.find("[Content_Types].xml"); it != parts.end()) add(it->first, it->second);
    for (const auto& [name, data] : parts)
        if (name != "[Content_Types].xml") add(name, data);
}

// zip_close writes the archive and frees the handle only on success. On failure the handle is
// still valid, so the error text is read before zip_discard releases it.
void closeArchive(zip_t* z) {
    if (zip_close(z) != 0) {
        std::string why = zip_strerror(z);
        zip_discard(z);
        throw std::runtime_error("cannot write zip: " + why);
    }
}

}  // namespace

// ZIP_TRUNCATE replaces any existing file. If adding a part throws, the archive is discarded so
// nothing is written, and the exception is rethrown.
void PptxBuilder::zipToFile(const std::map<std::string, std::string>& parts, const std::filesystem::path& file) {
    int error = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) throw std::runtime_error("cannot create zip " + file.string());
    try {
        addParts(z, parts);
    } catch (...) {
        zip_discard(z);
        throw;
    }
    closeArchive(z);
}

std::string PptxBuilder::zip(const std::map<std::string, std::string>& parts) {
    // Written into a libzip buffer source, so that no file is involved
    // (the fuzz target builds a package on every input).
    zip_error_t error;
    zip_error_init(&error);
    // An empty buffer source receives the archive that zip_close writes.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) throw std::runtime_error("cannot create a zip buffer");
    // The extra reference keeps the buffer alive past zip_close, which would otherwise free the
    // source along with the archive. That lets the bytes be read back below, and each later exit
    // drops the reference with zip_source_free.
    zip_source_keep(buffer);
    zip_t* z = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!z) {
        zip_source_free(buffer);
        throw std::runtime_error("cannot open a zip buffer");
    }
    try {
        addParts(z, parts);
        closeArchive(z);
    } catch (...) {
        zip_source_free(buffer);
        throw;
    }
    std::string out;
    zip_stat_t st;
    // The stat gives the size of the finished archive, and the source must be opened before
    // zip_source_read can run.
    if (zip_source_stat(buffer, &st) != 0 || zip_source_open(buffer) != 0) {
        zip_source_free(buffer);
        throw std::runtime_error("cannot read the zip buffer back");
    }
    out.resize(static_cast<std::size_t>(st.size));
    // The whole archive is read in one call. The source is released before the count is checked,
    // and a short read throws.
    zip_int64_t n = zip_source_read(buffer, out.data(), out.size());
    zip_source_close(buffer);
    zip_source_free(buffer);
    if (n != static_cast<zip_int64_t>(out.size())) throw std::runtime_error("cannot read the zip buffer back");
    return out;
}

// The cNvPr id 2 and the name "Placeholder" are fixed, and phAttributes go unchanged inside p:ph.
// p:spPr is empty, so the shape has no position of its own.
std::string placeholder(const std::string& phAttributes, const std::string& body) {
    return "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"Placeholder\"/><p:cNvSpPr/><p:nvPr><p:ph " + phAttributes +
           "/></p:nvPr></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/>" + body + "</p:txBody></p:sp>";
}

// Differs from placeholder() only in txBox="1", an empty p:nvPr, and the fixed id 3 with the name
// "TextBox".
std::string textBox(const std::string& body) {
    return "<p:sp><p:nvSpPr><p:cNvPr id=\"3\" name=\"TextBox\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr>"
           "<p:spPr/><p:txBody><a:bodyPr/>" + body + "</p:txBody></p:sp>";
}

// The slide-image placeholder has no text, and the slide-number placeholder always holds the run
// "1". notesPage("") returns just those two shapes.
std::string notesPage(const std::string& body) {
    std::string shapes =
        "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"Slide Image\"/><p:cNvSpPr/><p:nvPr><p:ph type=\"sldImg\"/>"
        "</p:nvPr></p:nvSpPr><p:spPr/></p:sp>";
    if (!body.empty()) shapes += placeholder("type=\"body\" idx=\"1\"", body);
    return shapes + placeholder("type=\"sldNum\" sz=\"quarter\" idx=\"5\"", para(run("1")));
}

// A negative lvl leaves out a:pPr; para(x, 1) gives <a:p><a:pPr lvl="1"/>x</a:p>.
std::string para(const std::string& content, int lvl) {
    std::string ppr = lvl >= 0 ? "<a:pPr lvl=\"" + std::to_string(lvl) + "\"/>" : "";
    return "<a:p>" + ppr + content + "</a:p>";
}

// Every run is tagged lang="en-US", and text is inserted unescaped. With no children, a:rPr closes
// itself: run("Hi") gives <a:r><a:rPr lang="en-US" /><a:t>Hi</a:t></a:r>.
std::string run(const std::string& text, const std::string& rPrAttributes, const std::string& rPrChildren) {
    std::string rpr = "<a:rPr lang=\"en-US\" " + rPrAttributes + (rPrChildren.empty() ? "/>" : ">" + rPrChildren + "</a:rPr>");
    return "<a:r>" + rpr + "<a:t>" + text + "</a:t></a:r>";
}

// level is 0-based, so level 1 writes a:lvl2pPr inside the element named by tag.
std::string listStyle(const std::string& tag, int level, const std::string& defRPrAttributes,
                      const std::string& defRPrChildren) {
    std::string lvl = "a:lvl" + std::to_string(level + 1) + "pPr";
    std::string def = "<a:defRPr " + defRPrAttributes +
                      (defRPrChildren.empty() ? "/>" : ">" + defRPrChildren + "</a:defRPr>");
    return "<" + tag + "><" + lvl + ">" + def + "</" + lvl + "></" + tag + ">";
}

}  // namespace sw::test
