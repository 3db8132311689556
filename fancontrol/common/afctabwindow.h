#pragma once

#include "fancontrol/common/afcwindow.h"

#include <QPoint>
#include <array>
#include <span>

namespace fancontrol {

class TwipsCanvas;
class TwipsLine;

// The fan control windows with a transfer-curve graph on each fan tab (the basic windows of both
// families and the tabbed window of the first): their load guarded ahead of the readings, the
// readings of the tab in view, and the tabs' shared design. A window fills in its load, its
// sliders' refresh and the rest of each tab.
class AfcTabWindow : public AfcWindow {
    Q_OBJECT
public:
    ~AfcTabWindow() override;

    TwipsCanvas* afcFrame(int tab) const { return m_frames.at(static_cast<std::size_t>(tab)); }
    // The channel a fan tab shows, and whose temperature drives its output.
    virtual int channelOfTab(int tab) const { return tab; }

protected:
    using AfcWindow::AfcWindow;

    // Runs the load guarded (a load that failed leaves the readings running all the same), then
    // starts the readings.
    void loadFromChip() final;
    virtual void load() = 0;
    virtual void LoadSlidersFromDevice() = 0;
    virtual void RefreshSliderDisplays() = 0;
    // The tab in view's temperature and duty; while the tab's dynamic Tmin box (where it has one)
    // is ticked, its Tmin slider follows the chip (shown, not written back); then the displays.
    void UpdateCurrentReadings() override;
    // The prefix of a channel's temperature reading.
    virtual QString readingPrefix(int channel) const;
    int channelOfDynamicTminBox(int Index) const override { return channelOfTab(Index); }

    // The window's FanTab with its three "PWM n" tabs, each page holding a borderless frame that
    // buildTab fills in.
    void buildFanTabs(int tabsHeightTwips, int frameHeightTwips);
    virtual void buildTab(int tab, TwipsCanvas* frame) = 0;
    // The tab's graph over its plot area and its Trange shade.
    void buildGraph(int tab, TwipsCanvas* frame, float shadeLeft, bool shadeShown);
    // A curve's segments HeatingLine_first and on: the heating ones dark red and 3 wide, the
    // cooling ones dark blue and 2 wide.
    static void buildCurveLines(TwipsCanvas* frame, int first, int heatingCount, std::span<TwipsLine*> lines);
    // The tab's four corner labels at their top left places: top left, top right, bottom left,
    // bottom right.
    void buildRangeLabels(int tab, TwipsCanvas* frame, const std::array<QPoint, 4>& at);
    // The "T Min" and "T THERM" labels of channel c under their marker lines (at 100 and 150 as
    // designed), the T THERM one at thermTop.
    void buildTminThermLabels(int channel, TwipsCanvas* frame, int thermTop);
    // The "Max PWM" and "Min PWM" labels of fan tab t beside their lines (at 200 and 100 as designed).
    void buildPwmLabels(int tab, TwipsCanvas* frame, int left, QSize maxSize, QSize minSize);
    // The plot area as the tabs design it, for the lines' first places before anything is shown.
    static const GraphGeometry& designGraph();
};

} // namespace fancontrol
