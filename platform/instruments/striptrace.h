#pragma once

#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

namespace instruments {

// The newest points of one strip chart trace, up to its capacity, oldest first. They are also
// kept as runs of alike values (every non-finite value, a gap, is alike), so that a steady
// reading is drawn and measured as one run however many points it spans.
class StripTrace {
public:
    struct Run {
        double value = 0;
        int length = 0;
    };

    explicit StripTrace(int capacity);

    int capacity() const { return static_cast<int>(m_ring.size()); }
    int count() const { return m_count; }
    bool isFull() const { return m_count == capacity(); }
    // Point i, 0 the oldest.
    double at(int i) const { return m_ring[static_cast<std::size_t>((m_head + i) % m_ring.size())]; }
    std::vector<double> points() const;
    const std::deque<Run>& runs() const { return m_runs; }

    // Appends a point; a full trace drops its oldest.
    void push(double value);
    void clear();
    // Keeps the newest points that the new capacity holds.
    void resize(int capacity);

    // The lowest and highest finite value (low > high when there is none).
    std::pair<double, double> extent() const;
    // Whether the trace is full and every point is like v: pushing v leaves it as it is.
    bool fullOf(double value) const;
    static bool alike(double a, double b);

private:
    std::vector<double> m_ring;
    int m_head = 0; // index of the oldest point
    int m_count = 0;
    std::deque<Run> m_runs;
};

} // namespace instruments
