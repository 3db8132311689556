#include "display/logcolumns.h"

#include "model/chipfacts.h"

namespace display {

namespace {

// The Tmin and operating-point columns, and the 5V, 12V and 2.5V columns.
bool isTminColumn(int k) {
    return k >= 10 && k <= 15;
}
bool isExtraVoltageColumn(int k) {
    return k >= 18 && k <= 20;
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
        return foundChipFacts().hasTmin();
    if (isExtraVoltageColumn(column))
        return foundChipFacts().extraVoltages;
    return column >= 0 && column < LogColumnCount;
}

} // namespace display
