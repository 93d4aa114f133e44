/*
 * Implements the Variant conversions: each As* accessor tests the held alternative in turn and
 * converts bool, integer, string and empty values by automation's rules, raising EOleError ("Type
 * mismatch") for anything else, such as an object. Copying makes the string copy before touching
 * the target.
 */
#include "platform/automation/Variant.h"

#include <charconv>

namespace sw::automation {
namespace {
[[noreturn]] void mismatch() { throw EOleError("Type mismatch"); }
}  // namespace

Variant::Variant(const Variant& other) {
    if (const auto* text = std::get_if<std::string>(&other.value_)) {
        std::string copy = *text;  // the only step that allocates
        value_.emplace<std::string>(std::move(copy));
    } else {
        value_ = other.value_;  // empty, bool, int or object: copies that cannot fail
    }
}

Variant& Variant::operator=(const Variant& other) {
    if (this != &other) {
        // Copy first, then move in: if the copy throws, this value keeps what it held.
        Variant copy(other);
        value_ = std::move(copy.value_);
    }
    return *this;
}

bool Variant::AsBool() const {
    if (auto* b = std::get_if<bool>(&value_)) return *b;
    if (auto* i = std::get_if<std::int32_t>(&value_)) return *i != 0;
    if (auto* s = std::get_if<std::string>(&value_)) {
        // Only these four spellings convert; "TRUE" or "1" fall through to a mismatch.
        if (*s == "True" || *s == "true") return true;
        if (*s == "False" || *s == "false") return false;
    }
    // An empty value converts to false, as it converts to 0 and "" below.
    if (std::holds_alternative<std::monostate>(value_)) return false;
    mismatch();
}

std::int32_t Variant::AsInt() const {
    if (auto* i = std::get_if<std::int32_t>(&value_)) return *i;
    if (auto* b = std::get_if<bool>(&value_)) return *b ? -1 : 0;  // automation's True is -1
    if (auto* s = std::get_if<std::string>(&value_)) {
        std::int32_t n = 0;
        // from_chars takes a leading minus but no plus sign or spaces, and the whole string must
        // be consumed, so "12a", " 5" and out-of-range "3000000000" all raise a mismatch.
        auto [end, ec] = std::from_chars(s->data(), s->data() + s->size(), n);
        if (ec == std::errc() && end == s->data() + s->size()) return n;
    }
    if (std::holds_alternative<std::monostate>(value_)) return 0;
    mismatch();
}

std::string Variant::AsString() const {
    if (auto* s = std::get_if<std::string>(&value_)) return *s;
    if (auto* i = std::get_if<std::int32_t>(&value_)) return std::to_string(*i);
    if (auto* b = std::get_if<bool>(&value_)) return *b ? "True" : "False";
    if (std::holds_alternative<std::monostate>(value_)) return {};
    mismatch();
}

std::shared_ptr<AutoObject> Variant::AsObjectOrNull() const {
    // A held null pointer also comes back null, which IsEmpty counts as empty.
    if (auto* o = std::get_if<std::shared_ptr<AutoObject>>(&value_)) return *o;
    return nullptr;
}

AutoObject& Variant::AsObject() const {
    auto object = AsObjectOrNull();
    // Thrown alike for a value that is not an object and for a null object.
    if (!object) throw EOleError("Object required");
    return *object;
}

}  // namespace sw::automation
