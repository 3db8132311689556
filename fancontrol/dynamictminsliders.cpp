/*
 * Answers slider movement by updating a caption, and slider commits by writing to the chip. A
 * commit is dropped while the window refreshes, so values just loaded from the chip are not
 * written back to it; otherwise it runs display first and then makes the write.
 */
#include "fancontrol/dynamictminsliders.h"

#include "fancontrol/common/afctexts.h"
#include "model/chipio.h"
#include "model/features.h"
#include "model/globals.h"
#include "platform/instruments/gslider.h"
#include "shell/chipwindow.h"

#include <algorithm>

namespace fancontrol {

namespace {
bool validIndex(int index) {
    return index >= 0 && index <= 2;
}
} // namespace

// Keeps references only, so both the controls and the window must outlive this object.
DynamicTminSliders::DynamicTminSliders(const AfcControls& controls, const shell::ChipWindow& window)
    : m_controls(controls), m_window(window) {}

void DynamicTminSliders::display(TempSlider, int) {
    // The temperature sliders show nothing of their own.
}

void DynamicTminSliders::display(PwmSlider slider, int index) {
    if (slider != PwmSlider::Min || !validIndex(index))
        return;
    instruments::GSlider* s = m_controls.MinPWMSlider[static_cast<std::size_t>(index)];
    s->setCaption(pwmValueText(QStringLiteral("Min PWM:"), s->value()));
}

void DynamicTminSliders::commit(TempSlider slider, int index) {
    if (m_window.Refreshing() || !validIndex(index))
        return;
    display(slider, index);
    writeTemperatureSlider(slider, index, temperatureSlider(m_controls, slider, index)->value());
}

void DynamicTminSliders::commit(PwmSlider slider, int index) {
    if (m_window.Refreshing() || !validIndex(index))
        return;
    display(slider, index);
    // The slider's own index names the output, whichever fan tab is in view.
    const auto i = static_cast<std::size_t>(index);
    PWM& pwm = features::pwm(index);
    // Rounding comes before clamping to a byte's range: 127.5 becomes 128, 126.5 becomes 126 and
    // 255.6 ends at 255.
    if (slider == PwmSlider::Max)
        pwm.SetMaxPWMDutyCycle(
            std::clamp(chipio::roundHalfEven(m_controls.MaxPWMSlider[i]->value()), 0, 255));
    else
        pwm.SetMinPWMDutyCycle(
            std::clamp(chipio::roundHalfEven(m_controls.MinPWMSlider[i]->value()), 0, 255));
}

} // namespace fancontrol
