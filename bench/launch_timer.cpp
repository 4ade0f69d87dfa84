// Launch time and peak memory of window programs on the current X display, each program started
// RUNS times in turn after one unmeasured warm-up launch of each. Each round starts with the next
// program (A B C, B C A, C A B, ...), so none always follows the same one.
//
//   launch_timer [--runs N] [--idle MS] PROGRAM...
//
// Launch time: from just before fork() until the X server reports the map of the program's first
// top-level window (its window-manager frame when there is a window manager), found by the
// window's _NET_WM_PID. The driver waits on the X connection for the MapNotify event, so the
// figure's resolution is the event's delivery, well under a millisecond, rather than a polling
// interval. Peak memory: VmHWM of /proc/<pid>/status, read after the window has been mapped and
// the program left alone for --idle milliseconds (default 500); then the program is ended with
// SIGTERM.
//
// Prints one line per program (median, minimum and maximum launch time; median peak memory;
// window size) and, for each program after the first, the ratio of the first's median time to
// its median time and the difference of their median peak memories.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Launch {
    double ms = 0;
    long peakKb = 0;
    int width = 0, height = 0;
};

struct Program {
    std::string path;
    std::vector<Launch> launches;
};

Display* display = nullptr;
Atom netWmPid = None;

long WindowPid(Window w) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, w, netWmPid, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data && count == 1 && format == 32)
        pid = *reinterpret_cast<long*>(data);
    if (data)
        XFree(data);
    return pid;
}

// Waits up to `seconds` for the next X event; false on timeout.
bool NextEvent(XEvent& ev, double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (!XPending(display)) {
        const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        const int fd = ConnectionNumber(display);
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        timeval tv{static_cast<time_t>(left), static_cast<suseconds_t>((left - long(left)) * 1e6)};
        if (select(fd + 1, &fds, nullptr, nullptr, &tv) < 0 && errno != EINTR)
            return false;
    }
    XNextEvent(display, &ev);
    return true;
}

// Ignores errors about windows that were destroyed between an event and our question about them.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

long PeakKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

bool Measure(const std::string& path, int idleMs, Launch& out) {
    const Window root = DefaultRootWindow(display);
    std::map<Window, Window> clientOfFrame;
    XSync(display, False);
    while (XPending(display)) {
        XEvent stale;
        XNextEvent(display, &stale);
    }

    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        std::perror(path.c_str());
        _exit(127);
    }
    if (pid < 0) {
        std::perror("fork");
        return false;
    }

    bool mapped = false;
    Window client = None;
    XEvent ev;
    while (!mapped && NextEvent(ev, 20.0)) {
        if (ev.type == ReparentNotify) {
            clientOfFrame[ev.xreparent.parent] = ev.xreparent.window;
        } else if (ev.type == MapNotify && ev.xmap.event == root) {
            const auto it = clientOfFrame.find(ev.xmap.window);
            const Window candidate = it != clientOfFrame.end() ? it->second : ev.xmap.window;
            if (WindowPid(candidate) == pid) {
                out.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                client = candidate;
                mapped = true;
            }
        }
    }
    if (!mapped) {
        std::fprintf(stderr, "launch_timer: %s mapped no window within 20 s\n", path.c_str());
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return false;
    }

    // Let it paint and settle; events of its first frames are not of interest.
    const auto idleEnd = Clock::now() + std::chrono::milliseconds(idleMs);
    for (;;) {
        const double left = std::chrono::duration<double>(idleEnd - Clock::now()).count();
        if (left <= 0 || !NextEvent(ev, left))
            break;
    }
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, client, &attributes)) {
        out.width = attributes.width;
        out.height = attributes.height;
    }
    out.peakKb = PeakKb(pid);
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
        std::fprintf(stderr, "launch_timer: %s ended by itself before it was measured\n",
                     path.c_str());
        return false;
    }
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
    return out.peakKb > 0;
}

std::string Name(const Program& p) {
    return p.path.substr(p.path.find_last_of('/') + 1);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 20, idleMs = 500;
    std::vector<Program> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (arg == "--idle" && i + 1 < argc)
            idleMs = std::atoi(argv[++i]);
        else
            programs.push_back({arg, {}});
    }
    if (programs.empty() || runs < 1) {
        std::fprintf(stderr, "usage: launch_timer [--runs N] [--idle MS] PROGRAM...\n");
        return 2;
    }
    display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "launch_timer: cannot open the X display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreXError);
    netWmPid = XInternAtom(display, "_NET_WM_PID", False);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    for (Program& p : programs) {
        Launch warmUp;
        if (!Measure(p.path, idleMs, warmUp))
            return 1;
    }
    for (int r = 0; r < runs; ++r) {
        for (std::size_t k = 0; k < programs.size(); ++k) {
            Program& p = programs[(r + k) % programs.size()];
            Launch l;
            if (!Measure(p.path, idleMs, l))
                return 1;
            p.launches.push_back(l);
        }
    }

    std::printf("%d launches each, interleaved, after one warm-up each\n", runs);
    std::printf("%-40s %10s %10s %10s %12s %10s\n", "program", "median ms", "min ms", "max ms",
                "peak RSS MB", "window");
    std::vector<double> medianMs, medianMb;
    for (const Program& p : programs) {
        std::vector<double> ms, mb;
        for (const Launch& l : p.launches) {
            ms.push_back(l.ms);
            mb.push_back(l.peakKb / 1024.0);
        }
        medianMs.push_back(Median(ms));
        medianMb.push_back(Median(mb));
        const std::string name = Name(p);
        const std::string size = std::to_string(p.launches.back().width) + "x" +
                                 std::to_string(p.launches.back().height);
        std::printf("%-40s %10.1f %10.1f %10.1f %12.1f %10s\n", name.c_str(), medianMs.back(),
                    *std::min_element(ms.begin(), ms.end()),
                    *std::max_element(ms.begin(), ms.end()), medianMb.back(), size.c_str());
    }
    for (std::size_t i = 1; i < programs.size(); ++i)
        std::printf("%s against %s: time ratio %.3f, peak memory %+.1f MB\n",
                    Name(programs[0]).c_str(), Name(programs[i]).c_str(), medianMs[0] / medianMs[i],
                    medianMb[0] - medianMb[i]);
    XCloseDisplay(display);
    return 0;
}
