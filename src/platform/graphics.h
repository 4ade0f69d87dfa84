// Colours, fonts, pens, brushes, points and rectangles: the values the other headers build on.
#pragma once

#include <cstdint>
#include <string>

using String = std::string;  // UTF-8 throughout; CR (code 13) is the line break

class TObject {
  public:
    virtual ~TObject() = default;
};

// 0x00BBGGRR. Values with the top byte 0xFF are system colours, resolved by the layer.
using TColor = std::uint32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clGreen = 0x008000;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clTeal = 0x808000;
constexpr TColor clWindowText = 0xFF000008;
constexpr TColor clBtnFace = 0xFF00000F;
constexpr TColor clWindow = 0xFF000005;
// "No colour of its own": the control takes its parent's.
constexpr TColor clParent = 0xFF0000FF;

constexpr int RedOf(TColor c) {
    return int(c & 0xFF);
}
constexpr int GreenOf(TColor c) {
    return int((c >> 8) & 0xFF);
}
constexpr int BlueOf(TColor c) {
    return int((c >> 16) & 0xFF);
}
constexpr TColor RGB(int r, int g, int b) {
    return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16);
}
// The colour a system colour stands for on this desktop; plain colours come back unchanged.
TColor ColorToRGB(TColor c);
// A colour as a surface pixel, 0xFFRRGGBB, and back (system colours resolved).
std::uint32_t ToPixel(TColor c);
constexpr TColor FromPixel(std::uint32_t p) {
    return RGB(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF));
}

enum TFontCharset { DEFAULT_CHARSET = 1, RUSSIAN_CHARSET = 204 };

// Height < 0: character height in pixels without internal leading, at 96 pixels per inch.
struct TFont {
    String Name = "MS Sans Serif";
    int Height = -11;
    bool Bold = false;
    TColor Color = clWindowText;
    TFontCharset Charset = DEFAULT_CHARSET;
    bool operator==(const TFont&) const = default;
};

enum TPenStyle { psSolid, psDot };
enum TBrushStyle { bsSolid };

struct TPen {
    TColor Color = clBlack;
    TPenStyle Style = psSolid;
    int Width = 1;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

struct TPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TPoint&) const = default;
};

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TRect&) const = default;
    bool Empty() const { return Right <= Left || Bottom <= Top; }
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};
inline TRect Rect(int l, int t, int r, int b) {
    return {l, t, r, b};
}
