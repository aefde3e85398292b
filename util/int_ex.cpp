/*
 * Picks an English ordinal suffix, testing the last two digits before the last one.
 */
#include "util/int_ex.hpp"

std::string IntEx::ToOrdinal(int num) {
    std::string text = std::to_string(num);
    if (num <= 0) return text;
    // The teens all take "th": 11th, 12th, 13th, 111th.
    switch (num % 100) {
        case 11:
        case 12:
        case 13:
            return text + "th";
        default:
            break;
    }
    // 122 gets here and becomes 122nd; 112 has already returned as 112th.
    switch (num % 10) {
        case 1:
            return text + "st";
        case 2:
            return text + "nd";
        case 3:
            return text + "rd";
        default:
            return text + "th";
    }
}
