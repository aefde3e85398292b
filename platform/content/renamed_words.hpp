#pragma once
// Content words the engine once used and has since renamed. The content reader adds a one-line hint to
// an error about an unknown type, field, layer or tag when the author wrote one of these, so content
// written against the old names says at once what to write instead.
#include <string>
#include <string_view>

namespace engine {

// " (renamed: write \"NEW\")" when `word` is an old name, else empty.
std::string RenamedWordHint(std::string_view word);

}  // namespace engine
