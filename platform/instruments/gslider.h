#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace instruments {

// Instrument slider: a value within Min..Max on a track with a thumb, with an optional caption.
//
// Three notifications, which every window relies on:
//  - display(value): on every change of Value, whoever made it (user or program);
//  - change(value):  on every change of Value that the user makes;
//  - commit(value):  when the user commits a value: release after a drag that moved the thumb,
//                    a click on the track (page step), an arrow, page, Home or End key, a wheel step.
// Setting Value from the program raises display only. While the user drags, a value set by the
// program is held back and applied (with its display) right after the release has been committed.
class GSlider : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("ProgId", "SLIDERLib.GSlider")
    Q_PROPERTY(double Value READ value WRITE setValue NOTIFY display USER true)
    Q_PROPERTY(double Min READ minimum WRITE setMinimum)
    Q_PROPERTY(double Max READ maximum WRITE setMaximum)
    Q_PROPERTY(double SmallChange READ smallChange WRITE setSmallChange)
    Q_PROPERTY(double LargeChange READ largeChange WRITE setLargeChange)
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(QColor BackColor READ backColor WRITE setBackColor)
    Q_PROPERTY(QColor ForeColor READ foreColor WRITE setForeColor)
    Q_PROPERTY(Qt::Orientation Orientation READ orientation WRITE setOrientation)
    Q_PROPERTY(QString ToolTipText READ toolTip WRITE setToolTip)

public:
    explicit GSlider(QWidget* parent = nullptr);

    // The value shown; during a drag, the dragged value.
    double value() const { return m_value; }
    // Program set: clamped to the range; raises display when the value changes; waits while dragging.
    void setValue(double value);

    double minimum() const { return m_min; }
    double maximum() const { return m_max; }
    // Range changes at run time keep Min <= Max and clamp the value (display when it moves).
    void setMinimum(double min);
    void setMaximum(double max);
    void setRange(double min, double max);

    // Step of an arrow key and wheel notch, and the grid that dragged values snap to (from Min).
    double smallChange() const { return m_small; }
    void setSmallChange(double step);
    // Step of a page key or track click; 0 (the default) means a tenth of the range, at least SmallChange.
    double largeChange() const { return m_large; }
    void setLargeChange(double step);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    QColor backColor() const { return m_back; }
    void setBackColor(const QColor& color);
    QColor foreColor() const { return m_fore; }
    void setForeColor(const QColor& color);
    // Horizontal: Min at the left. Vertical: Min at the bottom.
    Qt::Orientation orientation() const { return m_orientation; }
    void setOrientation(Qt::Orientation orientation);

    bool isDragging() const { return m_dragging; }
    // Where the thumb is drawn (widget coordinates); tests and hosts use it to press the thumb.
    QRect thumbRect() const;
    // The area the thumb travels in.
    QRect trackRect() const;

    QSize sizeHint() const override;

signals:
    void display(double value);
    void change(double value);
    void commit(double value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool store(double value);
    double clamped(double value) const;
    double snapped(double value) const;
    double pageStep() const;
    void userStep(double delta);
    void userSet(double value);
    void endDrag();
    int captionBand() const;
    QFont captionFont() const;
    int thumbLength() const;
    int travel() const;
    double valueAt(int axisPos) const;
    int axisPos(const QPoint& p) const;
    int positionOf(double value) const;

    double m_value = 0;
    double m_min = 0;
    double m_max = 255;
    double m_small = 1;
    double m_large = 0;
    QString m_caption;
    QColor m_back;
    QColor m_fore;
    Qt::Orientation m_orientation = Qt::Horizontal;

    bool m_dragging = false;
    bool m_movedInDrag = false;
    int m_grabOffset = 0;
    bool m_hasPending = false;
    double m_pending = 0;
    int m_wheelRemainder = 0;
};

} // namespace instruments
