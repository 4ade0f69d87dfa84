// UTF-8 to code points and back, for text drawn from glyph masks.
#pragma once

#include <string>
#include <string_view>

namespace utf8 {

// Each invalid or truncated sequence becomes one U+FFFD: a byte that cannot start a sequence, or
// a sequence's longest valid beginning that is not followed by its remaining bytes. Overlong
// forms, surrogates and values beyond U+10FFFF are invalid. A NUL is a character like any other.
std::u32string Decode(std::string_view text);

// A surrogate or a value beyond U+10FFFF is written as U+FFFD.
std::string Encode(std::u32string_view text);

// `text` as it may stand inside a sentence of the program's own: when it holds a right-to-left
// letter or a directional control, wrapped in a first-strong isolate (FSI ... PDI) that it cannot
// leave, so that it cannot reorder the words around it; any other text comes back unchanged.
std::string Isolated(std::string_view text);

// Whether `c` starts a character (or stands alone) rather than continuing one: counting these
// counts characters, and cutting before one never splits a character.
inline bool IsLeadByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

}  // namespace utf8
