#pragma once
// TRxGIFAnimator: a GIF picture control. It shows the picture's first frame still and
// opaque (the transparent colour drawn as its palette colour), at its own size at the
// control's origin, and takes the picture's size. It does not animate and ignores clicks.

#include <span>

#include "gui/density_image.h"
#include "gui/graphic_control.h"
#include "gui/picture.h"

namespace gui {

// Image: the stored picture (a 32-bit little-endian byte count and the GIF file), drawn for
// 96 dots per inch. LargerImages: the same picture drawn for denser screens, if any.
struct GifAnimatorSettings {
    ControlSettings control;
    std::span<const std::byte> Image;
    std::span<const DensityImage> LargerImages;
};

class TRxGIFAnimator : public TGraphicControl {
  public:
    using TGraphicControl::TGraphicControl;

    template <class Form>
    using Settings = GifAnimatorSettings;
    template <class Form>
    void applySettings(const GifAnimatorSettings& settings, Form&) {
        TControl::applySettings(settings.control);
        largerImages_ = settings.LargerImages;
        if (!settings.Image.empty()) setImage(settings.Image);
    }

    const Picture& picture() const { return picture_; }

    // Decodes the stored picture at once; one that cannot be throws std::runtime_error, so a
    // form with a broken picture is never built.
    void setImage(std::span<const std::byte> stored);

    void paint(HDC dc) override;
    // A graphic, named and described by the control's accessible texts.
    AccessibleFacts accessibleFacts() const override;

  protected:
    const wchar_t* className() const override { return L"TRxGIFAnimator"; }
    void handleCreated() override;

  private:
    void fitToPicture();
    // On a screen that is not the design's, the picture for the layout's scaling: the
    // drawing of that size when there is one, else the nearest larger one scaled down.
    void pictureForScaling();

    Picture picture_;
    std::span<const DensityImage> largerImages_;
};

}  // namespace gui
