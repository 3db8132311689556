#pragma once

#include "model/features.h"
#include "settings/settingswindow.h"
#include "shell/windowregistry.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <span>

class Fan;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;

namespace instruments {
class GSlider;
class LGauge;
} // namespace instruments

namespace settings {

struct PinState;
class RefreshProgress;

// The controls of one fan tab; those the window lacks stay null.
struct FanTabControls {
    QFrame* frame = nullptr; // PWMFrame_k
    QComboBox* behavior = nullptr;
    QComboBox* spinUp = nullptr;
    QComboBox* rampUp = nullptr;
    QComboBox* pulses = nullptr;
    QComboBox* frequency = nullptr;
    QCheckBox* continuous = nullptr;
    QCheckBox* improvedRampUp = nullptr;
    QCheckBox* wire34 = nullptr;
    QCheckBox* invert = nullptr;
    QCheckBox* tminSwitchoff = nullptr;
    QCheckBox* maskAlert = nullptr;
    QCheckBox* highFrequency = nullptr;
    instruments::GSlider* duty = nullptr;
    instruments::GSlider* maxDuty = nullptr;
    instruments::GSlider* minDuty = nullptr;
    instruments::LGauge* speedGauge = nullptr;
};

// Every control of a fan settings window; those the window lacks stay null.
struct FanSettingsControls {
    QTabWidget* fanTab = nullptr;
    std::array<FanTabControls, 4> tabs;
    QCheckBox* wideHighFrequency = nullptr; // on register 0x7C for all outputs
    QComboBox* inputThreshold = nullptr;
    QCheckBox* syncFans = nullptr;
    QCheckBox* fastTach = nullptr;
    QComboBox* pwm2Pin = nullptr;
    QLabel* pwm2PinLabel = nullptr;
    QLabel* pwm2State = nullptr;
    QComboBox* tachPin = nullptr;
    QLabel* tachPinLabel = nullptr;
    QLabel* tach4State = nullptr;
    QList<QPushButton*> refresh; // RefreshCMD by index: one per tab, or one for the window
    QList<QPushButton*> apply;
};

// What a row of a refresh reads into its control.
enum class FanItem {
    // window-wide
    WideHighFrequency, // register 0x7C bit 1, and the threshold list's Enabled
    InputThreshold,
    SyncFans,
    FastTach,
    // of the refreshed fan
    HighFrequency,
    TMinSwitchoff,
    Pwm2Pin, // fan 2 only
    MaskAlert,
    Behavior,
    SpinUp,
    RampUp,
    PulsesPerRev,
    Frequency,
    Invert,
    ContinuousTach,
    Wire34,
    ImprovedRampUp,
    FanSpeed,
    MaxDuty,
    Duty,
    MinDuty,
    TachPin,
};

struct RefreshRow {
    FanItem item;
    int progressAfter; // the progress display's value once the row is loaded
};

// The family of fan settings windows: one tab per fan (tab k is fan k+1), every list, box and
// slider writing the chip at once, and a refresh that reads one fan and the window-wide settings
// into the controls while `Refreshing` keeps the guarded handlers from writing them back.
// A window of the family builds its own controls, texts and layout, and gives its refresh order
// with its progress steps as tables of rows.
class FanSettingsWindow : public SettingsWindow, public shell::RefreshesOnOpening {
    Q_OBJECT
public:
    static constexpr int FanCount = features::FanCount;

    // Refreshes fan Index+1 inside the refresh bracket; while another operation of the window waits
    // on the bus, when it is over.
    void RefreshCMD_Click(int Index) override;
    // The hidden Apply buttons: progress display at 0 of 7, nothing written.
    void ApplySettingsCMD_Click(int Index);

protected:
    FanSettingsWindow(const char* name, Minimise minimise);

    // Rows read on every refresh first, then those of fans 1 to 3 or of fan 4.
    virtual std::span<const RefreshRow> windowRows() const = 0;
    virtual std::span<const RefreshRow> pwmFanRows() const = 0;
    virtual std::span<const RefreshRow> tachFanRows() const = 0;

    FanSettingsControls& c() { return m_c; }

    // Building blocks; a control of an array is named Name_k.
    void makeFanTab(QWidget* parent);
    QComboBox* makeList(QWidget* parent, const QString& name, int index, const QStringList& entries);
    QCheckBox* makeBox(QWidget* parent, const QString& name, int index, const QString& caption);
    instruments::GSlider* makeSlider(QWidget* parent, const QString& name, int index, const QString& caption);
    QPushButton* makeButton(QWidget* parent, const QString& name, int index, const QString& caption);
    QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption);
    QLabel* makeStateLabel(QWidget* parent, const QString& name);
    // The alert, high-frequency and continuous-measurement boxes of tab k, and on fans 1 to 3 its
    // duty sliders, as the XFC5243 to XFC5246 windows have them.
    void makeAlertBoxesAndDutySliders(FanTabControls& t, int k);
    // The pin lists with their labels on tabs "Fan2" and "Fan4".
    void makePinControls();
    // The tab's per-fan controls as the windows of the family arrange them.
    void layoutTab(int k);
    // Connects the handlers of every control the window has; call once all are built.
    void wireHandlers();

private:
    static void showPinState(QLabel* label, const PinState& state);
    QPushButton* bracketButton(const QList<QPushButton*>& buttons, int index) const;
    void refreshBracket(int index, int fan);
    void RefreshFanControls(int fan);
    void loadRows(std::span<const RefreshRow> rows, int fan, RefreshProgress& progress);
    void load(FanItem item, int fan);

    template <class F> void onListClick(QComboBox* list, F handler);
    template <class F> void onBoxClick(QCheckBox* box, F handler);
    void onSlider(instruments::GSlider* slider, bool commit, void (*write)(Fan&, int));

    FanSettingsControls m_c;
};

} // namespace settings
