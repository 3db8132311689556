#pragma once

#include "app/deviceobjects.h"
#include "app/frmmain.h"
#include "app/routing.h"
#include "fancontrol/common/tabcontrol.h"
#include "fancontrol/common/twipscanvas.h"
#include "model/globals.h"
#include "platform/instruments/gslider.h"
#include "tests/support/windowbench.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QList>
#include <QMdiSubWindow>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QTabBar>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

// Register pointer and value pairs put on the simulated chip before a window opens.
using Registers = QList<QPair<int, int>>;

// The lines of one kind of a trace, e.g. "usb-write".
inline QStringList only(const QStringList& trace, const QString& kind) {
    QStringList out;
    for (const QString& line : trace)
        if (line.startsWith(kind))
            out << line;
    return out;
}

// "usb-read 2E 25" from "usb-read 2E 25 00 ok".
inline QStringList transfers(const QStringList& trace) {
    QStringList out;
    for (const QString& line : trace)
        out << line.section(QLatin1Char(' '), 0, 2);
    return out;
}

// The transfers of a load by register pointer: "25" a read, "w25" a write.
inline QStringList reads(const QStringList& pointers) {
    QStringList out;
    for (const QString& p : pointers)
        out << (p.startsWith('w') ? "usb-write 2E " + p.mid(1) : "usb-read 2E " + p);
    return out;
}

// How the user lets a slider go at a value at its top: with the End key, or one step up to it
// like any other value.
enum class TopCommit { EndKey, StepUp };

// A fan control window's test bench: the simulated board and main window, the window under test
// and what a user does with its controls. A test class derives from QObject and this.
template <class Window, TopCommit Top = TopCommit::EndKey> class AfcBench {
protected:
    std::unique_ptr<WindowBench> m_bench;
    QPointer<Window> m_window;

    // A new bench on this chip, with its feature objects made.
    void startBench(ChipModel model) {
        m_bench = std::make_unique<WindowBench>(model);
        m_bench->setModel(model);
        FillTrangeTable();
        InitialiseDeviceObjects();
    }
    // Puts the temperature coding (offset unless asked) and then these registers on the chip.
    void setRegisters(const Registers& registers, bool extended) {
        m_bench->board().setReg(0x7C, extended ? 0x00 : 0x01);
        for (const auto& [reg, value] : registers)
            m_bench->board().setReg(static_cast<uint8_t>(reg), static_cast<uint8_t>(value));
    }
    // The trace and the messages start empty.
    void clearLogs() {
        m_bench->board().clearTrace();
        m_bench->messages().clear();
    }
    // Opens the window from its menu item with these registers on the chip; the trace and the
    // messages start empty afterwards.
    Window* openFromMenu(const char* menu, const Registers& registers, bool extended) {
        setRegisters(registers, extended);
        m_window = m_bench->template openByMenu<Window>(menu);
        clearLogs();
        return m_window;
    }
    // Opens the window by name as a child window, as nothing in the program does.
    Window* openByName() {
        return qobject_cast<Window*>(m_bench->main().router().windows().open(Window::Name));
    }

    template <class T> T* find(const QString& name) {
        T* w = m_window->template findChild<T*>(name);
        if (!w)
            qFatal("no %s", qPrintable(name));
        return w;
    }
    fancontrol::TwipsLine* line(const QString& name) { return find<fancontrol::TwipsLine>(name); }
    fancontrol::TwipsLabel* label(const QString& name) { return find<fancontrol::TwipsLabel>(name); }
    instruments::GSlider* slider(const QString& name) { return find<instruments::GSlider>(name); }
    QCheckBox* box(const QString& name) { return find<QCheckBox>(name); }
    QComboBox* list(const QString& name) { return find<QComboBox>(name); }
    QMdiSubWindow* subWindow() { return qobject_cast<QMdiSubWindow*>(m_window->parentWidget()); }

    QStringList trace() const { return m_bench->trace(); }
    QStringList writes() const { return only(trace(), "usb-write"); }
    // Makes the next USB read of a register of the chip fail; the adapter's error box that follows
    // is answered Cancel, so the program goes on with 0 for it.
    void cancelNextRead(int reg) {
        const QString fault = QStringLiteral("usb-read@2E:") +
                              QString::number(reg, 16).rightJustified(2, QLatin1Char('0')).toUpper() +
                              QStringLiteral("#1");
        QVERIFY(m_bench->board().faults().parse(fault));
        m_bench->messages().answer(winui::MsgResult::Cancel);
    }
    // The writes of the trace, on either medium, to one register of the chip.
    QStringList writesTo(int reg) const {
        const QString r = QStringLiteral(" 2E %1 ").arg(reg, 2, 16, QLatin1Char('0')).toUpper();
        QStringList out;
        for (const QString& line : trace())
            if (line.contains(QLatin1String("-write")) && line.contains(r))
                out << line;
        return out;
    }

    // What the user does once while a window of this class waits on the bus (an opening load too,
    // before the window is on record) and when() holds; looked for every millisecond while the
    // returned timer lives.
    static std::unique_ptr<QTimer> duringWait(std::function<bool(Window*)> when,
                                              std::function<void(Window*)> action) {
        auto timer = std::make_unique<QTimer>();
        QTimer* t = timer.get();
        t->setInterval(1);
        QObject::connect(t, &QTimer::timeout, t, [t, when = std::move(when), action = std::move(action)] {
            for (QWidget* w : QApplication::allWidgets()) {
                auto* window = qobject_cast<Window*>(w);
                if (!window || !window->busy() || !when(window))
                    continue;
                t->stop();
                action(window);
                return;
            }
        });
        t->start();
        return timer;
    }
    // The windows of this class there are, shown or not.
    static int windowCount() {
        int n = 0;
        for (QWidget* w : QApplication::allWidgets())
            n += qobject_cast<Window*>(w) ? 1 : 0;
        return n;
    }

    // The rows of closeDuringOpening that every window with a graph per fan tab goes through.
    static void closingDuringOpeningRows() {
        QTest::addColumn<int>("transfersBefore");
        QTest::newRow("reading the coding") << 0;
        // PWM 1's behaviour is one read-modify-write: closed during its write.
        QTest::newRow("forcing the fan behaviours") << 2;
        QTest::newRow("reading the first tab") << 8;
    }
    // Opens the window (over SMBus, polling on) and closes it while a transfer of its opening load
    // waits on the bus, once the trace holds transfersBefore lines: the window hides at once, the
    // transfer under way is the last one, the window goes without a box after the close, and nothing more
    // reaches the chip; polling goes on.
    void closeDuringOpening(int transfersBefore, const std::function<void()>& openWindow) {
        m_bench->board().setReg(0x7C, 0x00);
        m_bench->useSMBus();
        QTimer* polling = m_bench->main().commsManager();
        polling->start();
        m_bench->board().clearTrace();
        QPointer<Window> closed;
        bool hiddenAtOnce = false;
        qsizetype doneAtClose = -1;
        qsizetype boxesAtClose = -1;
        QObject context;
        QTimer watch;
        watch.setInterval(1);
        QObject::connect(&watch, &QTimer::timeout, &context, [&] {
            if (trace().size() < transfersBefore)
                return;
            for (QWidget* w : QApplication::allWidgets()) {
                auto* window = qobject_cast<Window*>(w);
                if (!window || !window->busy())
                    continue;
                watch.stop();
                closed = window;
                doneAtClose = trace().size();
                boxesAtClose = m_bench->messages().boxes().size();
                window->close();
                hiddenAtOnce = window->isHidden() && window->closing();
                return;
            }
        });
        watch.start();
        openWindow();
        watch.stop();
        QVERIFY(closed);
        QVERIFY(hiddenAtOnce);
        // The transfer under way was the last one.
        QVERIFY(doneAtClose >= transfersBefore);
        const QStringList seen = trace();
        QCOMPARE(seen.size(), doneAtClose + 1);
        QTRY_VERIFY(!closed);
        QVERIFY(!m_bench->loaded(Window::Name));
        QCOMPARE(m_bench->messages().boxes().size(), boxesAtClose);
        QVERIFY(polling->isActive());
        QTest::qWait(450);
        QCOMPARE(trace(), seen);
    }

    // The user chooses a tab by its caption.
    static void chooseTab(fancontrol::TabControl* tabs, int tab) {
        QTabBar* bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    }
    void chooseTab(int tab) { chooseTab(m_window->controls().FanTab, tab); }
    void chooseFanTab(int tab) { chooseTab(m_window->controls().FanTab, tab); }
    void chooseTempTab(int tab) { chooseTab(m_window->controls().TempTab, tab); }

    // The user moves a slider to a value and lets go: one step up to it (or, as Top says, the End
    // key to its top).
    static void commit(instruments::GSlider* s, double value) {
        if (Top == TopCommit::EndKey && value >= s->maximum()) {
            QTest::keyClick(s, Qt::Key_End);
            return;
        }
        s->setValue(value - 1);
        QTest::keyClick(s, Qt::Key_Right);
    }
};
