/*
 * Builds a fan settings window without ramp-up controls, and gives its base class the matching
 * lists of items for the window, a PWM fan and the tachometer-only fan. Construction runs from
 * creating the controls through wiring and background colours to fixing the size, and the later
 * steps rely on the controls held by c(). Refresh and Apply exist once for the whole window, below
 * the tabs, not once per fan.
 */
#include "settings/fansettings46frm.h"

#include "platform/instruments/gslider.h"
#include "settings/fantexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace settings {

namespace {
// clang-format off
constexpr RefreshRow WindowRows[] = {{FanItem::SyncFans, 1}, {FanItem::FastTach, 1}};
constexpr RefreshRow PwmFanRows[] = {
    {FanItem::HighFrequency, 1}, {FanItem::TMinSwitchoff, 1}, {FanItem::Pwm2Pin, 1}, {FanItem::MaskAlert, 1},
    {FanItem::Behavior, 2}, {FanItem::SpinUp, 4}, {FanItem::PulsesPerRev, 5}, {FanItem::Frequency, 9},
    {FanItem::Invert, 10}, {FanItem::ContinuousTach, 15}, {FanItem::MaxDuty, 15}, {FanItem::Duty, 15},
    {FanItem::MinDuty, 15},
};
// Fan 4 has no PWM output, so duty cycle, frequency, invert and behaviour rows are missing. RampUp
// is absent from this list and the one above because buildControls() makes no such control.
constexpr RefreshRow TachFanRows[] = {
    {FanItem::TachPin, 1}, {FanItem::MaskAlert, 2}, {FanItem::SpinUp, 4}, {FanItem::PulsesPerRev, 10},
    {FanItem::ContinuousTach, 15},
};
// clang-format on
} // namespace

FanSettings46FRM::FanSettings46FRM() : FanSettingsWindow(Name, Minimise::Offered) {
    // Creates the controls before the handlers are wired and before Form_Load() colours the
    // window.
    buildControls();
    wireHandlers();
    Form_Load();
    // At 96 dpi a pixel is 15 twips, so 11565 by 4365 comes to 771 by 291 pixels.
    fixSize(design().widthTwips, design().heightTwips);
}

std::span<const RefreshRow> FanSettings46FRM::windowRows() const {
    return WindowRows;
}
std::span<const RefreshRow> FanSettings46FRM::pwmFanRows() const {
    return PwmFanRows;
}
std::span<const RefreshRow> FanSettings46FRM::tachFanRows() const {
    return TachFanRows;
}

void FanSettings46FRM::buildControls() {
    FanSettingsControls& w = c();
    // The frames read in the loop must exist by then, as the controls are created on them.
    makeFanTab(this);
    const QString slideTip = QStringLiteral("Slide this to adjust the Fan Speed");
    for (int k = 0; k < FanCount; ++k) {
        FanTabControls& t = w.tabs[static_cast<size_t>(k)];
        QFrame* f = t.frame;
        if (k < 3)
            t.behavior = makeList(f, QStringLiteral("FanBehaviorCOMBO"), k, fantexts::behaviours());
        t.spinUp = makeList(f, QStringLiteral("FanSpinUpTimeoutCOMBO"), k, fantexts::spinUpTimeouts());
        t.pulses = makeList(f, QStringLiteral("TachPulsesPerRevCOMBO"), k, fantexts::pulsesPerRev());
        if (k < 3) {
            t.frequency = makeList(f, QStringLiteral("PWMFreqCOMBO"), k, fantexts::frequencies());
            t.invert = makeBox(f, QStringLiteral("InvertPWMCHK"), k, QStringLiteral("Invert PWM"));
            t.tminSwitchoff = makeBox(f, QStringLiteral("TMinSwitchoff"), k,
                                      QStringLiteral("Allow Fan to turn off when temp is below Tmin-Hyst"));
        }
        // Must run before the tool tips are set, because it is what fills in the three slider
        // pointers.
        makeAlertBoxesAndDutySliders(t, k);
        // The sliders are dereferenced without a null check, so this has to stay limited to fans 1
        // to 3, the ones with a PWM output.
        if (k < 3) {
            for (instruments::GSlider* s : {t.duty, t.maxDuty, t.minDuty})
                s->setToolTip(slideTip);
        }
    }
    // Needed before the tabs are laid out, since a layout can only place controls that already
    // exist.
    makePinControls();
    for (int k = 0; k < FanCount; ++k)
        layoutTab(k);

    // Below the tabs, from left to right; the two boxes with the box right of the text.
    w.refresh << makeButton(this, QStringLiteral("RefreshCMD"), 0, QStringLiteral("Refresh"));
    w.apply << makeButton(this, QStringLiteral("ApplySettingsCMD"), 0, QStringLiteral("Apply"));
    // Qt layouts give hidden widgets no space, so Apply leaves no gap although it is added to the
    // row below.
    w.apply.first()->hide();
    w.fastTach = makeBox(this, QStringLiteral("FastTachCHK"), -1, QStringLiteral("Fast Tach Measurements"));
    w.syncFans =
        makeBox(this, QStringLiteral("SyncFansCHK"), -1, QStringLiteral("Sync Fan Speed Measurements"));
    for (QCheckBox* box : {w.fastTach, w.syncFans})
        box->setLayoutDirection(Qt::RightToLeft);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(w.fanTab);
    auto* below = new QHBoxLayout;
    below->addWidget(w.refresh.first());
    below->addWidget(w.apply.first());
    below->addSpacing(12);
    below->addWidget(w.fastTach);
    below->addWidget(w.syncFans);
    // Takes up the spare width, which keeps the buttons and boxes together at the left.
    below->addStretch(1);
    layout->addLayout(below);
}

void FanSettings46FRM::Form_Load() {
    // The pin labels keep their captions for both chips.
    SetControlBackColors();
}

} // namespace settings
