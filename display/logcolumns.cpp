#include "display/logcolumns.h"

#include "bus/chipstate.h"

namespace display {

namespace {

// The Tmin and operating-point columns, and the 5V, 12V and 2.5V columns.
bool isTminColumn(int k) {
    return k >= 10 && k <= 15;
}
bool isExtraVoltageColumn(int k) {
    return k >= 18 && k <= 20;
}

bool lacksTmin() {
    return Chip().Is5245() || Chip().Is5246();
}
bool lacksExtraVoltages() {
    return Chip().Is5231() || Chip().Is5243() || Chip().Is5245();
}

} // namespace

std::vector<int> logColumnSet() {
    std::vector<int> set;
    for (int k = 0; k < LogColumnCount; ++k)
        if (logBoxShown(k))
            set.push_back(k);
    return set;
}

bool logBoxShown(int column) {
    if (isTminColumn(column))
        return !lacksTmin();
    if (isExtraVoltageColumn(column))
        return !lacksExtraVoltages();
    return column >= 0 && column < LogColumnCount;
}

} // namespace display
