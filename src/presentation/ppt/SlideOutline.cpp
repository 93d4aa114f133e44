/*
 * Decides which slide text blocks form the outline and in what role, and finds a notes slide's
 * text. Roles come either from a shape's placeholder id or from a block's text type. build walks
 * the drawing shapes first, then the slide-list blocks that no shape claimed, and finally puts
 * titles before bodies. notesBlock searches the shapes, then the list, and gives null for a block
 * holding only paragraph marks.
 */
#include "presentation/ppt/SlideOutline.h"

namespace sw::pres::ppt {

std::optional<BlockRole> SlideOutline::roleOfPlacement(std::uint8_t placementId) {
    switch (placementId) {
    case 13: case 15: case 17: return BlockRole::Title;  // title, centred title, vertical title
    case 14: case 16: case 18: case 19: return BlockRole::Body;  // body, subtitle, vertical body, object
    default: return std::nullopt;
    }
}

std::optional<BlockRole> SlideOutline::roleOfTextType(std::uint32_t textType) {
    switch (textType) {
    case TxTitle: case TxCenterTitle: return BlockRole::Title;
    case TxBody: case TxCenterBody: case TxHalfBody: case TxQuarterBody: return BlockRole::Body;
    default: return std::nullopt;
    }
}

namespace {

constexpr std::uint8_t kNotesBody = 12;

// 0x0D is the paragraph mark; empty text gives false.
bool hasText(const TextBlock& block) {
    for (char16_t c : block.text)
        if (c != 0x0D) return true;
    return false;
}

}  // namespace

const TextBlock* SlideOutline::notesBlock(const std::vector<TextBlock>& listBlocks,
                                          const std::vector<DrawingShape>& shapes) {
    const TextBlock* found = nullptr;
    for (const DrawingShape& shape : shapes) {
        const TextBlock* block = shape.text                                                    ? &*shape.text
                                 : shape.outlineRef && *shape.outlineRef < listBlocks.size() ? &listBlocks[*shape.outlineRef]
                                                                                              : nullptr;
        // The first matching shape wins, whether it matched by placeholder or by text type.
        if (block && ((shape.placementId && *shape.placementId == kNotesBody) || block->textType == TxNotes)) {
            found = block;
            break;
        }
    }
    // The list is searched only when no shape matched: a matching shape whose block has no text
    // gives null rather than falling back.
    if (!found)
        for (const TextBlock& block : listBlocks)
            if (block.textType == TxNotes) {
                found = &block;
                break;
            }
    return found && hasText(*found) ? found : nullptr;
}

std::vector<SlideOutline::Entry> SlideOutline::build(const std::vector<TextBlock>& listBlocks,
                                                     const std::vector<DrawingShape>& shapes) {
    std::vector<Entry> found;
    std::vector<bool> taken(listBlocks.size(), false);
    for (const DrawingShape& shape : shapes) {
        // placementId 0 (PT_None) marks a shape that is no placeholder.
        const bool placeholder = shape.placementId && *shape.placementId != 0;
        std::optional<BlockRole> role;
        if (placeholder) role = roleOfPlacement(*shape.placementId);
        const TextBlock* block = nullptr;
        // A shape's own text claims no slide-list block.
        if (shape.text) {
            block = &*shape.text;
        } else if (shape.outlineRef && *shape.outlineRef < listBlocks.size() && !taken[*shape.outlineRef]) {
            block = &listBlocks[*shape.outlineRef];
            taken[*shape.outlineRef] = true;
            // For a placeholder the placement role stands, so a placeholder with an id that has no
            // role adds nothing, whatever its text type.
            if (!placeholder) role = roleOfTextType(block->textType);
        }
        if (block && role) found.push_back({block, *role});
    }
    for (std::size_t i = 0; i < listBlocks.size(); ++i)
        if (!taken[i])
            if (auto role = roleOfTextType(listBlocks[i].textType)) found.push_back({&listBlocks[i], *role});

    std::vector<Entry> out;
    out.reserve(found.size());
    // Two stable passes: found [Body A, Title B, Body C] becomes [B, A, C].
    for (const Entry& e : found)
        if (e.role == BlockRole::Title) out.push_back(e);
    for (const Entry& e : found)
        if (e.role == BlockRole::Body) out.push_back(e);
    return out;
}

}  // namespace sw::pres::ppt
