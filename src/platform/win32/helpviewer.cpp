// Our small help viewer: a window of its own with the topic's title, its text and a close button.
// The text is painted here, line by line in a scrolling window: a multi-line EDIT is not used,
// as Wine's faults inside gdi32 on a long Cyrillic text in one.
#include <algorithm>
#include <vector>

#include "platform/forms.h"
#include "platform/help.h"
#include "platform/input.h"
#include "platform/win32/win32backend.h"

namespace win32backend {

namespace {

// Sizes are in layout pixels and pass through Scaled before use. kWidth and kHeight are the client
// area, to which MakeViewer adds the frame.
constexpr int kWidth = 520, kHeight = 400, kMargin = 9, kButtonW = 75, kButtonH = 23;

// State of the single viewer window, shared by both window procedures. The handles stay null until
// the first ShowHelpViewer; after that the same windows are filled again for each topic.
struct Viewer {
    HWND hwnd = nullptr, title = nullptr, text = nullptr, close = nullptr;
    std::vector<std::wstring> lines;
    std::vector<int> tops;  // each line's top in the text, for the view's width; then the end
    int width = 0;          // the width `tops` is for
    int scroll = 0;
    double scale = 1;
};
Viewer viewer;

// Used both for measuring in LayOut and for drawing in WM_PAINT. With different flags the text
// would wrap at other places than the heights in `tops` allow for. DT_NOPREFIX keeps an ampersand
// as plain text.
constexpr UINT kLineFormat = DT_NOPREFIX | DT_EXPANDTABS | DT_WORDBREAK | DT_EDITCONTROL;

// Measures each line wrapped to `width` and rebuilds `tops`. It has to run again whenever `lines`
// or the width changes, since painting indexes both vectors together.
void LayOut(int width) {
    HDC dc = GetDC(viewer.text);
    HGDIOBJ old = SelectObject(dc, MessageFont(viewer.scale));
    // Starts with 0 and gains one entry a line, so it ends one longer than `lines`: heights 16, 32
    // and 16 give 0, 16, 48, 64.
    viewer.tops.assign(1, 0);
    for (const std::wstring& line : viewer.lines) {
        RECT r{0, 0, width, 0};
        int h = 0;
        // DrawTextW has nothing to measure in an empty string, so a blank line takes the font's
        // height; otherwise the gaps between paragraphs would vanish.
        if (line.empty()) {
            TEXTMETRICW tm{};
            GetTextMetricsW(dc, &tm);
            h = tm.tmHeight;
        } else {
            // With DT_CALCRECT nothing is drawn; the result is the height of the line after
            // wrapping.
            h = DrawTextW(dc, line.c_str(), int(line.size()), &r, kLineFormat | DT_CALCRECT);
        }
        viewer.tops.push_back(viewer.tops.back() + h);
    }
    SelectObject(dc, old);
    ReleaseDC(viewer.text, dc);
    // Remembered so that WM_SIZE can tell a change of width from a change of height alone.
    viewer.width = width;
}

// Brings the scroll position into range and the bar into step with it. Callers may leave any value
// in viewer.scroll and rely on the clamp here.
void UpdateScrollBar() {
    RECT r{};
    GetClientRect(viewer.text, &r);
    const int total = viewer.tops.empty() ? 0 : viewer.tops.back();
    // The last position puts the text's end at the bottom of the view: 1000 pixels of text in a
    // view of 300 stop at 700. Text shorter than the view stays at 0.
    viewer.scroll = std::clamp(viewer.scroll, 0, std::max(0, total - int(r.bottom)));
    // The range is inclusive, hence total - 1. The page is the view's height, so Windows sizes the
    // thumb by it and hides the bar when the whole text fits.
    SCROLLINFO si{
        sizeof(si),    SIF_ALL, 0, std::max(0, total - 1), UINT(std::max<LONG>(1, r.bottom)),
        viewer.scroll, 0};
    SetScrollInfo(viewer.text, SB_VERT, &si, TRUE);
}

// Stacks the title, the text and the button, the text taking what the others leave. At scale 1 in
// a client area of 520 by 400, a titled topic has its text at 35, the button at 368 and 327 pixels
// of text between them; without a title the text starts at 9.
void PlaceParts() {
    RECT r{};
    GetClientRect(viewer.hwnd, &r);
    const auto px = [](int v) { return Scaled(v, viewer.scale); };
    int top = px(kMargin);
    // The title is read back from its window, so its text must be set before this runs.
    const bool titled = GetWindowTextLengthW(viewer.title) > 0;
    ShowWindow(viewer.title, titled ? SW_SHOWNA : SW_HIDE);
    if (titled) {
        MoveWindow(viewer.title, px(kMargin), top, r.right - 2 * px(kMargin), px(20), TRUE);
        top += px(20) + px(6);
    }
    const int buttonTop = r.bottom - px(kMargin) - px(kButtonH);
    // A window dragged very low would give a negative height, so it stops at 0. A change of size
    // here sends WM_SIZE to TextProc, which lays the text out.
    MoveWindow(viewer.text, px(kMargin), top, r.right - 2 * px(kMargin),
               std::max(0, buttonTop - px(6) - top), TRUE);
    MoveWindow(viewer.close, r.right - px(kMargin) - px(kButtonW), buttonTop, px(kButtonW),
               px(kButtonH), TRUE);
}

// Hides the window and keeps it, so the next topic skips MakeViewer. The close box, the button,
// Escape and Enter all end here, which is how the core hears of each.
void CloseViewer() {
    ShowWindow(viewer.hwnd, SW_HIDE);
    input::HelpClosed();
}

LRESULT CALLBACK ViewerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        // Answered here because DefWindowProcW would destroy the window.
        case WM_CLOSE:
            CloseViewer();
            return 0;
        case WM_SIZE:
            PlaceParts();
            return 0;
        case WM_COMMAND:
            // The button was created without an id of its own, so it is known by its handle.
            if (reinterpret_cast<HWND>(lp) == viewer.close && HIWORD(wp) == BN_CLICKED) {
                CloseViewer();
                return 0;
            }
            break;
        // The title is a STATIC control; this brush is the one the viewer's class has as
        // background, so the label shows no box around it.
        case WM_CTLCOLORSTATIC:
            SetBkMode(reinterpret_cast<HDC>(wp), TRANSPARENT);
            return LRESULT(GetSysColorBrush(COLOR_BTNFACE));
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK TextProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_SIZE: {
            // Leaves 4 layout pixels free on each side, matching `pad` in WM_PAINT and the width
            // in ShowHelpViewer.
            const int w = LOWORD(lp) - Scaled(8, viewer.scale);
            // A new height moves no line break, so only a new width costs a fresh measuring.
            if (w != viewer.width)
                LayOut(std::max(1, w));
            UpdateScrollBar();
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        case WM_VSCROLL: {
            SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
            GetScrollInfo(hwnd, SB_VERT, &si);
            int pos = si.nPos;
            const int line = Scaled(14, viewer.scale);
            switch (LOWORD(wp)) {
                case SB_LINEUP:
                    pos -= line;
                    break;
                case SB_LINEDOWN:
                    pos += line;
                    break;
                case SB_PAGEUP:
                    pos -= int(si.nPage);
                    break;
                case SB_PAGEDOWN:
                    pos += int(si.nPage);
                    break;
                case SB_THUMBTRACK:
                case SB_THUMBPOSITION:
                    // Read from the scroll info, as the message itself carries only 16 bits of the
                    // position.
                    pos = si.nTrackPos;
                    break;
                case SB_TOP:
                    pos = 0;
                    break;
                case SB_BOTTOM:
                    // Lies past the last valid position; the clamp in UpdateScrollBar brings it
                    // back, for instance from 999 to 700.
                    pos = si.nMax;
                    break;
            }
            viewer.scroll = pos;
            UpdateScrollBar();
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        // Goes by the sign of the wheel's delta and sends two line steps, 28 layout pixels
        // together.
        case WM_MOUSEWHEEL:
            SendMessageW(hwnd, WM_VSCROLL, GET_WHEEL_DELTA_WPARAM(wp) > 0 ? SB_LINEUP : SB_LINEDOWN,
                         0);
            SendMessageW(hwnd, WM_VSCROLL, GET_WHEEL_DELTA_WPARAM(wp) > 0 ? SB_LINEUP : SB_LINEDOWN,
                         0);
            return 0;
        // The keys become scroll messages, so they share the steps and the clamping of WM_VSCROLL.
        case WM_KEYDOWN:
            switch (wp) {
                case VK_UP:
                    SendMessageW(hwnd, WM_VSCROLL, SB_LINEUP, 0);
                    return 0;
                case VK_DOWN:
                    SendMessageW(hwnd, WM_VSCROLL, SB_LINEDOWN, 0);
                    return 0;
                case VK_PRIOR:
                    SendMessageW(hwnd, WM_VSCROLL, SB_PAGEUP, 0);
                    return 0;
                case VK_NEXT:
                    SendMessageW(hwnd, WM_VSCROLL, SB_PAGEDOWN, 0);
                    return 0;
                case VK_HOME:
                    SendMessageW(hwnd, WM_VSCROLL, SB_TOP, 0);
                    return 0;
                case VK_END:
                    SendMessageW(hwnd, WM_VSCROLL, SB_BOTTOM, 0);
                    return 0;
            }
            break;
        // A window class of our own takes no focus on a click unless it asks, and without focus
        // the scroll keys would not arrive.
        case WM_LBUTTONDOWN:
            SetFocus(hwnd);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            HGDIOBJ old = SelectObject(dc, MessageFont(viewer.scale));
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            const int pad = Scaled(4, viewer.scale);
            // Only the lines the painted area meets.
            const auto first = std::upper_bound(viewer.tops.begin(), viewer.tops.end(),
                                                viewer.scroll + int(ps.rcPaint.top) - pad);
            for (std::size_t i = first == viewer.tops.begin()
                                     ? 0
                                     : std::size_t(first - viewer.tops.begin() - 1);
                 i < viewer.lines.size(); ++i) {
                const int top = viewer.tops[i] - viewer.scroll + pad;
                // The tops never decrease, so no later line can meet the painted area either.
                if (top > ps.rcPaint.bottom)
                    break;
                RECT r{pad, top, pad + viewer.width, viewer.tops[i + 1] - viewer.scroll + pad};
                const std::wstring& line = viewer.lines[i];
                DrawTextW(dc, line.c_str(), int(line.size()), &r, kLineFormat);
            }
            SelectObject(dc, old);
            EndPaint(hwnd, &ps);
            return 0;
        }
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// Escape closes the viewer; Tab moves between the text and the button.
LRESULT CALLBACK CloseKeys(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
    if (msg == WM_KEYDOWN && wp == VK_ESCAPE) {
        CloseViewer();
        return 0;
    }
    if (msg == WM_KEYDOWN && wp == VK_TAB) {
        SetFocus(hwnd == viewer.close ? viewer.text : viewer.close);
        return 0;
    }
    // A push button answers Space by itself; Enter is normally the dialog manager's work, and this
    // window is not a dialog.
    if (msg == WM_KEYDOWN && wp == VK_RETURN && hwnd == viewer.close) {
        CloseViewer();
        return 0;
    }
    // Has a dialog-style message loop leave Tab, Enter and Escape to this procedure.
    if (msg == WM_GETDLGCODE)
        return DLGC_WANTALLKEYS;
    return DefSubclassProc(hwnd, msg, wp, lp);
}

// Builds the window hidden, with children of zero size that PlaceParts then arranges. The scale
// comes first, since the sizes and fonts below depend on it.
void MakeViewer() {
    viewer.scale = ScaleOf(nullptr);
    const auto px = [](int v) { return Scaled(v, viewer.scale); };
    RECT frame{0, 0, px(kWidth), px(kHeight)};
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN;
    // Grows the client size by the frame; left and top may turn negative, so the window's size is
    // taken as differences.
    AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME);
    viewer.hwnd = CreateWindowExW(WS_EX_DLGMODALFRAME, L"QuorvelHelp", L"", style, CW_USEDEFAULT,
                                  CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                                  nullptr, nullptr, Instance(), nullptr);
    viewer.title = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0,
                                   viewer.hwnd, nullptr, Instance(), nullptr);
    SendMessageW(viewer.title, WM_SETFONT, WPARAM(MessageFont(viewer.scale * 1.25, true)), FALSE);
    viewer.text = CreateWindowExW(WS_EX_CLIENTEDGE, L"QuorvelHelpText", L"",
                                  WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP, 0, 0, 0, 0,
                                  viewer.hwnd, nullptr, Instance(), nullptr);
    viewer.close = CreateWindowExW(0, L"BUTTON", Wide(kHelpCloseCaption).c_str(),
                                   WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0,
                                   viewer.hwnd, nullptr, Instance(), nullptr);
    SendMessageW(viewer.close, WM_SETFONT, WPARAM(MessageFont(viewer.scale)), FALSE);
    SetWindowSubclass(viewer.text, CloseKeys, 1, 0);
    SetWindowSubclass(viewer.close, CloseKeys, 1, 0);
    PlaceParts();
}

// Centred over its owner window, inside the work area.
void PlaceOver(HWND owner) {
    RECT over{}, mine{}, work{};
    GetWindowRect(owner, &over);
    GetWindowRect(viewer.hwnd, &mine);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int w = mine.right - mine.left, h = mine.bottom - mine.top;
    // An owner from 100 to 900 and a viewer 500 wide give 250. The inner max keeps clamp's bounds
    // in order when the viewer is wider than the work area; it then starts at the left edge.
    const int x = std::clamp(int((over.left + over.right - w) / 2), int(work.left),
                             std::max(int(work.left), int(work.right - w)));
    const int y = std::clamp(int((over.top + over.bottom - h) / 2), int(work.top),
                             std::max(int(work.top), int(work.bottom - h)));
    SetWindowPos(viewer.hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The viewer's lines: no longer than a viewer lays out whole.
std::vector<std::wstring> LinesOf(const String& text) {
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    // With <= an empty text still gives one empty line, and a text ending in a line break gives an
    // empty last one.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == String::npos)
            end = text.size();
        std::wstring line = Wide(text.substr(start, end - start));
        while (line.size() > kMaxHelpLineChars) {
            // Cuts after the last space within the limit, so the space stays with the piece before
            // it. With no such space, or only a leading one, the line is cut at the limit itself.
            std::size_t cut = line.rfind(L' ', kMaxHelpLineChars);
            cut = cut == std::wstring::npos || cut == 0 ? kMaxHelpLineChars : cut + 1;
            lines.push_back(line.substr(0, cut));
            line.erase(0, cut);
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

}  // namespace

void RegisterHelpClasses() {
    // MakeViewer creates windows of both classes, so this must run before the first
    // ShowHelpViewer.
    RegisterWindowClass(L"QuorvelHelp", ViewerProc, IDC_ARROW, GetSysColorBrush(COLOR_BTNFACE));
    RegisterWindowClass(L"QuorvelHelpText", TextProc, IDC_IBEAM, GetSysColorBrush(COLOR_WINDOW));
}

void ShowHelpViewer(TForm* owner, const HelpTopic& topic) {
    if (!viewer.hwnd)
        MakeViewer();
    SetWindowTextW(viewer.hwnd, Wide(HelpViewerCaption(topic)).c_str());
    // The label has room for one line, so the title ends at its first line break; without one,
    // find gives npos and substr keeps it whole.
    SetWindowTextW(viewer.title, Wide(topic.title.substr(0, topic.title.find('\n'))).c_str());
    // Assistive technology and tools read the topic as the text window's name.
    SetWindowTextW(viewer.text, Wide(topic.text).c_str());
    viewer.lines = LinesOf(topic.text);
    viewer.scroll = 0;
    // Marks the old layout as stale, so that a WM_SIZE sent during PlaceParts measures the new
    // lines.
    viewer.width = 0;
    PlaceParts();
    RECT r{};
    GetClientRect(viewer.text, &r);
    // Needed even after PlaceParts: when the text window keeps its size, no WM_SIZE comes and
    // `tops` would still describe the previous topic.
    LayOut(std::max(1, int(r.right) - Scaled(8, viewer.scale)));
    UpdateScrollBar();
    InvalidateRect(viewer.text, nullptr, TRUE);
    HWND ownerWindow = owner && FormSeam::Realized(*owner) ? FormWindowOf(*owner) : nullptr;
    // Tied to its owner, it stays above it. Opened over its owner; once open, it stays where the
    // user has put it.
    SetWindowLongPtrW(viewer.hwnd, GWLP_HWNDPARENT, LONG_PTR(ownerWindow));
    // Asked before ShowWindow, which would make the answer true each time.
    if (ownerWindow && !IsWindowVisible(viewer.hwnd))
        PlaceOver(ownerWindow);
    ShowWindow(viewer.hwnd, SW_SHOW);
    SetForegroundWindow(viewer.hwnd);
    SetFocus(viewer.text);
}

}  // namespace win32backend
