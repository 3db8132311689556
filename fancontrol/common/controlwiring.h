#pragma once

#include "fancontrol/common/afccontrols.h"
#include "fancontrol/common/pwmsliders.h"
#include "fancontrol/common/slider46.h"
#include "fancontrol/common/temperaturesliders.h"
#include "platform/instruments/gslider.h"
#include "shell/chipwindow.h"
#include "shell/readcheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>
#include <array>
#include <memory>
#include <span>
#include <utility>

namespace fancontrol {

// The order the first-family windows show a channel's temperature sliders in.
inline constexpr std::array<TempSlider, 7> TemperatureSliderOrder = {
    TempSlider::MaxTempLimit, TempSlider::MinTempLimit, TempSlider::OpPoint, TempSlider::Tmin,
    TempSlider::Therm,        TempSlider::Trange,       TempSlider::Thyst};

// Moving a slider shows its value at once; letting it go writes it as a user's change on the bus
// (after the window's wait, if it waits), unless the window is refreshing. The handler object has
// display(kind, index) and commit(kind, index).
template <class Handlers, class Kind>
void wireSlider(shell::ChipWindow& window, instruments::GSlider* slider, Handlers& handlers, Kind kind,
                int index) {
    auto* h = &handlers;
    window.onEvent(slider, &instruments::GSlider::display, [h, kind, index] { h->display(kind, index); });
    window.onBusEvent(slider, &instruments::GSlider::commit, [h, kind, index] { h->commit(kind, index); });
}

// Wires a first-family window's temperature sliders and Max/Min PWM sliders.
template <class TemperatureHandlers, class PwmHandlers>
void wireSliders(shell::ChipWindow& window, const AfcControls& controls, TemperatureHandlers& temperature,
                 PwmHandlers& pwm) {
    const auto wire = [&window](instruments::GSlider* slider, auto& handlers, auto kind, int index) {
        wireSlider(window, slider, handlers, kind, index);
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

// Wires a second-family window's slider arrays of these kinds, in this order.
template <class Handlers>
void wireSliders46(shell::ChipWindow& window, const AfcControls& controls, std::span<const Slider46> kinds,
                   Handlers& handlers) {
    for (const Slider46 kind : kinds)
        for (int i = 0; i < 3; ++i)
            wireSlider(window, slider46(controls, kind, i), handlers, kind, i);
}

namespace detail {
inline int choiceOf(const QCheckBox* box) {
    return box->checkState();
}
inline int choiceOf(const QComboBox* list) {
    return list->currentIndex();
}
inline void showChoice(QCheckBox* box, int choice) {
    box->setCheckState(static_cast<Qt::CheckState>(choice));
}
inline void showChoice(QComboBox* list, int choice) {
    list->setCurrentIndex(choice);
}
} // namespace detail

// Connects a box's or list's change, the user's or the load's, to the operation that writes it to
// the chip, as a user's change on the bus; show then lines up what depends on the control. When a
// read inside the operation failed, nothing was written from it: the control goes back to what it
// showed before the change (raising nothing) and show runs for that.
template <class Control, class Signal, class Write, class Show>
void onChoice(shell::ChipWindow& window, Control* control, Signal signal, Write write, Show show) {
    auto shown = std::make_shared<int>(detail::choiceOf(control));
    window.onBusEvent(control, signal, [control, shown, write, show] {
        const int before = std::exchange(*shown, detail::choiceOf(control));
        const shell::ReadCheck check;
        write();
        if (check.failed() && detail::choiceOf(control) != before) {
            const QSignalBlocker blocker(control);
            detail::showChoice(control, before);
            *shown = before;
        }
        show();
    });
}

template <class Control, class Signal, class Write>
void onChoice(shell::ChipWindow& window, Control* control, Signal signal, Write write) {
    onChoice(window, control, signal, std::move(write), [] {});
}

} // namespace fancontrol
