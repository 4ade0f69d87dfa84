#include "platform/text.h"

#include <algorithm>
#include <cstdint>

namespace text {

namespace {

constexpr char32_t kLineBreak = 13;
constexpr char32_t kBlank = U' ';

// Wraps one CR-free piece. Advances add up without kerning, so the width of any stretch is a
// difference of running sums and each character is looked at a bounded number of times.
void Wrap(std::u32string_view piece, const glyphs::Face& face, int width,
          std::vector<std::u32string>& lines) {
    const std::size_t n = piece.size();
    std::vector<std::int64_t> sum(n + 1, 0);  // sum[i]: advance of piece[0..i)
    for (std::size_t i = 0; i < n; ++i)
        sum[i + 1] = sum[i] + glyphs::Advance(face, piece[i]);
    auto fits = [&](std::size_t from, std::size_t to) { return sum[to] - sum[from] <= width; };
    auto emit = [&](std::size_t from, std::size_t to) {
        lines.emplace_back(piece.substr(from, to - from));
    };

    // The word last scanned: a line that starts inside it needs not look for its end again.
    std::size_t scannedStart = 0, scannedEnd = 0;
    std::size_t lineStart = 0;
    for (;;) {
        if (fits(lineStart, n)) {
            emit(lineStart, n);
            return;
        }
        std::size_t lineEnd = lineStart;  // end of the last word that fits
        std::size_t next = lineStart;     // where the following word search starts
        for (;;) {
            std::size_t wordStart = next;
            while (wordStart < n && piece[wordStart] == kBlank)
                ++wordStart;
            if (wordStart == n) {
                emit(lineStart, n);
                return;
            }
            std::size_t wordEnd;
            if (wordStart >= scannedStart && wordStart < scannedEnd) {
                wordEnd = scannedEnd;
            } else {
                wordEnd = wordStart;
                while (wordEnd < n && piece[wordEnd] != kBlank)
                    ++wordEnd;
                scannedStart = wordStart;
                scannedEnd = wordEnd;
            }

            if (fits(lineStart, wordEnd)) {
                lineEnd = next = wordEnd;
                continue;
            }
            if (wordStart > lineStart) {
                // Wrap at the blanks before the word; a line holding only an indent is empty.
                emit(lineStart, lineEnd);
                lineStart = wordStart;
                break;
            }
            // The word alone is wider than the line.
            std::size_t cut = wordStart + 1;
            while (cut < wordEnd && fits(wordStart, cut + 1))
                ++cut;
            if (cut == wordEnd) {
                // A single character wider than the line still takes the line.
                lineEnd = next = wordEnd;
                continue;
            }
            emit(wordStart, cut);
            lineStart = cut;
            break;
        }
    }
}

}  // namespace

std::vector<std::u32string> Lines(std::u32string_view s, const glyphs::Face& face, int width,
                                  bool wordWrap) {
    std::vector<std::u32string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(s.find(kLineBreak, start), s.size());
        const std::u32string_view piece = s.substr(start, end - start);
        if (wordWrap)
            Wrap(piece, face, width, lines);
        else
            lines.emplace_back(piece);
        if (end == s.size())
            return lines;
        start = end + 1;
    }
}

void PaintLines(PixelView view, const TRect& box, const TRect& clip,
                const std::vector<std::u32string>& lines, const glyphs::Face& face,
                std::uint32_t color) {
    const TRect cut{std::max(box.Left, clip.Left), std::max(box.Top, clip.Top),
                    std::min(box.Right, clip.Right), std::min(box.Bottom, clip.Bottom)};
    if (cut.Left >= cut.Right || cut.Top >= cut.Bottom)
        return;
    const int step = glyphs::LineHeight(face);
    int top = box.Top;
    for (const std::u32string& line : lines) {
        if (top >= cut.Bottom)
            break;
        glyphs::Draw(view, cut, box.Left, top, face, line, color);
        top += step;
    }
}

}  // namespace text
