#pragma once

#include "fancontrol/common/afccontrols.h"

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QRect>
#include <QString>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QWidget;

namespace instruments {
class GSlider;
}

namespace fancontrol {

class TwipsCanvas;
class TwipsLabel;
class TwipsLine;

// The colours of the fan control windows' graphs.
namespace colours {
inline const QColor DarkRed(192, 0, 0);
inline const QColor DarkBlue(0, 0, 192);
inline const QColor Red(255, 0, 0);
inline const QColor Blue(0, 0, 255);
inline const QColor Green(0, 128, 0);
inline const QColor Reading(0, 192, 0); // the present temperature and duty
inline const QColor Purple(192, 0, 192);
inline const QColor Teal(0, 128, 128);
inline const QColor Grey(128, 128, 128);
} // namespace colours

// The pieces the fan control windows' designs are laid out from; places and sizes in twips.
namespace parts {

inline constexpr char SliderTip[] = "Slide this to adjust the Fan Speed";

// The widget's font at another size.
QFont smallFont(const QWidget* w, double points);
// The graphs' bold fixed-pitch caption font.
QFont terminalFont(double points = 6);

// A slider over 0..max; without a value it keeps the one it starts with.
instruments::GSlider* slider(QWidget* parent, const QString& name, QRect twips, double max,
                             std::optional<double> value, const QString& toolTip = QLatin1String(SliderTip));
// The fan behaviour lists' serif font.
QFont serifListFont();
// A fan behaviour list: the behaviours, none chosen, shown greyed unless enabled, with the caption
// before it as its buddy.
QComboBox* fanBehaviorList(QWidget* parent, int index, QLabel* caption, QRect twips, bool enabled,
                           const std::optional<QFont>& font, const QString& toolTip = {});
// A check box in the small font, one row high.
QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                    int width);
// A plain area filled with a colour.
QWidget* filled(QWidget* parent, const QString& name, const QColor& color, QRect twips);
// A line of a graph.
TwipsLine* line(TwipsCanvas* canvas, const QString& name, QLineF twips, const QColor& color, int width,
                Qt::PenStyle style, bool visible = true);
// A caption at a place; without a font it keeps its parent's.
TwipsLabel* label(QWidget* parent, const QString& name, const QString& caption, QRectF twips,
                  const QColor& color, const std::optional<QFont>& font,
                  std::optional<Qt::Alignment> alignment);

// The first-family windows without a curve per tab (the advanced and the Dynamic Tmin window):

// The "Measured Temp/PWM" frame at the window's top left, with each channel's temperature and each
// output's duty label in the reading colours.
QGroupBox* measuredFrame(QWidget* window, AfcControls& controls, const QFont& labelFont,
                         std::optional<Qt::Alignment> alignment);
// Channel tab c of TempTab: the channel's seven sliders one under the other, then its
// copy-to-operating-point and dynamic Tmin boxes. Gives the page.
QWidget* channelTab(AfcControls& controls, int c);
// Fan tab f of FanTab: the Min and Max PWM sliders, the fan behaviour caption with the boxes of
// the driving channels, the list and the switch-off box.
struct FanTabDesign {
    QString behaviorCaption;
    int listHeight;
    QFont listFont;
};
void fanTab(AfcControls& controls, int f, const FanTabDesign& design);

} // namespace parts

} // namespace fancontrol
