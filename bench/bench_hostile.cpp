// Megabyte input where a user can put it: pasted into a calculator field and calculated, and a
// help file of one long line opened in the viewer. Each case is the whole user-visible step,
// Qt's layout and painting of what changed included; the peak_rss_mb counter is the process's
// high-water mark once the case has run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <string>

#include "app/Unit2.h"
#include "app/UnitQuorvel.h"
#include "bench_start.h"
#include "platform/application.h"
#include "platform/help.h"
#include "platform/numbers.h"
#include "platform/qt/editfield.h"
#include "platform/qt/formwindow.h"
#include "platform/qt/qtbackend.h"
#include "support/keys.h"
#include "support/memory.h"

namespace {

const std::string kMegabyteOfZeros(1 << 20, '0');
const std::string kMegabyteOfLetters(1 << 20, 'a');

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The box that opens answers itself as soon as its loop runs: built, laid out and shown, but
// answered before its first paint.
void AnswerNextBox() {
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            box->accept();
    });
}

// The demand lesson up to its line, with `entry` in the price field.
void OpenCalculatorWith(const std::string& entry) {
    CreateQuorvelForms();
    Form2->SetVisible(true);
    Form2->I1->Click();
    Form2->Button11->Click();
    Form2->Button4->Click();
    Form2->Edit1->SetText(entry);
    Settle();
}

// The megabyte is in the price field (outside the timed region: typing is the user's part);
// the press of "составляет" computes and shows the answer or the error box.
void Calculate(benchmark::State& state, const std::string& entry, bool box) {
    OpenCalculatorWith(entry);
    for (auto _ : state) {
        if (box)
            AnswerNextBox();
        Form2->Button3->Click();
        Settle();
    }
    state.counters["peak_rss_mb"] = PeakRssMb();
    Application->DestroyForms();
}

void BM_CalculatorMegabyteOfZeros(benchmark::State& state) {
    Calculate(state, kMegabyteOfZeros, false);
}
void BM_CalculatorMegabyteOfLetters(benchmark::State& state) {
    Calculate(state, kMegabyteOfLetters, true);
}

// Putting the megabyte itself in the field, which lays out the part around the cursor; the
// heap_mb counter is the heap the text holds while it is there.
void BM_EditFieldTakesAMegabyte(benchmark::State& state) {
    CreateQuorvelForms();
    Form2->SetVisible(true);
    Form2->I1->Click();
    Settle();
    const double heapBefore = HeapInUseMb();
    for (auto _ : state) {
        Form2->Edit1->SetText(kMegabyteOfLetters);
        Settle();
        state.PauseTiming();
        state.counters["heap_mb"] = HeapInUseMb() - heapBefore;
        Form2->Edit1->SetText("");
        Settle();
        state.ResumeTiming();
    }
    state.counters["peak_rss_mb"] = PeakRssMb();
    Application->DestroyForms();
}

// A key typed into the middle of a megabyte, and the cursor moved on by one: each reaches the
// control's Text and the field's painting.
void BM_KeysInAMegabyte(benchmark::State& state) {
    OpenCalculatorWith(kMegabyteOfLetters);
    auto* field = static_cast<qtbackend::BoundedEdit*>(qtbackend::WidgetOf(*Form2->Edit1));
    field->SelectFull(500'000, 500'000);
    Settle();
    for (auto _ : state) {
        PressKey(field, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
        PressKey(field, Qt::Key_Right);
        Settle();
    }
    state.counters["heap_mb"] = HeapInUseMb();
    Application->DestroyForms();
}

void BM_HelpTopicOfAMegabyteLine(benchmark::State& state) {
    const std::string file = "@topic 1 T\n" + std::string(1'000'000, 'x') + "\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(FindHelpTopic(file, 1));
}

// A help file of `megabytes` MB in one of three shapes: 0 blank lines between two words, 1 short
// lines, 2 one long line.
std::string HelpFileOfShape(int shape, int megabytes) {
    const std::size_t size = std::size_t(megabytes) << 20;
    std::string file = "@topic 1 T\n";
    if (shape == 0) {
        file += "слово";
        file.append(size - file.size() - 10, '\n');
        file += "слово";
    } else if (shape == 1) {
        while (file.size() + 2 <= size)
            file += "a\n";
    } else {
        file.append(size - file.size(), 'x');
    }
    return file;
}

void BM_HelpTopicOfShape(benchmark::State& state) {
    const std::string file = HelpFileOfShape(int(state.range(0)), int(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(FindHelpTopic(file, 1));
    state.counters["heap_mb"] = HeapInUseMb();
}

// The viewer shown with a topic of each shape and painted: the part of F1 that is Qt's. The
// heap counter is what the shown viewer holds beside the topic.
void BM_HelpViewerShowsShape(benchmark::State& state) {
    const HelpTopic topic =
        *FindHelpTopic(HelpFileOfShape(int(state.range(0)), int(state.range(1))), 1);
    // Measured from no viewer at all: one left by an earlier run holds its own topic.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "HelpViewer")
            w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const double before = HeapInUseMb();
    for (auto _ : state) {
        qtbackend::ShowHelpViewer(nullptr, topic);
        Settle();
    }
    state.counters["heap_mb"] = HeapInUseMb() - before;
    state.counters["peak_rss_mb"] = PeakRssMb();
}

// The viewer shown with the topic and painted.
void BM_HelpViewerShowsAMegabyteLine(benchmark::State& state) {
    const std::string file = "@topic 1 T\n" + std::string(1'000'000, 'x') + "\n";
    const HelpTopic topic = *FindHelpTopic(file, 1);
    for (auto _ : state) {
        qtbackend::ShowHelpViewer(nullptr, topic);
        Settle();
    }
    state.counters["peak_rss_mb"] = PeakRssMb();
}

BENCHMARK(BM_CalculatorMegabyteOfZeros)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_CalculatorMegabyteOfLetters)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_EditFieldTakesAMegabyte)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_KeysInAMegabyte)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_HelpTopicOfAMegabyteLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HelpViewerShowsAMegabyteLine)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_HelpTopicOfShape)
    ->ArgsProduct({{0, 1, 2}, {1, 2, 4}})
    ->ArgNames({"shape", "mb"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HelpViewerShowsShape)
    ->ArgsProduct({{0, 1, 2}, {1, 2, 4}})
    ->ArgNames({"shape", "mb"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    if (!StartBenchmarks(argc, argv, "bench_hostile"))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
