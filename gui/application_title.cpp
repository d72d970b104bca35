/*
 * Cuts the bare name out of the path as views, copying only the final piece to change its case.
 */
#include "gui/application_title.h"

#include "win32/windows_api.h"

namespace gui {

std::wstring titleFromExecutablePath(std::wstring_view path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    std::wstring_view name = slash == std::wstring_view::npos ? path : path.substr(slash + 1);
    name = name.substr(0, name.find(L'.'));
    std::wstring title(name);
    // An empty name would make size() - 1 wrap round.
    if (title.size() > 1) {
        CharLowerBuffW(title.data() + 1, static_cast<DWORD>(title.size() - 1));
    }
    return title;
}

}  // namespace gui
