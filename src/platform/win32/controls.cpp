// The controls' windows: real push buttons and edit fields, panels and group boxes that show the
// core's drawing of them, and the painted controls' stand-ins.
#include <map>
#include <memory>
#include <tuple>

#include "platform/forms.h"
#include "platform/input.h"
#include "platform/look.h"
#include "platform/win32/win32backend.h"

namespace win32backend {

namespace {

// Window property that leads from a window back to its TControl. The constructor sets it, the
// destructor removes it and ControlOf reads it; a window without it gives nullptr, which the
// handlers take as not one of our controls.
const wchar_t kControlProperty[] = L"QuorvelControl";

// A push button's text colour cannot be set: a coloured caption is drawn by us, on the classic
// face.
bool OwnerDrawn(const TControl& c) {
    // The converted pixels are compared, not the colour values, so two values that convert to the
    // same pixel count as equal.
    return c.Kind() == ControlKind::Button && ToPixel(c.Font().Color) != ToPixel(clWindowText);
}

// Owns one child window and refers to the control it shows. PeerOf, ControlWindowOf and
// RescaleControls cast a control's view to this type unchecked, so views must come from
// CreateControlView.
class Win32Control : public backend::ControlView {
  public:
    explicit Win32Control(TControl& c);
    ~Win32Control() override {
        // The property goes first: messages sent while DestroyWindow runs then find no control
        // through ControlOf. The name must also be dropped while the window still exists, since
        // its atom is kept in a property.
        RemovePropW(hwnd, kControlProperty);
        DropName(hwnd);
        DestroyWindow(hwnd);
    }

    void Place(const TRect& r) override {
        // Kept in unscaled units so that Rescale can place the window again at a new scale.
        rect_ = r;
        const double s = Scale();
        // The edges are scaled and the size is their difference, so neighbours sharing an edge
        // meet exactly. At scale 1.25, Left 10 and Right 21 become 13 and 26, a width of 13;
        // scaling the width 11 by itself would give 14 and overlap the neighbour by a pixel.
        MoveWindow(hwnd, Scaled(r.Left, s), Scaled(r.Top, s),
                   Scaled(r.Right, s) - Scaled(r.Left, s), Scaled(r.Bottom, s) - Scaled(r.Top, s),
                   TRUE);
    }
    void ApplyVisible() override { ShowWindow(hwnd, control.Visible() ? SW_SHOWNA : SW_HIDE); }
    void ApplyEnabled() override { EnableWindow(hwnd, control.Enabled()); }
    void ApplyCaption() override;

    void Rescale() {
        // The font's pixel height depends on the scale, so another font is fetched; the repaint is
        // left to Place.
        SendMessageW(hwnd, WM_SETFONT, WPARAM(FontFor(control.Font(), Scale())), FALSE);
        Place(rect_);
    }
    // Read from the form at each call, so the form's scale has to be updated before
    // RescaleControls runs.
    double Scale() const { return FormScale(*control.OwnerForm()); }

    TControl& control;
    HWND hwnd = nullptr;
    FaceCache face;
    // Set while the program itself puts a text into an edit field.
    bool settingText = false;

  private:
    TRect rect_;
};

Win32Control* PeerOf(HWND hwnd) {
    TControl* c = ControlOf(hwnd);
    return c ? static_cast<Win32Control*>(&c->View()) : nullptr;
}

// The user's focus into a control (a click) is reported; the core's own moves are not.
LRESULT CALLBACK Subclassed(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
    if (msg == WM_SETFOCUS) {
        TControl* c = ControlOf(hwnd);
        // Sampled before the default handling, which can send further messages while it runs.
        const bool byCore = CoreMovesFocus();
        const LRESULT r = DefSubclassProc(hwnd, msg, wp, lp);
        if (c && c->Kind() == ControlKind::Edit && byCore)
            // The whole text is selected when the field receives the focus from the keyboard.
            SendMessageW(hwnd, EM_SETSEL, 0, -1);
        if (c && !byCore)
            input::Focused(*c);
        return r;
    }
    // Plain and owner-drawn buttons give the same answer here, whatever their window style would
    // have told the asker.
    if (msg == WM_GETDLGCODE && ControlOf(hwnd) && ControlOf(hwnd)->Kind() == ControlKind::Button)
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    return DefSubclassProc(hwnd, msg, wp, lp);
}

// Draws an owner-drawn button whole, because the system paints nothing of it: face, caption and
// focus mark, each according to the item's state. ControlNotification calls it for WM_DRAWITEM.
void DrawButton(const DRAWITEMSTRUCT& item) {
    TControl* c = ControlOf(item.hwndItem);
    if (!c)
        return;
    RECT r = item.rcItem;
    const bool pushed = item.itemState & ODS_SELECTED;
    DrawFrameControl(item.hDC, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
    const std::wstring text = Wide(c->Caption());
    SetBkMode(item.hDC, TRANSPARENT);
    HGDIOBJ old = SelectObject(item.hDC, FontFor(c->Font(), FormScale(*c->OwnerForm())));
    RECT textRect = r;
    if (pushed)
        OffsetRect(&textRect, 1, 1);
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    // The disabled caption is drawn twice for the engraved look: first in the highlight colour one
    // pixel right and down, then in grey at its proper place over it. The control's own font
    // colour plays no part in this state.
    if (item.itemState & ODS_DISABLED) {
        OffsetRect(&textRect, 1, 1);
        SetTextColor(item.hDC, GetSysColor(COLOR_BTNHILIGHT));
        DrawTextW(item.hDC, text.c_str(), int(text.size()), &textRect, format);
        OffsetRect(&textRect, -1, -1);
        SetTextColor(item.hDC, GetSysColor(COLOR_GRAYTEXT));
    } else {
        SetTextColor(item.hDC, Colorref(c->Font().Color));
    }
    DrawTextW(item.hDC, text.c_str(), int(text.size()), &textRect, format);
    // The DC is the system's and the font belongs to FontFor's cache, so the earlier font is put
    // back.
    SelectObject(item.hDC, old);
    if (item.itemState & ODS_FOCUS) {
        // The mark is inset from the button's rectangle, not from the caption's, so it stays in
        // place when the pressed caption shifts.
        InflateRect(&r, -4, -4);
        DrawFocusRect(item.hDC, &r);
    }
}

// Window procedure of panels and group boxes. Controls placed inside them send their notifications
// here, as to their parent, so ControlNotification is asked before anything else.
LRESULT CALLBACK FaceProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    LRESULT answer = 0;
    if (ControlNotification(msg, wp, lp, answer))
        return answer;
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            if (Win32Control* peer = PeerOf(hwnd)) {
                const TControl& c = peer->control;
                if (c.Width() > 0 && c.Height() > 0) {
                    // The face is drawn at the control's unscaled size; ShowCorePixels does the
                    // enlarging. An empty control is skipped, but BeginPaint and EndPaint still
                    // run, or WM_PAINT would keep coming.
                    peer->face.Update(c, c.Width(), c.Height());
                    ShowCorePixels(dc, peer->face.View(), peer->Scale(), ps.rcPaint, {0, 0});
                }
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            // Claims the background as erased, which avoids a flash of it before WM_PAINT puts the
            // pixels there.
            return 1;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// A painted control's stand-in is a STATIC control, so that assistive technology reads it as
// text (a label) or a graphic (an image) by its caption; it shows the surface's pixels beneath
// it, and the mouse passes through to the client.
LRESULT CALLBACK StandIn(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
    switch (msg) {
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            if (Win32Control* peer = PeerOf(hwnd)) {
                POINT at{0, 0};
                MapWindowPoints(hwnd, GetParent(hwnd), &at, 1);
                RECT area = ps.rcPaint;
                OffsetRect(&area, at.x, at.y);
                ShowCorePixels(dc, FormSeam::Surface(*peer->control.OwnerForm()).View(),
                               peer->Scale(), area, {-at.x, -at.y});
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
    }
    return DefSubclassProc(hwnd, msg, wp, lp);
}

// The parent control must already have its view, since its window is asked for here. The new
// window is hidden, empty and without a caption until Place, ApplyCaption and ApplyVisible are
// called.
Win32Control::Win32Control(TControl& c) : control(c) {
    TForm& form = *c.OwnerForm();
    HWND parent = c.Parent() ? ControlWindowOf(*c.Parent()) : ClientOf(form);
    const wchar_t* cls = L"STATIC";
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    DWORD exStyle = 0;
    switch (c.Kind()) {
        case ControlKind::Button:
            cls = L"BUTTON";
            style |= WS_TABSTOP | (OwnerDrawn(c) ? BS_OWNERDRAW : BS_PUSHBUTTON);
            break;
        case ControlKind::Edit:
            cls = L"EDIT";
            style |= WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT;
            exStyle = WS_EX_CLIENTEDGE;
            break;
        case ControlKind::Panel:
        case ControlKind::GroupBox:
            cls = L"QuorvelFace";
            // Keeps the panel's own repainting from drawing over the controls inside it.
            style |= WS_CLIPCHILDREN;
            break;
        case ControlKind::Label:
        case ControlKind::Image:
            // Painted controls only sit on the form itself.
            parent = ClientOf(form);
            style |= c.Kind() == ControlKind::Image ? SS_BITMAP : SS_LEFT | SS_NOPREFIX;
            break;
    }
    hwnd =
        CreateWindowExW(exStyle, cls, L"", style, 0, 0, 0, 0, parent, nullptr, Instance(), nullptr);
    // Set only after creation, so messages sent during CreateWindowExW find no control and get
    // default handling.
    SetPropW(hwnd, kControlProperty, &c);
    SetName(hwnd, c.Name());
    SendMessageW(hwnd, WM_SETFONT, WPARAM(FontFor(c.Font(), Scale())), FALSE);
    if (c.Kind() == ControlKind::Edit)
        SendMessageW(hwnd, EM_SETLIMITTEXT, 0, 0);  // no length limit
    if (c.Kind() == ControlKind::Button || c.Kind() == ControlKind::Edit)
        SetWindowSubclass(hwnd, Subclassed, 1, 0);
    if (!c.Windowed())
        SetWindowSubclass(hwnd, StandIn, 1, 0);
}

void Win32Control::ApplyCaption() {
    std::wstring text = Wide(control.Caption());
    switch (control.Kind()) {
        case ControlKind::Button: {
            // A caption is shown as it stands: no access marks.
            std::wstring shown;
            // A BUTTON window takes a single & as an access mark, so it is doubled: "R&D" is set
            // as "R&&D" and shown as "R&D". Owner-drawn captions need no doubling, because
            // DrawButton draws with DT_NOPREFIX.
            for (wchar_t ch : text) {
                shown += ch;
                if (ch == L'&' && !OwnerDrawn(control))
                    shown += L'&';
            }
            SetWindowTextW(hwnd, shown.c_str());
            break;
        }
        case ControlKind::Edit: {
            const int n = GetWindowTextLengthW(hwnd);
            // The length leaves out the terminating null that GetWindowTextW writes, hence one
            // extra place, cut off again afterwards.
            std::wstring now(std::size_t(n) + 1, L'\0');
            GetWindowTextW(hwnd, now.data(), n + 1);
            now.resize(std::size_t(n));
            // Setting a text resets the caret, so an equal text is left alone; a core that applies
            // what the user has just typed does not disturb the typing.
            if (now != text) {
                // EN_CHANGE is sent before SetWindowTextW returns, so a flag held just around the
                // call is enough for ControlNotification to tell this change from the user's.
                settingText = true;
                SetWindowTextW(hwnd, text.c_str());
                settingText = false;
            }
            break;
        }
        case ControlKind::Label:
        case ControlKind::Image:
            // Read by assistive technology as the control's name.
            SetWindowTextW(hwnd, text.c_str());
            break;
        case ControlKind::Panel:
        case ControlKind::GroupBox:
            SetWindowTextW(hwnd, text.c_str());
            // The visible caption is part of the face drawn in FaceProc, so changing the window
            // text alone would not show.
            InvalidateRect(hwnd, nullptr, FALSE);
            break;
    }
}

}  // namespace

// Handles what child controls report to their parent window; shared by FaceProc and the form's
// client. True means the message is dealt with and answer holds the result; false leaves it to the
// caller.
bool ControlNotification(UINT msg, WPARAM wp, LPARAM lp, LRESULT& answer) {
    switch (msg) {
        case WM_COMMAND: {
            HWND from = reinterpret_cast<HWND>(lp);
            Win32Control* peer = from ? PeerOf(from) : nullptr;
            if (!peer)
                return false;
            // Notification codes are numbered separately for each control class, so the control's
            // kind is checked along with the code.
            if (HIWORD(wp) == BN_CLICKED && peer->control.Kind() == ControlKind::Button) {
                input::Click(peer->control);
            } else if (HIWORD(wp) == EN_CHANGE && peer->control.Kind() == ControlKind::Edit &&
                       !peer->settingText) {
                const int n = GetWindowTextLengthW(from);
                std::wstring text(std::size_t(n) + 1, L'\0');
                GetWindowTextW(from, text.data(), n + 1);
                input::TextEdited(peer->control, Narrow(text.c_str(), n));
            }
            // Every command from one of our controls ends here, including codes that cause no
            // action.
            answer = 0;
            return true;
        }
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
            if (item->CtlType != ODT_BUTTON || !ControlOf(item->hwndItem))
                return false;
            DrawButton(*item);
            answer = TRUE;
            return true;
        }
        // Edit fields ask for their colours through this message while enabled and writable;
        // otherwise they send WM_CTLCOLORSTATIC. The brush returned is the system's and must not
        // be deleted.
        case WM_CTLCOLOREDIT: {
            TControl* c = ControlOf(reinterpret_cast<HWND>(lp));
            if (!c)
                return false;
            HDC dc = reinterpret_cast<HDC>(wp);
            SetTextColor(dc, Colorref(c->Font().Color));
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            answer = LRESULT(GetSysColorBrush(COLOR_WINDOW));
            return true;
        }
    }
    return false;
}

// Must run before the first panel or group box is created; the other kinds use classes that
// Windows supplies.
void RegisterControlClasses() {
    RegisterWindowClass(L"QuorvelFace", FaceProc, IDC_ARROW, nullptr);
}

std::unique_ptr<backend::ControlView> CreateControlView(TControl& control) {
    return std::make_unique<Win32Control>(control);
}

HWND ControlWindowOf(TControl& control) {
    return static_cast<Win32Control&>(control.View()).hwnd;
}

// Accepts a null window, as when a message carries no control handle.
TControl* ControlOf(HWND window) {
    return window ? static_cast<TControl*>(GetPropW(window, kControlProperty)) : nullptr;
}

void RescaleControls(TForm& form) {
    for (TControl* c : form.AllControls())
        static_cast<Win32Control&>(c->View()).Rescale();
}

// Returns a font from a cache shared by all forms; callers must not delete it. The key holds the
// scaled height, so one font at two scales can take two entries: height -11 stays -11 at scale 1
// and becomes -14 at 1.25.
HFONT FontFor(const TFont& font, double scale) {
    static std::map<std::tuple<String, int, bool, int>, HFONT> made;
    const int height = Scaled(font.Height, scale);
    const auto key = std::make_tuple(font.Name, height, font.Bold, int(font.Charset));
    // Looking up a missing key adds a null entry, filled in below. If creation fails the entry
    // stays null, and the next call tries again.
    if (HFONT f = made[key])
        return f;
    HFONT f = CreateFontW(height, 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                          font.Charset == RUSSIAN_CHARSET ? RUSSIAN_CHARSET : DEFAULT_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          DEFAULT_PITCH | FF_DONTCARE, Wide(font.Name).c_str());
    made[key] = f;
    return f;
}

}  // namespace win32backend
