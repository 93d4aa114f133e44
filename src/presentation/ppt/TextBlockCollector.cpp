/*
 * Gathers the records that follow a TextHeaderAtom into TextBlocks. add is fed records in stream
 * order: a header opens a new block, and each later text, style, language or field atom fills in
 * the most recently opened block. It returns true when it used the record and false for any other
 * record, including any text atom that comes before the first header.
 */
#include "presentation/ppt/TextBlockCollector.h"

#include "presentation/ppt/ByteReader.h"
#include "presentation/ppt/RecordReader.h"
#include "presentation/ppt/RecordTypes.h"

namespace sw::pres::ppt {

bool TextBlockCollector::add(const Record& rec) {
    if (rec.type == rt::TextHeaderAtom) {
        ByteReader r(rec.body, rec.bodyOffset());
        TextBlock block;
        block.textType = r.u32();
        block.headerOffset = rec.offset;
        blocks_.push_back(std::move(block));
        return true;
    }
    // With no header seen yet, no block exists to receive the atom, so the record is refused like
    // an unrelated one.
    if (blocks_.empty()) return false;
    TextBlock& block = blocks_.back();
    switch (rec.type) {
    case rt::TextCharsAtom: {
        // UTF-16LE; an odd last byte is no character.
        ByteReader r(rec.body, rec.bodyOffset());
        // Assigning replaces the text, so a second text atom in one block overrides the first
        // rather than adding to it.
        block.text = r.utf16(rec.body.size() / 2);
        return true;
    }
    case rt::TextBytesAtom:
        // Each byte is the low half of a UTF-16 unit: ISO 8859-1, not cp1252.
        block.text.assign(rec.body.begin(), rec.body.end());
        return true;
    case rt::StyleTextPropAtom:
        // The span views the record's body without copying it, so those bytes must outlive the
        // block; hasStyle tells an absent atom from one with an empty body.
        block.style = rec.body;
        block.styleOffset = rec.bodyOffset();
        block.hasStyle = true;
        return true;
    case rt::TextSpecialInfoAtom:
        block.specialInfo = rec.body;
        block.specialInfoOffset = rec.bodyOffset();
        return true;
    case rt::SlideNumberMCAtom:
    case rt::DateTimeMCAtom:
    case rt::GenericDateMCAtom:
    case rt::RtfDateTimeMCAtom:
    case rt::HeaderMCAtom:
    case rt::FooterMCAtom: {
        // A field atom too short for its position marks nothing.
        if (rec.body.size() < 4) return true;
        ByteReader r(rec.body, rec.bodyOffset());
        const std::uint32_t position = r.u32();
        (rec.type == rt::SlideNumberMCAtom ? block.slideNumberAt : block.droppedAt).push_back(position);
        return true;
    }
    default:
        return false;
    }
}

}  // namespace sw::pres::ppt
