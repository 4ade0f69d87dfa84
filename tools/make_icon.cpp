// Draws the application icon, a heap of coloured discs, and writes it as an .ico file with one
// 32 x 32 image in 16 colours (4 bits per pixel) and a transparency mask.

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

#include "icon_design.h"

namespace {

using namespace icon_design;

constexpr int kSize = kGrid;

struct Picture {
    std::array<std::uint8_t, kSize * kSize> index{};  // row 0 at the top
    std::array<bool, kSize * kSize> opaque{};
};

Picture Draw() {
    Picture pic;
    for (const Disc& d : kHeap) {
        const double hx = ShineX(d), hy = ShineY(d);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                const double dist = std::hypot(px - d.cx, py - d.cy);
                if (dist > d.r)
                    continue;
                std::uint8_t c = d.colour;
                const double shine = std::hypot(px - hx, py - hy);
                if (shine < d.r * kShineWhite) {
                    c = kWhite;
                } else if (shine < d.r * kShineSilver && HasSilverRing(d)) {
                    c = kSilver;
                }
                if (dist > d.r - kPixelOutline)
                    c = kBlack;
                pic.index[y * kSize + x] = c;
                pic.opaque[y * kSize + x] = true;
            }
        }
    }
    return pic;
}

void Put16(std::vector<std::uint8_t>& b, unsigned v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back((v >> (8 * i)) & 0xFF);
}

std::vector<std::uint8_t> EncodeIco(const Picture& pic) {
    constexpr std::uint32_t xorRow = kSize / 2;                // 4 bits a pixel
    constexpr std::uint32_t andRow = (kSize / 8 + 3) / 4 * 4;  // 1 bit a pixel, to 4 bytes
    constexpr std::uint32_t imageBytes = 40 + 16 * 4 + xorRow * kSize + andRow * kSize;
    std::vector<std::uint8_t> b;
    // Directory: one 32 x 32 image in 16 colours.
    Put16(b, 0);
    Put16(b, 1);  // icon
    Put16(b, 1);
    b.push_back(kSize);
    b.push_back(kSize);
    b.push_back(16);
    b.push_back(0);
    Put16(b, 1);  // planes
    Put16(b, 4);  // bits per pixel
    Put32(b, imageBytes);
    Put32(b, 6 + 16);
    // The image: its height counts the colour bitmap and the mask together.
    Put32(b, 40);
    Put32(b, kSize);
    Put32(b, kSize * 2);
    Put16(b, 1);
    Put16(b, 4);
    Put32(b, 0);  // BI_RGB
    Put32(b, xorRow * kSize + andRow * kSize);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 16);
    Put32(b, 0);
    for (const auto& c : kPalette) {
        b.push_back(c[2]);
        b.push_back(c[1]);
        b.push_back(c[0]);
        b.push_back(0);
    }
    // Both bitmaps run bottom-up; transparent pixels are black in the colour bitmap and set in
    // the mask.
    for (int y = kSize - 1; y >= 0; --y) {
        for (int x = 0; x < kSize; x += 2) {
            auto at = [&](int px) {
                return pic.opaque[y * kSize + px] ? pic.index[y * kSize + px] : kBlack;
            };
            b.push_back(std::uint8_t(at(x) << 4 | at(x + 1)));
        }
    }
    for (int y = kSize - 1; y >= 0; --y) {
        std::uint8_t bits = 0;
        for (int x = 0; x < kSize; ++x) {
            if (!pic.opaque[y * kSize + x])
                bits |= std::uint8_t(0x80 >> (x % 8));
            if (x % 8 == 7) {
                b.push_back(bits);
                bits = 0;
            }
        }
        for (std::uint32_t p = kSize / 8; p < andRow; ++p)
            b.push_back(0);
    }
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.ico\n", argv[0]);
        return 2;
    }
    std::vector<std::uint8_t> bytes = EncodeIco(Draw());
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
