// The two application icons, read back from the committed .ico files.

#include <gtest/gtest.h>

#include <string>

#include "art_files.h"
#include "ico_reader.h"

namespace art {
namespace {

constexpr int kSize = 32;
// Header, palette, colour rows and mask: 40 + 64 + 512 + 128 = 744 bytes. Rows of 32 pixels fill
// whole 32-bit words at both depths, so no padding has to be added.
constexpr std::size_t kImageBytes = 40 + 16 * 4 + kSize * kSize / 2 + kSize * kSize / 8;

struct IconCase {
    // Becomes the suffix of the test's name, so it must be unique and keep to letters, digits and
    // underscores.
    const char* name;
    const char* path;
    std::vector<Rgb> colours;  // each shown by some opaque pixel
};

// GoogleTest finds this by argument-dependent lookup and prints the path in failure messages.
void PrintTo(const IconCase& c, std::ostream* os) {
    *os << c.path;
}

class Icon : public ::testing::TestWithParam<IconCase> {
  protected:
    // Runs before each test, so every test parses its own copy of the icon.
    void SetUp() override { ico_ = readIco(readSourceFile(GetParam().path)); }

    // at(0) throws when the file holds no image; the tests assert the count before they call this.
    const IcoImage& image() const { return ico_.images.at(0); }

    IcoFile ico_;
};

TEST_P(Icon, HoldsOne32By32ImageIn16Colours) {
    EXPECT_EQ(ico_.reserved, 0);
    EXPECT_EQ(ico_.type, 1);
    ASSERT_EQ(ico_.images.size(), 1u);
    EXPECT_EQ(image().width, kSize);
    EXPECT_EQ(image().height, kSize);
    EXPECT_EQ(image().colourCount, 16);
    EXPECT_EQ(image().reserved, 0);
    EXPECT_EQ(image().planes, 1);
    EXPECT_EQ(image().bitCount, 4);
    EXPECT_EQ(image().bytesInRes, kImageBytes);
    // One directory header and one entry precede the image, which puts it at byte 22 and makes the
    // file 22 + 744 = 766 bytes long.
    EXPECT_EQ(image().imageOffset, 6u + 16u);
    EXPECT_EQ(ico_.fileSize, image().imageOffset + image().bytesInRes);
}

TEST_P(Icon, IsAFourBitBitmapWithA16EntryPalette) {
    ASSERT_EQ(ico_.images.size(), 1u);
    EXPECT_EQ(image().headerSize, 40u);
    EXPECT_EQ(image().bitmapWidth, kSize);
    EXPECT_EQ(image().bitmapHeight, 2 * kSize) << "colour bitmap and mask together";
    EXPECT_EQ(image().bitmapPlanes, 1);
    EXPECT_EQ(image().bitmapBitCount, 4);
    EXPECT_EQ(image().compression, 0u);
    EXPECT_EQ(image().palette.size(), 16u);
    EXPECT_EQ(image().colourBits.size(), kSize * kSize / 2u);
    EXPECT_EQ(image().maskBits.size(), kSize * kSize / 8u);
}

TEST_P(Icon, MaskMakesTheCornersTransparentAndTheMiddleOpaque) {
    ASSERT_EQ(ico_.images.size(), 1u);
    // The pixel tests require 4 bits because colourIndex takes two pixels from each byte.
    ASSERT_EQ(image().bitmapBitCount, 4);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{kSize - 1, 0}, std::pair{0, kSize - 1},
                               std::pair{kSize - 1, kSize - 1}}) {
        EXPECT_TRUE(image().transparent(x, y)) << "corner " << x << ", " << y;
    }
    EXPECT_FALSE(image().transparent(kSize / 2, kSize / 2));
}

// Windows first ANDs the screen with the mask and then XORs the colour in. Where the mask is set
// the screen is kept, and only black, all zero bits, leaves it unchanged.
TEST_P(Icon, TransparentPixelsAreBlackSoTheScreenShowsThrough) {
    ASSERT_EQ(ico_.images.size(), 1u);
    ASSERT_EQ(image().bitmapBitCount, 4);
    // A 4-bit index reaches 15, so 16 entries keep the unchecked palette lookup in range.
    ASSERT_EQ(image().palette.size(), 16u);
    int transparent = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (image().transparent(x, y)) {
                ++transparent;
                EXPECT_EQ(image().palette[image().colourIndex(x, y)], (Rgb{0, 0, 0}))
                    << "at " << x << ", " << y;
            }
        }
    }
    // 1024 / 5 = 204, so at least 205 pixels must be transparent.
    EXPECT_GT(transparent, kSize * kSize / 5) << "a picture on a transparent background";
}

TEST_P(Icon, ShowsItsColours) {
    ASSERT_EQ(ico_.images.size(), 1u);
    ASSERT_EQ(image().bitmapBitCount, 4);
    ASSERT_EQ(image().palette.size(), 16u);
    for (const Rgb& wanted : GetParam().colours) {
        int count = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Transparent pixels are black as well, so without the mask test the background
                // would satisfy a search for black.
                count += !image().transparent(x, y) &&
                         image().palette[image().colourIndex(x, y)] == wanted;
            }
        }
        // Ten pixels show that the colour is really part of the drawing, not one stray dot.
        EXPECT_GE(count, 10) << "colour " << int{wanted[0]} << " " << int{wanted[1]} << " "
                             << int{wanted[2]};
    }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, Icon,
    ::testing::Values(
        // A black chip with yellow pins.
        IconCase{"qrestore", "qrestore/qrestore.ico", {{0, 0, 0}, {255, 255, 0}}},
        // A red gift box with a yellow ribbon.
        IconCase{"thanks", "thanks/thanks.ico", {{255, 0, 0}, {255, 255, 0}}}),
    [](const ::testing::TestParamInfo<IconCase>& testInfo) { return testInfo.param.name; });

}  // namespace
}  // namespace art
