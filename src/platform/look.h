// The faces of the windowed controls whose look is ours rather than the window system's: panels
// and group boxes. Drawn by the core, so every backend shows the same pixels.
#pragma once

#include "controls.h"
#include "pixelview.h"
#include "surface.h"

// `view` is the control's own area, as large as the control.
// A panel: its colour, a raised one-pixel bevel, the caption centred (leading blanks kept).
void PaintPanel(PixelView view, const TControl& panel);
// A group box: its colour over the whole rectangle, an etched frame from half a line down, the
// caption at x = 8 on the frame's top edge.
void PaintGroupBox(PixelView view, const TControl& box);
// The face of a panel or group box, whichever `control` is.
void PaintFace(PixelView view, const TControl& control);

// A control's face, kept: it changes only with the control's size and caption, and the window
// systems ask for it far more often.
class FaceCache {
  public:
    // Paints the face at `width` x `height` unless it stands so already; true when it painted.
    bool Update(const TControl& control, int width, int height);
    PixelView View() { return face_.View(); }

  private:
    FormSurface face_;
    String caption_;
    bool painted_ = false;
};
