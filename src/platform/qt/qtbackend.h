// What the Qt backend's rooms give each other.
#pragma once

#include <QImage>
#include <QObject>
#include <memory>

#include "platform/backend.h"
#include "platform/controls.h"

class QPainter;
class QStyle;
class QStyleOption;
class QWidget;

namespace qtbackend {

// controls.cpp
std::unique_ptr<backend::ControlView> CreateControlView(TControl& control);
// A panel's or group box's widget, and which of the two it is.
bool IsFace(const QObject* object);
ControlKind FaceKind(const QWidget* face);
// An edit field's widget (a BoundedEdit), a button's, and a painted control's stand-in.
bool IsFieldOfControl(const QObject* object);
bool IsButtonOfControl(const QObject* object);
bool IsStandIn(const QObject* object);
// formwindow.cpp: a form's client area, and the chart's stand-in on it.
bool IsClient(const QObject* object);
bool IsSurfaceStandIn(const QObject* object);

// accessibility.cpp: group boxes and panels get their roles towards assistive technology.
void InstallAccessibility();
// A control's caption changed from `before`: the fields it names are renamed, and a live
// control's new text is told to a screen reader.
void CaptionToldAloud(TControl& control, const QString& before);
// Drops an interface Qt made for `w` before `w` was whole, so that ours takes its place.
void RenewAccessible(QWidget* w);
// helpkey.cpp: F1 reaches the form of the active window.
void InstallHelpKey();
// boxes.cpp
int RunMessageBox(const backend::BoxSpec& box);
// controls.cpp: the focus rectangle of a button, plainly seen on every face: dotted, one pixel
// on and one off, in black or white, whichever stands out more from the face.
void DrawFocusCue(const QStyleOption& option, QPainter& p);
// crisp.cpp: the core's pixels `rect` of `pixels` drawn in `widget`, crisp at any scale.
void DrawCorePixels(QPainter& p, const QWidget& widget, const QImage& pixels, const QRect& rect);
// helpviewer.cpp
void ShowHelpViewer(TForm* owner, const HelpTopic& topic);
// localewatch.cpp: the decimal separator follows the user's locale.
void WatchUserLocale();
// style.cpp: Fusion's look with the classic desktop's ways, for the whole application.
QStyle* CreateClassicStyle();
// windowstate.cpp: `window` returns to its normal state whenever it is minimised, maximised or
// made full-screen.
void KeepStateNormal(QWidget* window);

}  // namespace qtbackend
