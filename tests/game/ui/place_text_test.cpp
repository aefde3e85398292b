// The place line of a ranked result screen reads as English ordinals.
#include <gtest/gtest.h>

#include "ui/hud/place_text.hpp"

namespace {

// The teens are judged by the last two digits: 111 ends in 11 and takes TH, while 101 ends in 01
// and takes ST.
TEST(PlaceText, OrdinalsTakeTheirSuffixFromTheLastDigitExceptTheTeens) {
    const std::pair<int, const char*> cases[] = {{1, "1ST"},   {2, "2ND"},   {3, "3RD"},     {4, "4TH"},
                                                 {11, "11TH"}, {12, "12TH"}, {13, "13TH"},   {21, "21ST"},
                                                 {22, "22ND"}, {23, "23RD"}, {111, "111TH"}, {101, "101ST"}};
    for (const auto& [place, text] : cases) EXPECT_EQ(OrdinalText(place), text) << place;
}

TEST(PlaceText, TheTokenHuntAddsTheTokensHeld) {
    EXPECT_EQ(PlaceLine(2), "2ND PLACE");
    // An explicit 0 still prints the token part; only leaving the argument out drops it.
    EXPECT_EQ(PlaceLine(1, 0), "1ST PLACE, 0 TOKENS");
    EXPECT_EQ(PlaceLine(3, 1), "3RD PLACE, 1 TOKEN");
}

}  // namespace
