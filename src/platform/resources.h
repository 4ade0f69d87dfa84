// Files compiled into the program (the photograph, the icon), by name: ":/resources/photo.bmp".
#pragma once

#include <span>
#include <string_view>

// Empty when no such resource exists.
std::span<const unsigned char> Resource(std::string_view name);
