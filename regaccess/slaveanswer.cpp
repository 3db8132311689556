#include "regaccess/slaveanswer.h"

#include "bus/transfers.h"
#include "platform/controlmodel/dispatch.h"
#include "platform/winui/guard.h"
#include "platform/winui/xfcerror.h"
#include "regaccess/controlport.h"
#include "shell/chipwindow.h"
#include "shell/hostports.h"

#include <QPointer>
#include <QWidget>

namespace regaccess {

namespace {

uint8_t toBusByte(int v) {
    if (v < 0 || v > 255)
        throw XfcError(xfcerr::Overflow, QStringLiteral("Overflow"));
    return static_cast<uint8_t>(v);
}

} // namespace

SlaveAnswer::SlaveAnswer(ControlPort* port, shell::ChipWindow* window)
    : QObject(window), m_port(port), m_window(window) {}

void SlaveAnswer::answer(int device, int pointer, int value, bool read, int type) {
    // Nothing is sent for a control that holds no register yet.
    if (!m_port->loaded())
        return;
    if (type != RegisterRequestSource::D8_AP8_DA8 && type != RegisterRequestSource::D8_DA8)
        return; // a shape without a transfer here: a 16-bit value is not sent as one byte
    // One transfer of the window at a time: a request made while another waits on the bus is
    // sent when that one is over (the last one for each register and direction).
    const QString key =
        QStringLiteral("%1 %2 %3").arg(read ? QLatin1Char('r') : QLatin1Char('w')).arg(device).arg(pointer);
    m_window->queueOnBus(key, [this, device, pointer, value, read, type] {
        try {
            if (read)
                readBack(device, pointer, type);
            else
                write(device, pointer, value, type);
        } catch (const XfcError& e) {
            report(e);
        }
    });
}

void SlaveAnswer::write(int device, int pointer, int value, int type) {
    bool failed = false;
    if (type == RegisterRequestSource::D8_AP8_DA8)
        WriteByte(toBusByte(device), toBusByte(pointer), toBusByte(value), &failed);
    else
        ShortWrite(device, value, &failed);
    // The read event that follows shows what the chip took; nothing more to do here.
}

void SlaveAnswer::readBack(int device, int pointer, int type) {
    const RegisterLocation where = ControlPort::location(type, device, pointer);
    bool failed = false;
    int value = 0;
    try {
        if (type == RegisterRequestSource::D8_AP8_DA8)
            value = ReadByte(toBusByte(device), toBusByte(pointer), &failed);
        else
            value = ShortRead(toBusByte(device), &failed);
    } catch (const XfcError& e) {
        failed = true;
        report(e);
    }
    QPointer<cm::Control> control = m_port->control();
    // The user may have loaded another register while the read waited: this value is not its.
    if (!control || !(m_port->currentLocation() == where))
        return;
    cm::Dispatch d(control);
    if (failed) {
        // Not passed off as read: the control shows the last value read from the register (so
        // the clicked bit stays marked), and the read stays pending for the polling timer.
        if (const auto last = m_port->lastRead(where))
            d.set(QStringLiteral("RWValue"), static_cast<float>(*last));
        return;
    }
    m_port->rememberRead(where, value);
    d.set(QStringLiteral("RWValue"), static_cast<float>(value));
    d.set(QStringLiteral("Flag"), false);
}

void SlaveAnswer::report(const XfcError& error) {
    winui::reportClickError(m_window, error);
}

} // namespace regaccess
