#include "gui/gif_animator.h"

namespace gui {

void TRxGIFAnimator::setImage(std::span<const std::byte> stored) {
    picture_ = decodeGifFirstFrame(storedPictureFile(stored));
    fitToPicture();
    invalidate();
}

void TRxGIFAnimator::handleCreated() {
    // The picture keeps its own size whatever the layout's scaling.
    fitToPicture();
}

void TRxGIFAnimator::fitToPicture() {
    if (picture_.pixels.empty()) return;
    setSize(picture_.width, picture_.height);
}

void TRxGIFAnimator::paint(HDC dc) {
    // The control takes the picture's size; without a picture it shows its colour.
    if (picture_.pixels.empty()) {
        RECT client{};
        GetClientRect(handle_, &client);
        FillRect(dc, &client, backgroundBrush());
        return;
    }
    drawPicture(dc, picture_, 0, 0);
}

}  // namespace gui
