#pragma once
// TBevel: a box of one-pixel edges, lowered (top and left clBtnShadow, bottom and right
// clBtnHighlight) or raised (the other way round), around its own area from (0, 0) to
// (width - 1, height - 1). Only the edges belong to it: what lies inside stays visible.

#include "gui/graphic_control.h"

namespace gui {

enum TBevelStyle { bsLowered, bsRaised };

struct BevelSettings {
    ControlSettings control;
    TBevelStyle Style = bsLowered;
};

class TBevel : public TGraphicControl {
  public:
    using TGraphicControl::TGraphicControl;

    template <class Form>
    using Settings = BevelSettings;
    template <class Form>
    void applySettings(const BevelSettings& settings, Form&) {
        TControl::applySettings(settings.control);
        setStyle(settings.Style);
    }

    TBevelStyle Style() const { return style_; }
    void setStyle(TBevelStyle style);

    void paint(HDC dc) override;

  protected:
    const wchar_t* className() const override { return L"TBevel"; }
    void handleCreated() override;

  private:
    TBevelStyle style_ = bsLowered;
};

// Draws the edges of a box bevel of that size; the inside is left as it is.
void paintBevelBox(HDC dc, int width, int height, TBevelStyle style);

}  // namespace gui
