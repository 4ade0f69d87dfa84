/*
 * Resolves system colours to plain ones and packs a colour into an opaque pixel: clRed, 0x0000FF,
 * becomes 0xFFFF0000.
 */
#include "platform/graphics.h"

TColor ColorToRGB(TColor c) {
    if ((c & 0xFF000000u) == 0)
        return c;
    if (c == clWindowText)
        return clBlack;
    if (c == clWindow)
        return clWhite;
    if (c == clBtnFace)
        return RGB(240, 240, 240);
    // Other values with a non-zero top byte, clParent included, come out black.
    return clBlack;
}

std::uint32_t ToPixel(TColor c) {
    const TColor rgb = ColorToRGB(c);
    return 0xFF000000u | (std::uint32_t(RedOf(rgb)) << 16) | (std::uint32_t(GreenOf(rgb)) << 8) |
           std::uint32_t(BlueOf(rgb));
}
