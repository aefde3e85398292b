/*
 * Hashes a word once and looks for the result among the fingerprints of a table, the built-in one
 * unless the caller passes another, to make the hint that is appended to an error message.
 */
#include "platform/content/renamed_words.hpp"

#include <array>
#include <cstdint>

namespace engine {

namespace {

// The fingerprint of each retired type, field, layer, tag or hook word, and the word that replaced it.
constexpr std::array<RenamedWord, 13> kRenamed{{
    {0x29cb18cabb0743e8ull, "PhysicsBody"},
    {0x3e97ffbee1a2e1e8ull, "NavAgent"},
    {0x87fbcb17bf404c3eull, "PointerRouter"},
    {0x1bdb6d70e9a5522aull, "sizeBeyondAnchors"},
    {0x9fa70e6821d0b249ull, "pressTarget"},
    {0x7e5d3c3ccb8312dfull, "blocksPresses"},
    {0x224f8cfe8f1c63c5ull, "PlayOnCreate"},
    {0x9187fdcc4dbd9257ull, "Effects"},
    {0xd24b665c7993c7c4ull, "Ray Skipped"},
    {0x09313307b5c39f7bull, "Interface"},
    {0x5134b2c6ef0d2a47ull, "MainView"},
    {0x9021afdf6e79c7beull, "NoTag"},
    {0x1ea9b2a8da03afdcull, "OnCreate"},
}};

}  // namespace

std::string RenamedWordHint(std::string_view word, std::span<const RenamedWord> table) {
    const std::uint64_t print = WordFingerprint(word);
    // The first match wins, so of two entries with one fingerprint only the earlier replacement
    // shows. The hint starts with a space because it is joined straight onto the end of a message.
    for (const RenamedWord& r : table)
        if (print == r.fingerprint) return " (renamed: write \"" + std::string(r.now) + "\")";
    return {};
}

std::string RenamedWordHint(std::string_view word) {
    return RenamedWordHint(word, kRenamed);
}

}  // namespace engine
