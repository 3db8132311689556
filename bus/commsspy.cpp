#include "bus/commsspy.h"

#include "bus/commsfrm.h"

namespace commsspy {

void addLine(const QString& line) {
    CommsFRM::ensureLoaded()->appendLine(line);
}

void selectLast() {
    CommsFRM::ensureLoaded()->selectLastLine();
}

QString hex(int value) {
    return QString::number(static_cast<unsigned>(value), 16).toUpper();
}

} // namespace commsspy
