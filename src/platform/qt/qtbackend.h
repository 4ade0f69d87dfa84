// What the Qt backend's rooms give each other.
#pragma once

#include <QImage>
#include <QObject>
#include <memory>

#include "platform/backend.h"

class QPainter;
class QWidget;

namespace qtbackend {

// controls.cpp
std::unique_ptr<backend::ControlView> CreateControlView(TControl& control);
// A panel's or group box's widget.
bool IsFace(const QObject* object);

// accessibility.cpp: group boxes and panels get their roles towards assistive technology.
void InstallAccessibility();
// helpkey.cpp: F1 reaches the form of the active window.
void InstallHelpKey();
// boxes.cpp
int RunMessageBox(const backend::BoxSpec& box);
// crisp.cpp: the core's pixels `rect` of `pixels` drawn in `widget`, crisp at any scale.
void DrawCorePixels(QPainter& p, const QWidget& widget, const QImage& pixels, const QRect& rect);
// helpviewer.cpp
void ShowHelpViewer(TForm* owner, const HelpTopic& topic);
// localewatch.cpp: the decimal separator follows the user's locale.
void WatchUserLocale();
// windowstate.cpp: `window` returns to its normal state whenever it is minimised, maximised or
// made full-screen.
void KeepStateNormal(QWidget* window);

}  // namespace qtbackend
