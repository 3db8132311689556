/*
 * Shows the chip's channels as charts, lamps and a limit gauge, and carries limits dragged on the
 * gauge back to the chip. A poll reads the selected channel's group into its chart, then refreshes
 * the gauge from m_selectedChannel, then the lamps. A drag takes the other direction: the gauge's
 * signals record it in m_pending, and WriteToBargraph later writes it and reads it back. Chip
 * access can wait on the bus while the user goes on clicking, so the longer operations copy the
 * channel first and check again before they show a result.
 */
#include "display/frmvisual.h"

#include "display/channellabel.h"
#include "display/limitgauge.h"
#include "model/chipfacts.h"
#include "model/chipio.h"
#include "model/features.h"
#include "model/globals.h"
#include "platform/instruments/lgauge.h"
#include "platform/instruments/strip.h"
#include "platform/instruments/toggle.h"
#include "platform/winui/indexedname.h"
#include "platform/winui/twips.h"
#include "shell/readcheck.h"
#include "shell/startupstate.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <algorithm>
#include <optional>
#include <vector>

namespace display {

using instruments::LGauge;
using instruments::Strip;
using instruments::Toggle;
using winui::twipsToPixels;

namespace {

constexpr int GaugeLeft = 120, GaugeWidth = 1095, GaugeHeight = 5805;
constexpr int PanelLeft = 1320, PanelTop = 240, PanelWidth = 1455;
constexpr int LampLeft = 120, LampWidth = 135, RowHeight = 255;
constexpr int LabelLeft = 360;
constexpr int StripLeft = 2880, StripWidth = 6015, StripHeight = 5775;

// The order in which the lamps are set: the rows from top to bottom.
constexpr std::array<int, ChannelCount> LampOrder = {0, 1, 2, 3, 4, 5, 6, 9, 10, 7, 8, 11};

// The index is not checked here. The gauge methods call validChannel first, and recorded limit
// writes carry a channel that had already passed that test.
ChannelGroup groupOf(int channel) {
    return VisualChannels[static_cast<size_t>(channel)].group;
}

// The label font, made smaller where the system lacks Arial and its stand-in is wider, so that
// every caption fits its row.
QFont labelFont(int width) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(11.25);
    font.setBold(true);
    const auto widest = [](const QFont& f) {
        const QFontMetrics metrics(f);
        int w = 0;
        for (const VisualChannel& c : VisualChannels)
            w = std::max(w, metrics.horizontalAdvance(QLatin1String(c.caption)));
        return w;
    };
    // Goes down from 11.25 points in quarter steps and stops at 6 even if a caption is still too
    // wide, which bounds the loop to 21 steps.
    while (widest(font) > width && font.pointSizeF() > 6)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    return font;
}

QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

} // namespace

FRMVisual::FRMVisual() : ChipWindow(Name) {
    setWindowTitle(QStringLiteral("Visual Display"));
    setFixedSize(twipsToPixels(WidthTwips), twipsToPixels(HeightTwips));
    setFrameOptions({});
    buildControls();

    for (int k = 0; k < ChannelCount; ++k) {
        ChannelLabel* label = m_labels[static_cast<size_t>(k)];
        // Clicked during a poll: the last label clicked is selected once the poll is over.
        onEvent(label, &ChannelLabel::clicked,
                [this, k] { queueOnBus(QStringLiteral("selectChannel"), [this, k] { selectChannel(k); }); });
        // Hovering only recolours labels and needs no bus, so it runs directly instead of being
        // queued like a click.
        onEvent(label, &ChannelLabel::mouseMoved, [this, k] { hoverLabel(k); });
    }
    onEvent(m_gauge, &LGauge::pointerMoved, [this] { pointerMoved(); });
    onEvent(m_gauge, &LGauge::limitChange, [this] { limitChange(); });

    // Polled from now on; the load runs when the window is first shown (or called before).
    Ports().visualDisplay = this;
}

// After a normal close the port is already empty and nothing is left to do. If another window has
// taken the port, its startup flags must not be reset from here.
FRMVisual::~FRMVisual() {
    if (Ports().visualDisplay == this)
        unload();
}

void FRMVisual::buildControls() {
    m_gauge = new LGauge(this);
    m_gauge->setObjectName(QStringLiteral("limits_gauge"));
    m_gauge->setGeometry(twipsRect(GaugeLeft, 0, GaugeWidth, GaugeHeight));
    m_gauge->setToolTip(QStringLiteral("Drag the pointers to change the limits"));

    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("TextPanel"));
    m_panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_panel->setGeometry(twipsRect(PanelLeft, PanelTop, PanelWidth, PanelHeightTwips));

    // The label runs from its left inset to the inner edge of the panel's right frame. The same
    // width is what labelFont fits the captions to.
    const int labelWidth = m_panel->width() - twipsToPixels(LabelLeft) - m_panel->frameWidth();
    const QFont font = labelFont(labelWidth);
    for (int k = 0; k < ChannelCount; ++k) {
        const VisualChannel& c = VisualChannels[static_cast<size_t>(k)];
        auto* lamp = new Toggle(Toggle::Style::Lamp, m_panel);
        lamp->setObjectName(winui::indexedName("IntLED", k));
        lamp->setGeometry(twipsRect(LampLeft, c.rowTopTwips, LampWidth, RowHeight));
        lamp->setToolTip(QStringLiteral("Interrupt Status: Green=OK, Red=Bad, Invisible=Disabled"));
        m_lamps[static_cast<size_t>(k)] = lamp;

        auto* label = new ChannelLabel(QLatin1String(c.caption), m_panel);
        label->setObjectName(winui::indexedName("visualdisplaytext", k));
        label->setFont(font);
        label->setGeometry(twipsToPixels(LabelLeft), twipsToPixels(c.rowTopTwips), labelWidth,
                           twipsToPixels(RowHeight));
        if (k != 3)
            label->setToolTip(
                QStringLiteral("Clicking will cause the bargraph to measure details of this parameter"));
        m_labels[static_cast<size_t>(k)] = label;
    }

    const QString zoomTip = QStringLiteral("Drag the arrows at the edges of this graph to zoom in and out");
    // The order of the names matters: PlotStripCharts adds temperatures to traces 0 to 2 and fan
    // speeds from trace 3, and load colours the fan traces by the position of their captions.
    m_tempFanStrip = new Strip(QStringLiteral("Temperature"),
                               {QStringLiteral("Local"), QStringLiteral("Remote 1"),
                                QStringLiteral("Remote 2"), QStringLiteral("Fan1"), QStringLiteral("Fan2"),
                                QStringLiteral("Fan3"), QStringLiteral("Fan4"), QStringLiteral("Fan RPM"),
                                QStringLiteral("Fan PWM Duty Cycle (%)")},
                               this);
    m_tempFanStrip->setObjectName(QStringLiteral("TempFanStrip"));
    m_voltageStrip = new Strip(QStringLiteral("Voltage"),
                               {QStringLiteral("Vcc"), QStringLiteral("Vccp"), QStringLiteral("2.5V"),
                                QStringLiteral("5V"), QStringLiteral("12V")},
                               this);
    m_voltageStrip->setObjectName(QStringLiteral("VoltageStrip"));
    for (Strip* s : {m_tempFanStrip, m_voltageStrip}) {
        s->setGeometry(twipsRect(StripLeft, 0, StripWidth, StripHeight));
        s->setToolTip(zoomTip);
    }
    // Both charts occupy the same rectangle, so one has to be hidden. The initial channel 0 is a
    // temperature and belongs to the other chart.
    m_voltageStrip->hide();
}

void FRMVisual::loadFromChip() {
    load();
}

// Runs the same steps as loadFromChip, but through the bus queue, so that a reload does not cut
// into a poll that is waiting.
void FRMVisual::Form_Load() {
    queueOnBus(QStringLiteral("load"), [this] { load(); });
}

void FRMVisual::load() {
    SetControlBackColors();
    IntTemp().ReadUpdateTempRange();
    UpdateInterruptLEDs();
    if (!foundChipFacts().extraVoltages) {
        // The widgets are hidden and not removed, so the label and lamp arrays stay complete and
        // loops over the channels need no test for missing entries. The panel then shrinks from
        // 3255 to 2535 twips.
        for (int k : {7, 8, 11}) {
            m_labels[static_cast<size_t>(k)]->hide();
            m_lamps[static_cast<size_t>(k)]->hide();
        }
        m_panel->resize(m_panel->width(), twipsToPixels(ShortPanelHeightTwips));
    }
    // The fan-speed traces take the colours of their caption entries "Fan1" to "Fan4".
    for (int k = 4; k <= 7; ++k) {
        // Captions count from one and traces from zero: "Fan1" is caption 4 and trace 3. Both
        // indexes must be set before the colour is copied, because the colour calls act on the
        // current caption and the current trace.
        m_tempFanStrip->setCaptionIndex(k);
        m_tempFanStrip->setTraceIndex(k - 1);
        m_tempFanStrip->setTraceColor(m_tempFanStrip->captionColor());
    }
    // A reload therefore goes back to channel 0, whatever was selected before, and reads that
    // channel's limits afresh.
    selectChannel(0);
    // Set after the other load steps, so the display does not count as active while its first
    // reads are still running.
    if (Startup().VisualDisplayRequested)
        Startup().VisualDisplayActive = true;
}

void FRMVisual::SetControlBackColors() {
    const QColor back = palette().color(QPalette::Window);
    m_gauge->setBackColor(back);
    QPalette p = m_panel->palette();
    p.setColor(QPalette::Window, back);
    m_panel->setPalette(p);
    // A plain child widget does not fill its own background, so the Window colour set above would
    // have no effect without this.
    m_panel->setAutoFillBackground(true);
}

// The selection is stored first because the calls below read it. The scale must be in place before
// UpdateGauge sets the pointers, so that the new channel's limits land on its own range and not on
// the previous one. The index is used as given.
void FRMVisual::selectChannel(int index) {
    m_selectedChannel = index;
    for (int i = 0; i < ChannelCount; ++i)
        m_labels[static_cast<size_t>(i)]->setForeColor(i == index ? SystemColour::Highlight
                                                                  : SystemColour::AppWorkspace);
    ShowGraphForChannel();
    UpdateGauge(true);
}

void FRMVisual::ShowGraphForChannel() {
    // Channels 0 to 6 are temperatures and fans and share one chart; channels from 7 up are
    // voltages.
    if (m_selectedChannel >= 7) {
        m_tempFanStrip->hide();
        m_voltageStrip->show();
    } else {
        m_tempFanStrip->show();
        m_voltageStrip->hide();
        IntTemp().ReadUpdateTempRange();
        const bool extended = ExtendedTempRange();
        // Both ranges span 255 degrees: -128 to 127 normally, and 64 degrees higher, -64 to 191,
        // in the extended range.
        const double low = extended ? -64 : -128;
        const double high = extended ? 191 : 127;
        m_tempFanStrip->setAutoScale(0);
        m_tempFanStrip->setRangeMin(low);
        m_tempFanStrip->setRangeMax(high);
        // The view is set to the full range too, so selecting a temperature or fan channel undoes
        // an earlier zoom.
        m_tempFanStrip->setViewMax(high);
        m_tempFanStrip->setViewMin(low);
    }
    // Blanks the captions of the 2.5V, 5V and 12V traces, which get no points on such a chip. The
    // entries count from one.
    if (!foundChipFacts().extraVoltages)
        for (int entry : {3, 4, 5})
            m_voltageStrip->setCaptionText(entry, QString());
    SetGaugeScale();
}

void FRMVisual::SetGaugeScale() {
    const int channel = m_selectedChannel;
    if (!validChannel(channel))
        return;
    const Voltage* v = voltageOf(channel);
    // Voltage pointers move in steps of the channel's MinVoltage. For temperatures and fans
    // voltageOf gives null and the step is 1.
    const double step = v ? v->MinVoltage() : 1.0;
    limitgauge::applyScale(*m_gauge, gaugeScale(channel, ExtendedTempRange()), step);
}

// Selecting a channel passes true and reads its limits again. A poll passes false, which leaves
// the pointers alone, so a drag that is under way or not yet written is not overwritten by the
// chip's old limits.
void FRMVisual::UpdateGauge(bool ReloadLimits) {
    m_gauge->setRedraw(1);
    const int channel = m_selectedChannel;
    if (!validChannel(channel))
        return;
    // What a read that failed gave is not shown: the gauge keeps its pointers and reading.
    std::optional<double> value;
    switch (groupOf(channel)) {
    case ChannelGroup::Temperature: {
        Temperature& t = *temperatureOf(channel);
        if (ReloadLimits)
            showReadLimits([&] { return t.LowLimitTemp(); }, [&] { return t.HighLimitTemp(); });
        // Temperatures are not read here: PlotStripCharts stored them during the last poll of a
        // temperature or fan channel. Before the first such poll they are 0. The channel number
        // serves as the index because the temperatures are channels 0 to 2.
        const std::array<double, 3> stored = {m_localTempValue, m_remote1TempValue, m_remote2TempValue};
        value = stored[static_cast<size_t>(channel)];
        break;
    }
    case ChannelGroup::Fan: {
        Fan& f = *fanOf(channel);
        // A fan has a single limit, shown on pointer 1 alone, so neither showReadLimits nor the
        // stored limit pair is involved.
        if (ReloadLimits)
            if (const auto limit = shell::readOrNone([&] { return f.Limit(); }))
                m_gauge->setPointerValue(1, *limit);
        value = shell::readOrNone([&] { return f.FanSpeed(); });
        break;
    }
    case ChannelGroup::Voltage: {
        Voltage& v = *voltageOf(channel);
        if (ReloadLimits)
            showReadLimits([&] { return v.LowLimit(); }, [&] { return v.HighLimit(); });
        value = shell::readOrNone([&] { return v.Value(); });
        break;
    }
    }
    if (value)
        limitgauge::showReading(*m_gauge, *value, gaugeScale(channel, ExtendedTempRange()).unit,
                                m_shownReading);
}

// Both limits are read before either is stored, so the stored pair and the pointers change
// together or not at all. readBack later uses the stored values for a limit that was not written.
template <class Low, class High> void FRMVisual::showReadLimits(Low&& low, High&& high) {
    const std::optional<double> lowValue = shell::readOrNone(std::forward<Low>(low));
    const std::optional<double> highValue = shell::readOrNone(std::forward<High>(high));
    if (!lowValue || !highValue)
        return;
    m_lowLimitValue = *lowValue;
    m_highLimitValue = *highValue;
    limitgauge::showLimits(*m_gauge, m_highLimitValue, m_lowLimitValue);
}

void FRMVisual::VisualRead() {
    // The order matters: plotting stores the temperatures that UpdateGauge then shows. When
    // another operation of the window holds the bus, this tick is dropped and the next one polls
    // again.
    runOnBus([this] {
        PlotStripCharts();
        UpdateGauge(false);
        UpdateInterruptLEDs();
    });
}

void FRMVisual::PlotStripCharts() {
    // One poll feeds one chart completely, whatever is clicked during its waits. A poll in which
    // a read failed adds no point: the chart shows only what the chip gave, its traces in step.
    const shell::ReadCheck check;
    // Copied once, because a click during the waits can change the selection. The branch taken
    // here must match the chart that gets the points.
    const int channel = m_selectedChannel;
    if (channel >= 0 && channel <= 6) {
        IntTemp().UpdateExtraRes();
        const std::optional<double> local = shell::readOrNone([] { return IntTemp().ValueTemp(); });
        const std::optional<double> remote1 = shell::readOrNone([] { return ExtTemp1().ValueTemp(); });
        const std::optional<double> remote2 = shell::readOrNone([] { return ExtTemp2().ValueTemp(); });
        // The gauge shows the temperatures that were read.
        m_localTempValue = local.value_or(m_localTempValue);
        m_remote1TempValue = remote1.value_or(m_remote1TempValue);
        m_remote2TempValue = remote2.value_or(m_remote2TempValue);
        std::array<double, features::FanCount> speeds{};
        for (size_t n = 0; n < speeds.size(); ++n)
            speeds[n] = static_cast<double>(features::fan(static_cast<int>(n)).FanSpeed());
        std::array<double, features::PwmOutputCount> duties{};
        // Scales the duty register from 0..255 to percent: 255 gives 100 and 51 gives 20.
        for (size_t n = 0; n < duties.size(); ++n)
            duties[n] = features::pwm(static_cast<int>(n)).PWMDutyCycle() / 2.55;
        // Tested after the last read and before the first point, so the traces cannot differ in
        // length. The dereferences below rely on it as well, since a failed temperature read
        // leaves its optional empty.
        if (check.failed())
            return;
        m_tempFanStrip->addPoint(*local, 0);
        m_tempFanStrip->addPoint(*remote1, 1);
        m_tempFanStrip->addPoint(*remote2, 2);
        // Fan speeds follow the three temperatures, so speeds[0] goes to trace 3 and speeds[3] to
        // trace 6. The duty cycles continue from trace 7.
        for (size_t n = 0; n < speeds.size(); ++n)
            m_tempFanStrip->addPoint(speeds[n], static_cast<int>(n) + 3);
        for (size_t n = 0; n < duties.size(); ++n)
            m_tempFanStrip->addPoint(duties[n], static_cast<int>(n) + 7);
    } else if (channel >= 7 && channel <= 11) {
        // Keeps the order of the chart's captions, which is not the channel order: Vcc is trace 0
        // here but channel 10. Without the extra voltages only traces 0 and 1 receive points.
        std::vector<double> volts = {Vcc().Value(), Vccp().Value()};
        if (foundChipFacts().extraVoltages)
            volts.insert(volts.end(), {V25().Value(), V5().Value(), V12().Value()});
        if (check.failed())
            return;
        for (size_t k = 0; k < volts.size(); ++k)
            m_voltageStrip->addPoint(volts[k], static_cast<int>(k));
    }
}

void FRMVisual::UpdateInterruptLEDs() {
    // A status read that failed leaves the lamps as they were.
    const shell::ReadCheck check;
    InterruptStatus().ReadInterrupt();
    if (check.failed())
        return;
    const Interrupt& s = InterruptStatus();
    // Indexed by channel number, so the order must match VisualChannels: after the fans come 5V,
    // 12V, Vccp, Vcc and 2.5V as channels 7 to 11.
    const std::array<bool, ChannelCount> flags = {
        s.IntLocalTrip(), s.IntD1Trip(), s.IntD2Trip(),  s.IntFan1Trip(), s.IntFan2Trip(), s.IntFan3Trip(),
        s.IntFan4Trip(),  s.Int5VTrip(), s.Int12VTrip(), s.IntVccpTrip(), s.IntVccTrip(),  s.Int25VTrip()};
    for (int k : LampOrder)
        m_lamps[static_cast<size_t>(k)]->setValue(flags[static_cast<size_t>(k)]);
}

// Repaints all labels but the selected one, so moving from one label to the next also resets the
// one just left. Move events arrive often, but setForeColor returns early when the colour is
// unchanged.
void FRMVisual::hoverLabel(int index) {
    for (int i = 0; i < ChannelCount; ++i) {
        ChannelLabel* label = m_labels[static_cast<size_t>(i)];
        if (label->foreColor() == SystemColour::Highlight)
            continue; // the selected label keeps its colour
        label->setForeColor(i == index ? SystemColour::Desktop : SystemColour::AppWorkspace);
    }
}

void FRMVisual::pointerMoved() {
    // Remembers which pointer moved, because limitChange passes it on to tell which limits the
    // drag changed.
    m_selectedPointer = limitgauge::followMovedPointer(*m_gauge);
}

void FRMVisual::limitChange() {
    // The main window sees this flag through BargraphChange and answers it with WriteToBargraph.
    m_bargraphChange = true;
    const int channel = m_selectedChannel;
    if (!validChannel(channel))
        return;
    // The change belongs to the channel it was dragged on, whatever is selected when it is written.
    m_pending.record(channel, m_selectedPointer, groupOf(channel) == ChannelGroup::Fan,
                     m_gauge->pointerValue(0), m_gauge->pointerValue(1));
}

void FRMVisual::WriteToBargraph() {
    if (m_pending.empty())
        return;
    const bool ran = runOnBus([this] {
        // Taken inside the bus operation, so nothing leaves m_pending when the bus is busy. A drag
        // made while the writes wait is recorded as a new entry for a later tick.
        const std::vector<LimitWrite> writes = m_pending.take();
        // Declared outside the try block so that the handler knows where to resume. If the second
        // of three writes throws, written is 1: entries 1 and 2 are restored, and entry 0, already
        // in the chip, is not written again.
        size_t written = 0;
        try {
            for (; written < writes.size(); ++written)
                writeLimits(writes[written]);
        } catch (...) {
            // What did not reach the chip waits for the next tick.
            for (size_t i = written; i < writes.size(); ++i)
                m_pending.restore(writes[i]);
            m_bargraphChange = true;
            throw;
        }
        // Starts after the last write has succeeded; an exception above skips the read-back for
        // the whole batch.
        for (const LimitWrite& w : writes)
            readBack(w);
    });
    // Another operation of the window was on the bus: the changes wait for the next tick.
    if (!ran)
        m_bargraphChange = true;
}

void FRMVisual::writeLimits(const LimitWrite& w) {
    switch (groupOf(w.channel)) {
    case ChannelGroup::Temperature: {
        Temperature& t = *temperatureOf(w.channel);
        // Only the limits marked as changed are written. Temperature limits go out as whole
        // degrees with halves rounded to even, so 24.5 becomes 24 and 25.5 becomes 26, and the
        // read-back may move the pointer slightly.
        if (w.high)
            t.SetHighLimitTemp(chipio::roundHalfEven(w.highValue));
        if (w.low)
            t.SetLowLimitTemp(chipio::roundHalfEven(w.lowValue));
        break;
    }
    case ChannelGroup::Fan:
        // The single fan limit sits on pointer 1, which is recorded as the low value, so there is
        // no high or low mark to test.
        fanOf(w.channel)->SetLimit(static_cast<float>(w.lowValue));
        break;
    case ChannelGroup::Voltage: {
        Voltage& v = *voltageOf(w.channel);
        if (w.high)
            v.SetHighLimit(w.highValue);
        if (w.low)
            v.SetLowLimit(w.lowValue);
        break;
    }
    }
}

void FRMVisual::readBack(const LimitWrite& w) {
    // The gauge shows what the chip now holds, unless the user has moved on or a read failed.
    const auto overtaken = [&] {
        return w.channel != m_selectedChannel || m_pending.pending(w.channel) || m_gauge->isDragging();
    };
    // Asked once before the reads, to spare the bus, and again after them, because the user can
    // select another channel or start a new drag while they wait.
    if (overtaken())
        return;
    // A limit that was not written is the one shown.
    const auto limit = [](bool written, auto read, double shown) -> std::optional<double> {
        // If only the high limit was dragged, the low one costs no read and the stored
        // m_lowLimitValue is used.
        if (!written)
            return shown;
        if (const auto value = shell::readOrNone(read))
            return static_cast<double>(*value);
        // An empty result means a failed read, which makes the caller leave both pointers as they
        // are.
        return std::nullopt;
    };
    switch (groupOf(w.channel)) {
    case ChannelGroup::Temperature: {
        Temperature& t = *temperatureOf(w.channel);
        const auto high = limit(
            w.high, [&] { return t.HighLimitTemp(); }, m_highLimitValue);
        const auto low = limit(
            w.low, [&] { return t.LowLimitTemp(); }, m_lowLimitValue);
        if (!high || !low || overtaken())
            return;
        // Stored along with the display, so the next read-back of a single limit pairs it with the
        // value now shown.
        m_highLimitValue = *high;
        m_lowLimitValue = *low;
        limitgauge::showLimits(*m_gauge, *high, *low);
        break;
    }
    case ChannelGroup::Fan: {
        const auto value = shell::readOrNone([&] { return fanOf(w.channel)->Limit(); });
        if (value && !overtaken())
            m_gauge->setPointerValue(1, *value);
        break;
    }
    case ChannelGroup::Voltage: {
        Voltage& v = *voltageOf(w.channel);
        const auto high = limit(
            w.high, [&] { return v.HighLimit(); }, m_highLimitValue);
        const auto low = limit(
            w.low, [&] { return v.LowLimit(); }, m_lowLimitValue);
        if (!high || !low || overtaken())
            return;
        m_highLimitValue = *high;
        m_lowLimitValue = *low;
        limitgauge::showLimits(*m_gauge, *high, *low);
        break;
    }
    }
}

void FRMVisual::closeIdle(QCloseEvent* event) {
    unload();
    event->accept();
}

// Can run more than once without further effect. Emptying the port keeps the polling from reaching
// a window that is closed or being destroyed; a port held by another window is left alone.
void FRMVisual::unload() {
    Startup().VisualDisplayActive = false;
    Startup().VisualDisplayRequested = false;
    if (Ports().visualDisplay == this)
        Ports().visualDisplay = nullptr;
}

} // namespace display
