#pragma once

#include <QString>

// The transfer routines' side of the communications spy: adding a line loads and shows the
// spy window first when it is not loaded.
namespace commsspy {

void addLine(const QString& line);
// Selects the list's last line (scrolling it into view); loads the window like addLine.
void selectLast();
// Upper-case hexadecimal without leading zeros or prefix (0x0A is "A", 0 is "0").
QString hex(int value);

} // namespace commsspy
