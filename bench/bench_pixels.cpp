// The canvas routines behind a lesson choice (the clearing fill), the grid and the dots, and the
// layout of a tasks sheet.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "platform/pixels.h"
#include "platform/textlayout.h"

namespace {

QImage Surface() {
    QImage image(806, 550, QImage::Format_RGB32);
    image.fill(qRgb(207, 239, 207));
    return image;
}

void BM_ClearingFill(benchmark::State& state) {
    QImage image = Surface();
    for (auto _ : state) {
        pixels::Fill(image, 0, 0, 814, 602, qRgb(207, 239, 207));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * image.sizeInBytes());
}
BENCHMARK(BM_ClearingFill);

void BM_DottedLine(benchmark::State& state) {
    QImage image = Surface();
    const int x1 = static_cast<int>(state.range(0)), y1 = static_cast<int>(state.range(1));
    for (auto _ : state) {
        pixels::Line(image, 0, 0, x1, y1, qRgb(0, 0, 0), psDot, qRgb(207, 239, 207));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::max(x1, y1));
}
BENCHMARK(BM_DottedLine)->Args({805, 0})->Args({0, 549})->Args({805, 549})->Args({2000, 549});

void BM_DotEllipse(benchmark::State& state) {
    QImage image = Surface();
    for (auto _ : state) {
        pixels::Ellipse(image, 557, 340, 563, 346, qRgb(255, 0, 0), qRgb(255, 0, 0));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DotEllipse);

QString Sheet() {
    const QString cr(QChar(13));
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
    QString sheet;
    for (const char* row : rows)
        sheet += QString::fromUtf8(row) + cr + cr;
    return sheet;
}

QFont SheetFont() {
    QFont font("Liberation Sans");
    font.setPixelSize(13);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

void BM_LayoutSheet(benchmark::State& state) {
    const QString sheet = Sheet();
    const QFontMetrics metrics(SheetFont());
    for (auto _ : state)
        benchmark::DoNotOptimize(textlayout::Lines(sheet, metrics, 793, true));
    state.SetBytesProcessed(state.iterations() * sheet.toUtf8().size());
}
BENCHMARK(BM_LayoutSheet);

void BM_PaintSheet(benchmark::State& state) {
    const QString sheet = Sheet();
    const QFont font = SheetFont();
    QImage image = Surface();
    for (auto _ : state) {
        QPainter painter(&image);
        textlayout::PaintText(painter, QRect(8, 8, 793, 513), sheet, font, Qt::black, true);
    }
}
BENCHMARK(BM_PaintSheet);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Fonts need a GUI application; the offscreen platform needs no display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
