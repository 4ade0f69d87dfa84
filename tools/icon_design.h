// The application icon's design, shared by the 32-pixel pixel art (make_icon) and the larger theme
// sizes and the scalable icon (make_hicolor): coloured discs heaped on a 32 x 32 grid, each with a
// shine at its upper left and a black outline.

#pragma once

#include <array>
#include <cstdint>

namespace icon_design {

constexpr int kGrid = 32;

// The classic 16-colour palette, as (r, g, b).
constexpr std::array<std::array<std::uint8_t, 3>, 16> kPalette = {{
    {0, 0, 0},        // 0 black
    {128, 0, 0},      // 1 dark red
    {0, 128, 0},      // 2 green
    {128, 128, 0},    // 3 olive
    {0, 0, 128},      // 4 dark blue
    {128, 0, 128},    // 5 purple
    {0, 128, 128},    // 6 teal
    {192, 192, 192},  // 7 silver
    {128, 128, 128},  // 8 grey
    {255, 0, 0},      // 9 red
    {0, 255, 0},      // 10 lime
    {255, 255, 0},    // 11 yellow
    {0, 0, 255},      // 12 blue
    {255, 0, 255},    // 13 fuchsia
    {0, 255, 255},    // 14 aqua
    {255, 255, 255},  // 15 white
}};
constexpr std::uint8_t kBlack = 0, kSilver = 7, kYellow = 11, kWhite = 15;

struct Disc {
    double cx, cy, r;  // in grid units, y downwards
    std::uint8_t colour;
};

// Back to front: each disc is drawn over the ones before it.
constexpr Disc kHeap[] = {
    {16.0, 7.0, 6.0, 6},    // teal, on top of the heap
    {8.0, 12.5, 6.0, 3},    // olive
    {24.0, 12.5, 6.0, 5},   // purple
    {11.5, 18.0, 6.5, 2},   // green
    {20.5, 18.0, 6.5, 1},   // dark red
    {6.0, 24.5, 6.0, 4},    // dark blue
    {16.0, 25.0, 6.5, 9},   // red
    {26.0, 24.5, 5.5, 11},  // yellow
};

// The shine is a white spot in a silver ring, centred up and to the left of the disc's centre;
// radii are fractions of the disc's. Yellow is lighter than silver, so it gets the white spot only.
constexpr double kShineOffset = 0.38, kShineWhite = 0.2, kShineSilver = 0.3;
constexpr double ShineX(const Disc& d) {
    return d.cx - d.r * kShineOffset;
}
constexpr double ShineY(const Disc& d) {
    return d.cy - d.r * kShineOffset;
}
constexpr bool HasSilverRing(const Disc& d) {
    return d.colour != kYellow;
}

// The outline runs inside each disc's edge, so overlapping discs stay apart. In the pixel art it
// is one pixel; drawn larger, a grid unit would look heavy.
constexpr double kPixelOutline = 1.0, kDrawnOutline = 0.6;

}  // namespace icon_design
