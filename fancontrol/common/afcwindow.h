#pragma once

#include "fancontrol/common/afccontrols.h"
#include "fancontrol/common/afcgraph.h"
#include "fancontrol/common/controlwiring.h"
#include "fancontrol/common/tabcontrol.h"
#include "shell/chipwindow.h"
#include "shell/startupstate.h"
#include "shell/windowdesign.h"

#include <QComboBox>
#include <QPoint>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class QTimer;

namespace fancontrol {

class TwipsCanvas;

// What the six automatic fan control windows share: their control arrays, their timer and its end
// when the window closes, their frame and size in twips, the graph's coordinate conversions, and
// the procedures they have alike (back colours, forced fan behaviours, the readings, the check-box
// and list writes). A window builds its own controls and fills in its load and its handlers.
class AfcWindow : public shell::ChipWindow {
    Q_OBJECT
public:
    ~AfcWindow() override;

    // Where a window that places itself puts its frame on its first show, in twips.
    static constexpr int LeftTwips = 45;
    static constexpr int TopTwips = 330;
    // The room of a window of this client size that places itself there.
    static constexpr shell::WindowDesign placedDesign(int widthTwips, int heightTwips) {
        return {widthTwips, heightTwips, true, LeftTwips, TopTwips};
    }

    const AfcControls& controls() const { return m_controls; }
    // The timer the window reads its readings on (the Dynamic Tmin window's ticks do nothing).
    QTimer* timer() const { return m_timer; }

    // The graph's plot area; unset before the load takes it, and in a window without a graph.
    virtual const GraphGeometry& graphGeometry() const = 0;
    float XCord(float xValue) const { return graphGeometry().XCord(xValue); }
    float YCord(float yValue) const { return graphGeometry().YCord(yValue); }
    float FromXCord(float x) const { return graphGeometry().FromXCord(x); }
    float FromYCord(float y) const { return graphGeometry().FromYCord(y); }

protected:
    // How the window looks and times itself.
    struct Appearance {
        const char* title;
        int widthTwips;
        int heightTwips;
        std::optional<QPoint> placeTwips; // where its frame goes on its first show
        const char* timerName;
        int timerInterval; // milliseconds
        // Cleared when the window closes; the tick of a window whose flag this is reads only while set.
        bool StartupState::*activeFlag = nullptr;
    };
    AfcWindow(const char* name, const Appearance& look);

    // The readings, on each tick of the timer while the window's activity flag (where it has one) is
    // set; a tick is skipped while another operation of the window is on the bus.
    void readOnTicks();
    virtual void UpdateCurrentReadings() {}

    // Stops the timer and clears the window's activity flag.
    void closeIdle(QCloseEvent* event) override;

    // The sliders and the tabs' frames take the window's back colour.
    void SetControlBackColors();
    // Writes output t's fan behaviour; its list shows the behaviour only when it was written.
    void forceFanBehaviors(const std::array<int, 3>& behaviors);
    // Channel c's temperature (whole degrees) and fan tab t's duty on their marker lines and labels.
    void showTabReadings(int channel, int tab, const QString& temperaturePrefix);
    // Channel i's temperature and output i's duty on the marker lines and the measured frame's labels.
    void showReadings(int i, QString (*temperatureText)(double));

    // The box and list handlers: each writes what its control shows (only a tick counts as ticked;
    // a list without a fan behaviour writes nothing).
    void EnableDynamicTminCHK_Click(int Index);
    void CopyOpPtCHK_Click(int Index);
    void AllowPWMOffCHK_Click(int Index);
    void FanBehaviorCOMBO_Click(int Index);
    // Wires each channel's dynamic Tmin and copy-to-operating-point box and each fan tab's switch-off
    // box and fan behaviour list to their writes, on the boxes' signal; showBehavior(t) then lines
    // up what depends on fan tab t's list.
    template <class BoxSignal>
    void wireBoxesAndLists(
        BoxSignal boxSignal, std::function<void(int)> showBehavior = [](int) {});
    // The colour boxes of fan tab t: those of the channels a fan behaviour 0..7 drives it by.
    void showDrivingBoxes(int tab, int behavior);
    // Runs every channel's temperature slider display handlers and the fan tab in view's PWM ones
    // with Refreshing set; reads nothing.
    template <class TemperatureHandlers, class PwmHandlers>
    void slideValues(TemperatureHandlers& temperature, PwmHandlers& pwm);
    // The channel whose dynamic Tmin box is element Index.
    virtual int channelOfDynamicTminBox(int Index) const { return Index; }

    // Every channel's settings and the fan tab in view's, with the progress display.
    void loadChannelsAndFanTab();
    // The sliders' values as the design of the first family's windows without a curve per tab gives them.
    void SetDefaultSliderValues();
    // The channel that drives the output of the fan tab in view: remote 1, remote 2 or else local.
    uint8_t TempChannelForFan() const;

    AfcControls m_controls;
    std::array<TwipsCanvas*, 3> m_frames{}; // the fan tabs' frames, where the window has them

private:
    QTimer* m_timer = nullptr;
    bool StartupState::*m_activeFlag = nullptr;
};

template <class BoxSignal>
void AfcWindow::wireBoxesAndLists(BoxSignal boxSignal, std::function<void(int)> showBehavior) {
    for (int i = 0; i < 3; ++i) {
        const auto u = static_cast<std::size_t>(i);
        // A box or list changed by the load counts as the user's choice: it writes the value back.
        onChoice(*this, m_controls.EnableDynamicTminCHK[u], boxSignal,
                 [this, i] { EnableDynamicTminCHK_Click(i); });
        onChoice(*this, m_controls.CopyOpPtCHK[u], boxSignal, [this, i] { CopyOpPtCHK_Click(i); });
        onChoice(*this, m_controls.AllowPWMOffCHK[u], boxSignal, [this, i] { AllowPWMOffCHK_Click(i); });
        onChoice(
            *this, m_controls.FanBehaviorCOMBO[u], &QComboBox::currentIndexChanged,
            [this, i] { FanBehaviorCOMBO_Click(i); }, [showBehavior, i] { showBehavior(i); });
    }
}

template <class TemperatureHandlers, class PwmHandlers>
void AfcWindow::slideValues(TemperatureHandlers& temperature, PwmHandlers& pwm) {
    RefreshingScope refreshing(*this);
    for (int c = 0; c < 3; ++c)
        for (const TempSlider s : TemperatureSliderOrder)
            temperature.display(s, c);
    const int f = m_controls.FanTab->Tab();
    if (f >= 0 && f <= 2) {
        pwm.display(PwmSlider::Max, f);
        pwm.display(PwmSlider::Min, f);
    }
}

} // namespace fancontrol
