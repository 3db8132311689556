#pragma once

#include "display/limitgauge.h"
#include "display/pendinglimits.h"
#include "display/visualchannels.h"
#include "shell/chipwindow.h"
#include "shell/hostports.h"
#include "shell/windowdesign.h"
#include "shell/windowregistry.h"

#include <array>

class QFrame;

namespace instruments {
class LGauge;
class Strip;
class Toggle;
} // namespace instruments

namespace display {

class ChannelLabel;

// The visual display: every measurement of the chip on two strip charts (temperatures, fan
// speeds and duty cycles; supply voltages), one interrupt lamp per channel, and the limit gauge
// that shows the selected channel and whose limit pointers the user drags. It has no timer: the
// main window's polling calls VisualRead on every tick while the window is active, and
// WriteToBargraph after a drag.
//
// The window loads when it is first shown and again on every Form_Load. A label click or a load
// that comes while a poll waits on the bus runs right after it (the last click only).
class FRMVisual : public shell::ChipWindow, public shell::LoadsOnOpening, public VisualDisplayPort {
    Q_OBJECT
public:
    static constexpr char Name[] = "FRMVisual";

    static constexpr int WidthTwips = 8925;
    static constexpr int HeightTwips = 5880;
    static constexpr int PanelHeightTwips = 3255;
    static constexpr int ShortPanelHeightTwips = 2535;
    static constexpr shell::WindowDesign design() { return {WidthTwips, HeightTwips}; }

    FRMVisual();
    ~FRMVisual() override;

    // The load steps; the main window runs them again after opening the window. While an
    // operation of the window waits on the bus, they run when it is over.
    void Form_Load() override;
    // One poll: the strip chart of the selected channel's group, the gauge's reading, the lamps.
    void VisualRead() override;
    bool BargraphChange() const override { return m_bargraphChange; }
    void SetBargraphChange(bool changed) override { m_bargraphChange = changed; }
    // Writes the dragged limits into the chip, each to the channel it was dragged on, and shows
    // what the chip then holds.
    void WriteToBargraph() override;

    int SelectedChannel() const { return m_selectedChannel; }
    int SelectedPointer() const { return m_selectedPointer; }

protected:
    void loadFromChip() override;
    void closeIdle(QCloseEvent* event) override;

private:
    void buildControls();
    void load();
    void selectChannel(int index);
    void SetControlBackColors();
    void ShowGraphForChannel();
    void SetGaugeScale();
    void UpdateGauge(bool ReloadLimits);
    // Shows the low and high limits read from the chip; when a read failed, the pointers stay.
    template <class Low, class High> void showReadLimits(Low&& low, High&& high);
    void PlotStripCharts();
    void UpdateInterruptLEDs();
    void hoverLabel(int index);
    void pointerMoved();
    void limitChange();
    void writeLimits(const LimitWrite& write);
    void readBack(const LimitWrite& write);
    void unload();

    instruments::LGauge* m_gauge = nullptr;
    limitgauge::ShownReading m_shownReading;
    QFrame* m_panel = nullptr;
    std::array<ChannelLabel*, ChannelCount> m_labels{};
    std::array<instruments::Toggle*, ChannelCount> m_lamps{};
    instruments::Strip* m_tempFanStrip = nullptr;
    instruments::Strip* m_voltageStrip = nullptr;

    bool m_bargraphChange = false;
    int m_selectedChannel = 0;
    int m_selectedPointer = 0;
    double m_lowLimitValue = 0;
    double m_highLimitValue = 0;
    double m_localTempValue = 0;
    double m_remote1TempValue = 0;
    double m_remote2TempValue = 0;
    PendingLimits m_pending;
};

} // namespace display
