/*
 * Fills a window's controls from the chip by working through a table of rows. For each row, run
 * checks that the current channel and fan tab suit the item, read fetches the value and stores it
 * into the matching control, and the progress display, if there is one, moves on. The channel and
 * tab can be changed between runs, so one object can serve several tables with a single progress
 * count.
 */
#include "fancontrol/common/afcload.h"

#include "fancontrol/common/afctexts.h"
#include "model/features.h"
#include "model/globals.h"
#include "platform/instruments/gslider.h"
#include "shell/readcheck.h"

#include <QCheckBox>
#include <QComboBox>

namespace fancontrol {

namespace {

bool valid(int index) {
    return index >= 0 && index <= 2;
}

// The items from DynamicTmin on are a channel's; MaxPWM to AllowPWMOff a fan tab's.
bool needsChannel(AfcItem item) {
    // Relies on the enumerator order: an item inserted before or after DynamicTmin changes which
    // check applies to it.
    return item >= AfcItem::DynamicTmin;
}

bool needsTab(AfcItem item) {
    // DynamicTminOnFanTab needs both indexes, since it reads by channel and stores by tab.
    return (item >= AfcItem::MaxPWM && item <= AfcItem::AllowPWMOff) || item == AfcItem::DynamicTminOnFanTab;
}

// Reading and storing are separate so that the control is touched only after a value has arrived.
// The control pointer is not checked, so a window may list only rows whose controls it has.
template <class Control, class Read, class Store> void readInto(Control* control, Read read, Store store) {
    if (const auto value = shell::readOrNone(read))
        store(control, *value);
}

void setSlider(instruments::GSlider* slider, double value) {
    slider->setValue(value);
}

void setBox(QCheckBox* box, bool on) {
    box->setChecked(on);
}

} // namespace

AfcLoad::AfcLoad(const AfcControls& controls, int channel, int tab, std::optional<int> progressMax)
    : m_controls(controls), m_channel(channel), m_tab(tab) {
    // Without a maximum no progress object is created, and run then ignores the rows' progress
    // values.
    if (progressMax)
        m_progress.emplace(*progressMax);
}

void AfcLoad::moveTo(int channel, int tab) {
    m_channel = channel;
    m_tab = tab;
}

void AfcLoad::run(std::span<const LoadRow> rows) {
    for (const LoadRow& row : rows) {
        // A skipped row does not move the progress either. An index of -1 can therefore stand for
        // no channel or no tab.
        if ((needsChannel(row.item) && !valid(m_channel)) || (needsTab(row.item) && !valid(m_tab)))
            continue;
        // The read reports no outcome, so the progress moves on even when the control kept its old
        // value.
        read(row.item);
        if (m_progress && row.progressAfter > 0)
            m_progress->setValue(row.progressAfter);
    }
}

void AfcLoad::read(AfcItem item) {
    const AfcControls& k = m_controls;
    // An index of -1 becomes a huge number here. That is harmless only because run has already
    // passed over the rows that would use it, so a new item must be covered by the range checks
    // above.
    const auto c = static_cast<std::size_t>(m_channel);
    const auto t = static_cast<std::size_t>(m_tab);
    const int channel = m_channel;
    const int tab = m_tab;
    // The lambdas put off looking up the channel or output until a read needs it, so an item that
    // uses neither never asks for an invalid one.
    const auto C = [channel]() -> Temperature& { return features::temperature(channel); };
    const auto P = [tab]() -> ::PWM& { return features::pwm(tab); };
    // Sliders count from the bottom of the temperature scale: with an offset of 64, a reading of
    // 25 degrees is stored as 89.
    const auto degrees = [](double value) { return value + temperatureOffset(); };
    switch (item) {
    case AfcItem::FullOnTherm:
        readInto(
            k.FTHERMCHK, [] { return Fan1().FanSpeedAt100POnTHERM(); }, setBox);
        break;
    case AfcItem::MaxPWM:
        readInto(
            k.MaxPWMSlider[t], [&] { return P().MaxPWMDutyCycle(); }, setSlider);
        break;
    case AfcItem::MinPWM:
        readInto(
            k.MinPWMSlider[t], [&] { return P().MinPWMDutyCycle(); }, setSlider);
        break;
    case AfcItem::FanBehavior:
        // A list set to a value its read did not give would write that value back.
        readInto(
            k.FanBehaviorCOMBO[t], [&] { return P().FanBehavior(); },
            [](QComboBox* list, int behavior) { list->setCurrentIndex(behavior); });
        break;
    case AfcItem::AllowPWMOff:
        readInto(
            k.AllowPWMOffCHK[t], [tab] { return features::fan(tab).Acoustics().EnableTmin_HystBelow(); },
            setBox);
        break;
    case AfcItem::DynamicTmin:
        readInto(
            k.EnableDynamicTminCHK[c], [&] { return C().DynamicTminEnabled(); }, setBox);
        break;
    case AfcItem::DynamicTminOnFanTab:
        // The one item that mixes indexes: the bit comes from channel c, but the box is the one at
        // fan tab t.
        readInto(
            k.EnableDynamicTminCHK[t], [&] { return C().DynamicTminEnabled(); }, setBox);
        break;
    case AfcItem::MaxTempLimit:
        readInto(
            k.MaxTempLimitSlider[c], [&] { return degrees(C().HighLimitTemp()); }, setSlider);
        break;
    case AfcItem::MinTempLimit:
        readInto(
            k.MinTempLimitSlider[c], [&] { return degrees(C().LowLimitTemp()); }, setSlider);
        break;
    case AfcItem::OpPoint:
        readInto(
            k.OpPointSlider[c], [&] { return degrees(C().OperatingPoint()); }, setSlider);
        break;
    case AfcItem::Tmin:
        readInto(
            k.TMINSlider[c], [&] { return degrees(C().Tmin()); }, setSlider);
        break;
    case AfcItem::Therm:
        // Unlike the other temperatures, THERM has its offset added as a float.
        readInto(
            k.TTHERMSlider[c], [&] { return C().THERM() + static_cast<float>(temperatureOffset()); },
            setSlider);
        break;
    case AfcItem::Trange:
        // Trange is a code and the hysteresis a difference in degrees, so neither takes the
        // temperature offset.
        readInto(
            k.TRangeSlider[c], [&] { return C().Trange_(); }, setSlider);
        break;
    case AfcItem::Thyst:
        readInto(
            k.THYSTSlider[c], [&] { return C().Thyst(); }, setSlider);
        break;
    case AfcItem::CopyOpPt:
        readInto(
            k.CopyOpPtCHK[c], [&] { return C().CopyTempToOpPt(); }, setBox);
        break;
    }
}

// Uses a short-lived load with tab -1, which the Tmin row does not need, and no progress. A
// channel outside 0..2 leaves the sliders alone.
void loadTmin(const AfcControls& controls, int channel) {
    static constexpr LoadRow TminRow[] = {{AfcItem::Tmin}};
    AfcLoad(controls, channel, -1).run(TminRow);
}

} // namespace fancontrol
