#pragma once

namespace shell {
class WindowRegistry;
}

namespace display {
// Registers the folder's windows.
void registerWindows(shell::WindowRegistry& registry);
} // namespace display
