// A message box from call to answer: built, shown, painted once and answered at once, for the
// program's short texts and for entries up to a megabyte that the box must cut into lines.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <string>

#include "bench_start.h"
#include "platform/application.h"
#include "platform/dialogs.h"

namespace {

// Answers the box in the event round after its first paint.
class Answerer : public QObject {
  public:
    // The filter sits on the application and so sees the events of every widget. It needs the
    // application object, which is why main creates it only after StartBenchmarks has succeeded.
    Answerer() { qApp->installEventFilter(this); }
    // Goes up only when a queued answer finds its box still alive; Box compares it before and
    // after each call.
    int answered = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Paint)
            return false;
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        auto* widget = qobject_cast<QWidget*>(watched);
        // A paint of any child widget counts too, since its window() is the box. Later paints of
        // the same box are ignored, so one box gets one answer.
        if (!box || !widget || widget->window() != box || box == last_)
            return false;
        last_ = box;
        QPointer<QDialog> target = box;
        // Queued, so the paint in progress finishes before accept() closes the box.
        QMetaObject::invokeMethod(
            this,
            [this, target] {
                if (target) {
                    ++answered;
                    target->accept();
                }
            },
            Qt::QueuedConnection);
        return false;
    }

  private:
    // A QPointer goes null when the box is destroyed, so a later box at the same address is not
    // taken for one already answered.
    QPointer<QDialog> last_;
};

Answerer* answerer = nullptr;

// Appends whole pieces, so the result may run past `bytes`: "word " for 1048576 bytes gives 209716
// pieces, 1048580 bytes. An empty piece would never end the loop.
std::string Repeated(const std::string& piece, std::size_t bytes) {
    std::string s;
    while (s.size() < bytes)
        s += piece;
    return s;
}

void Box(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        const int before = answerer->answered;
        ShowMessage(text);
        // Exactly one answer per call is required; otherwise the time would not be that of one box
        // shown and answered.
        if (answerer->answered != before + 1) {
            state.SkipWithError("the box was not answered");
            return;
        }
    }
    // Counts bytes, not characters: a Cyrillic letter takes two in UTF-8.
    state.counters["bytes"] = double(text.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (!StartBenchmarks(argc, argv, "bench_message_box"))
        return 1;
    answerer = new Answerer;
    const std::pair<const char*, std::string> cases[] = {
        {"confirmation", "Вы действительно хотите закончить работу?"},
        {"entry of 250 x", "'" + std::string(250, 'x') + "' is not a valid floating point value."},
        {"10,000 a", std::string(10000, 'a')},
        {"10,000 words", Repeated("слово ", 60000)},
        {"1 MB unbroken", std::string(1 << 20, 'a')},
        {"1 MB of words", Repeated("word ", 1 << 20)},
        {"1 MB of short lines", Repeated("строка\r", 1 << 20)},
    };
    for (const auto& [name, text] : cases)
        benchmark::RegisterBenchmark(name, Box, text)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete answerer;
    return 0;
}
