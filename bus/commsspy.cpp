/*
 * Forwards spy lines to one borrowed sink and drops them while none is set.
 */
#include "bus/commsspy.h"

namespace commsspy {

namespace {
Sink*& current() {
    static Sink* s = nullptr;
    return s;
}
} // namespace

void setSink(Sink* sink) {
    current() = sink;
}

Sink* sink() {
    return current();
}

void addLine(const QString& line) {
    if (Sink* s = current())
        s->addLine(line);
}

void selectLast() {
    if (Sink* s = current())
        s->selectLast();
}

QString hex(int value) {
    // The cast shows a negative value as 32-bit two's complement: -1 is FFFFFFFF.
    return QString::number(static_cast<unsigned>(value), 16).toUpper();
}

} // namespace commsspy
