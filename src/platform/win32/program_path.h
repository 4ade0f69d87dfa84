// The running program's own file as Windows names it, for the core's help lookup: UTF-16, of any
// length; empty when the system cannot say.
#pragma once

#include <filesystem>

std::filesystem::path WindowsProgramPath();
