// Pictures as plain pixels, read from uncompressed BMP files.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct Bitmap {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0xFFRRGGBB, top row first
};

// Uncompressed BMP with 8 (palette), 24 or 32 bits a pixel; nothing for anything else or for a
// damaged file.
std::optional<Bitmap> DecodeBmp(std::span<const unsigned char> file);
