/*
 * Checks the conversion of text to double and back, and the guard that turns results that are not
 * finite into an overflow error. Reading tests pass tables of texts to ExpectReadings, which calls
 * Read to turn each value or exception into one comparable Reading. The decimal separator is
 * shared state, so tests that depend on it hold a WithSeparator for their duration. The last test
 * also changes the C library's locale to show that the conversions do not follow it.
 */
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

// Sets the separator for one scope. The destructor puts the old one back even when a failed
// assertion or an exception leaves the test early, so later tests are not affected.
class WithSeparator {
  public:
    // The old separator is saved in the initialiser, before the body replaces it.
    explicit WithSeparator(char separator) : saved_(DecimalSeparator()) {
        SetDecimalSeparator(separator);
    }
    ~WithSeparator() { SetDecimalSeparator(saved_); }

  private:
    char saved_;
};

// Adds no shortening or isolates itself: callers that expect them pass the text already quoted
// that way.
std::string NotValid(const std::string& text) {
    return "'" + text + "' is not a valid floating point value";
}

// What reading gives: a value, the conversion error or the overflow error.
enum class Outcome { Value, NotANumber, Overflow };

struct Reading {
    std::string text;
    Outcome outcome;
    // Carries meaning only when the outcome is Value; the two error outcomes leave it at zero.
    double value = 0;
};

// Only the two expected exception types are turned into outcomes. Any other exception escapes and
// fails the test.
Reading Read(const std::string& text) {
    try {
        return {text, Outcome::Value, StrToFloat(text)};
    } catch (const EConvertError& e) {
        // Whole, though the text may hold a NUL; long texts are quoted shortened (below).
        if (text.size() <= kQuotedChars) {
            // The size is in bytes while the limit counts characters. A character takes at least
            // one byte, so a text that passes this test is never one that gets shortened.
            EXPECT_EQ(e.Message(), NotValid(text));
        }
        return {text, Outcome::NotANumber};
    } catch (const EOverflow& e) {
        EXPECT_STREQ(e.what(), "Floating point overflow");
        return {text, Outcome::Overflow};
    }
}

void ExpectReadings(const std::vector<Reading>& table) {
    for (const Reading& want : table) {
        const Reading got = Read(want.text);
        EXPECT_EQ(got.outcome, want.outcome) << "text: '" << want.text << "'";
        // Values are compared only when both sides have one, so a wrong outcome is reported once
        // and the rest of the table still runs.
        if (got.outcome == Outcome::Value && want.outcome == Outcome::Value) {
            // Bitwise: the value is the correctly rounded double, and a zero keeps its sign.
            EXPECT_EQ(got.value, want.value) << "text: '" << want.text << "'";
            // The equality above treats 0.0 and -0.0 as the same, so the sign is checked
            // separately.
            EXPECT_EQ(std::signbit(got.value), std::signbit(want.value))
                << "text: '" << want.text << "'";
        }
    }
}

Reading Is(const std::string& text, double value) {
    return {text, Outcome::Value, value};
}
Reading Bad(const std::string& text) {
    return {text, Outcome::NotANumber};
}
Reading Huge(const std::string& text) {
    return {text, Outcome::Overflow};
}

TEST(StrToFloat, ReadsEveryFormTheGrammarAllowsUnderACommaLocale) {
    WithSeparator comma(',');
    // Digits may be missing on either side of the separator, or on both: "," reads as 0 and "5,e1"
    // as 5 * 10 = 50. A zero stays zero however large its exponent. 9007199254740993 is 2^53 + 1,
    // halfway between two doubles, so it goes to the even one below; a single 1 far behind the
    // separator breaks the tie and gives 9007199254740994.
    ExpectReadings({
        Is("0", 0),
        Is("85", 85),
        Is("12,5", 12.5),
        Is("+5", 5),
        Is("-5", -5),
        Is("-0", -0.0),
        Is("007", 7),
        Is(",", 0),
        Is("5,", 5),
        Is(",5", 0.5),
        Is("-,5", -0.5),
        Is("+,", 0),
        Is("1e2", 100),
        Is("1E2", 100),
        Is("1e+2", 100),
        Is("1e-2", 0.01),
        Is("1e002", 100),
        Is("1,5E3", 1500),
        Is("5,e1", 50),
        Is(",e5", 0),
        Is("-,E-5", -0.0),
        Is("0e999999999999999999999", 0),
        Is("   30   ", 30),
        Is(" -12,5e1 ", -125),
        // Correct rounding, not a digit-by-digit sum.
        Is("0,1", 0.1),
        Is("2,2250738585072011e-308", 2.2250738585072011e-308),
        Is("9007199254740993", 9007199254740992.0),  // a tie: to even
        Is("9007199254740993,000000000000000000001", 9007199254740994.0),
        Is("1,7976931348623158e308", DBL_MAX),
    });
}

TEST(StrToFloat, RejectsEveryNearMissOfTheGrammar) {
    WithSeparator comma(',');
    // The number needs a digit or a separator before its exponent, so "e5" fails although ",e5" is
    // read. The exponent needs at least one digit, takes one sign at most and has no separator.
    // The NUL case gives its length explicitly, or the string would end at the 5. The no-break
    // space is a separate literal because the 5 would otherwise be taken as part of the hex
    // escape.
    ExpectReadings({
        Bad(""),
        Bad(" "),
        Bad("   "),
        Bad("+"),
        Bad("-"),
        Bad("+-5"),
        Bad("--5"),
        Bad("- 5"),
        Bad("1 5"),
        Bad("e5"),
        Bad("E5"),
        Bad("+e5"),
        Bad(",e"),
        Bad("1e"),
        Bad("1E"),
        Bad("1e+"),
        Bad("1e-"),
        Bad("1e+-5"),
        Bad("1e 5"),
        Bad("1 e5"),
        Bad("1e5,5"),
        Bad("1e5e5"),
        Bad("1,5,"),
        Bad("1,,5"),
        Bad(",,"),
        Bad("1,2,3"),
        Bad("1.5"),    // the other separator
        Bad("1 000"),  // thousands groups
        Bad("1.000"),
        Bad("1.000,5"),
        Bad("\t5"),  // a tab is not a blank
        Bad("5\t"),
        Bad("\n5"),
        Bad("5\r"),
        Bad("\xC2\xA0"
            "5"),  // no-break space
        Bad(std::string("5\0", 2)),
        Bad("0x10"),
        Bad("inf"),
        Bad("INF"),
        Bad("nan"),
        Bad("Infinity"),
        Bad("1f"),
        Bad("5 x"),
        Bad("\xD9\xA1"),      // an Arabic-Indic digit
        Bad("\xEF\xBC\x95"),  // a full-width digit
    });
}

TEST(StrToFloat, FollowsTheSeparatorInForce) {
    WithSeparator dot('.');
    // The comma is now an ordinary wrong character: "1,000" is refused, not read as a thousand.
    ExpectReadings({
        Is("12.5", 12.5),
        Is(".", 0),
        Is(".5", 0.5),
        Is("5.", 5),
        Is("1.5e3", 1500),
        Bad("12,5"),
        Bad("1,000"),
        Bad("1.2.3"),
    });
}

TEST(StrToFloat, OverflowsBeyondTheRangeOfADouble) {
    WithSeparator comma(',');
    // The range is judged on the whole number, not on its parts: 0,0001e313 is 1e309 and
    // overflows, while a 1 with 308 zeros is 1e308 and fits. FloatToStr in the last row runs under
    // the same comma, so its text is in the form the reader expects.
    ExpectReadings({
        Huge("1e309"),
        Huge("-1e309"),
        Huge("1,8e308"),
        Huge("1,7976931348623159e308"),  // past the rounding boundary above the largest double
        Huge("1" + std::string(309, '0')),
        Is("1" + std::string(308, '0'), 1e308),
        Huge("1e99999999999999999999999999"),
        Huge("0,0001e313"),
        // The largest double as shown lies above it, so reading it back overflows.
        Huge(FloatToStr(DBL_MAX)),
    });
}

TEST(StrToFloat, GivesTheNearestDoubleOrZeroBelowTheSmallestMagnitude) {
    WithSeparator comma(',');
    // The smallest double is about 4.94e-324 and half of it about 2.47e-324. So 2,5e-324 rounds up
    // to it and 2,4e-324 down to zero. A negative number that vanishes leaves -0.0, and 1000e-326
    // is 1e-323, two of these smallest steps.
    const double tiny = std::numeric_limits<double>::denorm_min();
    ExpectReadings({
        Is("1e-310", 1e-310),
        Is("4,9406564584124654e-324", tiny),
        Is("2,5e-324", tiny),
        Is("2,4e-324", 0),
        Is("1e-400", 0),
        Is("-1e-400", -0.0),
        Is("1e-99999999999999999999999999", 0),
        Is("1000e-326", 1e-323),
    });
}

TEST(StrToFloat, ReadsTextsOfAnyLength) {
    WithSeparator comma(',');
    const std::string many(1'000'000, '0');
    const std::string blanks(1'000'000, ' ');
    // Digit positions and exponent must be combined before the range is judged. In the second row
    // the 1 stands 1,000,001 places after the separator and the exponent is 1000001, so the value
    // is exactly 1. Leading zeros count for nothing, in the number or in the exponent. The last
    // two rows are wrong only in their final character, so the whole text has to be checked.
    ExpectReadings({
        Is(many + "1,5", 1.5),
        Is("0," + many + "1e1000001", 1),
        Is("1" + many + "e-1000000", 1),
        Is(blanks + "5" + blanks, 5),
        Is("1e" + many + "5", 1e5),
        Is("9007199254740993," + many, 9007199254740992.0),
        // Far past the kept digits, a non-zero digit still decides the rounding.
        Is("9007199254740993," + many + "1", 9007199254740994.0),
        Is("9007199254740993" + many + "e-1000000", 9007199254740992.0),
        Is("9007199254740993" + many + "1e-1000001", 9007199254740994.0),
        Huge("1e" + std::string(1'000'000, '9')),
        Is("1e-" + std::string(1'000'000, '9'), 0),
        Huge("1" + many),
        Bad(many + "x"),
        Bad(blanks + "\t"),
    });
}

TEST(StrToFloat, QuotesALongTextByItsFirstCharactersAndAnEllipsis) {
    // The ellipsis is a single character of three bytes in UTF-8.
    const std::string ellipsis = "\xE2\x80\xA6";
    const std::string letter = "\xD0\xB6";  // ж, two bytes
    // One letter more than the limit, in twice as many bytes: a cut made by bytes would keep too
    // few letters.
    std::string letters;
    for (std::size_t i = 0; i < kQuotedChars + 1; ++i)
        letters += letter;
    // A text of exactly the limit is quoted whole; one character more brings the cut and the
    // ellipsis. In the fourth row the offending x is itself cut off, so the message shows only
    // zeros. NUL characters count and are kept like any others.
    const struct {
        std::string text, quoted;
    } cases[] = {
        {std::string(kQuotedChars, 'a'), std::string(kQuotedChars, 'a')},
        {std::string(kQuotedChars + 1, 'a'), std::string(kQuotedChars, 'a') + ellipsis},
        {std::string(1'000'000, 'a'), std::string(kQuotedChars, 'a') + ellipsis},
        {std::string(kQuotedChars, '0') + "x", std::string(kQuotedChars, '0') + ellipsis},
        {letters, letters.substr(0, letters.size() - letter.size()) + ellipsis},
        {std::string(kQuotedChars + 5, '\0'), std::string(kQuotedChars, '\0') + ellipsis},
    };
    for (const auto& c : cases) {
        // Keeps the trace short for the text of a million characters.
        SCOPED_TRACE(c.text.substr(0, 20));
        try {
            StrToFloat(c.text);
            // Reached only when no exception was thrown, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << "read as a number";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), NotValid(c.quoted));
        }
    }
}

// An entry that could reorder the message around it stands in an isolate it cannot leave:
// FSI before it, PDI after, an opening for each closing of its own and a closing for each opening.
TEST(StrToFloat, QuotesAnEntryThatCouldReorderTheMessageInAnIsolate) {
    const std::string fsi = "\u2068", lri = "\u2066", pdi = "\u2069", rlo = "\u202E";
    // In "12" + PDI the added LRI pairs with the entry's own PDI, so the last PDI is left to close
    // the FSI. An entry that opens with LRI gets one PDI for that and another for the FSI. The
    // override RLO needs no closing of its own, as the end of the isolate ends it too.
    const struct {
        std::string text, quoted;
    } cases[] = {
        {"23" + rlo + "1", fsi + "23" + rlo + "1" + pdi},
        {lri + "12", fsi + lri + "12" + pdi + pdi},
        {"12" + pdi, fsi + lri + "12" + pdi + pdi},
        {pdi + pdi + rlo, fsi + lri + lri + pdi + pdi + rlo + pdi},
        {"\u05D0\u05D1", fsi + "\u05D0\u05D1" + pdi},  // Hebrew letters
        {"абв 12", "абв 12"},                          // nothing to isolate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            StrToFloat(c.text);
            ADD_FAILURE() << "read as a number";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), NotValid(c.quoted));
        }
    }
}

TEST(FloatToStr, ShowsGeneralFormWithFifteenDigitsUnderACommaLocale) {
    WithSeparator comma(',');
    // Rounding to fifteen digits comes first and the form is chosen afterwards. So sixteen nines
    // starting at the fifth decimal become 0,0001 in fixed form, while fourteen nines stay below
    // the limit and turn scientific. 0.1 + 0.2 loses its trailing error and shows as 0,3. In
    // 1000000000000005 the fifteenth digit is 0, already even, so the tie rounds down; in
    // 1000000000000015 it is 1, so the tie rounds up to 2. Negative zero loses its sign.
    const struct {
        double value;
        const char* text;
    } table[] = {
        {85, "85"},
        {12.5, "12,5"},
        {0.0001, "0,0001"},
        {-5, "-5"},
        {1e20, "1E20"},
        {2.5e-5, "2,5E-5"},
        {0, "0"},
        {-0.0, "0"},
        {0.1, "0,1"},
        {0.1 + 0.2, "0,3"},
        {1.0 / 3, "0,333333333333333"},
        {2.0 / 3, "0,666666666666667"},
        {-1234.5678, "-1234,5678"},
        {100, "100"},
        {0.00012345, "0,00012345"},
        // Fifteen integer digits stay fixed; a sixteenth, also by rounding, turns scientific.
        {123456789012345, "123456789012345"},
        {123456789012345.6, "123456789012346"},
        {999999999999999, "999999999999999"},
        {999999999999999.4, "999999999999999"},
        {999999999999999.9, "1E15"},
        {1e15, "1E15"},
        {1234567890123456, "1,23456789012346E15"},
        {-1.25e16, "-1,25E16"},
        // An exact tie in the sixteenth digit goes to the even fifteenth.
        {1000000000000005, "1E15"},
        {1000000000000015, "1,00000000000002E15"},
        // Below 0.0001 scientific, unless rounding brings it up to 0.0001.
        {0.00009999999999999999, "0,0001"},
        {0.000099999999999999, "9,9999999999999E-5"},
        {1e-5, "1E-5"},
        {-0.00001, "-1E-5"},
        {-2.5e-5, "-2,5E-5"},
        // Integers past 2^53 show their rounded digits, not the exact binary value.
        {9007199254740992, "9,00719925474099E15"},
        {9007199254740994, "9,00719925474099E15"},
        {9223372036854775808.0, "9,22337203685478E18"},
        {1e300, "1E300"},
        {DBL_MAX, "1,79769313486232E308"},
        {-DBL_MAX, "-1,79769313486232E308"},
        {std::numeric_limits<double>::denorm_min(), "4,94065645841247E-324"},
        {DBL_MIN, "2,2250738585072E-308"},
    };
    for (const auto& row : table) {
        EXPECT_EQ(FloatToStr(row.value), row.text) << "value " << row.value;
    }
}

TEST(FloatToStr, UsesTheSeparatorInForce) {
    WithSeparator dot('.');
    // The separator is used in the fixed form and in the scientific one alike.
    EXPECT_EQ(FloatToStr(12.5), "12.5");
    EXPECT_EQ(FloatToStr(-2.5e-5), "-2.5E-5");
    EXPECT_EQ(FloatToStr(0.0001), "0.0001");
}

TEST(FloatToStr, ReadsBackToTheValueRoundedToFifteenDigits) {
    WithSeparator comma(',');
    // The last value lies just below the largest double, so its text can still be read back
    // without overflow.
    for (double x : {0.1, 1.0 / 3, -2.0 / 7, 123456.789, 9.87654321e-200, 6.02214076e23, 1e-5,
                     4.5e-310, 1.7976931348623e308}) {
        const std::string shown = FloatToStr(x);
        const double back = StrToFloat(shown);
        // Rounding to fifteen digits shifts a number by at most half a unit of the last digit.
        // That weighs most when the number begins with 1, where it is 5e-15 of the value.
        EXPECT_LE(std::fabs(back - x), 5e-15 * std::fabs(x)) << shown;
        // The double may change on the way, but its text may not: showing it again must give the
        // same fifteen digits.
        EXPECT_EQ(FloatToStr(back), shown);
    }
}

TEST(DecimalSeparator, RefusesCharactersThatBelongToNumbers) {
    WithSeparator keep('.');
    SetDecimalSeparator(',');
    EXPECT_EQ(DecimalSeparator(), ',');
    for (char c : {'5', '+', '-', 'e', 'E', ' ', '\t', '\0', '\x80'}) {
        // The comma is set again each time, so that the point found afterwards shows a fallback to
        // '.' and not the previous separator being kept.
        SetDecimalSeparator(',');
        SetDecimalSeparator(c);
        // Printed as a number because some of these characters cannot be shown.
        EXPECT_EQ(DecimalSeparator(), '.') << int(c);
    }
}

TEST(CheckedResult, PassesFiniteValuesAndOverflowsOtherwise) {
    for (double x :
         {0.0, -0.0, 110.0, -DBL_MAX, DBL_MAX, std::numeric_limits<double>::denorm_min()}) {
        // This equality does not tell -0.0 from 0.0, so the sign of a zero result is not checked
        // here.
        EXPECT_EQ(CheckedResult(x), x);
    }
    // Twice 9e307 is 1.8e308, above the largest double of about 1.797e308, so the product is
    // already infinite before the subtraction. With 8e307 it is 1.6e308 and stays finite.
    const double price = 9e307;
    EXPECT_THROW(CheckedResult(110 - 2 * price), EOverflow);
    EXPECT_THROW(CheckedResult(2 * price - 10), EOverflow);
    EXPECT_EQ(CheckedResult(110 - 2 * 8e307), 110 - 2 * 8e307);
    // A NaN is reported as an overflow too, although no value was too large.
    EXPECT_THROW(CheckedResult(std::numeric_limits<double>::quiet_NaN()), EOverflow);
    EXPECT_THROW(CheckedResult(-std::numeric_limits<double>::infinity()), EOverflow);
}

// Builds a comma locale of the C library when the system has none installed.
std::optional<std::string> CommaCLocale() {
#ifdef _WIN32
    // Windows has every locale, under names of its own.
    for (const char* name : {"Russian_Russia.1251", "German_Germany.1252"}) {
        // A successful call leaves the locale in force, and the caller relies on that; the
        // returned name mainly signals success.
        if (std::setlocale(LC_ALL, name) != nullptr) {
            return name;
        }
    }
    return std::nullopt;
#else
    // Installed locales are tried first, so localedef runs only when none of these can be set.
    for (const char* name : {"de_DE.UTF-8", "ru_RU.UTF-8", "fr_FR.UTF-8"}) {
        if (std::setlocale(LC_ALL, name) != nullptr) {
            return name;
        }
    }
    const auto dir = std::filesystem::temp_directory_path() / "quorvel-numbers-locale";
    std::filesystem::create_directories(dir);
    const std::string command =
        "localedef -i ru_RU -f UTF-8 '" + (dir / "ru_RU.UTF-8").string() + "' >/dev/null 2>&1";
    // Any non-zero status, such as a missing localedef, counts as having no locale, and the caller
    // then skips the test.
    if (std::system(command.c_str()) != 0) {
        return std::nullopt;
    }
    // The C library looks in this directory for locales, so the variable must be set before the
    // next setlocale call. It stays set on both ways out; RestoreCLocale removes it.
    setenv("LOCPATH", dir.c_str(), 1);
    if (std::setlocale(LC_ALL, "ru_RU.UTF-8") == nullptr) {
        return std::nullopt;
    }
    return "ru_RU.UTF-8";
#endif
}

// Undoes whatever CommaCLocale did, and may be called whether or not that succeeded.
void RestoreCLocale(const std::string& saved) {
    std::setlocale(LC_ALL, saved.c_str());
#ifndef _WIN32
    unsetenv("LOCPATH");
#endif
}

TEST(NumberText, IgnoresTheCLibraryLocale) {
    // Copied into a string because later setlocale calls may overwrite the buffer the pointer
    // refers to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const auto name = CommaCLocale();
    // A locale that could be set need not use a comma, so the separator actually in force is
    // checked as well.
    if (!name || std::localeconv()->decimal_point != std::string(",")) {
        // The skip below returns from the test at once, so the locale has to be restored before
        // it.
        RestoreCLocale(saved);
        GTEST_SKIP() << "no C library locale with a comma could be set up here";
    }
    {
        // The two settings are made to disagree on purpose: a conversion that followed the C
        // library would stop at the point in "12.5", write a comma in its output and accept
        // "12,5".
        WithSeparator dot('.');
        EXPECT_EQ(StrToFloat("12.5"), 12.5);
        EXPECT_EQ(FloatToStr(12.5), "12.5");
        EXPECT_EQ(FloatToStr(2.5e-5), "2.5E-5");
        EXPECT_THROW(StrToFloat("12,5"), EConvertError);
    }
    RestoreCLocale(saved);
}

}  // namespace
