#pragma once
// The application icon at the icon theme's sizes, compiled in from the build's hicolor folder:
// IconResource(":/16x16/apps/ID.png") and so on for each size the build writes.

#include <span>
#include <string_view>

std::span<const unsigned char> IconResource(std::string_view name);
