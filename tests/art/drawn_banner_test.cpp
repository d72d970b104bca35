// The banners the thanks program embeds, one for each screen density, for the configured
// offer site (committed for the default site, drawn at build time for another): the same GIF
// layout as the committed 96-dpi banner at the design grown by the density's factor. That
// the committed ones are what the drawing script makes is checked by
// check_committed_banners.cmake.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "art_files.h"
#include "gif_reader.h"
#include "lzw_decoder.h"

namespace art {
namespace {

Bytes readDrawnBanner(int dpi) {
    const std::string path =
        std::string(ART_BANNER_DIR) + "/banner_" + std::to_string(dpi) + ".gif";
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Density {
    int dpi;
    int width;
    int height;
};
void PrintTo(const Density& value, std::ostream* out) {
    *out << value.dpi << " dpi";
}

class DrawnBanner : public ::testing::TestWithParam<Density> {};

TEST_P(DrawnBanner, IsTheBannersGifLayoutAtTheDensitysSize) {
    const Density density = GetParam();
    const GifFile gif = readGif(readDrawnBanner(density.dpi));
    EXPECT_EQ(gif.signature, "GIF89a");
    EXPECT_EQ(gif.screenWidth, density.width);
    EXPECT_EQ(gif.screenHeight, density.height);
    EXPECT_EQ(gif.screenPacked & 0x87, 0x87) << "a 256-entry global colour table";
    ASSERT_EQ(gif.globalTable.size(), 256u * 3);
    EXPECT_EQ((Rgb{gif.globalTable[0], gif.globalTable[1], gif.globalTable[2]}), (Rgb{0, 0, 0}));
    EXPECT_EQ((Rgb{gif.globalTable[3], gif.globalTable[4], gif.globalTable[5]}),
              (Rgb{255, 255, 255}));
    ASSERT_EQ(gif.extensions.size(), 1u);
    ASSERT_EQ(gif.extensions[0].blocks.size(), 1u);
    const Bytes& control = gif.extensions[0].blocks[0];
    ASSERT_EQ(control.size(), 4u);
    EXPECT_EQ(control[0], 0x01) << "transparent colour given, no disposal, no user input";
    EXPECT_EQ(readU16(control, 1), 0) << "delay";
    EXPECT_EQ(control[3], 1) << "white is the transparent entry";
    EXPECT_EQ(gif.order, (std::vector<GifBlock>{GifBlock::kExtension, GifBlock::kImage}));
    ASSERT_EQ(gif.images.size(), 1u);
    const GifImage& image = gif.images[0];
    EXPECT_EQ(image.left, 0);
    EXPECT_EQ(image.top, 0);
    EXPECT_EQ(image.width, density.width);
    EXPECT_EQ(image.height, density.height);
    EXPECT_EQ(image.packed & 0xC0, 0) << "no local table, not interlaced";
    EXPECT_EQ(gif.bytesAfterTrailer, 0u);

    const LzwResult pixels = decodeLzw(image.minCodeSize, image.data);
    EXPECT_EQ(pixels.error, "");
    ASSERT_EQ(pixels.indices.size(), static_cast<std::size_t>(density.width * density.height));
    // The text area's right margin is the transparent white; the strip's left column is
    // opaque turquoise.
    const auto at = [&](int x, int y) {
        return pixels.indices[static_cast<std::size_t>(y * density.width + x)];
    };
    for (int y = 0; y < density.height; y += 5) {
        EXPECT_EQ(at(density.width - 1, y), 1) << "right margin at row " << y;
        const std::uint8_t left = at(0, y);
        const Rgb colour{gif.globalTable[left * 3u], gif.globalTable[left * 3u + 1],
                         gif.globalTable[left * 3u + 2]};
        EXPECT_TRUE(colour[0] < 100 && colour[1] > 130 && colour[2] > 130) << "row " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Densities, DrawnBanner,
                         ::testing::Values(Density{96, 398, 254}, Density{120, 498, 318},
                                           Density{144, 597, 381}, Density{192, 796, 508}),
                         [](const auto& param) { return std::to_string(param.param.dpi); });

}  // namespace
}  // namespace art
