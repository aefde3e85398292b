#pragma once
// Strict UTF-8 checks for strings read from untrusted bytes.
#include <string_view>

namespace engine::nrbf::detail {

// True if `s` is well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view s);

// Decodes one code point at the start of `s`; returns its byte length, or 0 if malformed or truncated.
int DecodeUtf8(std::string_view s, char32_t& code);

}  // namespace engine::nrbf::detail
