/*
 * Builds a fan settings window with one tab per fan, and tells its base class through three
 * overrides which items belong to the window, to a PWM fan and to the tachometer-only fan. The
 * constructor creates the controls, adds tool tips, wires the handlers, sets the pin captions and
 * fixes the size, in that order. The steps share the control set returned by c(): buildControls()
 * fills it and the later ones use its pointers. Fans 1 to 3 get the PWM controls; fan 4 has no PWM
 * output here and gets a smaller set.
 */
#include "settings/fansettings43_44.h"

#include "model/chipfacts.h"
#include "platform/instruments/gslider.h"
#include "settings/fantexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace settings {

namespace {
// clang-format off
constexpr RefreshRow WindowRows[] = {{FanItem::SyncFans, 1}, {FanItem::FastTach, 1}};
// Keep this list in step with the controls that buildControls() makes for k below 3. The entries
// stand in ascending order of their number, and several may share one.
constexpr RefreshRow PwmFanRows[] = {
    {FanItem::HighFrequency, 1}, {FanItem::TMinSwitchoff, 1}, {FanItem::Pwm2Pin, 1}, {FanItem::MaskAlert, 1},
    {FanItem::Behavior, 2}, {FanItem::SpinUp, 3}, {FanItem::RampUp, 4}, {FanItem::PulsesPerRev, 5},
    {FanItem::Frequency, 9}, {FanItem::Invert, 10}, {FanItem::ContinuousTach, 13}, {FanItem::ImprovedRampUp, 15},
    {FanItem::MaxDuty, 15}, {FanItem::Duty, 15}, {FanItem::MinDuty, 15},
};
// Leaves out the PWM items such as Behavior, Frequency and the duty cycles, but names RampUp and
// ImprovedRampUp, whose fan 4 controls exist only in hidden form.
constexpr RefreshRow TachFanRows[] = {
    {FanItem::TachPin, 1}, {FanItem::MaskAlert, 2}, {FanItem::SpinUp, 3}, {FanItem::RampUp, 4},
    {FanItem::PulsesPerRev, 10}, {FanItem::ContinuousTach, 13}, {FanItem::ImprovedRampUp, 15},
};
// clang-format on
} // namespace

// The row overrides can't be reached while the base constructor runs, because virtual calls then
// stop at the base class. They work from the body of this constructor on.
FanSettings43_44::FanSettings43_44() : FanSettingsWindow(Name, Minimise::Offered) {
    // Has to come first: setToolTips() and Form_Load() dereference pointers that are set during
    // this call.
    buildControls();
    setToolTips();
    wireHandlers();
    Form_Load();
    // The design size is in twips, 1440 to the inch. At 96 dpi one pixel is 15 twips, so 11565 by
    // 4725 becomes 771 by 315 pixels.
    fixSize(design().widthTwips, design().heightTwips);
}

std::span<const RefreshRow> FanSettings43_44::windowRows() const {
    return WindowRows;
}
std::span<const RefreshRow> FanSettings43_44::pwmFanRows() const {
    return PwmFanRows;
}
std::span<const RefreshRow> FanSettings43_44::tachFanRows() const {
    return TachFanRows;
}

void FanSettings43_44::buildControls() {
    FanSettingsControls& w = c();
    // Must precede the loop, which uses each tab's frame as the parent of its controls.
    makeFanTab(this);
    for (int k = 0; k < FanCount; ++k) {
        FanTabControls& t = w.tabs[static_cast<size_t>(k)];
        QFrame* f = t.frame;
        if (k < 3)
            t.behavior = makeList(f, QStringLiteral("FanBehaviorCOMBO"), k, fantexts::behaviours());
        t.spinUp = makeList(f, QStringLiteral("FanSpinUpTimeoutCOMBO"), k, fantexts::spinUpTimeouts());
        t.pulses = makeList(f, QStringLiteral("TachPulsesPerRevCOMBO"), k, fantexts::pulsesPerRev());
        if (k < 3)
            t.frequency = makeList(f, QStringLiteral("PWMFreqCOMBO"), k, fantexts::frequencies());
        // Fan 4 has a ramp-up list and box too, which the user never sees.
        t.rampUp = makeList(f, QStringLiteral("PWMRampUpSpeedCOMBO"), k, fantexts::rampUpSpeeds());
        t.improvedRampUp = makeBox(f, QStringLiteral("ImprovedAcousticRampUpCHK"), k,
                                   QStringLiteral("Enable Improved Acoustic Ramp-up"));
        // Hidden instead of skipped, so both pointers are set for fan 4 as well and the rows in
        // TachFanRows have controls behind them.
        if (k == 3) {
            t.rampUp->hide();
            t.improvedRampUp->hide();
        }
        if (k < 3) {
            t.invert = makeBox(f, QStringLiteral("InvertPWMCHK"), k, QStringLiteral("Invert PWM"));
            t.tminSwitchoff = makeBox(f, QStringLiteral("TMinSwitchoff"), k,
                                      QStringLiteral("Allow Fan to turn off when temp is below Tmin-Hyst"));
        }
        makeAlertBoxesAndDutySliders(t, k);
    }
    // The pin controls come before layoutTab(), so that a tab is arranged only once its controls
    // exist.
    makePinControls();
    for (int k = 0; k < FanCount; ++k)
        layoutTab(k);

    // Below the tabs.
    w.refresh << makeButton(this, QStringLiteral("RefreshCMD"), 0, QStringLiteral("Refresh"));
    w.apply << makeButton(this, QStringLiteral("ApplySettingsCMD"), 0, QStringLiteral("Apply"));
    // A hidden widget stays in its layout but takes no room there, so the row closes up after
    // Refresh.
    w.apply.first()->hide();
    w.fastTach = makeBox(this, QStringLiteral("FastTachCHK"), -1, QStringLiteral("Fast Tach Measurements"));
    w.syncFans =
        makeBox(this, QStringLiteral("SyncFansCHK"), -1, QStringLiteral("Sync Fan Speed Measurements"));

    // Passing this installs the layout on the window, which then owns it; the nested row is owned
    // in turn through addLayout().
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(w.fanTab);
    auto* below = new QHBoxLayout;
    below->addWidget(w.refresh.first());
    below->addWidget(w.apply.first());
    below->addSpacing(12);
    below->addWidget(w.fastTach);
    below->addWidget(w.syncFans);
    below->addStretch(1);
    layout->addLayout(below);
}

void FanSettings43_44::setToolTips() {
    FanSettingsControls& w = c();
    // Puts the 1-based fan number in place of %1, so k = 0 gives "Fan1 spinup timeout.". A null
    // control is skipped, which lets one list of calls serve tabs with different controls.
    auto tip = [](QWidget* control, const QString& text, int fan) {
        if (control)
            control->setToolTip(text.arg(fan));
    };
    for (int k = 0; k < FanCount; ++k) {
        const FanTabControls& t = w.tabs[static_cast<size_t>(k)];
        const int n = k + 1;
        tip(t.spinUp, QStringLiteral("Fan%1 spinup timeout."), n);
        tip(t.pulses, QStringLiteral("Fan%1 TACH pulses per rev."), n);
        tip(t.maskAlert, QStringLiteral("Mask Fan%1 SMBusAlert interrupt output."), n);
        tip(t.continuous, QStringLiteral("Enable continuous TACH measurement for fan %1."), n);
        // Fan 4 has no PWM output, so it leaves here; its hidden ramp-up controls get no tip
        // either.
        if (k == 3)
            continue;
        tip(t.behavior, QStringLiteral("Fan%1 behavior/association."), n);
        tip(t.frequency, QStringLiteral("Set FAN%1 frequency (only available in low frequency mode)."), n);
        tip(t.rampUp, QStringLiteral("Select Fan%1 rampup speed."), n);
        tip(t.invert, QStringLiteral("Invert PWM%1 output."), n);
        tip(t.tminSwitchoff, QStringLiteral("Allow Fan%1 to turn off when temp is below Tmin-Hyst"), n);
        tip(t.improvedRampUp, QStringLiteral("Enable Improved Acoustic Ramp-up for Fan %1."), n);
        tip(t.highFrequency, QStringLiteral("Enable high frequency mode for fan %1."), n);
        tip(t.maxDuty, QStringLiteral("Set PWM%1 max duty cycle."), n);
        tip(t.duty, QStringLiteral("Set PWM%1 duty cycle (only  available in manual mode)."), n);
        tip(t.minDuty, QStringLiteral("Set PWM%1 min duty cycle."), n);
    }
    // These tips hold no %1, and QString::arg() would log a warning for them, so they are set
    // directly. There is no null check: the controls must have been made.
    w.tachPin->setToolTip(QStringLiteral("Configure pin 9/14."));
    w.pwm2Pin->setToolTip(QStringLiteral("Configure pins 5/10."));
    w.fanTab->setToolTip(QStringLiteral("Current fan configuration."));
    w.fastTach->setToolTip(QStringLiteral("Enable Fast Tach Measurements."));
    w.syncFans->setToolTip(QStringLiteral("Sync Fan Speed Measurements."));
    w.refresh.first()->setToolTip(
        QStringLiteral("Read from the XFC52XX again and update this form with any found settings."));
}

void FanSettings43_44::Form_Load() {
    SetControlBackColors();
    // Read once, during construction, so the chip facts must be settled before the window is made.
    // The captions don't follow a later change.
    if (foundChipFacts().firstPinOut) {
        c().tachPinLabel->setText(QStringLiteral("Pin 9 config"));
        c().pwm2PinLabel->setText(QStringLiteral("Pin 5 config"));
    } else {
        c().tachPinLabel->setText(QStringLiteral("Pin 14 config"));
        c().pwm2PinLabel->setText(QStringLiteral("Pin 10 config"));
    }
}

} // namespace settings
