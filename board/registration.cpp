/*
 * Hands the folder's window classes to the shell's registry; a new window class here needs its own
 * line in registerWindows to be registered.
 */
#include "board/registration.h"

#include "board/diagnosticsfrm.h"
#include "board/heaterfrm.h"
#include "board/switchaccess4546frm.h"
#include "board/switchaccessfrm.h"
#include "shell/windowregistry.h"

namespace board {
void registerWindows(shell::WindowRegistry& registry) {
    registry.registerWindow<SwitchAccessFRM>();
    registry.registerWindow<SwitchAccess4546FRM>();
    registry.registerWindow<DiagnosticsFRM>();
    registry.registerWindow<HeaterFRM>();
}
} // namespace board
