#include "settings/registration.h"

#include "shell/windowregistry.h"

namespace settings {
void registerWindows(shell::WindowRegistry& registry) {
    (void)registry;
}
} // namespace settings
