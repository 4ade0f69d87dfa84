#include "support/modal.h"
