#pragma once

#include <map>
#include <vector>

namespace display {

// A limit change the user made on the gauge and that is not yet in the chip: which channel,
// and which of its limits with the values the pointers held when the drag ended.
struct LimitWrite {
    int channel = -1;
    bool high = false;
    bool low = false;
    double highValue = 0;
    double lowValue = 0;

    bool operator==(const LimitWrite&) const = default;
};

// The limit changes waiting for the next poll, at most one per channel. A later drag on the same
// channel adds its limits to the waiting change, so that dragging the high and then the low limit
// before the poll writes both.
class PendingLimits {
public:
    // Records the drag that ended: pointer 0 the high limit, 1 the low limit, 2 or 3 a zone (both
    // limits); on a single-limit channel (a fan) the low limit pointer whatever was moved.
    void record(int channel, int pointer, bool singleLimit, double high, double low);
    // Adds a change that could not be written back in front of what was recorded since.
    void restore(const LimitWrite& write);

    bool empty() const { return m_writes.empty(); }
    bool pending(int channel) const { return m_writes.count(channel) > 0; }
    // Every waiting change, by channel; nothing waits afterwards.
    std::vector<LimitWrite> take();

private:
    // The older change with the newer one's limits over it.
    static LimitWrite merged(LimitWrite older, const LimitWrite& newer);
    std::map<int, LimitWrite> m_writes;
};

} // namespace display
