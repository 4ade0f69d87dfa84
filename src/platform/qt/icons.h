#pragma once
// The application icon at the icon theme's sizes that X takes, compiled in as the pixels of a
// QImage::Format_ARGB32: IconResource(":/16.argb") and so on for each such size.

#include <span>
#include <string_view>

std::span<const unsigned char> IconResource(std::string_view name);
