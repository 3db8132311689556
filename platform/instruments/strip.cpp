#include "platform/instruments/strip.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace instruments {

namespace {

constexpr int ArrowSize = 10;
constexpr int Gap = 3;

constexpr std::array<int, 16> Palette = {0xdc0000, 0x0000dc, 0x009600, 0xc800c8, 0x009696, 0xf08200,
                                         0x6e00aa, 0x8c5014, 0x00006e, 0x787800, 0x800000, 0x006446,
                                         0x646464, 0xe65096, 0x0078dc, 0x000000};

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

const char* dispName(int id) {
    for (const auto& p : DispProperties)
        if (p.id == id)
            return p.name;
    return nullptr;
}

QFont smallFont(const QFont& base) {
    QFont f = base;
    f.setPointSizeF(std::max(5.0, base.pointSizeF() * 0.85));
    return f;
}

QString axisText(double v) {
    return QString::number(v, 'g', 5);
}

} // namespace

void Strip::Trace::resize(int capacity) {
    std::vector<double> kept;
    const int keep = std::min(count, capacity);
    kept.reserve(static_cast<size_t>(capacity));
    for (int i = count - keep; i < count; ++i)
        kept.push_back(at(i));
    kept.resize(static_cast<size_t>(capacity));
    ring = std::move(kept);
    head = 0;
    count = keep;
}

void Strip::Trace::push(double v) {
    const int cap = static_cast<int>(ring.size());
    if (count < cap) {
        ring[static_cast<size_t>((head + count) % cap)] = v;
        ++count;
    } else {
        ring[static_cast<size_t>(head)] = v;
        head = (head + 1) % cap;
    }
}

int Strip::defaultColor(int trace) {
    return Palette[static_cast<size_t>(((trace % 16) + 16) % 16)];
}

Strip::Strip(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setTraceCount(DefaultTraceCount);
}

Strip::Strip(const QString& title, const QStringList& captions, QWidget* parent) : Strip(parent) {
    setTitle(title);
    setCaptions(captions);
}

QSize Strip::sizeHint() const {
    return QSize(401, 385);
}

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
        t->push(value);
        update();
    }
}

void Strip::clear() {
    for (Trace& t : m_traces) {
        t.head = 0;
        t.count = 0;
    }
    update();
}

int Strip::pointCount(int index) const {
    const Trace* t = trace(index);
    return t ? t->count : 0;
}

std::vector<double> Strip::points(int index) const {
    std::vector<double> out;
    if (const Trace* t = trace(index)) {
        out.reserve(static_cast<size_t>(t->count));
        for (int i = 0; i < t->count; ++i)
            out.push_back(t->at(i));
    }
    return out;
}

void Strip::setTitle(const QString& title) {
    m_title = title;
    update();
}

QStringList Strip::captions() const {
    QStringList out;
    for (const Caption& c : m_captions)
        out << c.text;
    return out;
}

void Strip::setCaptions(const QStringList& captions) {
    m_captions.clear();
    for (int i = 0; i < std::min<int>(static_cast<int>(captions.size()), MaxCaptions); ++i)
        setCaptionText(i + 1, captions[i]);
    update();
}

void Strip::setTraceCount(int count) {
    count = std::clamp(count, 1, MaxTraces);
    const int old = traceCount();
    m_traces.resize(static_cast<size_t>(count));
    for (int i = old; i < count; ++i) {
        Trace& t = m_traces[static_cast<size_t>(i)];
        t.color = defaultColor(i);
        t.resize(DefaultTracePoints);
    }
    if (m_traceIndex >= count)
        m_traceIndex = count - 1;
    update();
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
        t->color = rgb & 0xffffff;
        update();
    }
}

int Strip::traceStyle(int index) const {
    const Trace* t = trace(index);
    return t ? t->style : 0;
}

void Strip::setTraceStyle(int index, int style) {
    if (Trace* t = trace(index)) {
        t->style = style;
        update();
    }
}

int Strip::tracePoints(int index) const {
    const Trace* t = trace(index);
    return t ? static_cast<int>(t->ring.size()) : 0;
}

void Strip::setTracePoints(int index, double points) {
    Trace* t = trace(index);
    if (!t || std::isnan(points))
        return;
    const int capacity =
        static_cast<int>(std::clamp(std::round(points), double(MinTracePoints), double(MaxTracePoints)));
    if (capacity != static_cast<int>(t->ring.size())) {
        t->resize(capacity);
        update();
    }
}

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
        update();
    }
}

int Strip::captionColor(int entry) const {
    if (entry >= 1 && entry <= static_cast<int>(m_captions.size()))
        return m_captions[static_cast<size_t>(entry - 1)].color;
    return entry >= 1 && entry <= MaxCaptions ? defaultColor(entry - 1) : 0;
}

void Strip::setCaptionColor(int entry, int rgb) {
    if (Caption* c = caption(entry, true)) {
        c->color = rgb & 0xffffff;
        update();
    }
}

// The bounds are kept as given, so a host may set them in any order.
void Strip::setRangeMin(double v) {
    if (std::isfinite(v))
        m_rangeMin = v;
}

void Strip::setRangeMax(double v) {
    if (std::isfinite(v))
        m_rangeMax = v;
}

void Strip::setViewMin(double v) {
    if (std::isfinite(v)) {
        m_viewMin = v;
        update();
    }
}

void Strip::setViewMax(double v) {
    if (std::isfinite(v)) {
        m_viewMax = v;
        update();
    }
}

void Strip::setAutoScale(int on) {
    m_autoScale = on;
    update();
}

void Strip::setBackColor(const QColor& color) {
    m_back = color;
    update();
}

bool Strip::setDispatchProperty(int dispId, const QVariant& value) {
    const char* name = dispName(dispId);
    return name && setProperty(name, value);
}

QVariant Strip::dispatchProperty(int dispId) const {
    const char* name = dispName(dispId);
    return name ? property(name) : QVariant();
}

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

void Strip::setVisible(bool visible) {
    m_takesPoints = visible;
    QWidget::setVisible(visible);
}

std::pair<double, double> Strip::shownRange() const {
    double lo = m_viewMin;
    double hi = m_viewMax;
    if (m_autoScale != 0) {
        double dataLo = INFINITY;
        double dataHi = -INFINITY;
        for (const Trace& t : m_traces)
            for (int i = 0; i < t.count; ++i) {
                const double v = t.at(i);
                if (std::isfinite(v)) {
                    dataLo = std::min(dataLo, v);
                    dataHi = std::max(dataHi, v);
                }
            }
        if (dataLo <= dataHi) {
            const double pad = dataHi > dataLo ? (dataHi - dataLo) * 0.05 : 1.0;
            lo = dataLo - pad;
            hi = dataHi + pad;
        }
    }
    if (lo > hi)
        std::swap(lo, hi);
    if (hi - lo < 1e-12)
        hi = lo + 1;
    return {lo, hi};
}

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

QRect Strip::plotRect() const {
    const QFontMetrics fm(smallFont(font()));
    const auto [lo, hi] = shownRange();
    const int labels = std::max(fm.horizontalAdvance(axisText(lo)), fm.horizontalAdvance(axisText(hi)));
    const int top = (m_title.isEmpty() ? Gap : fontMetrics().height()) + legendHeight() + Gap;
    const int left = labels + ArrowSize + 2 * Gap;
    return QRect(left, top, std::max(1, width() - left - Gap), std::max(1, height() - top - Gap));
}

QRect Strip::topArrowRect() const {
    const QRect plot = plotRect();
    return QRect(plot.left() - ArrowSize - 1, plot.top(), ArrowSize, ArrowSize);
}

QRect Strip::bottomArrowRect() const {
    const QRect plot = plotRect();
    return QRect(plot.left() - ArrowSize - 1, plot.bottom() - ArrowSize + 1, ArrowSize, ArrowSize);
}

void Strip::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (event->button() != Qt::LeftButton || m_autoScale != 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int grip = 3;
    if (topArrowRect().adjusted(-grip, -grip, grip, grip).contains(p))
        m_zoom = Zoom::Top;
    else if (bottomArrowRect().adjusted(-grip, -grip, grip, grip).contains(p))
        m_zoom = Zoom::Bottom;
    else {
        QWidget::mousePressEvent(event);
        return;
    }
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
    const double unit = std::max(8.0, plotRect().height() / 8.0);
    const double dy = event->position().y() - m_zoomPressY;
    double span = m_zoomMax - m_zoomMin;
    if (!(span > 0))
        span = 1;
    if (m_zoom == Zoom::Top)
        m_viewMax = m_zoomMin + span * std::pow(2.0, -dy / unit);
    else
        m_viewMin = m_zoomMax - span * std::pow(2.0, dy / unit);
    update();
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

void Strip::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && plotRect().contains(event->position().toPoint())) {
        m_viewMin = m_rangeMin;
        m_viewMax = m_rangeMax;
        update();
        event->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void Strip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_back);
    const QColor text = palette().color(QPalette::WindowText);

    if (!m_title.isEmpty()) {
        painter.setPen(text);
        painter.drawText(QRect(0, 0, width(), fontMetrics().height()), Qt::AlignCenter, m_title);
    }
    const int legendTop = m_title.isEmpty() ? Gap : fontMetrics().height();
    painter.setFont(smallFont(font()));
    paintLegend(painter, legendTop);

    const QRect plot = plotRect();
    const auto [lo, hi] = shownRange();

    painter.setPen(QPen(QColor(0xd8, 0xd8, 0xd8), 1, Qt::DotLine));
    for (int i = 1; i < 4; ++i)
        painter.drawLine(plot.left(), plot.top() + plot.height() * i / 4, plot.right(),
                         plot.top() + plot.height() * i / 4);
    for (int i = 1; i < 10; ++i)
        painter.drawLine(plot.left() + plot.width() * i / 10, plot.top(), plot.left() + plot.width() * i / 10,
                         plot.bottom());
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(plot.adjusted(0, 0, -1, -1));

    painter.setPen(text);
    const int labelRight = plot.left() - ArrowSize - Gap;
    const int lh = painter.fontMetrics().height();
    painter.drawText(QRect(0, plot.top(), labelRight, lh), Qt::AlignRight | Qt::AlignTop, axisText(hi));
    painter.drawText(QRect(0, plot.bottom() - lh + 1, labelRight, lh), Qt::AlignRight | Qt::AlignBottom,
                     axisText(lo));

    if (m_autoScale == 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x50, 0x50, 0x50));
        const QRectF up = topArrowRect();
        const QRectF down = bottomArrowRect();
        painter.drawPolygon(
            QPolygonF({QPointF(up.center().x(), up.top()), up.bottomRight(), up.bottomLeft()}));
        painter.drawPolygon(
            QPolygonF({down.topLeft(), down.topRight(), QPointF(down.center().x(), down.bottom())}));
        painter.setRenderHint(QPainter::Antialiasing, false);
    }

    painter.setClipRect(plot.adjusted(1, 1, -1, -1));
    for (const Trace& t : m_traces)
        if (t.count > 0)
            paintTrace(painter, t, plot, lo, hi);
}

void Strip::paintLegend(QPainter& painter, int top) {
    const QFontMetrics fm = painter.fontMetrics();
    int x = width();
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
void Strip::paintTrace(QPainter& painter, const Trace& t, const QRect& plot, double lo, double hi) const {
    const int capacity = static_cast<int>(t.ring.size());
    const double dx = capacity > 1 ? double(plot.width() - 1) / (capacity - 1) : 0.0;
    const double scale = (plot.height() - 1) / (hi - lo);
    const double yLimit = 2.0 * plot.height();
    auto yOf = [&](double v) {
        const double y = plot.bottom() - (v - lo) * scale;
        return std::clamp(y, plot.top() - yLimit, plot.bottom() + yLimit);
    };
    painter.setPen(QPen(QColor::fromRgb(static_cast<QRgb>(t.color)), 1));
    QPolygonF line;
    line.reserve(t.count * (t.style == Steps ? 2 : 1));
    auto flush = [&] {
        if (line.size() == 1)
            painter.drawPoint(line.front());
        else if (line.size() > 1)
            painter.drawPolyline(line);
        line.clear();
    };
    for (int i = 0; i < t.count; ++i) {
        const double v = t.at(i);
        if (!std::isfinite(v)) {
            flush();
            continue;
        }
        const double x = plot.right() - (t.count - 1 - i) * dx;
        const double y = yOf(v);
        if (t.style == Steps && !line.isEmpty())
            line << QPointF(x, line.back().y());
        line << QPointF(x, y);
    }
    flush();
}

} // namespace instruments
