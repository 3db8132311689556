/*
 * Passes progress on to the main window's bar, looked up afresh on each call; without a bar,
 * setters do nothing and getters give 0.
 */
#include "shell/progress.h"

#include "platform/instruments/percent.h"
#include "shell/mainwindowlink.h"

#include <cmath>

namespace {
// Null once the bar is destroyed, since the link holds it in a QPointer.
instruments::Percent* bar() {
    return MainWindow().progressBar.data();
}
} // namespace

void Progress::setValue(int value) {
    instruments::Percent* b = bar();
    if (!b)
        return;
    // The bar must take the value first: the panel text depends on the percentage it then reports.
    b->setValue(value);
    if (MainWindow().setPanelText)
        MainWindow().setPanelText(2, b->percent() == 100.0 ? QString() : QStringLiteral("Please wait..."));
}

// Rounds to the nearest, so 2.6 reads as 3, whereas max() and min() drop the fraction.
int Progress::value() const {
    return bar() ? static_cast<int>(std::lround(bar()->value())) : 0;
}
void Progress::setMax(int max) {
    if (bar())
        bar()->setMaximum(max);
}
int Progress::max() const {
    return bar() ? static_cast<int>(bar()->maximum()) : 0;
}
void Progress::setMin(int min) {
    if (bar())
        bar()->setMinimum(min);
}
int Progress::min() const {
    return bar() ? static_cast<int>(bar()->minimum()) : 0;
}

Progress& ProgressDisplay() {
    static Progress progress;
    return progress;
}
