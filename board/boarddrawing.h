#pragma once

#include "board/boardlayout.h"

#include <QWidget>

namespace board {

// A line of a board drawing, two pixels wide, horizontal or vertical; it keeps its ends in twips.
class DrawnLine : public QWidget {
    Q_OBJECT
public:
    DrawnLine(TwipPoint from, TwipPoint to, QWidget* parent);
    TwipPoint from() const { return m_from; }
    TwipPoint to() const { return m_to; }
    // Whether a point (twips, in the drawing) lies on the line, within half its width.
    bool passesThrough(TwipPoint point) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TwipPoint m_from;
    TwipPoint m_to;
};

// The small filled circle where lines join.
class JunctionDot : public QWidget {
    Q_OBJECT
public:
    JunctionDot(TwipPoint centre, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A transistor symbol: the remote diode transistors Q1 and Q2 with their heaters.
class TransistorPicture : public QWidget {
    Q_OBJECT
public:
    TransistorPicture(TwipRect place, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A twips rectangle in pixels.
QRect pixelRect(TwipRect rect);

} // namespace board
