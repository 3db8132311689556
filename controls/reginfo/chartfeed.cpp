/*
 * Turns register values into property writes and calls on the strip chart. The trace layout that
 * configure() sets up has to fit the flags later given to plot(): logic mode adds a point to one
 * trace per bit, value mode uses trace 0 alone. No mode is remembered here, so the caller passes
 * the same flags to both. configure() starts with clear().
 */
#include "controls/reginfo/chartfeed.h"

#include "platform/controlmodel/automation.h"
#include "platform/instruments/strip.h"

#include <cmath>

namespace zalreginfo {

using S = instruments::Strip;

void ChartFeed::clear() const {
    m_chart->invokeDispatch(S::DispClear);
    m_chart->setDispatchProperty(S::DispAutoScale, short(0));
}

void ChartFeed::configure(bool logic, bool wordView) const {
    clear();
    const int n = wordView ? 16 : 8;
    if (logic) {
        m_chart->setDispatchProperty(S::DispTraceCount, short(n));
        for (int t = 0; t < n; ++t) {
            m_chart->setDispatchProperty(S::DispTraceIndex, uchar(t));
            m_chart->setDispatchProperty(S::DispTracePoints, 192.0f);
            m_chart->setDispatchProperty(S::DispTraceStyle, short(S::Steps));
        }
        // One unit of height per bit: the highest trace peaks at n - 0.1, for example 15.9 under a
        // top of 16.
        m_chart->setDispatchProperty(S::DispRangeMax, short(n));
        m_chart->setDispatchProperty(S::DispViewMax, short(n));
        return;
    }
    m_chart->setDispatchProperty(S::DispTraceCount, short(1));
    m_chart->setDispatchProperty(S::DispTraceIndex, short(0));
    m_chart->setDispatchProperty(S::DispTracePoints, 192.0f);
    m_chart->setDispatchProperty(S::DispTraceStyle, short(S::Lines));
    // Full scale: 65540 rather than 65535 leaves a little room above the top value.
    const QVariant top = wordView ? QVariant(qint32(65540)) : QVariant(short(255));
    m_chart->setDispatchProperty(S::DispRangeMax, top);
    m_chart->setDispatchProperty(S::DispViewMax, top);
}

void ChartFeed::plot(double value, bool logic, bool wordView) const {
    if (!logic) {
        m_chart->invokeDispatch(S::DispAddPoint, {value, short(0)});
        return;
    }
    // One band per bit: high at k + 0.9, low at k + 0.1; the highest trace first.
    const double r = cm::roundHalfEven(value);
    // Wraps the value into 16 bits. fmod keeps the sign, so -1 becomes -1 + 65536 = 65535, all
    // bits set; infinity and NaN count as 0.
    const qint64 n = std::isfinite(r) ? qint64(std::fmod(r, 65536.0) + (r < 0 ? 65536 : 0)) : 0;
    for (int k = wordView ? 15 : 7; k >= 0; --k) {
        // For the value 5, bits 2, 1 and 0 are drawn at 2.9, 1.1 and 0.9.
        const double y = k + ((n >> k) & 1 ? 0.9 : 0.1);
        m_chart->invokeDispatch(S::DispAddPoint, {y, short(k)});
    }
}

} // namespace zalreginfo
