#include "platform/controls.h"

#include "platform/application.h"
#include "platform/forms.h"
#include "platform/peers.h"

TControl::TControl() = default;
TControl::~TControl() = default;

TRect TControl::ClientRect() const {
    int x = left_, y = top_;
    for (const TWinControl* p = parent_; p; p = p->Parent()) {
        x += p->Left();
        y += p->Top();
    }
    return {x, y, x + width_, y + height_};
}

bool TControl::Showing() const {
    for (const TControl* c = this; c; c = c->Parent())
        if (!c->Visible())
            return false;
    return form_ && form_->Visible();
}

void TControl::SetVisible(bool value) {
    if (visible_ == value)
        return;
    visible_ = value;
    peer_->ApplyVisible();
}

void TControl::SetEnabled(bool value) {
    if (enabled_ == value)
        return;
    enabled_ = value;
    peer_->ApplyEnabled();
}

void TControl::SetCaption(const String& value) {
    if (caption_ == value)
        return;
    caption_ = value;
    peer_->ApplyCaption();
    CaptionChanged();
}

void TControl::Click() {
    if (!Showing() || !Enabled())
        return;
    for (const TControl* p = Parent(); p; p = p->Parent())
        if (!p->Enabled())
            return;
    const TControl* outer = detail::clickedControl;
    detail::clickedControl = this;
    Application->Dispatch(OnClick, this);
    detail::clickedControl = outer;
}

TMenuItem::TMenuItem() : peer_(std::make_unique<detail::MenuPeer>(*this)) {}
TMenuItem::~TMenuItem() = default;

void TMenuItem::Click() {
    if (form_ && !form_->Visible())
        return;
    Application->Dispatch(OnClick, this);
}

void ShowAll(std::initializer_list<TControl*> controls) {
    for (TControl* c : controls)
        c->SetVisible(true);
}

void HideAll(std::initializer_list<TControl*> controls) {
    for (TControl* c : controls)
        c->SetVisible(false);
}

void EnableAll(std::initializer_list<TControl*> controls) {
    for (TControl* c : controls)
        c->SetEnabled(true);
}

void DisableAll(std::initializer_list<TControl*> controls) {
    for (TControl* c : controls)
        c->SetEnabled(false);
}
