/*
 * Builds one complete board picture from a FrameLayout, with its wiring, labels, toggles and check
 * box. The constructor does nearly all the work, and its order matters because Qt stacks a new
 * child above its siblings. The switch toggles are made first, in the initialiser list, so they
 * are raised again once the wires exist. The frame is the Qt parent of all these widgets and
 * deletes them; the pointers it keeps do not own anything.
 */
#include "board/boardframe.h"

#include "board/boarddrawing.h"
#include "board/switchbyte.h"
#include "platform/instruments/toggle.h"
#include "platform/winui/indexedname.h"
#include "platform/winui/twips.h"

#include <QCheckBox>
#include <QLabel>

namespace board {

using winui::twipsToPixels;

namespace {

// At 96 dots per inch 8.25 points are 11 pixels, and the model caption's 14.25 points are 19.
QFont drawingFont() {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8.25);
    return f;
}

QFont modelFont() {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(14.25);
    f.setBold(true);
    return f;
}

QLabel* makeLabel(const LabelPlace& place, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(place.text), parent);
    label->setObjectName(winui::indexedName("Label1", place.index));
    label->setGeometry(pixelRect(place.rect));
    label->setFont(place.style == LabelStyle::Model ? modelFont() : drawingFont());
    switch (place.style) {
    case LabelStyle::Model:
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        break;
    case LabelStyle::Pin:
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        break;
    case LabelStyle::PinRight:
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case LabelStyle::Box:
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setFrameShape(QFrame::Box);
        label->setAutoFillBackground(true);
        // Background and text use the palette's matching tooltip pair, so both must change
        // together or the caption may become unreadable.
        label->setBackgroundRole(QPalette::ToolTipBase);
        label->setForegroundRole(QPalette::ToolTipText);
        break;
    }
    return label;
}

} // namespace

// makeBank runs while the members are still being initialised. The QFrame base is ready, so the
// toggles can take this as parent, but the heater, check box and label pointers are not set yet
// and makeBank must not use them.
BoardFrame::BoardFrame(const FrameLayout& layout, QWidget* parent)
    : QFrame(parent), m_u3(SwitchU3, makeBank(layout.u3Name, Bank::U3, layout)),
      m_u4(SwitchU4, makeBank(layout.u4Name, Bank::U4, layout)) {
    setObjectName(QLatin1String(layout.name));
    setGeometry(pixelRect(layout.rect));
    setFrameShape(QFrame::NoFrame);

    // The chip's outline first, so that everything else lies on it.
    auto* chip = new QFrame(this);
    chip->setObjectName(QStringLiteral("ChipOutline"));
    chip->setGeometry(pixelRect(layout.chip));
    chip->setFrameShape(QFrame::Box);
    chip->setAutoFillBackground(true);
    chip->setBackgroundRole(QPalette::ToolTipBase);
    // Needed for the toggles from makeBank, which already exist and would otherwise lie under the
    // filled outline; later children land above it anyway.
    chip->lower();

    for (const LinePlace& l : layout.lines) {
        auto* line = new DrawnLine(l.from, l.to, this);
        if (l.name)
            line->setObjectName(QLatin1String(l.name));
    }
    for (const TwipPoint& j : layout.junctions)
        new JunctionDot(j, this);
    for (const LabelPlace& l : layout.labels) {
        QLabel* label = makeLabel(l, this);
        // Without a Model label in the layout m_model stays null; with several the last one wins.
        if (l.style == LabelStyle::Model)
            m_model = label;
    }
    new TransistorPicture(layout.q1Picture, this);
    new TransistorPicture(layout.q2Picture, this);

    // Heater toggles are placed by their top left corner, unlike the bank toggles, which are
    // placed by their centre. The short side is the width, so they stand upright.
    const auto heater = [this](const char* name, TwipPoint at) {
        auto* t = new instruments::Toggle(this);
        t->setObjectName(QLatin1String(name));
        t->setGeometry(twipsToPixels(at.x), twipsToPixels(at.y), ToggleShort, ToggleLong);
        return t;
    };
    m_q1 = heater(layout.q1Name, layout.q1Toggle);
    m_q2 = heater(layout.q2Name, layout.q2Toggle);
    if (layout.q1ToolTip)
        m_q1->setToolTip(QLatin1String(layout.q1ToolTip));
    if (layout.q2ToolTip)
        m_q2->setToolTip(QLatin1String(layout.q2ToolTip));
    // The switch toggles lie above the lines they sit on.
    for (int i = 1; i <= 8; ++i) {
        m_u3.item(i)->raise();
        m_u4.item(i)->raise();
    }

    m_autoCfg =
        new QCheckBox(QStringLiteral("Automatically configure switches when dropdown list changes"), this);
    m_autoCfg->setObjectName(QLatin1String(layout.autoCfgName));
    m_autoCfg->setGeometry(pixelRect(layout.autoCfg));
    m_autoCfg->setFont(drawingFont());
    // Set before anyone outside can connect to the new box, so starting checked triggers no
    // handler.
    m_autoCfg->setChecked(true);
    if (layout.autoCfgToolTip)
        m_autoCfg->setToolTip(QLatin1String(layout.autoCfgToolTip));
}

// Makes all eight toggles of one bank, whether drawn or not, so the bank has no null entries.
// Items count from 1 as in the layout, while the array counts from 0: item 8 is stored at index 7.
std::array<instruments::Toggle*, 8> BoardFrame::makeBank(const char* name, Bank bank,
                                                         const FrameLayout& layout) {
    std::array<instruments::Toggle*, 8> items{};
    for (int i = 1; i <= 8; ++i) {
        auto* t = new instruments::Toggle(this);
        t->setObjectName(winui::indexedName(name, i));
        // An explicit hide also keeps the toggle hidden when the frame is shown later; only a
        // matching layout entry undoes it.
        t->hide(); // a switch the drawing does not use keeps its state out of sight
        for (const TogglePlace& p : layout.toggles) {
            if (p.bank != bank || p.item != i)
                continue;
            // Lying on its side on a horizontal line; upright and shorter on a vertical one.
            const QSize size = p.vertical ? QSize(15, 27) : QSize(ToggleLong, ToggleShort);
            // Turns the centre into a corner: an upright 15 by 27 toggle starts 7 pixels left of
            // its centre and 13 above it.
            t->setGeometry(twipsToPixels(p.centre.x) - size.width() / 2,
                           twipsToPixels(p.centre.y) - size.height() / 2, size.width(), size.height());
            t->show();
        }
        items[static_cast<size_t>(i - 1)] = t;
    }
    return items;
}

void BoardFrame::setHeaters(bool q1, bool q2) {
    m_q1->setValue(q1);
    m_q2->setValue(q2);
}

// The automatic configuration check box is left out, so its enabled state does not follow the
// board controls.
void BoardFrame::setBoardControlsEnabled(bool enabled) {
    m_u3.setEnabled(enabled);
    m_u4.setEnabled(enabled);
    m_q1->setEnabled(enabled);
    m_q2->setEnabled(enabled);
}

} // namespace board
