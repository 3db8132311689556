#pragma once

#include <QLabel>

namespace zalreginfo {

// Digit colours, as &H00BBGGRR.
namespace colour {
constexpr quint32 Normal = 0x00C00000;   // writable bit, nothing pending
constexpr quint32 Marked = 0x000000C0;   // write pending, or read back different
constexpr quint32 ReadOnly = 0x00808080; // read-only bit (its digit is disabled)
} // namespace colour

// One clickable bit digit: a label that reads "0" or "1" in large bold figures, with the
// control's pointing-hand cursor. A disabled digit takes no clicks.
class BitDigit : public QLabel {
    Q_OBJECT
public:
    BitDigit(int bit, const QString& name, QWidget* parent);

    int bit() const { return m_bit; }
    quint32 foreColor() const { return m_foreColor; }
    void setForeColor(quint32 ole);

signals:
    void clicked(int bit);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_bit;
    quint32 m_foreColor = 0xFFFFFFFF; // none given yet
    bool m_pressed = false;
};

// The control's own 32 x 32 monochrome hand cursor, hot spot at the fingertip.
QCursor handCursor();

} // namespace zalreginfo
