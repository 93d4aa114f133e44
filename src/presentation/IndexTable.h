#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace sw::pres {

// Finds values in a caller's table of distinct values (fonts, colours, run
// formats, part names) by their hash, without copying them: open addressing
// with linear probing over (hash, index) slots, which stay in one block of
// memory. A document may bring hundreds of thousands of distinct values,
// one per run.
class IndexTable {
public:
    // The index of the value whose hash is `hash` and for which
    // `isValue(index)` holds; when there is none, `next` is recorded for it
    // and returned with true (the caller then appends the value at `next`).
    template <class IsValue>
    std::pair<std::uint32_t, bool> findOrAdd(std::size_t hash, std::uint32_t next, IsValue&& isValue) {
        if ((used_ + 1) * 4 > slots_.size() * 3) grow();
        const auto h = static_cast<std::uint32_t>(hash ^ (hash >> 32));
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            Slot& s = slots_[i];
            if (s.indexPlusOne == 0) {
                s = {h, next + 1};
                ++used_;
                return {next, true};
            }
            if (s.hash == h && isValue(s.indexPlusOne - 1)) return {s.indexPlusOne - 1, false};
        }
    }

    // The index of the value whose hash is `hash` and for which
    // `isValue(index)` holds, without recording anything when there is none.
    template <class IsValue>
    std::optional<std::uint32_t> find(std::size_t hash, IsValue&& isValue) const {
        if (slots_.empty()) return std::nullopt;
        const auto h = static_cast<std::uint32_t>(hash ^ (hash >> 32));
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            const Slot& s = slots_[i];
            if (s.indexPlusOne == 0) return std::nullopt;
            if (s.hash == h && isValue(s.indexPlusOne - 1)) return s.indexPlusOne - 1;
        }
    }

private:
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t indexPlusOne = 0;  // 0: empty
    };
    void grow() {
        std::vector<Slot> old(slots_.empty() ? 16 : slots_.size() * 2);
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (const Slot& s : old) {
            if (s.indexPlusOne == 0) continue;
            std::size_t i = s.hash & mask;
            while (slots_[i].indexPlusOne != 0) i = (i + 1) & mask;
            slots_[i] = s;
        }
    }
    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

}  // namespace sw::pres
