#include "settings/refreshprogress.h"

#include "shell/progress.h"

namespace settings {

void RefreshProgress::begin() {
    ProgressDisplay().setMax(Max);
    ProgressDisplay().setValue(0);
    ProgressDisplay().setValue(1);
}

void RefreshProgress::advanceTo(int value) {
    for (int v = ProgressDisplay().value(); v < value; ++v)
        ProgressDisplay().setValue(v + 1);
}

void RefreshProgress::end() {
    ProgressDisplay().setValue(Max);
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
