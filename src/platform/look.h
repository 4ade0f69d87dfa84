// The faces of the windowed controls whose look is ours rather than the window system's: panels
// and group boxes. Drawn by the core, so every backend shows the same pixels.
#pragma once

#include "controls.h"
#include "pixelview.h"

// `view` is the control's own area, as large as the control.
// A panel: its colour, a raised one-pixel bevel, the caption centred (leading blanks kept).
void PaintPanel(PixelView view, const TControl& panel);
// A group box: its colour over the whole rectangle, an etched frame from half a line down, the
// caption at x = 8 on the frame's top edge.
void PaintGroupBox(PixelView view, const TControl& box);
// The face of a panel or group box, whichever `control` is.
void PaintFace(PixelView view, const TControl& control);
