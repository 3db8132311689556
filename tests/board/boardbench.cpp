/*
 * Opens a switch window for a chosen chip model and drives and observes it for the board tests.
 * openBoard hands over a window only once waitIdle has seen it settle, so pick can then act on its
 * lists. events shortens raw trace lines to compact text for comparison, and registers builds a
 * full register image.
 */
#include "tests/board/boardbench.h"

#include "model/globals.h"

#include <QTest>

namespace boardtest {

// Null means the opened window is not a BoardWindow or did not settle within the default timeout.
board::BoardWindow* openBoard(WindowBench& bench, std::optional<ChipModel> model, const QString& via) {
    bench.setModel(model);
    const bool second = model == ChipModel::XFC5245 || model == ChipModel::XFC5246;
    if (second) {
        IntTempEx().SetTempNumber(2);
        ExtTemp1Ex().SetTempNumber(1);
        ExtTemp2Ex().SetTempNumber(3);
    }
    const QString name = QLatin1String(second ? "SwitchAccess4546FRM" : "SwitchAccessFRM");
    bench.main();
    QWidget* w =
        via.startsWith(QLatin1String("mnu")) ? bench.openByMenu(via, name) : bench.openByKey(via, name);
    auto* window = qobject_cast<board::BoardWindow*>(w);
    if (window && !waitIdle(window))
        return nullptr;
    return window;
}

bool waitIdle(shell::ChipWindow* window, int timeoutMs) {
    // qWaitFor keeps processing events while it polls, so the window's own work can finish; a
    // timeout gives false.
    return QTest::qWaitFor([window] { return !window->busy() && !window->changesWaiting(); }, timeoutMs);
}

void pick(QComboBox* list, const QString& text) {
    const int index = list->findText(text);
    if (index < 0)
        QTest::qFail(qPrintable(QStringLiteral("no entry ") + text), __FILE__, __LINE__);
    list->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt reserves for a user's choice, so it is
    // emitted by hand.
    emit list->activated(index);
}

QStringList events(const QStringList& trace) {
    QStringList out;
    for (const QString& line : trace) {
        const QStringList p = line.split(QLatin1Char(' '));
        // Guards the accesses up to p[4] below.
        if (p.size() < 5)
            continue;
        const QString& kind = p[0];
        QString e;
        if (kind.endsWith(QLatin1String("switch-read")))
            continue;
        if (kind == QLatin1String("usb-read") || kind == QLatin1String("smbus-read"))
            e = QStringLiteral("read ") + p[2];
        else if (kind == QLatin1String("usb-write") || kind == QLatin1String("smbus-write"))
            e = p[2] + QStringLiteral("<-") + p[3];
        else if (kind == QLatin1String("usb-switch-write"))
            e = p[1] + QStringLiteral(":=") + p[3];
        else if (kind == QLatin1String("usb-micro-read"))
            e = QStringLiteral("uC read");
        else if (kind == QLatin1String("usb-micro-write")) {
            // The hex word is split high byte first: 1A2 becomes "uC<-01,A2".
            const int v = p[3].toInt(nullptr, 16);
            const QString bytes = QStringLiteral("%1,%2")
                                      .arg(v >> 8, 2, 16, QLatin1Char('0'))
                                      .arg(v & 0xFF, 2, 16, QLatin1Char('0'));
            e = QStringLiteral("uC<-") + bytes.toUpper();
        } else
            e = line;
        if (p[4] != QLatin1String("ok"))
            e += QLatin1Char(' ') + p[4];
        out << e;
    }
    return out;
}

// Registers not listed stay 0, and a later pair for the same register wins. Each register number
// must lie in 0 to 255, as the index is unchecked.
std::array<uint8_t, 256> registers(std::initializer_list<std::pair<int, int>> values) {
    std::array<uint8_t, 256> r{};
    for (const auto& [reg, value] : values)
        r[static_cast<size_t>(reg)] = static_cast<uint8_t>(value);
    return r;
}

} // namespace boardtest
