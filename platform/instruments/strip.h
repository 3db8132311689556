#pragma once

#include "platform/instruments/striptrace.h"

#include <QColor>
#include <QElapsedTimer>
#include <QPixmap>
#include <QRegion>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <optional>
#include <vector>

class QTimer;

namespace instruments {

// Strip chart: up to MaxTraces traces that scroll from right to left as points are added, a title
// and numbered caption entries (a legend) at the top, and a vertical range.
//
// Each trace keeps a bounded history: its last TracePoints points, which also span the chart's
// width (the newest at the right edge). Traces are counted from 0, caption entries from 1.
// Per-trace settings (TraceColor, TraceStyle, TracePoints) act on the trace selected by TraceIndex;
// per-entry settings (CaptionText, CaptionColor) on the entry selected by CaptionIndex.
//
// Vertical range: RangeMin..RangeMax is the range the program gives; ViewMin..ViewMax is the range
// shown, which the user zooms by dragging the arrows at the top and bottom of the left edge (up to
// zoom out at the top, down at the bottom) and resets to RangeMin..RangeMax by a double click.
// With AutoScale non-zero the shown range follows the points instead. The bottoms default to 0.
//
// A chart that the program has hidden (hide(), setVisible(false)) keeps its points and takes no
// new ones until it is shown again.
//
// Painting: new points are painted at most once per FrameMs, however fast they come, and only
// the band of the plot that the traces cover before and after; the rest of the chart (title,
// legend, grid, scale) is kept in a picture that is redrawn only when it changes. A full trace of
// one steady value that takes it again paints nothing, and a run of equal values is drawn as one
// segment.
class Strip : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("ProgId", "STRIPLib.Strip")
    Q_PROPERTY(QString Title READ title WRITE setTitle)
    Q_PROPERTY(QStringList Captions READ captions WRITE setCaptions)
    Q_PROPERTY(int TraceCount READ traceCount WRITE setTraceCount)
    Q_PROPERTY(int TraceIndex READ traceIndex WRITE setTraceIndex)
    Q_PROPERTY(int TraceColor READ traceColor WRITE setTraceColor)
    Q_PROPERTY(int TraceStyle READ traceStyle WRITE setTraceStyle)
    Q_PROPERTY(double TracePoints READ tracePoints WRITE setTracePoints)
    Q_PROPERTY(int CaptionIndex READ captionIndex WRITE setCaptionIndex)
    Q_PROPERTY(QString CaptionText READ captionText WRITE setCaptionText)
    Q_PROPERTY(int CaptionColor READ captionColor WRITE setCaptionColor)
    Q_PROPERTY(double RangeMin READ rangeMin WRITE setRangeMin)
    Q_PROPERTY(double RangeMax READ rangeMax WRITE setRangeMax)
    Q_PROPERTY(double ViewMin READ viewMin WRITE setViewMin)
    Q_PROPERTY(double ViewMax READ viewMax WRITE setViewMax)
    Q_PROPERTY(int AutoScale READ autoScale WRITE setAutoScale)
    Q_PROPERTY(QColor BackColor READ backColor WRITE setBackColor)
    Q_PROPERTY(QString ToolTipText READ toolTip WRITE setToolTip)

public:
    static constexpr int MaxTraces = 32;
    static constexpr int DefaultTraceCount = 16;
    static constexpr int MaxTracePoints = 4096;
    static constexpr int MinTracePoints = 2;
    static constexpr int DefaultTracePoints = 600;
    static constexpr int MaxCaptions = 64;
    // Shortest time between two paints for new points (one frame at 60 Hz).
    static constexpr int FrameMs = 16;

    // TraceStyle values.
    enum TraceStyleValue { Steps = 1, Lines = 2 };

    // Dispatch identifiers by which a host can reach the chart's operations and settings.
    enum DispId {
        DispTitle = 1,
        DispTraceCount = 12,   // number of traces; creates traces 0..n-1 (empty)
        DispTraceIndex = 13,   // selects the trace for 14, 15 and 23
        DispTracePoints = 14,  // history of the selected trace: points kept and shown across the width
        DispTraceColor = 15,   // colour of the selected trace, 0xRRGGBB
        DispTraceStyle = 23,   // drawing of the selected trace: 1 steps (logic levels), 2 lines
        DispAutoScale = 24,    // 0: fixed range; non-zero: the shown range follows the points
        DispCaptionIndex = 28, // selects the caption entry (from 1) for 29 and 30
        DispCaptionText = 29,  // text of the selected caption entry
        DispCaptionColor = 30, // colour of the selected caption entry, 0xRRGGBB
        DispRangeMin = 32,     // bottom of the program's range
        DispRangeMax = 33,     // top of the program's range
        DispViewMin = 63,      // bottom of the shown range
        DispViewMax = 64,      // top of the shown range
        DispAddPoint = 126,    // method (value, trace): appends a point to the trace
        DispClear = 127,       // method: removes all points
    };
    Q_ENUM(DispId)

    explicit Strip(QWidget* parent = nullptr);
    Strip(const QString& title, const QStringList& captions, QWidget* parent = nullptr);

    // Appends a point to a trace (0-based). Ignored for a trace that does not exist and while the
    // program has hidden the chart. A non-finite value leaves a gap in the line.
    Q_INVOKABLE void addPoint(double value, int trace);
    // Removes all points of all traces.
    Q_INVOKABLE void clear();

    // Points a trace holds now, oldest first.
    int pointCount(int trace) const;
    std::vector<double> points(int trace) const;

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QStringList captions() const;
    void setCaptions(const QStringList& captions);

    int traceCount() const { return static_cast<int>(m_traces.size()); }
    // Clamped to 1..MaxTraces; traces beyond the new count are dropped, new ones start empty.
    void setTraceCount(int count);
    int traceIndex() const { return m_traceIndex; }
    void setTraceIndex(int index);
    int traceColor() const { return traceColor(m_traceIndex); }
    void setTraceColor(int rgb) { setTraceColor(m_traceIndex, rgb); }
    int traceStyle() const { return traceStyle(m_traceIndex); }
    void setTraceStyle(int style) { setTraceStyle(m_traceIndex, style); }
    double tracePoints() const { return tracePoints(m_traceIndex); }
    void setTracePoints(double points) { setTracePoints(m_traceIndex, points); }

    int traceColor(int trace) const;
    void setTraceColor(int trace, int rgb);
    int traceStyle(int trace) const;
    void setTraceStyle(int trace, int style);
    int tracePoints(int trace) const;
    // Clamped to MinTracePoints..MaxTracePoints; the newest points are kept.
    void setTracePoints(int trace, double points);

    int captionIndex() const { return m_captionIndex; }
    // 1..MaxCaptions; other values are ignored.
    void setCaptionIndex(int index);
    QString captionText() const { return captionText(m_captionIndex); }
    void setCaptionText(const QString& text) { setCaptionText(m_captionIndex, text); }
    int captionColor() const { return captionColor(m_captionIndex); }
    void setCaptionColor(int rgb) { setCaptionColor(m_captionIndex, rgb); }
    QString captionText(int entry) const;
    void setCaptionText(int entry, const QString& text);
    int captionColor(int entry) const;
    void setCaptionColor(int entry, int rgb);

    double rangeMin() const { return m_rangeMin; }
    void setRangeMin(double v);
    double rangeMax() const { return m_rangeMax; }
    void setRangeMax(double v);
    double viewMin() const { return m_viewMin; }
    void setViewMin(double v);
    double viewMax() const { return m_viewMax; }
    void setViewMax(double v);
    int autoScale() const { return m_autoScale; }
    void setAutoScale(int on);
    QColor backColor() const { return m_back; }
    void setBackColor(const QColor& color);

    // Reach an operation or setting by dispatch identifier. Unknown identifiers give false or an
    // invalid QVariant.
    bool setDispatchProperty(int dispId, const QVariant& value);
    QVariant dispatchProperty(int dispId) const;
    bool invokeDispatch(int dispId, const QVariantList& args = {});

    // Whether the chart takes points (false while the program has hidden it).
    bool takesPoints() const { return m_takesPoints; }
    void setVisible(bool visible) override;

    // Geometry: the plot area and the two zoom arrows.
    QRect plotRect() const;
    QRect topArrowRect() const;
    QRect bottomArrowRect() const;
    // The range drawn now (the view, or the points' extent under AutoScale).
    std::pair<double, double> shownRange() const;

    QSize sizeHint() const override;

    // Default colour of trace t, and of caption entry t + 1.
    static int defaultColor(int trace);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct Trace {
        StripTrace points{DefaultTracePoints};
        int color = 0;
        int style = Lines;
    };
    struct Caption {
        QString text;
        int color = 0;
    };

    // Where the parts go for one size, look and shown range.
    struct Layout {
        QSize size;
        quint64 look = 0;
        double lo = 0;
        double hi = 1;
        QRect plot;
        bool operator==(const Layout& o) const {
            return size == o.size && look == o.look && lo == o.lo && hi == o.hi;
        }
    };
    // What the picture of everything but the traces is drawn for.
    struct BackdropKey {
        Layout layout;
        qreal ratio = 0;
        QRgb text = 0;
        bool operator==(const BackdropKey& o) const {
            return layout == o.layout && ratio == o.ratio && text == o.text;
        }
    };

    Trace* trace(int index);
    const Trace* trace(int index) const;
    Caption* caption(int entry, bool create);
    const Layout& layout() const;
    QRgb textColor() const;
    BackdropKey backdropKey() const;
    int legendHeight() const;
    // A setting other than the points changed: the whole chart is painted again.
    void restyle();
    // The points of a trace (null: of every trace) changed: their band is painted.
    void pointsChanged(const Trace* changed);
    void paintPoints();
    void askForPoints(const Trace* changed);
    QRect traceBand(const Trace& t, const Layout& l) const;
    QRect traceBand(const Layout& l) const;
    void notePainted(const BackdropKey& key, const QRegion& region);
    void drawBackdrop(const BackdropKey& key);
    void paintLegend(QPainter& painter, int top);
    void paintTrace(QPainter& painter, const Trace& t, const QRect& plot, double lo, double hi) const;

    QString m_title;
    std::vector<Trace> m_traces;
    std::vector<Caption> m_captions;
    int m_traceIndex = 0;
    int m_captionIndex = 1;
    double m_rangeMin = 0;
    double m_rangeMax = 100;
    double m_viewMin = 0;
    double m_viewMax = 100;
    int m_autoScale = 0;
    QColor m_back = Qt::white;
    bool m_takesPoints = true;

    quint64 m_look = 0; // counts the changes of anything but the points
    mutable Layout m_layout;
    mutable bool m_layoutValid = false;
    QPixmap m_backdrop;
    BackdropKey m_backdropKey;
    std::optional<BackdropKey> m_shownBackdrop; // what the screen shows around the traces
    std::optional<BackdropKey> m_wholeAskedFor;
    QRect m_shownBand;  // where traces may be on screen now
    QRegion m_askedFor; // asked to be painted since the last paint (the rectangles, not their bounds)
    QTimer* m_frame = nullptr;
    QElapsedTimer m_sincePointsPainted; // since the last paint on screen

    enum class Zoom { None, Top, Bottom };
    Zoom m_zoom = Zoom::None;
    int m_zoomPressY = 0;
    double m_zoomMin = 0;
    double m_zoomMax = 0;
};

} // namespace instruments
