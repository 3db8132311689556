/*
 * Runs the window that sets the THERM limit and type and charts the THERM timer against that
 * limit. The constructor builds the controls and then connects them; the chip is read later, in
 * loadFromChip, when the window is first shown and again on Refresh. Start runs a timer whose
 * ticks each read the status register and plot it beside the slider's limit, with the delay box
 * giving the interval. Label and chart both turn count bytes into seconds through
 * ThermFields::seconds, so they stay comparable.
 */
#include "settings/thermfrm.h"

#include "bus/chipstate.h"
#include "bus/transfers.h"
#include "controls/textbox/zaltxtids.h"
#include "controls/textbox/zaltxtproxy.h"
#include "model/chipio.h"
#include "platform/controlmodel/control.h"
#include "platform/controlmodel/controlhost.h"
#include "platform/controlmodel/dispatch.h"
#include "platform/controlmodel/propertybag.h"
#include "platform/instruments/gslider.h"
#include "platform/instruments/strip.h"
#include "settings/fanfields.h"
#include "settings/tempfields.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace settings {

namespace {
// Config3 is changed only through a one-bit mask, ThermStatus is only read, and ThermLimit is both
// read and written.
constexpr uint8_t Config3 = 0x78;
constexpr uint8_t ThermStatus = 0x79;
constexpr uint8_t ThermLimit = 0x7A;
constexpr int Decimal2 = 2;

// Looked up for each transfer instead of being stored, so a transfer uses the address that the
// chip state holds at that moment.
uint8_t deviceAddress() {
    return Chip().DeviceAddress;
}

QLabel* title(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setAlignment(Qt::AlignCenter);
    return label;
}
} // namespace

// The handlers are connected after the controls exist and have their starting values, so the
// settings made in buildControls cannot reach the chip.
THERMFRM::THERMFRM() : SettingsWindow(Name, Minimise::Offered) {
    setWindowTitle(QStringLiteral("THERM Timer Input Programming"));
    buildControls();
    wireHandlers();
    SetControlBackColors();
    fixSize(design().widthTwips, design().heightTwips);
}

void THERMFRM::buildControls() {
    auto* instruction =
        new QLabel(QStringLiteral("Before using this form, use the 'Eval board configuration' form to "
                                  "configure THERM, then click the refresh button at the bottom of "
                                  "this form"),
                   this);
    instruction->setObjectName(QStringLiteral("Label6"));
    instruction->setWordWrap(true);
    QPalette red = instruction->palette();
    red.setColor(QPalette::WindowText, QColor(192, 0, 0));
    instruction->setPalette(red);

    auto* typeLabel = new QLabel(QStringLiteral("THERM type"), this);
    typeLabel->setObjectName(QStringLiteral("Label1"));
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("THERMTYPECOMBO"));
    m_type->addItems({QStringLiteral("THERM is output"), QStringLiteral("THERM is timer input")});
    // Adding items to an empty combo box selects the first one. This clears that choice, so the
    // box does not claim a type before one is picked.
    m_type->setCurrentIndex(-1);

    auto* frame = new QGroupBox(QStringLiteral("THERM input settings"), this);
    frame->setObjectName(QStringLiteral("THERMInputFrame"));
    QLabel* plotTitle = title(QStringLiteral("THERM assertions vs Time"), frame);
    plotTitle->setObjectName(QStringLiteral("Label3"));
    m_strip = new instruments::Strip(
        QString(), {QStringLiteral("THERM assertions"), QStringLiteral("THERM timer limit")}, frame);
    m_strip->setObjectName(QStringLiteral("THERMTimerStrip"));
    m_strip->setToolTip(QStringLiteral("THERM timer assertion graph."));
    // Trace 0 is the assertions and trace 1 the limit, in the order of the names above; tick adds
    // its points by these numbers.
    m_strip->setTraceCount(2);
    // Both traces are in seconds: 0.02276 to 5.82656.
    m_strip->setRangeMin(0);
    m_strip->setRangeMax(6);
    m_strip->setViewMin(0);
    m_strip->setViewMax(6);
    m_strip->setMinimumSize(320, 180);

    QLabel* limitTitle = title(QStringLiteral("THERM Timer Limit"), frame);
    limitTitle->setObjectName(QStringLiteral("Label4"));
    m_limit = new instruments::GSlider(frame);
    m_limit->setObjectName(QStringLiteral("THERMLimitSlider"));
    m_limit->setOrientation(Qt::Vertical);
    // The range is that of the one-byte limit register; 0 stands for 0.02276 s and 255 for 5.82656
    // s.
    m_limit->setRange(0, 255);
    m_limit->setToolTip(QStringLiteral("THERM Timer Limit"));
    m_limit->setFocusPolicy(Qt::StrongFocus);
    m_limit->setMinimumSize(40, 160);
    auto* limitLabel = new QLabel(QStringLiteral("THERM Limit (s):"), frame);
    limitLabel->setObjectName(QStringLiteral("Label5"));
    // This text stays until showLimit first runs, so it remains visible if the first read of the
    // limit fails.
    m_limitSeconds = new QLabel(QStringLiteral("xxx"), frame);
    m_limitSeconds->setObjectName(QStringLiteral("THERMLimitLBL"));
    // Room for the longest seconds text, 0.02276 to 5.82656.
    m_limitSeconds->setMinimumWidth(
        m_limitSeconds->fontMetrics().horizontalAdvance(QStringLiteral("0.000000")));

    auto* countLabel = new QLabel(QStringLiteral("Check THERM assertion count every (ms):"), frame);
    countLabel->setObjectName(QStringLiteral("Label2"));
    auto* countHolder = new QWidget(frame);
    auto* host = new cm::ControlHost(countHolder);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8.25);
    cm::PropertyBag bag;
    bag.write(QStringLiteral("NumberBase"), Decimal2, 0);
    bag.write(QStringLiteral("Text"), QStringLiteral("3000"), QStringLiteral("Text1"));
    bag.write(QStringLiteral("MaxNibbles"), 7, 2);
    bag.write(QStringLiteral("Font"), arial, QFont());
    m_count = host->createControl(QLatin1String(zaltxt::ids::ProgId),
                                  QStringLiteral("THERMAssertionCountTXT"), &bag);
    m_count->setPlacement(0, 0, 1095, 285);
    m_count->setExtenderToolTip(QStringLiteral("Read THERM assertions delay"));
    // Must follow setPlacement, because the holder takes its fixed size from the placed control.
    countHolder->setFixedSize(m_count->size());
    m_start = new QPushButton(QStringLiteral("Start"), frame);
    m_start->setObjectName(QStringLiteral("StartCMD"));
    m_start->setToolTip(QStringLiteral("Start monitoring THERM assertions"));

    // Created stopped; only StartCMD_Click sets it going from rest.
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("THERMTimerTimer"));

    m_refresh = new QPushButton(QStringLiteral("Refresh"), this);
    m_refresh->setObjectName(QStringLiteral("RefreshCMD"));
    m_refresh->setToolTip(QStringLiteral("Single refresh of the THERM assertion register."));

    auto* grid = new QGridLayout(frame);
    grid->addWidget(plotTitle, 0, 0);
    grid->addWidget(m_strip, 1, 0, 3, 1);
    grid->addWidget(limitTitle, 0, 1, 1, 2);
    grid->addWidget(m_limit, 1, 1, 1, 2, Qt::AlignHCenter);
    grid->addWidget(limitLabel, 2, 1);
    grid->addWidget(m_limitSeconds, 2, 2);
    auto* count = new QHBoxLayout;
    count->addWidget(countLabel);
    count->addWidget(countHolder);
    count->addWidget(m_start);
    count->addStretch(1);
    grid->addLayout(count, 4, 0, 1, 3);
    grid->setColumnStretch(0, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(instruction);
    auto* type = new QHBoxLayout;
    type->addWidget(typeLabel);
    type->addWidget(m_type);
    type->addStretch(1);
    layout->addLayout(type);
    layout->addWidget(frame);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(m_refresh);
    layout->addLayout(bottom);
}

void THERMFRM::wireHandlers() {
    // Display only rewrites the label and needs no bus, so it is a plain event that also runs
    // during a wait. Commit writes the register, so it goes through the bus scope and waits its
    // turn.
    onEvent(m_limit, &instruments::GSlider::display, [this] { showLimit(); });
    onBusEvent(m_limit, &instruments::GSlider::commit,
               [this] { WriteByte(deviceAddress(), ThermLimit, FanFields::sliderByte(m_limit->value())); });
    onBusEvent(m_type, &QComboBox::currentIndexChanged, [this](int index) {
        // An index of -1 means no selection and must not be written.
        if (index >= 0)
            writeSetting(m_type, index, [&] {
                // The mask 0x02 confines the change to bit 1: index 0 gives 0x00 for output and
                // index 1 gives 0x02 for timer input.
                chipio::update(deviceAddress(), Config3, 0x02, static_cast<uint8_t>(2 * index));
            });
    });
    onEvent(m_start, &QPushButton::clicked, [this] { StartCMD_Click(); });
    // The interval touches no register: it is taken at once, even during a wait.
    cm::connectEvent(m_count, QStringLiteral("Update"), this, [this](cm::EventArgs& args) {
        // This connection does not pass through onEvent, so the closing test and the error guard
        // that onEvent would add are applied here by hand.
        const QString text = args.value(0).toString();
        if (!closing())
            runGuarded([&] { assertionCountUpdate(text); });
    });
    // onTick skips a tick that finds the window on the bus, so a short interval on a slow bus does
    // not pile up reads.
    onTick(m_timer, [this] { tick(); });
    onBusEvent(m_refresh, &QPushButton::clicked, [this] { loadFromChip(); });
}

void THERMFRM::loadFromChip() {
    // A failed read leaves the slider and its seconds as they were.
    showRead([] { return ReadByte(deviceAddress(), ThermLimit); },
             [this](uint8_t limit) {
                 // The label is refreshed explicitly and does not depend on the slider raising
                 // display: a limit of 0 read into a slider already at 0 still replaces the
                 // starting text.
                 m_limit->setValue(limit);
                 showLimit();
             });
}

// Works from the slider and not from the chip, so the label follows a position that has not been
// written yet. Position 131 shows as 3.00432, from 132 * 22.76 / 1000.
void THERMFRM::showLimit() {
    m_limitSeconds->setText(
        ThermFields::secondsText(ThermFields::seconds(FanFields::sliderByte(m_limit->value()))));
}

// The button's caption is the only record of whether monitoring is on, so the texts compared and
// set here must stay identical to the one given in buildControls.
void THERMFRM::StartCMD_Click() {
    if (m_start->text() == QLatin1String("Start")) {
        const zaltxt::ZALTXTProxy box(m_count);
        const double delay = box.Value();
        // The shortest interval applies here as it does to a confirmed delay.
        if (delay < ThermFields::MinimumInterval)
            box.setValue(ThermFields::MinimumInterval);
        m_start->setText(QStringLiteral("Stop"));
        // The delay was read before the box was corrected, but interval applies the same minimum:
        // an entry of 10 puts 23 in the box and also starts the timer at 23 ms. The first reading
        // comes after one full interval, not at once.
        m_timer->start(ThermFields::interval(delay));
    } else {
        m_start->setText(QStringLiteral("Start"));
        m_timer->stop();
    }
}

void THERMFRM::assertionCountUpdate(const QString& text) {
    // Text that does not start with a number counts as 0 and so ends at the minimum, as a negative
    // delay does: "abc" and "-5" both give 23 ms, while "500" gives 500.
    const double delay = TempFields::leadingDecimal(text).value_or(0);
    if (delay < ThermFields::MinimumInterval)
        zaltxt::ZALTXTProxy(m_count).setValue(ThermFields::MinimumInterval);
    // A running timer counts the new interval from now; a stopped one keeps waiting for Start.
    m_timer->setInterval(ThermFields::interval(delay));
    if (m_timer->isActive())
        m_timer->start();
}

void THERMFRM::tick() {
    // A failed read plots nothing: the chart shows only counts the chip gave.
    showRead([] { return ReadByte(deviceAddress(), ThermStatus); },
             [this](uint8_t status) {
                 m_strip->addPoint(ThermFields::seconds(status), 0);
                 // The limit is taken from the slider, which saves a second transfer per tick.
                 // Both points are added in the same callback, so a failed status read leaves out
                 // the pair and not just one trace.
                 m_strip->addPoint(ThermFields::seconds(FanFields::sliderByte(m_limit->value())), 1);
             });
}

// Reached only when the window is off the bus. A close during a transfer hides the window first,
// and ticks are ignored while it is closing; leaveBus then closes the frame again and control
// arrives here. The timer is stopped before the base class handles the close, so no further tick
// starts a read.
void THERMFRM::closeIdle(QCloseEvent* event) {
    m_timer->stop();
    SettingsWindow::closeIdle(event);
}

} // namespace settings
