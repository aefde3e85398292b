#pragma once
// JSON in the tools (sim lines, replay headers, shop files): reading one text, and the plain C++ values
// the tools keep (numbers, text, flags, lists of text, maps of numbers by name) to and from JSON values.
#include <cstdint>
#include <istream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_reader.hpp"
#include "platform/json/json_value.hpp"

namespace app {

// The value, or null when the text is not JSON, so callers test the shape they expect and name what was
// wrong themselves.
inline engine::JsonValue ParseJsonOrNull(std::string_view text) {
    engine::JsonReadResult parsed = engine::ParseJsonValue(text);
    return parsed.ok() ? std::move(parsed).value() : engine::JsonValue();
}

inline engine::JsonValue ParseJsonOrNull(std::istream& in) {
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ParseJsonOrNull(std::string_view(text));
}

inline engine::JsonValue ToJson(bool v) {
    return engine::JsonValue(v);
}
inline engine::JsonValue ToJson(int v) {
    return engine::JsonValue(static_cast<int64_t>(v));
}
inline engine::JsonValue ToJson(int64_t v) {
    return engine::JsonValue(v);
}
inline engine::JsonValue ToJson(uint64_t v) {
    return engine::JsonValue(static_cast<int64_t>(v));
}
inline engine::JsonValue ToJson(double v) {
    return engine::JsonValue(v);
}
inline engine::JsonValue ToJson(const std::string& v) {
    return engine::JsonValue(v);
}
inline engine::JsonValue ToJson(const std::vector<std::string>& v) {
    engine::JsonValue list = engine::JsonValue::MakeArray();
    for (const std::string& s : v) list.Push(engine::JsonValue(s));
    return list;
}
template <class V>
engine::JsonValue ToJson(const std::map<std::string, V>& m) {
    engine::JsonValue object = engine::JsonValue::MakeObject();
    for (const auto& [key, value] : m) object.Set(key, ToJson(value));
    return object;
}

// The member `key` of an object; throws engine::JsonTypeError when it is missing.
inline const engine::JsonValue& MemberOf(const engine::JsonValue& object, std::string_view key) {
    if (const engine::JsonValue* v = object.Find(key)) return *v;
    throw engine::JsonTypeError("no \"" + std::string(key) + "\"");
}

// Each throws engine::JsonTypeError when the value has another type.
inline void FromJson(const engine::JsonValue& j, bool& out) {
    out = j.AsBool();
}
inline void FromJson(const engine::JsonValue& j, int& out) {
    out = static_cast<int>(j.AsInt());
}
inline void FromJson(const engine::JsonValue& j, int64_t& out) {
    out = j.AsInt();
}
inline void FromJson(const engine::JsonValue& j, uint64_t& out) {
    out = static_cast<uint64_t>(j.AsInt());
}
inline void FromJson(const engine::JsonValue& j, double& out) {
    out = j.AsDouble();
}
inline void FromJson(const engine::JsonValue& j, std::string& out) {
    out = j.AsString();
}
inline void FromJson(const engine::JsonValue& j, std::vector<std::string>& out) {
    out.clear();
    for (const engine::JsonValue& item : j.Items()) out.push_back(item.AsString());
}
template <class V>
void FromJson(const engine::JsonValue& j, std::map<std::string, V>& out) {
    out.clear();
    for (const engine::JsonMember& m : j.Members()) FromJson(m.value, out[m.key]);
}

}  // namespace app
