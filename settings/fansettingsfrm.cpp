/*
 * Builds a fan settings window where each tab has its own Refresh and Apply button and where one
 * high-frequency box and one input threshold list serve the whole window. Three row lists,
 * returned through overrides, tell the base class which items belong to the window, to a PWM fan
 * and to the tachometer-only fan. Construction creates the controls, wires their handlers, sets
 * colours and pin captions, then fixes the size. The control set behind c() is the state these
 * steps share, so the controls must come first.
 */
#include "settings/fansettingsfrm.h"

#include "model/chipfacts.h"
#include "platform/instruments/gslider.h"
#include "platform/instruments/lgauge.h"
#include "platform/winui/indexedname.h"
#include "settings/fantexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace settings {

namespace {
// clang-format off
constexpr RefreshRow WindowRows[] = {
    {FanItem::WideHighFrequency, 1}, {FanItem::InputThreshold, 1}, {FanItem::SyncFans, 1}, {FanItem::FastTach, 1},
};
// There is no HighFrequency row per fan here: the mode is a single WideHighFrequency item in the
// window's own list. Keep the rows in step with the controls made for k below 3.
constexpr RefreshRow PwmFanRows[] = {
    {FanItem::TMinSwitchoff, 1}, {FanItem::Pwm2Pin, 1}, {FanItem::MaskAlert, 1}, {FanItem::Behavior, 2},
    {FanItem::SpinUp, 3}, {FanItem::RampUp, 4}, {FanItem::PulsesPerRev, 5}, {FanItem::Frequency, 9},
    {FanItem::Invert, 10}, {FanItem::ContinuousTach, 12}, {FanItem::Wire34, 13}, {FanItem::ImprovedRampUp, 14},
    {FanItem::FanSpeed, 15}, {FanItem::MaxDuty, 15}, {FanItem::Duty, 15}, {FanItem::MinDuty, 15},
};
// Fan 4's 3/4-wire box is loaded too, so that it shows the chip's setting before it is clicked.
constexpr RefreshRow TachFanRows[] = {
    {FanItem::TachPin, 1}, {FanItem::MaskAlert, 2}, {FanItem::SpinUp, 4}, {FanItem::PulsesPerRev, 10},
    {FanItem::ContinuousTach, 14}, {FanItem::Wire34, 14}, {FanItem::FanSpeed, 15},
};
// clang-format on
} // namespace

FanSettingsFRM::FanSettingsFRM() : FanSettingsWindow(Name, Minimise::NotOffered) {
    // wireHandlers() and Form_Load() work on existing controls, and Form_Load() dereferences both
    // pin labels without a check, so this call can't move down.
    buildControls();
    wireHandlers();
    Form_Load();
    fixSize(design().widthTwips, design().heightTwips);
}

std::span<const RefreshRow> FanSettingsFRM::windowRows() const {
    return WindowRows;
}
std::span<const RefreshRow> FanSettingsFRM::pwmFanRows() const {
    return PwmFanRows;
}
std::span<const RefreshRow> FanSettingsFRM::tachFanRows() const {
    return TachFanRows;
}

void FanSettingsFRM::buildControls() {
    FanSettingsControls& w = c();
    // Provides the tab widget and the frames that the loop uses as parents for the controls of
    // each fan.
    makeFanTab(this);
    const QString slideTip = QStringLiteral("Slide this to adjust the Fan Speed");
    for (int k = 0; k < FanCount; ++k) {
        FanTabControls& t = w.tabs[static_cast<size_t>(k)];
        QFrame* f = t.frame;
        // k counts from 0, so k below 3 means fans 1 to 3, the ones with a PWM output. This
        // function makes no behaviour, ramp-up or frequency list for fan 4.
        if (k < 3) {
            t.behavior = makeList(f, QStringLiteral("FanBehaviorCOMBO"), k, fantexts::behaviours());
            t.rampUp = makeList(f, QStringLiteral("PWMRampUpSpeedCOMBO"), k, fantexts::rampUpSpeeds());
            t.frequency = makeList(f, QStringLiteral("PWMFreqCOMBO"), k, fantexts::frequencies());
        }
        t.spinUp = makeList(f, QStringLiteral("FanSpinUpTimeoutCOMBO"), k, fantexts::spinUpTimeouts());
        t.pulses = makeList(f, QStringLiteral("TachPulsesPerRevCOMBO"), k, fantexts::pulsesPerRev());
        // The object name begins with U+00C8, an E with a grave accent. Code or a style sheet that
        // finds the box by name must use the same character.
        t.continuous = makeBox(f, QStringLiteral("\u00C8nableContinuousMeasureCHK"), k,
                               QStringLiteral("Enable Continuous TACH Measurement"));
        if (k < 3)
            t.improvedRampUp = makeBox(f, QStringLiteral("ImprovedAcousticRampUpCHK"), k,
                                       QStringLiteral("Enable Improved Acoustic Ramp-up"));
        // Made for fan 4 as well, unlike the PWM boxes around it, because TachFanRows also has a
        // Wire34 row.
        t.wire34 = makeBox(f, QStringLiteral("Enable34WireFansCHK"), k,
                           QStringLiteral("Enable 3/4 wire fan control"));
        if (k < 3) {
            t.invert = makeBox(f, QStringLiteral("InvertPWMCHK"), k, QStringLiteral("Invert PWM"));
            t.tminSwitchoff = makeBox(f, QStringLiteral("TMinSwitchoff"), k,
                                      QStringLiteral("Allow Fan to turn off when temp is below Tmin-Hyst"));
        }
        t.maskAlert =
            makeBox(f, QStringLiteral("MaskAlertCHK"), k, QStringLiteral("Mask Hardware Interrupt Output."));
        if (k < 3) {
            t.duty = makeSlider(f, QStringLiteral("PWMDutyCycleSlider"), k,
                                QStringLiteral("PWM Duty Cycle (Manual Mode)"));
            t.maxDuty =
                makeSlider(f, QStringLiteral("MaxPWMSlider"), k, QStringLiteral("Max PWM Duty Cycle "));
            // The caption for fan 3 ends in a space and those for fans 1 and 2 do not, so
            // comparing these texts exactly gives different results.
            t.minDuty = makeSlider(f, QStringLiteral("MinPWMSlider"), k,
                                   k == 2 ? QStringLiteral("Min PWM Duty Cycle ")
                                          : QStringLiteral("Min PWM Duty Cycle"));
            // Stays inside the k below 3 branch, since these pointers are used unchecked and the
            // sliders are made only there.
            for (instruments::GSlider* s : {t.duty, t.maxDuty, t.minDuty})
                s->setToolTip(slideTip);
        }
        // The fan's speed is read into a gauge that is never shown.
        t.speedGauge = new instruments::LGauge(f);
        // The gauge gives the FanSpeed rows of both fan lists a control to go with. The frame is
        // its Qt parent and deletes it along with the tab.
        t.speedGauge->setObjectName(winui::indexedName("FanSpeedGauge", k));
        t.speedGauge->hide();
        // One button is appended per pass, so from an empty list position k holds the button of
        // fan k + 1.
        w.refresh << makeButton(f, QStringLiteral("RefreshCMD"), k, QStringLiteral("Refresh"));
        w.apply << makeButton(f, QStringLiteral("ApplySettingsCMD"), k, QStringLiteral("Apply"));
        // last() is the button appended on the line before; first() would hide the one of fan 1 on
        // each pass.
        w.apply.last()->hide();
    }
    // Runs after the loop has made the fan controls and before the tabs are laid out, so the pin
    // controls can be placed too.
    makePinControls();
    for (int k = 0; k < FanCount; ++k)
        layoutTab(k);

    // Below the tabs, for every fan.
    w.wideHighFrequency =
        makeBox(this, QStringLiteral("EnableHFModeCHK"), -1, QStringLiteral("Enable High Frequency Mode"));
    // Despite the 2 in its object name, this list is created once, on the window itself, and not
    // on the tab of a fan.
    w.inputThreshold =
        makeList(this, QStringLiteral("Fan2InputThresholdCOMBO"), -1, fantexts::inputThresholds());
    w.syncFans =
        makeBox(this, QStringLiteral("SyncFansCHK"), -1, QStringLiteral("Sync Fan Speed Measurements"));
    w.fastTach = makeBox(this, QStringLiteral("FastTachCHK"), -1, QStringLiteral("Fast Tach Measurements"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(w.fanTab);
    auto* below = new QGridLayout;
    below->addWidget(w.wideHighFrequency, 0, 0);
    // No pointer to this label is kept, so its text can't be changed through c(). The window owns
    // it as its parent.
    below->addWidget(new QLabel(QStringLiteral("Input threshold for 2-wire fans."), this), 0, 1);
    below->addWidget(w.inputThreshold, 0, 2);
    below->addWidget(w.syncFans, 1, 0);
    below->addWidget(w.fastTach, 1, 1);
    layout->addLayout(below);
}

void FanSettingsFRM::Form_Load() {
    SetControlBackColors();
    // Chooses between two pin numberings: pins 9 and 5 when firstPinOut is set, otherwise pins 14
    // and 10. It is evaluated once, as the window is built, so the chip must be known by then.
    if (foundChipFacts().firstPinOut) {
        c().tachPinLabel->setText(QStringLiteral("Pin 9 config"));
        c().pwm2PinLabel->setText(QStringLiteral("Pin 5 config"));
    } else {
        c().tachPinLabel->setText(QStringLiteral("Pin 14 config"));
        c().pwm2PinLabel->setText(QStringLiteral("Pin 10 config"));
    }
}

} // namespace settings
