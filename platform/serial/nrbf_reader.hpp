#pragma once
// A safe decoder for the MS-NRBF streams of the save files.
//
// Save files travel between players, so their bytes are untrusted. The reader loads no types by name:
// it builds a Document of plain values and accepts only the record kinds a save file holds. It does not
// recurse (nested objects go on an explicit, depth-bounded stack), checks every length and count
// against the bytes that remain before allocating for it, rejects id 0, repeated ids and references to
// missing or wrong-kind objects, and stops at the first fault with the offset and what was wrong.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/serial/nrbf_model.hpp"

namespace engine::nrbf {

struct ReadOptions {
    // Name the root class must have (no namespace); empty accepts any.
    std::string_view rootClass;
    // Classes other than the root that may appear; null accepts any name.
    bool (*allowClass)(std::string_view name) = nullptr;
    // Objects written inline inside other objects may nest this deep.
    int maxDepth = 32;
    // A class may declare at most this many members (ours have ten).
    int maxMembers = 1024;
};

struct ReadError {
    std::size_t offset = 0;
    std::string what;
    std::string Text() const;  // "offset 123: what"
};

struct ReadResult {
    std::optional<Document> document;
    ReadError error;  // set when document is empty
};

ReadResult ReadDocument(std::span<const std::uint8_t> bytes, const ReadOptions& options);

}  // namespace engine::nrbf
