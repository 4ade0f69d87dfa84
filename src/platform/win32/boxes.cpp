// Message boxes as the core specifies them: caption, icon, text wrapped at the given width,
// buttons in one centred row in the given order, the default and cancel buttons, the access
// letters. Built by hand rather than with MessageBoxW, whose buttons, order and keys are fixed.
#include <algorithm>
#include <vector>

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/win32/win32backend.h"

namespace win32backend {

namespace {

// Without WS_VISIBLE the box stays hidden until its children exist. The same two style values go
// to AdjustWindowRectEx and CreateWindowExW, which keeps the client area at the computed size.
constexpr DWORD kBoxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kBoxExStyle = WS_EX_DLGMODALFRAME | WS_EX_TOPMOST;
// Layout pixels at scale 1; each passes through px() before it is used.
constexpr int kMargin = 12, kIconSize = 32, kIconGap = 12, kRowGap = 14, kButtonGap = 6;

// State of one box, living on the stack of RunMessageBox for the length of the call. The spec is
// borrowed, and buttons[i] is the window of spec->buttons[i], so the order must match.
struct RunningBox {
    const backend::BoxSpec* spec = nullptr;
    HWND hwnd = nullptr;
    std::vector<HWND> buttons;
    // A flag of its own, since any value of result, 0 included, may be a real answer.
    bool answered = false;
    int result = 0;
};
// The innermost box, null when none runs. A nested box saves the outer pointer and puts it back
// when it ends.
RunningBox* running = nullptr;

// Only records the answer; the loop in RunMessageBox sees the flag after the current message and
// takes the window down.
void Answer(RunningBox& box, int result) {
    box.answered = true;
    box.result = result;
}

LRESULT CALLBACK BoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // Null while CreateWindowExW is still sending its messages, as box.hwnd is not yet set, and
    // for an outer box while a nested one runs. Hence the checks below.
    RunningBox* box = running && running->hwnd == hwnd ? running : nullptr;
    switch (msg) {
        case WM_COMMAND:
            if (box && HIWORD(wp) == BN_CLICKED) {
                // The buttons are created without ids, so the handle in lParam tells them apart,
                // and its position gives the index into the spec.
                const auto it =
                    std::find(box->buttons.begin(), box->buttons.end(), reinterpret_cast<HWND>(lp));
                if (it != box->buttons.end())
                    Answer(*box, box->spec->buttons[std::size_t(it - box->buttons.begin())].result);
                return 0;
            }
            break;
        case WM_CLOSE:
            // The close box and Alt+F4 answer as Escape does.
            if (box)
                Answer(*box, box->spec->cancelResult);
            // Not passed on to DefWindowProcW, which would destroy the window before the disabled
            // ones are enabled again.
            return 0;
        case WM_HELP:
            return TRUE;  // a box has no help
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// DT_CALCRECT measures without drawing, so the font that counts is the one selected into dc
// beforehand.
SIZE TextExtent(HDC dc, const std::wstring& text, int wrap, UINT format) {
    RECT r{0, 0, wrap, 0};
    DrawTextW(dc, text.c_str(), int(text.size()), &r, format | DT_CALCRECT);
    return {r.right, r.bottom};
}

// The caption's room in the title bar, beside the close box.
int CaptionRoom(HDC dc, const std::wstring& caption) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
    HGDIOBJ old = SelectObject(dc, font);
    const SIZE s = TextExtent(dc, caption, 0, DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    DeleteObject(font);
    return s.cx + 2 * GetSystemMetrics(SM_CXSIZE) + 24;
}

wchar_t Upper(wchar_t c) {
    // CharUpperW takes a single character in the pointer's low word.
    return wchar_t(reinterpret_cast<ULONG_PTR>(
        CharUpperW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(c)))));
}

// Moves the focus between the buttons, as Tab and the arrow keys do.
void FocusNeighbour(RunningBox& box, int step) {
    // With no button focused the step counts from the default one. C++ remainders keep the sign,
    // so n is added back: from button 0 of 3, step -1 gives (-1 % 3 + 3) % 3 = 2, the last.
    const int n = int(box.buttons.size());
    if (n == 0)
        return;
    const auto it = std::find(box.buttons.begin(), box.buttons.end(), GetFocus());
    const int at =
        it == box.buttons.end() ? box.spec->defaultButton : int(it - box.buttons.begin());
    SetFocus(box.buttons[std::size_t(((at + step) % n + n) % n)]);
}

// The box's keys; true when answered here.
bool BoxKey(RunningBox& box, const MSG& msg) {
    // True makes the loop drop the message, so it is neither translated nor dispatched.
    // WM_SYSKEYDOWN is the form a key takes while Alt is held.
    const backend::BoxSpec& spec = *box.spec;
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
        switch (msg.wParam) {
            case VK_ESCAPE:
                Answer(box, spec.cancelResult);
                return true;
            case VK_RETURN: {
                // The focused button, else the default one.
                const auto it = std::find(box.buttons.begin(), box.buttons.end(), GetFocus());
                const int at =
                    it != box.buttons.end() ? int(it - box.buttons.begin()) : spec.defaultButton;
                // A default index outside the list gives no answer, though the key is still
                // consumed.
                if (at >= 0 && at < int(spec.buttons.size()))
                    Answer(box, spec.buttons[std::size_t(at)].result);
                return true;
            }
            case VK_TAB:
                FocusNeighbour(box, (GetKeyState(VK_SHIFT) & 0x8000) ? -1 : 1);
                return true;
            case VK_LEFT:
            case VK_UP:
                FocusNeighbour(box, -1);
                return true;
            case VK_RIGHT:
            case VK_DOWN:
                FocusNeighbour(box, 1);
                return true;
            case VK_F1:
                return true;
        }
        // Other keys go on to TranslateMessage, which posts the WM_CHAR or WM_SYSCHAR matched
        // below.
        return false;
    }
    if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
        // The access letter answers with Alt and alone, as on the classic desktop.
        const wchar_t typed = wchar_t(msg.wParam);
        for (std::size_t i = 0; i < spec.buttons.size(); ++i) {
            const std::wstring letter = Wide(AccessLetter(spec.buttons[i].caption));
            // Compared without regard to case; when two captions share a letter, the first button
            // wins.
            if (letter.size() == 1 && Upper(letter[0]) == Upper(typed)) {
                Answer(box, spec.buttons[i].result);
                return true;
            }
        }
        // An unmatched character typed with Alt is swallowed, which keeps it from the menu
        // handling of DefWindowProcW; one typed without Alt goes on to the focused control.
        return msg.message == WM_SYSCHAR;
    }
    return false;
}

// The windows a box disables while it runs: every other one of ours that is showing and enabled.
BOOL CALLBACK CollectEnabled(HWND w, LPARAM list) {
    // Windows already disabled are left out, so a nested box does not enable what an outer box
    // still holds disabled. Reads running, whose hwnd must be set by then.
    if (w != running->hwnd && IsWindowVisible(w) && IsWindowEnabled(w))
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(w);
    return TRUE;
}

LPCWSTR IconResource(backend::BoxIcon icon) {
    switch (icon) {
        case backend::BoxIcon::Warning:
            return IDI_WARNING;
        case backend::BoxIcon::Stop:
            return IDI_ERROR;
        case backend::BoxIcon::Information:
            return IDI_INFORMATION;
        case backend::BoxIcon::Question:
            return IDI_QUESTION;
        case backend::BoxIcon::None:
            break;
    }
    // Null means no icon: RunMessageBox then reserves no room and creates no icon control.
    return nullptr;
}

}  // namespace

void RegisterBoxClass() {
    RegisterWindowClass(L"QuorvelBox", BoxProc, IDC_ARROW, GetSysColorBrush(COLOR_BTNFACE));
}

// Measures everything first, as the window's size must be known at creation, then builds the box
// hidden, disables the other windows and runs its own message loop until there is an answer. Boxes
// may nest, because a message dispatched here can open another.
int RunMessageBox(const backend::BoxSpec& spec) {
    const double scale = ScaleOf(nullptr);
    const auto px = [scale](int v) { return Scaled(v, scale); };
    HFONT font = MessageFont(scale);
    const std::wstring caption = Wide(spec.caption);
    const std::wstring text = Wide(spec.text);

    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    const UINT textFormat = DT_NOPREFIX | DT_EXPANDTABS | DT_WORDBREAK | DT_EDITCONTROL;
    // Measured first with practically no limit, so that short text keeps its natural width; only
    // text wider than wrapWidth is measured again, wrapped.
    SIZE textSize = TextExtent(dc, text, 100000, textFormat);
    if (textSize.cx > px(spec.wrapWidth))
        textSize = TextExtent(dc, text, px(spec.wrapWidth), textFormat);
    std::vector<int> widths;
    int row = 0;
    for (const backend::BoxButton& b : spec.buttons) {
        const SIZE s = TextExtent(dc, Wide(b.caption), 0, DT_SINGLELINE);
        // buttonWidth is a minimum. At scale 1, with a buttonWidth of 75, a caption 70 wide gives
        // max(75, 70 + 16) = 86.
        widths.push_back(std::max(px(spec.buttonWidth), int(s.cx) + px(16)));
        row += widths.back();
    }
    // One gap fewer than buttons; max keeps an empty list from giving a negative width. Widths 75,
    // 75 and 86 make 236 + 2 * 6 = 248.
    row += px(kButtonGap) * std::max(0, int(spec.buttons.size()) - 1);
    const int captionRoom = CaptionRoom(dc, caption);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);

    const LPCWSTR iconId = IconResource(spec.icon);
    const int iconRoom = iconId ? px(kIconSize) + px(kIconGap) : 0;
    const int topHeight = std::max<int>(textSize.cy, iconId ? px(kIconSize) : 0);
    // The widest of the three decides. The margins come off captionRoom because clientW adds them
    // again: at scale 1, contents of 244, a row of 248 and a caption room of 300 give 276, and a
    // client width of 300.
    const int inner = std::max({iconRoom + int(textSize.cx), row, captionRoom - 2 * px(kMargin)});
    const int clientW = inner + 2 * px(kMargin);
    const int clientH = 2 * px(kMargin) + topHeight + px(kRowGap) + px(spec.buttonHeight);
    RECT frame{0, 0, clientW, clientH};
    // Grows the rectangle outwards from the client area, so left and top may turn negative; hence
    // the subtraction below.
    AdjustWindowRectEx(&frame, kBoxStyle, FALSE, kBoxExStyle);
    const TPoint size{frame.right - frame.left, frame.bottom - frame.top};
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const TPoint at = backend::PlaceBox(
        size, {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)},
        {work.left, work.top, work.right, work.bottom});

    // Owned by the active form's window, it stays above it; every other window of ours waits.
    TForm* active = Application ? Application->ActiveForm() : nullptr;
    // Realized is tested before FormWindowOf is asked for a handle; without a visible form the
    // hidden application window is the owner.
    HWND owner = active && FormSeam::Realized(*active) && IsWindowVisible(FormWindowOf(*active))
                     ? FormWindowOf(*active)
                     : AppWindow();
    RunningBox box;
    box.spec = &spec;
    RunningBox* outer = running;
    running = &box;
    box.hwnd = CreateWindowExW(kBoxExStyle, L"QuorvelBox", caption.c_str(), kBoxStyle, at.X, at.Y,
                               size.X, size.Y, owner, nullptr, Instance(), nullptr);
    SetWindowTextW(box.hwnd, caption.c_str());
    if (iconId) {
        HWND icon =
            CreateWindowExW(0, L"STATIC", Wide(String(backend::IconName(spec.icon))).c_str(),
                            WS_CHILD | WS_VISIBLE | SS_ICON, px(kMargin), px(kMargin),
                            px(kIconSize), px(kIconSize), box.hwnd, nullptr, Instance(), nullptr);
        // A stock icon of the system, loaded with a null instance and shared, so it is not
        // destroyed here.
        SendMessageW(icon, STM_SETICON, WPARAM(LoadIconW(nullptr, iconId)), 0);
    }
    // Centres text lower than the icon: at scale 1, 16 high beside 32 starts at 12 + (32 - 16) / 2
    // = 20. Taller text starts at the margin.
    const int textTop = px(kMargin) + (topHeight - int(textSize.cy)) / 2;
    // SS_NOPREFIX and SS_EDITCONTROL mirror the DT_ flags used for measuring, and the font is the
    // same, so that lines break where they were measured.
    HWND label = CreateWindowExW(0, L"STATIC", text.c_str(),
                                 WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL,
                                 px(kMargin) + iconRoom, textTop, textSize.cx + 1, textSize.cy,
                                 box.hwnd, nullptr, Instance(), nullptr);
    SendMessageW(label, WM_SETFONT, WPARAM(font), FALSE);
    int x = (clientW - row) / 2;
    const int y = clientH - px(kMargin) - px(spec.buttonHeight);
    for (std::size_t i = 0; i < spec.buttons.size(); ++i) {
        const bool isDefault = int(i) == spec.defaultButton;
        HWND b = CreateWindowExW(
            0, L"BUTTON", Wide(spec.buttons[i].caption).c_str(),
            WS_CHILD | WS_VISIBLE | WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), x,
            y, widths[i], px(spec.buttonHeight), box.hwnd, nullptr, Instance(), nullptr);
        SendMessageW(b, WM_SETFONT, WPARAM(font), FALSE);
        box.buttons.push_back(b);
        x += widths[i] + px(kButtonGap);
    }

    std::vector<HWND> disabled;
    // Comes after running and box.hwnd are set, or the box would collect and disable itself. The
    // list is kept so that exactly these windows are enabled again.
    EnumThreadWindows(GetCurrentThreadId(), CollectEnabled, LPARAM(&disabled));
    for (HWND w : disabled)
        EnableWindow(w, FALSE);
    ShowWindow(box.hwnd, SW_SHOWNORMAL);
    SetForegroundWindow(box.hwnd);
    if (spec.defaultButton >= 0 && spec.defaultButton < int(box.buttons.size()))
        SetFocus(box.buttons[std::size_t(spec.defaultButton)]);

    MSG msg;
    bool quit = false;
    while (!box.answered) {
        // Zero is WM_QUIT and -1 an error; either ends the box with the cancel result.
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
            quit = true;
            box.result = spec.cancelResult;
            break;
        }
        // Only keys meant for the box or its children are intercepted; messages for other windows
        // are dispatched as usual, so they go on painting.
        if ((msg.hwnd == box.hwnd || IsChild(box.hwnd, msg.hwnd)) && BoxKey(box, msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // Done before DestroyWindow: with the owner still disabled, Windows would activate some other
    // window, perhaps another program's. A window may have been destroyed meanwhile, hence
    // IsWindow.
    for (HWND w : disabled)
        if (IsWindow(w))
            EnableWindow(w, TRUE);
    running = outer;
    DestroyWindow(box.hwnd);
    // This loop took the WM_QUIT, so it is posted again with its exit code for the loop outside to
    // end too.
    if (quit)
        PostQuitMessage(int(msg.wParam));
    return box.result;
}

// Fonts are made on first use and kept in a static table by weight and scale; callers share the
// handle and must not delete it.
HFONT MessageFont(double scale, bool bold) {
    static HFONT made[2][8] = {};
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    // One slot for each quarter of scale: 1.0 gives 0, 1.5 gives 6 - 4 = 2. The clamp keeps the
    // index inside the table.
    const int slot = std::clamp(int(scale * 4) - 4, 0, 7);
    HFONT& f = made[bold][slot];
    if (!f) {
        // Face and character set stay the user's; only height and weight are replaced. A negative
        // lfHeight asks for character height, not cell height.
        LOGFONTW lf = metrics.lfMessageFont;
        // The message font at 96 dpi is given in the system's pixels; ours follow the scale.
        lf.lfHeight = -Scaled(12, scale);
        lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
        f = CreateFontIndirectW(&lf);
    }
    return f;
}

}  // namespace win32backend
