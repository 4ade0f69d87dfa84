// Layout descriptions as data: a form lists its controls in a table, one row a control in its
// parent's list order, and builds itself from it, binding each row to its field.
#pragma once

#include <span>
#include <type_traits>
#include <variant>

#include "forms.h"

// A method of the form class itself, so a table can name it before any form object exists; Build
// ties it to one.
template <class Form>
using Handler = void (Form::*)(TObject* Sender);

// The type of the member pointer in `field` also settles which kind of control the row makes, so
// there is no separate column for the kind. Rows are plain aggregates: in a table written by
// position, a column inserted in the middle would shift the values after it.
template <class Form>
struct ControlRow {
    using Field = std::variant<TButton * Form::*, TLabel * Form::*, TPanel * Form::*,
                               TGroupBox * Form::*, TEdit * Form::*, TImage * Form::*>;
    Field field;
    const char* name;
    const char* parent = nullptr;  // nullptr: the form
    int left = 0, top = 0, width = 0, height = 0;
    const char* caption = "";
    const TFont* font = nullptr;  // nullptr: inherited from the parent
    TColor color = clParent;
    bool visible = true;
    int tabOrder = -1;
    Handler<Form> onClick = nullptr;
    bool autoSize = false;
    bool wordWrap = false;
    TCursor cursor = crDefault;
    const char* picture = nullptr;
    const char* labelledBy = nullptr;  // the control whose caption names this one
    bool live = false;                 // its caption answers the user: changes are announced
    bool decorative = false;           // out of the accessible tree
};

template <class Form>
struct MenuRow {
    TMenuItem* Form::*field;
    const char* name;
    const char* parent;  // nullptr: the menu bar
    const char* caption;
    Handler<Form> onClick = nullptr;
};

namespace detail {
// Maps each type that ControlRow's Field can point to onto its kind. A type added to that variant
// needs a branch here as well.
template <class T>
constexpr ControlKind KindOf() {
    if constexpr (std::is_same_v<T, TButton>)
        return ControlKind::Button;
    if constexpr (std::is_same_v<T, TLabel>)
        return ControlKind::Label;
    if constexpr (std::is_same_v<T, TPanel>)
        return ControlKind::Panel;
    if constexpr (std::is_same_v<T, TGroupBox>)
        return ControlKind::GroupBox;
    if constexpr (std::is_same_v<T, TEdit>)
        return ControlKind::Edit;
    if constexpr (std::is_same_v<T, TImage>)
        return ControlKind::Image;
}
}  // namespace detail

// Form must be the class of the object being built, since the cast to it is unchecked. Menu items
// are added first, then the controls, both in table order.
template <class Form>
void TForm::Build(const FormProps& props, std::span<const ControlRow<Form>> controls,
                  std::span<const MenuRow<Form>> menu) {
    Form& self = static_cast<Form&>(*this);
    // A row without a handler yields an empty event. Otherwise the event holds a reference to the
    // form and its own copy of the member pointer, so it may be called only while the form lives,
    // but doesn't need the table.
    auto bind = [&self](Handler<Form> h) -> TNotifyEvent {
        if (!h)
            return {};
        return [&self, h](TObject* sender) { (self.*h)(sender); };
    };
    ApplyProps(props);
    for (const MenuRow<Form>& row : menu) {
        // A null parent is passed on as an empty name, which stands for the menu bar here and for
        // the form in the control rows below.
        self.*(row.field) =
            AddMenuItem(row.name, row.parent ? row.parent : "", row.caption, bind(row.onClick));
    }
    for (const ControlRow<Form>& row : controls) {
        // Runs the body for the pointer type the row holds: with a TEdit* member, T is TEdit and
        // the kind is Edit. The same T picks the kind and the cast of AddControl's result, which
        // keeps the two in agreement.
        std::visit(
            [&](auto member) {
                using T = std::remove_pointer_t<
                    std::remove_reference_t<decltype(std::declval<Form&>().*member)>>;
                ControlProps p;
                p.Kind = detail::KindOf<T>();
                p.Name = row.name;
                p.ParentName = row.parent ? row.parent : "";
                p.Left = row.left;
                p.Top = row.top;
                p.Width = row.width;
                p.Height = row.height;
                p.Caption = row.caption;
                p.Font = row.font;
                p.Color = row.color;
                p.Visible = row.visible;
                p.TabOrder = row.tabOrder;
                p.AutoSize = row.autoSize;
                p.WordWrap = row.wordWrap;
                p.Cursor = row.cursor;
                p.Picture = row.picture ? row.picture : "";
                p.LabelledBy = row.labelledBy ? row.labelledBy : "";
                p.Live = row.live;
                p.Decorative = row.decorative;
                self.*member = static_cast<T*>(AddControl(p, bind(row.onClick)));
            },
            row.field);
    }
    // Comes last, when each row's object exists and its field in the form is set.
    FinishLayout();
}
