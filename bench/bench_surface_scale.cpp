// A whole surface of the models window's size put on the screen, at the whole scales (exact
// blocks) and at the fractional ones (resampled by area), as a full repaint does it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <cmath>

#include "bench_start.h"
#include "platform/application.h"
#include "platform/qt/qtbackend.h"

namespace {

QWidget* widget = nullptr;

void Repaint(benchmark::State& state) {
    const qreal scale = widget->devicePixelRatioF();
    // A chart-like picture: a field with one-pixel lines across it.
    QImage surface(806, 558, QImage::Format_RGB32);
    surface.fill(qRgb(207, 239, 207));
    for (int x = 40; x < surface.width(); x += 40)
        for (int y = 0; y < surface.height(); ++y)
            surface.setPixel(x, y, qRgb(0, 0, 0));
    QImage screen(int(std::ceil(surface.width() * scale)), int(std::ceil(surface.height() * scale)),
                  QImage::Format_RGB32);
    screen.setDevicePixelRatio(scale);
    for (auto _ : state) {
        QPainter p(&screen);
        qtbackend::DrawCorePixels(p, *widget, surface, surface.rect());
        p.end();
        benchmark::DoNotOptimize(screen.constBits());
    }
    state.counters["scale"] = scale;
}

}  // namespace

int main(int argc, char** argv) {
    // QT_SCALE_FACTOR as the caller sets it: 1.5 unless given.
    if (!qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "1.5");
    if (!StartBenchmarks(argc, argv, "bench_surface_scale"))
        return 1;
    widget = new QWidget;
    widget->resize(806, 558);
    widget->show();
    benchmark::RegisterBenchmark("full surface repaint", Repaint)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete widget;
    return 0;
}
