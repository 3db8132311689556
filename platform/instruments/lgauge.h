#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>

#include <array>

namespace instruments {

// Vertical linear gauge: a bar from Min up to Value, a caption below it, and four pointers that
// the user can drag. Pointers are addressed through CurrentPointer; every Pointer* property acts on
// the current pointer (the indexed accessors act on any).
//
// A pointer is a marker (a line across its placement band, at PointerValue) or a zone (a band from
// PointerLowerValue to PointerUpperValue). By default pointers 0 and 1 are markers, 2 and 3 zones.
// Placement start and end are fractions of the gauge's width (0 left, 1 right); PointerSize is the
// marker's arrow size as a fraction of the width. A pointer placed 0..0 (any empty band) or of size 0
// is neither drawn nor draggable.
//
// Dragging: pressing a pointer makes it the current pointer; moving drags it (a zone moves its
// lower and upper values together); values stay within Min..Max and snap to whole multiples of the
// pointer's step counted from 0 (step 0: no snapping). pointerMoved() is raised on every move that
// changes the pointer and limitChange() once on release after such moves, both synchronously from
// the mouse event. The program's own sets raise neither.
class LGauge : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("ProgId", "LGAUGELib.LGauge")
    Q_PROPERTY(double Min READ minimum WRITE setMinimum)
    Q_PROPERTY(double Max READ maximum WRITE setMaximum)
    Q_PROPERTY(double Value READ value WRITE setValue)
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(QColor BackColor READ backColor WRITE setBackColor)
    Q_PROPERTY(QColor ForeColor READ foreColor WRITE setForeColor)
    Q_PROPERTY(int Redraw READ redraw WRITE setRedraw)
    Q_PROPERTY(int PointerCount READ pointerCount CONSTANT)
    Q_PROPERTY(int CurrentPointer READ currentPointer WRITE setCurrentPointer)
    Q_PROPERTY(int PointerStyle READ pointerStyle WRITE setPointerStyle)
    Q_PROPERTY(double PointerValue READ pointerValue WRITE setPointerValue)
    Q_PROPERTY(double PointerUpperValue READ pointerUpperValue WRITE setPointerUpperValue)
    Q_PROPERTY(double PointerLowerValue READ pointerLowerValue WRITE setPointerLowerValue)
    Q_PROPERTY(double PointerStep READ pointerStep WRITE setPointerStep)
    Q_PROPERTY(int PointerDecimals READ pointerDecimals WRITE setPointerDecimals)
    Q_PROPERTY(double PointerPlacementStart READ pointerPlacementStart WRITE setPointerPlacementStart)
    Q_PROPERTY(double PointerPlacementEnd READ pointerPlacementEnd WRITE setPointerPlacementEnd)
    Q_PROPERTY(double PointerSize READ pointerSize WRITE setPointerSize)
    Q_PROPERTY(bool PointerShowValue READ pointerShowValue WRITE setPointerShowValue)
    Q_PROPERTY(bool PointerDraggable READ pointerDraggable WRITE setPointerDraggable)
    Q_PROPERTY(QColor PointerColor READ pointerColor WRITE setPointerColor)
    Q_PROPERTY(QString ToolTipText READ toolTip WRITE setToolTip)

public:
    enum PointerKind { Marker = 0, Zone = 1 };
    static constexpr int PointerCountFixed = 4;

    explicit LGauge(QWidget* parent = nullptr);

    double minimum() const { return m_min; }
    void setMinimum(double min);
    double maximum() const { return m_max; }
    void setMaximum(double max);
    // The bar; kept as given (drawn clipped to the scale).
    double value() const { return m_value; }
    void setValue(double value);
    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    QColor backColor() const { return m_back; }
    void setBackColor(const QColor& color);
    // Colour of the bar.
    QColor foreColor() const { return m_fore; }
    void setForeColor(const QColor& color);
    // Kept as set. A change from 0 to non-zero has the gauge painted at the event loop's next
    // turn; the gauge paints its changes whatever Redraw holds.
    int redraw() const { return m_redraw; }
    void setRedraw(int redraw);

    int pointerCount() const { return PointerCountFixed; }
    int currentPointer() const { return m_current; }
    // Out-of-range indexes are ignored.
    void setCurrentPointer(int index);

    // Settings of the current pointer.
    int pointerStyle() const { return pointerStyle(m_current); }
    void setPointerStyle(int kind) { setPointerStyle(m_current, kind); }
    double pointerValue() const { return pointerValue(m_current); }
    void setPointerValue(double value) { setPointerValue(m_current, value); }
    double pointerUpperValue() const { return pointerUpperValue(m_current); }
    void setPointerUpperValue(double value) { setPointerUpperValue(m_current, value); }
    double pointerLowerValue() const { return pointerLowerValue(m_current); }
    void setPointerLowerValue(double value) { setPointerLowerValue(m_current, value); }
    double pointerStep() const { return pointerStep(m_current); }
    void setPointerStep(double step) { setPointerStep(m_current, step); }
    int pointerDecimals() const { return pointerDecimals(m_current); }
    void setPointerDecimals(int decimals) { setPointerDecimals(m_current, decimals); }
    double pointerPlacementStart() const { return pointerPlacementStart(m_current); }
    void setPointerPlacementStart(double f) { setPointerPlacementStart(m_current, f); }
    double pointerPlacementEnd() const { return pointerPlacementEnd(m_current); }
    void setPointerPlacementEnd(double f) { setPointerPlacementEnd(m_current, f); }
    double pointerSize() const { return pointerSize(m_current); }
    void setPointerSize(double size) { setPointerSize(m_current, size); }
    bool pointerShowValue() const { return pointerShowValue(m_current); }
    void setPointerShowValue(bool on) { setPointerShowValue(m_current, on); }
    bool pointerDraggable() const { return pointerDraggable(m_current); }
    void setPointerDraggable(bool on) { setPointerDraggable(m_current, on); }
    QColor pointerColor() const { return pointerColor(m_current); }
    void setPointerColor(const QColor& color) { setPointerColor(m_current, color); }

    // The same settings of any pointer (index 0 to 3; others read as 0 and are ignored when set).
    int pointerStyle(int index) const;
    void setPointerStyle(int index, int kind);
    double pointerValue(int index) const;
    void setPointerValue(int index, double value);
    double pointerUpperValue(int index) const;
    void setPointerUpperValue(int index, double value);
    double pointerLowerValue(int index) const;
    void setPointerLowerValue(int index, double value);
    double pointerStep(int index) const;
    void setPointerStep(int index, double step);
    int pointerDecimals(int index) const;
    void setPointerDecimals(int index, int decimals);
    double pointerPlacementStart(int index) const;
    void setPointerPlacementStart(int index, double f);
    double pointerPlacementEnd(int index) const;
    void setPointerPlacementEnd(int index, double f);
    double pointerSize(int index) const;
    void setPointerSize(int index, double size);
    bool pointerShowValue(int index) const;
    void setPointerShowValue(int index, bool on);
    bool pointerDraggable(int index) const;
    void setPointerDraggable(int index, bool on);
    QColor pointerColor(int index) const;
    void setPointerColor(int index, const QColor& color);

    // Whether the pointer is drawn (a non-empty band and a non-zero size).
    bool isPointerShown(int index) const;
    // Where to press to drag a pointer: the middle of its marker line or zone band.
    QPoint pointerHandle(int index) const;
    // The scale: Max at the top edge, Min at the bottom edge.
    QRect scaleRect() const;
    double yForValue(double value) const;
    double valueForY(double y) const;

    // A text the gauge draws: the scale's ends, the values of the pointers that show theirs, the
    // caption; each with its font, the rectangle it is drawn in and its alignment there.
    struct DrawnText {
        QString text;
        QFont font;
        QRectF place;
        Qt::Alignment alignment;
        QColor color;
        // The area its letters take.
        QRectF area() const;
    };
    QList<DrawnText> drawnTexts() const;

    bool isDragging() const { return m_drag >= 0; }

    QSize sizeHint() const override;

signals:
    // The user moved the current pointer (raised on every move).
    void pointerMoved();
    // The user released a pointer that was moved.
    void limitChange();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Pointer {
        int kind = Marker;
        double value = 0;
        double upper = 0;
        double lower = 0;
        double step = 0;
        int decimals = 0;
        double start = 0;
        double end = 1;
        double size = 0.09;
        bool showValue = false;
        bool draggable = true;
        QColor color;
    };

    Pointer* at(int index);
    const Pointer* at(int index) const;
    double snapClamp(double v, double step) const;
    int pointerAt(const QPoint& p) const;
    QRectF band(const Pointer& p) const;
    void paintPointer(QPainter& painter, const Pointer& p) const;
    DrawnText pointerText(const Pointer& p) const;
    void endDrag();

    double m_min = 0;
    double m_max = 100;
    double m_value = 0;
    QString m_caption;
    QColor m_back;
    QColor m_fore;
    int m_redraw = 1;
    int m_current = 0;
    std::array<Pointer, PointerCountFixed> m_pointers;

    int m_drag = -1;
    bool m_movedInDrag = false;
    double m_grabValue = 0;
    double m_startValue = 0;
    double m_startLower = 0;
    double m_startUpper = 0;
};

} // namespace instruments
