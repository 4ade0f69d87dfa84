// The two compiled-in pictures: the photograph of the sales floor and the application icon.
// Their files are checked byte by byte where the format is fixed, and as Qt reads them.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/resources.h"

namespace {

// The ":/" prefix names an entry in Qt's resource system, so these are paths inside the program
// and not on disk.
const char* const kPhoto = ":/resources/photo.bmp";
const char* const kIcon = ":/resources/quorvel.ico";

// Copies the bytes into an array of its own, which gives the Qt readers and the offset helpers
// below one common type to work on.
QByteArray ReadResource(const char* path) {
    const auto bytes = Resource(path);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// Little-endian: the low byte comes first, so bytes 04 01 give 0x0104 = 260. Each byte goes
// through uint8_t because char may be signed, and 0xFF would otherwise spread its sign over the
// upper bits. There is no length check here; callers assert the size first.
std::uint32_t U16(const QByteArray& b, int at) {
    return std::uint8_t(b[at]) | std::uint32_t(std::uint8_t(b[at + 1])) << 8;
}
// Joins two 16-bit halves, low half first: 36 04 00 00 gives 0x0436 = 1078.
std::uint32_t U32(const QByteArray& b, int at) {
    return U16(b, at) | U16(b, at + 2) << 16;
}
// Bitmap width and height are signed fields, and the sign of the height tells the row order.
std::int32_t I32(const QByteArray& b, int at) {
    return std::int32_t(U32(b, at));
}

// The weights add up to 1, so the result stays in 0 to 255, the same scale as the channels; the
// thresholds of 48 and 100 below are on that scale.
double Luminance(QRgb c) {
    return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c);
}

TEST(Photograph, FileIsAnUncompressedBottomUp8BitBitmapOf260By192) {
    const QByteArray b = ReadResource(kPhoto);
    // 54 is the 14-byte file header plus the 40-byte info header. It has to be an ASSERT, since
    // the field reads below go as far as offset 49.
    ASSERT_GE(b.size(), 54);
    EXPECT_EQ(b.left(2), QByteArray("BM"));
    EXPECT_EQ(U32(b, 2), std::uint32_t(b.size())) << "file size field";
    EXPECT_EQ(U32(b, 14), 40u) << "BITMAPINFOHEADER";
    EXPECT_EQ(I32(b, 18), 260);
    EXPECT_EQ(I32(b, 22), 192) << "positive height: rows stored bottom-up";
    EXPECT_EQ(U16(b, 26), 1u) << "planes";
    EXPECT_EQ(U16(b, 28), 8u) << "bits per pixel";
    EXPECT_EQ(U32(b, 30), 0u) << "BI_RGB";
    EXPECT_EQ(U32(b, 46), 256u) << "palette entries";
    // 14 + 40 + 1024 = 1078, the offset that later tests write as a plain number.
    const std::uint32_t pixelsAt = 14 + 40 + 256 * 4;
    const std::uint32_t rowBytes = 260;  // already a multiple of 4
    EXPECT_EQ(U32(b, 10), pixelsAt) << "pixels follow the palette";
    const std::uint32_t sizeImage = U32(b, 34);
    // An uncompressed bitmap may leave the image size as 0, so both forms are accepted.
    EXPECT_TRUE(sizeImage == 0 || sizeImage == rowBytes * 192) << sizeImage;
    EXPECT_EQ(std::uint32_t(b.size()), pixelsAt + rowBytes * 192);
}

TEST(Photograph, OurDecoderGivesThePixelsQtReads) {
    // RGB32 makes Qt return each pixel as 0xFFRRGGBB. The comparison below is on the whole value,
    // so the decoder has to fill the top byte with 0xFF too.
    const QImage qt = QImage::fromData(ReadResource(kPhoto)).convertToFormat(QImage::Format_RGB32);
    const std::optional<Bitmap> ours = DecodeBmp(Resource(kPhoto));
    ASSERT_TRUE(ours);
    ASSERT_EQ(ours->width, qt.width());
    // Equal dimensions keep the index y * width + x inside the decoder's pixels.
    ASSERT_EQ(ours->height, qt.height());
    int mismatches = 0;
    for (int y = 0; y < qt.height(); ++y)
        for (int x = 0; x < qt.width(); ++x)
            mismatches += ours->pixels[std::size_t(y * ours->width + x)] != qt.pixel(x, y);
    EXPECT_EQ(mismatches, 0);
    // A damaged file is refused, not read past its end.
    const auto file = Resource(kPhoto);
    // The headers are intact here and only the last pixel byte is gone, so the refusal has to come
    // from comparing the promised size with the real one.
    EXPECT_FALSE(DecodeBmp(file.first(file.size() - 1)));
    // 40 bytes end inside the info header, before the palette starts.
    EXPECT_FALSE(DecodeBmp(file.first(40)));
}

TEST(Photograph, QtReadsItAsA256ColourPicture) {
    const QImage img = QImage::fromData(ReadResource(kPhoto));
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(260, 192));
    EXPECT_EQ(img.format(), QImage::Format_Indexed8);
    EXPECT_EQ(img.colorCount(), 256);

    // Qt's row 0 is the top: the last row stored in the file.
    const QByteArray b = ReadResource(kPhoto);
    ASSERT_EQ(b.size(), 1078 + 260 * 192);
    int mismatches = 0;
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 260; ++x) {
            // Image row 0 is stored row 191, starting at 1078 + 191 * 260 = 50738; its last pixel
            // is byte 50997, the end of the file.
            if (img.pixelIndex(x, y) != std::uint8_t(b[1078 + (191 - y) * 260 + x]))
                ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// A picture uses most of its palette, spans dark to light, has sharp edges both across and
// down (a smooth ramp has none), and neighbouring pixels look alike far more than distant ones
// do (in noise both are the same).
TEST(Photograph, ShowsAPictureNotAFlatFieldOrNoise) {
    const QImage img = QImage::fromData(ReadResource(kPhoto));
    ASSERT_EQ(img.size(), QSize(260, 192));
    std::set<int> indices;
    std::vector<double> lum;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            indices.insert(img.pixelIndex(x, y));
            lum.push_back(Luminance(img.pixel(x, y)));
        }
    }
    EXPECT_GE(indices.size(), 200u);

    std::vector<double> sorted = lum;
    std::sort(sorted.begin(), sorted.end());
    // Of 49920 sorted values these are numbers 2496 and 47424. Percentiles keep a few stray black
    // or white pixels from passing for contrast.
    const double p5 = sorted[sorted.size() / 20], p95 = sorted[sorted.size() * 19 / 20];
    EXPECT_GT(p95 - p5, 100.0) << "5th to 95th percentile of luminance";

    const int w = img.width(), h = img.height();
    double near = 0, far = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x + 1 < w; ++x) {
            near += std::fabs(lum[y * w + x] - lum[y * w + x + 1]);
            // The partner lies half the picture away in both directions, wrapping at the edges:
            // (0, 0) is paired with (130, 96). Both sums take one term per step of this loop, so
            // they compare without dividing.
            far += std::fabs(lum[y * w + x] - lum[((y + h / 2) % h) * w + (x + w / 2) % w]);
        }
    }
    EXPECT_LT(near, far * 0.5) << "neighbours " << near << ", distant pixels " << far;

    int edgesAcross = 0, edgesDown = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The bound is tested first; without it the last column would be compared with the
            // first pixel of the next row.
            if (x + 1 < w && std::fabs(lum[y * w + x] - lum[y * w + x + 1]) > 48)
                ++edgesAcross;
            if (y + 1 < h && std::fabs(lum[y * w + x] - lum[(y + 1) * w + x]) > 48)
                ++edgesDown;
        }
    }
    // 49920 / 50 is 998 in whole numbers, so about one pixel in fifty must sit on a sharp step.
    EXPECT_GT(edgesAcross, w * h / 50);
    EXPECT_GT(edgesDown, w * h / 50);
}

TEST(Icon, FileHoldsOne32By32ImageIn16ColoursWithAMask) {
    const QByteArray b = ReadResource(kIcon);
    ASSERT_GE(b.size(), 22 + 40);
    EXPECT_EQ(U16(b, 0), 0u);
    EXPECT_EQ(U16(b, 2), 1u) << "icon, not cursor";
    EXPECT_EQ(U16(b, 4), 1u) << "one image";
    EXPECT_EQ(std::uint8_t(b[6]), 32);
    EXPECT_EQ(std::uint8_t(b[7]), 32);
    EXPECT_EQ(std::uint8_t(b[8]), 16) << "colour count";
    EXPECT_EQ(U16(b, 12), 4u) << "bits per pixel in the directory";
    const std::uint32_t bytes = U32(b, 14), at = U32(b, 18);
    EXPECT_EQ(at, 22u);
    EXPECT_EQ(at + bytes, std::uint32_t(b.size()));
    // Directory 22, info header 40, palette 64, colour rows 512, mask rows 128: 766 bytes in all.
    ASSERT_EQ(b.size(), 22 + 40 + 16 * 4 + 32 * 16 + 32 * 4);

    EXPECT_EQ(U32(b, 22), 40u) << "BITMAPINFOHEADER";
    EXPECT_EQ(I32(b, 26), 32);
    EXPECT_EQ(I32(b, 30), 64) << "colour bitmap and mask together";
    EXPECT_EQ(U16(b, 34), 1u);
    EXPECT_EQ(U16(b, 36), 4u);
    EXPECT_EQ(U32(b, 38), 0u) << "BI_RGB";
    // Zero stands for the full palette of the bit depth, which is 16 at 4 bits.
    const std::uint32_t colours = U32(b, 54);
    EXPECT_TRUE(colours == 0 || colours == 16) << colours;
}

// The mask as stored: rows bottom-up, 4 bytes a row, a set bit is a transparent pixel.
bool MaskedInFile(const QByteArray& b, int x, int y) {
    const int maskAt = 22 + 40 + 16 * 4 + 32 * 16;
    const std::uint8_t byte = std::uint8_t(b[maskAt + (31 - y) * 4 + x / 8]);
    // The leftmost pixel is the highest bit: x = 10 is bit 0x20 of the row's second byte.
    return (byte & (0x80 >> (x % 8))) != 0;
}

// Two pixels share a byte, the left one in the high half, so x = 5 is the low half of byte 2. Rows
// are 16 bytes, bottom-up like the mask.
int ColourIndexInFile(const QByteArray& b, int x, int y) {
    const int pixelsAt = 22 + 40 + 16 * 4;
    const std::uint8_t byte = std::uint8_t(b[pixelsAt + (31 - y) * 16 + x / 2]);
    return x % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

TEST(Icon, QtReadsItWithAlphaWhereTheMaskIsSet) {
    QByteArray iconBytes = ReadResource(kIcon);
    // The buffer refers to iconBytes without copying it, so the array has to be declared first and
    // outlive both buffer and reader. The reader opens the buffer itself.
    QBuffer iconFile(&iconBytes);
    QImageReader reader(&iconFile);
    EXPECT_EQ(reader.format(), QByteArray("ico"));
    const QImage img = reader.read();
    ASSERT_FALSE(img.isNull()) << reader.errorString().toStdString();
    ASSERT_EQ(img.size(), QSize(32, 32));
    ASSERT_TRUE(img.hasAlphaChannel());

    const QByteArray b = ReadResource(kIcon);
    // The exact size keeps the offsets of the two file helpers in range for all 32 by 32 pixels.
    ASSERT_EQ(b.size(), 766);
    int disagreements = 0, transparent = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const int alpha = qAlpha(img.pixel(x, y));
            EXPECT_TRUE(alpha == 0 || alpha == 255) << x << "," << y;
            if ((alpha == 0) != MaskedInFile(b, x, y))
                ++disagreements;
            // Under the mask the colour must be black, or the screen shows through inverted.
            if (MaskedInFile(b, x, y)) {
                // The check is on the palette index, so it relies on entry 0 being black.
                EXPECT_EQ(ColourIndexInFile(b, x, y), 0) << x << "," << y;
            }
            if (alpha == 0)
                ++transparent;
        }
    }
    EXPECT_EQ(disagreements, 0);
    for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)}) {
        EXPECT_EQ(qAlpha(img.pixel(corner)), 0) << corner.x() << "," << corner.y();
    }
    for (const QPoint centre : {QPoint(15, 15), QPoint(16, 16), QPoint(15, 16), QPoint(16, 15)}) {
        EXPECT_EQ(qAlpha(img.pixel(centre)), 255) << centre.x() << "," << centre.y();
    }
    // A heap, not a speck: the discs cover most of the square but leave a transparent ground.
    EXPECT_GT(transparent, 32 * 32 / 10);
    // With the check above, between 103 and 511 of the 1024 pixels may be transparent.
    EXPECT_LT(transparent, 32 * 32 / 2);
}

TEST(Icon, ShowsDiscsInTheEightNamedColours) {
    const QImage img = QImage::fromData(ReadResource(kIcon)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(img.size(), QSize(32, 32));
    struct Named {
        std::string name;
        QRgb rgb;
    };
    const Named named[] = {
        {"red", qRgb(255, 0, 0)},      {"yellow", qRgb(255, 255, 0)},
        {"purple", qRgb(128, 0, 128)}, {"dark blue", qRgb(0, 0, 128)},
        {"olive", qRgb(128, 128, 0)},  {"green", qRgb(0, 128, 0)},
        {"dark red", qRgb(128, 0, 0)}, {"teal", qRgb(0, 128, 128)},
    };
    for (const Named& n : named) {
        int count = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const QRgb p = img.pixel(x, y);
                // Transparent pixels are left out first, then only the colour bits are compared.
                // The match is exact, so a shade that is one step off does not count.
                if (qAlpha(p) == 255 && (p & 0xFFFFFF) == (n.rgb & 0xFFFFFF))
                    ++count;
            }
        }
        // Enough pixels to read as a disc, not a stray dot.
        EXPECT_GE(count, 20) << n.name;
    }
}

}  // namespace
