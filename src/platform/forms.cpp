#include "platform/forms.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "platform/application.h"
#include "platform/peers.h"

TForm::TForm() : canvas_(std::make_unique<TCanvas>(*this)), peer_(nullptr) {
    menu_ = std::make_unique<TMainMenu>();
}

TForm::~TForm() {
    if (Application)
        Application->RemoveForm(this);
    // Children before parents: a parent's widget takes its children's along.
    for (auto it = owned_.rbegin(); it != owned_.rend(); ++it)
        it->reset();
    owned_.clear();
    peer_.reset();
}

void TForm::ApplyProps(const FormProps& props) {
    props_ = props;
    peer_ = std::make_unique<detail::FormPeer>(*this);
    peer_->ApplyProps();
    // The canvas takes the form's colour as its brush and the form's font as its font.
    canvas_->Brush.Color = props_.Color;
    canvas_->Font = props_.Font;
}

TControl* TForm::AddControl(const ControlProps& p, TNotifyEvent onClick) {
    std::unique_ptr<TControl> owned;
    switch (p.Kind) {
        case ControlKind::Button:
            owned = std::make_unique<TButton>();
            break;
        case ControlKind::Label:
            owned = std::make_unique<TLabel>();
            break;
        case ControlKind::Panel:
            owned = std::make_unique<TPanel>();
            break;
        case ControlKind::GroupBox:
            owned = std::make_unique<TGroupBox>();
            break;
        case ControlKind::Edit:
            owned = std::make_unique<TEdit>();
            break;
        case ControlKind::Image:
            owned = std::make_unique<TImage>();
            break;
    }
    TControl* c = owned.get();
    TWinControl* parent = nullptr;
    if (!p.ParentName.empty())
        parent = dynamic_cast<TWinControl*>(FindControl(p.ParentName));
    c->name_ = p.Name;
    c->form_ = this;
    c->parent_ = parent;
    c->left_ = p.Left;
    c->top_ = p.Top;
    c->width_ = p.Width;
    c->height_ = p.Height;
    c->visible_ = p.Visible;
    c->caption_ = p.Caption;
    c->color_ = p.Color;
    c->cursor_ = p.Cursor;
    // ParentFont: the nearest font up the chain of parents, else the form's.
    if (p.Font) {
        c->font_ = *p.Font;
    } else {
        c->font_ = parent ? parent->Font() : props_.Font;
    }
    if (auto* w = dynamic_cast<TWinControl*>(c))
        w->tabOrder_ = p.TabOrder;
    if (auto* l = dynamic_cast<TLabel*>(c)) {
        l->autoSize_ = p.AutoSize;
        l->wordWrap_ = p.WordWrap;
    }
    if (auto* i = dynamic_cast<TImage*>(c))
        i->picture_ = p.Picture;
    c->OnClick = std::move(onClick);
    c->peer_ = std::make_unique<detail::ControlPeer>(*c, p);
    if (parent)
        parent->children_.push_back(c);
    else
        children_.push_back(c);
    all_.push_back(c);
    owned_.push_back(std::move(owned));

    detail::ControlPeer& cp = c->Peer();
    cp.ApplyCaption();
    cp.AutoSizeLabel();
    cp.Place(peer_->scroll);
    cp.widget->setVisible(c->visible_);
    cp.widget->setEnabled(c->enabled_);
    return c;
}

TMenuItem* TForm::AddMenuItem(const String& name, const String& parentName, const String& caption,
                              TNotifyEvent onClick) {
    auto item = std::unique_ptr<TMenuItem>(new TMenuItem());
    item->name_ = name;
    item->caption_ = caption;
    item->form_ = this;
    item->OnClick = std::move(onClick);
    TMenuItem* raw = item.get();
    if (parentName.empty()) {
        menu_->items_.push_back(raw);
    } else {
        TMenuItem* parent = FindMenuItem(parentName);
        raw->parent_ = parent;
        if (parent)
            parent->items_.push_back(raw);
    }
    menuItems_.push_back(std::move(item));
    return raw;
}

namespace {
// Focusable controls in tab order; a container's children come at the container's place.
void CollectTabOrder(const std::vector<TControl*>& children, std::vector<QWidget*>& out) {
    std::vector<TWinControl*> wins;
    for (TControl* c : children)
        if (auto* w = dynamic_cast<TWinControl*>(c))
            wins.push_back(w);
    std::stable_sort(wins.begin(), wins.end(),
                     [](TWinControl* a, TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
    for (TWinControl* w : wins) {
        if (dynamic_cast<TButton*>(w) || dynamic_cast<TEdit*>(w))
            out.push_back(w->Peer().widget);
        else
            CollectTabOrder(w->Controls(), out);
    }
}
}  // namespace

void TForm::FinishLayout() {
    peer_->BuildMenu();
    std::vector<QWidget*> order;
    CollectTabOrder(children_, order);
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    peer_->tabOrder = order;
    // Painted controls' proxies lie under every windowed control.
    for (TControl* c : all_)
        if (!c->Peer().Windowed())
            c->Peer().widget->lower();
    peer_->UpdateGeometry();
    peer_->InvalidateAll();
    peer_->Flush();
}

int TForm::Left() const {
    return peer_->window->frameGeometry().left();
}
int TForm::Top() const {
    return peer_->window->frameGeometry().top();
}

int TForm::Width() const {
    if (!peer_->shownOnce)
        return props_.Width;
    return peer_->host->width() + 2 * 4;
}

int TForm::Height() const {
    if (!peer_->shownOnce)
        return props_.Height;
    const int menu = peer_->menuBar ? 19 : 0;
    return peer_->host->height() + 2 * 4 + 17 + menu;
}

int TForm::ClientWidth() const {
    return peer_->client->width();
}
int TForm::ClientHeight() const {
    return peer_->client->height();
}

void TForm::SetVisible(bool value) {
    if (visible_ == value)
        return;
    visible_ = value;
    if (value)
        peer_->Show();
    else
        peer_->Hide();
}

void TForm::Close() {
    if (Application && Application->MainForm() == this) {
        Application->Terminate();
        return;
    }
    SetVisible(false);
}

TControl* TForm::FindControl(const String& name) const {
    for (TControl* c : all_)
        if (c->Name() == name)
            return c;
    return nullptr;
}

TMenuItem* TForm::FindMenuItem(const String& name) const {
    for (const auto& m : menuItems_)
        if (m->Name() == name)
            return m.get();
    return nullptr;
}
