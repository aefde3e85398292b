#pragma once
// Reading one JSON text in the tools (sim lines, replay headers, shop files): the value, or null when
// the text is not JSON, so callers test the shape they expect and name what was wrong themselves.
#include <istream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/json/json_reader.hpp"

namespace app {

inline engine::Json ParseJsonOrNull(std::string_view text) {
    engine::JsonParseResult parsed = engine::ParseJson(text);
    return parsed.ok() ? std::move(parsed).value() : engine::Json();
}

inline engine::Json ParseJsonOrNull(std::istream& in) {
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ParseJsonOrNull(std::string_view(text));
}

}  // namespace app
