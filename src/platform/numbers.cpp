#include "platform/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

#include "platform/utf8.h"

// Where the standard library has no floating-point charconv (the web build's), the C library's
// reader and printf stand in; both are correctly rounded there.
#if defined(__cpp_lib_to_chars)
#define QUORVEL_FLOAT_CHARCONV 1
#else
#define QUORVEL_FLOAT_CHARCONV 0
#endif

namespace {

char separator = '.';

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Correct rounding of a double never needs more than 767 significant digits; beyond them
// only whether something non-zero follows matters.
constexpr std::size_t kKeptDigits = 800;

// 0.d1d2d3... x 10^kOverflowExponent is at least 10^309, beyond the largest double.
constexpr std::int64_t kOverflowExponent = 310;
// 0.d1d2d3... x 10^kUnderflowExponent is below 10^-331, less than half the smallest
// subnormal, so it rounds to zero.
constexpr std::int64_t kUnderflowExponent = -331;
// Saturation bound for the typed exponent: far past both limits above, yet adding any text
// length to it stays inside int64.
constexpr std::int64_t kExponentCap = std::int64_t{1} << 53;

// The first kQuotedChars characters (counted by their UTF-8 lead bytes) and "…".
std::string Quoted(const std::string& text) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (utf8::IsLeadByte(text[i]) && ++chars > kQuotedChars)
            return text.substr(0, i) + "\xE2\x80\xA6";
    }
    return text;
}

[[noreturn]] void NotANumber(const std::string& text) {
    // The entry cannot turn the program's own words around it (a right-to-left override in it).
    throw EConvertError("'" + utf8::Isolated(Quoted(text)) +
                        "' is not a valid floating point value");
}

// Where the parts of an accepted text lie.
struct NumberParts {
    bool negative = false;
    std::size_t intBegin = 0, intEnd = 0;    // digits before the separator
    std::size_t fracBegin = 0, fracEnd = 0;  // digits after it
    bool exponentNegative = false;
    std::int64_t exponent = 0;  // saturated at kExponentCap
};

bool Parse(const std::string& text, char sep, NumberParts& parts) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && text[i] == ' ') {
        ++i;
    }
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        parts.negative = text[i] == '-';
        ++i;
    }
    parts.intBegin = i;
    while (i < n && IsDigit(text[i])) {
        ++i;
    }
    parts.intEnd = i;
    bool hasSeparator = false;
    if (i < n && text[i] == sep) {
        hasSeparator = true;
        ++i;
    }
    parts.fracBegin = i;
    if (hasSeparator) {
        while (i < n && IsDigit(text[i])) {
            ++i;
        }
    }
    parts.fracEnd = i;
    if (parts.intBegin == parts.intEnd && !hasSeparator) {
        return false;
    }
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            parts.exponentNegative = text[i] == '-';
            ++i;
        }
        const std::size_t digitsBegin = i;
        while (i < n && IsDigit(text[i])) {
            if (parts.exponent < kExponentCap) {
                parts.exponent = parts.exponent * 10 + (text[i] - '0');
            }
            ++i;
        }
        if (i == digitsBegin) {
            return false;
        }
    }
    while (i < n && text[i] == ' ') {
        ++i;
    }
    return i == n;
}

// Reads the plain text StrToFloat builds; `scale` tells which way a value out of range went.
double ReadNormal(const std::string& text, const std::string& normal,
                  [[maybe_unused]] std::int64_t scale, [[maybe_unused]] double zero) {
#if QUORVEL_FLOAT_CHARCONV
    double value = 0;
    const auto [end, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Both ways out of range end up here; the scale tells which.
        if (scale > 0) {
            throw EOverflow();
        }
        return zero;
    }
    if (ec != std::errc() || end != normal.data() + normal.size()) {
        NotANumber(text);  // unreachable for text the grammar accepted
    }
    return value;
#else
    // errno is no guide: C libraries disagree on ERANGE for subnormal results. An infinity
    // means overflow, and an underflow already gives the signed zero or the nearest subnormal.
    char* end = nullptr;
    const double value = std::strtod(normal.c_str(), &end);
    if (end != normal.c_str() + normal.size()) {
        NotANumber(text);  // unreachable for text the grammar accepted
    }
    if (std::isinf(value)) {
        throw EOverflow();
    }
    return value;
#endif
}

// d.(14 digits)e[+-]x: the magnitude rounded to 15 significant digits.
std::string RoundedScientific(double magnitude) {
    char buffer[64];
#if QUORVEL_FLOAT_CHARCONV
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 14);
    return std::string(buffer, result.ptr);
#else
    const int length = std::snprintf(buffer, sizeof buffer, "%.14e", magnitude);
    return std::string(buffer, static_cast<std::size_t>(length));
#endif
}

}  // namespace

char DecimalSeparator() {
    return separator;
}

void SetDecimalSeparator(char s) {
    // A separator that could be part of a number otherwise would make the grammar ambiguous.
    const bool usable =
        s > ' ' && s <= '~' && !IsDigit(s) && s != '+' && s != '-' && s != 'e' && s != 'E';
    separator = usable ? s : '.';
}

double StrToFloat(const std::string& text) {
    NumberParts parts;
    if (!Parse(text, separator, parts)) {
        NotANumber(text);
    }
    const double zero = parts.negative ? -0.0 : 0.0;

    // The digits before and after the separator as one sequence, the point after intCount.
    const std::size_t intCount = parts.intEnd - parts.intBegin;
    const std::size_t total = intCount + (parts.fracEnd - parts.fracBegin);
    auto digitAt = [&](std::size_t k) {
        return k < intCount ? text[parts.intBegin + k] : text[parts.fracBegin + k - intCount];
    };
    std::size_t first = 0;
    while (first < total && digitAt(first) == '0') {
        ++first;
    }
    if (first == total) {
        return zero;
    }

    // The value is 0.d1d2d3... x 10^scale, d1 being the first non-zero digit.
    const std::int64_t typed = parts.exponentNegative ? -parts.exponent : parts.exponent;
    const std::int64_t scale =
        typed + static_cast<std::int64_t>(intCount) - static_cast<std::int64_t>(first);
    if (scale >= kOverflowExponent) {
        throw EOverflow();
    }
    if (scale <= kUnderflowExponent) {
        return zero;
    }

    // d1d2d3...e(scale - count): no decimal point, so no C library locale can change its meaning.
    std::string normal;
    normal.reserve(kKeptDigits + 16);
    if (parts.negative) {
        normal += '-';
    }
    std::size_t k = first;
    for (; k < total && k - first < kKeptDigits; ++k) {
        normal += digitAt(k);
    }
    for (; k < total; ++k) {
        if (digitAt(k) != '0') {
            normal += '1';  // stands for everything non-zero that was cut off
            break;
        }
    }
    const std::size_t count = normal.size() - (parts.negative ? 1 : 0);
    normal += 'e';
    normal += std::to_string(scale - static_cast<std::int64_t>(count));
    return ReadNormal(text, normal, scale, zero);
}

std::string FloatToStr(double value) {
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    if (value == 0) {
        return "0";  // never "-0"
    }

    const std::string rounded = RoundedScientific(std::fabs(value));
    const std::size_t e = rounded.find('e');
    // The digits alone: printf's decimal point follows the C library locale.
    std::string digits;
    for (std::size_t i = 0; i < e; ++i) {
        if (IsDigit(rounded[i])) {
            digits += rounded[i];
        }
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    const int exponent = std::stoi(rounded.substr(e + 1));

    std::string out = value < 0 ? "-" : "";
    if (exponent >= 15 || exponent < -4) {
        out += digits[0];
        if (digits.size() > 1) {
            out += separator;
            out.append(digits, 1);
        }
        out += 'E';
        out += std::to_string(exponent);
    } else if (exponent >= 0) {
        const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            out += digits;
            out.append(intDigits - digits.size(), '0');
        } else {
            out.append(digits, 0, intDigits);
            out += separator;
            out.append(digits, intDigits);
        }
    } else {
        out += '0';
        out += separator;
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    }
    return out;
}

double CheckedResult(double value) {
    if (!std::isfinite(value)) {
        throw EOverflow();
    }
    return value;
}
