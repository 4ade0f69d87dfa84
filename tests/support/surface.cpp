/*
 * Lets tests look at what a form has drawn, as single pixels, as a count of one colour or as a PNG
 * file. Each public function runs the pending repaints before it reads the form's surface, so the
 * result is current. The PNG is built whole in memory by the helpers, without an image library,
 * then written at once.
 */
#include "support/surface.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <string>

#include "platform/application.h"

TColor SurfacePixel(TForm& form, int x, int y) {
    Application->ProcessPaint();
    const FormSurface& s = FormSeam::Surface(form);
    if (x < 0 || y < 0 || x >= s.Width() || y >= s.Height())
        return 0xFFFFFFFFu;
    return FromPixel(s.Pixel(x, y));
}

int CountPixels(TForm& form, const TRect& r, TColor c) {
    Application->ProcessPaint();
    const FormSurface& s = FormSeam::Surface(form);
    const std::uint32_t want = ToPixel(c);
    int n = 0;
    // The rectangle is clipped to the surface: Left -5 and Right 3 count columns 0 to 2.
    for (int y = std::max(0, r.Top); y < std::min(s.Height(), r.Bottom); ++y)
        for (int x = std::max(0, r.Left); x < std::min(s.Width(), r.Right); ++x)
            n += s.Pixel(x, y) == want;
    return n;
}

namespace {

std::uint32_t Crc32(const std::string& bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
        c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void PutBigEndian(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char((v >> shift) & 0xFF);
}

// The length counts the data alone, while the checksum covers type and data, hence the joined
// string.
void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBigEndian(out, std::uint32_t(data.size()));
    const std::string typed = type + data;
    out += typed;
    PutBigEndian(out, Crc32(typed));
}

// A zlib stream of stored (uncompressed) blocks: no compressor needed, any reader takes it.
std::string StoredZlib(const std::string& raw) {
    std::string out("\x78\x01", 2);
    std::size_t at = 0;
    // A stored block holds at most 65535 bytes: 70000 make blocks of 65535 and 4465, only the last
    // flagged final. Testing at the end gives empty input its one block.
    do {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        out += char(at + n == raw.size() ? 1 : 0);
        out += char(n & 0xFF);
        out += char(n >> 8);
        out += char(~n & 0xFF);
        out += char((~n >> 8) & 0xFF);
        out.append(raw, at, n);
        at += n;
    } while (at < raw.size());
    // Adler-32 of the uncompressed bytes, which ends the stream; both sums stay below 65521, so
    // each fits its 16 bits.
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian(out, (b << 16) | a);
    return out;
}

}  // namespace

bool SaveSurface(TForm& form, const char* path) {
    Application->ProcessPaint();
    const PixelView v = FormSeam::Surface(form).View();
    std::string rows;
    rows.reserve(std::size_t(v.height) * (1 + 3 * std::size_t(v.width)));
    for (int y = 0; y < v.height; ++y) {
        rows += '\0';  // no filter
        for (int x = 0; x < v.width; ++x) {
            const std::uint32_t p = v.bits[std::ptrdiff_t(y) * v.stride + x];
            rows += char((p >> 16) & 0xFF);
            rows += char((p >> 8) & 0xFF);
            rows += char(p & 0xFF);
        }
    }
    std::string header;
    PutBigEndian(header, std::uint32_t(v.width));
    PutBigEndian(header, std::uint32_t(v.height));
    header +=
        std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
    std::string png("\x89PNG\r\n\x1a\n", 8);
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", StoredZlib(rows));
    PutChunk(png, "IEND", {});
    std::ofstream out(path, std::ios::binary);
    out.write(png.data(), std::streamsize(png.size()));
    // The flush forces the bytes out before the state is read, so a failed open or write returns
    // false.
    return bool(out.flush());
}
