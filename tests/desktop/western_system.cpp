/*
 * Checks the code page and two fonts in turn and returns the first mismatch as a sentence; an
 * empty string means that every check passed. Both fonts come from faceAt, so they are judged with
 * the settings it gives to other callers.
 */
#include "desktop/western_system.h"

#include "gui/font.h"
#include "win32/utf16.h"

namespace desktoptest {

win32::FontHandle faceAt(const wchar_t* face, int characterHeight, bool bold) {
    LOGFONTW logFont{};
    // A negative height asks for the character height; a positive one would include the internal
    // leading.
    logFont.lfHeight = -characterHeight;
    logFont.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfQuality = NONANTIALIASED_QUALITY;
    // Copies at most 31 characters and ends the name with a null.
    lstrcpynW(logFont.lfFaceName, face, LF_FACESIZE);
    return win32::FontHandle(CreateFontIndirectW(&logFont));
}

std::string differenceFromAWesternWindows() {
    if (GetACP() != 1252) return "the code page is " + std::to_string(GetACP()) + ", not 1252";
    const win32::FontHandle msSansSerif = faceAt(L"MS Sans Serif", 11);
    const gui::FaceFacts design = gui::faceFacts(msSansSerif.get(), kPolishLetters);
    // GDI substitutes another font for a missing one without failing, so the name has to be
    // compared.
    if (design.face != L"MS Sans Serif") {
        return "\"MS Sans Serif\" is drawn as " + win32::toUtf8(design.face);
    }
    if (design.everyCharacter) return "\"MS Sans Serif\" has the Polish letters";
    // Both signals must tell the bitmap face apart: its glyph indices and its character set.
    if (design.signals.outline) return "\"MS Sans Serif\" is an outline face";
    if (design.signals.charsetCovers) {
        return "the character set of \"MS Sans Serif\" holds the Polish letters";
    }
    const win32::FontHandle tahoma = faceAt(L"Tahoma", 11);
    const gui::FaceFacts replacement = gui::faceFacts(tahoma.get(), kPolishLetters);
    if (replacement.face != L"Tahoma" || !replacement.everyCharacter) {
        return "Tahoma is missing or lacks Polish letters";
    }
    return {};
}

}  // namespace desktoptest
