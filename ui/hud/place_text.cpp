/*
 * Builds the place line from an ordinal and, for a count of zero or more, the tokens.
 */
#include "ui/hud/place_text.hpp"

std::string OrdinalText(int place) {
    const int lastTwo = place % 100;
    const char* suffix = "TH";
    // The last two digits decide first, so 111 gives 111TH while 121 goes on to its last digit and
    // gives 121ST.
    if (lastTwo < 11 || lastTwo > 13) {
        switch (place % 10) {
            case 1:
                suffix = "ST";
                break;
            case 2:
                suffix = "ND";
                break;
            case 3:
                suffix = "RD";
                break;
            default:
                break;
        }
    }
    return std::to_string(place) + suffix;
}

std::string PlaceLine(int place, int tokens) {
    std::string line = OrdinalText(place) + " PLACE";
    if (tokens >= 0) line += ", " + std::to_string(tokens) + (tokens == 1 ? " TOKEN" : " TOKENS");
    return line;
}
