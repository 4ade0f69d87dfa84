/*
 * Builds message boxes and hands them to the backend, which shows them and returns the answer. The
 * public calls differ in caption, type and buttons, and all end in ShowBox, which cleans the text,
 * picks icon and buttons, and falls back to standard error when no backend exists. The access-mark
 * helpers at the end work on caption strings alone.
 */
#include "platform/dialogs.h"

#include <algorithm>
#include <cstdio>

#include "platform/application.h"
#include "platform/current_backend.h"
#include "platform/title.h"
#include "platform/utf8.h"

namespace {

struct ButtonKind {
    TMsgDlgBtn flag;
    const char* caption;
    int result;
};
// Left to right, whatever order the desktop theme prefers.
constexpr ButtonKind kButtons[] = {{mbYes, "&Yes", mrYes},
                                   {mbNo, "&No", mrNo},
                                   {mbOK, "OK", mrOK},
                                   {mbCancel, "Cancel", mrCancel}};

// mtCustom leaves the switch and shares the no-icon result with any value outside the enum.
backend::BoxIcon IconOf(TMsgDlgType type) {
    switch (type) {
        case mtWarning:
            return backend::BoxIcon::Warning;
        case mtError:
            return backend::BoxIcon::Stop;
        case mtInformation:
            return backend::BoxIcon::Information;
        case mtConfirmation:
            return backend::BoxIcon::Question;
        case mtCustom:
            break;
    }
    return backend::BoxIcon::None;
}

// A NUL would end the text wherever it meets a C string; it shows as the symbol for NUL.
String WithVisibleNul(const String& text) {
    // The reserve is only a starting size: each NUL grows from one byte to three.
    String out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\0')
            out += "\xE2\x90\x80";  // U+2400
        else
            out += c;
    }
    return out;
}

}  // namespace

int ShowBox(const String& caption, const String& text, TMsgDlgType type, TMsgDlgButtons buttons) {
    // With no backend nobody can choose a button, so the text goes to standard error and the
    // answer is cancel.
    if (!backend::Exists()) {
        const String line = WithVisibleNul(caption + ": " + text) + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        return mrCancel;
    }
    backend::BoxSpec box;
    box.caption = WithVisibleNul(caption);
    box.text = WithVisibleNul(text);
    for (char& c : box.text)
        if (c == '\r')
            c = '\n';
    box.icon = IconOf(type);
    // Without any known flag the box would have no button at all, so it gets OK.
    if ((buttons & (mbYes | mbNo | mbOK | mbCancel)) == 0)
        buttons = mbOK;
    // Cancel is preferred, then No, then OK. With mbYes alone this yields mbOK, which matches no
    // button shown, and cancelButton keeps its initial value.
    const unsigned cancelFlag = (buttons & mbCancel) ? mbCancel : (buttons & mbNo) ? mbNo : mbOK;
    for (const ButtonKind& b : kButtons) {
        if (!(buttons & b.flag))
            continue;
        // The size before the push is the index this button is about to get: for Yes, No and
        // Cancel, the cancel button is 2.
        if (b.flag == cancelFlag)
            box.cancelButton = int(box.buttons.size());
        box.buttons.push_back({b.caption, b.result});
    }
    box.defaultButton = 0;
    // The close box and Alt+F4 answer cancel.
    box.cancelResult = mrCancel;
    // At least 1, so that a tiny or empty screen rectangle still gives a positive width.
    box.wrapWidth = std::max(1, backend::Current().ScreenRect().Width() / 2);
    // The box takes the keyboard: no drop-down stays open under it, and the window that had the
    // keyboard gets it back with its focus.
    Application->CloseMenus();
    const int result = backend::Current().RunBox(box);
    Application->Reactivate();
    return result;
}

void ShowMessage(const String& text) {
    ShowBox(ApplicationTitle(), text, mtCustom, mbOK);
}

// The help context is accepted but ignored. The type is used twice: for the caption word here and
// for the icon in ShowBox.
int MessageDlg(const String& text, TMsgDlgType type, TMsgDlgButtons buttons, int) {
    const char* caption = "";
    switch (type) {
        case mtWarning:
            caption = "Warning";
            break;
        case mtError:
            caption = "Error";
            break;
        case mtInformation:
            caption = "Information";
            break;
        case mtConfirmation:
            caption = "Confirm";
            break;
        case mtCustom:
            break;
    }
    return ShowBox(caption, text, type, buttons);
}

void ShowErrorBox(const String& message) {
    ShowBox(ApplicationTitle(), ErrorBoxText(message), mtError, mbOK);
}

String ErrorBoxText(const String& message) {
    // A last byte above 0x7F belongs to a multi-byte character, whose code is above '.' too.
    if (message.empty() || static_cast<unsigned char>(message.back()) <= '.')
        return message;
    return message + '.';
}

String AccessLetter(const String& caption) {
    // Stops one short of the end, since a final '&' marks nothing. Doubled marks are skipped as a
    // pair, so "A&&B &Go" gives "G".
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        // Runs on to the next lead byte, so a multi-byte letter is returned whole.
        std::size_t end = i + 2;
        while (end < caption.size() && !utf8::IsLeadByte(caption[end]))
            ++end;
        return caption.substr(i + 1, end - i - 1);
    }
    return {};
}

String WithoutAccessMark(const String& caption) {
    String out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // Skips the mark and copies what follows unexamined, so "Save && E&xit" becomes "Save &
        // Exit". A lone '&' at the very end is kept.
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;
        out += caption[i];
    }
    return out;
}
