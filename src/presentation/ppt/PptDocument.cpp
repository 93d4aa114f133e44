/*
 * Builds the view of the current edit of a PowerPoint Document stream. The constructor loads the
 * persist directory from the edit offset and stops early when a real encryption session exists.
 * Otherwise it walks the DocumentContainer's children once, taking fonts and the default language
 * from the Environment, slides and notes from their slide lists, and the macro flag from
 * DocInfoList. Master lists are only collected in that walk and read after it, so every master's
 * style sheet starts from the full font collection. Slide and notes containers are resolved later,
 * on demand, through the persist directory.
 */
#include "presentation/ppt/PptDocument.h"

#include <string>
#include <unordered_set>

#include "presentation/ppt/ByteReader.h"
#include "presentation/ppt/FormatError.h"
#include "presentation/ppt/TextBlockCollector.h"
#include "presentation/ppt/TextPropReader.h"
#include "presentation/ppt/RecordReader.h"
#include "presentation/ppt/RecordTypes.h"

namespace sw::pres::ppt {
namespace {

// The record type a named encryption session must lead to before the document counts as encrypted.
constexpr std::uint16_t cryptSession10 = 0x2F14;

// SlidePersistAtom: persistIdRef, flags, cTexts, slideId.
std::pair<std::uint32_t, std::uint32_t> readSlidePersist(const Record& rec) {
    ByteReader r(rec.body, rec.bodyOffset());
    std::uint32_t persistId = r.u32();
    // Flags and cTexts, four bytes each, lie between persistIdRef and slideId, so slideId is read
    // at body offset 12.
    r.skip(8);
    std::uint32_t slideId = r.u32();
    return {persistId, slideId};
}

}  // namespace

// stream_ is only a span: the caller's bytes must outlive the object, because slideRecord and
// notesRecord read from them after construction.
PptDocument::PptDocument(std::span<const std::uint8_t> stream, std::uint32_t offsetToCurrentEdit, bool readNotes)
    : stream_(stream), persist_(PersistDirectory::load(stream, offsetToCurrentEdit)) {
    if (auto session = persist_.encryptSessionId(); session && persist_.contains(*session)) {
        // Some writers name a session that is not there; only a real one counts.
        std::uint32_t offset = persist_.offsetOf(*session);
        if (RecordReader::at(stream_, offset).type == cryptSession10) {
            encrypted_ = true;
            // Slides, masters and notes stay empty here; readDocumentStream tests encrypted()
            // before anything else and throws.
            return;
        }
    }

    // Every slide is reached from this container, so a persist id leading to any other record type
    // fails the whole document.
    Record doc = RecordReader::at(stream_, persist_.offsetOf(persist_.documentId()));
    if (doc.type != rt::Document)
        throw FormatError("the document record is missing (persist object " + std::to_string(persist_.documentId()) +
                          " holds record " + hexType(doc.type) + ")");

    // Only the first slide list of instance 0 is read, so a second one cannot add its slides
    // again.
    bool haveSlides = false;
    std::vector<Record> masterLists;
    RecordReader children(doc);
    while (auto rec = children.next()) {
        switch (rec->type) {
        case rt::Environment: {
            RecordReader env(*rec);
            while (auto e = env.next()) {
                // Fonts are read only from a FontCollection that is a container.
                if (e->type == rt::FontCollection && e->isContainer()) {
                    fonts_.readFonts(*e);
                } else if (e->type == rt::TextSpecialInfoDefaultAtom) {
                    const auto runs = TextPropReader::readSpecialInfo(e->body, e->bodyOffset(), false);
                    // Only the first run's language is taken; an atom with no runs leaves the
                    // default unset.
                    if (!runs.empty()) defaultLanguage_ = runs.front().language;
                }
            }
            break;
        }
        case rt::SlideListWithText:
            // Instance 0 lists the slides, 1 the masters, 2 the notes.
            if (rec->instance == 0 && !haveSlides) {
                readSlideList(*rec);
                haveSlides = true;
            } else if (rec->instance == 1) {
                masterLists.push_back(*rec);
            } else if (rec->instance == 2 && readNotes && notes_.empty() && !notesListBroken_) {
                readNotesList(*rec);
            }
            break;
        case rt::DocInfoList:
            if (rec->isContainer()) readVba(*rec);
            break;
        default:
            break;
        }
    }
    // Running after the walk means fonts_ is complete even when the Environment follows the master
    // lists.
    for (const Record& list : masterLists) readMasterList(list);
}

void PptDocument::readSlideList(const Record& list) {
    std::vector<TextBlockCollector> collectors;
    RecordReader children(list);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ids;
    while (auto rec = children.next()) {
        // The records after each SlidePersistAtom, up to the next one, become that slide's text;
        // records before the first atom are dropped.
        if (rec->type == rt::SlidePersistAtom) {
            ids.push_back(readSlidePersist(*rec));
            collectors.emplace_back();
        } else if (!collectors.empty()) {
            collectors.back().add(*rec);
        }
    }
    // Each slide has a record of its own. A list that names one record for
    // several slides is broken, and reading it would multiply the output.
    std::unordered_set<std::uint32_t> used;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // A repeated persist id fails the whole document, not just that slide. For example, ids 5,
        // 6, 5 throw at the third entry.
        if (!used.insert(ids[i].first).second)
            throw FormatError("the slide list names persist object " + std::to_string(ids[i].first) + " twice");
        slides_.push_back({ids[i].first, ids[i].second, std::move(collectors[i].blocks())});
    }
}

void PptDocument::readNotesList(const Record& list) {
    // Notes only ever cost themselves: a list that cannot be read is
    // remembered and named when a slide asks for its notes.
    try {
        std::vector<TextBlockCollector> collectors;
        RecordReader children(list);
        std::vector<std::pair<std::uint32_t, std::uint32_t>> ids;
        while (auto rec = children.next()) {
            // An atom shorter than 16 bytes is not treated as notes. The records after it join the
            // previous notes' text, or are dropped when there is none.
            if (rec->type == rt::SlidePersistAtom && rec->body.size() >= 16) {
                ids.push_back(readSlidePersist(*rec));  // NotesPersistAtom: persistIdRef, ..., notesId
                collectors.emplace_back();
            } else if (!collectors.empty()) {
                collectors.back().add(*rec);
            }
        }
        notes_.reserve(ids.size());
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // emplace keeps the first index for a repeated notesId; a later duplicate is stored
            // but cannot be reached by id.
            notesIds_.emplace(ids[i].second, notes_.size());
            notes_.push_back({ids[i].first, std::move(collectors[i].blocks())});
        }
    } catch (const FormatError& e) {
        // Both containers are emptied so that no half-read list is ever looked up.
        notes_.clear();
        notesIds_.clear();
        notesListBroken_ = std::string("the notes list is broken: ") + e.what();
    }
}

const PptDocument::Notes& PptDocument::notesFor(std::uint32_t notesId) const {
    // With a broken list, every slide that has notes gets the same stored message.
    if (notesListBroken_) throw FormatError(*notesListBroken_);
    auto it = notesIds_.find(notesId);
    if (it == notesIds_.end())
        throw FormatError("the notes list holds no notes " + std::to_string(notesId));
    // The reference stays valid because notes_ is not changed after construction.
    return notes_[it->second];
}

Record PptDocument::notesRecord(const Notes& notes) const {
    Record rec = RecordReader::at(stream_, persist_.offsetOf(notes.persistId));
    if (rec.type != rt::Notes || !rec.isContainer())
        throw FormatError("notes persist object " + std::to_string(notes.persistId) + " leads to record " +
                          hexType(rec.type) + " instead of notes");
    return rec;
}

void PptDocument::readMasterList(const Record& list) {
    RecordReader children(list);
    while (auto rec = children.next()) {
        if (rec->type != rt::SlidePersistAtom) continue;
        auto [persistId, slideId] = readSlidePersist(*rec);
        readMaster(slideId, persistId);
    }
}

void PptDocument::readMaster(std::uint32_t slideId, std::uint32_t persistId) {
    Master master;
    master.slideId = slideId;
    master.styles = fonts_;
    // A master that cannot be found or read only costs formatting.
    try {
        Record rec = RecordReader::at(stream_, persist_.offsetOf(persistId));
        // A record of another kind leaves the master out entirely. A read failure, caught below,
        // still registers the master with the fonts alone.
        if (rec.type != rt::MainMaster || !rec.isContainer()) return;
        RecordReader children(rec);
        while (auto c = children.next()) {
            if (c->type == rt::TextMasterStyleAtom) {
                try {
                    // A broken style atom is passed over, and later children are still read.
                    master.styles.readMasterStyle(*c);
                } catch (const FormatError&) {
                }
            } else if (c->type == rt::ColorSchemeAtom && c->instance == 1) {
                // Only instance 1 is taken; a later such atom replaces an earlier one.
                master.scheme = StyleSheet::readColorScheme(*c);
            }
        }
    } catch (const FormatError&) {
    }
    // emplace keeps the first master for a repeated id, as masterFor's lookup expects.
    masterIds_.emplace(slideId, masters_.size());
    masters_.push_back(std::move(master));
}

void PptDocument::readVba(const Record& docInfoList) {
    RecordReader children(docInfoList);
    while (auto rec = children.next()) {
        if (rec->type != rt::VbaInfo || !rec->isContainer()) continue;
        RecordReader info(*rec);
        while (auto atom = info.next()) {
            // VBAInfoAtom: persistIdRef to the VBA storage, fHasMacros, version.
            if (atom->type == rt::VbaInfoAtom && atom->body.size() >= 8) {
                ByteReader r(atom->body, atom->bodyOffset());
                r.skip(4);
                if (r.u32() != 0) vba_ = true;
            }
        }
    }
}

Record PptDocument::slideRecord(const Slide& slide) const {
    Record rec = RecordReader::at(stream_, persist_.offsetOf(slide.persistId));
    // The persist reference is checked because a damaged directory can point at any record.
    if (rec.type != rt::Slide || !rec.isContainer())
        throw FormatError("slide " + std::to_string(slide.slideId) + " leads to record " + hexType(rec.type) +
                          " instead of a slide");
    return rec;
}

const PptDocument::Master& PptDocument::masterFor(std::uint32_t masterId) const {
    // A default master with an empty style sheet and no scheme, used when the document has no
    // masters; as a static it outlives every reference returned.
    static const Master none;
    if (auto it = masterIds_.find(masterId); it != masterIds_.end()) return masters_[it->second];
    // An unknown id, such as 0 from a slide without a SlideAtom, falls back to the first master.
    return masters_.empty() ? none : masters_.front();
}

}  // namespace sw::pres::ppt
