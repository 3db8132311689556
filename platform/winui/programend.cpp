#include "platform/winui/programend.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace winui {

namespace {
EndHandler& handler() {
    static EndHandler h;
    return h;
}
std::map<int, std::function<void()>>& cleanups() {
    static std::map<int, std::function<void()>> c;
    return c;
}
int& nextId() {
    static int id = 0;
    return id;
}
} // namespace

void endProgram(int exitCode) {
    // Take the list first: a clean-up may remove itself or others while it runs.
    auto pending = std::move(cleanups());
    cleanups().clear();
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
        try {
            it->second();
        } catch (...) {
            // Ending anyway: a failing clean-up must not keep the program alive.
        }
    }
    if (handler()) {
        handler()(exitCode);
        return;
    }
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

EndHandler setEndHandler(EndHandler h) {
    EndHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

int addEndCleanup(std::function<void()> cleanup) {
    const int id = ++nextId();
    cleanups().emplace(id, std::move(cleanup));
    return id;
}

void removeEndCleanup(int id) {
    cleanups().erase(id);
}

} // namespace winui
