#pragma once

#include <QColor>
#include <QWidget>

namespace instruments {

// Percentage bar: a value between Min and Max, drawn as a filled bar with its percentage.
// Percent is exactly 100 when Value reaches Max, below 100 for any value under Max, and stays
// within 0..100 for values outside the range.
class Percent : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("ProgId", "PERCENTLib.Percent")
    Q_PROPERTY(double Value READ value WRITE setValue)
    Q_PROPERTY(double Min READ minimum WRITE setMinimum)
    Q_PROPERTY(double Max READ maximum WRITE setMaximum)
    Q_PROPERTY(double Percent READ percent)
    Q_PROPERTY(QColor BackColor READ backColor WRITE setBackColor)
    Q_PROPERTY(QColor ForeColor READ foreColor WRITE setForeColor)
    Q_PROPERTY(bool ShowText READ showText WRITE setShowText)

public:
    explicit Percent(QWidget* parent = nullptr);

    // Kept as given (also beyond Max: a count may run past its maximum).
    double value() const { return m_value; }
    void setValue(double value);
    double minimum() const { return m_min; }
    void setMinimum(double min);
    double maximum() const { return m_max; }
    void setMaximum(double max);

    double percent() const;

    QColor backColor() const { return m_back; }
    void setBackColor(const QColor& color);
    QColor foreColor() const { return m_fore; }
    void setForeColor(const QColor& color);
    // Whether the whole percentage is written over the bar.
    bool showText() const { return m_showText; }
    void setShowText(bool on);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_value = 0;
    double m_min = 0;
    double m_max = 100;
    QColor m_back = Qt::white;
    QColor m_fore = QColor(0x00, 0x00, 0x80);
    bool m_showText = true;
};

} // namespace instruments
