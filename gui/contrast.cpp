/*
 * Answers through one replaceable function pointer, shared by all callers and changed without a
 * lock.
 */
#include "gui/contrast.h"

#include "win32/windows_api.h"

namespace gui {

namespace {

bool askTheSystem() {
    HIGHCONTRASTW setting{};
    setting.cbSize = sizeof setting;
    // A failed query counts as high contrast off.
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof setting, &setting, 0) != FALSE &&
           (setting.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

HighContrastQuery query = &askTheSystem;

}  // namespace

bool systemHighContrast() {
    return query();
}

HighContrastQuery setHighContrastQuery(HighContrastQuery replacement) {
    const HighContrastQuery previous = query;
    // Null puts the system's own query back.
    query = replacement != nullptr ? replacement : &askTheSystem;
    return previous;
}

}  // namespace gui
