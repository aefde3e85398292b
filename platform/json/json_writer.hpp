#pragma once
// Builds one JSON text of nested objects and arrays, value by value, for records the game writes (the
// autopilot's summary line, for one). Commas and colons come from the writer, strings are escaped with
// AppendJsonString, and numbers are written the way the caller asks, so a format stays byte for byte.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonWriter {
public:
    // What goes between items and after a key; the defaults are the spaced style of our line records.
    struct Style {
        std::string_view itemSeparator = ", ";
        std::string_view keySeparator = ": ";
    };

    JsonWriter() = default;
    explicit JsonWriter(Style style) : style_(style) {}

    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    // The member name of the next value; only inside an object.
    JsonWriter& Key(std::string_view name);

    JsonWriter& String(std::string_view text);
    JsonWriter& Int(int64_t value);
    JsonWriter& Bool(bool value);
    JsonWriter& Null();
    // A number with exactly `decimals` digits after the point ("12.5000" for 4). JSON has no infinity or
    // NaN, so those are written as null.
    JsonWriter& Fixed(double value, int decimals);

    // The text so far; complete once every object and array begun has ended.
    const std::string& Text() const { return out_; }
    bool Complete() const { return open_.empty() && !out_.empty(); }

private:
    // Writes the separator a new value or key needs, given what came before it at this depth.
    void BeforeItem(bool isKey);

    struct Level {
        bool inObject = false;
        bool hasItems = false;
        bool afterKey = false;
    };

    Style style_;
    std::string out_;
    std::vector<Level> open_;
};

}  // namespace engine
