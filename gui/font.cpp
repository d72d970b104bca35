#include "gui/font.h"

#include <algorithm>
#include <array>
#include <vector>

#include "gui/own_face.h"
#include "gui/scaling.h"
#include "win32/utf16.h"

namespace gui {

namespace {

// A result, a number or a message that a window shows later is drawn in the same font.
constexpr std::wstring_view kPrintableAscii =
    L" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
    L"abcdefghijklmnopqrstuvwxyz{|}~";

// In order of preference when the design's face cannot show the texts: the face Windows
// itself uses for dialogs, the TrueType successor of "MS Sans Serif", and the face the
// programs carry, which every system then has.
constexpr std::array<const wchar_t*, 3> kReplacements{L"Tahoma", L"Microsoft Sans Serif",
                                                      kOwnFaceName};

win32::FontHandle makeFont(const FontDefinition& font, std::wstring_view face, int numerator,
                           int denominator, BYTE quality) {
    LOGFONTW logFont{};
    logFont.lfHeight = scaleLength(font.height, numerator, denominator);
    logFont.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    // The texts are drawn as UTF-16; what the face given draws of them is checked after.
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfOutPrecision = OUT_DEFAULT_PRECIS;
    logFont.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    logFont.lfQuality = quality;
    logFont.lfPitchAndFamily = DEFAULT_PITCH;
    const std::size_t length = std::min<std::size_t>(face.size(), LF_FACESIZE - 1);
    std::copy_n(face.begin(), length, logFont.lfFaceName);
    return win32::FontHandle(CreateFontIndirectW(&logFont));
}

bool sameFace(std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// The font is the face asked for, not a stand-in, and draws every character.
bool showsAll(HFONT font, std::wstring_view face, std::wstring_view texts) {
    if (font == nullptr) return false;
    const FaceFacts facts = faceFacts(font, texts);
    return facts.everyCharacter && sameFace(facts.face, face);
}

bool glyphsFound(HDC dc, const std::wstring& characters) {
    std::vector<WORD> glyphs(characters.size());
    const DWORD converted =
        GetGlyphIndicesW(dc, characters.c_str(), static_cast<int>(characters.size()), glyphs.data(),
                         GGI_MARK_NONEXISTING_GLYPHS);
    return converted == characters.size() &&
           std::none_of(glyphs.begin(), glyphs.end(), [](WORD glyph) { return glyph == 0xFFFF; });
}

bool rangesCover(HDC dc, const std::wstring& characters) {
    const DWORD size = GetFontUnicodeRanges(dc, nullptr);
    if (size < sizeof(GLYPHSET)) return false;
    // GLYPHSET ends in a variable array of ranges; WCRANGE-aligned storage holds it.
    std::vector<WCRANGE> storage((size + sizeof(WCRANGE) - 1) / sizeof(WCRANGE) + 1);
    auto* set = reinterpret_cast<GLYPHSET*>(storage.data());
    if (GetFontUnicodeRanges(dc, set) == 0) return false;
    return std::all_of(characters.begin(), characters.end(), [set](wchar_t c) {
        for (DWORD i = 0; i < set->cRanges; ++i) {
            const WCRANGE& range = set->ranges[i];
            if (c >= range.wcLow && c - range.wcLow < range.cGlyphs) return true;
        }
        return false;
    });
}

bool charsetCovers(HDC dc, const std::wstring& characters) {
    const int charset = GetTextCharsetInfo(dc, nullptr, 0);
    UINT codePage = 0;
    if (charset == DEFAULT_CHARSET) {
        codePage = GetACP();
    } else {
        CHARSETINFO info{};
        // The character set goes in the pointer's value, as the call is documented.
        if (charset < 0 ||
            !TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<UINT_PTR>(charset)), &info,
                                  TCI_SRCCHARSET)) {
            return false;  // a symbol or OEM face: no letters of any code page
        }
        codePage = info.ciACP;
    }
    if (characters.empty()) return true;
    BOOL usedDefault = FALSE;
    const int converted =
        WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, characters.c_str(),
                            static_cast<int>(characters.size()), nullptr, 0, nullptr, &usedDefault);
    return converted > 0 && !usedDefault;
}

// Makes the programs' own face available to this process only, once.
void addOwnFace() {
    static const bool added = [] {
        DWORD count = 0;
        return AddFontMemResourceEx(const_cast<unsigned char*>(kOwnFaceBytes),
                                    static_cast<DWORD>(kOwnFaceSize), nullptr,
                                    &count) != nullptr;
    }();
    (void)added;
}

}  // namespace

win32::FontHandle createFont(const FontDefinition& font, int numerator, int denominator,
                             std::wstring_view texts) {
    std::wstring shown(kPrintableAscii);
    shown += texts;
    const std::wstring face = win32::toWide(font.name);
    win32::FontHandle asked = makeFont(font, face, numerator, denominator, DEFAULT_QUALITY);
    if (showsAll(asked.get(), face, shown)) return asked;
    for (const wchar_t* replacement : kReplacements) {
        if (replacement == kOwnFaceName) addOwnFace();
        // Unsmoothed, as the design's bitmap face is drawn.
        win32::FontHandle candidate =
            makeFont(font, replacement, numerator, denominator, NONANTIALIASED_QUALITY);
        if (showsAll(candidate.get(), replacement, shown)) return candidate;
    }
    // No face has them all: the system's choice for the design's face.
    return asked;
}

FaceFacts faceFacts(HFONT font, std::wstring_view texts) {
    const win32::ScreenFont screen(font);
    FaceFacts facts;
    std::array<wchar_t, LF_FACESIZE> face{};
    if (GetTextFaceW(screen.get(), static_cast<int>(face.size()), face.data()) > 0) {
        facts.face.assign(face.data(), std::find(face.begin(), face.end(), L'\0'));
    }

    std::wstring characters;
    for (const wchar_t c : texts) {
        if (c >= L' ') characters += c;
    }
    facts.signals.glyphsFound = glyphsFound(screen.get(), characters);
    TEXTMETRICW metrics{};
    facts.signals.outline = GetTextMetricsW(screen.get(), &metrics) != FALSE &&
                            (metrics.tmPitchAndFamily & TMPF_TRUETYPE) != 0;
    if (facts.signals.outline) facts.signals.rangesCover = rangesCover(screen.get(), characters);
    facts.signals.charsetCovers = charsetCovers(screen.get(), characters);
    facts.everyCharacter = drawsEveryCharacter(facts.signals);
    return facts;
}

int textHeight(HFONT font) {
    const win32::ScreenFont screen(font);
    SIZE size{};
    GetTextExtentPoint32W(screen.get(), L"0", 1, &size);
    return size.cy;
}

}  // namespace gui
