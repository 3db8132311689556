/*
 * Drives the progress display; SetProgress sets the maximum again on each call, before the value
 * it has to hold.
 */
#include "settings/refreshprogress.h"

#include "shell/progress.h"

namespace settings {

RefreshProgress::RefreshProgress() : ProgressSteps(Max) {
    setValue(1);
}

void SetProgress(int value) {
    ProgressDisplay().setMax(7);
    ProgressDisplay().setValue(value);
}

void ApplyFanSettings(int fan) {
    (void)fan;
    SetProgress(0);
}

} // namespace settings
