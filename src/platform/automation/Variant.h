#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>

namespace sw::automation {

class AutoObject;

// An error raised by an automation call; the message is the server's text.
class EOleError : public std::runtime_error {
public:
    explicit EOleError(const std::string& message, long code = 0) : std::runtime_error(message), code_(code) {}
    // The error's code as the server gave it; 0 when it gave none.
    long Code() const { return code_; }

private:
    long code_;
};

// The code of a save that was asked to keep an existing file and found its
// name taken (the system's "file exists" error).
constexpr long kOleErrorFileExists = 0x80070050L;

// A value passed to or returned from a late-bound call: empty, boolean,
// 32-bit integer, string or object.
class Variant {
public:
    Variant() = default;
    Variant(bool value) : value_(value) {}
    Variant(int value) : value_(static_cast<std::int32_t>(value)) {}
    Variant(std::string value) : value_(std::move(value)) {}
    Variant(const char* value) : value_(std::string(value)) {}
    Variant(std::shared_ptr<AutoObject> value) : value_(std::move(value)) {}
    // A copy that runs out of memory throws before the new value holds
    // anything, so there is never a half-made value to destroy.
    Variant(const Variant& other);
    Variant& operator=(const Variant& other);
    Variant(Variant&&) noexcept = default;
    Variant& operator=(Variant&&) noexcept = default;
    ~Variant() = default;

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(value_) || (IsObject() && !AsObjectOrNull()); }
    bool IsBool() const { return std::holds_alternative<bool>(value_); }
    bool IsInt() const { return std::holds_alternative<std::int32_t>(value_); }
    bool IsString() const { return std::holds_alternative<std::string>(value_); }
    bool IsObject() const { return std::holds_alternative<std::shared_ptr<AutoObject>>(value_); }

    // Conversions as automation does them; a value that cannot be converted
    // raises EOleError ("Type mismatch").
    bool AsBool() const;
    std::int32_t AsInt() const;
    std::string AsString() const;
    // The object; EOleError when the value holds none.
    AutoObject& AsObject() const;
    std::shared_ptr<AutoObject> AsObjectOrNull() const;

private:
    std::variant<std::monostate, bool, std::int32_t, std::string, std::shared_ptr<AutoObject>> value_;
};

}  // namespace sw::automation
