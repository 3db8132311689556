#include "app/frmmain.h"
#include "app/routing.h"
#include "bus/chipstate.h"
#include "bus/transfers.h"
#include "shell/chipwindow.h"
#include "shell/mainwindowlink.h"
#include "shell/pollingpause.h"
#include "shell/windownames.h"
#include "tests/support/windowbench.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

namespace {

// A chip window as the coming windows are built: a read of three registers with the polling
// paused, a handler that fails half way, and a polling tick of its own.
class BusWindow : public shell::ChipWindow {
    Q_OBJECT
public:
    static constexpr char Name[] = "THERMFRM";
    static inline int loads = 0;

    BusWindow() : ChipWindow(Name) {
        ++loads;
        setWindowTitle(QStringLiteral("THERM Timer"));
        resize(300, 200);
        auto* read = new QPushButton(QStringLiteral("Read"), this);
        read->setObjectName(QStringLiteral("ReadCMD"));
        read->setGeometry(10, 10, 100, 30);
        auto* fail = new QPushButton(QStringLiteral("Fail"), this);
        fail->setObjectName(QStringLiteral("FailCMD"));
        fail->setGeometry(10, 50, 100, 30);
        m_value = new QLabel(this);
        m_value->setObjectName(QStringLiteral("ValueLBL"));
        m_value->setGeometry(10, 90, 200, 30);
        m_timer = new QTimer(this);
        m_timer->setObjectName(QStringLiteral("PollTimer"));
        m_timer->setInterval(1);

        onBusEvent(read, &QPushButton::clicked, [this] { readThree(); });
        onBusEvent(fail, &QPushButton::clicked, [this] {
            PollingPause pause;
            ReadByte(Chip().DeviceAddress, 0x40);
            ++failures;
            throw XfcError(xfcerr::Overflow, QStringLiteral("Overflow"));
        });
        onTick(m_timer, [this] {
            ++ticks;
            ReadByte(Chip().DeviceAddress, 0x25);
        });
    }

    void readThree() {
        PollingPause pause;
        ++reads;
        pollingDuringRead = MainWindow().polling && MainWindow().polling();
        QStringList values;
        for (const uint8_t reg : {uint8_t{0x20}, uint8_t{0x21}, uint8_t{0x22}}) {
            values << QString::number(ReadByte(Chip().DeviceAddress, reg));
            // The user may have closed the window during the wait.
            if (closing())
                return;
        }
        m_value->setText(values.join(QLatin1Char(' ')));
    }

    QTimer* timer() const { return m_timer; }

    int reads = 0;
    int failures = 0;
    int ticks = 0;
    bool pollingDuringRead = true;

private:
    QLabel* m_value;
    QTimer* m_timer;
};

QStringList chipReads(const QStringList& trace) {
    QStringList out;
    for (const QString& line : trace)
        if (line.contains(QLatin1String("read 2E")))
            out << line.section(QLatin1Char(' '), 0, 2);
    return out;
}

} // namespace

class TstShell : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void closedDuringBusWait();
    void secondHandlerWaitsForTheFirst();
    void failingHandlerShowsOneBox();
    void tickIsNotReentered();
    void nestedPollingPauses();
    void refreshingNests();
    void routesResolve_data();
    void routesResolve();
    void everyMenuItemAndKeyHasARoute();

private:
    std::unique_ptr<WindowBench> m_bench;
    BusWindow* open() {
        m_bench->main().router().windows().registerWindow<BusWindow>();
        auto* w = m_bench->openByMenu<BusWindow>(QStringLiteral("mnuTHERM"));
        return w;
    }
};

void TstShell::init() {
    m_bench = std::make_unique<WindowBench>();
    m_bench->setModel(ChipModel::XFC5231);
    BusWindow::loads = 0;
}

void TstShell::cleanup() {
    m_bench.reset();
}

void TstShell::closedDuringBusWait() {
    m_bench->useSMBus(); // every transfer waits 20 ms in the event loop
    QTimer* polling = m_bench->main().commsManager();
    polling->start();
    QPointer<BusWindow> w = open();
    QVERIFY(w);
    QPointer<QWidget> frame = w->parentWidget();
    QVERIFY(qobject_cast<QMdiSubWindow*>(frame.data()));
    bool hiddenAtOnce = false;
    // The user closes the window while its first read waits.
    QTimer::singleShot(5, frame, [&] {
        frame->close();
        hiddenAtOnce = frame->isHidden() && w && w->closing();
    });
    QTest::mouseClick(w->findChild<QPushButton*>("ReadCMD"), Qt::LeftButton);
    QVERIFY(hiddenAtOnce);
    QVERIFY(!w || !w->pollingDuringRead); // polling was paused during the read
    // Nothing after the read that was under way reached the chip, nor touched the window.
    QCOMPARE(chipReads(m_bench->trace()), QStringList{"smbus-read 2E 20"});
    QTRY_VERIFY(!w);
    QVERIFY(!frame);
    QVERIFY(polling->isActive());
    QVERIFY(!m_bench->loaded("THERMFRM"));
    QVERIFY(m_bench->messages().boxes().isEmpty());
    // Opened again, it is a new window.
    QVERIFY(open());
    QCOMPARE(BusWindow::loads, 2);
}

void TstShell::secondHandlerWaitsForTheFirst() {
    m_bench->useSMBus();
    BusWindow* w = open();
    auto* read = w->findChild<QPushButton*>("ReadCMD");
    auto* fail = w->findChild<QPushButton*>("FailCMD");
    // Clicks while the read waits on the bus wait for it, then run in the order made.
    QTimer::singleShot(5, w, [&] {
        QTest::mouseClick(fail, Qt::LeftButton);
        QTest::mouseClick(read, Qt::LeftButton);
        QVERIFY(w->changesWaiting());
    });
    QTest::mouseClick(read, Qt::LeftButton);
    QCOMPARE(w->reads, 1);
    QCOMPARE(w->failures, 0);
    QCOMPARE(chipReads(m_bench->trace()),
             (QStringList{"smbus-read 2E 20", "smbus-read 2E 21", "smbus-read 2E 22"}));
    QTRY_COMPARE(w->reads, 2);
    QTRY_VERIFY(!w->busy() && !w->changesWaiting());
    QCOMPARE(w->failures, 1);
    QCOMPARE(chipReads(m_bench->trace()),
             (QStringList{"smbus-read 2E 20", "smbus-read 2E 21", "smbus-read 2E 22", "smbus-read 2E 40",
                          "smbus-read 2E 20", "smbus-read 2E 21", "smbus-read 2E 22"}));
    QCOMPARE(m_bench->messages().boxes().size(), 1);
    QCOMPARE(w->findChild<QLabel*>("ValueLBL")->text(), "0 0 0");
    // Afterwards the window takes clicks at once again.
    QTest::mouseClick(read, Qt::LeftButton);
    QCOMPARE(w->reads, 3);
}

void TstShell::failingHandlerShowsOneBox() {
    QTimer* polling = m_bench->main().commsManager();
    polling->start();
    BusWindow* w = open();
    auto* fail = w->findChild<QPushButton*>("FailCMD");
    QTest::mouseClick(fail, Qt::LeftButton);
    QCOMPARE(m_bench->messages().boxes().size(), 1);
    QCOMPARE(m_bench->messages().boxes().first().title, "THERM Timer");
    QCOMPARE(m_bench->messages().boxes().first().text, "Error:6, Overflow");
    // The program goes on: the window is free again and polling runs.
    QVERIFY(!w->busy());
    QVERIFY(w->isVisible());
    QVERIFY(polling->isActive());
    QCOMPARE(PollingPause::depth(), 0);
    QTest::mouseClick(w->findChild<QPushButton*>("ReadCMD"), Qt::LeftButton);
    QCOMPARE(w->reads, 1);
    QTest::mouseClick(fail, Qt::LeftButton);
    QCOMPARE(w->failures, 2);
    QCOMPARE(m_bench->messages().boxes().size(), 2);
}

void TstShell::tickIsNotReentered() {
    m_bench->useSMBus();
    BusWindow* w = open();
    QElapsedTimer clock;
    clock.start();
    w->timer()->start();
    // Each tick waits 20 ms on the bus while the timer fires every millisecond: the ticks that
    // fire meanwhile start nothing.
    QTest::qWait(100);
    w->timer()->stop();
    const int ticks = w->ticks;
    QVERIFY(ticks >= 1);
    QVERIFY2(ticks <= clock.elapsed() / 20 + 1, qPrintable(QString::number(ticks)));
    QCOMPARE(chipReads(m_bench->trace()).size(), ticks);
    // A tick does not start while a click's operation waits on the bus.
    w->ticks = 0;
    w->timer()->start();
    QTimer::singleShot(0, w,
                       [w] { QTest::mouseClick(w->findChild<QPushButton*>("ReadCMD"), Qt::LeftButton); });
    QTRY_COMPARE(w->reads, 1);
    QTRY_VERIFY(!w->busy());
    w->timer()->stop();
    QVERIFY(m_bench->messages().boxes().isEmpty());
}

void TstShell::nestedPollingPauses() {
    QTimer* polling = m_bench->main().commsManager();
    polling->start();
    {
        PollingPause outer;
        QVERIFY(!polling->isActive());
        try {
            PollingPause inner;
            QCOMPARE(PollingPause::depth(), 2);
            throw XfcError(xfcerr::Overflow, QStringLiteral("Overflow"));
        } catch (const XfcError&) {
        }
        // The inner pause ended with an error: polling still waits for the outer one.
        QVERIFY(!polling->isActive());
        QCOMPARE(PollingPause::depth(), 1);
    }
    QVERIFY(polling->isActive());
    QCOMPARE(PollingPause::depth(), 0);
}

void TstShell::refreshingNests() {
    BusWindow* w = open();
    QVERIFY(!w->Refreshing());
    {
        shell::ChipWindow::RefreshingScope outer(*w);
        {
            shell::ChipWindow::RefreshingScope inner(*w);
            QVERIFY(w->Refreshing());
        }
        // An inner refresh never clears an outer one.
        QVERIFY(w->Refreshing());
    }
    QVERIFY(!w->Refreshing());
}

void TstShell::routesResolve_data() {
    QTest::addColumn<int>("group");
    QTest::newRow("XFC5231/2") << static_cast<int>(ModelGroup::FirstFamily);
    QTest::newRow("XFC5243") << static_cast<int>(ModelGroup::XFC5243);
    QTest::newRow("XFC5244") << static_cast<int>(ModelGroup::XFC5244);
    QTest::newRow("XFC5245/6") << static_cast<int>(ModelGroup::SecondFamily);
    QTest::newRow("no model") << static_cast<int>(ModelGroup::None);
}

void TstShell::routesResolve() {
    QFETCH(int, group);
    const auto g = static_cast<ModelGroup>(group);
    for (const Route& route : Router::routes()) {
        const QString what = QLatin1String(route.menu ? route.menu : route.key);
        const char* window = route.window(g);
        switch (route.kind) {
        case RouteKind::Window:
        case RouteKind::VisualDisplay:
            // A window of the program for every group; only the fan settings need a model.
            QCOMPARE(window == nullptr,
                     g == ModelGroup::None && route.kind == RouteKind::Window && what == "mnuConfigFans");
            if (window)
                QVERIFY2(shell::isKnownWindow(window), qPrintable(what));
            break;
        case RouteKind::BasicAFC:
        case RouteKind::AdvancedAFC:
            // The XFC5244 has no fan control windows, and nothing opens without a model.
            QCOMPARE(window == nullptr, g == ModelGroup::XFC5244 || g == ModelGroup::None);
            if (window)
                QVERIFY2(shell::isKnownWindow(window), qPrintable(what));
            break;
        default:
            QVERIFY2(!window, qPrintable(what)); // an action, not a window
            break;
        }
    }
    // Every window the program registers is one the routing knows.
    auto& registry = m_bench->main().router().windows().registry();
    QVERIFY(registry.registered("ReadWriteForm"));
    for (const QString& name : registry.names())
        QVERIFY2(shell::isKnownWindow(name.toStdString()), qPrintable(name));
}

void TstShell::everyMenuItemAndKeyHasARoute() {
    FrmMain& main = m_bench->main();
    QStringList menuItems, keys;
    for (QAction* a : main.findChildren<QAction*>()) {
        if (a->objectName().startsWith("mnu"))
            menuItems << a->objectName();
    }
    for (int i = 1; QAction* a = main.toolbarButton(i); ++i)
        if (!a->isSeparator())
            keys << a->objectName();
    QCOMPARE(menuItems.size(), 16);
    QCOMPARE(keys.size(), 14);
    for (const QString& m : menuItems)
        QVERIFY2(Router::menuRoute(m), qPrintable(m));
    for (const QString& k : keys)
        QVERIFY2(Router::keyRoute(k), qPrintable(k));
    for (const Route& route : Router::routes()) {
        if (route.menu)
            QVERIFY2(menuItems.contains(route.menu), route.menu);
        if (route.key)
            QVERIFY2(keys.contains(route.key), route.key);
    }
}

QTEST_MAIN(TstShell)
#include "tst_shell.moc"
