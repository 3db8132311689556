#pragma once

#include "controls/reginfo/bitdigit.h"

#include <QLabel>
#include <QLine>
#include <QList>
#include <QWidget>

namespace zalreginfo {

// A frame without border that draws connector lines between its children (places in twips).
class ConnectorFrame : public QWidget {
public:
    ConnectorFrame(const QString& name, QWidget* parent);
    void addLine(int x1, int y1, int x2, int y2) { m_lines << QLine(x1, y1, x2, y2); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QLine> m_lines;
};

// The two bit views over the same area of the control: the 8-bit view (frame `BitTxtframe`,
// digits `bit7` ... `bit0` with the names `bitname_k` beside them) and the 16-bit view (frame
// `F16BitFrame`, digits `Bit15LBL` ... `Bit0LBL` with the descriptions `BitDescription_k` below).
// Both sets always exist; only one frame is visible.
class BitViews : public QObject {
    Q_OBJECT
public:
    explicit BitViews(QWidget* control);

    BitDigit* digit8(int k) const { return m_digit8[k]; }   // k 0..7
    BitDigit* digit16(int k) const { return m_digit16[k]; } // k 0..15
    QLabel* bitName(int k) const { return m_names[k]; }     // k 0..7
    QLabel* description(int k) const { return m_descriptions[k]; }
    // The digit that shows bit k in the view chosen.
    BitDigit* digit(bool wordView, int k) const { return wordView ? m_digit16[k] : m_digit8[k]; }
    int width(bool wordView) const { return wordView ? 16 : 8; }

    void showWordView(bool wordView);
    // Locks or frees every digit at once, keeping each digit's own enabled state underneath.
    void setClickable(bool clickable);
    bool clickable() const;
    void setAllColours(quint32 ole);

signals:
    void clicked8(int bit);
    void clicked16(int bit);

private:
    void build8(QWidget* control);
    void build16(QWidget* control);

    ConnectorFrame* m_frame8 = nullptr;
    ConnectorFrame* m_frame16 = nullptr;
    QList<QWidget*> m_digitFrames;
    BitDigit* m_digit8[8] = {};
    BitDigit* m_digit16[16] = {};
    QLabel* m_names[8] = {};
    QLabel* m_descriptions[16] = {};
};

// Places in twips, as the design gives them.
void placeTwips(QWidget* w, int left, int top, int width, int height);

} // namespace zalreginfo
