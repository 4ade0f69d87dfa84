#include "platform/utf8.h"

namespace utf8 {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

bool Continuation(unsigned char b, unsigned char low = 0x80, unsigned char high = 0xBF) {
    return b >= low && b <= high;
}
}  // namespace

std::u32string Decode(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        int length;
        char32_t value;
        // The range of the second byte shuts out overlong forms, surrogates and values beyond
        // U+10FFFF, so that a bad sequence is cut where it stops being the start of a good one.
        unsigned char low = 0x80, high = 0xBF;
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            length = 2;
            value = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            length = 3;
            value = b0 & 0x0F;
            if (b0 == 0xE0)
                low = 0xA0;
            else if (b0 == 0xED)
                high = 0x9F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            length = 4;
            value = b0 & 0x07;
            if (b0 == 0xF0)
                low = 0x90;
            else if (b0 == 0xF4)
                high = 0x8F;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool complete = true;
        for (int k = 1; k < length; ++k, ++j) {
            if (j >= n || !Continuation(static_cast<unsigned char>(text[j]), k == 1 ? low : 0x80,
                                        k == 1 ? high : 0xBF)) {
                complete = false;
                break;
            }
            value = (value << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
        }
        out.push_back(complete ? value : kReplacement);
        i = j;
    }
    return out;
}

std::string Encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            c = kReplacement;
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

namespace {

// Right-to-left letters and the directional controls; digits (the Arabic-Indic ones too) keep
// their order among left-to-right text.
bool ReordersText(char32_t c) {
    if ((c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9))
        return false;
    return c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069) || (c >= 0x0590 && c <= 0x08FF) ||
           (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
           (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF);
}

}  // namespace

std::string Isolated(std::string_view text) {
    const std::u32string chars = Decode(text);
    bool reorders = false;
    // Isolates the text opens and leaves open, and closings it has no opening for.
    std::size_t open = 0, unopened = 0;
    for (char32_t c : chars) {
        reorders = reorders || ReordersText(c);
        if (c >= 0x2066 && c <= 0x2068)
            ++open;
        else if (c == 0x2069)
            open > 0 ? --open : ++unopened;
    }
    if (!reorders)
        return std::string(text);
    // A closing of the text's own must not close ours: each gets an opening of its own, and what
    // the text leaves open is closed before ours.
    std::u32string out = U"\u2068";
    out.append(unopened, U'\u2066');
    out += chars;
    out.append(open + 1, U'\u2069');
    return Encode(out);
}

}  // namespace utf8
