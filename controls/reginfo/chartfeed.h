#pragma once

namespace instruments {
class Strip;
}

namespace zalreginfo {

// Drives the strip chart by its dispatch identifiers: empties it, sets it up for a whole value
// or for one trace per bit (logic mode), and adds the register's value.
class ChartFeed {
public:
    explicit ChartFeed(instruments::Strip* chart) : m_chart(chart) {}

    void clear() const;
    void configure(bool logic, bool wordView) const;
    void plot(double value, bool logic, bool wordView) const;

private:
    instruments::Strip* m_chart;
};

} // namespace zalreginfo
