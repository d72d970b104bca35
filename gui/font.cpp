#include "gui/font.h"

#include <algorithm>

#include "gui/scaling.h"
#include "win32/utf16.h"

namespace gui {

win32::FontHandle createFont(const FontDefinition& font, int numerator, int denominator) {
    LOGFONTW logFont{};
    logFont.lfHeight = scaleLength(font.height, numerator, denominator);
    logFont.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfOutPrecision = OUT_DEFAULT_PRECIS;
    logFont.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    logFont.lfQuality = DEFAULT_QUALITY;
    logFont.lfPitchAndFamily = DEFAULT_PITCH;
    const std::wstring face = win32::toWide(font.name);
    const std::size_t length = std::min<std::size_t>(face.size(), LF_FACESIZE - 1);
    std::copy_n(face.begin(), length, logFont.lfFaceName);
    return win32::FontHandle(CreateFontIndirectW(&logFont));
}

int textHeight(HFONT font) {
    const win32::WindowDC screen(nullptr);
    const win32::Selection selected(screen.get(), font);
    SIZE size{};
    GetTextExtentPoint32W(screen.get(), L"0", 1, &size);
    return size.cy;
}

}  // namespace gui
