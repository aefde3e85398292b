/*
 * Checks that RenamedWordHint finds a retired word by its fingerprint in a table and names the
 * replacement, and gives an empty hint otherwise.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/content/renamed_words.hpp"

using namespace engine;

TEST(RenamedWords, AnOldWordIsToldTheWordThatReplacedItAndNoOtherWordIs) {
    const std::array<RenamedWord, 2> table{
        {{WordFingerprint("Lantern"), "Lamp"}, {WordFingerprint("Hut"), "Cabin"}}};
    EXPECT_EQ(RenamedWordHint("Lantern", table), " (renamed: write \"Lamp\")");
    EXPECT_EQ(RenamedWordHint("Hut", table), " (renamed: write \"Cabin\")");
    // Near misses: the new word itself, another case, a longer word and no word.
    for (const char* word : {"Lamp", "lantern", "Lanterns", ""})
        EXPECT_EQ(RenamedWordHint(word, table), "") << word;
    // The engine's own words of today are never taken for retired ones.
    for (const char* word : {"PhysicsBody", "NavAgent", "Interface", "MainView", "NoTag", "Default"})
        EXPECT_EQ(RenamedWordHint(word), "") << word;
}
