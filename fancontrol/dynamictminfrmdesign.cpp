// The controls of the Dynamic Tmin window, as laid out in its design.
#include "fancontrol/common/afctexts.h"
#include "fancontrol/common/designparts.h"
#include "fancontrol/common/tabcontrol.h"
#include "fancontrol/common/twipscanvas.h"
#include "fancontrol/dynamictminfrm.h"
#include "platform/instruments/gslider.h"
#include "platform/instruments/strip.h"

#include <QGroupBox>

namespace fancontrol {

namespace {

const char* const ZoomTip = "Drag the arrows at the edges of this graph to zoom in and out";

// The rectangle is in twips relative to the parent, so a strip on a tab page is placed from the
// page's corner.
instruments::Strip* strip(QWidget* parent, const QString& name, const QString& title,
                          const QStringList& captions, QRect twips) {
    auto* s = new instruments::Strip(title, captions, parent);
    s->setObjectName(name);
    s->setToolTip(QLatin1String(ZoomTip));
    TwipsCanvas::place(s, twips.x(), twips.y(), twips.width(), twips.height());
    return s;
}

} // namespace

// Creates each tab control before its pages, because the page builders receive only m_controls and
// reach the tab control through it. Neighbouring areas overlap by 15 twips: the channel tabs start
// at 1680 and end at 1680 + 3975 = 5655, while the fan tabs start at 5640 and end at 7575, inside
// the window height of 7650.
void DynamicTminFRM::buildDesign() {
    m_own.Strip1 = strip(this, QStringLiteral("Strip1"), QStringLiteral("PWM Output"),
                         {QStringLiteral("PWM 1"), QStringLiteral("PWM 2"), QStringLiteral("PWM 3")},
                         QRect(2280, 0, 5775, 1695));
    m_own.Frame1 = parts::measuredFrame(this, m_controls, parts::terminalFont(), std::nullopt);

    m_controls.TempTab = new TabControl(this, QStringLiteral("TempTab"), 360);
    TwipsCanvas::place(m_controls.TempTab, 0, 1680, 8055, 3975);
    for (int c = 0; c < 3; ++c)
        buildTempTab(c);
    // Chosen once all three pages exist. The constructor connects the Click handler only later, so
    // this choice starts no reading of the chip.
    m_controls.TempTab->setTab(0);

    m_controls.FanTab = new TabControl(this, QStringLiteral("FanTab"), 360);
    TwipsCanvas::place(m_controls.FanTab, 1200, 5640, 5775, 1935);
    for (int f = 0; f < 3; ++f)
        parts::fanTab(m_controls, f, {QStringLiteral("Fab Behavior:"), 285, parts::serifListFont()});
    m_controls.FanTab->setTab(0);
}

// Only the first page gets a strip, so TempFanStrip is a single pointer and stays null until that
// page is built.
void DynamicTminFRM::buildTempTab(int c) {
    QWidget* page = parts::channelTab(m_controls, c);
    if (c == 0)
        m_own.TempFanStrip = strip(page, QStringLiteral("TempFanStrip_0"), QStringLiteral("Temperature"),
                                   {QStringLiteral("Internal"), QStringLiteral("External 1"),
                                    QStringLiteral("External 2"), QStringLiteral("Fan1"),
                                    QStringLiteral("Fan2"), QStringLiteral("Fan3"), QStringLiteral("Fan4")},
                                   QRect(2160, 480, 5775, 3255));
}

} // namespace fancontrol
