// The controls of the Dynamic Tmin window, as laid out in its design.
#include "fancontrol/afctexts.h"
#include "fancontrol/designparts.h"
#include "fancontrol/dynamictminfrm.h"
#include "fancontrol/tabcontrol.h"
#include "fancontrol/twipscanvas.h"
#include "platform/instruments/gslider.h"
#include "platform/instruments/strip.h"
#include "platform/winui/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QTimer>

namespace fancontrol {

namespace {

// By channel: the reading labels of the measured frame.
const std::array<QColor, 3> Reading = {QColor(255, 0, 0), QColor(0, 192, 0), QColor(0, 0, 255)};

const char* const ZoomTip = "Drag the arrows at the edges of this graph to zoom in and out";

using parts::checkBox;
using parts::filled;
using parts::indexed;
using parts::smallFont;
using parts::terminalFont;

// Joins the prefix and channel into the name, so "TMINSlider" and 2 give "TMINSlider_2", and
// requires a starting value, which parts::slider leaves optional.
instruments::GSlider* slider(QWidget* parent, const char* name, int index, QRect twips, double max,
                             double value) {
    return parts::slider(parent, indexed(name, index), twips, max, value);
}

instruments::Strip* strip(QWidget* parent, const QString& name, const QString& title,
                          const QStringList& captions, QRect twips) {
    auto* s = new instruments::Strip(title, captions, parent);
    s->setObjectName(name);
    s->setToolTip(QLatin1String(ZoomTip));
    TwipsCanvas::place(s, twips.x(), twips.y(), twips.width(), twips.height());
    return s;
}

} // namespace

// Creates the controls and stores their pointers in m_own and in m_controls, the kind of set
// wireSliders works on. It must run before wireSliders, which takes the slider pointers and their
// object names as they are at that moment.
void DynamicTminFRM::buildDesign() {
    setWindowTitle(QStringLiteral("Dynamic Tmin"));
    // Changing the flags hides a window that is already on screen, so this belongs before the
    // first show.
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setFixedSize(winui::twipsToPixels(WidthTwips), winui::twipsToPixels(HeightTwips));

    // Starts at 2280, right of the 2175 wide measured frame, and ends at 2280 + 5775 = 8055, level
    // with the right edge of the temperature tabs.
    m_own.Strip1 = strip(this, QStringLiteral("Strip1"), QStringLiteral("PWM Output"),
                         {QStringLiteral("PWM 1"), QStringLiteral("PWM 2"), QStringLiteral("PWM 3")},
                         QRect(2280, 0, 5775, 1695));
    buildMeasuredFrame();

    m_own.TempTab = new TabControl(this, QStringLiteral("TempTab"), 360);
    TwipsCanvas::place(m_own.TempTab, 0, 1680, 8055, 3975);
    for (int c = 0; c < 3; ++c)
        buildTempTab(c);
    m_own.TempTab->setTab(0);

    m_controls.FanTab = new TabControl(this, QStringLiteral("FanTab"), 360);
    TwipsCanvas::place(m_controls.FanTab, 1200, 5640, 5775, 1935);
    for (int f = 0; f < 3; ++f)
        buildFanTab(f);
    m_controls.FanTab->setTab(0);

    // Ticks every 200 ms once started; building the design does not start it.
    m_mainTimer = new QTimer(this);
    m_mainTimer->setObjectName(QStringLiteral("MainTimer"));
    m_mainTimer->setInterval(200);
}

// Gives each channel two rows 240 twips apart, with 480 from channel to channel: temperatures at
// 240, 720 and 1200, PWM at 480, 960 and 1440. The last row ends at 1440 + 255 = 1695, exactly the
// frame's height, so another row needs a taller frame.
void DynamicTminFRM::buildMeasuredFrame() {
    auto* frame = new QGroupBox(QStringLiteral("Measured Temp/PWM"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFont(smallFont(this, 7));
    TwipsCanvas::place(frame, 0, 0, 2175, 1695);
    m_own.Frame1 = frame;
    for (int i = 0; i < 3; ++i) {
        const auto u = static_cast<std::size_t>(i);
        const auto reading = [&](const char* name, const char* caption, int top) {
            auto* l = new TwipsLabel(frame, indexed(name, i), QLatin1String(caption));
            l->setFont(terminalFont());
            l->setForeColor(Reading[u]);
            l->setPlace(120, static_cast<float>(top), 1935, 255);
            return l;
        };
        m_controls.CurrentTempLBL[u] = reading("CurrentTempLBL", "Current Temp (XC)", 240 + 480 * i);
        m_controls.CurrentPWMLBL[u] = reading("CurrentPWMLBL", "Current PWM (X%)", 480 + 480 * i);
    }
}

// Stacks the channel's sliders in the same order as TemperatureSliderOrder. Rows are 360 apart but
// 375 high, so neighbours overlap by 15 twips; the last ends at 2520 + 375 = 2895, just above the
// check boxes at 3000.
void DynamicTminFRM::buildTempTab(int c) {
    static constexpr std::array<const char*, 3> Captions = {"Local", "Ext1", "Ext2"};
    const auto u = static_cast<std::size_t>(c);
    QWidget* page = m_own.TempTab->addTab(QLatin1String(Captions[u]));
    const auto at = [](int top) { return QRect(120, top, 1935, 375); };
    AfcControls& k = m_controls;
    // The top of 255 is only a starting one: setTemperatureTops lowers it to 254 when the offset
    // coding is not in force.
    k.MaxTempLimitSlider[u] = slider(page, "MaxTempLimitSlider", c, at(360), 255, 0);
    k.MinTempLimitSlider[u] = slider(page, "MinTempLimitSlider", c, at(720), 255, 0);
    k.OpPointSlider[u] = slider(page, "OpPointSlider", c, at(1080), 255, 0);
    k.TMINSlider[u] = slider(page, "TMINSlider", c, at(1440), 255, 100);
    k.TTHERMSlider[u] = slider(page, "TTHERMSlider", c, at(1800), 255, 250);
    // This slider and the next are written as whole numbers 0 to 15, not as temperatures, so
    // setTemperatureTops leaves their tops alone.
    k.TRangeSlider[u] = slider(page, "TRangeSlider", c, at(2160), 15, 15);
    k.THYSTSlider[u] = slider(page, "THYSTSlider", c, at(2520), 15, 10);
    m_own.CopyOpPtCHK[u] =
        checkBox(page, indexed("CopyOpPtCHK", c), QStringLiteral("Copy to OpPt"), 120, 3000, 1935);
    k.EnableDynamicTminCHK[u] = checkBox(page, indexed("EnableDynamicTminCHK", c),
                                         QStringLiteral("Enable Dynamic tmin"), 120, 3240, 1935);
    // One strip carries the traces of all three channels, so it is made once, on the first page;
    // m_own keeps a single pointer, which a strip per page would overwrite.
    if (c == 0)
        m_own.TempFanStrip = strip(page, QStringLiteral("TempFanStrip_0"), QStringLiteral("Temperature"),
                                   {QStringLiteral("Internal"), QStringLiteral("External 1"),
                                    QStringLiteral("External 2"), QStringLiteral("Fan1"),
                                    QStringLiteral("Fan2"), QStringLiteral("Fan3"), QStringLiteral("Fan4")},
                                   QRect(2160, 480, 5775, 3255));
}

// Tab captions count from 1, while array places and object names count from 0: f = 0 makes the tab
// "PWM 1" holding MinPWMSlider_0.
void DynamicTminFRM::buildFanTab(int f) {
    const auto u = static_cast<std::size_t>(f);
    QWidget* page = m_controls.FanTab->addTab(QStringLiteral("PWM %1").arg(f + 1));
    m_controls.MinPWMSlider[u] = slider(page, "MinPWMSlider", f, QRect(120, 360, 2535, 375), 255, 50);
    m_controls.MaxPWMSlider[u] = slider(page, "MaxPWMSlider", f, QRect(3000, 360, 2535, 375), 255, 200);

    // Made before the list, because fanBehaviorList makes the list this label's buddy.
    auto* behaviorLabel = new QLabel(QStringLiteral("Fab Behavior:"), page);
    behaviorLabel->setObjectName(indexed("Label2", f));
    behaviorLabel->setFont(smallFont(page, 7));
    TwipsCanvas::place(behaviorLabel, 120, 720, 1035, 240);
    // The squares are 135 wide but start 120 apart, at 1200, 1320 and 1440, so neighbours overlap
    // by 15 twips and leave no gap.
    m_own.RedBox[u] = filled(page, indexed("RedBox", f), QColor(255, 192, 192), QRect(1200, 765, 135, 135));
    m_own.GreenBox[u] =
        filled(page, indexed("GreenBox", f), QColor(192, 255, 192), QRect(1320, 765, 135, 135));
    m_own.BlueBox[u] = filled(page, indexed("BlueBox", f), QColor(192, 255, 255), QRect(1440, 765, 135, 135));

    m_controls.FanBehaviorCOMBO[u] = parts::fanBehaviorList(
        page, f, behaviorLabel, QRect(120, 960, 5535, 285), true, parts::serifListFont());

    m_own.AllowPWMOffCHK[u] = checkBox(page, indexed("AllowPWMOffCHK", f),
                                       QStringLiteral("Allow PWM to switch off"), 120, 1320, 2535);
}

} // namespace fancontrol
