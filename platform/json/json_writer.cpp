/*
 * Appends JSON to one growing string and keeps a stack of the open objects and arrays. Every value
 * and key first goes through BeforeItem, which checks that it is allowed at the innermost level
 * and writes the separator it needs. A Key marks its level as waiting for a value, and the next
 * value clears the mark. Calls out of order throw std::logic_error before they add any text.
 */
#include "platform/json/json_writer.hpp"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/json/json_string.hpp"

namespace engine {

void JsonWriter::BeforeItem(bool isKey) {
    if (open_.empty()) {
        if (!out_.empty())
            throw std::logic_error("JsonWriter: a second value after the document's top value");
        return;
    }
    Level& level = open_.back();
    if (level.inObject && !isKey && !level.afterKey)
        throw std::logic_error("JsonWriter: a value inside an object needs a Key first");
    if (isKey && (!level.inObject || level.afterKey))
        throw std::logic_error("JsonWriter: a Key outside an object, or two in a row");
    // For Key a, Int 1, Key b in a new object, the first key finds no items and writes no
    // separator, the 1 stops here, and the second key writes the item separator.
    if (level.afterKey) {
        level.afterKey = false;  // the key already placed the separator
        return;
    }
    if (level.hasItems) out_ += style_.itemSeparator;
    level.hasItems = true;
}

JsonWriter& JsonWriter::BeginObject() {
    // Must run before the push, while the parent is still the innermost level: the separator
    // belongs to the parent.
    BeforeItem(false);
    out_ += '{';
    open_.push_back({true, false, false});
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    // The afterKey test refuses to close an object whose last key has no value. EndArray needs no
    // such test, as Key sets the mark only inside objects.
    if (open_.empty() || !open_.back().inObject || open_.back().afterKey)
        throw std::logic_error("JsonWriter: EndObject without an open object (or after a dangling Key)");
    open_.pop_back();
    out_ += '}';
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    BeforeItem(false);
    out_ += '[';
    open_.push_back({false, false, false});
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    if (open_.empty() || open_.back().inObject)
        throw std::logic_error("JsonWriter: EndArray without an open array");
    open_.pop_back();
    out_ += ']';
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
    BeforeItem(true);
    AppendJsonString(out_, name);
    out_ += style_.keySeparator;
    open_.back().afterKey = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
    BeforeItem(false);
    AppendJsonString(out_, text);
    return *this;
}

JsonWriter& JsonWriter::Int(int64_t value) {
    BeforeItem(false);
    out_ += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    BeforeItem(false);
    out_ += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Null() {
    BeforeItem(false);
    out_ += "null";
    return *this;
}

JsonWriter& JsonWriter::Fixed(double value, int decimals) {
    // Tested before BeforeItem because Null calls it itself; a second call would count one value
    // twice.
    if (!std::isfinite(value)) return Null();
    BeforeItem(false);
    char buf[64];
    // snprintf returns the length the full text needs, so 64 or more means it was cut off, since
    // the buffer holds 63 characters and the terminator.
    const int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    // Too long for the buffer only for huge magnitudes; those get the plain conversion instead.
    if (n > 0 && n < static_cast<int>(sizeof buf))
        out_.append(buf, static_cast<size_t>(n));
    else
        out_ += std::to_string(value);
    return *this;
}

}  // namespace engine
