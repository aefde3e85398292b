#pragma once
// Percent-encoding of query values: everything but the unreserved characters of RFC 3986 (letters, digits,
// "-", ".", "_", "~") becomes %XX with upper-case hex, so any text is safe inside a query.
#include <string>
#include <string_view>

namespace engine {

std::string UrlEncode(std::string_view text);

}  // namespace engine
