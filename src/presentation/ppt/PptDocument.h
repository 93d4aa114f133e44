#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <span>
#include <unordered_map>
#include <vector>

#include "presentation/ppt/PersistDirectory.h"
#include "presentation/ppt/Record.h"
#include "presentation/ppt/StyleSheet.h"
#include "presentation/ppt/TextBlock.h"

namespace sw::pres::ppt {

// The current DocumentContainer of a PowerPoint Document stream and what the
// outline needs from it: the slides in presentation order with their
// slide-list text, the masters' text styles and colour schemes, the fonts,
// the text's default language, and whether a VBA project is attached.
// Throws FormatError when the edit chain or the document records are broken.
class PptDocument {
public:
    struct Slide {
        std::uint32_t persistId = 0;
        std::uint32_t slideId = 0;
        std::vector<TextBlock> blocks;  // the slide-list text, in order
    };
    struct Master {
        std::uint32_t slideId = 0;
        StyleSheet styles;
        std::optional<StyleSheet::ColorScheme> scheme;
    };

    // The notes of a slide as the notes list names them: the persist id of
    // their NotesContainer and any text the list holds for them (older files).
    struct Notes {
        std::uint32_t persistId = 0;
        std::vector<TextBlock> blocks;
    };

    // readNotes: the notes list is read too (else it is passed over unread).
    PptDocument(std::span<const std::uint8_t> stream, std::uint32_t offsetToCurrentEdit, bool readNotes = false);

    const std::vector<Slide>& slides() const { return slides_; }
    // The SlideContainer of a slide; throws FormatError when the persist
    // reference leads elsewhere.
    Record slideRecord(const Slide& slide) const;
    // The master a slide uses (by SlideAtom.masterIdRef), else the first.
    const Master& masterFor(std::uint32_t masterId) const;
    // The notes a slide names (SlideAtom.notesIdRef) in the notes list.
    // Throws FormatError when the list is broken or does not hold them.
    const Notes& notesFor(std::uint32_t notesId) const;
    // Their NotesContainer; throws FormatError when the persist reference
    // leads elsewhere.
    Record notesRecord(const Notes& notes) const;
    bool hasVbaProject() const { return vba_; }
    // The language of text whose own is not stated (TxLCID of the
    // Environment's TextSpecialInfoDefaultAtom), when the document gives one.
    std::optional<std::uint16_t> defaultLanguage() const { return defaultLanguage_; }
    // The newest edit names an encryption session that exists.
    bool encrypted() const { return encrypted_; }
    const PersistDirectory& persist() const { return persist_; }

private:
    void readSlideList(const Record& list);
    void readMasterList(const Record& list);
    void readNotesList(const Record& list);
    void readMaster(std::uint32_t slideId, std::uint32_t persistId);
    void readVba(const Record& docInfoList);

    std::span<const std::uint8_t> stream_;
    PersistDirectory persist_;
    StyleSheet fonts_;  // the document's fonts, copied into every master's sheet
    std::optional<std::uint16_t> defaultLanguage_;
    std::vector<Slide> slides_;
    std::vector<Master> masters_;
    // A master's id -> the first master with it: every slide asks, and a
    // deck put together from many others brings many masters.
    std::unordered_map<std::uint32_t, std::size_t> masterIds_;
    std::vector<Notes> notes_;
    std::unordered_map<std::uint32_t, std::size_t> notesIds_;  // notesId -> the first notes with it
    std::optional<std::string> notesListBroken_;             // why the notes list could not be read
    bool vba_ = false;
    bool encrypted_ = false;
};

}  // namespace sw::pres::ppt
