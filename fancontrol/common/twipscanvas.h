#pragma once

#include <QColor>
#include <QLabel>
#include <QObject>
#include <QWidget>
#include <vector>

namespace fancontrol {

class TwipsCanvas;

// A straight line drawn on a canvas. Its ends are twips in the canvas, kept as single-precision
// numbers exactly as the window computed them; they become pixels only when painted.
class TwipsLine : public QObject {
    Q_OBJECT
public:
    TwipsLine(TwipsCanvas* canvas, const QString& name);

    float x1() const { return m_x1; }
    float y1() const { return m_y1; }
    float x2() const { return m_x2; }
    float y2() const { return m_y2; }
    void setX1(float x);
    void setY1(float y);
    void setX2(float x);
    void setY2(float y);
    void setPoints(float x1, float y1, float x2, float y2);

    QColor color() const { return m_color; }
    // Pixels wide, whatever the scale.
    int width() const { return m_width; }
    Qt::PenStyle style() const { return m_style; }
    void setPen(const QColor& color, int width, Qt::PenStyle style);

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);

private:
    void changed();

    TwipsCanvas* m_canvas;
    float m_x1 = 0;
    float m_y1 = 0;
    float m_x2 = 0;
    float m_y2 = 0;
    QColor m_color = Qt::black;
    int m_width = 1;
    Qt::PenStyle m_style = Qt::SolidLine;
    bool m_visible = true;
};

// A filled rectangle drawn on a canvas, in twips.
class TwipsShape : public QObject {
    Q_OBJECT
public:
    TwipsShape(TwipsCanvas* canvas, const QString& name);

    float left() const { return m_left; }
    float top() const { return m_top; }
    float width() const { return m_width; }
    float height() const { return m_height; }
    void setLeft(float left);
    void setWidth(float width);
    void setGeometry(float left, float top, float width, float height);

    void setColors(const QColor& fill, const QColor& border);
    QColor fillColor() const { return m_fill; }
    QColor borderColor() const { return m_border; }

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);

private:
    void changed();

    TwipsCanvas* m_canvas;
    float m_left = 0;
    float m_top = 0;
    float m_width = 0;
    float m_height = 0;
    QColor m_fill = Qt::white;
    QColor m_border = Qt::black;
    bool m_visible = true;
};

// A transparent text label placed in twips; it keeps its single-precision place and shows itself
// at the nearest pixel.
class TwipsLabel : public QLabel {
    Q_OBJECT
public:
    TwipsLabel(QWidget* parent, const QString& name, const QString& caption);

    float left() const { return m_left; }
    float top() const { return m_top; }
    float widthTwips() const { return m_width; }
    float heightTwips() const { return m_height; }
    void setLeft(float left);
    void setTop(float top);
    void setPlace(float left, float top, float width, float height);

    QString caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    void setForeColor(const QColor& color);

private:
    friend class TwipsCanvas;
    void place();

    float m_left = 0;
    float m_top = 0;
    float m_width = 0;
    float m_height = 0;
};

// A container that paints its lines and shapes in the order they were made (later ones on top),
// scaled from twips to pixels, under its child widgets.
class TwipsCanvas : public QWidget {
    Q_OBJECT
public:
    explicit TwipsCanvas(QWidget* parent, const QString& name);

    QColor backColor() const { return m_back; }
    void setBackColor(const QColor& color);

    // Places a child widget in twips.
    static void place(QWidget* widget, int left, int top, int width, int height);
    // Places the canvas in twips, keeping it inside its parent: a canvas designed to reach above
    // its parent's top starts at that top, and the part above stays out of sight, its own twips
    // unchanged; one designed to reach past the parent's right or bottom edge ends there.
    void placeInParent(int left, int top, int width, int height);
    // Twips of the canvas above its parent's top, out of sight.
    int hiddenTopTwips() const { return m_hiddenTop; }

    const std::vector<QObject*>& items() const { return m_items; }

signals:
    // An item moved, changed or appeared; the canvas repaints.
    void itemChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend class TwipsLine;
    friend class TwipsShape;
    void add(QObject* item);
    // An item changed; a hidden item that moved needs no paint.
    void changed(bool repaint = true);

    // The visible items' places and pens, in order: what a paint shows of them.
    QList<qreal> shownItems() const;

    std::vector<QObject*> m_items;
    QList<qreal> m_painted;
    bool m_checkQueued = false;
    QColor m_back;
    int m_hiddenTop = 0;
};

} // namespace fancontrol
