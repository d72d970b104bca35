#pragma once
// Whether a face draws every character of a window's texts, from what the system says of
// it. No one signal is enough on every system: GetGlyphIndicesW marks a missing glyph only
// where it is documented to (outline faces); a raster face may answer with its default
// glyph unmarked. A raster face draws only what its character set's code page holds, and
// an outline face only what its Unicode ranges cover.

namespace gui {

struct FaceSignals {
    // GetGlyphIndicesW marked no character of the texts as missing.
    bool glyphsFound = false;
    // An outline (TrueType) face: GetFontUnicodeRanges is its word on what it covers.
    bool outline = false;
    // Every character lies in the face's Unicode ranges (outline faces only).
    bool rangesCover = false;
    // Every character has a code in the code page of the character set the face was given
    // in (GetTextCharsetInfo; the default set stands for the system's code page).
    bool charsetCovers = false;
};

// A face is kept only when every signal that applies to it agrees.
constexpr bool drawsEveryCharacter(const FaceSignals& signals) {
    if (!signals.glyphsFound) return false;
    return signals.outline ? signals.rangesCover : signals.charsetCovers;
}

}  // namespace gui
