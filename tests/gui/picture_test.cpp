// The picture decoding through the system's imaging component: the embedded banner, a tiny
// hand-written GIF whose transparent colour is red, and pictures that must be refused.

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <vector>

#include "gui/picture.h"
#include "memory_canvas.h"
#include "thanks/banner_image.h"

namespace thankstest {
namespace {

using Bytes = std::vector<std::byte>;

// Taking int lets character literals and numbers share one list, since std::byte accepts neither
// without a cast.
Bytes bytes(std::initializer_list<int> values) {
    Bytes result;
    for (int value : values) result.push_back(static_cast<std::byte>(value));
    return result;
}

// Puts the file's length in front as four bytes, lowest first: the 43 bytes of kTinyGif get the
// prefix 43, 0, 0, 0.
Bytes stored(const Bytes& file) {
    const auto size = static_cast<std::uint32_t>(file.size());
    Bytes result = bytes({static_cast<int>(size & 0xFF), static_cast<int>((size >> 8) & 0xFF),
                          static_cast<int>((size >> 16) & 0xFF), static_cast<int>(size >> 24)});
    result.insert(result.end(), file.begin(), file.end());
    return result;
}

// 2 x 1 pixels, palette blue and red, index 1 (red) transparent: pixels blue, red.
// clang-format off
const Bytes kTinyGif = bytes({
    'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0,  // screen, 2-entry colour table
    0, 0, 255, 255, 0, 0,                                  // blue, red
    0x21, 0xF9, 4, 0x01, 0, 0, 1, 0,                       // transparent index 1
    0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0,                       // one image at (0, 0)
    2, 2, 0x44, 0x0A, 0,                                   // LZW: clear, 0, 1, end
    0x3B,
});
// clang-format on

constexpr std::uint32_t kWhite = 0xFFFFFF;

TEST(PictureTest, BannerDecodesToItsFrameWithTheTextAreaWhite) {
    const gui::Picture banner =
        gui::decodeGifFirstFrame(gui::storedPictureFile(thanks::bannerImage()));
    ASSERT_EQ(banner.width, 398);
    ASSERT_EQ(banner.height, 254);
    // Picture pixels are 0xRRGGBB, the reverse of the COLORREF order that MemoryCanvas::at
    // returns.
    EXPECT_EQ(banner.at(0, 0), 0x26B8B2u) << "the turquoise ground at the top left";

    // Columns 131 to 142 hold nothing but the text's background, the transparent colour.
    for (int x = 131; x <= 142; ++x) {
        for (int y = 0; y < banner.height; ++y) {
            ASSERT_EQ(banner.at(x, y), kWhite) << "at " << x << ", " << y;
        }
    }
    int whiteInColumn130 = 0;
    // Each comparison adds 0 or 1. A count below the full height shows that the white area starts
    // at column 131 and no earlier.
    for (int y = 0; y < banner.height; ++y) whiteInColumn130 += banner.at(130, y) == kWhite;
    EXPECT_LT(whiteInColumn130, banner.height) << "the card's edge is in column 130";
}

TEST(PictureTest, TransparentIndexIsDrawnOpaqueInItsPaletteColour) {
    const gui::Picture tiny = gui::decodeGifFirstFrame(kTinyGif);
    ASSERT_EQ(tiny.width, 2);
    ASSERT_EQ(tiny.height, 1);
    EXPECT_EQ(tiny.at(0, 0), 0x0000FFu);
    EXPECT_EQ(tiny.at(1, 0), 0xFF0000u);

    MemoryCanvas canvas(4, 3, RGB(0, 255, 0));
    // Drawn at (1, 1), the 2 by 1 picture covers (1, 1) and (2, 1). Of the canvas's 4 x 3 = 12
    // pixels, 10 stay green.
    gui::drawPicture(canvas.dc(), tiny, 1, 1);
    EXPECT_EQ(canvas.at(1, 1), RGB(0, 0, 255));
    EXPECT_EQ(canvas.at(2, 1), RGB(255, 0, 0)) << "the transparent pixel covers the ground";
    EXPECT_EQ(canvas.count(RGB(0, 255, 0), 0, 0, 4, 3), 10) << "nothing beyond its own size";
}

TEST(PictureTest, StoredPictureIsItsByteCountAndExactlyThatManyBytes) {
    const Bytes good = stored(kTinyGif);
    const std::span<const std::byte> file = gui::storedPictureFile(good);
    EXPECT_EQ(file.size(), kTinyGif.size());
    // The result is a view into the stored bytes just past the count, not a copy, so the buffer
    // must outlive it.
    EXPECT_EQ(file.data(), good.data() + 4);

    Bytes longer = good;
    longer.push_back(std::byte{0});
    Bytes shorter = good;
    shorter.pop_back();
    // The count says 43, but 44 or 42 bytes follow it in the first two cases. The last two are too
    // short to hold a count at all.
    for (const Bytes& broken : {longer, shorter, bytes({}), bytes({1, 0, 0})}) {
        EXPECT_THROW(gui::storedPictureFile(broken), std::runtime_error)
            << "stored picture of " << broken.size() << " bytes";
    }
}

TEST(PictureTest, DataThatIsNoGifIsRefused) {
    // The decoder takes the bare file, so the count is removed before cutting; otherwise the data
    // would fail for the wrong reason.
    const std::span<const std::byte> banner = gui::storedPictureFile(thanks::bannerImage());
    // Cut off inside its colour table.
    const Bytes truncatedBanner(banner.begin(), banner.begin() + 600);
    // These 13 bytes are the signature and the screen description, which announces a colour table
    // that never comes.
    const Bytes headerOnly(kTinyGif.begin(), kTinyGif.begin() + 13);
    Bytes brokenSignature = kTinyGif;
    brokenSignature[0] = std::byte{'J'};
    // A genuine PNG signature checks that another image format is refused too, not just
    // unrecognisable data.
    const Bytes png = bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0});
    const Bytes text = bytes({'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'});

    // The empty case comes first: no data must throw like bad data.
    for (const Bytes& bad : {Bytes{}, truncatedBanner, headerOnly, brokenSignature, png, text}) {
        EXPECT_THROW(gui::decodeGifFirstFrame(bad), std::runtime_error)
            << "data of " << bad.size() << " bytes";
    }
}

}  // namespace
}  // namespace thankstest
