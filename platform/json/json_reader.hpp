#pragma once
// The JSON reader: parses text into a JsonValue. Object members keep document order. Every integer that
// fits is a signed 64-bit integer, every other number a double. Parsing never throws; a failure comes
// back as a message that names the byte offset where the text went wrong.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/json_value.hpp"

namespace engine {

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
class JsonReadResult {
public:
    static JsonReadResult Success(JsonValue value) { return JsonReadResult(std::move(value)); }
    static JsonReadResult Failure(JsonError error) { return JsonReadResult(std::move(error)); }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Only meaningful when ok().
    const JsonValue& value() const& { return *value_; }
    JsonValue&& value() && { return std::move(*value_); }
    // Only meaningful when !ok().
    const JsonError& error() const { return error_; }

private:
    explicit JsonReadResult(JsonValue value) : value_(std::move(value)) {}
    explicit JsonReadResult(JsonError error) : error_(std::move(error)) {}

    std::optional<JsonValue> value_;
    JsonError error_;
};

// Parses one complete JSON text; trailing non-space characters are an error.
JsonReadResult ParseJsonValue(std::string_view text, const JsonReadOptions& options = {});

}  // namespace engine
