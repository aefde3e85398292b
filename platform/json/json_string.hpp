#pragma once
// Writes text as a quoted JSON string, escaping quotes, backslashes and control characters, for the
// line-per-record files (the flow's record, the analytics log) that are written by hand, field by field.
#include <string>
#include <string_view>

namespace engine {

void AppendJsonString(std::string& out, std::string_view text);

}  // namespace engine
