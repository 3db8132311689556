#include "display/registration.h"

#include "shell/windowregistry.h"

namespace display {
void registerWindows(shell::WindowRegistry& registry) {
    (void)registry;
}
} // namespace display
