#pragma once

#include <QLocale>
#include <QStringList>
#include <functional>
#include <vector>

namespace display {

// Reads one log row from the chip: first the extra-resolution register, so that the
// temperatures carry their quarter degrees, then every column of the set in ascending order,
// checked or not, each turned into its field text. `afterRead` runs after every transfer (it may
// end the row by raising). Gives the fields indexed by column, empty outside the set and where a
// read of the field failed or was cancelled.
QStringList sampleLogRow(const std::vector<int>& set, const std::function<void()>& afterRead,
                         const QLocale& locale = QLocale());

} // namespace display
