#pragma once

namespace shell {
class WindowRegistry;
}

namespace regaccess {
// Registers the register access window.
void registerWindows(shell::WindowRegistry& registry);
} // namespace regaccess
