#pragma once
// Places in a JSON text for error messages, shared by every reader of JSON in the engine so that a fault
// is named the same way wherever it is read.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// "line L, column C" of a byte offset, both from 1. Columns count characters, not bytes (a UTF-8 sequence
// is one column), and a byte-order mark at the start takes none, so the place matches what an editor shows.
std::string JsonTextPlace(std::string_view text, std::size_t byte);

// The byte of the bracket that first nests deeper than `maxDepth`, or text.size() when none does; strings
// are skipped, so brackets inside them do not count.
std::size_t FirstTooDeep(std::string_view text, std::size_t maxDepth);

}  // namespace engine
