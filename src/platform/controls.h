// The control classes the forms are written against. Windowed controls (button, panel, group box,
// edit field) are real child windows; painted ones (label, image) live on the form's surface.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "graphics.h"
#include "pixelview.h"

using TNotifyEvent = std::function<void(TObject* Sender)>;

enum TCursor { crDefault, crHandPoint };

// What a control is; stored once, when the control is made.
enum class ControlKind { Button, Label, Panel, GroupBox, Edit, Image };

class TForm;
class TWinControl;
struct Bitmap;
namespace backend {
class ControlView;
}

class TControl : public TObject {
  public:
    ~TControl() override;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    const String& Name() const { return name_; }
    ControlKind Kind() const { return kind_; }
    // Buttons, panels, group boxes and edit fields are windows of their own; labels and images
    // are painted on the form's surface.
    bool Windowed() const { return kind_ != ControlKind::Label && kind_ != ControlKind::Image; }
    TWinControl* Parent() const { return parent_; }
    TForm* OwnerForm() const { return form_; }

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The control's rectangle in the form's client coordinates (before scrolling).
    TRect ClientRect() const;

    // Its own flag: a control inside a hidden parent still reads Visible.
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    // Whether it, every parent and the form are visible.
    bool Showing() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);

    const String& Caption() const { return caption_; }
    void SetCaption(const String& value);
    // What the user typed into the control's own widget (an edit field): kept, not sent back to
    // the widget, which shows it already and names itself after it.
    void CaptionEdited(const String& value);

    const TFont& Font() const { return font_; }
    TColor Color() const { return color_; }
    // Its own colour, or the nearest parent's that has one, or the form's.
    TColor EffectiveColor() const;
    int HelpContext() const { return helpContext_; }
    TCursor Cursor() const { return cursor_; }

    // Towards assistive technology. The control whose caption names this one (an edit field's
    // caption panel in front of it), or nullptr.
    TControl* LabelledBy() const { return labelledBy_; }
    // Its caption answers the user (a result, a status): a change is announced politely.
    bool Live() const { return live_; }
    // Decoration: out of the accessible tree.
    bool Decorative() const { return decorative_; }

    TNotifyEvent OnClick;
    // A user's click: ignored while hidden or disabled; the handler runs through the
    // application's dispatch (errors to the error box, repaint afterwards).
    void Click();
    // The control whose click handler is running, if any.
    static const TControl* Clicking();

    // Exists once the form has been shown.
    backend::ControlView& View() { return *view_; }
    // Paints a painted control, only inside `clip` (surface coordinates), into `view`, whose
    // first pixel stands for the surface's point `origin`.
    virtual void PaintOn(PixelView view, TPoint origin, const TRect& clip) {
        (void)view;
        (void)origin;
        (void)clip;
    }

  protected:
    TControl();
    virtual void CaptionChanged() {}
    // An autosized control's own measure of itself.
    void Resize(int width, int height) {
        width_ = width;
        height_ = height;
    }

  private:
    friend class TForm;
    // False when `value` is the caption already.
    bool StoreCaption(const String& value);

    ControlKind kind_ = ControlKind::Button;
    String name_;
    TWinControl* parent_ = nullptr;
    TForm* form_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    String caption_;
    TFont font_;
    TColor color_ = clBtnFace;
    int helpContext_ = 0;
    TCursor cursor_ = crDefault;
    TControl* labelledBy_ = nullptr;
    bool live_ = false;
    bool decorative_ = false;
    std::unique_ptr<backend::ControlView> view_;
};

class TWinControl : public TControl {
  public:
    int TabOrder() const { return tabOrder_; }
    const std::vector<TControl*>& Controls() const { return children_; }

  private:
    friend class TForm;
    int tabOrder_ = -1;
    std::vector<TControl*> children_;
};

class TButton : public TWinControl {};
class TPanel : public TWinControl {};
class TGroupBox : public TWinControl {};

class TEdit : public TWinControl {
  public:
    const String& Text() const { return Caption(); }
    void SetText(const String& value) { SetCaption(value); }
};

class TLabel : public TControl {
  public:
    bool AutoSize() const { return autoSize_; }
    bool WordWrap() const { return wordWrap_; }
    // Opaque: the box in the label's colour, then the caption's lines.
    void PaintOn(PixelView view, TPoint origin, const TRect& clip) override;
    // The caption as laid out for the label's width, kept until the caption changes.
    const std::vector<std::u32string>& Lines();

  protected:
    void CaptionChanged() override;

  private:
    friend class TForm;
    void AutoSizeToCaption();
    bool autoSize_ = false;
    bool wordWrap_ = false;
    std::vector<std::u32string> lines_;
    bool linesValid_ = false;
};

class TImage : public TControl {
  public:
    bool Stretch() const { return stretch_; }
    // Name of a compiled-in picture, e.g. ":/resources/photo.bmp".
    const String& Picture() const { return picture_; }
    // Stretched over the whole box, proportions not kept, nearest pixel.
    void PaintOn(PixelView view, TPoint origin, const TRect& clip) override;

  private:
    friend class TForm;
    bool stretch_ = true;
    String picture_;
    // Decoded at the first paint: a window never shown never pays for its picture.
    std::shared_ptr<const Bitmap> bitmap_;
    bool decoded_ = false;
};

class TMenuItem : public TObject {
  public:
    ~TMenuItem() override;
    const String& Name() const { return name_; }
    const String& Caption() const { return caption_; }
    TForm* OwnerForm() const { return form_; }
    TMenuItem* ParentItem() const { return parent_; }
    const std::vector<TMenuItem*>& Items() const { return items_; }
    int HelpContext() const { return helpContext_; }

    // For an item with a submenu: fires each time its drop-down opens.
    TNotifyEvent OnClick;
    // A user's choice (or the drop-down opening), through the application's dispatch; ignored
    // while the item's form is hidden, as a user could not reach it.
    void Click();

  private:
    friend class TForm;
    TMenuItem();
    String name_;
    String caption_;
    TForm* form_ = nullptr;
    TMenuItem* parent_ = nullptr;
    std::vector<TMenuItem*> items_;
    int helpContext_ = 0;
};

class TMainMenu : public TObject {
  public:
    const std::vector<TMenuItem*>& Items() const { return items_; }

  private:
    friend class TForm;
    std::vector<TMenuItem*> items_;
};

// Steps that set one property of several controls, in the order given.
void ShowAll(std::initializer_list<TControl*> controls);
void HideAll(std::initializer_list<TControl*> controls);
void EnableAll(std::initializer_list<TControl*> controls);
void DisableAll(std::initializer_list<TControl*> controls);
