/*
 * Joins the graph and its two groups of sliders to a window with fan tabs. The graph and both
 * groups work on the one m_controls of the window, so a control stored there is seen by all three.
 * A derived window first fills the controls, partly through buildTabFoot, and then calls
 * connectTabControls, which takes the pointers as they are at that moment.
 */
#include "fancontrol/common/firstfamilytabwindow.h"

#include "fancontrol/common/controlwiring.h"
#include "fancontrol/common/designparts.h"
#include "fancontrol/common/tabcontrol.h"
#include "fancontrol/common/twipscanvas.h"
#include "model/globals.h"
#include "platform/winui/indexedname.h"

#include <QCheckBox>
#include <QLabel>

namespace fancontrol {

// m_graph has to stay declared before the two slider groups: members are constructed in the order
// of declaration, and both groups are handed a reference to it.
FirstFamilyTabWindow::FirstFamilyTabWindow(const char* name, const Appearance& look,
                                           const AfcVariant& variant, PwmSliders::Curves curves)
    : AfcTabWindow(name, look), m_graph(m_controls, variant),
      m_temperatureSliders(m_controls, m_graph, *this), m_pwmSliders(m_controls, m_graph, *this, curves) {}

FirstFamilyTabWindow::~FirstFamilyTabWindow() = default;

void FirstFamilyTabWindow::connectTabControls() {
    wireSliders(*this, m_controls, m_temperatureSliders, m_pwmSliders);
    // t is captured by value, so each box still reports its own tab after the loop has ended.
    for (int t = 0; t < 3; ++t)
        onChoice(*this, m_controls.EnableDynamicTminCHK[static_cast<std::size_t>(t)], &QCheckBox::toggled,
                 [this, t] { EnableDynamicTminCHK_Click(t); });
    // Click comes only after the new page is shown, so the sliders are loaded for the tab now in
    // view. A tab set by the program causes no load here.
    onBusEvent(m_controls.FanTab, &TabControl::Click, [this] { LoadSlidersFromDevice(); });
    readOnTicks();
}

void FirstFamilyTabWindow::openTabs(const std::array<int, 3>& behaviors) {
    SetControlBackColors();
    m_graph.SetGraphGeometry();
    IntTemp().ReadUpdateTempRange();
    forceFanBehaviors(behaviors);
}

void FirstFamilyTabWindow::buildTabFoot(int tab, TwipsCanvas* frame, const TabFoot& foot) {
    const auto t = static_cast<std::size_t>(tab);
    auto* box = new QCheckBox(QStringLiteral("Enable Dynamic tmin"), frame);
    box->setObjectName(winui::indexedName("EnableDynamicTminCHK", tab));
    const QFont small = parts::smallFont(box, 7);
    box->setFont(small);
    // As wide as the frame allows, so that the caption shows on one line.
    TwipsCanvas::place(box, 6000, 5760, 1860, 495);
    m_controls.EnableDynamicTminCHK[t] = box;

    auto* behaviorLabel = new QLabel(QStringLiteral("Fan Behavior:"), frame);
    // The caption has a number of its own, labelIndex, while the box and the list are named and
    // stored by tab.
    behaviorLabel->setObjectName(winui::indexedName("Label2", foot.labelIndex));
    behaviorLabel->setWordWrap(true);
    behaviorLabel->setFont(small);
    TwipsCanvas::place(behaviorLabel, 120, 5760, foot.labelWidth, 495);

    m_controls.FanBehaviorCOMBO[t] = parts::fanBehaviorList(
        frame, tab, behaviorLabel, QRect(840, 5880, 5055, 285), false, foot.listFont, foot.listTip);
}

} // namespace fancontrol
