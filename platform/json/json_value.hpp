#pragma once
// A JSON value of the engine's own: null, boolean, 64-bit integer, double, string, array or object, with
// object members kept in the order they were read or added. What the game reads from JSON text and what
// its tools print goes through this type, so nothing outside the json module depends on the library that
// parses and prints the text.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

struct JsonMember;

// A typed getter called on a value of another type; what() names both ("expected an integer, got a
// string").
class JsonTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JsonValue {
public:
    enum class Type : uint8_t { Null, Bool, Integer, Double, String, Array, Object };

    // Defined below, once JsonMember is complete: the value's storage needs it.
    JsonValue();
    JsonValue(std::nullptr_t);
    JsonValue(bool value);
    JsonValue(int32_t value);
    JsonValue(int64_t value);
    JsonValue(double value);
    JsonValue(std::string value);
    JsonValue(std::string_view value);
    JsonValue(const char* value);
    static JsonValue MakeArray();
    static JsonValue MakeArray(std::vector<JsonValue> items);
    // The keys should differ: Find sees only the first of a repeated key.
    static JsonValue MakeObject();
    static JsonValue MakeObject(std::vector<JsonMember> members);

    Type GetType() const { return static_cast<Type>(data_.index()); }
    bool IsNull() const { return GetType() == Type::Null; }
    bool IsBool() const { return GetType() == Type::Bool; }
    bool IsInteger() const { return GetType() == Type::Integer; }
    bool IsDouble() const { return GetType() == Type::Double; }
    bool IsNumber() const { return IsInteger() || IsDouble(); }
    bool IsString() const { return GetType() == Type::String; }
    bool IsArray() const { return GetType() == Type::Array; }
    bool IsObject() const { return GetType() == Type::Object; }
    // "null", "boolean", "integer", "double", "string", "array" or "object", for messages.
    std::string_view TypeName() const;

    // Throw JsonTypeError unless the value has that type; AsDouble takes an integer too.
    bool AsBool() const;
    int64_t AsInt() const;
    double AsDouble() const;
    const std::string& AsString() const;

    // An array's items or an object's members; empty for any other value.
    std::span<const JsonValue> Items() const;
    std::span<const JsonMember> Members() const;
    // Items of an array, members of an object, 0 otherwise.
    std::size_t Size() const;
    // The member named `key`, or null when there is none or this is not an object.
    const JsonValue* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    // Building. Set replaces a member of that name in place or appends one; Push appends an item. A null
    // value becomes an object or an array on first use; any other type throws JsonTypeError.
    JsonValue& Set(std::string_view key, JsonValue value);
    JsonValue& Push(JsonValue value);

    // The value as JSON text: on one line without spaces when indent < 0, else one member or item a line,
    // indented by `indent` spaces a level. Doubles print as the shortest text that reads back to them,
    // with ".0" on whole numbers; strings keep UTF-8 as it is (malformed bytes print as U+FFFD).
    std::string Dump(int indent = -1) const;

    friend bool operator==(const JsonValue& a, const JsonValue& b);

private:
    using ItemList = std::vector<JsonValue>;
    using MemberList = std::vector<JsonMember>;
    [[noreturn]] void WrongType(std::string_view expected) const;

    // Alternatives in the order of Type.
    std::variant<std::monostate, bool, int64_t, double, std::string, ItemList, MemberList> data_;
};

struct JsonMember {
    std::string key;
    JsonValue value;
    friend bool operator==(const JsonMember&, const JsonMember&) = default;
};

inline JsonValue::JsonValue() = default;
inline JsonValue::JsonValue(std::nullptr_t) {}
inline JsonValue::JsonValue(bool value) : data_(value) {}
inline JsonValue::JsonValue(int32_t value) : data_(int64_t{value}) {}
inline JsonValue::JsonValue(int64_t value) : data_(value) {}
inline JsonValue::JsonValue(double value) : data_(value) {}
inline JsonValue::JsonValue(std::string value) : data_(std::move(value)) {}
inline JsonValue::JsonValue(std::string_view value) : data_(std::string(value)) {}
inline JsonValue::JsonValue(const char* value) : data_(std::string(value)) {}

}  // namespace engine
