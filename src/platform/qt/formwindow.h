// A form's top-level window on Qt: the frame with a close box, the menu bar, the host area with
// the client that shows the surface, and the scroll bars.
#pragma once

#include <QWidget>
#include <map>
#include <vector>

#include "platform/backend.h"

class QAction;
class QMenu;
class QMenuBar;
class QScrollBar;
class TForm;
class TMenuItem;

namespace qtbackend {

class QtWindow : public backend::Window {
  public:
    explicit QtWindow(TForm& form);
    ~QtWindow() override;

    void Place(TPoint framePos, TPoint hostSize) override;
    void Show() override;
    void Hide() override;
    void Activate(TControl* focus) override;
    void ShowFocus(TControl* focus) override;
    void CloseMenus() override;
    void SurfaceChanged(const TRect& r) override;
    bool PaintsUnmadeSurface() const override { return true; }
    void SurfaceDescribed(const String& name, const String& description) override;
    void ApplyLayout(const backend::ClientLayout& layout) override;
    TPoint FramePos() const override;
    void FinishLayout(const std::vector<TControl*>& tabOrder) override;
    // accessibility.cpp: the tree towards assistive technology follows it.
    void ReadingOrderChanged(const std::vector<backend::ReadingGroup>& order) override;

    TForm& form;
    QWidget* window = nullptr;  // the top-level window; owns every widget below
    QMenuBar* menuBar = nullptr;
    QWidget* host = nullptr;    // the area below the menu bar: the band, the client, the bars
    QWidget* client = nullptr;  // shows the surface; windowed controls are its children
    QWidget* chart = nullptr;   // the surface as one graphic to assistive technology, if named
    QScrollBar* hbar = nullptr;
    QScrollBar* vbar = nullptr;
    std::vector<QWidget*> tabOrder;                   // focusable controls, first to last
    std::vector<backend::ReadingGroup> readingOrder;  // as the core last told it
    std::map<const TMenuItem*, QAction*> actions;
    std::map<const TMenuItem*, QMenu*> menus;
};

// True while the core moves the focus: Qt's report of the move is not the user's.
bool CoreMovesFocus();

// The form whose window holds `w`, and the control a widget stands for.
TForm* FormOf(const QWidget* w);
TControl* ControlOf(const QWidget* w);
QWidget* WidgetOf(TControl& control);
QtWindow& WindowOf(TForm& form);

void BuildMenuBar(QtWindow& window);

}  // namespace qtbackend
