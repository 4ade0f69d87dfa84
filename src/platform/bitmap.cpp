/*
 * Turns the bytes of a BMP file into top-row-first opaque pixels. The header fields are read and
 * checked first, then the sizes they imply are compared with the bytes really present, and only
 * after that are palette and pixels copied. Later indexing relies on those early checks, so their
 * order matters.
 */
#include "platform/bitmap.h"

#include <cstdlib>

namespace {

// Little-endian: the loop starts at the highest byte and shifts down to the lowest, so 36 00 00 00
// gives 0x36, or 54. There is no bounds check here; callers must know that at + bytes fits.
std::uint32_t Read(std::span<const unsigned char> f, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | f[at + std::size_t(i)];
    return v;
}

}  // namespace

std::optional<Bitmap> DecodeBmp(std::span<const unsigned char> f) {
    if (f.size() < 54 || f[0] != 'B' || f[1] != 'M')
        return std::nullopt;
    const std::uint32_t dataAt = Read(f, 10, 4);
    const std::uint32_t headerSize = Read(f, 14, 4);
    const std::int32_t width = std::int32_t(Read(f, 18, 4));
    const std::int32_t rawHeight = std::int32_t(Read(f, 22, 4));
    const int bits = int(Read(f, 28, 2));
    const std::uint32_t compression = Read(f, 30, 4);
    std::uint32_t colours = Read(f, 46, 4);
    // 8000 x 8000 is far beyond any picture of ours and keeps the sizes below in range.
    if (width <= 0 || rawHeight == 0 || width > 8000 || std::abs(rawHeight) > 8000 ||
        compression != 0 || (bits != 8 && bits != 24 && bits != 32) || headerSize < 40)
        return std::nullopt;
    const bool bottomUp = rawHeight > 0;
    const int height = std::abs(rawHeight);
    // Stored rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, (120 + 31) /
    // 32 = 4 units, 16 bytes.
    const std::size_t rowBytes = (std::size_t(width) * std::size_t(bits) + 31) / 32 * 4;
    // Testing dataAt first keeps the subtraction from wrapping below zero.
    if (dataAt > f.size() || f.size() - dataAt < rowBytes * std::size_t(height))
        return std::nullopt;

    std::vector<std::uint32_t> palette;
    if (bits == 8) {
        // A count of 0 stands for the full 256 entries.
        if (colours == 0 || colours > 256)
            colours = 256;
        const std::size_t paletteAt = 14 + headerSize;
        // The palette must end before the pixel data, which is known to start inside the file, so
        // the loop below stays in bounds.
        if (paletteAt + 4 * std::size_t(colours) > dataAt)
            return std::nullopt;
        for (std::uint32_t i = 0; i < colours; ++i) {
            const std::size_t at = paletteAt + 4 * i;
            palette.push_back(0xFF000000u | (std::uint32_t(f[at + 2]) << 16) |
                              (std::uint32_t(f[at + 1]) << 8) | f[at]);
        }
    }

    Bitmap out{width, height, std::vector<std::uint32_t>(std::size_t(width) * height)};
    for (int y = 0; y < height; ++y) {
        // Bottom-up files store the last row first: with height 3, output row 0 comes from stored
        // row 2.
        const std::size_t row = dataAt + rowBytes * std::size_t(bottomUp ? height - 1 - y : y);
        std::uint32_t* to = out.pixels.data() + std::size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            if (bits == 8) {
                const unsigned index = f[row + std::size_t(x)];
                // An index past a short palette becomes opaque black instead of reading beyond it.
                to[x] = index < palette.size() ? palette[index] : 0xFF000000u;
            } else {
                // At 32 bits the fourth byte is skipped; alpha is forced to FF either way.
                const std::size_t at = row + std::size_t(x) * std::size_t(bits / 8);
                to[x] = 0xFF000000u | (std::uint32_t(f[at + 2]) << 16) |
                        (std::uint32_t(f[at + 1]) << 8) | f[at];
            }
        }
    }
    return out;
}
