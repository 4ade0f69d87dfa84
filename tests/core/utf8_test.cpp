/*
 * Pins down utf8::Decode and utf8::Encode in both directions: well-formed text of each sequence
 * length, a table of broken byte sequences with the exact replacements they give, and the round
 * trip back to bytes.
 */
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr char32_t kBad = 0xFFFD;

TEST(Utf8, DecodesEveryLengthAndKeepsNul) {
    // The explicit length carries the text past its embedded NUL: 1 + 1 + 2 + 3 + 4 = 11 bytes.
    const std::string text("a\0б€\xF0\x9D\x84\x9E", 11);
    EXPECT_EQ(utf8::Decode(text), (std::u32string{U'a', 0, U'б', U'€', 0x1D11E}));
    EXPECT_EQ(utf8::Decode(""), U"");
}

TEST(Utf8, EachBadOrCutSequenceIsOneReplacementCharacter) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string decoded;
    };
    // Bytes that could still begin a valid sequence collapse into one U+FFFD, so F0 9D 84 gives
    // one; E0 80 AF gives three, as 80 cannot follow E0. The z after an escape also ends it, being
    // no hex digit.
    const Case cases[] = {
        {"a lone continuation byte", "a\x80z", {U'a', kBad, U'z'}},
        {"bytes that never start a sequence", "\xC0\xC1\xF5\xFF", {kBad, kBad, kBad, kBad}},
        {"an overlong two-byte form", "\xC0\xAF", {kBad, kBad}},
        {"an overlong three-byte form", "\xE0\x80\xAF", {kBad, kBad, kBad}},
        {"a surrogate", "\xED\xA0\x80", {kBad, kBad, kBad}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {kBad, kBad, kBad, kBad}},
        {"a cut two-byte sequence before ASCII", "\xD0z", {kBad, U'z'}},
        {"a cut four-byte sequence", "\xF0\x9D\x84z", {kBad, U'z'}},
        {"a cut sequence at the end", "ok\xE2\x82", {U'o', U'k', kBad}},
        {"a cut sequence before a good one", "\xE2\x82\xD0\xB1", {kBad, U'б'}},
        {"the highest code point", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8::Decode(c.bytes), c.decoded);
    }
}

TEST(Utf8, EncodesWhatItDecodes) {
    const std::string text = "Цена(P),руб. «№ 5» — 30\xF0\x9D\x84\x9E";
    EXPECT_EQ(utf8::Encode(utf8::Decode(text)), text);
    EXPECT_EQ(utf8::Encode(std::u32string(1, 0)), std::string(1, '\0'));
    // What cannot be written as UTF-8 becomes U+FFFD.
    EXPECT_EQ(utf8::Encode(std::u32string{0xD800, 0x110000}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
