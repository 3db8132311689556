#pragma once

namespace shell {
class WindowRegistry;
}

namespace board {
// Registers the folder's windows.
void registerWindows(shell::WindowRegistry& registry);
} // namespace board
