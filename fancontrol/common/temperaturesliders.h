#pragma once

#include "fancontrol/common/afccontrols.h"

namespace shell {
class ChipWindow;
}

namespace fancontrol {

class AfcGraph;

// The seven temperature sliders of a channel.
enum class TempSlider { Tmin, Therm, Trange, Thyst, OpPoint, MinTempLimit, MaxTempLimit };

// The slider of that kind for a channel.
instruments::GSlider* temperatureSlider(const AfcControls& controls, TempSlider slider, int index);

// Tops every channel's temperature sliders (all but Trange and hysteresis) at the hottest value the
// coding in force holds: 255 in the offset coding, 254 otherwise (the top stands for 128 C there,
// which the chip cannot hold). Run before each load of the sliders: another window may have read a
// new coding since.
void setTemperatureTops(const AfcControls& controls);

// Writes a temperature slider's value to channel index with one property write: the Trange code
// and the hysteresis as whole numbers 0..15, a temperature less the temperature offset, as the
// nearest one the coding in force holds.
void writeTemperatureSlider(TempSlider slider, int index, double value);

// What the temperature sliders of the first-family fan control windows do. The display handler
// shows a slider's value (its line, label, caption, the Trange shade and, for the sliders the curve
// depends on, the channel's curve) and never reaches the chip; the commit handler, unless the
// window is refreshing, shows the value and writes it to the channel with one property write.
class TemperatureSliders {
public:
    // Where a slider's value is written out: on a label beside its marker, or as the slider's own
    // caption (the advanced window, whose channels share one graph).
    enum class Captions { OnLabels, OnSliders };

    TemperatureSliders(const AfcControls& controls, AfcGraph& graph, const shell::ChipWindow& window,
                       Captions captions = Captions::OnLabels);

    // index: the channel, 0 local, 1 remote 1, 2 remote 2.
    void display(TempSlider slider, int index);
    void commit(TempSlider slider, int index);

private:
    void displayLine(TempSlider slider, int index);
    void displayTrangeHyst(int index);
    void displayOnSlider(TempSlider slider, int index);

    const AfcControls& m_controls;
    AfcGraph& m_graph;
    const shell::ChipWindow& m_window;
    Captions m_captions = Captions::OnLabels;
};

} // namespace fancontrol
