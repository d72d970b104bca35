// The banner of the thank-you window, read back from the committed GIF.

#include <gtest/gtest.h>

#include <algorithm>

#include "art_files.h"
#include "gif_reader.h"
#include "lzw_decoder.h"

namespace art {
namespace {

constexpr int kWidth = 398;
constexpr int kHeight = 254;
// Columns 0 to 130 belong to the strip, so the text column runs from 131 to 397 and is 267 pixels
// wide.
constexpr int kStripRight = 130;  // the last column of the wizard's strip
constexpr std::uint8_t kTransparent = 1;
constexpr std::uint8_t kGraphicControl = 0xF9;

// The parsed file beside its decoded pixels, which are indices into the global colour table.
struct Banner {
    GifFile gif;
    LzwResult pixels;

    // Rows follow each other without padding: x = 2, y = 1 is index 398 + 2 = 400. An x past the
    // right edge would land in the next row instead of failing.
    std::uint8_t at(int x, int y) const {
        return pixels.indices.at(static_cast<std::size_t>(y * kWidth + x));
    }
    // Three bytes an entry, so entry 1 starts at byte 3.
    Rgb colour(int index) const {
        const auto at = static_cast<std::size_t>(index) * 3;
        return {gif.globalTable.at(at), gif.globalTable.at(at + 1), gif.globalTable.at(at + 2)};
    }
};

// The file is read and decoded once, on first use, and shared by the tests. If reading throws, the
// static stays uninitialised and the next call tries again.
const Banner& banner() {
    static const Banner loaded = [] {
        Banner b;
        b.gif = readGif(readSourceFile("thanks/banners/banner_96.gif"));
        // With no image or several, pixels stays empty, so wholePicture() reports the failure
        // rather than a test reading a picture that is not there.
        if (b.gif.images.size() == 1) {
            b.pixels = decodeLzw(b.gif.images[0].minCodeSize, b.gif.images[0].data);
        }
        return b;
    }();
    return loaded;
}

// Decoded pixels are only looked at when they cover the picture exactly.
::testing::AssertionResult wholePicture() {
    const std::size_t count = banner().pixels.indices.size();
    // 398 * 254 = 101092 indices are expected.
    if (count == static_cast<std::size_t>(kWidth * kHeight)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << count << " pixels decoded";
}

TEST(Banner, IsAGif89aWithAScreenOf398By254) {
    const GifFile& gif = banner().gif;
    EXPECT_EQ(gif.signature, "GIF89a");
    EXPECT_EQ(gif.screenWidth, kWidth);
    EXPECT_EQ(gif.screenHeight, kHeight);
}

TEST(Banner, HasA256EntryGlobalTableStartingWithBlackThenWhite) {
    const Banner& b = banner();
    EXPECT_EQ(b.gif.screenPacked & 0x80, 0x80) << "no global colour table";
    // The low three bits n stand for 2^(n+1) entries: 7 gives 256, hence 768 bytes.
    EXPECT_EQ(b.gif.screenPacked & 0x07, 7) << "table size field";
    ASSERT_EQ(b.gif.globalTable.size(), 256u * 3);
    EXPECT_EQ(b.colour(0), (Rgb{0, 0, 0}));
    EXPECT_EQ(b.colour(1), (Rgb{255, 255, 255}));
}

TEST(Banner, HasOnlyOneGraphicControlMarkingEntry1TransparentWithoutDelayOrDisposal) {
    const GifFile& gif = banner().gif;
    // The assertions here stop the test before the element accesses that depend on them.
    ASSERT_EQ(gif.extensions.size(), 1u) << "comment, application or further extensions";
    const GifExtension& control = gif.extensions[0];
    EXPECT_EQ(control.label, kGraphicControl);
    ASSERT_EQ(control.blocks.size(), 1u);
    const Bytes& fields = control.blocks[0];
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[0] & 0x01, 0x01) << "transparent colour flag";
    EXPECT_EQ(fields[0] & 0x02, 0) << "user input flag";
    // The disposal method takes bits 2 to 4 of the flags; the delay fills bytes 1 and 2, and the
    // transparent index is byte 3.
    EXPECT_EQ((fields[0] >> 2) & 0x07, 0) << "disposal method";
    EXPECT_EQ(readU16(fields, 1), 0) << "delay";
    EXPECT_EQ(fields[3], kTransparent);
}

TEST(Banner, HasOneImageOverTheWholeScreenAfterTheControlThenTheTrailer) {
    const GifFile& gif = banner().gif;
    // Comparing the whole sequence also rules out further blocks before the trailer.
    EXPECT_EQ(gif.order, (std::vector<GifBlock>{GifBlock::kExtension, GifBlock::kImage}));
    ASSERT_EQ(gif.images.size(), 1u);
    const GifImage& image = gif.images[0];
    EXPECT_EQ(image.left, 0);
    EXPECT_EQ(image.top, 0);
    EXPECT_EQ(image.width, kWidth);
    EXPECT_EQ(image.height, kHeight);
    EXPECT_EQ(image.packed & 0x80, 0) << "local colour table";
    EXPECT_EQ(image.packed & 0x40, 0) << "interlaced";
    EXPECT_TRUE(image.localTable.empty());
    EXPECT_EQ(gif.bytesAfterTrailer, 0u);
}

// The last check rounds the bits consumed up to whole bytes, so 801 bits would need 101 bytes of
// data.
TEST(Banner, DataDecodesToExactlyOneIndexPerPixelEndingWithTheEndCode) {
    const Banner& b = banner();
    ASSERT_EQ(b.gif.images.size(), 1u);
    EXPECT_EQ(b.gif.images[0].minCodeSize, 8);
    EXPECT_EQ(b.pixels.error, "");
    EXPECT_TRUE(b.pixels.endCodeSeen);
    EXPECT_TRUE(wholePicture());
    // The end code lies in the last data byte: nothing was written after it.
    EXPECT_EQ((b.pixels.bitsRead + 7) / 8, b.gif.images[0].data.size());
}

struct Point {
    int x;
    int y;
};

TEST(Banner, TextBackgroundIsTheTransparentEntry) {
    ASSERT_TRUE(wholePicture());
    const Banner& b = banner();
    // Between the strip and the text, and around the text.
    for (const Point p : {Point{131, 127}, Point{136, 5}, Point{141, 127}, Point{200, 2},
                          Point{300, 251}, Point{396, 2}, Point{396, 127}, Point{396, 251}}) {
        EXPECT_EQ(b.at(p.x, p.y), kTransparent) << "at " << p.x << ", " << p.y;
    }
    // The whole margin of the text column: the gap after the strip, the right edge, the
    // top and bottom rows.
    int others = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = kStripRight + 1; x < kWidth; ++x) {
            // The margin is columns 131 to 140 and 392 to 397, plus rows 0 to 9 and 244 to 253.
            const bool margin = x <= 140 || x >= 392 || y < 10 || y >= kHeight - 10;
            // The condition adds 0 or 1, so one failure reports the total instead of thousands of
            // separate pixels.
            others += margin && b.at(x, y) != kTransparent;
        }
    }
    EXPECT_EQ(others, 0) << "pixels in the text's margins are not the transparent entry";
}

TEST(Banner, TextIsBlackAndCoversPartOfItsColumn) {
    ASSERT_TRUE(wholePicture());
    const Banner& b = banner();
    int dark = 0;
    int coloured = 0;
    int ink = 0;
    int all = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = kStripRight + 1; x < kWidth; ++x) {
            ++all;
            if (b.at(x, y) == kTransparent) {
                continue;
            }
            // Whatever is not the transparent entry counts as ink, including the pale edges of
            // smoothed letters.
            ++ink;
            // Smoothed black text: greys only, a good part of them near black.
            const Rgb c = b.colour(b.at(x, y));
            // The braces choose the initializer-list overload, which returns values; the
            // two-argument form returns references.
            const auto [low, high] = std::minmax({c[0], c[1], c[2]});
            // A grey has nearly equal channels. A colour of 200, 190, 180 spreads over 20 and
            // would count as coloured.
            coloured += high - low > 16;
            dark += high < 64;
        }
    }
    EXPECT_EQ(coloured, 0) << "text pixels that are not grey";
    // The column has 267 * 254 = 67818 pixels, so ink must lie above 3390 and below 22606. This
    // catches both a blank column and a filled one without fixing the exact lettering.
    EXPECT_GT(dark, ink / 5);
    EXPECT_GT(ink, all / 20);
    EXPECT_LT(ink, all / 3);
}

TEST(Banner, StripOnTheLeftIsOpaqueWithATurquoiseGround) {
    ASSERT_TRUE(wholePicture());
    const Banner& b = banner();
    int transparent = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x <= kStripRight; ++x) {
            // White drawn in the strip needs a table entry other than 1, or the window's
            // background would show through it.
            transparent += b.at(x, y) == kTransparent;
        }
    }
    EXPECT_EQ(transparent, 0) << "the wizard's whites must not be the transparent entry";
    for (const Point p : {Point{0, 0}, Point{kStripRight, 0}, Point{0, kHeight - 1},
                          Point{kStripRight, kHeight / 2}}) {
        const Rgb c = b.colour(b.at(p.x, p.y));
        // Turquoise is taken loosely as little red with much green and blue, so a slightly
        // different palette entry still passes.
        EXPECT_TRUE(c[0] < 100 && c[1] > 150 && c[2] > 150)
            << "not turquoise at " << p.x << ", " << p.y << ": " << int{c[0]} << " " << int{c[1]}
            << " " << int{c[2]};
    }
}

}  // namespace
}  // namespace art
