#pragma once
// How a ranked result reads on the result screens: "1ST PLACE", "2ND PLACE", and for the token hunt the
// tokens held with it ("2ND PLACE, 4 TOKENS").
#include <string>

// 1ST, 2ND, 3RD, 4TH ... 11TH, 12TH, 13TH ... 21ST: the English ordinal of a place counted from 1.
std::string OrdinalText(int place);
// The place line; `tokens` below zero leaves the tokens out.
std::string PlaceLine(int place, int tokens = -1);
