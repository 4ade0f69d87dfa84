// The start the Qt-side benchmark programs share: Google Benchmark's options, Qt's offscreen
// platform unless the caller names one, and the program's application object.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QtGlobal>

#include "platform/application.h"

// False when the command line holds an option Google Benchmark does not know.
inline bool StartBenchmarks(int& argc, char** argv, const char* name) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application->Initialize(name);
    Application->SetTitle("Quorvel");
    return true;
}

// What follows a user's step before the next: Qt's pending events, then the program's repaint.
inline void Settle() {
    QApplication::processEvents();
    Application->ProcessPaint();
}
