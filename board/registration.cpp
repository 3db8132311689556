#include "board/registration.h"

#include "shell/windowregistry.h"

namespace board {
void registerWindows(shell::WindowRegistry& registry) {
    (void)registry;
}
} // namespace board
