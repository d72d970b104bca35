/*
 * Turns the bytes of a GIF stream into a GifFile. A Cursor moves forward through the stream and
 * checks the remaining length before it reads; readGif takes the fixed header and the colour
 * table, then picks a branch by each block's introducer until the trailer. Every read has to
 * consume exactly its field, since the next one starts where it stopped.
 */
#include "gif_reader.h"

#include <stdexcept>

namespace art {
namespace {

constexpr std::uint8_t kExtensionIntroducer = 0x21;
constexpr std::uint8_t kImageSeparator = 0x2C;
constexpr std::uint8_t kTrailer = 0x3B;

// Holds only a reference, so the bytes must outlive the cursor.
class Cursor {
  public:
    explicit Cursor(const Bytes& bytes) : bytes_(bytes) {}

    std::uint8_t byte() {
        need(1);
        return bytes_[at_++];
    }
    std::uint16_t u16() {
        need(2);
        const std::uint16_t value = readU16(bytes_, at_);
        at_ += 2;
        return value;
    }
    Bytes take(std::size_t count) {
        need(count);
        Bytes out(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                  bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + count));
        at_ += count;
        return out;
    }
    // Sub-blocks: a length byte and that many bytes, up to a zero length.
    std::vector<Bytes> subBlocks() {
        std::vector<Bytes> blocks;
        // The length is a single byte, so a sub-block carries at most 255 bytes.
        for (std::uint8_t size = byte(); size != 0; size = byte()) {
            blocks.push_back(take(size));
        }
        return blocks;
    }
    std::size_t remaining() const { return bytes_.size() - at_; }
    std::size_t position() const { return at_; }

  private:
    void need(std::size_t count) const {
        // at_ never passes the end, so the subtraction cannot wrap, whereas at_ + count could for
        // a huge count.
        if (bytes_.size() - at_ < count) {
            throw std::runtime_error("GIF stream cut short at byte " + std::to_string(at_));
        }
    }

    const Bytes& bytes_;
    std::size_t at_ = 0;
};

// A colour table of 2^(n+1) entries, when the flag in bit 7 of packed is set.
Bytes colourTable(Cursor& in, std::uint8_t packed) {
    if ((packed & 0x80) == 0) {
        return {};
    }
    // A size field of 0 gives 2 entries in 6 bytes; 7 gives 256 entries in 768.
    return in.take(3u * (2u << (packed & 0x07)));
}

}  // namespace

GifFile readGif(const Bytes& stream) {
    Cursor in(stream);
    GifFile gif;
    // The signature is stored unchecked; comparing it is left to the tests.
    const Bytes signature = in.take(6);
    gif.signature.assign(signature.begin(), signature.end());
    gif.screenWidth = in.u16();
    gif.screenHeight = in.u16();
    gif.screenPacked = in.byte();
    gif.backgroundIndex = in.byte();
    gif.aspect = in.byte();
    gif.globalTable = colourTable(in, gif.screenPacked);
    for (;;) {
        // Taken before the introducer is read, so the error below names the block's first byte.
        const std::size_t at = in.position();
        const std::uint8_t introducer = in.byte();
        if (introducer == kTrailer) {
            break;
        }
        if (introducer == kExtensionIntroducer) {
            GifExtension extension;
            extension.label = in.byte();
            extension.blocks = in.subBlocks();
            gif.extensions.push_back(std::move(extension));
            gif.order.push_back(GifBlock::kExtension);
        } else if (introducer == kImageSeparator) {
            GifImage image;
            image.left = in.u16();
            image.top = in.u16();
            image.width = in.u16();
            image.height = in.u16();
            image.packed = in.byte();
            image.localTable = colourTable(in, image.packed);
            image.minCodeSize = in.byte();
            // LZW codes may run across sub-block borders, so the pieces are joined into one run of
            // data.
            for (const Bytes& block : in.subBlocks()) {
                image.data.insert(image.data.end(), block.begin(), block.end());
            }
            gif.images.push_back(std::move(image));
            gif.order.push_back(GifBlock::kImage);
        } else {
            // An unknown block has no known length and cannot be skipped.
            throw std::runtime_error("unknown GIF block " + std::to_string(introducer) +
                                     " at byte " + std::to_string(at));
        }
    }
    // Bytes behind the trailer are counted, not rejected.
    gif.bytesAfterTrailer = in.remaining();
    return gif;
}

}  // namespace art
