#include "platform/text/number_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine::text {
namespace {

// Significant digits of |value| rounded half away from zero to `precision` digits, and the power of
// ten of the first digit. printf gives the exact binary value's digits (far past the cut, so the tie
// test sees the true value); the rounding is ours because printf rounds ties to even.
struct Digits {
    std::string digits;  // no trailing zeros; "0" for zero
    int exponent = 0;
};

Digits RoundedDigits(double value, int precision) {
    Digits d;
    if (value == 0) {
        d.digits.assign(1, '0');  // not = "0": GCC 12 at -O3 warns falsely about that assignment
        return d;
    }
    constexpr int kExtra = 30;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.*e", precision + kExtra, std::fabs(value));
    char all[64];  // the significant digits, without the point
    int n = 0;
    const char* p = buf;
    for (; *p && *p != 'e' && n < 63; ++p)
        if (*p != '.') all[n++] = *p;
    d.exponent = std::atoi(p + 1);
    if (all[precision] >= '5') {
        int i = precision - 1;
        for (; i >= 0 && all[i] == '9'; --i) all[i] = '0';
        if (i < 0) {  // 9.99... rounded up to 10: a 1 and zeros, one power of ten up
            all[0] = '1';
            ++d.exponent;
        } else {
            ++all[i];
        }
    }
    int kept = precision;
    while (kept > 1 && all[kept - 1] == '0') --kept;
    d.digits.assign(all, static_cast<std::size_t>(kept));
    return d;
}

std::string GeneralText(double value, int precision) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (value == 0) return "0";
    Digits d = RoundedDigits(value, precision);
    std::string out = value < 0 ? "-" : "";
    const std::string& s = d.digits;
    int e = d.exponent;
    if (e > -5 && e < precision) {
        if (e < 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-e - 1), '0');
            out += s;
        } else {
            auto whole = static_cast<std::size_t>(e + 1);
            if (s.size() <= whole) {
                out += s;
                out.append(whole - s.size(), '0');
            } else {
                out += s.substr(0, whole);
                out += '.';
                out += s.substr(whole);
            }
        }
        return out;
    }
    out += s[0];
    if (s.size() > 1) {
        out += '.';
        out += s.substr(1);
    }
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", e < 0 ? '-' : '+', std::abs(e));
    return out + exp;
}

std::string Group(const std::string& digits, bool negative) {
    std::string out = negative ? "-" : "";
    std::size_t lead = digits.size() % 3;
    if (lead == 0) lead = 3;
    out += digits.substr(0, lead);
    for (std::size_t i = lead; i < digits.size(); i += 3) {
        out += ',';
        out += digits.substr(i, 3);
    }
    return out;
}

}  // namespace

std::string DecimalText(std::int64_t value) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string SingleText(float value) {
    return GeneralText(static_cast<double>(value), 7);
}

std::string DoubleText(double value) {
    return GeneralText(value, 15);
}

std::string GroupedText(std::int64_t value) {
    std::string digits = DecimalText(value);
    bool negative = value < 0;
    if (negative) digits.erase(0, 1);
    return Group(digits, negative);
}

std::string GroupedText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    Digits d = RoundedDigits(value, 15);
    if (value == 0 || d.exponent < -1) return "0";
    // Whole part of the 15 digits, then round on the first dropped digit.
    std::string s = d.digits;
    auto whole = static_cast<std::size_t>(d.exponent + 1);
    if (s.size() < whole + 1) s.append(whole + 1 - s.size(), '0');
    std::string integer = s.substr(0, whole);
    if (s[whole] >= '5') {
        int i = static_cast<int>(integer.size()) - 1;
        for (; i >= 0 && integer[static_cast<std::size_t>(i)] == '9'; --i)
            integer[static_cast<std::size_t>(i)] = '0';
        if (i < 0)
            integer = std::string(1, '1') + integer;
        else
            ++integer[static_cast<std::size_t>(i)];
    }
    if (integer.empty() || integer.find_first_not_of('0') == std::string::npos) return "0";
    return Group(integer, value < 0);
}

}  // namespace engine::text
