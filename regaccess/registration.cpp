/*
 * Enters the ReadWriteForm window type in the registry the caller passes in.
 */
#include "regaccess/registration.h"

#include "regaccess/readwriteform.h"
#include "shell/windowregistry.h"

namespace regaccess {
void registerWindows(shell::WindowRegistry& registry) {
    registry.registerWindow<ReadWriteForm>();
}
} // namespace regaccess
