/*
 * Builds two views of a register and shows one at a time: eight digits with names at the sides, or
 * sixteen digits in two byte frames with descriptions below. Both are created once in the
 * constructor, so switching only changes visibility. Clicks are passed on with the bit number,
 * through a separate signal for each view. Positions are given in twips and become pixels when a
 * widget is placed or a line is drawn. Colours and enabling are applied to both views, which keeps
 * the hidden one in step.
 */
#include "controls/reginfo/bitviews.h"

#include "controls/reginfo/opaque.h"
#include "platform/winui/indexedname.h"
#include "platform/winui/twips.h"

#include <QFrame>
#include <QPainter>

namespace zalreginfo {

using winui::twipsToPixels;

void placeTwips(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

namespace {

QLabel* label(const QString& name, const QString& text, Qt::Alignment align, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    // The caller gives only the horizontal alignment; the text sits at the top.
    l->setAlignment(align | Qt::AlignTop);
    return l;
}

// Labels in the system's caption colour.
void captionColour(QLabel* l) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, p.color(QPalette::Highlight));
    l->setPalette(p);
}

QFrame* digitFrame(const QString& name, QWidget* parent) {
    // Opaque: a new digit repaints its frame, not the views and the window behind it.
    auto* f = new Opaque<QFrame>(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::Box);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

} // namespace

ConnectorFrame::ConnectorFrame(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
}

// Child widgets paint over their parent, so labels and digit frames cover a connector wherever
// they meet it.
void ConnectorFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    for (const QLine& l : m_lines)
        p.drawLine(twipsToPixels(l.x1()), twipsToPixels(l.y1()), twipsToPixels(l.x2()),
                   twipsToPixels(l.y2()));
}

BitViews::BitViews(QWidget* control) : QObject(control) {
    build8(control);
    build16(control);
    // Must follow both build calls, because it uses both frames.
    showWordView(false);
}

void BitViews::build8(QWidget* control) {
    m_frame8 = new ConnectorFrame(QStringLiteral("BitTxtframe"), control);
    placeTwips(m_frame8, 0, 0, 7332, 1120);
    QFrame* digits = digitFrame(QStringLiteral("bitdigitframe"), m_frame8);
    placeTwips(digits, 2520, 120, 2172, 612);
    m_digitFrames << digits;
    for (int k = 0; k < 8; ++k) {
        auto* d = new BitDigit(k, QStringLiteral("bit%1").arg(k), digits);
        // Bit 7 is leftmost at 120 and bit 0 is at 120 + 240 * 7 = 1800. Digits are 252 wide but
        // 240 apart, so neighbours overlap by 12 twips.
        placeTwips(d, 120 + 240 * (7 - k), 120, 252, 492);
        connect(d, &BitDigit::clicked, this, &BitViews::clicked8);
        m_digit8[k] = d;
    }
    // Names of the high nibble to the left, of the low nibble to the right, bit 7 and bit 0 on top.
    static const int tops[4] = {240, 408, 560, 720};
    for (int i = 0; i < 4; ++i) {
        // The first row pairs bits 7 and 0, the last bits 4 and 3.
        const int high = 7 - i, low = i;
        QLabel* h = label(winui::indexedName("bitname", high), QStringLiteral("Bit %1").arg(high),
                          Qt::AlignRight, m_frame8);
        placeTwips(h, 0, tops[i], i == 0 ? 1935 : 1932, i == 0 ? 255 : 252);
        QLabel* l = label(winui::indexedName("bitname", low), QStringLiteral("Bit %1").arg(low),
                          Qt::AlignLeft, m_frame8);
        placeTwips(l, 5280, tops[i], 1932, 252);
        m_names[high] = h;
        m_names[low] = l;
        // Half the label height of 252, so the connectors meet the middle of the names. They stop
        // 20 twips short of the digit frame, which spans 2520 to 4692; moving the frame means
        // changing these ends too.
        const int y = tops[i] + 126;
        m_frame8->addLine(1960, y, 2500, y);
        m_frame8->addLine(4712, y, 5260, y);
    }
}

void BitViews::build16(QWidget* control) {
    m_frame16 = new ConnectorFrame(QStringLiteral("F16BitFrame"), control);
    placeTwips(m_frame16, 0, 0, 7332, 1120);
    QFrame* high = digitFrame(QStringLiteral("Frame3"), m_frame16);
    placeTwips(high, 960, 0, 2175, 600);
    QFrame* low = digitFrame(QStringLiteral("Frame2"), m_frame16);
    placeTwips(low, 4200, 0, 2175, 600);
    m_digitFrames << high << low;
    for (int k = 0; k < 16; ++k) {
        QFrame* frame = k >= 8 ? high : low;
        auto* d = new BitDigit(k, QStringLiteral("Bit%1LBL").arg(k), frame);
        // Positions are relative to the byte's own frame, so bits 15 and 7 both sit at 120 and
        // bits 8 and 0 both at 1800.
        placeTwips(d, 120 + 240 * ((k >= 8 ? 15 : 7) - k), 120, 252, 492);
        connect(d, &BitDigit::clicked, this, &BitViews::clicked16);
        m_digit16[k] = d;
    }
    QLabel* msb = label(QStringLiteral("MSBLbl"), QStringLiteral("MSB"), Qt::AlignRight, m_frame16);
    placeTwips(msb, 0, 240, 855, 255);
    QLabel* dash = label(QStringLiteral("ByteDividerLbl"), QStringLiteral("------------------"),
                         Qt::AlignHCenter, m_frame16);
    placeTwips(dash, 3120, 240, 1095, 255);
    QLabel* lsb = label(QStringLiteral("LSBLbl"), QStringLiteral("LSB"), Qt::AlignLeft, m_frame16);
    placeTwips(lsb, 6480, 240, 855, 255);
    for (QLabel* l : {msb, dash, lsb})
        captionColour(l);

    // One staircase per nibble; a line drops from each digit to its row.
    struct Place {
        int left, top, width;
        Qt::Alignment align;
    };
    // Indexed by bit number, starting with bit 0. Left-aligned entries begin 6 twips before their
    // digit's drop line and right-aligned ones end 21 twips before it. For bit 12 the label ends
    // at -120 + 2025 = 1905 and the line is at 1926. A negative left edge only cuts off the unused
    // start of a right-aligned label.
    static const Place places[16] = {
        {6120, 600, 1575, Qt::AlignLeft},  {5880, 720, 1575, Qt::AlignLeft},
        {5640, 840, 1575, Qt::AlignLeft},  {5400, 960, 1815, Qt::AlignLeft},
        {3120, 960, 2025, Qt::AlignRight}, {3120, 840, 1785, Qt::AlignRight},
        {3120, 720, 1545, Qt::AlignRight}, {3240, 600, 1185, Qt::AlignRight},
        {2880, 600, 1215, Qt::AlignLeft},  {2640, 720, 1575, Qt::AlignLeft},
        {2400, 840, 1815, Qt::AlignLeft},  {2160, 960, 2055, Qt::AlignLeft},
        {-120, 960, 2025, Qt::AlignRight}, {-120, 840, 1785, Qt::AlignRight},
        {-120, 720, 1545, Qt::AlignRight}, {-120, 600, 1305, Qt::AlignRight},
    };
    QFont terminal(QStringLiteral("Terminal"));
    terminal.setPointSizeF(6);
    terminal.setBold(true);
    for (int k = 0; k < 16; ++k) {
        const Place& pl = places[k];
        // Design caption of every description label.
        QLabel* d =
            label(winui::indexedName("BitDescription", k), QStringLiteral("Bit 4"), pl.align, m_frame16);
        d->setFont(terminal);
        placeTwips(d, pl.left, pl.top, pl.width, 135);
        m_descriptions[k] = d;
        // Adds the frame's left edge, the digit's place in it and half the digit's width: bit 12
        // gives 960 + 120 + 720 + 126 = 1926. The values 960 and 4200 repeat the frame positions
        // set above and must change with them.
        const int x = (k >= 8 ? 960 + 120 + 240 * (15 - k) : 4200 + 120 + 240 * (7 - k)) + 126;
        // Runs from the bottom of the digit frames at 600 to the middle of the label, whose height
        // is 135.
        m_frame16->addLine(x, 600, x, pl.top + 67);
    }
    for (int k = 0; k < 16; ++k)
        m_descriptions[k]->raise();
}

void BitViews::showWordView(bool wordView) {
    m_frame16->setVisible(wordView);
    m_frame8->setVisible(!wordView);
}

// Disabling the frames blocks the digits inside without touching their own setting. A digit
// disabled on its own therefore stays disabled when the frames are enabled again.
void BitViews::setClickable(bool clickable) {
    for (QWidget* f : m_digitFrames)
        f->setEnabled(clickable);
}

bool BitViews::clickable() const {
    // One frame can answer for all, since setClickable treats them alike. The result is also false
    // while the control itself is disabled.
    return m_digitFrames.first()->isEnabled();
}

// Overwrites the colour of marked and read-only digits as well, so individual colours have to be
// set after this call.
void BitViews::setAllColours(quint32 ole) {
    for (BitDigit* d : m_digit8)
        d->setForeColor(ole);
    for (BitDigit* d : m_digit16)
        d->setForeColor(ole);
}

} // namespace zalreginfo
