#pragma once
// The face the programs carry (gui/fonts): the last choice of the font layer, for a system
// that has neither the design face nor one that Windows itself uses for dialogs.

#include <cstddef>

namespace gui {

inline constexpr wchar_t kOwnFaceName[] = L"DejaVu Sans Condensed";
extern const unsigned char kOwnFaceBytes[];
extern const std::size_t kOwnFaceSize;

}  // namespace gui
