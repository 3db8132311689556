/*
 * Carries what the automatic fan control windows have in common between chip and screen. The
 * constructor makes an idle timer; readOnTicks connects it, and from its start until closeIdle a
 * tick can run the window's UpdateCurrentReadings. Readings travel from the chip through the graph
 * conversions to marker lines and labels, while the click handlers go the opposite way and write a
 * control's state to the chip. The functions share m_controls, which the window has to fill before
 * it calls those that use it.
 */
#include "fancontrol/common/afcwindow.h"

#include "fancontrol/common/afcload.h"
#include "fancontrol/common/afctexts.h"
#include "fancontrol/common/tabcontrol.h"
#include "fancontrol/common/temperaturesliders.h"
#include "fancontrol/common/twipscanvas.h"
#include "model/chipio.h"
#include "model/features.h"
#include "model/globals.h"
#include "platform/instruments/gslider.h"
#include "platform/winui/twips.h"
#include "shell/readcheck.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace fancontrol {

namespace {

// isChecked() would also be true for a partly ticked box.
bool ticked(const QCheckBox* box) {
    return box->checkState() == Qt::Checked;
}

// The callers cast the index to size_t after this test; -1 would turn into a huge subscript.
bool validIndex(int index) {
    return index >= 0 && index <= 2;
}

// Every channel's nine steps count from 1 again; the fan tab's follow on from the ninth.
constexpr LoadRow ChannelRows[] = {
    {AfcItem::DynamicTmin, 1}, {AfcItem::MaxTempLimit, 2}, {AfcItem::MinTempLimit, 3},
    {AfcItem::OpPoint, 4},     {AfcItem::Tmin, 5},         {AfcItem::Therm, 6},
    {AfcItem::Trange, 7},      {AfcItem::Thyst, 8},        {AfcItem::CopyOpPt, 9},
};
constexpr LoadRow FanTabRows[] = {
    {AfcItem::MaxPWM, 10}, {AfcItem::MinPWM, 11}, {AfcItem::FanBehavior, 12}, {AfcItem::AllowPWMOff, 13}};
// Nine channel steps plus four fan tab steps, not 31, because the count restarts for each channel;
// a new row in either table changes it.
constexpr int ChannelsAndFanTabSteps = 13;

} // namespace

AfcWindow::AfcWindow(const char* name, const Appearance& look)
    : ChipWindow(name), m_activeFlag(look.activeFlag) {
    setWindowTitle(QLatin1String(look.title));
    setFixedSize(winui::twipsToPixels(look.widthTwips), winui::twipsToPixels(look.heightTwips));
    setFrameOptions({.minimise = true, .fixedSize = true, .placeTwips = look.placeTwips});
    m_timer = new QTimer(this);
    m_timer->setObjectName(QLatin1String(look.timerName));
    m_timer->setInterval(look.timerInterval);
}

AfcWindow::~AfcWindow() = default;

void AfcWindow::readOnTicks() {
    onTick(m_timer, [this] {
        // The flag is looked up on each tick, so clearing it stops the readings even while the
        // timer runs on. A null flag means there is no such condition.
        if (!m_activeFlag || Startup().*m_activeFlag)
            UpdateCurrentReadings();
    });
}

void AfcWindow::closeIdle(QCloseEvent* event) {
    if (m_activeFlag)
        Startup().*m_activeFlag = false;
    // From here on the window needs its timer started, and its flag set where it has one, before
    // it reads again.
    m_timer->stop();
    event->accept();
}

void AfcWindow::SetControlBackColors() {
    const QColor back = palette().color(QPalette::Window);
    for (instruments::GSlider* s : findChildren<instruments::GSlider*>())
        s->setBackColor(back);
    for (TwipsCanvas* f : m_frames)
        if (f)
            f->setBackColor(back);
}

void AfcWindow::forceFanBehaviors(const std::array<int, 3>& behaviors) {
    // Each write keeps the output's other configuration bits.
    for (std::size_t t = 0; t < 3; ++t) {
        // A fresh check for each output, so that a failed read on one does not keep the next list
        // from showing its behaviour.
        const shell::ReadCheck check;
        features::pwm(static_cast<int>(t)).SetFanBehavior(behaviors[t]);
        if (check.ok())
            m_controls.FanBehaviorCOMBO[t]->setCurrentIndex(behaviors[t]);
    }
}

void AfcWindow::showTabReadings(int channel, int tab, const QString& temperaturePrefix) {
    const auto c = static_cast<std::size_t>(channel);
    const auto t = static_cast<std::size_t>(tab);
    AfcControls& k = m_controls;
    // A reading that failed leaves its line and label as they were.
    if (const auto T = shell::readOrNone(
            [channel] { return chipio::roundHalfEven(features::temperature(channel).ValueTemp()); })) {
        TwipsLine* tempLine = k.CurrentTempLine[c];
        // XCord expects slider units: 25 degrees at offset 64 goes in as 89. X2 then copies x1,
        // which keeps the line vertical.
        tempLine->setX1(XCord(static_cast<float>(*T + temperatureOffset())));
        tempLine->setX2(tempLine->x1());
        k.CurrentTempLBL[c]->setCaption(currentTemperatureText(temperaturePrefix, *T));
        k.CurrentTempLBL[c]->setLeft(tempLine->x1() - 500);
    }
    if (const auto duty = shell::readOrNone([tab] { return features::pwm(tab).PWMDutyCycle(); })) {
        TwipsLine* dutyLine = k.CurrentPWMLine[t];
        dutyLine->setY1(YCord(static_cast<float>(*duty)));
        dutyLine->setY2(dutyLine->y1());
        k.CurrentPWMLBL[t]->setCaption(dutyCycleText(tab + 1, *duty));
        k.CurrentPWMLBL[t]->setTop(dutyLine->y2());
    }
}

// Unlike showTabReadings it takes one index for both channel and output and does not round the
// temperature to whole degrees; it sets the labels' captions but leaves their places alone.
void AfcWindow::showReadings(int i, QString (*temperatureText)(double)) {
    const auto u = static_cast<std::size_t>(i);
    AfcControls& k = m_controls;
    // A reading that failed leaves its line and caption as they were.
    if (const auto T =
            shell::readOrNone([i] { return static_cast<float>(features::temperature(i).ValueTemp()); })) {
        const float place = *T + static_cast<float>(temperatureOffset());
        TwipsLine* tempLine = k.CurrentTempLine[u];
        tempLine->setX1(XCord(place));
        tempLine->setX2(tempLine->x1());
        // Takes the offset off the value that placed the line: 25.25 went in as 89.25 and comes
        // out as 25.25.
        k.CurrentTempLBL[u]->setCaption(QLatin1String(ReadingPrefix[u]) +
                                        temperatureText(static_cast<double>(place) - temperatureOffset()) +
                                        QStringLiteral("C"));
    }
    if (const auto duty = shell::readOrNone([i] { return features::pwm(i).PWMDutyCycle(); })) {
        TwipsLine* dutyLine = k.CurrentPWMLine[u];
        dutyLine->setY1(YCord(static_cast<float>(*duty)));
        dutyLine->setY2(dutyLine->y1());
        k.CurrentPWMLBL[u]->setCaption(QStringLiteral("PWM %1 Duty Cycle: ").arg(i + 1) +
                                       withLeadingBlank(std::floor(*duty * (100.0 / 255.0))));
    }
}

// The box may belong to a fan tab, so its index first goes through channelOfDynamicTminBox; the
// copy box below uses its index as the channel directly.
void AfcWindow::EnableDynamicTminCHK_Click(int Index) {
    if (validIndex(Index))
        features::temperature(channelOfDynamicTminBox(Index))
            .SetDynamicTminEnabled(ticked(m_controls.EnableDynamicTminCHK[static_cast<std::size_t>(Index)]));
}

void AfcWindow::CopyOpPtCHK_Click(int Index) {
    if (validIndex(Index))
        features::temperature(Index).SetCopyTempToOpPt(
            ticked(m_controls.CopyOpPtCHK[static_cast<std::size_t>(Index)]));
}

void AfcWindow::AllowPWMOffCHK_Click(int Index) {
    if (validIndex(Index))
        features::fan(Index).Acoustics().SetEnableTmin_HystBelow(
            ticked(m_controls.AllowPWMOffCHK[static_cast<std::size_t>(Index)]));
}

void AfcWindow::FanBehaviorCOMBO_Click(int Index) {
    if (!validIndex(Index))
        return;
    // Only a fan behaviour fits the field; no choice writes nothing.
    const int behavior = m_controls.FanBehaviorCOMBO[static_cast<std::size_t>(Index)]->currentIndex();
    if (behavior >= 0 && behavior <= 7)
        features::pwm(Index).SetFanBehavior(behavior);
}

void AfcWindow::showDrivingBoxes(int tab, int behavior) {
    if (!validIndex(tab) || behavior < 0 || behavior > 7)
        return;
    const auto t = static_cast<std::size_t>(tab);
    // Code 5 gives channels 0 and 2, so red and blue show and green hides; codes 3, 4 and 7 give
    // none and hide all three. A code out of range has already returned, leaving the boxes as they
    // were.
    const std::span<const int> driving = drivingChannels(behavior);
    const auto drives = [&](int c) { return std::find(driving.begin(), driving.end(), c) != driving.end(); };
    m_controls.RedBox[t]->setVisible(drives(0));
    m_controls.GreenBox[t]->setVisible(drives(1));
    m_controls.BlueBox[t]->setVisible(drives(2));
}

void AfcWindow::loadChannelsAndFanTab() {
    setTemperatureTops(m_controls);
    // Taken once, so that the whole load works on the same tab.
    const int tab = m_controls.FanTab->Tab();
    AfcLoad load(m_controls, 0, tab, ChannelsAndFanTabSteps);
    for (int c = 0; c < 3; ++c) {
        load.moveTo(c, tab);
        load.run(ChannelRows);
    }
    load.run(FanTabRows);
}

void AfcWindow::SetDefaultSliderValues() {
    AfcControls& k = m_controls;
    for (std::size_t i = 0; i < 3; ++i) {
        k.MaxPWMSlider[i]->setValue(200);
        k.MaxTempLimitSlider[i]->setValue(0);
        k.MinTempLimitSlider[i]->setValue(0);
        k.OpPointSlider[i]->setValue(0);
        // Slider units, not degrees: 100 stands for 36 degrees at offset 64 and for -27 at offset
        // 127.
        k.TMINSlider[i]->setValue(100);
        k.TTHERMSlider[i]->setValue(250);
        k.TRangeSlider[i]->setValue(15);
        k.THYSTSlider[i]->setValue(10);
        k.MinPWMSlider[i]->setValue(50);
    }
}

uint8_t AfcWindow::TempChannelForFan() const {
    // A tab number below 0 counts as the first tab, one above 2 as the last.
    const int tab = std::clamp(m_controls.FanTab->Tab(), 0, 2);
    switch (m_controls.FanBehaviorCOMBO[static_cast<std::size_t>(tab)]->currentIndex()) {
    case 0:
        return 1;
    case 2:
        return 2;
    // Codes 5 and 6, which have several driving channels, and the codes with none also end here,
    // so 0 does not prove that the local channel drives alone.
    default:
        return 0;
    }
}

} // namespace fancontrol
