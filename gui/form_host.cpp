/*
 * Keeps one process-wide pointer to the host, null until set and not owned.
 */
#include "gui/form_host.h"

namespace gui {

namespace {
FormHost* theHost = nullptr;
}

FormHost* formHost() {
    return theHost;
}

void setFormHost(FormHost* host) {
    theHost = host;
}

}  // namespace gui
