/*
 * Holds a trace twice, as single points in a ring and as runs of alike neighbours, with run
 * lengths adding up to the point count. Points enter both through push alone, so resize replays
 * the kept ones through it.
 */
#include "platform/instruments/striptrace.h"

#include <algorithm>
#include <cmath>

namespace instruments {

StripTrace::StripTrace(int capacity) : m_ring(static_cast<size_t>(std::max(1, capacity))) {}

bool StripTrace::alike(double a, double b) {
    // NaN never equals itself, so the second test is what joins neighbouring gaps into one run.
    return a == b || (!std::isfinite(a) && !std::isfinite(b));
}

std::vector<double> StripTrace::points() const {
    std::vector<double> out;
    out.reserve(static_cast<size_t>(m_count));
    for (int i = 0; i < m_count; ++i)
        out.push_back(at(i));
    return out;
}

void StripTrace::push(double value) {
    if (isFull()) {
        m_ring[static_cast<size_t>(m_head)] = value;
        m_head = (m_head + 1) % capacity();
        // The overwritten point belonged to the front run. At capacity 3, runs 5x1, 7x2 become 7x3
        // after pushing 7.
        if (--m_runs.front().length == 0)
            m_runs.pop_front();
    } else {
        m_ring[static_cast<size_t>((m_head + m_count) % capacity())] = value;
        ++m_count;
    }
    if (!m_runs.empty() && alike(value, m_runs.back().value))
        ++m_runs.back().length;
    else
        m_runs.push_back({value, 1});
}

void StripTrace::clear() {
    m_head = 0;
    m_count = 0;
    m_runs.clear();
}

void StripTrace::resize(int capacity) {
    const std::vector<double> all = points();
    const int keep = std::min(m_count, std::max(1, capacity));
    m_ring.assign(static_cast<size_t>(std::max(1, capacity)), 0.0);
    clear();
    for (auto it = all.end() - keep; it != all.end(); ++it)
        push(*it);
}

std::pair<double, double> StripTrace::extent() const {
    double low = INFINITY;
    double high = -INFINITY;
    for (const Run& r : m_runs)
        if (std::isfinite(r.value)) {
            low = std::min(low, r.value);
            high = std::max(high, r.value);
        }
    return {low, high};
}

bool StripTrace::fullOf(double value) const {
    // A single run proves all points alike without scanning the ring.
    return isFull() && m_runs.size() == 1 && alike(value, m_runs.front().value);
}

} // namespace instruments
