// The seam's other half: what a backend calls for each input. Each entry point runs the event as
// the event loop does (a handler through the application's dispatch, its errors to the error box)
// and then the repaint, so that no backend repaints or decides anything of its own. A backend
// calls nothing else of the core; reports about objects that are gone are its own to drop.
#pragma once

#include "graphics.h"

class TForm;
class TControl;
class TMenuItem;

namespace input {

// A button pressed (by the mouse, Space or Enter). Ignored while hidden or disabled.
void Click(TControl& control);
// A menu item chosen, or a drop-down opened (an item with a submenu). A leaf's choice puts the
// keyboard focus back where it was before the menu.
void MenuChosen(TMenuItem& item);
// The user changed an edit field's text in its own widget, which shows it already.
void TextEdited(TControl& edit, const String& text);
// The window's close box, or the window manager's close request.
void CloseBox(TForm& form);
// F1 in `form`'s window: from its menu bar or an open drop-down (`inMenu`), else from the control
// that has the focus there.
void HelpKey(TForm& form, bool inMenu);
// Tab (forward) or Shift+Tab in `form`'s window: the core moves the focus.
void Tab(TForm& form, bool forward);
// The user put the focus on a control (a click into it): the backend shows it there already.
void Focused(TControl& control);
// The window became the active one by the user's or the window manager's doing (a click on it);
// the backend shows it so already.
void Activated(TForm& form);
// Raise and activate a covered window (a task bar's entry).
void RaiseRequested(TForm& form);
// The host area below the menu bar took a new size; a scroll bar moved.
void Resized(TForm& form, TPoint hostSize);
void Scrolled(TForm& form, TPoint position);
// The help viewer was closed: its owner becomes active again with its focus.
void HelpClosed();

}  // namespace input
