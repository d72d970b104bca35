/*
 * Turns stored picture bytes into opaque 32-bit pixels and paints them. storedPictureFile strips
 * the length prefix; the span it returns suits gifScreenSize, which reads only header bytes, and
 * decodeGifFirstFrame, which decodes through WIC. scaledPicture resamples a decoded picture and
 * drawPicture copies one to a device context. Decoding and scaling each open their own COM scope
 * and create their own factory, so calls share no state here. Failed checks surface as
 * std::runtime_error, while drawing reports nothing.
 */
#include "gui/picture.h"

#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include <wincodec.h>

#include "win32/scoped.h"

namespace gui {

namespace {

// Turns a failed HRESULT into an exception whose message names the step; success codes other than
// S_OK pass.
void check(HRESULT result, const char* step) {
    if (FAILED(result)) {
        throw std::runtime_error(std::string("The GIF picture cannot be decoded (") + step + ")");
    }
}

}  // namespace

std::span<const std::byte> storedPictureFile(std::span<const std::byte> stored) {
    if (stored.size() < 4) throw std::runtime_error("The stored picture has no byte count");
    std::uint32_t count = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // The lowest byte comes first: 2C 01 00 00 gives 0x2C + 0x100 = 300, so the whole block
        // must be 304 bytes long.
        count |= static_cast<std::uint32_t>(std::to_integer<std::uint8_t>(stored[i])) << (8 * i);
    }
    if (count != stored.size() - 4) {
        throw std::runtime_error("The stored picture's byte count does not match its data");
    }
    // The result is a view into the caller's bytes, valid only as long as they are. A count of
    // zero passes and yields an empty span, which the decoder rejects.
    return stored.subspan(4);
}

Picture decodeGifFirstFrame(std::span<const std::byte> gif) {
    // The stream takes its length as a DWORD, so a larger size would be cut short by the cast
    // below.
    if (gif.empty() || gif.size() > std::numeric_limits<DWORD>::max()) {
        throw std::runtime_error("The GIF picture cannot be decoded (size)");
    }
    // Declared before the COM references so that it is destroyed after them, once they have
    // released their interfaces.
    win32::ComScope com;
    win32::ComRef<IWICImagingFactory> factory;
    check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                           IID_IWICImagingFactory, reinterpret_cast<void**>(factory.out())),
          "imaging component");
    win32::ComRef<IWICStream> stream;
    check(factory->CreateStream(stream.out()), "stream");
    // WIC only reads the buffer.
    check(stream->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<std::byte*>(gif.data())),
                                       static_cast<DWORD>(gif.size())),
          "stream");
    win32::ComRef<IWICBitmapDecoder> decoder;
    check(factory->CreateDecoder(GUID_ContainerFormatGif, nullptr, decoder.out()), "decoder");
    check(decoder->Initialize(stream.get(), WICDecodeMetadataCacheOnDemand), "header");
    win32::ComRef<IWICBitmapFrameDecode> frame;
    check(decoder->GetFrame(0, frame.out()), "first frame");

    UINT width = 0;
    UINT height = 0;
    check(frame->GetSize(&width, &height), "size");
    WICPixelFormatGUID format{};
    check(frame->GetPixelFormat(&format), "pixel format");
    // The code below reads one byte per pixel as a palette index, so only the 8-bit indexed format
    // fits. The limit on each side keeps the largest buffer at 16384 * 16384 bytes, which fits a
    // UINT.
    if (format != GUID_WICPixelFormat8bppIndexed || width == 0 || height == 0 || width > 16384 ||
        height > 16384) {
        throw std::runtime_error("The GIF picture cannot be decoded (frame layout)");
    }

    win32::ComRef<IWICPalette> palette;
    check(factory->CreatePalette(palette.out()), "palette");
    check(frame->CopyPalette(palette.get()), "palette");
    WICColor colors[256]{};
    UINT colorCount = 0;
    check(palette->GetColors(256, colors, &colorCount), "palette");

    std::vector<BYTE> indices(static_cast<std::size_t>(width) * height);
    // The stride equals the width, so rows are packed without padding and index i belongs to pixel
    // i.
    check(frame->CopyPixels(nullptr, width, static_cast<UINT>(indices.size()), indices.data()),
          "pixels");

    Picture picture;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.pixels.resize(indices.size());
    for (std::size_t i = 0; i < indices.size(); ++i) {
        // The palette's alpha (0 for the transparent index) is dropped: drawn opaque.
        picture.pixels[i] = indices[i] < colorCount ? colors[indices[i]] & 0xFFFFFFu : 0;
    }
    return picture;
}

Size gifScreenSize(std::span<const std::byte> gif) {
    if (gif.size() < 10) throw std::runtime_error("The GIF picture has no header");
    const auto byte = [&](std::size_t i) { return std::to_integer<int>(gif[i]); };
    // Width and height are 16-bit little-endian values at bytes 6 and 8: 40 01 reads as 0x40 |
    // 0x100 = 320.
    return {byte(6) | (byte(7) << 8), byte(8) | (byte(9) << 8)};
}

Picture scaledPicture(const Picture& picture, int width, int height) {
    // With both sides at most 16384, the scaled pixels take at most 2^30 bytes, so the byte count
    // still fits a UINT.
    if (picture.pixels.empty() || width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        throw std::runtime_error("The picture cannot be scaled (size)");
    }
    win32::ComScope com;
    win32::ComRef<IWICImagingFactory> factory;
    check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                           IID_IWICImagingFactory, reinterpret_cast<void**>(factory.out())),
          "imaging component");
    // 0x00RRGGBB in memory order is B, G, R, unused.
    const UINT stride = static_cast<UINT>(picture.width) * 4;
    win32::ComRef<IWICBitmap> source;
    check(factory->CreateBitmapFromMemory(
              static_cast<UINT>(picture.width), static_cast<UINT>(picture.height),
              GUID_WICPixelFormat32bppBGR, stride, static_cast<UINT>(picture.pixels.size() * 4),
              reinterpret_cast<BYTE*>(const_cast<std::uint32_t*>(picture.pixels.data())),
              source.out()),
          "bitmap");
    win32::ComRef<IWICBitmapScaler> scaler;
    check(factory->CreateBitmapScaler(scaler.out()), "scaler");
    check(scaler->Initialize(source.get(), static_cast<UINT>(width), static_cast<UINT>(height),
                             WICBitmapInterpolationModeFant),
          "scaler");
    Picture scaled;
    scaled.width = width;
    scaled.height = height;
    scaled.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // The scaler does its work here, writing straight into the result with packed rows of four
    // bytes per pixel.
    check(scaler->CopyPixels(nullptr, static_cast<UINT>(width) * 4,
                             static_cast<UINT>(scaled.pixels.size() * 4),
                             reinterpret_cast<BYTE*>(scaled.pixels.data())),
          "scaled pixels");
    // The fourth byte has no meaning in this format, so it is cleared to keep the 0x00RRGGBB form
    // of Picture.
    for (std::uint32_t& pixel : scaled.pixels) pixel &= 0xFFFFFFu;
    return scaled;
}

void drawPicture(HDC dc, const Picture& picture, int x, int y) {
    if (picture.pixels.empty()) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;  // rows from the top
    info.bmiHeader.biPlanes = 1;
    // Rows of 32-bit pixels are DWORD-aligned without padding, so the pixel vector can be passed
    // as it is.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(
        dc, x, y, static_cast<DWORD>(picture.width), static_cast<DWORD>(picture.height), 0, 0, 0,
        static_cast<UINT>(picture.height), picture.pixels.data(), &info, DIB_RGB_COLORS);
}

}  // namespace gui
