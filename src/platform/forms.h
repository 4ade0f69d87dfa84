// A top-level window with its controls, menu and drawing surface.
#pragma once

#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "backend.h"
#include "canvas.h"
#include "controls.h"
#include "graphics.h"
#include "surface.h"

enum TPosition { poDesigned, poScreenCenter };

// A form's own properties, as in its layout table. Sizes are outer sizes with the classic frame.
struct FormProps {
    String Name{};  // "Form1": the name that tools and tests find the form's window by
    String Caption{};
    int Left = 0, Top = 0, Width = 0, Height = 0;
    TPosition Position = poDesigned;
    int BorderWidth = 0;
    TColor Color = clBtnFace;
    TFont Font{};
    int HelpContext = 0;
    String HelpFile{};
    // The drawing surface's name towards assistive technology ("График"); empty where the
    // surface only shows the painted controls, which stand in the tree themselves.
    String SurfaceName{};
};

// One control as the layout table gives it. Font: nullptr means the parent's (ParentFont).
struct ControlProps {
    ControlKind Kind = ControlKind::Button;
    String Name;
    String ParentName;  // empty: the form
    int Left = 0, Top = 0, Width = 0, Height = 0;
    String Caption;
    const TFont* Font = nullptr;
    TColor Color = clParent;
    bool Visible = true;
    int TabOrder = -1;
    bool AutoSize = false;
    bool WordWrap = false;
    TCursor Cursor = crDefault;
    String Picture;
    // Towards assistive technology (TControl::LabelledBy, Live, Decorative). The labelling
    // control may come later in the table.
    String LabelledBy;
    bool Live = false;
    bool Decorative = false;
};

template <class Form>
struct ControlRow;
template <class Form>
struct MenuRow;

class TForm : public TObject {
  public:
    TForm();
    ~TForm() override;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    const String& Caption() const { return props_.Caption; }
    TColor Color() const { return props_.Color; }
    const TFont& Font() const { return props_.Font; }
    int HelpContext() const { return props_.HelpContext; }
    const String& HelpFile() const { return props_.HelpFile; }
    int BorderWidth() const { return props_.BorderWidth; }
    TPosition Position() const { return props_.Position; }

    // Outer size and position, classic frame included.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    int ClientWidth() const;
    int ClientHeight() const;

    bool Visible() const { return visible_; }
    // True on a hidden form shows and activates it; the unchanged value does nothing.
    void SetVisible(bool value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // The main form ends the application; any other form is hidden.
    void Close();

    TCanvas* Canvas() { return canvas_.get(); }
    TMainMenu* Menu() { return menu_.get(); }
    bool HasMenuBar() const { return !menu_->Items().empty(); }

    TControl* FindControl(const String& name) const;
    TMenuItem* FindMenuItem(const String& name) const;
    // Every control in creation order.
    const std::vector<TControl*>& AllControls() const { return all_; }
    const std::vector<TControl*>& Controls() const { return children_; }

  protected:
    // Builds the form from its layout tables (layout.h); called once from its constructor.
    template <class Form>
    void Build(const FormProps& props, std::span<const ControlRow<Form>> controls,
               std::span<const MenuRow<Form>> menu);

    void ApplyProps(const FormProps& props);
    TControl* AddControl(const ControlProps& props, TNotifyEvent onClick);
    // parentName empty: an item of the menu bar.
    TMenuItem* AddMenuItem(const String& name, const String& parentName, const String& caption,
                           TNotifyEvent onClick);
    // After the last control: the client's first layout.
    void FinishLayout();

  private:
    // The core's own work on a form, and what backends and tests read of it (FormSeam below).
    friend class TControl;
    friend class TLabel;
    friend class TImage;
    friend class TCanvas;
    friend class TApplication;
    friend struct FormSeam;
    friend struct FormInput;

    // The native window and the controls' native sides come into being at the first showing;
    // until then every property lives in the core alone.
    bool Realized() const { return window_ != nullptr; }
    // Allocated, erased and painted when first asked for: by a drawing, or by the first showing
    // where the backend cannot show it unmade.
    FormSurface& Surface();
    // The pixels of `r` (surface coordinates) as the surface holds them, into `out`.
    void PaintSurface(const TRect& r, PixelView out);
    // The client size the layout asks for: the outer size less the classic frame.
    TPoint DesignClientSize() const;
    // A rectangle in client coordinates (before scrolling) as it lies on the surface.
    TRect ToSurface(const TRect& clientRect) const;

    // Marks a rectangle of the surface (visible-client coordinates) for erase-and-paint.
    void Invalidate(const TRect& r);
    void InvalidateAll() { Invalidate(SurfaceBounds()); }
    void InvalidateControl(TControl& c) { Invalidate(ToSurface(c.ClientRect())); }
    // Marks the showing painted controls that meet `r`.
    void InvalidatePaintedIn(const TRect& r);
    // The erase-and-paint: invalid regions get the form colour and the painted controls on top.
    void Flush();
    // A drawing changed the surface inside `r`.
    void SurfaceChanged(const TRect& r);
    // Tells the window the surface's description when it differs from what it was last told.
    void TellDescription();

    // Lays the client out in the host area the window has: scroll bars where the visible
    // controls reach past it, the surface at the client's size.
    void UpdateGeometry();
    // The window reported a new size of its host area.
    void HostResized(TPoint size);
    void ScrollTo(TPoint to);
    void HelpRequest(bool fromMenu);
    // The order assistive technology reads the controls in, from their places in the layout
    // (which hold while a control is hidden): a control lies in its parent, or, on the client,
    // in the smallest group box or panel made before it that holds it whole; inside each, row
    // by row from the top, left to right in a row. A row is what starts above the middle of a
    // control already in it. The stacking stays as the layout made it.
    std::vector<backend::ReadingGroup> ReadingOrder() const;
    // Tells the window the reading order when it differs from what it was last told.
    void TellReadingOrder();
    // Focusable controls in tab order; a container's children come at the container's place.
    std::vector<TControl*> TabOrder() const;
    void PlaceControl(TControl& c);
    // Makes the window and every control's native side, in creation order.
    void Realize();

    // The keyboard focus. A form remembers its focus while it is not active. A focused button
    // that disables itself in its own click keeps its place without showing the focus ("parked"):
    // Tab goes on from there. A focused control that can no longer take the focus otherwise hands
    // it to the next one in tab order.
    static bool Focusable(const TControl* c);
    TControl* NextFocusable(const TControl* from, bool forward) const;
    // The control showing the focus (nullptr while parked or when none has it).
    TControl* ShownFocus() const { return focusParked_ ? nullptr : focus_; }
    void SetFocus(TControl* c);
    // `c` (or a container holding the focus) is about to stop taking the focus.
    void FocusLeaving(TControl& c, bool disabling);
    // The first activation gives the focus to the first control in tab order.
    void TakeFirstFocus();

    FormProps props_;
    bool visible_ = false;
    std::vector<std::unique_ptr<TControl>> owned_;
    // Label relations named in the table, tied once every control exists.
    std::vector<std::pair<TControl*, String>> labels_;
    std::vector<TControl*> all_;
    std::vector<TControl*> children_;
    std::unique_ptr<TMainMenu> menu_;
    std::vector<std::unique_ptr<TMenuItem>> menuItems_;
    std::unique_ptr<TCanvas> canvas_;
    TRect SurfaceBounds() const;
    // Makes the surface at its size, in the form's colour; false when it was there.
    bool AllocateSurface();
    void ResizeSurface(int width, int height);
    // The painted controls that show, in creation order, painted inside `clip` into `view`.
    void PaintPainted(PixelView view, TPoint origin, const TRect& clip);
    FormSurface surface_;
    bool surfaceReady_ = false;
    TPoint unmadeSize_{-1, -1};  // the surface's size while it is not made; -1: the design size
    String toldDescription_;
    bool descriptionTold_ = false;
    std::vector<backend::ReadingGroup> toldOrder_;
    Region invalid_;
    TPoint scroll_;
    backend::ClientLayout layout_;
    bool placed_ = false;
    TPoint host_;  // the host area's size, once placed
    TControl* focus_ = nullptr;
    bool focusParked_ = false;
    bool focusTaken_ = false;
    // The form that was active when this one was shown: it becomes active when this one hides.
    TForm* shownBy_ = nullptr;
    std::unique_ptr<backend::Window> window_;
};

// What backends and tests read of a form beyond what the units see.
struct FormSeam {
    static const FormProps& Props(const TForm& f) { return f.props_; }
    static bool Realized(const TForm& f) { return f.Realized(); }
    static backend::Window& Window(TForm& f) { return *f.window_; }
    static FormSurface& Surface(TForm& f) { return f.Surface(); }
    static bool SurfaceMade(const TForm& f) { return f.surfaceReady_; }
    static TRect SurfaceBounds(const TForm& f) { return f.SurfaceBounds(); }
    // Shows the surface without making it: `r` of it into `out` (r's top-left at out's first
    // pixel), the form's colour with its painted controls while it is not made.
    static void PaintSurface(TForm& f, const TRect& r, PixelView out) { f.PaintSurface(r, out); }
    static TPoint DesignClientSize(const TForm& f) { return f.DesignClientSize(); }
    static TPoint ScrollPos(const TForm& f) { return f.scroll_; }
    // The control that has the keyboard focus while the form is active.
    static TControl* Focus(const TForm& f) { return f.ShownFocus(); }
    static std::vector<backend::ReadingGroup> ReadingOrder(const TForm& f) {
        return f.ReadingOrder();
    }
    // What the surface shows in words, one drawing a line (FormSurface::Description); empty
    // while nothing described is drawn.
    static String SurfaceDescription(const TForm& f) {
        return f.surfaceReady_ ? f.surface_.Description() : String{};
    }
};
