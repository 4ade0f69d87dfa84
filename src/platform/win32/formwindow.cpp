// A form's top-level window: the classic frame with a close box only, the menu bar, the host
// area in the form's colour, the client window that shows the surface and holds the controls,
// and the scroll bars the core asks for.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/forms.h"
#include "platform/input.h"
#include "platform/win32/win32backend.h"

namespace win32backend {

namespace {

// Used both to create the frame and to work out its outer size in Place, so the two agree.
// WS_CLIPCHILDREN keeps the background fill off the client and the scroll bars.
constexpr DWORD kFormStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_APPWINDOW;

// Shared by all forms and true only while MoveFocus or Activate is calling the window system. This
// works because the focus and activation messages are sent before those calls return.
// CoreMovesFocus shows it to the controls' window procedure.
bool coreMovesFocus = false;

// Focus moved by the core's word; the window system's report of it is then not passed back.
void MoveFocus(HWND to) {
    coreMovesFocus = true;
    SetFocus(to);
    coreMovesFocus = false;
}

// The form behind a window of ours, or nullptr.
TForm* FormOf(HWND window);

class Win32Window;
// Gives nullptr before WM_NCCREATE has stored the pointer and after the destructor has cleared it.
// Use it only on windows of the form and client classes.
Win32Window* WindowFrom(HWND hwnd) {
    return reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// Owns the frame, the client, both scroll bars, the menu bar and the background brush of one form.
// Positions and sizes are kept in the core's unscaled units and scaled only when handed to Win32,
// so a change of scale needs no change to the stored layout.
class Win32Window : public backend::Window {
  public:
    explicit Win32Window(TForm& form) : form_(form) {
        const FormProps& p = FormSeam::Props(form);
        brush_ = CreateSolidBrush(Colorref(p.Color));
        // The scale of the screen the window is made on; WM_DPICHANGED brings a new one.
        scale_ = ScaleOf(nullptr);
        // The size is a placeholder until Place is called. Passing this lets PartProc attach the
        // object to the window.
        hwnd_ = CreateWindowExW(kFormExStyle, L"QuorvelForm", Wide(p.Caption).c_str(), kFormStyle,
                                CW_USEDEFAULT, CW_USEDEFAULT, 100, 100, nullptr, nullptr,
                                Instance(), this);
        const TPoint c = FormSeam::DesignClientSize(form);
        // A first layout without scroll bars: with a border of 4 and a client of 300 by 200 the
        // client rectangle is (4, 4, 304, 204).
        layout_.client = {p.BorderWidth, p.BorderWidth, p.BorderWidth + c.X, p.BorderWidth + c.Y};
        client_ = CreateWindowExW(0, L"QuorvelClient", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                  Scaled(p.BorderWidth, scale_), Scaled(p.BorderWidth, scale_),
                                  Scaled(c.X, scale_), Scaled(c.Y, scale_), hwnd_, nullptr,
                                  Instance(), this);
        SetName(hwnd_, p.Name);
        // Both bars start hidden and without size; PlaceParts positions and shows them when the
        // layout asks for them.
        hbar_ = CreateWindowExW(0, L"SCROLLBAR", L"", WS_CHILD | SBS_HORZ, 0, 0, 0, 0, hwnd_,
                                nullptr, Instance(), nullptr);
        vbar_ = CreateWindowExW(0, L"SCROLLBAR", L"", WS_CHILD | SBS_VERT, 0, 0, 0, 0, hwnd_,
                                nullptr, Instance(), nullptr);
    }
    ~Win32Window() override {
        // A menu attached to a window is destroyed with it, so only an unattached one is destroyed
        // by hand.
        if (menu_ && !GetMenu(hwnd_))
            DestroyMenu(menu_);
        DropName(hwnd_);
        // Cleared before DestroyWindow, so the messages it sends go to DefWindowProcW and not into
        // an object that is being destroyed.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        SetWindowLongPtrW(client_, GWLP_USERDATA, 0);
        // Takes the client, the scroll bars and any control windows still in them along.
        DestroyWindow(hwnd_);
        DeleteObject(brush_);
    }

    // Takes the outer frame's position but the size of the area inside it, and works out the outer
    // size from that.
    void Place(TPoint framePos, TPoint hostSize) override {
        host_ = hostSize;
        RECT r{0, 0, Scaled(hostSize.X, scale_), Scaled(hostSize.Y, scale_)};
        // The menu row is counted only once FinishLayout has built the menu.
        AdjustWindowRectEx(&r, kFormStyle, menu_ != nullptr, kFormExStyle);
        const int w = r.right - r.left, h = r.bottom - r.top;
        SetWindowPos(hwnd_, nullptr, Scaled(framePos.X, scale_), Scaled(framePos.Y, scale_), w, h,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        // A menu bar broken into two rows takes more than AdjustWindowRectEx allows for.
        RECT client{};
        GetClientRect(hwnd_, &client);
        // Adds what is missing in height: if 400 pixels were wanted and a wrapped menu left 380,
        // the window grows by 20.
        if (client.bottom != Scaled(hostSize.Y, scale_))
            SetWindowPos(hwnd_, nullptr, 0, 0, w, h + Scaled(hostSize.Y, scale_) - client.bottom,
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    }
    void Show() override { ShowWindow(hwnd_, SW_SHOWNA); }
    void Hide() override { ShowWindow(hwnd_, SW_HIDE); }
    void Activate(TControl* focus) override {
        // These calls send activation and focus messages at once; the flag keeps them from being
        // reported as the user's doing. ShowFocus sets the flag again for its own move.
        coreMovesFocus = true;
        SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(hwnd_);
        SetActiveWindow(hwnd_);
        coreMovesFocus = false;
        ShowFocus(focus);
    }
    // With no control to focus, the frame itself takes it, so key messages still reach a window
    // from which FormOf finds the form.
    void ShowFocus(TControl* focus) override { MoveFocus(focus ? ControlWindowOf(*focus) : hwnd_); }
    void CloseMenus() override {
        if (GetMenu(hwnd_))
            EndMenu();
    }
    void SurfaceChanged(const TRect& r) override {
        // One pixel more on each side, because a core pixel can reach into a device pixel outside
        // the rounded edges. At scale 1.5, Left 3 rounds to 5, yet its pixel begins at 4.5 and
        // touches device pixel 4.
        RECT dirty{Scaled(r.Left, scale_) - 1, Scaled(r.Top, scale_) - 1,
                   Scaled(r.Right, scale_) + 1, Scaled(r.Bottom, scale_) + 1};
        // The painted controls' stand-ins over it show its pixels too.
        RedrawWindow(client_, &dirty, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
    void ApplyLayout(const backend::ClientLayout& l) override {
        // Remembered, because WM_DPICHANGED places the same layout again at the new scale.
        layout_ = l;
        PlaceParts();
    }
    TPoint FramePos() const override {
        RECT r{};
        GetWindowRect(hwnd_, &r);
        return {Unscaled(r.left, scale_), Unscaled(r.top, scale_)};
    }
    // Needs the windows of all the form's controls to exist, since it reorders them. It also sets
    // the menu that Place allows for in the frame's height.
    void FinishLayout(const std::vector<TControl*>& tabOrder) override {
        menu_ = BuildMenuBar(form_, hwnd_);
        if (menu_)
            SetMenu(hwnd_, menu_);
        // The tab order is the core's; the stand-ins lie under every windowed control.
        (void)tabOrder;
        for (TControl* c : form_.AllControls())
            if (!c->Windowed())
                SetWindowPos(ControlWindowOf(*c), HWND_BOTTOM, 0, 0, 0, 0,
                             SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }

    TForm& Form() { return form_; }
    HWND Hwnd() const { return hwnd_; }
    HWND Client() const { return client_; }
    double Scale() const { return scale_; }

    LRESULT FrameMessage(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT ClientMessage(UINT msg, WPARAM wp, LPARAM lp);

  private:
    void PlaceParts() {
        const backend::ClientLayout& l = layout_;
        const double s = scale_;
        const int bar = Scaled(backend::kScrollBarThickness, s);
        MoveWindow(client_, Scaled(l.client.Left, s), Scaled(l.client.Top, s),
                   Scaled(l.client.Right, s) - Scaled(l.client.Left, s),
                   Scaled(l.client.Bottom, s) - Scaled(l.client.Top, s), TRUE);
        // Ranges and positions go to the bars in unscaled units, so Scroll can pass a bar's
        // position to the core as it is.
        SetBar(hbar_, SB_CTL, l.hbar, l.hmax, l.hpage, FormSeam::ScrollPos(form_).X);
        SetBar(vbar_, SB_CTL, l.vbar, l.vmax, l.vpage, FormSeam::ScrollPos(form_).Y);
        // The bars begin at the same scaled edges where the client ends, so rounding leaves no gap
        // between them.
        if (l.hbar)
            MoveWindow(hbar_, Scaled(l.client.Left, s), Scaled(l.client.Bottom, s),
                       Scaled(l.client.Right, s) - Scaled(l.client.Left, s), bar, TRUE);
        if (l.vbar)
            MoveWindow(vbar_, Scaled(l.client.Right, s), Scaled(l.client.Top, s), bar,
                       Scaled(l.client.Bottom, s) - Scaled(l.client.Top, s), TRUE);
        ShowWindow(hbar_, l.hbar ? SW_SHOWNA : SW_HIDE);
        ShowWindow(vbar_, l.vbar ? SW_SHOWNA : SW_HIDE);
        // Moving the client or hiding a bar uncovers host area, which has to be filled again.
        InvalidateRect(hwnd_, nullptr, TRUE);
    }
    // Win32 lets a bar travel to its maximum minus the page plus 1. With max 100 and page 300 the
    // maximum is set to 399, so the furthest position is 399 - 300 + 1 = 100. SIF_DISABLENOSCROLL
    // greys a bar with nothing to scroll instead of hiding it; visibility is decided in
    // PlaceParts.
    static void SetBar(HWND bar, int which, bool shown, int max, int page, int pos) {
        // The core's range is 0..max for the bar's top-left; Win32's counts the page in.
        SCROLLINFO si{sizeof(si),
                      SIF_ALL | SIF_DISABLENOSCROLL,
                      0,
                      shown ? max + page - 1 : 0,
                      UINT(std::max(1, page)),
                      pos,
                      0};
        SetScrollInfo(bar, which, &si, shown);
    }
    void Scroll(HWND bar, WPARAM request, bool horizontal);

    TForm& form_;
    HWND hwnd_ = nullptr, client_ = nullptr, hbar_ = nullptr, vbar_ = nullptr;
    HMENU menu_ = nullptr;
    HBRUSH brush_ = nullptr;
    backend::ClientLayout layout_;
    TPoint host_;
    double scale_ = 1;
};

// Turns a scroll request into a new position, moves the bar's thumb there and tells the core. One
// switch serves both directions, because the vertical codes, such as SB_LINEUP, have the same
// values as the horizontal ones.
void Win32Window::Scroll(HWND bar, WPARAM request, bool horizontal) {
    const int code = LOWORD(request);
    SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(bar, SB_CTL, &si);
    const int max = horizontal ? layout_.hmax : layout_.vmax;
    const int page = std::max(1, horizontal ? layout_.hpage : layout_.vpage);
    int pos = si.nPos;
    switch (code) {
        case SB_LINELEFT:
            pos -= 8;
            break;
        case SB_LINERIGHT:
            pos += 8;
            break;
        case SB_PAGELEFT:
            pos -= page;
            break;
        case SB_PAGERIGHT:
            pos += page;
            break;
        case SB_THUMBTRACK:
            // Taken from the scroll information because the message itself carries only 16 bits of
            // the position.
            pos = si.nTrackPos;
            break;
        case SB_THUMBPOSITION:
            pos = HIWORD(request);
            break;
        case SB_LEFT:
            pos = 0;
            break;
        case SB_RIGHT:
            pos = max;
            break;
        default:
            // Other codes, such as SB_ENDSCROLL, bring no new position.
            return;
    }
    // Steps may overshoot at either end: from 5, a line back gives -3, which becomes 0.
    pos = std::clamp(pos, 0, max);
    // Only the position is written back; the range and page set by SetBar stay.
    si.fMask = SIF_POS;
    si.nPos = pos;
    SetScrollInfo(bar, SB_CTL, &si, TRUE);
    const TPoint at = FormSeam::ScrollPos(form_);
    // The other direction keeps the position the core has now.
    input::Scrolled(form_, horizontal ? TPoint{pos, at.Y} : TPoint{at.X, pos});
}

// Messages to the frame. A case that returns has answered the message; one that breaks lets
// DefWindowProcW handle it as well.
LRESULT Win32Window::FrameMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        // Not passed on to DefWindowProcW, which would destroy the window while this object still
        // owns it.
        case WM_CLOSE:
            // The close box is the form's Close: the main form ends the program, others hide.
            input::CloseBox(form_);
            return 0;
        case WM_ACTIVATE:
            // A nonzero high word means the window is minimized. The default handling still
            // follows, since it gives the activated window the keyboard focus.
            if (LOWORD(wp) != WA_INACTIVE && !coreMovesFocus && !HIWORD(wp))
                input::Activated(form_);
            break;
        case WM_SIZE:
            // A minimized window reports an empty client area, which must not reach the core as a
            // new size.
            if (wp != SIZE_MINIMIZED)
                input::Resized(form_, {Unscaled(LOWORD(lp), scale_), Unscaled(HIWORD(lp), scale_)});
            return 0;
        case WM_ERASEBKGND: {
            RECT r{};
            GetClientRect(hwnd_, &r);
            FillRect(reinterpret_cast<HDC>(wp), &r, brush_);
            return 1;
        }
        case WM_HSCROLL:
        case WM_VSCROLL:
            // The handle is null for a window's own built-in scroll bars; ours are separate
            // controls and send their handle.
            if (lp) {
                Scroll(reinterpret_cast<HWND>(lp), wp, msg == WM_HSCROLL);
                return 0;
            }
            break;
        // Arrives before the popup is shown, so changes that MenuChosen makes to the menu are in
        // place when it opens.
        case WM_INITMENUPOPUP:
            if (TMenuItem* item = SubmenuItemOf(reinterpret_cast<HMENU>(wp)))
                input::MenuChosen(*item);
            return 0;
        case WM_COMMAND:
            // Both values are zero for a choice from a menu; an accelerator sets the high word to
            // 1 and a control sends its handle.
            if (HIWORD(wp) == 0 && lp == 0) {
                if (TMenuItem* item = MenuItemOf(LOWORD(wp)))
                    input::MenuChosen(*item);
                return 0;
            }
            break;
        case WM_HELP: {
            // F1 inside an open menu; elsewhere PreTranslate answers it first.
            const auto* info = reinterpret_cast<const HELPINFO*>(lp);
            input::HelpKey(form_, info && info->iContextType == HELPINFO_MENUITEM);
            return TRUE;
        }
        case WM_DPICHANGED: {
            // The new scale must be stored first. SetWindowPos sends WM_SIZE at once, which
            // divides by it, and PlaceParts and the controls read it afterwards. 96 dpi is scale
            // 1, so 144 dpi gives 1.5.
            scale_ = LOWORD(wp) / 96.0;
            const auto* r = reinterpret_cast<const RECT*>(lp);
            // Windows suggests this rectangle for the new resolution, already in device pixels.
            SetWindowPos(hwnd_, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            PlaceParts();
            RescaleControls(form_);
            return 0;
        }
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

LRESULT Win32Window::ClientMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // Controls lying directly on the form report to the client, so their notifications are tried
    // first.
    if (LRESULT answer = 0; ControlNotification(msg, wp, lp, answer))
        return answer;
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(client_, &ps);
            ShowCorePixels(dc, FormSeam::Surface(form_).View(), scale_, ps.rcPaint, {0, 0});
            EndPaint(client_, &ps);
            return 0;
        }
        case WM_PRINTCLIENT: {
            // The surface alone, without the controls on it: what tools capture of the client.
            RECT r{};
            GetClientRect(client_, &r);
            ShowCorePixels(reinterpret_cast<HDC>(wp), FormSeam::Surface(form_).View(), scale_, r,
                           {0, 0});
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_SETCURSOR: {
            // The painted controls' cursors: their stand-ins let the mouse through.
            POINT at{};
            GetCursorPos(&at);
            ScreenToClient(client_, &at);
            const TPoint scroll = FormSeam::ScrollPos(form_);
            // Controls' rectangles are compared in scrolled coordinates, so the scroll position is
            // added. At scale 1.5 and scrolled by 40, device position 150 becomes 100 + 40 = 140.
            const TPoint p{Unscaled(at.x, scale_) + scroll.X, Unscaled(at.y, scale_) + scroll.Y};
            for (TControl* c : form_.AllControls()) {
                const TRect r = c->ClientRect();
                if (!c->Windowed() && c->Showing() && c->Cursor() == crHandPoint && p.X >= r.Left &&
                    p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom) {
                    SetCursor(LoadCursorW(nullptr, IDC_HAND));
                    return TRUE;
                }
            }
            SetCursor(LoadCursorW(nullptr, IDC_ARROW));
            return TRUE;
        }
    }
    return DefWindowProcW(client_, msg, wp, lp);
}

// The frame's and the client's window procedures: each window passes its messages to its part of
// the object given at its creation.
template <HWND (Win32Window::*Part)() const, LRESULT (Win32Window::*Handle)(UINT, WPARAM, LPARAM)>
LRESULT CALLBACK PartProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // Stores the creation parameter as early as possible; messages that come before it find no
    // object and get default handling.
    if (msg == WM_NCCREATE)
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          LONG_PTR(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
    Win32Window* w = WindowFrom(hwnd);
    // Before CreateWindowExW has returned, the window is not the object's part yet.
    if (!w || (w->*Part)() != hwnd)
        return DefWindowProcW(hwnd, msg, wp, lp);
    return (w->*Handle)(msg, wp, lp);
}

TForm* FormOf(HWND window) {
    // Walks up from a control or the client to the frame, known by its class name. The class is
    // checked before WindowFrom, because other windows may keep something else in their user data.
    for (HWND w = window; w; w = GetParent(w)) {
        wchar_t name[32];
        if (GetClassNameW(w, name, 32) && lstrcmpW(name, L"QuorvelForm") == 0) {
            Win32Window* peer = WindowFrom(w);
            return peer ? &peer->Form() : nullptr;
        }
        // Stops at a window that is not a child, for which GetParent would give the owner, not a
        // parent.
        if (!(GetWindowLongW(w, GWL_STYLE) & WS_CHILD))
            break;
    }
    return nullptr;
}

}  // namespace

// Stores the name as a global atom in a window property, where other processes can read it too.
// Each call needs a matching DropName.
void SetName(HWND window, const String& name) {
    SetPropW(window, kNameProperty,
             reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(GlobalAddAtomW(Wide(name).c_str()))));
}

// Global atoms are not freed when a process ends, so each must be released here. With no property,
// or an atom of 0, nothing is done.
void DropName(HWND window) {
    if (const auto atom = ATOM(reinterpret_cast<UINT_PTR>(RemovePropW(window, kNameProperty))))
        GlobalDeleteAtom(atom);
}

// Both classes use the same procedure template, each tied to its own window and handler. They must
// be registered before CreateFormWindow is called.
void RegisterFormClasses() {
    RegisterWindowClass(L"QuorvelForm", PartProc<&Win32Window::Hwnd, &Win32Window::FrameMessage>,
                        IDC_ARROW, nullptr);
    RegisterWindowClass(L"QuorvelClient",
                        PartProc<&Win32Window::Client, &Win32Window::ClientMessage>, nullptr,
                        nullptr);
}

std::unique_ptr<backend::Window> CreateFormWindow(TForm& form) {
    return std::make_unique<Win32Window>(form);
}

HWND FormWindowOf(TForm& form) {
    // Relies on the form's window having come from CreateFormWindow, and on the form already
    // holding it; ClientOf and FormScale rest on the same.
    return static_cast<Win32Window&>(FormSeam::Window(form)).Hwnd();
}

HWND ClientOf(TForm& form) {
    return static_cast<Win32Window&>(FormSeam::Window(form)).Client();
}

double FormScale(TForm& form) {
    return static_cast<Win32Window&>(FormSeam::Window(form)).Scale();
}

bool CoreMovesFocus() {
    return coreMovesFocus;
}

// A null window stands for the whole screen. 120 dpi gives 1.25; if no resolution is reported the
// scale is 1.
double ScaleOf(HWND window) {
    HDC dc = GetDC(window);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(window, dc);
    return dpi > 0 ? dpi / 96.0 : 1.0;
}

int Scaled(int v, double scale) {
    // Converting to int cuts towards zero, so the half added follows the sign and halves round
    // away from zero: at 1.5, 3 gives 5 and -3 gives -5.
    return int(v * scale + (v >= 0 ? 0.5 : -0.5));
}

int Unscaled(int v, double scale) {
    // At scales of 1 and above this undoes Scaled: 3 becomes 5 at 1.5, and 5 / 1.5 rounds to 3.
    // The other way is not exact, as 4 also gives 3.
    return int(v / scale + (v >= 0 ? 0.5 : -0.5));
}

// Tab, Shift+Tab and F1 are the core's; Enter presses the focused button, as Space does.
bool PreTranslate(MSG& msg) {
    // Returns true when the key has been handled here and is not to be dispatched as well. Keys in
    // windows that belong to no form are left alone.
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
        return false;
    TForm* form = FormOf(msg.hwnd);
    if (!form)
        return false;
    // Ctrl+Tab is not taken. The high bit of GetKeyState tells whether a key is down; without
    // Shift the second argument is true.
    if (msg.wParam == VK_TAB && msg.message == WM_KEYDOWN && !(GetKeyState(VK_CONTROL) & 0x8000)) {
        input::Tab(*form, !(GetKeyState(VK_SHIFT) & 0x8000));
        return true;
    }
    // Bit 30 is set when the key was already down, so holding F1 asks for help once.
    if (msg.wParam == VK_F1 && !(msg.lParam & (1 << 30))) {
        input::HelpKey(*form, false);
        return true;
    }
    // The click goes straight to the core, without a BN_CLICKED from the window. Enter in any
    // other control is left to that control.
    if (msg.wParam == VK_RETURN && msg.message == WM_KEYDOWN) {
        if (TControl* c = ControlOf(msg.hwnd); c && c->Kind() == ControlKind::Button) {
            input::Click(*c);
            return true;
        }
    }
    return false;
}

}  // namespace win32backend
