#pragma once

#include <QObject>

class XfcError;

namespace shell {
class ChipWindow;
}

namespace cm {
class EventArgs;
}

namespace regaccess {

class ControlPort;

// Answers the register display control's FlagSetBySlave at once, the way a bit click needs it:
// the write event writes the new value once; the read event reads the register back into
// RWValue and clears Flag, so that the control shows what the chip holds and a bit that did
// not take stays marked. Shapes the window does not serve transfer nothing.
class SlaveAnswer : public QObject {
    Q_OBJECT
public:
    SlaveAnswer(ControlPort* port, shell::ChipWindow* window);

    // The handler of FlagSetBySlave(DeviceAddress, AddressPointer, RWValue, ExecuteRead, CommType).
    void answer(int device, int pointer, int value, bool read, int type);

private:
    void write(int device, int pointer, int value, int type);
    void readBack(int device, int pointer, int type);
    void report(const XfcError& error);

    ControlPort* m_port;
    shell::ChipWindow* m_window;
};

} // namespace regaccess
