#pragma once
// TRxGIFAnimator: a GIF picture control. It shows the picture's first frame still and
// opaque (the transparent colour drawn as its palette colour), at its own size at the
// control's origin, and takes the picture's size. It does not animate and ignores clicks.

#include "gui/graphic_control.h"
#include "gui/picture.h"

namespace gui {

// Image: the stored picture (a 32-bit little-endian byte count and the GIF file).
struct GifAnimatorSettings {
    ControlSettings control;
    std::span<const std::byte> Image;
};

class TRxGIFAnimator : public TGraphicControl {
  public:
    using TGraphicControl::TGraphicControl;

    template <class Form>
    using Settings = GifAnimatorSettings;
    template <class Form>
    void applySettings(const GifAnimatorSettings& settings, Form&) {
        TControl::applySettings(settings.control);
        if (!settings.Image.empty()) setImage(settings.Image);
    }

    const Picture& picture() const { return picture_; }

    // Decodes the stored picture at once; one that cannot be throws std::runtime_error, so a
    // form with a broken picture is never built.
    void setImage(std::span<const std::byte> stored);

    void paint(HDC dc) override;

  protected:
    const wchar_t* className() const override { return L"TRxGIFAnimator"; }
    void handleCreated() override;

  private:
    void fitToPicture();

    Picture picture_;
};

}  // namespace gui
