// Input: one byte choosing the separator (odd: comma, even: full stop), then the text typed.
// Checks StrToFloat against the C library's own reader in the "C" locale, and that every value
// shown by FloatToStr reads back to itself rounded to 15 significant digits.
#include <locale.h>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "platform/numbers.h"
#include "platform/utf8.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "%s: '%s' (separator '%c')\n", what, text.c_str(), DecimalSeparator());
    std::abort();
}

// What the grammar accepts, by another road: the C reader in the "C" locale, on the text
// without its blanks, after checks for what that reader allows and the grammar does not.
struct Reference {
    bool valid = false;
    bool overflow = false;
    double value = 0;
};

Reference ReadByCLibrary(std::string text) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    Reference ref;
    const char sep = DecimalSeparator();
    if (sep != '.') {
        if (text.find('.') != std::string::npos) {
            return ref;  // a full stop is no part of a number then
        }
        for (char& c : text) {
            if (c == sep) {
                c = '.';
            }
        }
    }
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return ref;
    }
    std::string core = text.substr(first, text.find_last_not_of(' ') + 1 - first);
    if (core.find_first_not_of("0123456789+-.eE") != std::string::npos) {
        return ref;  // no hexadecimal, infinity, not-a-number or other blanks
    }
    // The grammar lets the separator stand alone before the exponent ("." or ".e5").
    const std::size_t digitsAt = (core[0] == '+' || core[0] == '-') ? 1 : 0;
    if (digitsAt < core.size() && core[digitsAt] == '.') {
        core.insert(digitsAt, "0");
    }
    char* end = nullptr;
    errno = 0;
    const double value = strtod_l(core.c_str(), &end, cLocale);
    if (end != core.c_str() + core.size()) {
        return ref;
    }
    ref.valid = true;
    ref.overflow = std::isinf(value);
    ref.value = value;
    return ref;
}

void CheckShowing(double x) {
    const std::string shown = FloatToStr(x);
    if (!std::isfinite(x)) {
        try {
            StrToFloat(shown);
        } catch (const EConvertError&) {
            return;
        }
        Fail("a non-finite value shown as a number", shown);
    }
    if (shown == "-0" || shown.empty() || shown.size() > 24) {
        Fail("malformed text shown", shown);
    }
    double back = 0;
    try {
        back = StrToFloat(shown);
    } catch (const EOverflow&) {
        // Only the largest values round up past the range when cut to 15 digits.
        if (std::fabs(x) > 1.797693134862315e308) {
            return;
        }
        Fail("shown value overflows when read back", shown);
    } catch (const EConvertError&) {
        Fail("shown value does not read back", shown);
    }
    // Half a unit in the 15th digit, plus the rounding of the read value to a double.
    const double allowed = 5.2e-15 * std::fabs(x) + std::numeric_limits<double>::denorm_min();
    if (!(std::fabs(back - x) <= allowed)) {
        Fail("shown value reads back too far off", shown);
    }
    if (std::fabs(x) >= std::numeric_limits<double>::min() && FloatToStr(back) != shown) {
        Fail("shown value changes when shown again", shown);
    }
}

void CheckReading(const std::string& text) {
    const Reference ref = ReadByCLibrary(text);
    double value = 0;
    try {
        value = StrToFloat(text);
    } catch (const EConvertError& e) {
        // The entry quoted whole up to kQuotedChars characters (UTF-8 lead bytes), past that
        // its first kQuotedChars and an ellipsis; compared whole, NULs included.
        std::size_t cut = text.size(), chars = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++chars > kQuotedChars) {
                cut = i;
                break;
            }
        }
        const std::string quoted = cut == text.size() ? text : text.substr(0, cut) + "\xE2\x80\xA6";
        const std::string message =
            "'" + utf8::Isolated(quoted) + "' is not a valid floating point value";
        if (e.Message() != message) {
            Fail("wrong conversion message", text);
        }
        if (ref.valid) {
            Fail("a number rejected", text);
        }
        return;
    } catch (const EOverflow&) {
        if (!ref.overflow) {
            Fail("overflow reported for a number in range or not a number", text);
        }
        return;
    }
    if (!ref.valid || ref.overflow) {
        Fail("text accepted that is not a number in range", text);
    }
    if (!std::isfinite(value) || std::memcmp(&value, &ref.value, sizeof value) != 0) {
        Fail("value differs from the correctly rounded one", text);
    }
    CheckShowing(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    SetDecimalSeparator((data[0] & 1) != 0 ? ',' : '.');
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    CheckReading(text);
    if (text.size() >= sizeof(double)) {
        double x = 0;
        std::memcpy(&x, text.data(), sizeof x);
        CheckShowing(x);
    }
    return 0;
}
