#pragma once

#include "fancontrol/afccontrols.h"
#include "fancontrol/busqueue.h"
#include "fancontrol/pwmsliders.h"
#include "fancontrol/temperaturesliders.h"
#include "platform/instruments/gslider.h"
#include "shell/chipwindow.h"

#include <array>

namespace fancontrol {

// The order the first-family windows show a channel's temperature sliders in.
inline constexpr std::array<TempSlider, 7> TemperatureSliderOrder = {
    TempSlider::MaxTempLimit, TempSlider::MinTempLimit, TempSlider::OpPoint, TempSlider::Tmin,
    TempSlider::Therm,        TempSlider::Trange,       TempSlider::Thyst};

// Wires a first-family window's temperature sliders and Max/Min PWM sliders: moving one shows its
// value at once; letting it go writes it when its turn on the bus queue comes, unless the window
// is refreshing. Each handler object has display(kind, index) and commit(kind, index).
template <class TemperatureHandlers, class PwmHandlers>
void wireSliders(shell::ChipWindow& window, const AfcControls& controls, BusQueue& queue,
                 TemperatureHandlers& temperature, PwmHandlers& pwm) {
    const auto wire = [&window, &queue](instruments::GSlider* slider, auto& handlers, auto kind, int index) {
        auto* h = &handlers;
        window.onEvent(slider, &instruments::GSlider::display, [h, kind, index] { h->display(kind, index); });
        window.onEvent(slider, &instruments::GSlider::commit,
                       [w = &window, q = &queue, h, kind, index, name = slider->objectName()] {
                           if (!w->Refreshing())
                               q->run(name, [h, kind, index] { h->commit(kind, index); });
                       });
    };
    for (const TempSlider kind : TemperatureSliderOrder)
        for (int c = 0; c < 3; ++c)
            wire(temperatureSlider(controls, kind, c), temperature, kind, c);
    for (int i = 0; i < 3; ++i) {
        const auto u = static_cast<std::size_t>(i);
        wire(controls.MaxPWMSlider[u], pwm, PwmSlider::Max, i);
        wire(controls.MinPWMSlider[u], pwm, PwmSlider::Min, i);
    }
}

// Connects a control's signal to an operation that, each time the signal comes, waits its turn on
// the bus queue under key.
template <class Sender, class Signal, class Operation>
void queueOnSignal(shell::ChipWindow& window, BusQueue& queue, Sender* sender, Signal signal,
                   const QString& key, Operation operation) {
    window.onEvent(sender, signal, [q = &queue, key, operation] { q->run(key, operation); });
}

} // namespace fancontrol
