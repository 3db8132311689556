#include "fancontrol/registration.h"

#include "shell/windowregistry.h"

namespace fancontrol {
void registerWindows(shell::WindowRegistry& registry) {
    (void)registry;
}
} // namespace fancontrol
