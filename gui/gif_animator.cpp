#include "gui/gif_animator.h"

#include <oleacc.h>

#include <vector>

namespace gui {

void TRxGIFAnimator::setImage(std::span<const std::byte> stored) {
    picture_ = decodeGifFirstFrame(storedPictureFile(stored));
    fitToPicture();
    invalidate();
}

void TRxGIFAnimator::handleCreated() {
    // The picture keeps its own size, drawn for the screen's density.
    if (!scaling_.isIdentity()) pictureForScaling();
    fitToPicture();
}

void TRxGIFAnimator::pictureForScaling() {
    if (picture_.pixels.empty()) return;
    // The control took the picture's size in the design; its edges, scaled, give the size.
    const int width = Width();
    const int height = Height();
    // The drawing to start from: the smallest that covers the size, else the largest. The
    // 96-dpi picture (no image) is a candidate too.
    struct Drawing {
        const DensityImage* image;
        Size size;
    };
    std::vector<Drawing> drawings{{nullptr, {picture_.width, picture_.height}}};
    for (const DensityImage& image : largerImages_) {
        drawings.push_back({&image, gifScreenSize(storedPictureFile(image.stored))});
    }
    const auto covers = [&](const Drawing& d) {
        return d.size.width >= width && d.size.height >= height;
    };
    const Drawing* chosen = nullptr;
    for (const Drawing& drawing : drawings) {
        if (covers(drawing) && (chosen == nullptr || drawing.size.width < chosen->size.width)) {
            chosen = &drawing;
        }
    }
    if (chosen == nullptr) {
        for (const Drawing& drawing : drawings) {
            if (chosen == nullptr || drawing.size.width > chosen->size.width) chosen = &drawing;
        }
    }
    if (chosen->image != nullptr) {
        picture_ = decodeGifFirstFrame(storedPictureFile(chosen->image->stored));
    }
    if (picture_.width != width || picture_.height != height) {
        picture_ = scaledPicture(picture_, width, height);
    }
}

void TRxGIFAnimator::fitToPicture() {
    if (picture_.pixels.empty()) return;
    setSize(picture_.width, picture_.height);
}

AccessibleFacts TRxGIFAnimator::accessibleFacts() const {
    AccessibleFacts facts = TGraphicControl::accessibleFacts();
    facts.role = ROLE_SYSTEM_GRAPHIC;
    return facts;
}

void TRxGIFAnimator::paint(HDC dc) {
    // The control takes the picture's size; without a picture it shows its colour.
    if (picture_.pixels.empty()) {
        RECT client{};
        GetClientRect(Handle(), &client);
        FillRect(dc, &client, backgroundBrush());
        return;
    }
    drawPicture(dc, picture_, 0, 0);
}

}  // namespace gui
