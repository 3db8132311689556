// Processor time the program takes while the user watches a register: the register access window
// on the simulated board, a register loaded, the polling timer at the adapter's 30 ms, and the
// register read automatically (Play) or not. Cases (mode): 0 polling only, 1 a steady register read
// automatically, 2 the same in the logic view (a trace per bit), 3 a register whose value changes
// between any two reads. Reports the process's user + system time over the wall time as a
// percentage of one core ("cpu_percent"), and the strip chart's paints per second.
//
// XFC_WATCH_SECONDS sets the time watched per case (default 60). The platform is offscreen unless
// QT_QPA_PLATFORM says otherwise (e.g. xcb under xvfb-run, to include the flush to a display).
// The bench forgets the program's stored settings: scripts/watch-cpu runs it with its own.
#include "app/frmmain.h"
#include "bus/chipstate.h"
#include "platform/controlmodel/control.h"
#include "platform/controlmodel/dispatch.h"
#include "regaccess/readwriteform.h"
#include "regaccess/registertree.h"
#include "tests/support/windowbench.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMap>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>
#include <sys/resource.h>

namespace {

constexpr int USBPollingMs = 30;

double watchSeconds() {
    bool ok = false;
    const double s = qEnvironmentVariable("XFC_WATCH_SECONDS").toDouble(&ok);
    return ok && s > 0 ? s : 60.0;
}

// User + system time of the whole process, in seconds.
double processSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto secs = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return secs(u.ru_utime) + secs(u.ru_stime);
}

// Runs the event loop as the program does, blocked between events.
void runEventLoop(double seconds) {
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

enum Mode { PollingOnly, AutoRead, AutoReadLogic, AutoReadMoving };

// The register of each case: a temperature reading, steady as a board's temperature is, or a
// limit register that a random walk changes between any two reads (the chart moves with each).
constexpr char SteadyRegister[] = "25h ";
constexpr char MovingRegister[] = "4Eh ";
constexpr uint8_t MovingPointer = 0x4E;

// Counts the paint events of one widget, and with XFC_WATCH_PAINTS set those of every widget.
class PaintCounter : public QObject {
public:
    PaintCounter(QObject* watched, QObject* parent) : QObject(parent), m_watched(watched) {}
    int paints = 0;
    QMap<QString, int> all;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            if (watched == m_watched)
                ++paints;
            ++all[QString::fromLatin1(watched->metaObject()->className()) + QLatin1Char(' ') +
                  watched->objectName()];
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QObject* m_watched;
};

void BM_WatchRegister(benchmark::State& state) {
    const auto mode = static_cast<Mode>(state.range(0));
    WindowBench bench(ChipModel::XFC5231);
    bench.board().setTraceInMemory(false); // the program keeps no trace
    bench.setModel(ChipModel::XFC5231);
    auto* form = bench.openByMenu<regaccess::ReadWriteForm>(QStringLiteral("mnuRegAccess"));
    if (!form) {
        state.SkipWithError("the register access window did not open");
        return;
    }
    QTreeWidgetItem* node = nullptr;
    for (QTreeWidgetItem* item : form->tree()->nodes())
        if (item->text(0).startsWith(QLatin1String(mode == AutoReadMoving ? MovingRegister : SteadyRegister)))
            node = item;
    if (!node) {
        state.SkipWithError("no node for the register");
        return;
    }
    // Loaded as the user loads it: a click on its node.
    form->tree()->scrollToItem(node);
    QTest::mouseClick(form->tree()->viewport(), Qt::LeftButton, {},
                      form->tree()->visualItemRect(node).center());
    cm::Dispatch regInfo(form->regInfo());
    if (mode == AutoReadLogic)
        regInfo.set(QStringLiteral("GraphLogic"), true);
    // The control library keeps its own copy of the chart's class: found as a widget.
    auto* chart = form->regInfo()->findChild<QWidget*>(QStringLiteral("SideStrip"));
    auto* play = form->regInfo()->findChild<QAbstractButton*>(QStringLiteral("PlayOption"));
    if (!chart || !play) {
        state.SkipWithError("no chart or no Play button");
        return;
    }
    QTimer walk;
    std::minstd_rand random(29);
    if (mode == AutoReadMoving) {
        walk.callOnTimeout([&bench, &random] {
            const int step = int(random() % 41) - 20;
            bench.board().setReg(MovingPointer,
                                 uint8_t(std::clamp(bench.board().reg(MovingPointer) + step, 0, 255)));
        });
        walk.start(USBPollingMs / 3);
    }
    FrmMain& main = bench.main();
    main.commsManager()->setInterval(USBPollingMs);
    main.commsManager()->start();
    if (mode != PollingOnly)
        QTest::mouseClick(play, Qt::LeftButton);
    runEventLoop(1); // first-use work is not watching

    const double seconds = watchSeconds();
    double cpu = 0;
    double wall = 0;
    auto* counter = new PaintCounter(chart, chart);
    const bool everyWidget = !qEnvironmentVariableIsEmpty("XFC_WATCH_PAINTS");
    if (everyWidget)
        qApp->installEventFilter(counter);
    else
        chart->installEventFilter(counter);
    for (auto _ : state) {
        counter->paints = 0;
        QElapsedTimer clock;
        clock.start();
        const double start = processSeconds();
        runEventLoop(seconds);
        cpu = processSeconds() - start;
        wall = double(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(wall);
    }
    main.commsManager()->stop();
    for (auto it = counter->all.cbegin(); everyWidget && it != counter->all.cend(); ++it)
        qInfo("%6d %s", it.value(), qPrintable(it.key()));
    qApp->removeEventFilter(counter);
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
    state.counters["chart_paints_per_s"] = counter->paints / wall;
    if (mode != PollingOnly && counter->paints == 0)
        state.SkipWithError("the chart was never painted");
}
BENCHMARK(BM_WatchRegister)
    ->ArgName("mode")
    ->Arg(PollingOnly)
    ->Arg(AutoRead)
    ->Arg(AutoReadLogic)
    ->Arg(AutoReadMoving)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
