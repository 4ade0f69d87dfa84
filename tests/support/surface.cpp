#include "support/surface.h"
