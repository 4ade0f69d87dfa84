// The backend in use, for the core's own sources: backends and units have no need of it.
#pragma once

#include <memory>

#include "backend.h"

namespace backend {

// Valid between Application->Initialize and the program's end.
Backend& Current();
bool Exists();
// Made once by Initialize; it lives as long as the program, as windows of every form and box
// depend on it and some are destroyed only when the program ends.
void Install(std::unique_ptr<Backend> made);

}  // namespace backend
