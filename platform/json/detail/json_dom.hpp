#pragma once
// The reader's document tree inside the json module: nlohmann's ordered_json, built through its SAX
// interface with the reader's rules (see json_reader.hpp). ParseJsonValue converts it to a JsonValue.
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/json/json_reader.hpp"

namespace engine {

using Json = nlohmann::ordered_json;

// Either a parsed document or the reason there is none.
class JsonParseResult {
public:
    static JsonParseResult Success(Json value) { return JsonParseResult(std::move(value)); }
    static JsonParseResult Failure(JsonError error) { return JsonParseResult(std::move(error)); }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Only meaningful when ok().
    const Json& value() const& { return *value_; }
    Json&& value() && { return std::move(*value_); }
    // Only meaningful when !ok().
    const JsonError& error() const { return error_; }

private:
    explicit JsonParseResult(Json value) : value_(std::move(value)) {}
    explicit JsonParseResult(JsonError error) : error_(std::move(error)) {}

    std::optional<Json> value_;
    JsonError error_;
};

// Parses one complete JSON text; trailing non-space characters are an error.
JsonParseResult ParseJson(std::string_view text, const JsonReadOptions& options = {});

// The reader's name for a value's type ("string", "integer", "double", "boolean", "object", "array",
// "null"), for messages.
std::string_view JsonTypeName(const Json& value);

// The document as our own value, and back.
JsonValue ToJsonValue(const Json& json);
Json FromJsonValue(const JsonValue& value);

}  // namespace engine
