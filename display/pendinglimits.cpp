/*
 * Collects limit changes by channel until take hands them over and empties the map. record adds a
 * new change and restore puts back one that failed; both combine through merged, so a channel has
 * at most one entry.
 */
#include "display/pendinglimits.h"

namespace display {

void PendingLimits::record(int channel, int pointer, bool singleLimit, double high, double low) {
    LimitWrite w;
    w.channel = channel;
    if (singleLimit) {
        w.low = true;
    } else {
        // Pointer 0 marks the high limit, 1 the low one, 2 and 3 both; another value marks
        // neither, and nothing is recorded.
        w.high = pointer == 0 || pointer == 2 || pointer == 3;
        w.low = pointer == 1 || pointer == 2 || pointer == 3;
    }
    if (!w.high && !w.low)
        return;
    w.highValue = high;
    w.lowValue = low;
    const auto it = m_writes.find(channel);
    if (it == m_writes.end())
        m_writes.emplace(channel, w);
    else
        it->second = merged(it->second, w);
}

void PendingLimits::restore(const LimitWrite& write) {
    const auto it = m_writes.find(write.channel);
    if (it == m_writes.end()) {
        m_writes.emplace(write.channel, write);
        return;
    }
    // What was recorded since is newer than the change that failed.
    it->second = merged(write, it->second);
}

// High 80 and low 10 with a newer high of 70 alone give high 70 and low 10.
LimitWrite PendingLimits::merged(LimitWrite older, const LimitWrite& newer) {
    if (newer.high) {
        older.high = true;
        older.highValue = newer.highValue;
    }
    if (newer.low) {
        older.low = true;
        older.lowValue = newer.lowValue;
    }
    return older;
}

std::vector<LimitWrite> PendingLimits::take() {
    std::vector<LimitWrite> writes;
    writes.reserve(m_writes.size());
    for (const auto& [channel, w] : m_writes)
        writes.push_back(w);
    m_writes.clear();
    return writes;
}

} // namespace display
