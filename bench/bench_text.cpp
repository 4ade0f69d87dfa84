// Text from the glyph masks: a tasks sheet laid out and painted, and the wrap of a megabyte of
// text with and without blanks, which must stay linear in the text's length.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/text.h"
#include "platform/utf8.h"

namespace {

// Called inside the timed loops, so the cost of finding the face is part of their figures.
const glyphs::Face& SheetFace() {
    return glyphs::FaceFor({"MS Sans Serif", -13});
}

// The rows are joined as UTF-8 and decoded once, so sizes taken from the result count characters,
// not bytes. The two carriage returns after a row leave an empty line between paragraphs.
std::u32string Sheet() {
    const char* rows[] = {
        "Раздел I. Изменение и измерение спроса",
        "1. Как изменяется величина спроса при понижении цены? Чем это можно объяснить?",
        "5. Что произойдет с кривой спроса на популярную марку газированного напитка, если "
        "средствами массовой информации будет распространяться информация об ухудшении зрения в "
        "результате его применения?",
        "9. Предприятие, выпускающее рабочие тетради по экономике, добилось дотаций из "
        "государственного бюджета, что позволило снизить цены с 26 до 23 рублей. В результате "
        "спрос вырос с 300 до 360 штук.  Определите эластичность спроса по цене.",
        "10. Цены на авиабилеты в мае выросли с 300 до 350 рублей, а спрос на них упал на 550 "
        "билетов при объеме продаж в апреле 1000 штук.Определите эластичность спроса.",
    };
    std::string sheet;
    for (const char* row : rows)
        sheet += std::string(row) + "\r\r";
    return utf8::Decode(sheet);
}

void BM_GlyphLayoutSheet(benchmark::State& state) {
    const std::u32string sheet = Sheet();
    for (auto _ : state)
        benchmark::DoNotOptimize(text::Lines(sheet, SheetFace(), 793, true));
    state.SetItemsProcessed(state.iterations() * std::int64_t(sheet.size()));
}
BENCHMARK(BM_GlyphLayoutSheet);

void BM_GlyphPaintSheet(benchmark::State& state) {
    // Laid out once before the loop, so that only the painting is timed. The width 793 is that of
    // the rectangle painted below, 801 - 8.
    const std::vector<std::u32string> lines = text::Lines(Sheet(), SheetFace(), 793, true);
    std::vector<std::uint32_t> surface(806 * 550, 0xFFCFEFCF);
    // The view points into the vector's storage, so the vector must neither be resized nor go away
    // while the view is in use.
    const PixelView view{surface.data(), 806, 550, 806};
    for (auto _ : state) {
        // The surface is not cleared between iterations; the same text is painted over itself.
        text::PaintLines(view, {8, 8, 801, 521}, {0, 0, 806, 550}, lines, SheetFace(), 0xFF000000);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GlyphPaintSheet);

// A megabyte of one character, or of words, wrapped at the argument's width in pixels.
void WrapMegabyte(benchmark::State& state, const std::u32string& text) {
    const int width = int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(text::Lines(text, SheetFace(), width, true));
    // Encoded after the loop, outside the timing. The size is in UTF-8 bytes: a Cyrillic letter
    // takes two, so 1 << 20 of them count as 2 MiB an iteration.
    state.SetBytesProcessed(state.iterations() * std::int64_t(utf8::Encode(text).size()));
}

void BM_WrapMegabyteWithoutBlanks(benchmark::State& state) {
    // Without a single blank the wrap has no word boundary to break at.
    WrapMegabyte(state, std::u32string(1 << 20, U'ш'));
}
BENCHMARK(BM_WrapMegabyteWithoutBlanks)->Arg(100)->Arg(793)->Unit(benchmark::kMillisecond);

void BM_WrapMegabyteOfWords(benchmark::State& state) {
    const std::u32string pattern = U"спрос вырос с 300 до 360 штук.  ";
    std::u32string words;
    // The pattern is 32 characters long, so 32,768 copies give exactly 1 << 20 characters.
    while (words.size() < (1 << 20))
        words += pattern;
    WrapMegabyte(state, words);
}
BENCHMARK(BM_WrapMegabyteOfWords)->Arg(100)->Arg(793)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
