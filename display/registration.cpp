/*
 * Passes FRMVisual and LogToFileFRM to the given registry; a new window needs its include and call
 * here.
 */
#include "display/registration.h"

#include "display/frmvisual.h"
#include "display/logtofilefrm.h"
#include "shell/windowregistry.h"

namespace display {
void registerWindows(shell::WindowRegistry& registry) {
    registry.registerWindow<FRMVisual>();
    registry.registerWindow<LogToFileFRM>();
}
} // namespace display
