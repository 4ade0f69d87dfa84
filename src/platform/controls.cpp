/*
 * Implements the state changes, clicks and painting shared by the form's controls. Setters ignore
 * a value that is already set, store a new one, and pass it to the control's window view if there
 * is one, while painted controls have their area of the form invalidated instead. Clicks go
 * through the application's dispatch. Labels and images paint themselves from results kept between
 * paints: laid-out lines and a decoded picture.
 */
#include "platform/controls.h"

#include <algorithm>
#include <climits>
#include <map>
#include <optional>
#include <utility>

#include "platform/application.h"
#include "platform/backend.h"
#include "platform/bitmap.h"
#include "platform/forms.h"
#include "platform/glyphs.h"
#include "platform/pixels.h"
#include "platform/resources.h"
#include "platform/text.h"
#include "platform/utf8.h"

namespace {

// A picture is decoded once, however many images show it.
std::shared_ptr<const Bitmap> PictureNamed(const String& name) {
    // Weak pointers let a picture's memory go with the last image that holds it; a later request
    // finds the entry expired and decodes again. A failed decode leaves an empty entry, so the
    // next call tries once more.
    static std::map<String, std::weak_ptr<const Bitmap>> cache;
    if (name.empty())
        return nullptr;
    if (auto kept = cache[name].lock())
        return kept;
    std::optional<Bitmap> decoded = DecodeBmp(Resource(name));
    if (!decoded)
        return nullptr;
    auto shared = std::make_shared<const Bitmap>(std::move(*decoded));
    cache[name] = shared;
    return shared;
}

const TControl* clicking = nullptr;
}  // namespace

TControl::TControl() = default;
TControl::~TControl() = default;

const TControl* TControl::Clicking() {
    return clicking;
}

// Positions are relative to the parent, so each parent's offset is added on the way up: an 80 x 15
// label at (10,20) in a panel at (100,50) gives {110,70,190,85}.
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

// Climbs while the colour is clParent. Past the outermost parent the form's colour is used, so the
// control must then belong to a form.
TColor TControl::EffectiveColor() const {
    const TControl* c = this;
    while (c && c->Color() == clParent)
        c = c->Parent();
    return c ? c->Color() : form_->Color();
}

void TControl::SetVisible(bool value) {
    if (visible_ == value)
        return;
    visible_ = value;
    // The focus moves on before the control's window goes, so that no window system moves it
    // on its own.
    if (!value)
        form_->FocusLeaving(*this, false);
    if (view_)
        view_->ApplyVisible();
    // A painted control has no window to appear or vanish, so its part of the surface has to be
    // repainted.
    if (!Windowed())
        form_->InvalidateControl(*this);
    if (!parent_)
        form_->UpdateGeometry();
}

void TControl::SetEnabled(bool value) {
    if (enabled_ == value)
        return;
    // Stored before the focus moves, so that code reached from FocusLeaving already reads the
    // control as disabled.
    enabled_ = value;
    if (!value)
        form_->FocusLeaving(*this, true);
    if (view_)
        view_->ApplyEnabled();
}

// The common part of SetCaption and CaptionEdited. The result tells them whether to go on, so
// setting an equal caption costs no layout or repaint.
bool TControl::StoreCaption(const String& value) {
    if (caption_ == value)
        return false;
    // Through a copy of its own size: assigning would keep the memory of a long text it replaces.
    caption_ = String(value);
    return true;
}

void TControl::SetCaption(const String& value) {
    if (!StoreCaption(value))
        return;
    // Before the form is shown there is no view; the caption is just kept in the control.
    if (view_)
        view_->ApplyCaption();
    CaptionChanged();
}

void TControl::CaptionEdited(const String& value) {
    if (StoreCaption(value))
        CaptionChanged();
}

// Showing covers hidden parents, but Enabled is the control's own flag, so the parents are walked
// for it separately.
void TControl::Click() {
    if (!Showing() || !Enabled())
        return;
    for (const TControl* p = Parent(); p; p = p->Parent())
        if (!p->Enabled())
            return;
    // Handlers can nest: if A's handler clicks B, Clicking reads A, then B, then A again.
    const TControl* outer = clicking;
    clicking = this;
    Application->Dispatch(OnClick, this);
    clicking = outer;
}

void TLabel::CaptionChanged() {
    // The old box and the new one are both erased and painted.
    linesValid_ = false;
    OwnerForm()->InvalidateControl(*this);
    AutoSizeToCaption();
    OwnerForm()->InvalidateControl(*this);
}

const std::vector<std::u32string>& TLabel::Lines() {
    // Laying out a long sheet costs far more than painting it, and the caption changes far less
    // often than the label is repainted.
    if (!linesValid_) {
        // An autosized label takes its width from its lines, so they are laid out without a width
        // limit; otherwise each would depend on the other.
        lines_ = text::Lines(utf8::Decode(Caption()), glyphs::FaceFor(Font()),
                             autoSize_ ? INT_MAX : Width(), wordWrap_);
        linesValid_ = true;
    }
    return lines_;
}

void TLabel::AutoSizeToCaption() {
    if (!autoSize_)
        return;
    const glyphs::Face& face = glyphs::FaceFor(Font());
    int w = 0;
    for (const std::u32string& line : Lines())
        w = std::max(w, glyphs::TextWidth(face, line));
    // At least one line high, even if the layout yields no lines. The width is that of the widest
    // line.
    Resize(w, glyphs::LineHeight(face) * int(std::max<std::size_t>(1, Lines().size())));
    OwnerForm()->PlaceControl(*this);
    // A label grown off a group box is read on the client, and the other way round.
    OwnerForm()->TellReadingOrder();
}

void TLabel::PaintOn(PixelView view, TPoint origin, const TRect& clip) {
    // Box and clip are both shifted by origin into the view's own coordinates. Only their overlap
    // is painted, but the full box is still passed on with the text.
    const TRect box = SeenFrom(OwnerForm()->ToSurface(ClientRect()), origin);
    const TRect area = Intersection(box, SeenFrom(clip, origin));
    if (area.Empty())
        return;
    pixels::Fill(view, area.Left, area.Top, area.Right, area.Bottom, ToPixel(EffectiveColor()));
    text::PaintLines(view, box, area, Lines(), glyphs::FaceFor(Font()), ToPixel(Font().Color));
}

void TImage::PaintOn(PixelView view, TPoint origin, const TRect& clip) {
    // Marked as tried whatever the outcome, so a picture that cannot be decoded is not looked up
    // again at every paint.
    if (!std::exchange(decoded_, true))
        bitmap_ = PictureNamed(picture_);
    if (!bitmap_)
        return;
    pixels::Stretch(view, SeenFrom(OwnerForm()->ToSurface(ClientRect()), origin),
                    SeenFrom(clip, origin), bitmap_->pixels.data(), bitmap_->width,
                    bitmap_->height);
}

TMenuItem::TMenuItem() = default;
TMenuItem::~TMenuItem() = default;

void TMenuItem::Click() {
    // Only a hidden form blocks the click; an item with no form still dispatches.
    if (form_ && !form_->Visible())
        return;
    Application->Dispatch(OnClick, this);
}

// These four helpers go through the setters, so controls already in the wanted state are left
// alone. The pointers must not be null.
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
