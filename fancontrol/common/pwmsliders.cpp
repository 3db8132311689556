/*
 * Reflects a moved duty slider in the graph's lines, labels and captions, draws the curves it
 * affects again, and writes the value to the PWM output. display changes only what is shown;
 * commit calls display and then writes. The mode given at construction decides which controls are
 * touched and which curves are drawn. The controls, the graph and the window are held by reference
 * and must outlive the object.
 */
#include "fancontrol/common/pwmsliders.h"

#include "fancontrol/common/afcgraph.h"
#include "fancontrol/common/afctexts.h"
#include "fancontrol/common/pwmlabels.h"
#include "fancontrol/common/tabcontrol.h"
#include "fancontrol/common/twipscanvas.h"
#include "model/chipio.h"
#include "model/features.h"
#include "model/globals.h"
#include "platform/instruments/gslider.h"
#include "shell/chipwindow.h"

#include <QComboBox>

namespace fancontrol {

PwmSliders::PwmSliders(const AfcControls& controls, AfcGraph& graph, const shell::ChipWindow& window,
                       Curves curves)
    : m_controls(controls), m_graph(graph), m_window(window), m_curves(curves) {}

void PwmSliders::display(PwmSlider slider, int index) {
    if (index < 0 || index > 2)
        return;
    // The shared graph branches off before any label or Max PWM line is looked up, because
    // displayShared uses neither.
    if (m_curves == Curves::SharedGraph) {
        displayShared(slider, index);
        return;
    }
    const auto i = static_cast<std::size_t>(index);
    const bool max = slider == PwmSlider::Max;
    instruments::GSlider* s = max ? m_controls.MaxPWMSlider[i] : m_controls.MinPWMSlider[i];
    TwipsLine* line = max ? m_controls.MaxPWMLine[i] : m_controls.MinPWMLine[i];
    TwipsLabel* label = max ? m_controls.PWMMaxLBL[i] : m_controls.PWMMinLBL[i];
    const double v = s->value();

    line->setY1(m_graph.YCord(static_cast<float>(v)));
    line->setY2(line->y1());
    // Must follow the line's move, since the label tops are taken from the lines. It can shift the
    // other slider's label as well.
    placePwmLabels(m_controls, index);
    const QString text = pwmValueText(max ? QStringLiteral("Max PWM:") : QStringLiteral("Min PWM:"), v);
    label->setCaption(text);

    if (m_curves == Curves::OwnTab) {
        m_graph.DrawTransferCurve(static_cast<uint8_t>(index));
        return;
    }
    // The slider's caption follows its value whatever drives the output.
    s->setCaption(text);
    // Tab() is -1 while the control has no pages, so it is checked before it is used as an index.
    const int tab = m_controls.FanTab->Tab();
    if (tab < 0 || tab > 2)
        return;
    // The visible tab's behaviour picks the curves, not index: index names a PWM output, while a
    // curve belongs to a temperature channel.
    for (const int channel :
         drivingChannels(m_controls.FanBehaviorCOMBO[static_cast<std::size_t>(tab)]->currentIndex()))
        m_graph.DrawTransferCurve(static_cast<uint8_t>(channel));
}

void PwmSliders::displayShared(PwmSlider slider, int index) {
    const auto i = static_cast<std::size_t>(index);
    const bool max = slider == PwmSlider::Max;
    instruments::GSlider* s = max ? m_controls.MaxPWMSlider[i] : m_controls.MinPWMSlider[i];
    const double v = s->value();
    const float level = m_graph.YCord(static_cast<float>(v));
    const auto moveMinLine = [&](std::size_t k) {
        m_controls.MinPWMLine[k]->setY1(level);
        m_controls.MinPWMLine[k]->setY2(level);
    };
    // The curves take their Min PWM step from the visible tab's line: it moves first.
    if (!max)
        moveMinLine(i);
    s->setCaption(pwmValueText(max ? QStringLiteral("Max PWM:") : QStringLiteral("Min PWM:"), v));
    const int tab = m_controls.FanTab->Tab();
    if (tab < 0 || tab > 2)
        return;
    for (const int channel :
         drivingChannels(m_controls.FanBehaviorCOMBO[static_cast<std::size_t>(tab)]->currentIndex())) {
        if (!max)
            moveMinLine(static_cast<std::size_t>(channel));
        m_graph.DrawTransferCurve(static_cast<uint8_t>(channel));
    }
}

void PwmSliders::commit(PwmSlider slider, int index) {
    // During a refresh a slider change is neither shown here nor written to the output. The index
    // is checked again because display ignores a wrong one silently, and the write below would
    // still run.
    if (m_window.Refreshing() || index < 0 || index > 2)
        return;
    display(slider, index);
    // The slider's own tab names the output, whichever tab is in view by now.
    PWM& pwm = features::pwm(index);
    const auto i = static_cast<std::size_t>(index);
    if (slider == PwmSlider::Max)
        pwm.SetMaxPWMDutyCycle(chipio::roundHalfEven(m_controls.MaxPWMSlider[i]->value()));
    else
        pwm.SetMinPWMDutyCycle(chipio::roundHalfEven(m_controls.MinPWMSlider[i]->value()));
}

} // namespace fancontrol
