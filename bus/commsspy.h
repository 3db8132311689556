#pragma once

#include <QString>

// The transfer routines' side of the communications spy. The spy window registers itself as the
// sink of the lines (loading itself again when a line comes while it is closed); with no sink
// the lines go nowhere.
namespace commsspy {

class Sink {
public:
    virtual ~Sink() = default;
    virtual void addLine(const QString& line) = 0;
    // Selects the list's last line (scrolling it into view).
    virtual void selectLast() = 0;
};

// The sink stays the caller's; null removes it.
void setSink(Sink* sink);
Sink* sink();

void addLine(const QString& line);
void selectLast();
// Upper-case hexadecimal without leading zeros or prefix (0x0A is "A", 0 is "0").
QString hex(int value);

} // namespace commsspy
