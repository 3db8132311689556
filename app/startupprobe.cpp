/*
 * Ends the process at a window's first paint event, reporting the processor time used so far, user
 * and system together.
 */
#include "app/startupprobe.h"

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

class ShownProbe : public QObject {
public:
    explicit ShownProbe(QWidget* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter runs before the window's own paintEvent, so that drawing is not in the time.
        if (watched == parent() && event->type() == QEvent::Paint) {
            rusage u{};
            getrusage(RUSAGE_SELF, &u);
            const auto secs = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
            std::printf("shown %.6f\n", secs(u.ru_utime) + secs(u.ru_stime));
            std::fflush(stdout);
            // Skips destructors and stdio's flushing, hence the fflush before it.
            _exit(0);
        }
        return false;
    }
};

} // namespace

void exitWhenShownIfAsked(QWidget* window) {
    if (window && qEnvironmentVariableIsSet("XFC_EXIT_WHEN_SHOWN"))
        new ShownProbe(window);
}
