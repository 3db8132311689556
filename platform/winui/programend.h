#pragma once

#include <functional>

namespace winui {

// Ending the program at once, as the error boxes and closing the wizard or main window do.
// First the registered clean-ups run (flush the log, discard a half-written settings file),
// newest first; then the end handler. The real handler ends the process and never returns;
// a test installs one that records the end, and then endProgram returns to its caller, which
// must stop its work as if the program had gone.
using EndHandler = std::function<void(int exitCode)>;

void endProgram(int exitCode = 0);
EndHandler setEndHandler(EndHandler handler);

// A clean-up that must run when the program ends abruptly; the id removes it again.
int addEndCleanup(std::function<void()> cleanup);
void removeEndCleanup(int id);

} // namespace winui
