// Reading a form's surface in tests. Pending repaints are carried out first.
#pragma once

#include "platform/forms.h"

// The colour (0x00BBGGRR) of surface pixel (x, y) in visible-client coordinates.
TColor SurfacePixel(TForm& form, int x, int y);
// How many pixels of `r` (x Left..Right-1, y Top..Bottom-1) have colour `c`.
int CountPixels(TForm& form, const TRect& r, TColor c);
// Saves the surface as a PNG (for looking at a failure).
bool SaveSurface(TForm& form, const char* path);
