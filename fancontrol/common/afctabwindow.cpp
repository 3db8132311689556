/*
 * Builds and refreshes the fan tabs of windows that have a transfer-curve graph on them.
 * buildFanTabs makes the pages and hands each frame to the window's own buildTab, which can use
 * the other build functions to fill m_controls. Once the load has run, the timer's ticks, wired by
 * readOnTicks, reach UpdateCurrentReadings, which turns the tab in view into a channel and moves
 * its markers. Controls are indexed either by tab or by channel, and the two differ wherever a
 * window overrides channelOfTab.
 */
#include "fancontrol/common/afctabwindow.h"

#include "fancontrol/common/afcload.h"
#include "fancontrol/common/afctexts.h"
#include "fancontrol/common/designparts.h"
#include "fancontrol/common/tabcontrol.h"
#include "fancontrol/common/twipscanvas.h"
#include "platform/winui/guard.h"
#include "platform/winui/indexedname.h"

#include <QCheckBox>
#include <QTimer>

namespace fancontrol {

AfcTabWindow::~AfcTabWindow() = default;

void AfcTabWindow::loadFromChip() {
    // A load that failed leaves the readings running all the same.
    winui::guardClick(this, [this] { load(); });
    // Started after the load because readings are placed through graphGeometry(), which is unset
    // until the load has taken the plot area.
    timer()->start();
}

void AfcTabWindow::UpdateCurrentReadings() {
    // With no tab from 0 to 2 in view the readings are skipped, since t is a subscript below, but
    // the displays are still refreshed.
    const int t = m_controls.FanTab->Tab();
    if (t >= 0 && t <= 2) {
        const int c = channelOfTab(t);
        showTabReadings(c, t, readingPrefix(c));
        // Dynamic Tmin moves Tmin on the chip: the slider follows (shown, not written back).
        const QCheckBox* dynamicTmin = m_controls.EnableDynamicTminCHK[static_cast<std::size_t>(t)];
        if (dynamicTmin && dynamicTmin->isChecked())
            loadTmin(m_controls, c);
    }
    // Comes last so that the refresh finds the Tmin slider as loadTmin has just left it.
    RefreshSliderDisplays();
}

QString AfcTabWindow::readingPrefix(int channel) const {
    return QLatin1String(ReadingPrefix.at(static_cast<std::size_t>(channel)));
}

// Calls the pure virtual buildTab, so it has to run from the constructor of the window that
// implements it, or later, not from a base constructor.
void AfcTabWindow::buildFanTabs(int tabsHeightTwips, int frameHeightTwips) {
    auto* tabs = new TabControl(this, QStringLiteral("FanTab"), 360);
    TwipsCanvas::place(tabs, 0, 0, 8055, tabsHeightTwips);
    m_controls.FanTab = tabs;
    for (int t = 0; t < 3; ++t) {
        QWidget* page = tabs->addTab(QStringLiteral("PWM %1").arg(t + 1));
        // The frame holds everything else of the tab; borderless, its caption is not shown.
        auto* frame = new TwipsCanvas(page, winui::indexedName("AFCFrame", t));
        frame->setAccessibleName(QStringLiteral("AFC"));
        TwipsCanvas::place(frame, 120, 360, 7860, frameHeightTwips);
        // Stored before buildTab runs, so that afcFrame(t) already finds the frame there.
        m_frames[static_cast<std::size_t>(t)] = frame;
        buildTab(t, frame);
    }
    tabs->setTab(0);
}

void AfcTabWindow::buildGraph(int tab, TwipsCanvas* frame, float shadeLeft, bool shadeShown) {
    const auto t = static_cast<std::size_t>(tab);
    AfcControls& k = m_controls;
    k.Graph[t] = new TwipsShape(frame, winui::indexedName("Graph", tab));
    // The same four numbers as in designGraph; change both together, or labels placed through
    // designGraph no longer fit this area.
    k.Graph[t]->setGeometry(1200, 600, 5295, 3255);
    k.Graph[t]->setColors(Qt::white, Qt::black);
    k.TRangeShape[t] = new TwipsShape(frame, winui::indexedName("TRangeShape", tab));
    k.TRangeShape[t]->setGeometry(shadeLeft, 600, 3495, 3255);
    k.TRangeShape[t]->setColors(QColor(224, 224, 224), QColor(192, 192, 192));
    // Hidden rather than left out, so TRangeShape[t] still points to a shape.
    if (!shadeShown)
        k.TRangeShape[t]->setVisible(false);
}

void AfcTabWindow::buildCurveLines(TwipsCanvas* frame, int first, int heatingCount,
                                   std::span<TwipsLine*> lines) {
    // s counts within the span, while first shifts just the names: with first 4, heatingCount 2
    // and four lines, 4 and 5 are red, 6 and 7 blue.
    for (std::size_t s = 0; s < lines.size(); ++s) {
        auto* line = new TwipsLine(frame, winui::indexedName("HeatingLine", first + static_cast<int>(s)));
        if (static_cast<int>(s) < heatingCount)
            line->setPen(QColor(192, 0, 0), 3, Qt::SolidLine);
        else
            line->setPen(QColor(0, 0, 192), 2, Qt::SolidLine);
        lines[s] = line;
    }
}

void AfcTabWindow::buildRangeLabels(int tab, TwipsCanvas* frame, const std::array<QPoint, 4>& at) {
    const auto t = static_cast<std::size_t>(tab);
    AfcControls& k = m_controls;
    const QColor grey(128, 128, 128);
    const auto label = [&](const char* name, const char* caption, QPoint place) {
        return parts::label(frame, winui::indexedName(name, tab), QLatin1String(caption),
                            QRect(place, QSize(1335, 135)), grey, parts::terminalFont(),
                            Qt::AlignLeft | Qt::AlignTop);
    };
    k.TempRangeLowLBL[t] = label("TempRangeLowLBL", "0C, 100%PWM", at[0]);
    k.TempRangeHighLBL[t] = label("TempRangeHighLBL", "MaxC, 100%PWM", at[1]);
    k.TempRangeLow1LBL[t] = label("TempRangeLow1LBL", "0C, 0%PWM", at[2]);
    k.TempRangeHigh1LBL[t] = label("TempRangeHigh1LBL", "MaxC, 0%PWM", at[3]);
}

void AfcTabWindow::buildTminThermLabels(int channel, TwipsCanvas* frame, int thermTop) {
    const auto c = static_cast<std::size_t>(channel);
    const auto label = [&](const char* name, const char* caption, double units, int top) {
        // 850 is a little under half of the width of 1815, so the centred text has its middle
        // about 57 units right of the marker.
        const int left = static_cast<int>(designGraph().XCord(static_cast<float>(units))) - 850;
        return parts::label(frame, winui::indexedName(name, channel), QLatin1String(caption),
                            QRect(left, top, 1815, 255), colours::DarkRed, parts::terminalFont(),
                            Qt::AlignHCenter | Qt::AlignTop);
    };
    m_controls.TMinLBL[c] = label("TMinLBL", "T Min", 100, 3885);
    m_controls.TThermLBL[c] = label("TThermLBL", "T THERM", 150, thermTop);
}

void AfcTabWindow::buildPwmLabels(int tab, TwipsCanvas* frame, int left, QSize maxSize, QSize minSize) {
    const auto t = static_cast<std::size_t>(tab);
    const auto label = [&](const char* name, const char* caption, double duty, QSize size) {
        const int top = static_cast<int>(designGraph().YCord(static_cast<float>(duty))) - 100;
        return parts::label(frame, winui::indexedName(name, tab), QLatin1String(caption),
                            QRect(QPoint(left, top), size), colours::DarkBlue, parts::terminalFont(),
                            Qt::AlignLeft | Qt::AlignTop);
    };
    m_controls.PWMMaxLBL[t] = label("PWMMaxLBL", "Max PWM", 200, maxSize);
    m_controls.PWMMinLBL[t] = label("PWMMinLBL", "Min PWM", 100, minSize);
}

const GraphGeometry& AfcTabWindow::designGraph() {
    // Built on the first call and kept, so the returned reference stays valid between calls.
    static const GraphGeometry design(1200, 600, 5295, 3255);
    return design;
}

} // namespace fancontrol
