/*
 * Keeps a form's properties, controls, menu and painted surface in the core, and drives a native
 * window that the backend makes at the first showing. A form is filled by ApplyProps, AddControl
 * and AddMenuItem, then closed off by FinishLayout; SetVisible(true) later realizes, places and
 * shows it. A new host size runs from HostResized through UpdateGeometry to ResizeSurface and
 * ScrollTo. Painting is deferred: Invalidate gathers rectangles in invalid_, and Flush erases them
 * and repaints the non-windowed controls there. Much of the code branches on surfaceReady_, since
 * some windows can show the surface before its pixels exist.
 */
#include "platform/forms.h"

#include <algorithm>
#include <stdexcept>

#include "platform/application.h"
#include "platform/current_backend.h"
#include "platform/help.h"
#include "platform/pixels.h"

namespace {

// The classic frame the layout's outer sizes include.
constexpr int kSizingBorder = 4;
constexpr int kToolCaption = 17;
constexpr int kMenuBar = 19;

}  // namespace

TForm::TForm() : canvas_(std::make_unique<TCanvas>(*this)) {
    // Made even for a form without menu items, because HasMenuBar reads its items with no null
    // check.
    menu_ = std::make_unique<TMainMenu>();
}

TForm::~TForm() {
    if (Application)
        Application->RemoveForm(this);
    // The window reads no control that is gone.
    if (window_ && !toldOrder_.empty())
        window_->ReadingOrderChanged({});
    // Children before parents: a parent's native window takes its children's along.
    for (auto it = owned_.rbegin(); it != owned_.rend(); ++it)
        it->reset();
    // The loop above has already destroyed the controls one by one; clear() by itself promises no
    // order among the elements.
    owned_.clear();
    window_.reset();
}

// With a menu, a 300 x 200 form of BorderWidth 5 gets 300 - 8 - 10 = 282 by 200 - 8 - 17 - 19 - 10
// = 146. A form smaller than its frame gets 0, not a negative size.
TPoint TForm::DesignClientSize() const {
    const int menu = HasMenuBar() ? kMenuBar : 0;
    return {std::max(0, props_.Width - 2 * kSizingBorder - 2 * props_.BorderWidth),
            std::max(0, props_.Height - 2 * kSizingBorder - kToolCaption - menu -
                            2 * props_.BorderWidth)};
}

// Has to run before AddControl and FinishLayout: controls without a font or parent take
// props_.Font, and the client size comes from props_.
void TForm::ApplyProps(const FormProps& props) {
    props_ = props;
    // The canvas takes the form's colour as its brush and the form's font as its font.
    canvas_->Brush.Color = props_.Color;
    canvas_->Font = props_.Font;
}

// Builds the concrete type first, since some fields exist only there, then fills the common fields
// through the base pointer. The form owns the control through owned_; the returned pointer, all_
// and the children lists merely refer to it.
TControl* TForm::AddControl(const ControlProps& p, TNotifyEvent onClick) {
    std::unique_ptr<TControl> owned;
    switch (p.Kind) {
        case ControlKind::Button:
            owned = std::make_unique<TButton>();
            break;
        case ControlKind::Label: {
            auto label = std::make_unique<TLabel>();
            label->autoSize_ = p.AutoSize;
            label->wordWrap_ = p.WordWrap;
            owned = std::move(label);
            break;
        }
        case ControlKind::Panel:
            owned = std::make_unique<TPanel>();
            break;
        case ControlKind::GroupBox:
            owned = std::make_unique<TGroupBox>();
            break;
        case ControlKind::Edit:
            owned = std::make_unique<TEdit>();
            break;
        case ControlKind::Image: {
            auto image = std::make_unique<TImage>();
            image->picture_ = p.Picture;
            owned = std::move(image);
            break;
        }
    }
    TControl* c = owned.get();
    TWinControl* parent = nullptr;
    // The parent is looked up at once, so it must have been added earlier. This keeps parents
    // ahead of their children in all_ and owned_, which Realize and the destructor rely on. A name
    // that is unknown or belongs to a non-windowed control puts the new control directly on the
    // form.
    if (!p.ParentName.empty()) {
        TControl* named = FindControl(p.ParentName);
        // Only windowed controls hold others.
        if (named && named->Windowed())
            parent = static_cast<TWinControl*>(named);
    }
    c->kind_ = p.Kind;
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
    c->live_ = p.Live;
    c->decorative_ = p.Decorative;
    // Kept as a name until FinishLayout, when later controls can be found too.
    if (!p.LabelledBy.empty())
        labels_.emplace_back(c, p.LabelledBy);
    // ParentFont: the nearest font up the chain of parents, else the form's.
    c->font_ = p.Font ? *p.Font : parent ? parent->Font() : props_.Font;
    if (c->Windowed())
        static_cast<TWinControl*>(c)->tabOrder_ = p.TabOrder;
    c->OnClick = std::move(onClick);
    if (parent)
        parent->children_.push_back(c);
    else
        children_.push_back(c);
    all_.push_back(c);
    owned_.push_back(std::move(owned));

    // Comes last, when the control already has its font, parent and size.
    c->CaptionChanged();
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
        // Parents must be added before their items. With an unknown name the item is still owned
        // and found by name, but hangs in no menu.
        TMenuItem* parent = FindMenuItem(parentName);
        raw->parent_ = parent;
        if (parent)
            parent->items_.push_back(raw);
    }
    menuItems_.push_back(std::move(item));
    return raw;
}

namespace {
// Appends the buttons and edits below `children`, depth first. Other windowed controls are
// replaced by their contents: a panel with tab order 1 between an edit with 0 and a button with 2
// puts its own buttons between those two. Hidden and disabled controls stay in the list; Focusable
// sorts them out later.
void CollectTabOrder(const std::vector<TControl*>& children, std::vector<TControl*>& out) {
    std::vector<TWinControl*> wins;
    for (TControl* c : children)
        if (c->Windowed())
            wins.push_back(static_cast<TWinControl*>(c));
    // Stable, so controls with equal tab orders keep their creation order. An unset tab order is
    // -1 and sorts ahead of 0.
    std::stable_sort(wins.begin(), wins.end(),
                     [](TWinControl* a, TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
    for (TWinControl* w : wins) {
        if (w->Kind() == ControlKind::Button || w->Kind() == ControlKind::Edit)
            out.push_back(w);
        else
            CollectTabOrder(w->Controls(), out);
    }
}
}  // namespace

std::vector<TControl*> TForm::TabOrder() const {
    std::vector<TControl*> order;
    CollectTabOrder(children_, order);
    return order;
}

// Turns the label names into pointers and throws std::logic_error on a name that no control bears,
// so a mistake in a layout table shows when the form is built.
void TForm::FinishLayout() {
    for (const auto& [c, name] : labels_) {
        c->labelledBy_ = FindControl(name);
        if (!c->labelledBy_)
            throw std::logic_error("no control " + name + " labels " + c->Name());
    }
    labels_.clear();
    // Once the menu is known: a menu bar takes its height from the client.
    const TPoint size = DesignClientSize();
    const int bw = props_.BorderWidth;
    layout_.client = {bw, bw, bw + size.X, bw + size.Y};
}

// Runs its body once; hiding keeps window_, so later showings reuse the same native sides. Walking
// all_ makes a parent's view before those of its children.
void TForm::Realize() {
    if (window_)
        return;
    window_ = backend::Current().CreateWindow(*this);
    for (TControl* c : all_) {
        c->view_ = backend::Current().CreateControl(*c);
        c->view_->ApplyCaption();
        PlaceControl(*c);
        c->view_->ApplyVisible();
        c->view_->ApplyEnabled();
    }
    window_->FinishLayout(TabOrder());
    TellReadingOrder();
    TellDescription();
}

// True tells the caller that the surface holds nothing but the form's colour so far and the
// painted controls are still to be drawn.
bool TForm::AllocateSurface() {
    if (surfaceReady_)
        return false;
    // Read before surfaceReady_ is set: from then on SurfaceBounds answers with the surface's own
    // bounds, which have not been sized yet.
    const TRect size = SurfaceBounds();
    surfaceReady_ = true;
    surface_.Resize(size.Width(), size.Height(), ToPixel(props_.Color));
    return true;
}

// Calling this makes the surface as a side effect; code that just needs its size or pixels uses
// SurfaceBounds or PaintSurface instead.
FormSurface& TForm::Surface() {
    if (!AllocateSurface())
        return surface_;
    // What a drawing lands on is the form as it would show: its painted controls included.
    if (!placed_ || !window_ || !window_->PaintsUnmadeSurface()) {
        // Flush takes its painting branch here because AllocateSurface has already set
        // surfaceReady_.
        InvalidateAll();
        Flush();
        return surface_;
    }
    // The window already shows these pixels, drawn unmade; the repaint still pending is left
    // to erase what it erases.
    PaintPainted(surface_.View(), {0, 0}, surface_.Bounds());
    return surface_;
}

// Pixel (r.Left, r.Top) of the surface goes to out's first pixel. With r.Left = -5 the copy starts
// at surface column 0 and lands in column 5 of `out`. On a made surface, pixels of `r` beyond its
// edge leave `out` as it was.
void TForm::PaintSurface(const TRect& r, PixelView out) {
    const TRect area = Intersection(r, SurfaceBounds());
    if (surfaceReady_) {
        const PixelView from = surface_.View();
        for (int y = area.Top; y < area.Bottom; ++y)
            std::copy_n(from.bits + y * from.stride + area.Left, area.Width(),
                        out.bits + (y - r.Top) * out.stride + (area.Left - r.Left));
        return;
    }
    pixels::Fill(out, 0, 0, out.width, out.height, ToPixel(Color()));
    PaintPainted(out, {r.Left, r.Top}, area);
}

// `clip` is in surface coordinates and `origin` is the surface point at the view's first pixel:
// {0, 0} for the surface itself, r's top-left for a part of it. Later controls paint over earlier
// ones.
void TForm::PaintPainted(PixelView view, TPoint origin, const TRect& clip) {
    for (TControl* c : all_) {
        if (c->Windowed() || !c->Showing())
            continue;
        if (Intersects(ToSurface(c->ClientRect()), clip))
            c->PaintOn(view, origin, clip);
    }
}

// While the surface is not made, the size is the one ResizeSurface last noted, or the design size
// before that.
TRect TForm::SurfaceBounds() const {
    if (surfaceReady_)
        return surface_.Bounds();
    const TPoint size = unmadeSize_.X >= 0 ? unmadeSize_ : DesignClientSize();
    return {0, 0, size.X, size.Y};
}

int TForm::Left() const {
    return window_ ? window_->FramePos().X : props_.Left;
}
int TForm::Top() const {
    return window_ ? window_->FramePos().Y : props_.Top;
}

// Adds back the frame that DesignClientSize took off. In the example there the host is 282 + 10 =
// 292 wide, and 292 + 8 gives 300 again.
int TForm::Width() const {
    if (!placed_)
        return props_.Width;
    return host_.X + 2 * kSizingBorder;
}

int TForm::Height() const {
    if (!placed_)
        return props_.Height;
    return host_.Y + 2 * kSizingBorder + kToolCaption + (HasMenuBar() ? kMenuBar : 0);
}

// The visible client without scroll bars: the design size after FinishLayout, then whatever
// UpdateGeometry last worked out.
int TForm::ClientWidth() const {
    return layout_.client.Width();
}
int TForm::ClientHeight() const {
    return layout_.client.Height();
}

void TForm::SetVisible(bool value) {
    if (visible_ == value)
        return;
    // Set before the window is touched, so a nested call with the same value returns at once.
    visible_ = value;
    if (value) {
        Realize();
        // Showing a hidden form erases and paints all of it, once: the repaint after the
        // handler does. The surface is made first, so that the window's first layout finds it,
        // unless the window shows it unmade.
        if (!window_->PaintsUnmadeSurface())
            AllocateSurface();
        // The design position and size count for the first showing alone; later ones leave the
        // window where it is.
        if (!placed_) {
            // UpdateGeometry does nothing until this is set, so it has to come first.
            placed_ = true;
            const TPoint client = DesignClientSize();
            const int bw = props_.BorderWidth;
            TPoint at{props_.Left, props_.Top};
            // Centres the outer size: on a screen 1024 wide, a form 300 wide starts 362 from the
            // left edge. A form larger than the screen starts at its top or left edge.
            if (props_.Position == poScreenCenter) {
                const TRect screen = backend::Current().ScreenRect();
                at = {screen.Left + std::max(0, (screen.Width() - props_.Width) / 2),
                      screen.Top + std::max(0, (screen.Height() - props_.Height) / 2)};
            }
            // Set before Place, so that a HostResized reporting this same size is dropped.
            host_ = {client.X + 2 * bw, client.Y + 2 * bw};
            window_->Place(at, host_);
            UpdateGeometry();
        }
        window_->Show();
        InvalidateAll();
        Application->FormShown(this);
    } else {
        window_->Hide();
        Application->FormHidden(this);
    }
}

void TForm::Close() {
    if (Application && Application->MainForm() == this) {
        Application->Terminate();
        return;
    }
    SetVisible(false);
}

// Returns the first control made with that name, so a duplicate later in the table is not found;
// nullptr when there is none.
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

// With the form scrolled down by 30, a control at Top 50 lies at 20 on the surface.
TRect TForm::ToSurface(const TRect& cr) const {
    return {cr.Left - scroll_.X, cr.Top - scroll_.Y, cr.Right - scroll_.X, cr.Bottom - scroll_.Y};
}

// Only marks; nothing is painted until the next Flush. Parts outside the surface are cut off here.
void TForm::Invalidate(const TRect& r) {
    invalid_.Add(Intersection(r, SurfaceBounds()));
}

// Marks the whole rectangle of each control it meets, not just the overlap, so such a control is
// repainted in full.
void TForm::InvalidatePaintedIn(const TRect& r) {
    for (TControl* c : all_) {
        if (c->Windowed() || !c->Showing())
            continue;
        const TRect cr = ToSurface(c->ClientRect());
        if (Intersects(cr, r))
            Invalidate(cr);
    }
}

void TForm::Flush() {
    if (invalid_.Empty()) {
        TellDescription();
        return;
    }
    // Nothing to erase on a surface not yet made: it is painted whole when it is, and a window
    // that shows it unmade draws those places again.
    if (!surfaceReady_) {
        const TRect changed = invalid_.Bounds();
        invalid_.Clear();
        if (window_ && window_->PaintsUnmadeSurface())
            window_->SurfaceChanged(changed);
        TellDescription();
        return;
    }
    // Taken out before painting, so anything marked while controls paint waits for the next Flush
    // and does not alter the list being walked.
    const Region region = std::move(invalid_);
    invalid_.Clear();
    const std::uint32_t back = ToPixel(Color());
    const PixelView view = surface_.View();
    // Erasing is finished before any control paints; otherwise erasing one rectangle could wipe a
    // control just drawn in another that overlaps it.
    for (const TRect& r : region.Rects()) {
        pixels::Fill(view, r.Left, r.Top, r.Right, r.Bottom, back);
        surface_.Erased(r);
    }
    for (TControl* c : all_) {
        if (c->Windowed() || !c->Showing())
            continue;
        const TRect cr = ToSurface(c->ClientRect());
        for (const TRect& r : region.Rects())
            if (Intersects(cr, r))
                c->PaintOn(view, {0, 0}, r);
    }
    if (window_)
        window_->SurfaceChanged(region.Bounds());
    TellDescription();
}

// descriptionTold_ lets the first description through even when it is empty and so equals the
// initial toldDescription_.
void TForm::TellDescription() {
    if (!window_)
        return;
    String now = FormSeam::SurfaceDescription(*this);
    if (descriptionTold_ && now == toldDescription_)
        return;
    descriptionTold_ = true;
    toldDescription_ = std::move(now);
    window_->SurfaceDescribed(props_.SurfaceName, toldDescription_);
}

void TForm::SurfaceChanged(const TRect& r) {
    // One pixel of margin: a line's end pixel and an ellipse's edge lie on the box.
    if (window_)
        window_->SurfaceChanged({r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1});
}

void TForm::PlaceControl(TControl& c) {
    if (!c.view_)
        return;
    TRect r{c.Left(), c.Top(), c.Left() + c.Width(), c.Top() + c.Height()};
    // Only direct children of the form move with the scroll position; nested ones are placed
    // relative to their parent.
    if (!c.Parent())
        r = ToSurface(r);
    c.View().Place(r);
}

// Order matters at the end: the surface gets its new size before ScrollTo, which works out the
// uncovered strips from it.
void TForm::UpdateGeometry() {
    if (!placed_)
        return;
    const int bw = props_.BorderWidth;
    const TPoint host = host_;
    // Extent of the visible direct children.
    int extentW = 0, extentH = 0;
    for (TControl* c : children_) {
        if (!c->Visible())
            continue;
        extentW = std::max(extentW, c->Left() + c->Width());
        extentH = std::max(extentH, c->Top() + c->Height());
    }
    const TPoint bar{backend::kScrollBarThickness, backend::kScrollBarThickness};
    int viewW = host.X - 2 * bw;
    int viewH = host.Y - 2 * bw;
    bool needH = false, needV = false;
    // One bar takes room that may call for the other, hence two passes. With a view of 100 x 100,
    // bars of 16 and contents of 90 x 105, the first pass finds only the height too small; the
    // second sees 84 < 90 and adds the horizontal bar. The ranges then are 90 - 84 = 6 and 105 -
    // 84 = 21.
    for (int pass = 0; pass < 2; ++pass) {
        needH = viewW - (needV ? bar.X : 0) < extentW;
        needV = viewH - (needH ? bar.Y : 0) < extentH;
    }
    viewW = std::max(0, viewW - (needV ? bar.X : 0));
    viewH = std::max(0, viewH - (needH ? bar.Y : 0));
    backend::ClientLayout layout;
    layout.client = {bw, bw, bw + viewW, bw + viewH};
    layout.hbar = needH;
    layout.vbar = needV;
    layout.hmax = needH ? extentW - viewW : 0;
    layout.vmax = needV ? extentH - viewH : 0;
    layout.hpage = std::max(1, viewW);
    layout.vpage = std::max(1, viewH);
    layout_ = layout;
    window_->ApplyLayout(layout);
    ResizeSurface(viewW, viewH);
    // Clamping pulls the form back when its range has shrunk; without a bar the range is 0 and the
    // scroll position returns to 0.
    ScrollTo({std::clamp(scroll_.X, 0, layout.hmax), std::clamp(scroll_.Y, 0, layout.vmax)});
}

void TForm::ResizeSurface(int width, int height) {
    if (!surfaceReady_ && window_ && window_->PaintsUnmadeSurface()) {
        const TRect old = SurfaceBounds();
        if (width == old.Right && height == old.Bottom)
            return;
        // Stored before the strips are marked, because Invalidate clips to SurfaceBounds and would
        // cut them away at the old size.
        unmadeSize_ = {std::max(width, 0), std::max(height, 0)};
        if (width > old.Right)
            Invalidate({old.Right, 0, width, height});
        // The right strip already holds the new corner, so this one stops at the old width.
        // Growing from 100 x 80 to 120 x 90 marks {100, 0, 120, 90} and {0, 80, 100, 90}.
        if (height > old.Bottom)
            Invalidate({0, old.Bottom, std::min(width, old.Right), height});
        Flush();
        return;
    }
    FormSurface& surface = Surface();
    if (width == surface.Width() && height == surface.Height())
        return;
    // Copied before Resize, which changes what surface.Bounds() returns.
    const TRect old = surface.Bounds();
    surface.Resize(width, height, ToPixel(Color()));
    // The new area is erased and painted.
    if (width > old.Right)
        Invalidate({old.Right, 0, width, height});
    if (height > old.Bottom)
        Invalidate({0, old.Bottom, std::min(width, old.Right), height});
    Flush();
    // A smaller surface has nothing to erase, but its pixels lie elsewhere now: a backend that
    // copies them (the page) must hear of the new size even when nothing was painted.
    if (window_)
        window_->SurfaceChanged(surface.Bounds());
}

void TForm::ScrollTo(TPoint to) {
    if (to == scroll_)
        return;
    const int dx = to.X - scroll_.X, dy = to.Y - scroll_.Y;
    // Set before anything is placed or painted, since ToSurface reads it.
    scroll_ = to;
    // Controls and the picture already on the surface move together; a surface not made is
    // drawn anew where the controls now stand.
    if (surfaceReady_ || !window_ || !window_->PaintsUnmadeSurface())
        Surface().Shift(dx, dy, ToPixel(Color()));
    else
        InvalidateAll();
    for (TControl* c : children_)  // the others stand on their parents
        PlaceControl(*c);
    // The strips uncovered by the move need painting. On a surface 100 high, scrolling down by 30
    // marks rows 70 to 100, and scrolling back up marks rows 0 to 30.
    const int w = SurfaceBounds().Width(), h = SurfaceBounds().Height();
    if (dx > 0)
        Invalidate({w - dx, 0, w, h});
    else if (dx < 0)
        Invalidate({0, 0, -dx, h});
    if (dy > 0)
        Invalidate({0, h - dy, w, h});
    else if (dy < 0)
        Invalidate({0, 0, w, -dy});
    Flush();
    // Flush reports just the strips it painted, but the shift moved the other pixels too, so the
    // whole surface is reported.
    SurfaceChanged(SurfaceBounds());
}

void TForm::HelpRequest(bool fromMenu) {
    int context = 0;
    // Menu items of ours carry no help context; a request from the menu asks for help even
    // with 0.
    if (!fromMenu) {
        // Takes the nearest non-zero context: a button with 0 on a panel with 12 gives 12. While
        // the focus is parked the walk is skipped and the form's own context is used.
        for (TControl* c = ShownFocus(); c && !context; c = c->Parent())
            context = c->HelpContext();
        if (!context)
            context = props_.HelpContext;
        if (!context)
            return;
    }
    if (props_.HelpFile.empty())
        return;
    HelpCall(this, props_.HelpFile, HELP_CONTEXT, static_cast<unsigned long>(context));
}

// Enabled is checked up the whole chain of parents, so a disabled panel bars the controls on it.
// Accepts nullptr and answers false.
bool TForm::Focusable(const TControl* c) {
    if (!c || (c->Kind() != ControlKind::Button && c->Kind() != ControlKind::Edit) || !c->Showing())
        return false;
    for (const TControl* p = c; p; p = p->Parent())
        if (!p->Enabled())
            return false;
    return true;
}

TControl* TForm::NextFocusable(const TControl* from, bool forward) const {
    const std::vector<TControl*> order = TabOrder();
    const auto n = std::ssize(order);
    if (n == 0)
        return nullptr;
    const auto at = std::find(order.begin(), order.end(), from);
    // From nowhere, forward starts at the first control and backward at the last; `from`
    // itself comes last.
    const std::ptrdiff_t start = at != order.end() ? at - order.begin() : forward ? -1 : n;
    // The double remainder wraps negative indices: going backward from index 0 of 3 gives -1,
    // which becomes 2. The last step, k == n, comes back to `from`, which is returned if it is the
    // sole focusable control.
    for (std::ptrdiff_t k = 1; k <= n; ++k) {
        const std::ptrdiff_t i = start + (forward ? k : -k);
        TControl* c = order[std::size_t((i % n + n) % n)];
        if (Focusable(c))
            return c;
    }
    return nullptr;
}

// Does not check Focusable; that is up to the caller. Naming the parked control again goes
// through, so its focus is shown once more. Without a window the choice is just remembered.
void TForm::SetFocus(TControl* c) {
    if (c == focus_ && !focusParked_)
        return;
    focus_ = c;
    focusParked_ = false;
    if (window_)
        window_->ShowFocus(c);
}

void TForm::FocusLeaving(TControl& c, bool disabling) {
    if (!focus_ || focusParked_)
        return;
    bool holds = false;
    // Climbs from the focused control, so `c` may be that control or any container around it.
    for (const TControl* p = focus_; p && !holds; p = p->Parent())
        holds = p == &c;
    if (!holds)
        return;
    // The classic desktop leaves the focus where a button that disabled itself was, so that a
    // second Space does not press its neighbour.
    if (disabling && &c == focus_ && TControl::Clicking() == &c) {
        // focus_ stays set, so NextFocusable can still start from this control's place while
        // ShownFocus reports none.
        focusParked_ = true;
        if (window_)
            window_->ShowFocus(nullptr);
        return;
    }
    // The search starts from the old control's place even if it is already hidden or disabled,
    // since TabOrder lists it regardless. If nothing can take the focus, next is nullptr and the
    // window is told so.
    TControl* next = NextFocusable(focus_, true);
    focus_ = next;
    if (window_)
        window_->ShowFocus(next);
}

// Changes the fields alone and does not tell the window. It counts as done even if no control
// could take the focus.
void TForm::TakeFirstFocus() {
    if (focusTaken_)
        return;
    focusTaken_ = true;
    focus_ = NextFocusable(nullptr, true);
    focusParked_ = false;
}

// Sizes reported before the first placing are ignored, and so is an unchanged size, which spares a
// needless layout.
void TForm::HostResized(TPoint size) {
    if (!placed_ || size == host_)
        return;
    host_ = size;
    UpdateGeometry();
}
