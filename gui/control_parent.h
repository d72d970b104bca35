#pragma once
// What a control takes from the form it sits on when it sets none of its own: the colour,
// the font and its handle, the brush of the face, and whether it draws in the system's
// colours. The form gives these; controls know it only through this, so the two do not
// depend on each other.

#include "gui/color.h"
#include "gui/font.h"
#include "win32/windows_api.h"

namespace gui {

class ControlParent {
  public:
    virtual TColor Color() const = 0;
    virtual const FontDefinition& Font() const = 0;
    virtual HFONT fontHandle() const = 0;
    virtual HBRUSH backgroundBrush() = 0;
    virtual bool highContrast() const = 0;

  protected:
    ControlParent() = default;
    ControlParent(const ControlParent&) = default;
    ControlParent& operator=(const ControlParent&) = default;
    ~ControlParent() = default;
};

}  // namespace gui
