#pragma once

namespace shell {
class WindowRegistry;
}

namespace fancontrol {
// Registers the folder's windows.
void registerWindows(shell::WindowRegistry& registry);
} // namespace fancontrol
