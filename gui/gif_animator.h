#pragma once
// TRxGIFAnimator: a GIF picture control. It shows the picture's first frame still and
// opaque (the transparent colour drawn as its palette colour), at its own size at the
// control's origin, and takes the picture's size. It does not animate and ignores clicks.

#include "gui/graphic_control.h"
#include "gui/picture.h"

namespace gui {

class TRxGIFAnimator : public TGraphicControl {
  public:
    using TGraphicControl::TGraphicControl;

    const Picture& picture() const { return picture_; }

    // Form definition name: "Image", the stored picture (a 32-bit little-endian byte count
    // and the GIF file). It is decoded at once; one that cannot be throws
    // std::runtime_error, so a form with a broken picture is never built.
    void setProperty(std::string_view name, const PropertyValue& value) override;

    void paint(HDC dc) override;

  protected:
    const wchar_t* className() const override { return L"TRxGIFAnimator"; }
    void handleCreated() override;

  private:
    void fitToPicture();

    Picture picture_;
};

}  // namespace gui
