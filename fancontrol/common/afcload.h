#pragma once

#include "fancontrol/common/afccontrols.h"
#include "shell/progresssteps.h"

#include <optional>
#include <span>

namespace fancontrol {

// What a fan control window reads from the chip into one of its controls: first what needs
// neither a channel nor a fan tab, then a fan tab's, then a channel's.
enum class AfcItem {
    FullOnTherm, // PWM 1's "full speed on THERM" bit, into FTHERMCHK (it serves every output)
    MaxPWM,      // the output's Max and Min PWM duty, into its sliders
    MinPWM,
    FanBehavior,         // the output's fan behaviour, into its list
    AllowPWMOff,         // the output's switch-off below Tmin, into its box
    DynamicTmin,         // the channel's dynamic Tmin bit, into the channel's box
    DynamicTminOnFanTab, // the same, into the box of the fan tab that shows the channel
    MaxTempLimit,        // the channel's temperatures, into their sliders (plus the temperature offset)
    MinTempLimit,
    OpPoint,
    Tmin,
    Therm,
    Trange, // the channel's Trange code and hysteresis, into their sliders
    Thyst,
    CopyOpPt, // the channel's copy-to-operating-point bit, into its box
};

// One step of a window's load: what it reads, and the progress display's value once it is read
// (0: the load shows no progress).
struct LoadRow {
    AfcItem item;
    int progressAfter = 0;
};

// Reads the rows, in order, into the controls of channel c and fan tab t: each reads a value, then
// stores it into its control; a control whose read failed keeps what it showed. A box or list
// that changes raises its handler as a user's change does. Rows of a channel or fan tab outside
// 0..2 are passed over.
class AfcLoad {
public:
    // Without a progress maximum the main window's progress display is left alone.
    AfcLoad(const AfcControls& controls, int channel, int tab, std::optional<int> progressMax = std::nullopt);
    AfcLoad(const AfcLoad&) = delete;
    AfcLoad& operator=(const AfcLoad&) = delete;

    void run(std::span<const LoadRow> rows);
    // Another channel or fan tab, for the rows that follow; the progress goes on.
    void moveTo(int channel, int tab);

private:
    void read(AfcItem item);

    const AfcControls& m_controls;
    int m_channel;
    int m_tab;
    std::optional<shell::ProgressSteps> m_progress;
};

// A channel's Tmin, into its slider (shown, not written back): what a window with dynamic Tmin
// follows on its ticks.
void loadTmin(const AfcControls& controls, int channel);

} // namespace fancontrol
