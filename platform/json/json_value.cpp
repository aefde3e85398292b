/*
 * Stores each JSON value in a variant and converts between that form and the nlohmann library's
 * tree. Text comes in through ParseJsonValue, which has ParseJson build a library tree and then
 * copies it with ToJsonValue; Dump goes the other way through FromJsonValue. Both conversions
 * recurse once per nesting level, so stack use follows the depth of the document. Typed getters
 * and the building calls throw on a wrong type, while Items, Members and Find treat it as empty.
 */
#include "platform/json/json_value.hpp"

#include <algorithm>

#include "platform/json/detail/json_dom.hpp"

namespace engine {

JsonValue JsonValue::MakeArray() {
    return MakeArray(ItemList{});
}

JsonValue JsonValue::MakeObject() {
    return MakeObject(MemberList{});
}

JsonValue JsonValue::MakeArray(std::vector<JsonValue> items) {
    JsonValue v;
    v.data_ = std::move(items);
    return v;
}

JsonValue JsonValue::MakeObject(std::vector<JsonMember> members) {
    JsonValue v;
    v.data_ = std::move(members);
    return v;
}

std::string_view JsonValue::TypeName() const {
    switch (GetType()) {
        case Type::Null:
            return "null";
        case Type::Bool:
            return "boolean";
        case Type::Integer:
            return "integer";
        case Type::Double:
            return "double";
        case Type::String:
            return "string";
        case Type::Array:
            return "array";
        case Type::Object:
            return "object";
    }
    // A variant left without a value by an exception has an index that matches no case and ends
    // here.
    return "unknown";
}

void JsonValue::WrongType(std::string_view expected) const {
    std::string_view got = TypeName();
    // The position is 0 only when the word starts with a vowel: "integer" gets "an ", while
    // "boolean", whose first vowel is at 1, gets "a ". Null takes no article at all.
    auto article = [](std::string_view word) { return word.find_first_of("aeiou") == 0 ? "an " : "a "; };
    throw JsonTypeError("expected " + std::string(article(expected)) + std::string(expected) + ", got " +
                        (IsNull() ? std::string("null") : article(got) + std::string(got)));
}

bool JsonValue::AsBool() const {
    if (const bool* b = std::get_if<bool>(&data_)) return *b;
    // No return is needed after this call, since WrongType is declared noreturn and always throws.
    WrongType("boolean");
}

// A double is refused even when it is whole, so 3.0 throws here; a caller that accepts either kind
// uses AsDouble.
int64_t JsonValue::AsInt() const {
    if (const int64_t* i = std::get_if<int64_t>(&data_)) return *i;
    WrongType("integer");
}

double JsonValue::AsDouble() const {
    if (const double* d = std::get_if<double>(&data_)) return *d;
    // Integers beyond 2^53 in magnitude may be rounded, as a double cannot hold them all exactly.
    if (const int64_t* i = std::get_if<int64_t>(&data_)) return static_cast<double>(*i);
    WrongType("number");
}

const std::string& JsonValue::AsString() const {
    if (const std::string* s = std::get_if<std::string>(&data_)) return *s;
    WrongType("string");
}

// The span points into this value's own vector, so a later Push or a change of the value can leave
// it dangling. The same goes for Members.
std::span<const JsonValue> JsonValue::Items() const {
    if (const ItemList* items = std::get_if<ItemList>(&data_)) return *items;
    return {};
}

std::span<const JsonMember> JsonValue::Members() const {
    if (const MemberList* members = std::get_if<MemberList>(&data_)) return *members;
    return {};
}

std::size_t JsonValue::Size() const {
    // Members is empty for anything but an object, which gives the 0 for scalars.
    return IsArray() ? Items().size() : Members().size();
}

// A linear search in document order. The pointer refers to the stored member, so it lasts only
// until the member list is changed or destroyed.
const JsonValue* JsonValue::Find(std::string_view key) const {
    for (const JsonMember& m : Members())
        if (m.key == key) return &m.value;
    return nullptr;
}

JsonValue& JsonValue::Set(std::string_view key, JsonValue value) {
    // Has to come before get_if, which would otherwise find no member list in a null value and
    // lead to the throw.
    if (IsNull()) data_ = MemberList{};
    MemberList* members = std::get_if<MemberList>(&data_);
    if (!members) WrongType("object");
    auto it =
        std::find_if(members->begin(), members->end(), [&](const JsonMember& m) { return m.key == key; });
    if (it != members->end()) {
        it->value = std::move(value);
        return it->value;
    }
    members->push_back({std::string(key), std::move(value)});
    // Refers into the vector, so a later Set that appends a member may reallocate and invalidate
    // it. References returned by Push have the same limit.
    return members->back().value;
}

JsonValue& JsonValue::Push(JsonValue value) {
    if (IsNull()) data_ = ItemList{};
    ItemList* items = std::get_if<ItemList>(&data_);
    if (!items) WrongType("array");
    items->push_back(std::move(value));
    return items->back();
}

// Compares type first, then content, recursively. Integer 1 and double 1.0 are therefore unequal,
// and so are two objects with the same members in a different order.
bool operator==(const JsonValue& a, const JsonValue& b) {
    return a.data_ == b.data_;
}

std::string JsonValue::Dump(int indent) const {
    // Printed by the library the reader uses, so tools print exactly what they printed before.
    return FromJsonValue(*this).dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

JsonValue ToJsonValue(const Json& json) {
    switch (json.type()) {
        case Json::value_t::boolean:
            return json.get<bool>();
        case Json::value_t::number_integer:
            return json.get<int64_t>();
        case Json::value_t::number_unsigned: {
            // The reader folds these already; a tree built otherwise may still hold one.
            auto u = json.get<uint64_t>();
            // INT64_MAX itself stays an integer; 9223372036854775808, one more, becomes a double
            // and may lose low digits at such sizes.
            if (u > static_cast<uint64_t>(INT64_MAX)) return static_cast<double>(u);
            return static_cast<int64_t>(u);
        }
        case Json::value_t::number_float:
            return json.get<double>();
        case Json::value_t::string:
            // get_ref borrows the library's string, so the text is copied only once, into the
            // result.
            return json.get_ref<const std::string&>();
        case Json::value_t::array: {
            std::vector<JsonValue> items;
            items.reserve(json.size());
            for (const Json& item : json) items.push_back(ToJsonValue(item));
            return JsonValue::MakeArray(std::move(items));
        }
        case Json::value_t::object: {
            // The reader keeps one member per key, so they go in as they are.
            std::vector<JsonMember> members;
            members.reserve(json.size());
            for (auto it = json.begin(); it != json.end(); ++it)
                members.push_back({it.key(), ToJsonValue(*it)});
            return JsonValue::MakeObject(std::move(members));
        }
        default:
            // Null arrives here, and so do the library's binary and discarded kinds, which have no
            // counterpart in JsonValue.
            return nullptr;
    }
}

Json FromJsonValue(const JsonValue& value) {
    switch (value.GetType()) {
        case JsonValue::Type::Null:
            return nullptr;
        case JsonValue::Type::Bool:
            return value.AsBool();
        case JsonValue::Type::Integer:
            return value.AsInt();
        case JsonValue::Type::Double:
            return value.AsDouble();
        case JsonValue::Type::String:
            return value.AsString();
        case JsonValue::Type::Array: {
            // Starting from an explicit array makes an empty one print as [] rather than null; the
            // object case below does the same for {}.
            Json out = Json::array();
            for (const JsonValue& item : value.Items()) out.push_back(FromJsonValue(item));
            return out;
        }
        case JsonValue::Type::Object: {
            Json out = Json::object();
            // Assigning by key folds a repeated key into one member that holds the last value.
            for (const JsonMember& m : value.Members()) out[m.key] = FromJsonValue(m.value);
            return out;
        }
    }
    return nullptr;
}

// The limits in options are applied by ParseJson, before any JsonValue is built. On success the
// library tree and the copy exist side by side until this returns.
JsonReadResult ParseJsonValue(std::string_view text, const JsonReadOptions& options) {
    JsonParseResult parsed = ParseJson(text, options);
    if (!parsed) return JsonReadResult::Failure(parsed.error());
    return JsonReadResult::Success(ToJsonValue(parsed.value()));
}

}  // namespace engine
