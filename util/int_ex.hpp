#pragma once
// Helpers on integers for on-screen text.
#include <string>

class IntEx {
public:
    IntEx() = delete;

    // "1st", "2nd", "3rd", "4th", "11th", "21st"; zero and negative numbers get no suffix.
    static std::string ToOrdinal(int num);
};
