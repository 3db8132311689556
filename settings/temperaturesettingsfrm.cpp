/*
 * Shows and changes the dynamic Tmin settings, with one tab page per temperature channel and a
 * chip-wide Vccp box under the tab. RefreshTempControls fills one page and the Vccp box from the
 * chip through showRead, at load and whenever the tab changes. In the other direction, a change in
 * a list or box goes through writeSetting, which runs the chip write and restores the earlier
 * value if a read inside it failed. Both directions share the record of shown values kept by the
 * base class.
 */
#include "settings/temperaturesettingsfrm.h"

#include "model/features.h"
#include "model/globals.h"
#include "platform/instruments/gslider.h"
#include "platform/winui/indexedname.h"
#include "settings/tempfields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace settings {

namespace {} // namespace

// Controls are built before the handlers that point at them, and filling the lists therefore
// triggers no write. SetControlBackColors searches the existing children, so it has to follow
// buildControls, and fixSize measures the result last.
TemperatureSettingsFRM::TemperatureSettingsFRM() : TemperatureWindow(Name) {
    buildControls();
    wireHandlers();
    SetControlBackColors();
    fixSize(design().widthTwips, design().heightTwips);
}

void TemperatureSettingsFRM::buildControls() {
    auto* frame = new QGroupBox(QStringLiteral("Dynamic Tmin Control"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    // The tab belongs to the group box and not to the window itself, and it must exist before
    // page(k) is used below.
    makeTempTab(frame, QStringLiteral("Temperature channel tab."));

    static const char* const CopyCaptions[] = {"Copy L Temp to L OpPoint", "Copy R1 Temp to R1 OpPoint",
                                               "Copy R2 Temp to R2 OpPoint"};
    static const char* const EnableTips[] = {"Enable Dynamic Tmin for Local temperature channel.",
                                             "Enable Dynamic Tmin for remote 1 temperature channel.",
                                             "Enable Dynamic Tmin for remote 2  temperature channel."};
    static const char* const CopyTips[] = {"Enable dynamic operating point for local temp.",
                                           "Enable dynamic operating point for remote 1 temp.",
                                           "Enable dynamic operating point for remote 2  temp."};
    for (int k = 0; k < Channels; ++k) {
        const auto i = static_cast<size_t>(k);
        QWidget* p = page(k);
        auto* tminFrame = new QGroupBox(QStringLiteral("Tmin monitoring/adjustment time"), p);
        tminFrame->setObjectName(winui::indexedName("TminFrame", k));
        auto* decreasing = new QLabel(QStringLiteral("Decreasing"), tminFrame);
        decreasing->setObjectName(winui::indexedName("Label2", k));
        auto* increasing = new QLabel(QStringLiteral("Increasing"), tminFrame);
        increasing->setObjectName(winui::indexedName("Label1", k));
        m_cycle[i] = new QComboBox(tminFrame);
        m_cycle[i]->setObjectName(winui::indexedName("RemoteCycleCOMBO", k));
        m_cycle[i]->addItems(TempFields::cycleEntries());
        // Adding entries selects the first one; clearing it leaves the list empty until a cycle
        // time has been read from the chip.
        m_cycle[i]->setCurrentIndex(-1);
        m_cycle[i]->setToolTip(QStringLiteral("Dyanamic TMin timer."));
        auto* tminLayout = new QGridLayout(tminFrame);
        tminLayout->addWidget(decreasing, 0, 0);
        tminLayout->addWidget(increasing, 0, 1, Qt::AlignRight);
        // The list spans both columns, which puts "Decreasing" over its left end and "Increasing"
        // over its right end.
        tminLayout->addWidget(m_cycle[i], 1, 0, 1, 2);

        m_enableTmin[i] = new QCheckBox(QStringLiteral("Enable Dynamic Tmin Control"), p);
        m_enableTmin[i]->setObjectName(winui::indexedName("EnableTminCHK", k));
        m_enableTmin[i]->setToolTip(QLatin1String(EnableTips[k]));
        m_copyOpPt[i] = new QCheckBox(QLatin1String(CopyCaptions[k]), p);
        m_copyOpPt[i]->setObjectName(winui::indexedName("CopyOpPtCHK", k));
        m_copyOpPt[i]->setToolTip(QLatin1String(CopyTips[k]));

        // The operating point slider and its label are never shown.
        auto* slider = new instruments::GSlider(p);
        // Hidden and left out of the page layout, the slider takes no room. It is still a child of
        // the page, so SetControlBackColors finds it and colours it like a visible one.
        slider->setObjectName(winui::indexedName("OperatingPointSlider", k));
        slider->hide();
        auto* opPoint = new QLabel(QStringLiteral("OpPoint"), p);
        opPoint->setObjectName(winui::indexedName("OpPointLBL", k));
        opPoint->hide();

        auto* pageLayout = new QVBoxLayout(p);
        pageLayout->addWidget(tminFrame);
        pageLayout->addWidget(m_enableTmin[i]);
        pageLayout->addWidget(m_copyOpPt[i]);
        pageLayout->addStretch(1);
    }
    m_vccpLow = new QCheckBox(QStringLiteral("Vccp Low Feature"), frame);
    m_vccpLow->setObjectName(QStringLiteral("VccpLowCHK"));
    m_vccpLow->setToolTip(QStringLiteral("Enable Vccp low feature."));

    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(tempTab());
    frameLayout->addWidget(m_vccpLow);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
}

void TemperatureSettingsFRM::wireHandlers() {
    for (int k = 0; k < Channels; ++k) {
        const auto i = static_cast<size_t>(k);
        QComboBox* cycle = m_cycle[i];
        onBusEvent(cycle, &QComboBox::currentIndexChanged, [this, k, cycle](int index) {
            // An empty selection gives -1, which is not a cycle time and is not written; the
            // entries themselves are written as their index, the first as 0.
            if (index >= 0)
                writeSetting(cycle, index, [&] { features::temperature(k).SetTminCycleTime(index); });
        });
        QCheckBox* enable = m_enableTmin[i];
        // Unticking runs the same path with false. If a read fails during the write, the box
        // returns to its earlier state with its signals blocked, so this handler does not run a
        // second time.
        onBusEvent(enable, &QCheckBox::toggled, [this, k, enable](bool on) {
            writeSetting(enable, on, [&] { features::temperature(k).SetDynamicTminEnabled(on); });
        });
        QCheckBox* copy = m_copyOpPt[i];
        onBusEvent(copy, &QCheckBox::toggled, [this, k, copy](bool on) {
            writeSetting(copy, on, [&] { features::temperature(k).SetCopyTempToOpPt(on); });
        });
    }
    onBusEvent(m_vccpLow, &QCheckBox::toggled,
               [this](bool on) { writeSetting(m_vccpLow, on, [&] { IntTemp().SetVccpLow(on); }); });
    // One page is read at a time, so the page just chosen is filled here; reading it also
    // refreshes the Vccp box.
    onBusEvent(tempTab(), &QTabWidget::currentChanged,
               [this] { RefreshTempControls(tempTab()->currentIndex()); });
}

// Channel 0 is the Local page, the one makeTempTab selects when the tab is built.
void TemperatureSettingsFRM::loadFromChip() {
    RefreshTempControls(0);
}

// An index outside the channels, such as the -1 of a tab without a current page, skips the
// per-channel part before any array is touched.
void TemperatureSettingsFRM::RefreshTempControls(int k) {
    // Each value is read just before its control is set; one whose read failed keeps what it
    // showed, and so writes nothing back.
    if (isChannel(k)) {
        const auto i = static_cast<size_t>(k);
        Temperature& t = features::temperature(k);
        showRead([&] { return t.TminCycleTime(); }, [&](int v) { showSetting(m_cycle[i], v); });
        showRead([&] { return t.DynamicTminEnabled(); }, [&](bool v) { showSetting(m_enableTmin[i], v); });
        showRead([&] { return t.CopyTempToOpPt(); }, [&](bool v) { showSetting(m_copyOpPt[i], v); });
    }
    // This value belongs to the chip and not to a channel, so it stands outside the condition and
    // is read for whatever index was passed.
    showRead([] { return IntTemp().VccpLow(); }, [&](bool v) { showSetting(m_vccpLow, v); });
}

} // namespace settings
