// What the Win32 backend's files share. Included after the core's headers and before
// <windows.h> is seen anywhere else: win32.h below undoes the macros that collide with ours.
#pragma once

#include <string>

#include "platform/backend.h"
#include "platform/win32/win32.h"

class TForm;
class TControl;
class TMenuItem;
struct HelpTopic;
struct PixelView;

namespace win32backend {

// A colour of the core's as the window system's COLORREF (0x00BBGGRR, system colours resolved).
inline COLORREF Colorref(TColor c) {
    const std::uint32_t p = ToPixel(c);
    return COLORREF(((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16));
}

// UTF-8 <-> UTF-16, at the seam only.
std::wstring Wide(const String& text);
String Narrow(const wchar_t* text, int length = -1);

HINSTANCE Instance();
// The application's hidden window: owner of the boxes and the help viewer while no form is
// active, and the one that hears of the user's locale changing.
HWND AppWindow();

// A window class of ours; `cursor` a system cursor or nullptr (the window sets its own).
void RegisterWindowClass(const wchar_t* name, WNDPROC proc, LPCWSTR cursor, HBRUSH background);
// The window classes of ours, each file its own, registered once at start-up.
void RegisterFormClasses();
void RegisterControlClasses();
void RegisterBoxClass();
void RegisterHelpClasses();

// Device pixels per layout pixel of a window (1 at 96 dpi).
double ScaleOf(HWND window);
int Scaled(int v, double scale);
int Unscaled(int v, double scale);

// The core's pixels in `view` shown at `scale`: `area` in device pixels of the view's own
// window, whose origin lies at `origin` on `dc`. Exact blocks at whole scales; at fractional
// ones each device pixel takes the share of every core pixel it covers.
void ShowCorePixels(HDC dc, const PixelView& view, double scale, const RECT& area, POINT origin);

// A font of the core's description, at the window's scale. Kept for the program's life.
HFONT FontFor(const TFont& font, double scale);
// The font of boxes and the help viewer.
HFONT MessageFont(double scale, bool bold = false);

// A form's window.
HWND FormWindowOf(TForm& form);
// The client window holding a form's surface and controls, and the scale it is shown at.
HWND ClientOf(TForm& form);
double FormScale(TForm& form);
HWND ControlWindowOf(TControl& control);
TControl* ControlOf(HWND window);
// The messages a control sends its parent (a click, an edited text, an owner-drawn face, a
// text colour), answered for the client window and the panels alike.
bool ControlNotification(UINT msg, WPARAM wp, LPARAM lp, LRESULT& answer);
// Re-places the controls of a form's window after its scale changed.
void RescaleControls(TForm& form);

// True while the core moves the focus: the backend's report of it is not passed back.
bool CoreMovesFocus();

// Tools and tests find the windows, controls and menu items of ours by their names in the
// layout tables ("Form2", "Button11", "N1"): a window's name is the global atom in its property
// kNameProperty; a form's window carries kMenuPrefix + an item's name, the command id of a
// leaf or the drop-down of an item with a submenu.
inline constexpr wchar_t kNameProperty[] = L"QuorvelName";
inline constexpr wchar_t kMenuPrefix[] = L"QuorvelMenu.";
void SetName(HWND window, const String& name);
void DropName(HWND window);

// The menu bar of a form's window, built from its menu; the item of a command id.
HMENU BuildMenuBar(TForm& form, HWND window);
TMenuItem* MenuItemOf(unsigned id);
TMenuItem* SubmenuItemOf(HMENU menu);

// Modal over every window of ours.
int RunMessageBox(const backend::BoxSpec& spec);
void ShowHelpViewer(TForm* owner, const HelpTopic& topic);

// The user's decimal separator, now and whenever the locale changes (WM_SETTINGCHANGE).
void ReadUserSeparator();

// Keyboard the program handles before the window system: Tab, F1, Enter on a button. True when
// the message is answered.
bool PreTranslate(MSG& msg);

}  // namespace win32backend
