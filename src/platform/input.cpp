#include "platform/input.h"

#include "platform/application.h"
#include "platform/forms.h"

// The core's side of each input that a form handles itself.
struct FormInput {
    static void Help(TForm& f, bool inMenu) { f.HelpRequest(inMenu); }
    static void Tab(TForm& f, bool forward) {
        f.TakeFirstFocus();
        f.SetFocus(f.NextFocusable(f.focus_, forward));
    }
    static void Focused(TControl& c) {
        TForm& f = *c.OwnerForm();
        if (!TForm::Focusable(&c) || (f.focus_ == &c && !f.focusParked_))
            return;
        // The window shows it there already.
        f.focusTaken_ = true;
        f.focus_ = &c;
        f.focusParked_ = false;
    }
    static void RestoreFocus(TForm& f) {
        if (f.Realized())
            f.window_->ShowFocus(f.ShownFocus());
    }
    static void Resized(TForm& f, TPoint size) { f.HostResized(size); }
    static void Scrolled(TForm& f, TPoint to) { f.ScrollTo(to); }
};

namespace input {

namespace {
// Every input ends with the repaint the event loop does after a handler.
void Repaint() {
    Application->ProcessPaint();
}
}  // namespace

void Click(TControl& control) {
    control.Click();
}

void MenuChosen(TMenuItem& item) {
    const bool leaf = item.Items().empty();
    item.Click();
    // The menu had the keyboard; the window's focus comes back as the handler left it.
    if (leaf && item.OwnerForm())
        FormInput::RestoreFocus(*item.OwnerForm());
}

void TextEdited(TControl& edit, const String& text) {
    if (edit.Kind() != ControlKind::Edit)
        return;
    edit.CaptionEdited(text);
    Repaint();
}

void CloseBox(TForm& form) {
    form.Close();
    Repaint();
}

void HelpKey(TForm& form, bool inMenu) {
    Application->ActivatedByUser(&form);
    FormInput::Help(form, inMenu);
    Repaint();
}

void Tab(TForm& form, bool forward) {
    FormInput::Tab(form, forward);
}

void Focused(TControl& control) {
    if (TForm* f = control.OwnerForm()) {
        Application->ActivatedByUser(f);
        FormInput::Focused(control);
    }
}

void Activated(TForm& form) {
    Application->ActivatedByUser(&form);
}

void RaiseRequested(TForm& form) {
    if (form.Visible())
        Application->Activate(&form);
}

void Resized(TForm& form, TPoint hostSize) {
    FormInput::Resized(form, hostSize);
    Repaint();
}

void Scrolled(TForm& form, TPoint position) {
    FormInput::Scrolled(form, position);
    Repaint();
}

void HelpClosed() {
    Application->Reactivate();
}

}  // namespace input
