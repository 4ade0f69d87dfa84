// The help file compiled into the page, by name: ":/Quorvel.hlp".
#pragma once

#include <span>
#include <string_view>

// Empty when no such file was compiled in.
std::span<const unsigned char> EmbeddedHelp(std::string_view name);
