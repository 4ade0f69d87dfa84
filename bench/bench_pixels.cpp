// The canvas's pixel routines and the sheets' text, on a surface of the models window's size.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/glyphs.h"
#include "platform/pixels.h"
#include "platform/surface.h"
#include "platform/text.h"
#include "platform/utf8.h"

namespace {

constexpr std::uint32_t kWindow = 0xFFCFEFCFu;

FormSurface Surface() {
    FormSurface image;
    image.Resize(806, 550, kWindow);
    return image;
}

void BM_ClearingFill(benchmark::State& state) {
    FormSurface image = Surface();
    for (auto _ : state) {
        pixels::Fill(image.View(), 0, 0, 814, 602, kWindow);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 4 * image.Width() * image.Height());
}
BENCHMARK(BM_ClearingFill);

void BM_DottedLine(benchmark::State& state) {
    FormSurface image = Surface();
    const int x1 = static_cast<int>(state.range(0)), y1 = static_cast<int>(state.range(1));
    for (auto _ : state) {
        pixels::Line(image.View(), 0, 0, x1, y1, 0xFF000000u, psDot, kWindow);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::max(x1, y1));
}
BENCHMARK(BM_DottedLine)->Args({805, 0})->Args({0, 549})->Args({805, 549})->Args({2000, 549});

void BM_DotEllipse(benchmark::State& state) {
    FormSurface image = Surface();
    for (auto _ : state) {
        pixels::Ellipse(image.View(), 557, 340, 563, 346, 0xFFFF0000u, 0xFFFF0000u);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DotEllipse);

std::u32string Sheet() {
    const std::string cr(1, char(13));
    const char* rows[] = {
        "Раздел I. Изменение и измерение спроса",
        "1. Как изменяется величина спроса при понижении цены? Чем это можно объяснить?",
        "2. Как изменяется величина спроса при повышении цена? Чем это можно объяснить",
        "3. В чем различия между изменениями спроса и величины спроса?",
        "4. В результате рекламной кампании население стало предпочитать кока-колу квасу. Что "
        "произойдет с кривой спроса на квас?",
        "5. Что произойдет с кривой спроса на популярную марку газированного напитка, если "
        "средствами массовой информации будет распространяться информация об ухудшении зрения в "
        "результате его применения?",
        "6. Как изменится положение спроса на популярную марку жевательной резинки, если "
        "средствами массовой информации будут распространяться сведения об улучшении состояния "
        "зубов в результате ее использования?",
        "7. Возможна ли ситуация, при которой при росте цен на товар, спрос на него "
        "увеличивается? Свой ответ подтвердите примерами.",
        "8. При одинаковом повышении цен на зубную пасту \"Мечта\" и ковры, спрос на кокай из "
        "этих товаров изменится сильнее? Почему?",
        "9. Предприятие, выпускающее рабочие тетради по экономике, добилось дотаций из "
        "государственного бюджета, что позволило снизить цены с 26 до 23 рублей. В результате "
        "спрос вырос с 300 до 360 штук.  Определите эластичность спроса по цене.",
        "10. Цены на авиабилеты в мае выросли с 300 до 350 рублей, а спрос на них упал на 550 "
        "билетов при объеме продаж в апреле 1000 штук.Определите эластичность спроса.",
    };
    std::string sheet;
    for (const char* row : rows)
        sheet += row + cr + cr;
    return utf8::Decode(sheet);
}

const glyphs::Face& SheetFace() {
    return glyphs::FaceFor({"MS Sans Serif", -13, false, clWindowText, DEFAULT_CHARSET});
}

void BM_LayoutSheet(benchmark::State& state) {
    const std::u32string sheet = Sheet();
    for (auto _ : state)
        benchmark::DoNotOptimize(text::Lines(sheet, SheetFace(), 793, true));
    state.SetItemsProcessed(state.iterations() * std::int64_t(sheet.size()));
}
BENCHMARK(BM_LayoutSheet);

void BM_PaintSheet(benchmark::State& state) {
    const std::vector<std::u32string> lines = text::Lines(Sheet(), SheetFace(), 793, true);
    FormSurface image = Surface();
    const TRect box{8, 8, 801, 521};
    for (auto _ : state) {
        text::PaintLines(image.View(), box, box, lines, SheetFace(), 0xFF000000u);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PaintSheet);

}  // namespace

BENCHMARK_MAIN();
