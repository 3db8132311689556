/*
 * Shows one register bit as a large clickable digit and draws the hand cursor it uses. A left
 * press followed by a left release inside the label emits clicked with the bit number. The click
 * itself changes neither text nor colour here.
 */
#include "controls/reginfo/bitdigit.h"

#include "platform/controlmodel/automation.h"

#include <QBitmap>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

namespace zalreginfo {

BitDigit::BitDigit(int bit, const QString& name, QWidget* parent)
    : QLabel(QStringLiteral("0"), parent), m_bit(bit) {
    setObjectName(name);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(21.75);
    f.setBold(true);
    setFont(f);
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(handCursor());
    // The stored colour starts as 0xFFFFFFFF, so this first call is not mistaken for an unchanged
    // colour and the palette gets set.
    setForeColor(colour::Normal);
}

void BitDigit::setForeColor(quint32 ole) {
    if (ole == m_foreColor)
        return;
    m_foreColor = ole;
    // The same colour in every state: a disabled digit shows the colour it was given.
    QPalette p = palette();
    // Red is in the lowest byte, so Normal, 0x00C00000, is a blue and cannot be used as 0xRRGGBB.
    const QColor c = cm::oleColorToColor(ole);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::WindowText, c);
    setPalette(p);
}

void BitDigit::mousePressEvent(QMouseEvent* event) {
    // Assigned on each press, so pressing another button while the left one is held cancels the
    // click.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void BitDigit::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before the signal goes out, and nothing touches the object after the emit, so a slot
    // finds the digit ready for the next press.
    m_pressed = false;
    event->accept();
    if (click)
        emit clicked(m_bit);
}

QCursor handCursor() {
    // '#' black, '.' white, ' ' transparent; the fingertip is at column 13, row 3.
    static const char* const rows[] = {
        "                                ", "                                ",
        "                                ", "            ##                  ",
        "           #..#                 ", "           #..#                 ",
        "           #..#                 ", "           #..#                 ",
        "           #..###               ", "           #..#..###            ",
        "           #..#..#..##          ", "           #..#..#..#.#         ",
        "        ## #..#..#..#..#        ", "       #..##........#..#        ",
        "       #...#...........#        ", "        #..............#        ",
        "         #.............#        ", "         #.............#        ",
        "          #...........#         ", "          #...........#         ",
        "           #.........#          ", "           #.........#          ",
        "            #.......#           ", "            #########           ",
        "                                ", "                                ",
        "                                ", "                                ",
        "                                ", "                                ",
        "                                ", "                                ",
    };
    QBitmap bits(32, 32), mask(32, 32);
    bits.fill(Qt::color0);
    mask.fill(Qt::color0);
    QPainter pb(&bits), pm(&mask);
    pb.setPen(Qt::color1);
    pm.setPen(Qt::color1);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // QCursor reads the two bitmaps together: '#' sets both bits for black, '.' sets only
            // the mask for white, and a blank sets neither and stays transparent.
            const char c = rows[y][x];
            if (c == '#')
                pb.drawPoint(x, y);
            if (c != ' ')
                pm.drawPoint(x, y);
        }
    }
    // Both painters must finish before the bitmaps they draw on are used for the cursor.
    pb.end();
    pm.end();
    return QCursor(bits, mask, 13, 3);
}

} // namespace zalreginfo
