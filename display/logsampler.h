#pragma once

#include <QLocale>
#include <QStringList>
#include <vector>

namespace display {

// Reads one log row from the chip: first the extra-resolution register, so that the
// temperatures carry their quarter degrees, then every column of the set in ascending order,
// checked or not, each turned into its field text. Gives the fields indexed by column, empty
// outside the set and where a read of the field failed or was cancelled.
QStringList sampleLogRow(const std::vector<int>& set, const QLocale& locale = QLocale());

} // namespace display
