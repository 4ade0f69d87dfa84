// The application's title, which the error box and ShowMessage use as their caption.
#pragma once

#include "graphics.h"

const String& ApplicationTitle();
void SetApplicationTitle(const String& title);
