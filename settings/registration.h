#pragma once

namespace shell {
class WindowRegistry;
}

namespace settings {
// Registers the folder's windows.
void registerWindows(shell::WindowRegistry& registry);
} // namespace settings
