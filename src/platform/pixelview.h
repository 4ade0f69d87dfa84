// A plain view of a 32-bit surface: each pixel one word 0xFFRRGGBB, rows `stride` words apart.
#pragma once

#include <cstddef>
#include <cstdint>

struct PixelView {
    std::uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;  // words per row
};
