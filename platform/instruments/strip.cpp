/*
 * Draws a scrolling chart of several traces with a title, a legend and a vertical scale that the
 * user can zoom by dragging two arrows. A new point goes from addPoint() through pointsChanged(),
 * which paces the repaints by the frame, to askForPoints(), which asks for the area holding the
 * old and the new curves. paintEvent() copies the cached backdrop, draws the traces over it and
 * has notePainted() record what is on screen for the next request. Settings that alter the picture
 * go through restyle(), whose counter makes the cached layout and backdrop stale.
 */
#include "platform/instruments/strip.h"

#include <QBackingStore>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>

namespace instruments {

namespace {

constexpr int ArrowSize = 10;
constexpr int Gap = 3;

// Colours as 0xRRGGBB; defaultColor() wraps round them, so the entry count and its modulus of 16
// belong together.
constexpr std::array<int, 16> Palette = {0xdc0000, 0x0000dc, 0x009600, 0xc800c8, 0x009696, 0xf08200,
                                         0x6e00aa, 0x8c5014, 0x00006e, 0x787800, 0x800000, 0x006446,
                                         0x646464, 0xe65096, 0x0078dc, 0x000000};

// Ties a dispatch identifier to the name handed to QObject's property() and setProperty(), so the
// name must be spelled exactly as the property is declared.
struct DispProperty {
    int id;
    const char* name;
};

// Settings reachable by dispatch identifier (methods 126 and 127 are handled apart).
constexpr std::array<DispProperty, 14> DispProperties = {{
    {Strip::DispTitle, "Title"},
    {Strip::DispTraceCount, "TraceCount"},
    {Strip::DispTraceIndex, "TraceIndex"},
    {Strip::DispTracePoints, "TracePoints"},
    {Strip::DispTraceColor, "TraceColor"},
    {Strip::DispTraceStyle, "TraceStyle"},
    {Strip::DispAutoScale, "AutoScale"},
    {Strip::DispCaptionIndex, "CaptionIndex"},
    {Strip::DispCaptionText, "CaptionText"},
    {Strip::DispCaptionColor, "CaptionColor"},
    {Strip::DispRangeMin, "RangeMin"},
    {Strip::DispRangeMax, "RangeMax"},
    {Strip::DispViewMin, "ViewMin"},
    {Strip::DispViewMax, "ViewMax"},
}};

// An identifier outside the table gives nullptr, which the dispatch functions turn into false or
// an invalid QVariant.
const char* dispName(int id) {
    for (const auto& p : DispProperties)
        if (p.id == id)
            return p.name;
    return nullptr;
}

// A base of 10 points gives 8.5; the result does not go below 5 points.
QFont smallFont(const QFont& base) {
    QFont f = base;
    f.setPointSizeF(std::max(5.0, base.pointSizeF() * 0.85));
    return f;
}

// Five significant digits keep the labels narrow: 123456 becomes 1.2346e+05.
QString axisText(double v) {
    return QString::number(v, 'g', 5);
}

// Vertical position of a value in the plot; far-off values are held near it.
double plotY(double v, const QRect& plot, double lo, double scale) {
    // With a plot 300 pixels high starting at 0, results stay within -600 and 899. That is still
    // well outside the clip, so a line to a far-off value leaves the plot without handing the
    // painter huge coordinates.
    const double yLimit = 2.0 * plot.height();
    const double y = plot.bottom() - (v - lo) * scale;
    return std::clamp(y, plot.top() - yLimit, plot.bottom() + yLimit);
}

// The lowest value lands on the bottom pixel row and the highest on the top one, which are height
// - 1 apart. hi must differ from lo; shownRange() widens an empty range for this.
double verticalScale(const QRect& plot, double lo, double hi) {
    return (plot.height() - 1) / (hi - lo);
}

// Where the points of a trace are drawn: its newest point at the plot's right edge, its capacity
// spread across the plot.
struct PointPlaces {
    double right;
    double spacing;
    int newest;
    double x(int i) const { return right - (newest - i) * spacing; } // i: 0 the oldest
};

// A capacity of 101 on a plot 401 pixels wide gives a spacing of 4, so with 51 points the oldest
// is 200 pixels left of the right edge. A capacity of 1 takes spacing 0 to avoid dividing by zero.
PointPlaces pointPlaces(const QRect& plot, const StripTrace& points) {
    const int capacity = points.capacity();
    return {double(plot.right()), capacity > 1 ? double(plot.width() - 1) / (capacity - 1) : 0.0,
            points.count() - 1};
}

QRect topArrow(const QRect& plot) {
    return QRect(plot.left() - ArrowSize - 1, plot.top(), ArrowSize, ArrowSize);
}

// QRect::bottom() is the last row inside the rectangle, so the + 1 makes the arrow end on the
// plot's own last row.
QRect bottomArrow(const QRect& plot) {
    return QRect(plot.left() - ArrowSize - 1, plot.bottom() - ArrowSize + 1, ArrowSize, ArrowSize);
}

} // namespace

// The second modulo brings negative numbers into the table: -1 gives 15, and 16 gives 0 again.
int Strip::defaultColor(int trace) {
    return Palette[static_cast<size_t>(((trace % 16) + 16) % 16)];
}

Strip::Strip(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Single shot: it is started for the rest of one frame when points arrive too early, and
    // paintPoints() then asks for them together.
    m_frame = new QTimer(this);
    m_frame->setSingleShot(true);
    m_frame->setTimerType(Qt::PreciseTimer);
    connect(m_frame, &QTimer::timeout, this, &Strip::paintPoints);
    // Goes through the setter so that the first traces get their default colours.
    setTraceCount(DefaultTraceCount);
}

Strip::Strip(const QString& title, const QStringList& captions, QWidget* parent) : Strip(parent) {
    setTitle(title);
    setCaptions(captions);
}

QSize Strip::sizeHint() const {
    return QSize(401, 385);
}

// nullptr for an index out of range, which the callers treat as nothing to do. The pointer must
// not be kept across setTraceCount(), as resizing may move the traces.
Strip::Trace* Strip::trace(int index) {
    return index >= 0 && index < traceCount() ? &m_traces[static_cast<size_t>(index)] : nullptr;
}

const Strip::Trace* Strip::trace(int index) const {
    return index >= 0 && index < traceCount() ? &m_traces[static_cast<size_t>(index)] : nullptr;
}

void Strip::addPoint(double value, int index) {
    if (!m_takesPoints)
        return;
    if (Trace* t = trace(index)) {
        // A full trace of one value that takes that value again shows the same picture.
        const bool same = t->points.fullOf(value);
        t->points.push(value);
        if (!same)
            pointsChanged(t);
    }
}

// Empties the points but keeps colours, styles and capacities. nullptr tells pointsChanged() that
// more than one trace may have changed.
void Strip::clear() {
    for (Trace& t : m_traces) {
        t.points.clear();
    }
    pointsChanged(nullptr);
}

// layout() compares m_look with the value it was measured at, so raising it forces a new layout
// and with it a new backdrop. A setter that changes what is drawn but skips this call would leave
// the old picture in the cache.
void Strip::restyle() {
    ++m_look;
    update();
}

// New points are painted with the next paint, together with any that follow at once; points
// that come within one frame of the last paint wait for the frame's end.
void Strip::pointsChanged(const Trace* changed) {
    // The pending timeout looks at all traces, so this change is picked up there.
    if (m_frame->isActive())
        return;
    // Before the first paint the clock is not running; that counts as a full frame gone by, so the
    // request is made at once.
    const qint64 since = m_sincePointsPainted.isValid() ? m_sincePointsPainted.elapsed() : FrameMs;
    if (since < FrameMs)
        m_frame->start(static_cast<int>(FrameMs - since));
    else
        askForPoints(changed);
}

void Strip::paintPoints() {
    // Several traces may have changed during the wait, so none is singled out.
    askForPoints(nullptr);
}

// Asks for a paint of where the traces are on screen and where the changed one (or every one)
// is now: the other traces have not moved since they were asked for.
void Strip::askForPoints(const Trace* changed) {
    if (!isVisible())
        return; // painted whole when shown
    // A change of the pixel ratio or the colours is painted whole by itself.
    const Layout& l = layout();
    // The area shown last is included so that the old curve is erased, and the present area so
    // that the new one is drawn. With a different scale on screen, labels and all curves move, so
    // the whole widget is needed.
    const QRect band = !m_shownBackdrop || !(m_shownBackdrop->layout == l)
                           ? rect() // the scale moves with the points
                           : m_shownBand.united(changed ? traceBand(*changed, l) : traceBand(l));
    if ((QRegion(band) - m_askedFor).isEmpty())
        return; // the paint asked for already holds it
    // Collects the requests until notePainted() empties it; a burst of points inside an area
    // already asked for costs no further update().
    m_askedFor += band;
    update(band);
}

int Strip::pointCount(int index) const {
    const Trace* t = trace(index);
    return t ? t->points.count() : 0;
}

std::vector<double> Strip::points(int index) const {
    const Trace* t = trace(index);
    return t ? t->points.points() : std::vector<double>();
}

void Strip::setTitle(const QString& title) {
    m_title = title;
    restyle();
}

QStringList Strip::captions() const {
    QStringList out;
    for (const Caption& c : m_captions)
        out << c.text;
    return out;
}

// Clearing first puts the colours back to their defaults. Entries count from 1 while the list
// counts from 0, and texts beyond MaxCaptions are dropped. The closing restyle() is what repaints
// when the list is empty.
void Strip::setCaptions(const QStringList& captions) {
    m_captions.clear();
    for (int i = 0; i < std::min<int>(static_cast<int>(captions.size()), MaxCaptions); ++i)
        setCaptionText(i + 1, captions[i]);
    restyle();
}

// Traces that remain keep their points and settings, those cut off lose them, and new ones start
// with the default colour for their position. The current index is pulled back to the last trace
// if its own is gone.
void Strip::setTraceCount(int count) {
    count = std::clamp(count, 1, MaxTraces);
    const int old = traceCount();
    m_traces.resize(static_cast<size_t>(count));
    for (int i = old; i < count; ++i) {
        Trace& t = m_traces[static_cast<size_t>(i)];
        t.color = defaultColor(i);
    }
    if (m_traceIndex >= count)
        m_traceIndex = count - 1;
    restyle();
}

void Strip::setTraceIndex(int index) {
    if (index >= 0 && index < traceCount())
        m_traceIndex = index;
}

int Strip::traceColor(int index) const {
    const Trace* t = trace(index);
    return t ? t->color : 0;
}

void Strip::setTraceColor(int index, int rgb) {
    if (Trace* t = trace(index)) {
        // Drops the top byte, leaving plain 0xRRGGBB.
        t->color = rgb & 0xffffff;
        restyle();
    }
}

int Strip::traceStyle(int index) const {
    const Trace* t = trace(index);
    return t ? t->style : 0;
}

void Strip::setTraceStyle(int index, int style) {
    if (Trace* t = trace(index)) {
        t->style = style;
        restyle();
    }
}

int Strip::tracePoints(int index) const {
    const Trace* t = trace(index);
    return t ? t->points.capacity() : 0;
}

// Rounding and clamping happen in double, before the cast, because casting a double beyond int's
// range is undefined. Infinity thus ends at a limit, while NaN would pass through the clamp and is
// turned away first.
void Strip::setTracePoints(int index, double points) {
    Trace* t = trace(index);
    if (!t || std::isnan(points))
        return;
    const int capacity =
        static_cast<int>(std::clamp(std::round(points), double(MinTracePoints), double(MaxTracePoints)));
    if (capacity != t->points.capacity()) {
        t->points.resize(capacity);
        restyle();
    }
}

// Entries count from 1. With create set, the list grows up to the entry: asking for 5 when 2 exist
// also makes 3 and 4, with default colours and no text, which the legend skips. Growing may move
// the entries, so the pointer is for immediate use.
Strip::Caption* Strip::caption(int entry, bool create) {
    if (entry < 1 || entry > MaxCaptions)
        return nullptr;
    if (entry > static_cast<int>(m_captions.size())) {
        if (!create)
            return nullptr;
        const int old = static_cast<int>(m_captions.size());
        m_captions.resize(static_cast<size_t>(entry));
        for (int i = old; i < entry; ++i)
            m_captions[static_cast<size_t>(i)].color = defaultColor(i);
    }
    return &m_captions[static_cast<size_t>(entry - 1)];
}

void Strip::setCaptionIndex(int index) {
    if (index >= 1 && index <= MaxCaptions)
        m_captionIndex = index;
}

QString Strip::captionText(int entry) const {
    return entry >= 1 && entry <= static_cast<int>(m_captions.size())
               ? m_captions[static_cast<size_t>(entry - 1)].text
               : QString();
}

void Strip::setCaptionText(int entry, const QString& text) {
    if (Caption* c = caption(entry, true)) {
        c->text = text;
        restyle();
    }
}

int Strip::captionColor(int entry) const {
    if (entry >= 1 && entry <= static_cast<int>(m_captions.size()))
        return m_captions[static_cast<size_t>(entry - 1)].color;
    // An entry not made yet reports the colour that caption() would give it.
    return entry >= 1 && entry <= MaxCaptions ? defaultColor(entry - 1) : 0;
}

void Strip::setCaptionColor(int entry, int rgb) {
    if (Caption* c = caption(entry, true)) {
        c->color = rgb & 0xffffff;
        restyle();
    }
}

// The bounds are kept as given, so a host may set them in any order.
void Strip::setRangeMin(double v) {
    // No restyle(): drawing uses the view bounds, and the range reaches them when
    // mouseDoubleClickEvent() copies it.
    if (std::isfinite(v))
        m_rangeMin = v;
}

void Strip::setRangeMax(double v) {
    if (std::isfinite(v))
        m_rangeMax = v;
}

// The lower bound may be above the upper one for a while; shownRange() swaps them for drawing.
void Strip::setViewMin(double v) {
    if (std::isfinite(v)) {
        m_viewMin = v;
        restyle();
    }
}

void Strip::setViewMax(double v) {
    if (std::isfinite(v)) {
        m_viewMax = v;
        restyle();
    }
}

void Strip::setAutoScale(int on) {
    m_autoScale = on;
    restyle();
}

void Strip::setBackColor(const QColor& color) {
    m_back = color;
    restyle();
}

// False for an identifier outside the table, and also when setProperty() does not accept the
// value.
bool Strip::setDispatchProperty(int dispId, const QVariant& value) {
    const char* name = dispName(dispId);
    return name && setProperty(name, value);
}

QVariant Strip::dispatchProperty(int dispId) const {
    const char* name = dispName(dispId);
    return name ? property(name) : QVariant();
}

// Takes the value first and the trace index second; further arguments are ignored. True means the
// method was called, even if addPoint() then dropped the point.
bool Strip::invokeDispatch(int dispId, const QVariantList& args) {
    switch (dispId) {
    case DispAddPoint:
        if (args.size() < 2)
            return false;
        addPoint(args[0].toDouble(), args[1].toInt());
        return true;
    case DispClear:
        clear();
        return true;
    default:
        return false;
    }
}

// Follows explicit show and hide calls rather than isVisible(), so a strip that is hidden because
// its parent is hidden goes on collecting points.
void Strip::setVisible(bool visible) {
    m_takesPoints = visible;
    QWidget::setVisible(visible);
}

std::pair<double, double> Strip::shownRange() const {
    double lo = m_viewMin;
    double hi = m_viewMax;
    if (m_autoScale != 0) {
        // Starting from reversed infinities lets any finite data replace them. If no trace has
        // data, dataLo stays above dataHi and the view bounds remain in use.
        double dataLo = INFINITY;
        double dataHi = -INFINITY;
        for (const Trace& t : m_traces) {
            const auto [low, high] = t.points.extent();
            dataLo = std::min(dataLo, low);
            dataHi = std::max(dataHi, high);
        }
        if (dataLo <= dataHi) {
            // Data from 10 to 30 is shown as 9 to 31. If all values are 5 there is no span to take
            // a share of, so 1 is added on both sides: 4 to 6.
            const double pad = dataHi > dataLo ? (dataHi - dataLo) * 0.05 : 1.0;
            lo = dataLo - pad;
            hi = dataHi + pad;
        }
    }
    if (lo > hi)
        std::swap(lo, hi);
    // Keeps verticalScale() from dividing by zero or by next to nothing.
    if (hi - lo < 1e-12)
        hi = lo + 1;
    return {lo, hi};
}

// Walks the captions as paintLegend() does; the two must wrap alike or the legend would run into
// the plot. Starting x at the right edge makes the first caption open a row, so no captions means
// no rows. With a width of 401 and captions taking 83 each, x goes 3, 86, 169, 252, 335, and the
// fifth opens a second row. The x > Gap test keeps an overlong caption from opening a row while
// the current one is still empty.
int Strip::legendHeight() const {
    const QFontMetrics fm(smallFont(font()));
    int rows = 0;
    int x = width();
    for (const Caption& c : m_captions) {
        if (c.text.isEmpty())
            continue;
        const int w = fm.height() + Gap + fm.horizontalAdvance(c.text) + 2 * Gap;
        if (x + w > width() - Gap && x > Gap) {
            ++rows;
            x = Gap;
        }
        x += w;
    }
    return rows * fm.height();
}

// Measured again only when the size, a setting or the shown range changed: text is costly to measure.
const Strip::Layout& Strip::layout() const {
    // The range is worked out on each call, since new points can move it under auto scale; just
    // the text measuring is cached. The reference returned is to the cache, which a later call may
    // overwrite.
    const auto [lo, hi] = shownRange();
    if (m_layoutValid && m_layout.size == size() && m_layout.look == m_look && m_layout.lo == lo &&
        m_layout.hi == hi)
        return m_layout;
    const QFontMetrics fm(smallFont(font()));
    const int labels = std::max(fm.horizontalAdvance(axisText(lo)), fm.horizontalAdvance(axisText(hi)));
    const int top = (m_title.isEmpty() ? Gap : fontMetrics().height()) + legendHeight() + Gap;
    const int left = labels + ArrowSize + 2 * Gap;
    // At least one pixel each way, so that a tiny widget still has a plot to compute with.
    m_layout = {size(), m_look, lo, hi,
                QRect(left, top, std::max(1, width() - left - Gap), std::max(1, height() - top - Gap))};
    m_layoutValid = true;
    return m_layout;
}

QRect Strip::plotRect() const {
    return layout().plot;
}

QRect Strip::topArrowRect() const {
    return topArrow(plotRect());
}

QRect Strip::bottomArrowRect() const {
    return bottomArrow(plotRect());
}

QRgb Strip::textColor() const {
    return palette().color(QPalette::WindowText).rgba();
}

// Holds what the backdrop picture depends on: title, captions, font and background count through
// the layout's m_look, the pixel ratio and text colour directly.
Strip::BackdropKey Strip::backdropKey() const {
    return {layout(), devicePixelRatioF(), textColor()};
}

// The smallest rectangle inside the plot that holds the trace as painted now.
QRect Strip::traceBand(const Trace& t, const Layout& l) const {
    const auto [low, high] = t.points.extent();
    // A reversed extent means the trace has nothing to place, so its area is empty.
    if (low > high)
        return QRect();
    // The higher the value, the nearer the top; a margin for the rounding of the line's pixels.
    const double scale = verticalScale(l.plot, l.lo, l.hi);
    const double left = pointPlaces(l.plot, t.points).x(0);
    const int margin = 2;
    const QRect band(
        QPoint(static_cast<int>(std::floor(left)) - margin,
               static_cast<int>(std::floor(plotY(high, l.plot, l.lo, scale))) - margin),
        QPoint(l.plot.right(), static_cast<int>(std::ceil(plotY(low, l.plot, l.lo, scale))) + margin));
    // The same inset as the clip in paintEvent(), so the plot's frame is left out.
    return band & l.plot.adjusted(1, 1, -1, -1);
}

QRect Strip::traceBand(const Layout& l) const {
    QRect band;
    for (const Trace& t : m_traces)
        band |= traceBand(t, l);
    return band;
}

void Strip::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // Zooming needs a fixed scale; the arrows are not drawn under auto scale either.
    if (event->button() != Qt::LeftButton || m_autoScale != 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int grip = 3;
    // Three extra pixels on all sides make the 10 pixel arrow a 16 pixel target.
    if (topArrowRect().adjusted(-grip, -grip, grip, grip).contains(p))
        m_zoom = Zoom::Top;
    else if (bottomArrowRect().adjusted(-grip, -grip, grip, grip).contains(p))
        m_zoom = Zoom::Bottom;
    else {
        QWidget::mousePressEvent(event);
        return;
    }
    // The drag is computed from the state at the press, not from the last move, so rounding does
    // not add up and returning to the start restores the view.
    m_zoomPressY = p.y();
    m_zoomMin = m_viewMin;
    m_zoomMax = m_viewMax;
    event->accept();
}

// Each eighth of the plot's height dragged doubles or halves the shown span.
void Strip::mouseMoveEvent(QMouseEvent* event) {
    if (m_zoom == Zoom::None) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // A plot 320 pixels high gives a unit of 40. With a view of 0 to 100, dragging the top arrow
    // up 40 pixels makes the upper bound 200; dragging the bottom arrow down 40 makes the lower
    // bound -100. The opposite bound stays put.
    const double unit = std::max(8.0, plotRect().height() / 8.0);
    const double dy = event->position().y() - m_zoomPressY;
    double span = m_zoomMax - m_zoomMin;
    // Equal or reversed bounds have no span to scale, so the drag starts from 1.
    if (!(span > 0))
        span = 1;
    if (m_zoom == Zoom::Top)
        m_viewMax = m_zoomMin + span * std::pow(2.0, -dy / unit);
    else
        m_viewMin = m_zoomMax - span * std::pow(2.0, dy / unit);
    restyle();
    event->accept();
}

void Strip::mouseReleaseEvent(QMouseEvent* event) {
    if (m_zoom != Zoom::None && event->button() == Qt::LeftButton) {
        m_zoom = Zoom::None;
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

// Returns from any zoom to the range bounds. Under auto scale with data this shows once auto scale
// is turned off.
void Strip::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && plotRect().contains(event->position().toPoint())) {
        m_viewMin = m_rangeMin;
        m_viewMax = m_rangeMax;
        restyle();
        event->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

// Font and colours are not compared by layout(), so a change to them has to raise m_look through
// restyle().
void Strip::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        restyle();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

// The backdrop is copied for the part asked for, and the traces drawn over it.
void Strip::paintEvent(QPaintEvent* event) {
    const BackdropKey key = backdropKey();
    const Layout& l = key.layout;
    const qreal ratio = key.ratio;
    const QRegion& region = event->region();
    if (m_backdrop.isNull() || !(m_backdropKey == key))
        drawBackdrop(key);
    QPainter painter(this);
    const QRect r = event->rect();
    // The source rectangle is in the pixmap's own pixels: at ratio 2, an area of 100 by 50 at (10,
    // 20) is read as 200 by 100 from (20, 40).
    painter.drawPixmap(r.topLeft(), m_backdrop,
                       QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio));
    // One pixel inside the plot, so that the traces do not draw over its frame.
    painter.setClipRect(l.plot.adjusted(1, 1, -1, -1));
    for (const Trace& t : m_traces)
        if (t.points.count() > 0)
            paintTrace(painter, t, l.plot, l.lo, l.hi);

    // Only a paint on the window's backing store changes what is on screen (grab() paints elsewhere).
    QBackingStore* store = window()->backingStore();
    if (store && painter.paintEngine()->paintDevice() == store->paintDevice())
        notePainted(key, region);
}

// Keeps what the screen shows after a paint of the region. Parts covered by other widgets count
// as painted: they are painted afresh when they show.
void Strip::notePainted(const BackdropKey& key, const QRegion& region) {
    const QRegion painted = region + (QRegion(rect()) - visibleRegion());
    // Once the whole widget is covered, the screen is known to show this backdrop. After a partial
    // paint with a new backdrop old and new are mixed, so m_shownBackdrop keeps its old value and
    // the rest is asked for.
    if ((QRegion(rect()) - painted).isEmpty()) {
        m_shownBackdrop = key;
        m_wholeAskedFor.reset();
    } else if (m_shownBackdrop != key && m_wholeAskedFor != key) {
        m_wholeAskedFor = key; // asked once: a paint never asks for the next one without end
        update();              // the scale changed beside the part painted
    }
    const QRect band = traceBand(key.layout);
    const QRect r = painted.boundingRect();
    // If the paint covered all of the old curves, just the newly painted part counts. Otherwise
    // some of the old curves may remain on screen, and their area is kept so that a later request
    // erases them.
    m_shownBand = (QRegion(m_shownBand) - painted).isEmpty() ? band & r : m_shownBand.united(band & r);
    // Starts the frame that pointsChanged() measures against.
    m_sincePointsPainted.start();
    m_askedFor = QRegion();
}

void Strip::drawBackdrop(const BackdropKey& key) {
    const Layout& l = key.layout;
    // Sized in device pixels, for example 802 by 770 for a widget of 401 by 385 at ratio 2.
    // Setting the ratio before the painter opens lets the drawing below use widget coordinates.
    QPixmap picture((QSizeF(l.size) * key.ratio).toSize());
    picture.setDevicePixelRatio(key.ratio);
    QPainter painter(&picture);
    painter.setFont(font());
    painter.fillRect(QRect(QPoint(), l.size), m_back);
    const QColor text = QColor::fromRgba(key.text);

    if (!m_title.isEmpty()) {
        painter.setPen(text);
        painter.drawText(QRect(0, 0, l.size.width(), fontMetrics().height()), Qt::AlignCenter, m_title);
    }
    // Must agree with the top margin in layout(), which reserves the same title height before the
    // legend rows.
    const int legendTop = m_title.isEmpty() ? Gap : fontMetrics().height();
    painter.setFont(smallFont(font()));
    paintLegend(painter, legendTop);

    const QRect& plot = l.plot;
    painter.setPen(QPen(QColor(0xd8, 0xd8, 0xd8), 1, Qt::DotLine));
    for (int i = 1; i < 4; ++i)
        painter.drawLine(plot.left(), plot.top() + plot.height() * i / 4, plot.right(),
                         plot.top() + plot.height() * i / 4);
    for (int i = 1; i < 10; ++i)
        painter.drawLine(plot.left() + plot.width() * i / 10, plot.top(), plot.left() + plot.width() * i / 10,
                         plot.bottom());
    painter.setPen(QColor(0x80, 0x80, 0x80));
    // A one pixel pen draws a rectangle one pixel wider and higher than its size, hence the - 1 to
    // stay inside the plot.
    painter.drawRect(plot.adjusted(0, 0, -1, -1));

    painter.setPen(text);
    // Leaves the arrow's column free between the labels and the plot; layout() made the left
    // margin wide enough for both.
    const int labelRight = plot.left() - ArrowSize - Gap;
    const int lh = painter.fontMetrics().height();
    painter.drawText(QRect(0, plot.top(), labelRight, lh), Qt::AlignRight | Qt::AlignTop, axisText(l.hi));
    painter.drawText(QRect(0, plot.bottom() - lh + 1, labelRight, lh), Qt::AlignRight | Qt::AlignBottom,
                     axisText(l.lo));

    if (m_autoScale == 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x50, 0x50, 0x50));
        const QRectF up = topArrow(plot);
        const QRectF down = bottomArrow(plot);
        painter.drawPolygon(
            QPolygonF({QPointF(up.center().x(), up.top()), up.bottomRight(), up.bottomLeft()}));
        painter.drawPolygon(
            QPolygonF({down.topLeft(), down.topRight(), QPointF(down.center().x(), down.bottom())}));
    }
    // Ended before the copy, so that the pixmap is no longer being painted on when it is shared.
    painter.end();
    m_backdrop = picture;
    m_backdropKey = key;
}

// Any change to the width formula or the wrapping test has to be made in legendHeight() too, which
// reserves the room.
void Strip::paintLegend(QPainter& painter, int top) {
    const QFontMetrics fm = painter.fontMetrics();
    int x = width();
    // One row above the legend, because the first caption wraps at once and moves y down to top.
    int y = top - fm.height();
    for (const Caption& c : m_captions) {
        if (c.text.isEmpty())
            continue;
        const int w = fm.height() + Gap + fm.horizontalAdvance(c.text) + 2 * Gap;
        if (x + w > width() - Gap && x > Gap) {
            x = Gap;
            y += fm.height();
        }
        const int swatch = fm.height() - 4;
        painter.fillRect(QRect(x, y + 2, swatch, swatch), QColor::fromRgb(static_cast<QRgb>(c.color)));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(x + swatch + Gap, y, w, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         c.text);
        x += w;
    }
}

// Newest point at the right edge; the trace's history spans the width. Gaps at non-finite points.
// Of a run of equal values only the ends are drawn: the points between lie on the line from one
// end to the other.
void Strip::paintTrace(QPainter& painter, const Trace& t, const QRect& plot, double lo, double hi) const {
    const StripTrace& points = t.points;
    const double scale = verticalScale(plot, lo, hi);
    const PointPlaces places = pointPlaces(plot, points);
    painter.setPen(QPen(QColor::fromRgb(static_cast<QRgb>(t.color)), 1));
    QPolygonF line;
    // Draws the piece gathered so far and starts a new one. A single point has no line to draw, so
    // it is put down as a dot.
    auto flush = [&] {
        if (line.size() == 1)
            painter.drawPoint(line.front());
        else if (line.size() > 1)
            painter.drawPolyline(line);
        line.clear();
    };
    // In the Steps style the old level is held up to the new x and then left vertically: from (0,
    // 50) to (4, 20) the corner (4, 50) goes in between.
    auto add = [&](double x, double y) {
        if (t.style == Steps && !line.isEmpty() && line.back().y() != y)
            line << QPointF(x, line.back().y());
        line << QPointF(x, y);
    };
    int first = 0;
    for (const StripTrace::Run& run : points.runs()) {
        // A run of 5 starting at index 3 covers 3 to 7, and the next starts at 8. Non-finite runs
        // advance the index as well, so a gap keeps its width.
        const int last = first + run.length - 1;
        if (std::isfinite(run.value)) {
            const double y = plotY(run.value, plot, lo, scale);
            add(places.x(first), y);
            if (last > first)
                add(places.x(last), y);
        } else {
            flush();
        }
        first = last + 1;
    }
    // The last piece has no gap after it to trigger its drawing.
    flush();
}

} // namespace instruments
