// Where the launch time and memory go: the program's start-up done step by step, as
// RunQuorvel() does it, with the time and resident memory after each step, up to the main window
// being exposed on the X display. For finding what to speed up; launch_timer gives the figures
// that count. Run under X (launch.sh's display, or any other); with the argument "bare" or
// "text", the same steps for the window of bare_window.cpp or text_window.cpp.
#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
// Under callgrind (--collect-atstart=no) only main's start to the exposure is counted.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

#include "app/Unit2.h"
#include "app/Unit3.h"
#include "app/UnitQuorvel.h"
#include "platform/application.h"
#include "reference_window.h"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point start = Clock::now();
Clock::time_point last = start;

long StatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::strtol(line.c_str() + std::string(field).size(), nullptr, 10);
    return -1;
}

void Step(const char* name) {
    CALLGRIND_DUMP_STATS_AT(name);  // one profile a step
    const auto now = Clock::now();
    std::printf("%-34s %8.2f ms %8.2f ms %8.1f MB %8.1f MB\n", name,
                std::chrono::duration<double, std::milli>(now - last).count(),
                std::chrono::duration<double, std::milli>(now - start).count(),
                StatusKb("VmRSS:") / 1024.0, StatusKb("VmHWM:") / 1024.0);
    last = Clock::now();
}

bool MainWindowExposed() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed())
            return true;
    return false;
}

void WaitExposed() {
    while (!MainWindowExposed())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    CALLGRIND_TOGGLE_COLLECT;
    Step("main window exposed");
    QEventLoop idle;
    QTimer::singleShot(300, &idle, &QEventLoop::quit);
    idle.exec();
    Step("after 300 ms of events");
}

// The steps of bare_window.cpp, or of text_window.cpp with `text`.
int Reference(int argc, char** argv, bool text) {
    QApplication app(argc, argv);
    Step("QApplication");
    QWidget window;
    SizeAsMainWindow(window);
    if (text)
        AddText(window);
    Step(text ? "QWidget, QLabel, QPushButton" : "QWidget");
    window.show();
    Step("shown");
    WaitExposed();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CALLGRIND_TOGGLE_COLLECT;
    std::printf("%-34s %11s %11s %11s %11s\n", "step (from main)", "step", "total", "RSS", "peak");
    Step("entering main");
    if (argc > 1 && (std::string(argv[1]) == "bare" || std::string(argv[1]) == "text"))
        return Reference(argc, argv, std::string(argv[1]) == "text");
    Application->Initialize("quorvel");
    Step("Application->Initialize");
    Application->SetTitle("Quorvel");
    Step("SetTitle");
    Application->CreateForm(Form1);
    Step("CreateForm(Form1)");
    Application->CreateForm(Form2);
    Step("CreateForm(Form2)");
    Application->CreateForm(Form3);
    Step("CreateForm(Form3)");
    Form1->SetVisible(true);
    Step("Form1->SetVisible(true)");
    Application->ProcessPaint();
    Step("ProcessPaint (Run's first step)");
    WaitExposed();
    Application->DestroyForms();
    return 0;
}
