// Walks the Windows program like a user, from a process of its own in the same Wine (or Windows):
// finds its windows and controls by their names, presses, types, chooses menu items, answers the
// boxes, reads captions, states and box texts, and compares each form's client area on the screen
// with the desktop build's surface for the same step, pixel for pixel.
//
//   walk PROGRAM OUTDIR SURFACES STEPS...
//   walk --box PROGRAM OPTION TEXT
//
// The second form starts PROGRAM with OPTION and expects a box whose text starts with TEXT, and
// the program's end with status 0 once it is answered.
//
// SURFACES holds the desktop's dumps as binary PPM (NAME.ppm). The steps files are read in turn
// against one run of PROGRAM; blank lines and lines starting with # are skipped. The steps of the
// desktop's dump_surfaces (tests/web/dump_surfaces.cpp), and these:
//   caption FORM CONTROL TEXT   the control's caption (an edit field's text) is TEXT
//   enabled FORM CONTROL 0|1    the control is disabled or enabled
//   shown FORM CONTROL 0|1      the control is hidden or showing
//   title FORM TEXT             the form's window is showing with the title TEXT
//   hidden FORM                 the form's window is hidden
//   box CAPTION|TEXT|BUTTONS    the next step's box, the buttons as "Yes,No" (the default
//                               first marked by a *); answered with `answer`, or OK
//   answer key:KEY              the next box answered from the keyboard: escape, enter, a letter
//   key FORM CONTROL KEY        the key (tab, shift-tab, f1, escape, enter, space, alt) pressed
//   with
//                               the focus on the control ("-": on the window)
//   focus FORM CONTROL          the control has the keyboard focus
//   help TITLE|TEXT             the help viewer is showing TITLE, its text starting with TEXT
//   close-help                  the help viewer's "Закрыть" pressed; it is gone
//   quit                        the program has ended, with status 0
//   client FORM W H             the form's client is W x H device pixels
//   place FORM CONTROL L T W H  the control stands there in the client, in device pixels
//   shot NAME                   the whole screen saved as OUTDIR/NAME.ppm, to look at
//   scale S                     the dumps after it compare with the desktop's surfaces as shown
//                               at S device pixels a pixel (NAME@S.ppm, dump_surfaces' SCALE)
// Every failure names its step; the status is then 1.
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Failure {
    std::string message;
};

std::wstring Wide(const std::string& s) {
    if (s.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0);
    std::wstring out(std::size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), out.data(), n);
    return out;
}

std::string Narrow(const std::wstring& s) {
    if (s.empty())
        return {};
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, s.data(), int(s.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring ClassOf(HWND w) {
    wchar_t name[64] = {};
    GetClassNameW(w, name, 64);
    return name;
}

std::string TextOf(HWND w) {
    // Through the window system, as assistive technology reads it.
    const LRESULT n = SendMessageW(w, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(std::size_t(n) + 1, L'\0');
    const LRESULT got = SendMessageW(w, WM_GETTEXT, WPARAM(n + 1), LPARAM(text.data()));
    text.resize(std::size_t(got));
    return Narrow(text);
}

// The name a window of the program carries for tools: a global atom in its property.
std::string NameOf(HWND w) {
    const auto atom = ATOM(reinterpret_cast<UINT_PTR>(GetPropW(w, L"QuorvelName")));
    if (!atom)
        return {};
    wchar_t name[256] = {};
    const UINT n = GlobalGetAtomNameW(atom, name, 256);
    return Narrow(std::wstring(name, n));
}

DWORD programId = 0;
HANDLE program = nullptr;

struct Search {
    const wchar_t* cls;
    std::vector<HWND> found;
};

BOOL CALLBACK AddTopWindow(HWND w, LPARAM p) {
    auto& s = *reinterpret_cast<Search*>(p);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == programId && ClassOf(w) == s.cls)
        s.found.push_back(w);
    return TRUE;
}

BOOL CALLBACK AddChild(HWND w, LPARAM p) {
    reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
    return TRUE;
}

std::vector<HWND> TopWindows(const wchar_t* cls) {
    Search search{cls, {}};
    EnumWindows(AddTopWindow, LPARAM(&search));
    return search.found;
}

std::vector<HWND> Children(HWND parent) {
    std::vector<HWND> found;
    EnumChildWindows(parent, AddChild, LPARAM(&found));
    return found;
}

HWND FormWindow(const std::string& name) {
    for (HWND w : TopWindows(L"QuorvelForm"))
        if (NameOf(w) == name)
            return w;
    throw Failure{"no window of form " + name};
}

HWND ControlWindow(HWND form, const std::string& formName, const std::string& name) {
    for (HWND w : Children(form))
        if (NameOf(w) == name)
            return w;
    throw Failure{"no control " + name + " in " + formName};
}

HWND Client(HWND form) {
    for (HWND w : Children(form))
        if (ClassOf(w) == L"QuorvelClient")
            return w;
    throw Failure{"a form window without its client"};
}

// Waits until the program's thread reads its messages again: what was sent before is handled, or
// a handler waits in a box's loop. A program that does not within 20 seconds fails the step.
void Settle() {
    for (HWND w : TopWindows(L"QuorvelForm")) {
        DWORD_PTR r = 0;
        if (!SendMessageTimeoutW(w, WM_NULL, 0, 0, SMTO_NORMAL, 20000, &r) &&
            GetLastError() == ERROR_TIMEOUT)
            throw Failure{"the program did not answer"};
    }
}

std::optional<HWND> WaitForWindow(const wchar_t* cls, int ms) {
    for (int waited = 0; waited <= ms; waited += 20) {
        for (HWND w : TopWindows(cls))
            if (IsWindowVisible(w))
                return w;
        Sleep(20);
    }
    return std::nullopt;
}

struct Box {
    std::string caption, text, buttons;
};

// A key as the keyboard delivers it, into the program's queue, with the focus on `to` in the
// foreground window `top`.
void PressKey(HWND top, HWND to, WORD vk, bool shift) {
    const DWORD thread = GetWindowThreadProcessId(top, nullptr);
    AttachThreadInput(GetCurrentThreadId(), thread, TRUE);
    SetForegroundWindow(top);
    if (to)
        SetFocus(to);
    INPUT in[4] = {};
    int n = 0;
    auto press = [&](WORD k, bool up) {
        in[n].type = INPUT_KEYBOARD;
        in[n].ki.wVk = k;
        in[n].ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        ++n;
    };
    if (shift)
        press(VK_SHIFT, false);
    press(vk, false);
    press(vk, true);
    if (shift)
        press(VK_SHIFT, true);
    SendInput(UINT(n), in, sizeof(INPUT));
    AttachThreadInput(GetCurrentThreadId(), thread, FALSE);
}

// Reads the box open now and presses `answer` (its caption without the access mark).
Box AnswerBox(HWND box, const std::string& answer) {
    Box seen;
    seen.caption = TextOf(box);
    HWND press = nullptr;
    for (HWND w : Children(box)) {
        const std::wstring cls = ClassOf(w);
        const LONG style = GetWindowLongW(w, GWL_STYLE);
        if (cls == L"Static" || cls == L"STATIC") {
            if ((style & SS_TYPEMASK) != SS_ICON)
                seen.text = TextOf(w);
        } else if (cls == L"Button" || cls == L"BUTTON") {
            std::string caption = TextOf(w);
            caption.erase(std::remove(caption.begin(), caption.end(), '&'), caption.end());
            if (!seen.buttons.empty())
                seen.buttons += ",";
            if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
                seen.buttons += "*";
            seen.buttons += caption;
            if (caption == answer)
                press = w;
        }
    }
    // "key:escape", "key:enter" or "key:" and a letter: the box answered from the keyboard.
    if (answer.rfind("key:", 0) == 0) {
        const std::string key = answer.substr(4);
        const WORD vk = key == "escape"   ? VK_ESCAPE
                        : key == "enter"  ? VK_RETURN
                        : key.size() == 1 ? WORD(LOBYTE(VkKeyScanW(wchar_t(key[0]))))
                                          : 0;
        if (!vk)
            throw Failure{"unknown key " + key};
        PressKey(box, nullptr, vk, false);
    } else if (!press) {
        throw Failure{"the box \"" + seen.text + "\" has no button " + answer};
    } else {
        PostMessageW(press, BM_CLICK, 0, 0);
    }
    for (int waited = 0; IsWindow(box) && IsWindowVisible(box); waited += 20) {
        if (waited > 10000)
            throw Failure{"the box did not close on " + answer};
        Sleep(20);
    }
    return seen;
}

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

Image ReadPpm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int max = 0;
    Image image;
    if (!(in >> magic >> image.width >> image.height >> max) || magic != "P6" || max != 255)
        throw Failure{"cannot read " + path};
    in.get();
    image.rgb.resize(std::size_t(image.width) * std::size_t(image.height) * 3);
    if (!in.read(reinterpret_cast<char*>(image.rgb.data()), std::streamsize(image.rgb.size())))
        throw Failure{"cannot read " + path};
    return image;
}

void WritePpm(const std::string& path, const Image& image) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << image.width << " " << image.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(image.rgb.data()), std::streamsize(image.rgb.size()));
}

// The client area as it stands on the screen; the whole screen without a window.
Image Capture(HWND client) {
    RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    POINT at{0, 0};
    if (client) {
        GetClientRect(client, &r);
        ClientToScreen(client, &at);
    }
    Image image;
    image.width = r.right;
    image.height = r.bottom;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = image.width;
    info.bmiHeader.biHeight = -image.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, dib);
    BitBlt(memory, 0, 0, image.width, image.height, screen, at.x, at.y, SRCCOPY);
    GdiFlush();
    const auto* px = static_cast<const unsigned char*>(bits);
    image.rgb.resize(std::size_t(image.width) * std::size_t(image.height) * 3);
    for (std::size_t i = 0; i < std::size_t(image.width) * std::size_t(image.height); ++i) {
        image.rgb[3 * i] = px[4 * i + 2];
        image.rgb[3 * i + 1] = px[4 * i + 1];
        image.rgb[3 * i + 2] = px[4 * i];
    }
    SelectObject(memory, old);
    DeleteObject(dib);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return image;
}

// Where native controls stand over the surface: the one place the screen and the surface differ.
std::vector<RECT> NativeRects(HWND client) {
    std::vector<RECT> rects;
    for (HWND w : Children(client)) {
        // The painted controls' stand-ins (STATIC) show the surface's own pixels.
        if (GetParent(w) != client || !IsWindowVisible(w) || ClassOf(w) == L"Static" ||
            ClassOf(w) == L"STATIC")
            continue;
        RECT r{};
        GetWindowRect(w, &r);
        MapWindowPoints(nullptr, client, reinterpret_cast<POINT*>(&r), 2);
        rects.push_back(r);
    }
    return rects;
}

// The first pixel where the screen differs from the surface outside the native controls.
std::optional<std::string> Difference(const Image& screen, const Image& surface,
                                      const std::vector<RECT>& skip) {
    if (screen.width != surface.width || screen.height != surface.height)
        return "the client is " + std::to_string(screen.width) + "x" +
               std::to_string(screen.height) + ", the surface " + std::to_string(surface.width) +
               "x" + std::to_string(surface.height);
    long differing = 0;
    std::string first;
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x) {
            const bool covered = std::any_of(skip.begin(), skip.end(), [&](const RECT& r) {
                return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            });
            const std::size_t i = (std::size_t(y) * std::size_t(screen.width) + std::size_t(x)) * 3;
            if (covered || std::equal(&screen.rgb[i], &screen.rgb[i] + 3, &surface.rgb[i]))
                continue;
            if (differing++ == 0) {
                char at[96];
                std::snprintf(at, sizeof at, "(%d, %d): #%02x%02x%02x on the screen, #%02x%02x%02x",
                              x, y, screen.rgb[i], screen.rgb[i + 1], screen.rgb[i + 2],
                              surface.rgb[i], surface.rgb[i + 1], surface.rgb[i + 2]);
                first = at;
            }
        }
    if (differing == 0)
        return std::nullopt;
    return std::to_string(differing) + " pixels differ, the first at " + first;
}

std::vector<std::string> Words(const std::string& line, std::size_t count, std::string* rest) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; words.size() < count && in >> w;)
        words.push_back(w);
    if (rest) {
        std::getline(in, *rest);
        if (!rest->empty())
            rest->erase(0, 1);
    }
    return words;
}

class Walker {
  public:
    Walker(std::string outDir, std::string surfaces)
        : outDir_(std::move(outDir)), surfaces_(std::move(surfaces)) {}

    void Step(const std::string& line);
    void Finish() {
        if (box_ || answer_)
            throw Failure{"a box expected after the last step"};
    }

  private:
    void Need(const std::vector<std::string>& w, std::size_t n, const char* usage) {
        if (w.size() < n)
            throw Failure{std::string("usage: ") + usage};
    }
    // Sends what a user's action sends; a box it opens is read and answered.
    void Act(HWND to, UINT msg, WPARAM wp, LPARAM lp);
    void Dump(const std::string& name, HWND form);

    std::string outDir_, surfaces_;
    std::string scale_;  // "@S" after a scale step
    std::optional<std::string> answer_;
    std::optional<std::string> box_;
};

void Walker::Act(HWND to, UINT msg, WPARAM wp, LPARAM lp) {
    // Handled at once, or still running: then it ends, or waits in a box's own loop.
    DWORD_PTR result = 0;
    bool handled = SendMessageTimeoutW(to, msg, wp, lp, SMTO_NORMAL, 300, &result) != 0;
    std::vector<Box> boxes;
    for (;;) {
        if (!handled)
            Settle();
        const std::optional<HWND> box = WaitForWindow(L"QuorvelBox", 0);
        if (!box)
            break;
        if (!answer_ && !box_) {
            const Box seen = AnswerBox(*box, "OK");
            throw Failure{"a box nobody expected: " + seen.caption + "|" + seen.text};
        }
        boxes.push_back(AnswerBox(*box, answer_.value_or("OK")));
        // The handler goes on: it ends, or opens another box.
        handled = false;
    }
    if ((answer_ || box_) && boxes.empty())
        throw Failure{"no box to answer"};
    if (box_) {
        const Box& b = boxes.front();
        const std::string seen = b.caption + "|" + b.text + "|" + b.buttons;
        if (seen != *box_)
            throw Failure{"the box reads \"" + seen + "\", not \"" + *box_ + "\""};
    }
    answer_.reset();
    box_.reset();
}

void Walker::Dump(const std::string& name, HWND form) {
    HWND client = Client(form);
    // Nothing of the program's above the form for the capture; its activation stays as it is.
    SetWindowPos(form, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const std::string shown = name + scale_;
    const Image surface = ReadPpm(surfaces_ + "/" + shown + ".ppm");
    std::optional<std::string> difference;
    Image screen;
    // The window system shows the painting a moment after it is done (longer on a loaded machine).
    for (int tries = 0; tries < 100; ++tries) {
        Settle();
        Sleep(tries == 0 ? 30 : 50);
        screen = Capture(client);
        difference = Difference(screen, surface, NativeRects(client));
        if (!difference)
            return;
    }
    WritePpm(outDir_ + "/" + shown + ".ppm", screen);
    throw Failure{shown + ": " + *difference + " in the surface (saved as " + shown + ".ppm)"};
}

void Walker::Step(const std::string& line) {
    std::string rest;
    const std::vector<std::string> w = Words(line, 3, &rest);
    const std::vector<std::string> all = Words(line, 99, nullptr);
    const std::string& verb = w[0];
    if (verb == "answer") {
        Need(w, 2, "answer BUTTON");
        answer_ = w[1];
    } else if (verb == "box") {
        box_ = line.substr(4);
    } else if (verb == "scale") {
        Need(w, 2, "scale S");
        scale_ = "@" + w[1];
    } else if (verb == "dump") {
        Need(w, 3, "dump NAME FORM");
        Dump(w[1], FormWindow(w[2]));
    } else if (verb == "click") {
        Need(w, 3, "click FORM CONTROL");
        HWND c = ControlWindow(FormWindow(w[1]), w[1], w[2]);
        if (!IsWindowVisible(c) || !IsWindowEnabled(c))
            throw Failure{w[2] + " of " + w[1] + " is hidden or disabled"};
        Act(c, BM_CLICK, 0, 0);
    } else if (verb == "menu") {
        Need(all, 3, "menu FORM ITEM...");
        HWND form = FormWindow(all[1]);
        for (std::size_t i = 2; i < all.size(); ++i) {
            const HANDLE item = GetPropW(form, (L"QuorvelMenu." + Wide(all[i])).c_str());
            if (!item)
                throw Failure{"no menu item " + all[i] + " in " + all[1]};
            const auto value = reinterpret_cast<UINT_PTR>(item);
            // What the window system sends as the user opens a drop-down or chooses an item.
            if (value < 0x10000)
                Act(form, WM_COMMAND, WPARAM(value), 0);
            else
                Act(form, WM_INITMENUPOPUP, WPARAM(value), 0);
        }
    } else if (verb == "type") {
        Need(w, 3, "type FORM CONTROL TEXT");
        HWND edit = ControlWindow(FormWindow(w[1]), w[1], w[2]);
        SendMessageW(edit, EM_SETSEL, 0, -1);
        SendMessageW(edit, WM_CLEAR, 0, 0);
        for (wchar_t ch : Wide(rest))
            SendMessageW(edit, WM_CHAR, WPARAM(ch), 1);
        Settle();
    } else if (verb == "resize") {
        Need(all, 4, "resize FORM W H");
        HWND form = FormWindow(all[1]);
        RECT outer{}, inner{};
        GetWindowRect(form, &outer);
        GetClientRect(form, &inner);
        const int w0 = std::stoi(all[2]), h0 = std::stoi(all[3]);
        SetWindowPos(form, nullptr, 0, 0, outer.right - outer.left - inner.right + w0,
                     outer.bottom - outer.top - inner.bottom + h0,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Settle();
    } else if (verb == "scroll") {
        Need(all, 4, "scroll FORM X Y");
        HWND form = FormWindow(all[1]);
        for (HWND bar : Children(form)) {
            if (ClassOf(bar) != L"ScrollBar" && ClassOf(bar) != L"SCROLLBAR")
                continue;
            if (!IsWindowVisible(bar))
                continue;
            const bool vertical = GetWindowLongW(bar, GWL_STYLE) & SBS_VERT;
            const int to = std::stoi(all[vertical ? 3 : 2]);
            SendMessageW(form, vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, to),
                         LPARAM(bar));
        }
        Settle();
    } else if (verb == "caption" || verb == "enabled" || verb == "shown") {
        Need(w, 3, "caption|enabled|shown FORM CONTROL VALUE");
        HWND c = ControlWindow(FormWindow(w[1]), w[1], w[2]);
        std::string seen;
        if (verb == "caption")
            seen = TextOf(c);
        else if (verb == "enabled")
            seen = IsWindowEnabled(c) ? "1" : "0";
        else
            seen = IsWindowVisible(c) ? "1" : "0";
        if (seen != rest)
            throw Failure{w[2] + "'s " + verb + " is \"" + seen + "\", not \"" + rest + "\""};
    } else if (verb == "title") {
        Need(w, 2, "title FORM TEXT");
        HWND form = FormWindow(w[1]);
        const std::string title = line.substr(line.find(w[1]) + w[1].size() + 1);
        if (!IsWindowVisible(form) || TextOf(form) != title)
            throw Failure{w[1] + " is not showing as \"" + title + "\" (\"" + TextOf(form) + "\")"};
    } else if (verb == "hidden") {
        Need(w, 2, "hidden FORM");
        if (IsWindowVisible(FormWindow(w[1])))
            throw Failure{w[1] + " is showing"};
    } else if (verb == "key") {
        Need(all, 4, "key FORM CONTROL KEY");
        HWND form = FormWindow(all[1]);
        HWND to = all[2] == "-" ? form : ControlWindow(form, all[1], all[2]);
        const std::string& key = all[3];
        const bool shift = key == "shift-tab";
        const WORD vk = key == "alt"            ? VK_MENU
                        : key == "tab" || shift ? VK_TAB
                        : key == "f1"           ? VK_F1
                        : key == "escape"       ? VK_ESCAPE
                        : key == "enter"        ? VK_RETURN
                        : key == "space"        ? VK_SPACE
                                                : 0;
        if (!vk)
            throw Failure{"unknown key " + key};
        PressKey(form, to, vk, shift);
        Sleep(100);
        Act(form, WM_NULL, 0, 0);
    } else if (verb == "focus") {
        Need(w, 3, "focus FORM CONTROL");
        HWND form = FormWindow(w[1]);
        GUITHREADINFO gui{};
        gui.cbSize = sizeof(gui);
        GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &gui);
        const std::string has = gui.hwndFocus ? NameOf(gui.hwndFocus) : "";
        if (has != w[2])
            throw Failure{"the focus is on \"" + has + "\", not " + w[2]};
    } else if (verb == "help") {
        Need(w, 2, "help TITLE|TEXT");
        const std::string expected = line.substr(5);
        const std::optional<HWND> viewer = WaitForWindow(L"QuorvelHelp", 3000);
        if (!viewer)
            throw Failure{"no help viewer"};
        std::string text;
        for (HWND c : Children(*viewer))
            if (ClassOf(c) == L"QuorvelHelpText")
                text = TextOf(c);
        const std::string seen = TextOf(*viewer) + "|" + text;
        if (seen.compare(0, expected.size(), expected) != 0)
            throw Failure{"the help viewer shows \"" + seen.substr(0, 200) + "\""};
    } else if (verb == "close-help") {
        const std::optional<HWND> viewer = WaitForWindow(L"QuorvelHelp", 0);
        if (!viewer)
            throw Failure{"no help viewer"};
        HWND close = nullptr;
        for (HWND c : Children(*viewer))
            if (ClassOf(c) == L"Button" || ClassOf(c) == L"BUTTON")
                close = TextOf(c) == "Закрыть" ? c : close;
        if (!close)
            throw Failure{"the help viewer has no button \"Закрыть\""};
        Act(close, BM_CLICK, 0, 0);
        if (IsWindowVisible(*viewer))
            throw Failure{"the help viewer is still showing"};
    } else if (verb == "client" || verb == "place") {
        const bool client = verb == "client";
        Need(all, client ? 4 : 7, "client FORM W H | place FORM CONTROL L T W H");
        HWND form = FormWindow(all[1]);
        HWND inner = Client(form);
        RECT r{};
        if (client) {
            GetClientRect(inner, &r);
        } else {
            GetWindowRect(ControlWindow(form, all[1], all[2]), &r);
            MapWindowPoints(nullptr, inner, reinterpret_cast<POINT*>(&r), 2);
        }
        std::string seen = client ? "" : std::to_string(r.left) + " " + std::to_string(r.top) + " ";
        seen += std::to_string(r.right - r.left) + " " + std::to_string(r.bottom - r.top);
        const std::string expected =
            line.substr(line.find(all[client ? 1 : 2]) + all[client ? 1 : 2].size() + 1);
        if (seen != expected)
            throw Failure{all[client ? 1 : 2] + " stands at \"" + seen + "\", not \"" + expected +
                          "\""};
    } else if (verb == "shot") {
        Need(w, 2, "shot NAME");
        Settle();
        Sleep(200);
        WritePpm(outDir_ + "/" + w[1] + ".ppm", Capture(nullptr));
    } else if (verb == "quit") {
        if (WaitForSingleObject(program, 10000) != WAIT_OBJECT_0)
            throw Failure{"the program is still running"};
        DWORD code = 1;
        GetExitCodeProcess(program, &code);
        if (code != 0)
            throw Failure{"the program ended with status " + std::to_string(code)};
    } else {
        throw Failure{"unknown step " + verb};
    }
}

}  // namespace

// What a GUI program answers to an option: a box of the system's (a dialog of class #32770).
int AnswersInBox(const char* path, const char* option, const std::string& expected) {
    std::wstring command = L"\"" + Wide(path) + L"\" " + Wide(option);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "walk: cannot start %s (error %lu)\n", path, GetLastError());
        return 1;
    }
    programId = process.dwProcessId;
    const std::optional<HWND> box = WaitForWindow(L"#32770", 10000);
    std::string text;
    if (box) {
        // The text of a system box is its dialog item 0xFFFF.
        wchar_t buffer[4096] = {};
        GetDlgItemTextW(*box, 0xFFFF, buffer, 4096);
        text = Narrow(buffer);
        PostMessageW(*box, WM_COMMAND, IDOK, 0);
    }
    DWORD code = 1;
    const bool ended = WaitForSingleObject(process.hProcess, 10000) == WAIT_OBJECT_0;
    if (ended)
        GetExitCodeProcess(process.hProcess, &code);
    else
        TerminateProcess(process.hProcess, 1);
    if (!box || text.compare(0, expected.size(), expected) != 0 || !ended || code != 0) {
        std::fprintf(stderr, "walk: %s answered with %s \"%s\", status %lu, not \"%s\"\n", option,
                     box ? "the box" : "no box", text.c_str(), code, expected.c_str());
        return 1;
    }
    return 0;
}

int Main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--box")
        return AnswersInBox(argv[2], argv[3], argv[4]);
    if (argc < 5) {
        std::fputs("usage: walk PROGRAM OUTDIR SURFACES STEPS... | --box PROGRAM OPTION TEXT\n",
                   stderr);
        return 2;
    }
    std::wstring command = L"\"" + Wide(argv[1]) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "walk: cannot start %s\n", argv[1]);
        return 1;
    }
    programId = process.dwProcessId;
    program = process.hProcess;
    WaitForInputIdle(program, 10000);
    Walker walker(argv[2], argv[3]);
    std::string where;
    try {
        if (!WaitForWindow(L"QuorvelForm", 10000))
            throw Failure{"no window of the program"};
        for (int i = 4; i < argc; ++i) {
            std::ifstream in(argv[i]);
            if (!in)
                throw Failure{std::string("cannot read ") + argv[i]};
            int number = 0;
            for (std::string line; std::getline(in, line);) {
                ++number;
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                if (line.empty() || line[0] == '#')
                    continue;
                where = std::string(argv[i]) + ":" + std::to_string(number) + ": " + line;
                walker.Step(line);
            }
        }
        walker.Finish();
    } catch (const Failure& f) {
        std::fprintf(stderr, "walk: %s\n  at %s\n", f.message.c_str(), where.c_str());
        TerminateProcess(program, 1);
        return 1;
    }
    if (WaitForSingleObject(program, 0) == WAIT_TIMEOUT)
        TerminateProcess(program, 0);
    return 0;
}

// The arguments in UTF-16, as Windows keeps them: a narrow main would get them in the ANSI code
// page, which has no Cyrillic in most locales.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i)
        args.push_back(Narrow(argv[i]));
    std::vector<char*> pointers;
    for (std::string& a : args)
        pointers.push_back(a.data());
    return Main(argc, pointers.data());
}
