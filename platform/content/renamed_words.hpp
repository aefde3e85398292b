#pragma once
// Content words the engine once used and has since renamed. The content reader adds a one-line hint to
// an error about an unknown type, field, layer or tag when the author wrote one of these, so content
// written against the old names says at once what to write instead.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// 64-bit FNV-1a: the retired words are kept only as these fingerprints, so they stand nowhere in the
// tree, while content that still uses one is recognised and told the word to write now.
constexpr std::uint64_t WordFingerprint(std::string_view word) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (char c : word) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

// A retired word's fingerprint and the word that replaced it.
struct RenamedWord {
    std::uint64_t fingerprint;
    std::string_view now;
};

// " (renamed: write \"NEW\")" when `word` is one of the engine's retired words, else empty.
std::string RenamedWordHint(std::string_view word);
// The same against a table of one's own.
std::string RenamedWordHint(std::string_view word, std::span<const RenamedWord> table);

}  // namespace engine
