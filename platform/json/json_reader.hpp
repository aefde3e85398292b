#pragma once
// The JSON reader: nlohmann's ordered_json, so object members keep document order. Every integer that fits
// is stored as a signed 64-bit integer, every other number as a double. Parsing never throws; a failure
// comes back as a message that names the byte offset where the text went wrong.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

struct JsonReadOptions {
    // Deeper documents are refused rather than built: nothing we read nests more than a few levels.
    std::size_t maxDepth = 128;
    // Objects with more keys than this are refused: a configuration answer has a few dozen.
    std::size_t maxKeysPerObject = 1u << 16;
};

struct JsonError {
    std::string message;   // includes the byte offset, ready to log
    std::size_t byte = 0;  // offset into the text where reading stopped
};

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

}  // namespace engine
