// Start to the first painted main window: starts PROGRAM, waits until a window of it shows and
// the screen at its client's (X, Y) has the colour RRGGBB (or "btnface", the system's button
// face), and ends it; RUNS times. Prints the fastest, the median and the slowest start in
// milliseconds.
//
//   start_time PROGRAM X Y RRGGBB|btnface RUNS
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Carries the process id into the enumeration and the window handle out of it; `found` stays null
// when no window matches.
struct Search {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK TakeShown(HWND w, LPARAM p) {
    auto& s = *reinterpret_cast<Search*>(p);
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    const LONG style = GetWindowLongW(w, GWL_STYLE);
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so both are compared; a nonzero
    // test would also accept a window with only a border.
    if (owner == s.pid && IsWindowVisible(w) && !(style & WS_CHILD) &&
        (style & WS_CAPTION) == WS_CAPTION) {
        s.found = w;
        return FALSE;
    }
    return TRUE;
}

HWND ShownWindow(DWORD pid) {
    Search s{pid, nullptr};
    // The return value is of no use here: EnumWindows also returns FALSE when the callback stops
    // it at a match.
    EnumWindows(TakeShown, LPARAM(&s));
    return s.found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fputs("usage: start_time PROGRAM X Y RRGGBB|btnface RUNS\n", stderr);
        return 2;
    }
    const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
    const unsigned long rgb = std::strtoul(argv[4], nullptr, 16);
    // COLORREF keeps red in the low byte, so the digits change order: 008080 becomes 0x808000. For
    // "btnface" the parsed number is not used.
    const COLORREF want = std::string(argv[4]) == "btnface"
                              ? GetSysColor(COLOR_BTNFACE)
                              : RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    // At least one run, so that `times` is not empty when its front and back are read.
    const int runs = std::max(1, std::atoi(argv[5]));
    wchar_t path[MAX_PATH];
    MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, path, MAX_PATH);
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> times;
    HDC screen = GetDC(nullptr);
    for (int run = 0; run < runs; ++run) {
        // Quoted so that a path with blanks stays one argument, and held in a string because
        // CreateProcessW may write to its command line.
        std::wstring command = L"\"" + std::wstring(path) + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process{};
        LARGE_INTEGER t0, t1;
        // Taken before the process is created, so that creation counts as part of the start.
        QueryPerformanceCounter(&t0);
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &process)) {
            std::fprintf(stderr, "start_time: cannot start %s\n", argv[1]);
            return 1;
        }
        bool painted = false;
        // Counts polls, not milliseconds: each failed one sleeps for at least about 1 ms, so
        // giving up takes some 20 s or more.
        for (int waited = 0; waited < 20000 && !painted; ++waited) {
            if (HWND w = ShownWindow(process.dwProcessId)) {
                POINT at{x, y};
                ClientToScreen(w, &at);
                // Read from the screen itself, so another window lying over this point would be
                // seen instead.
                painted = GetPixel(screen, at.x, at.y) == want;
            }
            if (!painted)
                Sleep(1);
        }
        QueryPerformanceCounter(&t1);
        TerminateProcess(process.hProcess, 0);
        // Termination is asynchronous; the wait lets the old process go before the next run
        // starts.
        WaitForSingleObject(process.hProcess, 10000);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        if (!painted) {
            std::fprintf(stderr, "start_time: %s never painted its window\n", argv[1]);
            return 1;
        }
        times.push_back(double(t1.QuadPart - t0.QuadPart) * 1000.0 / double(frequency.QuadPart));
    }
    ReleaseDC(nullptr, screen);
    std::sort(times.begin(), times.end());
    // With an even count this takes the upper of the two middle values: of 4 sorted times, the
    // third.
    std::printf("%.1f %.1f %.1f\n", times.front(), times[times.size() / 2], times.back());
    return 0;
}
