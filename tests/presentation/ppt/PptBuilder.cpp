/*
 * Assembles test .ppt files from plain specs. Small helpers turn blocks, shapes, slides and notes
 * into nested atom and container strings, and documentContainer writes the environment and the
 * master, slide and notes lists. buildStreams appends the document, master, slides and notes to a
 * PptStreamWriter and gives each offset a persist id before a single commit. The persist ids named
 * inside the document must match the ones buildStreams registers, so both follow one scheme: 1
 * document, 2 master, 3 onward slides, then notes. compoundFile then wraps that stream, and the
 * Current User stream pointing at the edit, into a compound file through libgsf.
 */
#include "PptBuilder.h"

#include <gsf/gsf.h>

#include <mutex>
#include <stdexcept>

namespace sw::test::ppt {
namespace {

// Used as the master's own slide id in its persist entry and as masterIdRef in every SlideAtom,
// the master's included.
constexpr std::uint32_t masterSlideId = 0x80000000;

// Fields in order: persist id, zero flags, the number of text blocks that follow in the list, the
// slide id, and a zero word. Callers append exactly that many blocks right after it.
std::string slidePersistAtom(std::uint32_t persistId, std::uint32_t slideId, std::uint32_t texts) {
    return atom(0x03F3, u32le(persistId) + u32le(0) + u32le(texts) + u32le(slideId) + u32le(0));
}

// The default notesIdRef of 0 names no notes; the master and slides without notes use it.
std::string slideAtom(std::uint32_t notesIdRef = 0) {
    // geom, eight placeholder types, masterIdRef, notesIdRef, slideFlags, unused
    return atom(0x03EF, u32le(0) + std::string(8, '\0') + u32le(masterSlideId) + u32le(notesIdRef) + u16le(0) + u16le(0),
                0, 2);
}

// Notes ids are 0x100 plus the slide index, so the notes of slide index 2 get 0x102. buildStreams
// and documentContainer both derive them this way.
constexpr std::uint32_t firstNotesId = 0x100;

std::string i32le(std::int32_t v) { return u32le(static_cast<std::uint32_t>(v)); }
// Goes through int16 so negative coordinates keep their two's-complement bits: -1 becomes 0xFFFF.
// Values beyond 16 bits wrap.
std::string i16le(std::int32_t v) { return u16le(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))); }

// The same Anchor is written in two layouts; top-level shapes put top before left.
std::string anchorRecord(const Anchor& a, bool inGroup) {
    // OfficeArtChildAnchor: left, top, right, bottom (32-bit);
    // OfficeArtClientAnchor: top, left, right, bottom (16-bit).
    if (inGroup) return atom(0xF00F, i32le(a.left) + i32le(a.top) + i32le(a.right) + i32le(a.bottom));
    return atom(0xF010, i16le(a.top) + i16le(a.left) + i16le(a.right) + i16le(a.bottom));
}

std::string shapeRecord(const ShapeSpec& shape, std::uint32_t& spid, bool inGroup) {
    // A raw shape is copied verbatim and takes no spid, so the next shape gets the id it would
    // have had without it.
    if (!shape.raw.empty()) return shape.raw;
    if (shape.group) {
        const Anchor& g = shape.groupSpace;
        // The group's own shape comes first: its coordinate space, then a shape record that takes
        // the next spid before any member does.
        std::vector<std::string> own{atom(0xF009, i32le(g.left) + i32le(g.top) + i32le(g.right) + i32le(g.bottom), 0, 1),
                                     atom(0xF00A, u32le(spid++) + u32le(0x0201), 0, 2)};  // fGroup, fHaveAnchor
        if (shape.table) own.push_back(atom(0xF122, u16le(0x039F) + u32le(1), 1, 3));  // tableProperties: a table
        if (shape.anchor) own.push_back(anchorRecord(*shape.anchor, inGroup));
        std::vector<std::string> parts{container(0xF004, own)};
        // Members follow the group's own shape and are written with inGroup true, so they get
        // 32-bit child anchors. Nested groups recurse the same way.
        for (const ShapeSpec& m : shape.members) parts.push_back(shapeRecord(m, spid, true));
        return container(0xF003, parts);
    }
    std::vector<std::string> parts;
    // Each plain shape takes the next spid; its shapeType is passed as atom's third argument.
    parts.push_back(atom(0xF00A, u32le(spid++) + u32le(0x0A00), shape.shapeType, 2));  // OfficeArtFSP
    if (shape.anchor) parts.push_back(anchorRecord(*shape.anchor, inGroup));
    // The placement id goes in the fifth byte of the placeholder atom, after a zero word.
    if (shape.placement)
        parts.push_back(container(0xF011, {atom(0x0BC3, u32le(0) + u8le(*shape.placement) + u8le(0) + u16le(0))}));
    // outlineRef wins over text: with both set, only the reference is written. The index is not
    // checked against the slide's list, which lets tests write out-of-range references.
    if (shape.outlineRef) parts.push_back(container(0xF00D, {atom(0x0F9E, u32le(*shape.outlineRef))}));
    else if (shape.text) parts.push_back(container(0xF00D, {blockRecords(*shape.text)}));
    return container(0xF004, parts);
}

// Lets compoundFile run gsf_init once per process, even with calls from several threads.
std::once_flag gsfOnce;

}  // namespace

// Concatenates the text header, the text atom, the style record and the extra records, in that
// order.
std::string blockRecords(const BlockSpec& b) {
    std::string out = textHeader(b.textType);
    if (b.asBytes) {
        std::string latin1;
        for (char16_t c : b.text) {
            // Throws before anything is returned: u"café" fits in one byte per character, but any
            // character above 0xFF aborts the block.
            if (c > 0xFF) throw std::invalid_argument("TextBytesAtom text must be Latin-1");
            latin1 += static_cast<char>(c);
        }
        out += textBytes(latin1);
    } else {
        out += textChars(b.text);
    }
    out += b.style;
    for (const auto& e : b.extra) out += e;
    return out;
}

namespace {

// The PPDrawing of a slide or notes slide: a group shape, then the shapes.
std::string drawing(const std::vector<ShapeSpec>& specs) {
    // The group shape holds spid 1024, and the listed shapes number on from 1025.
    std::vector<std::string> shapes{container(0xF004, {atom(0xF00A, u32le(1024) + u32le(0x05), 0, 2)})};  // the group shape
    std::uint32_t spid = 1025;
    for (const ShapeSpec& s : specs) shapes.push_back(shapeRecord(s, spid, false));
    // The drawing records the shape count, including the group shape, and the next free spid. Two
    // plain shapes give a count of 3 and a next spid of 1027.
    return container(0x040C, {container(0xF002, {atom(0xF008, u32le(static_cast<std::uint32_t>(shapes.size())) + u32le(spid)),
                                                 container(0xF003, shapes)})});
}

}  // namespace

std::string slideContainer(const SlideSpec& slide, std::uint32_t notesIdRef) {
    // A nonzero slide.notesIdRef overrides the id passed in, pointing the slide at other notes
    // than its own.
    std::vector<std::string> parts{slideAtom(slide.notesIdRef ? slide.notesIdRef : notesIdRef)};
    if (slide.hidden)  // slideTime, soundIdRef, direction, type, flags (fHidden 0x4), speed, unused
        parts.push_back(atom(0x03F9, u32le(0) + u32le(0) + u8le(0) + u8le(0) + u16le(0x0004) + u8le(0) + std::string(3, '\0')));
    // The drawing comes after the optional hidden-flag atom.
    parts.push_back(drawing(slide.shapes));
    return container(0x03EE, parts);
}

std::string notesContainer(const NotesSpec& notes, std::uint32_t slideId) {
    // The NotesAtom's slide id ties the notes back to their slide; raw notes bypass it.
    if (!notes.raw.empty()) return notes.raw;
    // NotesAtom: slideIdRef, slideFlags, unused.
    return container(0x03F0, {atom(0x03F1, u32le(slideId) + u16le(0) + u16le(0), 0, 1), drawing(notes.shapes)});
}

// Writes the level count, then for each level a zero paragraph mask and the CharSpec's character
// exception.
std::string textMasterStyle(std::uint16_t textType, const std::vector<CharSpec>& levels) {
    std::string body = u16le(static_cast<std::uint16_t>(levels.size()));
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // Only text types 5 and above carry the level index before each level's formatting.
        if (textType >= 5) body += u16le(static_cast<std::uint16_t>(i));
        body += u32le(0);  // paragraph exception: nothing set
        body += charException(levels[i]);
    }
    // The text type becomes atom's third argument.
    return atom(0x0FA3, body, textType);
}

std::string mainMaster(const DeckSpec& deck) {
    // The master reuses slideAtom with notesIdRef 0; the scheme and style records follow it in
    // that order.
    std::vector<std::string> parts{slideAtom()};
    if (deck.colorScheme) {
        std::string scheme;
        // Each 0xRRGGBB becomes the bytes R, G, B, 0, so 0x00CC99 is written as 00 CC 99 00.
        for (std::uint32_t c : *deck.colorScheme) scheme += u8le(c >> 16) + u8le((c >> 8) & 0xFF) + u8le(c & 0xFF) + u8le(0);
        parts.push_back(atom(0x07F0, scheme, 1));
    }
    for (const auto& s : deck.masterStyles) parts.push_back(s);
    return container(0x03F8, parts);
}

std::string documentContainer(const DeckSpec& deck, const std::vector<std::uint32_t>& slidePersistIds,
                              std::uint32_t masterPersistId, const std::vector<std::uint32_t>& notesPersistIds) {
    std::vector<std::string> fonts;
    for (std::size_t i = 0; i < deck.fonts.size(); ++i) {
        // The face name is written as UTF-16 and then padded or cut to 64 bytes, so at most 32
        // code units survive.
        std::string face = utf16le(std::u16string(deck.fonts[i].begin(), deck.fonts[i].end()));
        face.resize(64, '\0');
        // Only a font named exactly "Symbol" gets charset 2; all others get 0.
        const std::uint8_t charset = deck.fonts[i] == "Symbol" ? 2 : 0;
        // The font's index in deck.fonts is its instance, which is what CharSpec fontRef values
        // point at.
        fonts.push_back(atom(0x0FB7, face + u8le(charset) + u8le(0) + u8le(0) + u8le(0), static_cast<std::uint16_t>(i)));
    }
    std::vector<std::string> slides;
    // Slide ids are 256 plus the index, so the third slide is 258. slidePersistIds must have an
    // entry for every slide.
    for (std::size_t i = 0; i < deck.slides.size(); ++i) {
        const SlideSpec& s = deck.slides[i];
        slides.push_back(slidePersistAtom(slidePersistIds[i], 256 + static_cast<std::uint32_t>(i),
                                          static_cast<std::uint32_t>(s.listBlocks.size())));
        // The list blocks follow their slide's persist atom; OutlineTextRefAtom indexes count from
        // 0 within this run.
        for (const auto& b : s.listBlocks) slides.push_back(blockRecords(b));
    }
    std::vector<std::string> environment{container(0x07D5, fonts)};
    environment.insert(environment.end(), deck.environment.begin(), deck.environment.end());
    // Record order: a 40-byte zero atom, the environment, the master list (instance 1), then the
    // slide list (instance 0).
    std::vector<std::string> parts{
        atom(0x03E9, std::string(40, '\0'), 0, 1),
        container(0x03F2, environment),
        container(0x0FF0, {slidePersistAtom(masterPersistId, masterSlideId, 0)}, 1),
        container(0x0FF0, slides, 0),
    };
    std::vector<std::string> notes;
    // Notes need both a nonzero persist id and a NotesSpec; the loop stops at the shorter of the
    // two sequences.
    for (std::size_t i = 0; i < notesPersistIds.size() && i < deck.slides.size(); ++i) {
        if (!notesPersistIds[i] || !deck.slides[i].notes) continue;
        const NotesSpec& n = *deck.slides[i].notes;
        // NotesPersistAtom: persistIdRef, flags, reserved, notesId, reserved.
        notes.push_back(slidePersistAtom(notesPersistIds[i], firstNotesId + static_cast<std::uint32_t>(i),
                                         static_cast<std::uint32_t>(n.listBlocks.size())));
        for (const auto& b : n.listBlocks) notes.push_back(blockRecords(b));
    }
    // With no notes anywhere, the notes list is left out entirely rather than written empty.
    if (!notes.empty()) parts.push_back(container(0x0FF0, notes, 2));
    if (deck.vbaAtom) parts.push_back(container(0x07D0, {container(0x03FF, {atom(0x0400, u32le(99) + u32le(1) + u32le(2), 0, 2)})}));
    // An empty atom always closes the document container.
    parts.push_back(atom(0x03EA, ""));
    return container(0x03E8, parts);
}

// offsetToCurrentEdit must be the offset commit returned, or readers start the edit chain in the
// wrong place. The user name is written once in 8-bit form with its length and once as UTF-16.
std::string currentUserStream(std::uint32_t offsetToCurrentEdit, std::uint32_t headerToken) {
    const std::string name = "tester";
    std::string body = u32le(0x14) + u32le(headerToken) + u32le(offsetToCurrentEdit) +
                       u16le(static_cast<std::uint16_t>(name.size())) + u16le(0x03F4) + u8le(3) + u8le(0) + u16le(0) +
                       name + u32le(8) + utf16le(u"tester");
    return atom(0x0FF6, body);
}

// Persist ids are fixed before anything is written, because the document names them. For two
// slides with notes only on the second: slides get 3 and 4, those notes get 5, the second
// SlideAtom gets notesIdRef 0x101, and the NotesAtom gets slide id 257.
PptStreams buildStreams(const DeckSpec& deck) {
    PptStreamWriter w;
    std::vector<std::uint32_t> slideIds;
    std::vector<std::uint32_t> notesIds(deck.slides.size(), 0);
    std::uint32_t next = 3;
    for (std::size_t i = 0; i < deck.slides.size(); ++i) slideIds.push_back(next++);
    for (std::size_t i = 0; i < deck.slides.size(); ++i)
        if (deck.slides[i].notes) notesIds[i] = next++;
    // The document goes first, at offset 0, as persist 1; commit(1) names it as the document's
    // persist id.
    w.setPersist(1, w.append(documentContainer(deck, slideIds, 2, notesIds)));
    w.setPersist(2, w.append(mainMaster(deck)));
    for (std::size_t i = 0; i < deck.slides.size(); ++i) {
        const std::uint32_t notesId = notesIds[i] ? firstNotesId + static_cast<std::uint32_t>(i) : 0;
        w.setPersist(slideIds[i], w.append(slideContainer(deck.slides[i], notesId)));
    }
    for (std::size_t i = 0; i < deck.slides.size(); ++i)
        if (notesIds[i]) w.setPersist(notesIds[i], w.append(notesContainer(*deck.slides[i].notes, 256 + static_cast<std::uint32_t>(i))));
    // A single commit writes the directory for every registered persist id and the edit record,
    // and returns the edit offset.
    const std::uint32_t edit = w.commit(1);
    return {w.bytes(), currentUserStream(edit)};
}

// Streams named with a '/' go into a storage created on first use and cached by name. Only the
// first slash splits, so "a/b/c" becomes stream "b/c" in storage "a".
std::string compoundFile(const std::vector<std::pair<std::string, std::string>>& streams, unsigned sectorSize) {
    std::call_once(gsfOnce, [] { gsf_init(); });
    GsfOutput* mem = gsf_output_memory_new();
    GsfOutfile* root = gsf_outfile_msole_new_full(mem, sectorSize, 64);
    std::map<std::string, GsfOutfile*> storages;
    for (const auto& [path, data] : streams) {
        GsfOutfile* parent = root;
        std::string name = path;
        if (auto slash = path.find('/'); slash != std::string::npos) {
            const std::string dir = path.substr(0, slash);
            name = path.substr(slash + 1);
            auto& st = storages[dir];
            // TRUE makes the child a storage rather than a stream.
            if (!st) st = GSF_OUTFILE(gsf_outfile_new_child(root, dir.c_str(), TRUE));
            parent = st;
        }
        GsfOutput* child = gsf_outfile_new_child(parent, name.c_str(), FALSE);
        gsf_output_write(child, data.size(), reinterpret_cast<const guint8*>(data.data()));
        gsf_output_close(child);
        g_object_unref(child);
    }
    // Storages are closed only after all their streams are written, and the root is closed last.
    for (auto& [dir, st] : storages) {
        gsf_output_close(GSF_OUTPUT(st));
        g_object_unref(st);
    }
    gsf_output_close(GSF_OUTPUT(root));
    g_object_unref(root);
    // The bytes are copied into the string before the memory output is released.
    std::string out(reinterpret_cast<const char*>(gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(mem))),
                    static_cast<std::size_t>(gsf_output_size(mem)));
    g_object_unref(mem);
    return out;
}

std::string compoundFile(const PptStreams& s, unsigned sectorSize) {
    return compoundFile({{"Current User", s.currentUser}, {"PowerPoint Document", s.document}}, sectorSize);
}

// Uses the default 512-byte sectors.
std::string buildPpt(const DeckSpec& deck) { return compoundFile(buildStreams(deck)); }

// Each slide has a title block and a five-paragraph body in the slide list, referenced from title
// placeholder 13 and body placeholder 14. The body paragraphs are split by \r and take the levels
// 0, 1, 1, 0 and 1.
DeckSpec typicalDeck(int slides) {
    DeckSpec deck;
    deck.fonts = {"Arial", "Times New Roman"};
    deck.masterStyles = {textMasterStyle(0, {CharSpec{.bold = true, .fontRef = 0, .size = 44}}),
                         textMasterStyle(1, {CharSpec{.size = 32}, CharSpec{.size = 28}, CharSpec{.size = 24}})};
    deck.colorScheme = std::vector<std::uint32_t>{0xFFFFFF, 0x000000, 0x808080, 0x000000, 0x00CC99, 0x3333CC, 0xCCCCFF, 0xB2B2B2};
    for (int i = 0; i < slides; ++i) {
        SlideSpec s;
        // The slide number i + 1, as ASCII digits widened to UTF-16.
        const std::u16string n = [&] {
            std::string t = std::to_string(i + 1);
            return std::u16string(t.begin(), t.end());
        }();
        std::u16string title = u"Quarterly review, part " + n;
        std::u16string body = u"Revenue grew in every region this quarter\rNew customers in the north\r"
                              u"Retention above target\rCosts held flat\tsee appendix\rNext steps for the team";
        s.listBlocks.push_back({0, title, false, styleTextProp(paragraphRuns(title, {0}), charRuns(title, {{0, {.bold = true}}})), {}});
        s.listBlocks.push_back({1, body, false,
                                styleTextProp(paragraphRuns(body, {0, 1, 1, 0, 1}),
                                              charRuns(body, {{8, {.bold = true, .fontRef = 1}},
                                                              {60, {.italic = true, .rgb = 0xCC0000}},
                                                              {0, {.size = 20, .schemeIndex = 4}}})),
                                {}});
        s.shapes.push_back({13, std::nullopt, 0u});
        s.shapes.push_back({14, std::nullopt, 1u});
        deck.slides.push_back(std::move(s));
    }
    return deck;
}

// Covers both text sources: slides 1 and 3 carry text in the drawing, and slide 2 references list
// blocks.
std::string examplePresentation() {
    DeckSpec deck;
    deck.fonts = {"Arial", "Georgia"};
    deck.masterStyles = {textMasterStyle(0, {CharSpec{.fontRef = 1, .size = 40}}),
                         textMasterStyle(1, {CharSpec{.fontRef = 0, .size = 28}, CharSpec{.fontRef = 0, .size = 24}})};
    // A title block with one level-0 paragraph and no character runs.
    auto title = [](std::u16string t) { return BlockSpec{0, t, false, styleTextProp(paragraphRuns(t, {0}), {}), {}}; };
    // Slide 1: a title slide (centred title and subtitle) in the drawing.
    SlideSpec s1;
    s1.shapes.push_back({15, BlockSpec{6, u"Slidewright Converter", false, {}, {}}, std::nullopt});
    s1.shapes.push_back({16, BlockSpec{5, u"Outlines from presentations, caf\u00e9 edition", false, {}, {}}, std::nullopt});
    // Slide 2: bullets at two levels with bold and italic runs, in the slide list.
    SlideSpec s2;
    const std::u16string b2 = u"Reads .ppt and .pptx\rBinary files\rPackages\rWrites RTF outlines";
    s2.listBlocks.push_back(title(u"What it does"));
    s2.listBlocks.push_back({1, b2, false,
                             styleTextProp(paragraphRuns(b2, {0, 1, 1, 0}),
                                           charRuns(b2, {{6, {.bold = true}}, {15, {}}, {13, {.italic = true}}, {0, {}}})),
                             {}});
    s2.shapes.push_back({13, std::nullopt, 0u});
    s2.shapes.push_back({14, std::nullopt, 1u});
    // Slide 3: text in the drawing, a non-ASCII word and a second level.
    SlideSpec s3;
    const std::u16string b3 = u"Gr\u00fc\u00dfe from Z\u00fcrich\rTitles become headings\rBullets keep their level";
    s3.shapes.push_back({13, title(u"Na\u00efve questions"), std::nullopt});
    s3.shapes.push_back({14, BlockSpec{1, b3, false,
                                       styleTextProp(paragraphRuns(b3, {0, 1, 1}),
                                                     charRuns(b3, {{5, {.bold = true, .italic = true}}, {0, {}}})),
                                       {}},
                         std::nullopt});
    deck.slides = {s1, s2, s3};
    return buildPpt(deck);
}

}  // namespace sw::test::ppt
