/*
 * Builds one tab page per temperature channel with the chip-wide controls below, reads the chip
 * into them and writes the user's changes back. RefreshControls reads the page on show and the two
 * chip-wide values through showRead; the list and box handlers send a change out through
 * writeSetting, which restores the last shown value when a read fails. The offset box is a hosted
 * control outside that scheme, so showOffset and offsetEntered keep its last good text in
 * m_offsetShown themselves. Choosing a new resolution makes the offset be read again.
 */
#include "settings/temperaturesettings46frm.h"

#include "controls/textbox/zaltxtids.h"
#include "controls/textbox/zaltxtproxy.h"
#include "model/features.h"
#include "model/globals.h"
#include "platform/controlmodel/control.h"
#include "platform/controlmodel/controlhost.h"
#include "platform/controlmodel/dispatch.h"
#include "platform/controlmodel/propertybag.h"
#include "platform/winui/indexedname.h"
#include "settings/tempfields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace settings {

namespace {
constexpr int Decimal2 = 2;
} // namespace

// The order matters. The handlers need the control pointers that buildControls fills, and
// connecting them afterwards means the selection changes made while filling the lists reach no
// handler. fixSize comes last because it measures the finished layout.
TemperatureSettings46FRM::TemperatureSettings46FRM() : TemperatureWindow(Name) {
    buildControls();
    wireHandlers();
    fixSize(design().widthTwips, design().heightTwips);
}

void TemperatureSettings46FRM::buildControls() {
    // The tab comes first, since page(k) in the loop below takes its pages from it.
    makeTempTab(this, QStringLiteral("Temperature channel select tab."));

    static const char* const Names[] = {"local", "remote 1", "remote 2"};
    static const char* const SmoothingTips[] = {
        "Temperature smoothing time for local temperature channel",
        "Temperature smoothing time for remote 1 temperature channel",
        "Temperature smoothing time for remote 2  temperature channel"};
    static const char* const OffsetTips[] = {"Local temperature error offset.",
                                             "Remote 1 temperature error offset.",
                                             "Remote 2 temperature error offset."};
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8.25);
    for (int k = 0; k < Channels; ++k) {
        const auto i = static_cast<size_t>(k);
        const QString name = QLatin1String(Names[k]);
        auto* frame = new QFrame(page(k));
        frame->setObjectName(winui::indexedName("Frame1", k));
        frame->setFrameShape(QFrame::NoFrame);

        auto* smoothingLabel = new QLabel(QStringLiteral("Temperature Smoothing time"), frame);
        smoothingLabel->setObjectName(winui::indexedName("Label3", k));
        m_smoothing[i] = new QComboBox(frame);
        m_smoothing[i]->setObjectName(winui::indexedName("PWMRampUpSpeedCOMBO", k));
        m_smoothing[i]->addItems(TempFields::smoothingEntries());
        // Adding entries to an empty list selects the first one. Clearing the selection keeps the
        // list from showing a smoothing time that was never read.
        m_smoothing[i]->setCurrentIndex(-1);
        m_smoothing[i]->setToolTip(QLatin1String(SmoothingTips[k]));
        m_smoothingOn[i] = new QCheckBox(QStringLiteral("Enable Temperature Smoothing"), frame);
        m_smoothingOn[i]->setObjectName(winui::indexedName("ImprovedAcousticRampUpCHK", k));
        m_smoothingOn[i]->setToolTip(QStringLiteral("Enable %1 temp temperature smoothing.").arg(name));
        m_slow[i] = new QCheckBox(QStringLiteral("Slow - Increases smoothing X4"), frame);
        m_slow[i]->setObjectName(winui::indexedName("SlowBitCHK", k));
        m_slow[i]->setToolTip(QStringLiteral("Increase temperature smoothing on %1 channel X4.").arg(name));
        m_mask[i] = new QCheckBox(QStringLiteral("Mask External Interrupt"), frame);
        m_mask[i]->setObjectName(winui::indexedName("MaskInterrupt", k));
        m_mask[i]->setToolTip(QStringLiteral("Mask %1 temp SMBAlert.").arg(name));

        auto* offsetLabel = new QLabel(QStringLiteral("Temperature Offset:"), frame);
        offsetLabel->setObjectName(winui::indexedName("Label1", k));
        // The starting properties have to be in the bag before createControl is called, as the bag
        // is handed over with that call.
        cm::PropertyBag bag;
        bag.write(QStringLiteral("NumberBase"), Decimal2, 0);
        bag.write(QStringLiteral("Text"), QStringLiteral("0"), QStringLiteral("Text1"));
        bag.write(QStringLiteral("Font"), arial, QFont());
        auto* hostFrame = new QWidget(frame);
        // Each box lives in a holder of its own on its tab.
        auto* host = new cm::ControlHost(hostFrame);
        m_offset[i] = host->createControl(QLatin1String(zaltxt::ids::ProgId),
                                          winui::indexedName("TemperatureOffsetTXT", k), &bag);
        m_offset[i]->setPlacement(0, 0, 1095, 285);
        m_offset[i]->setExtenderToolTip(QLatin1String(OffsetTips[k]));
        // The holder has no layout of its own and so gives the grid no size to work with. Fixing
        // it at the control's size keeps the grid from squeezing or stretching it.
        hostFrame->setFixedSize(m_offset[i]->size());

        auto* grid = new QGridLayout(frame);
        grid->addWidget(smoothingLabel, 0, 0);
        grid->addWidget(m_smoothing[i], 1, 0);
        grid->addWidget(m_smoothingOn[i], 2, 0);
        grid->addWidget(m_slow[i], 3, 0);
        grid->addWidget(m_mask[i], 0, 1);
        grid->addWidget(offsetLabel, 1, 1);
        grid->addWidget(hostFrame, 2, 1, Qt::AlignLeft);
        grid->setRowStretch(4, 1);
        // The frame is the page's only content, so the page's own margins are dropped and the
        // frame's grid supplies the spacing.
        auto* pageLayout = new QVBoxLayout(page(k));
        pageLayout->setContentsMargins(0, 0, 0, 0);
        pageLayout->addWidget(frame);
    }

    m_resolution = new QComboBox(this);
    m_resolution->setObjectName(QStringLiteral("TempOffsetResolutionCOMBO"));
    m_resolution->setEditable(true);
    // Text typed into the editable list must not become a third entry: resolutionChosen and
    // RefreshControls rely on index 0 being 1C and index 1 being 0.5C.
    m_resolution->setInsertPolicy(QComboBox::NoInsert);
    m_resolution->addItems(
        {QStringLiteral("Temp offset resolution = 1C"), QStringLiteral("Temp offset resolution = 0.5C")});
    m_resolution->setCurrentIndex(-1);
    m_resolution->setToolTip(QStringLiteral("Set the resolution of the offset erro register."));
    m_averaging = new QCheckBox(QStringLiteral("Enable ADC Averaging"), this);
    m_averaging->setObjectName(QStringLiteral("AveragingCHK_0"));
    m_averaging->setToolTip(QStringLiteral("Enable ADC averaging/smoothing."));
    m_refresh = new QPushButton(QStringLiteral("Refresh"), this);
    m_refresh->setObjectName(QStringLiteral("RefreshCMD"));
    m_refresh->setToolTip(QStringLiteral("Refresh this form."));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tempTab());
    auto* below = new QHBoxLayout;
    below->addWidget(m_resolution, 1);
    below->addWidget(m_averaging);
    below->addWidget(m_refresh);
    layout->addLayout(below);
}

void TemperatureSettings46FRM::wireHandlers() {
    for (int k = 0; k < Channels; ++k) {
        const auto i = static_cast<size_t>(k);
        // The handlers outlive this loop, so they capture the control pointer and k by value. The
        // inner write lambda may capture by reference because writeSetting runs it before
        // returning.
        QComboBox* smoothing = m_smoothing[i];
        onBusEvent(smoothing, &QComboBox::currentIndexChanged, [this, k, smoothing](int index) {
            // Index -1 means that nothing is selected; it is no smoothing time and must not reach
            // the chip.
            if (index >= 0)
                writeSetting(smoothing, index,
                             [&] { features::temperatureOptions(k).SetTempRampupTime(index); });
        });
        QCheckBox* smoothingOn = m_smoothingOn[i];
        onBusEvent(smoothingOn, &QCheckBox::toggled, [this, k, smoothingOn](bool on) {
            writeSetting(smoothingOn, on, [&] { features::temperatureOptions(k).SetEnableSlowTempRamp(on); });
        });
        QCheckBox* slow = m_slow[i];
        onBusEvent(slow, &QCheckBox::toggled, [this, k, slow](bool on) {
            writeSetting(slow, on, [&] { features::temperatureOptions(k).SetSlowBit(on); });
        });
        QCheckBox* mask = m_mask[i];
        onBusEvent(mask, &QCheckBox::toggled, [this, k, mask](bool on) {
            writeSetting(mask, on, [&] { features::temperature(k).SetMaskInterrupt(on); });
        });
        // Enter in the box: while another operation waits on the bus, the text entered runs after it.
        cm::connectEvent(m_offset[i], QStringLiteral("Update"), this, [this, k](cm::EventArgs& args) {
            // The text is copied out of the event's arguments now, because the queued call may run
            // after the event is over and the box may show something else by then.
            const QString text = args.value(0).toString();
            queueOnBus(QStringLiteral("offset %1").arg(k), [this, k, text] { offsetEntered(k, text); });
        });
        m_offsetShown[i] = zaltxt::ZALTXTProxy(m_offset[i]).Text();
    }
    // The resolution list goes through resolutionChosen and not straight to writeSetting, since a
    // successful change also requires the offset to be shown again.
    onBusEvent(m_resolution, &QComboBox::currentIndexChanged, [this](int index) {
        if (index >= 0)
            resolutionChosen(index);
    });
    onBusEvent(m_averaging, &QCheckBox::toggled,
               [this](bool on) { writeSetting(m_averaging, on, [&] { IntTempEx().SetAveragingOn(on); }); });
    onBusEvent(m_refresh, &QPushButton::clicked, [this] { RefreshControls(); });
    // Only the page on show is read, so changing tabs has to refresh: the newly shown page may be
    // empty or hold older values.
    onBusEvent(tempTab(), &QTabWidget::currentChanged, [this] { RefreshControls(); });
    onBusEvent(tempTab(), &QTabWidget::tabBarDoubleClicked, [this] { RefreshControls(); });
}

void TemperatureSettings46FRM::loadFromChip() {
    RefreshControls();
}

void TemperatureSettings46FRM::RefreshControls() {
    // Each value is read just before its control is set; one whose read failed keeps what it
    // showed, and so writes nothing back.
    const int t = tempTab()->currentIndex();
    // The tab widget gives -1 when it has no current page. Such an index skips the channel's reads
    // and never reaches the arrays, while the chip-wide values below are still read.
    if (isChannel(t)) {
        const auto i = static_cast<size_t>(t);
        Temp46& o = features::temperatureOptions(t);
        Temperature& ch = features::temperature(t);
        // Each setting has a showRead of its own, so one failed read does not stop the others from
        // being shown.
        showRead([&] { return o.TempRampupTime(); }, [&](int v) { showSetting(m_smoothing[i], v); });
        showRead([&] { return o.EnableSlowTempRamp(); }, [&](bool v) { showSetting(m_smoothingOn[i], v); });
        showRead([&] { return o.SlowBit(); }, [&](bool v) { showSetting(m_slow[i], v); });
        showRead([&] { return ch.MaskInterrupt(); }, [&](bool v) { showSetting(m_mask[i], v); });
        showOffset(t);
    }
    showRead([] { return ExtTemp1Ex().AveragingOn(); }, [&](bool v) { showSetting(m_averaging, v); });
    // 1.0 selects index 0 and any other value index 1, the reverse of the mapping in
    // resolutionChosen.
    showRead([] { return IntTemp().OffsetResolution(); },
             [&](double v) { showSetting(m_resolution, v == 1.0 ? 0 : 1); });
}

// The text is taken back from the box after setValue, so m_offsetShown holds the box's own form of
// the number and a later restore shows exactly the same text.
void TemperatureSettings46FRM::showOffset(int k) {
    if (!isChannel(k))
        return;
    const auto i = static_cast<size_t>(k);
    const zaltxt::ZALTXTProxy box(m_offset[i]);
    if (showRead([&] { return features::temperature(k).TemperatureOffset(); },
                 [&](double v) { box.setValue(v); }))
        m_offsetShown[i] = box.Text();
    else
        box.setText(m_offsetShown[i]); // the offset read failed: what the box showed before
}

// Index 0 writes 1.0 and index 1 writes 0.5. When the write fails, writeSetting has already put
// the list back, and the offset on show is left alone because it still belongs to the old
// resolution. The offset itself is only read again here, not written.
void TemperatureSettings46FRM::resolutionChosen(int index) {
    // The new resolution first, so that the shown offset is read at it.
    if (writeSetting(m_resolution, index, [&] { IntTemp().SetOffsetResolution(index == 0 ? 1.0 : 0.5); }))
        showOffset(tempTab()->currentIndex());
}

// Runs from the bus queue, so k is the channel whose box was used, even if another tab is on show
// by now. It does by hand for the text box what writeSetting does for lists and boxes.
void TemperatureSettings46FRM::offsetEntered(int k, const QString& text) {
    if (!isChannel(k))
        return;
    const auto i = static_cast<size_t>(k);
    const zaltxt::ZALTXTProxy box(m_offset[i]);
    // What the user entered, over anything a refresh showed while it waited.
    if (box.Text() != text)
        box.setText(text);
    // A text that starts with no number writes nothing; the box shows the chip's offset again.
    const std::optional<double> offset = TempFields::leadingDecimal(text);
    // Text such as "abc" ends here: the chip is read, not written, and the entry is replaced by
    // the offset it holds.
    if (!offset) {
        showOffset(k);
        return;
    }
    // The check must exist before the call below, so that it covers the reads made during that
    // call. On success the entered text stays as typed and becomes the text to fall back to; the
    // chip's offset is not read back until the next showOffset.
    const shell::ReadCheck check;
    features::temperature(k).SetTemperatureOffset(*offset);
    // Its resolution read failed: nothing was written, and the box shows what it showed before.
    if (check.failed())
        box.setText(m_offsetShown[i]);
    else
        m_offsetShown[i] = box.Text();
}

} // namespace settings
