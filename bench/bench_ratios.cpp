// The program's speed as ratios to references measured beside it in the same run:
//  1. exec to the first window shown (the device search window), against a bare Qt program with
//     one main window: median over rounds of fresh processes, the programs in turn; and against
//     the same bare window showing one line of text;
//  2. the main window's first show: processor time, and the part of it spent finding the room
//     its child windows take;
//  3. watching: processor time of each watching window on a steady simulated board with the
//     polling timer at 30 ms, against the idle program (the main window alone, polling). A window
//     with strip charts is watched once its charts hold their full history, when a steady board's
//     picture no longer moves; while its charts still fill, every poll moves their lines, which is
//     given on a row of its own;
//  4. log to file at its shortest delay: processor time per row against the row's time on the
//     wire of a 100 kHz bus.
//
// XFC_BENCH_PAIRS (default 15) sets the rounds of 1, XFC_WATCH_SECONDS (default 10) the time
// watched per window in 3 (on the filling rows at most until the charts are full) and 4,
// XFC_WATCH_ROUNDS (default 3) the rounds of 3, XFC_WATCH_ONLY a part of the label of the only
// windows watched in 3. The platform is offscreen unless QT_QPA_PLATFORM says otherwise.
// scripts/bench-ratios builds and runs it with a private settings folder.
#include "app/deviceobjects.h"
#include "app/frmmain.h"
#include "app/program.h"
#include "app/routing.h"
#include "app/toolbaricons.h"
#include "bus/chipstate.h"
#include "display/logtofilefrm.h"
#include "platform/controlmodel/control.h"
#include "platform/controlmodel/dispatch.h"
#include "platform/instruments/strip.h"
#include "regaccess/readwriteform.h"
#include "regaccess/registertree.h"
#include "tests/support/windowbench.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int USBPollingMs = 30;

double envNumber(const char* name, double fallback) {
    bool ok = false;
    const double v = qEnvironmentVariable(name).toDouble(&ok);
    return ok && v > 0 ? v : fallback;
}

double processSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto secs = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return secs(u.ru_utime) + secs(u.ru_stime);
}

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double least(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

double most(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

void runEventLoop(double seconds) {
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// 1. Start-up ----------------------------------------------------------------------------------

struct Launch {
    double wall = -1; // exec to the first paint, seconds
    double cpu = -1;  // the child's processor time to then
};

// Starts a program with XFC_EXIT_WHEN_SHOWN and waits for its "shown" line.
Launch launch(const QByteArray& program, const char* argument = nullptr) {
    int out[2];
    if (pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // Only the "shown" line is read; the platform's warnings would fill the report.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(argument), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    Launch result;
    if (spawned != 0) {
        close(out[0]);
        return result;
    }
    QByteArray text;
    char buffer[256];
    while (!text.contains('\n')) {
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, n);
    }
    const auto shown = std::chrono::steady_clock::now();
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (text.startsWith("shown ")) {
        result.wall = std::chrono::duration<double>(shown - start).count();
        result.cpu = text.mid(6).trimmed().toDouble();
    }
    return result;
}

void startupRatios() {
    const QByteArray folder = QFile::encodeName(QCoreApplication::applicationDirPath());
    const QByteArray program = folder + "/xfc52xx-eval";
    const QByteArray bare = folder + "/bench_bare_window";
    qputenv("XFC_EXIT_WHEN_SHOWN", "1");
    const int rounds = static_cast<int>(envNumber("XFC_BENCH_PAIRS", 15));
    // A second reference, the bare window with one line of text: the first text drawn pays for
    // the font set-up, which the bare window alone never does.
    const char* withText = "--text";
    launch(program); // the files in the page cache for all
    launch(bare);
    launch(bare, withText);
    std::vector<double> wallRatio, cpuRatio, programWall, bareWall, programCpu, bareCpu;
    std::vector<double> textWallRatio, textWall;
    for (int i = 0; i < rounds; ++i) {
        // Interleaved, the order turned every round.
        Launch runs[3];
        for (int k = 0; k < 3; ++k) {
            const int which = (i + k) % 3;
            runs[which] = which == 0 ? launch(program) : launch(bare, which == 2 ? withText : nullptr);
        }
        const Launch &p = runs[0], &b = runs[1], &t = runs[2];
        if (p.wall <= 0 || b.wall <= 0 || t.wall <= 0) {
            std::printf("start-up: a launch gave no first paint (program %.1f, bare %.1f, with text %.1f)\n",
                        p.wall, b.wall, t.wall);
            continue;
        }
        wallRatio.push_back(p.wall / b.wall);
        cpuRatio.push_back(p.cpu / b.cpu);
        programWall.push_back(p.wall);
        bareWall.push_back(b.wall);
        programCpu.push_back(p.cpu);
        bareCpu.push_back(b.cpu);
        textWallRatio.push_back(p.wall / t.wall);
        textWall.push_back(t.wall);
    }
    qunsetenv("XFC_EXIT_WHEN_SHOWN");
    std::printf("start-up, exec to the first window painted (%zu rounds, the three programs in turn):\n",
                wallRatio.size());
    std::printf("  wall       program %7.1f ms  bare %7.1f ms  ratio median %.2f (min %.2f max %.2f)\n",
                median(programWall) * 1e3, median(bareWall) * 1e3, median(wallRatio), least(wallRatio),
                most(wallRatio));
    std::printf("  processor  program %7.1f ms  bare %7.1f ms  ratio median %.2f\n", median(programCpu) * 1e3,
                median(bareCpu) * 1e3, median(cpuRatio));
    std::printf("  wall       against the bare window with a line of text %.1f ms: ratio median %.2f\n",
                median(textWall) * 1e3, median(textWallRatio));
}

// 2. The main window's first show -------------------------------------------------------------

void mainWindowFirstShow() {
    WindowBench bench(ChipModel::XFC5231);
    bench.board().setTraceInMemory(false);
    auto* main = new FrmMain;
    main->setAttribute(Qt::WA_DeleteOnClose);
    WireMainWindow(*main);
    installProgramIcon();
    QCoreApplication::processEvents();
    // The room of the child windows, as the first show finds it.
    const shell::WindowRegistry& registry = main->router().windows().registry();
    const double roomStart = threadSeconds();
    int measured = 0;
    for (const QString& name : registry.names())
        measured += registry.design(name).has_value();
    const double room = threadSeconds() - roomStart;
    const double start = threadSeconds();
    main->show();
    QCoreApplication::processEvents(); // laid out and painted
    const double shown = threadSeconds() - start;
    // What finding the room cost when the settings windows were made only to be measured.
    const char* settingsWindows[] = {"FanSettingsFRM",         "FanSettings43_44",         "FanSettings46FRM",
                                     "TemperatureSettingsFRM", "TemperatureSettings46FRM", "THERMFRM"};
    const double madeStart = threadSeconds();
    for (const char* name : settingsWindows)
        delete registry.create(QLatin1String(name));
    const double made = threadSeconds() - madeStart;
    std::printf(
        "main window first show: processor %.1f ms; room of %d child windows %.2f ms (making the six\n"
        "  settings windows to measure them, as before, %.1f ms)\n",
        shown * 1e3, measured, room * 1e3, made * 1e3);
    main->close();
    QCoreApplication::processEvents();
}

// 3. Watching ----------------------------------------------------------------------------------

struct Watch {
    const char* label;
    const char* menu;   // null: the idle program
    const char* window; // the window the menu opens
    ChipModel model;
    bool whileFilling = false; // watched while its charts fill, not once they are full
};

// Polls until every chart of the window holds its full history (0 when they do or the window has
// no chart): a trace that has taken no point is not shown and does not count.
int pollsToFill(const QWidget* window) {
    int polls = 0;
    // By class name: the register display's chart comes with its control library's own copy of
    // the class, which a cast to this program's copy does not recognise.
    for (const QWidget* child : window->findChildren<QWidget*>()) {
        if (!child->inherits("instruments::Strip") || !child->isVisible())
            continue;
        const auto* strip = static_cast<const instruments::Strip*>(child);
        for (int t = 0; t < strip->traceCount(); ++t)
            if (strip->pointCount(t) > 0)
                polls = std::max(polls, strip->tracePoints(t) - strip->pointCount(t));
    }
    return polls;
}

// Counts the paint events of every widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    // With XFC_WATCH_PAINTS set: the paints of each widget, listed after the run.
    const bool byWidget = qEnvironmentVariableIsSet("XFC_WATCH_PAINTS");
    QMap<QString, int> painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            if (byWidget)
                ++painted[QString::fromLatin1(watched->metaObject()->className()) + QLatin1Char(' ') +
                          watched->objectName()];
        }
        return QObject::eventFilter(watched, event);
    }
};

struct Watched {
    double percent = -1; // of one core
    double paintsPerSecond = 0;
};

Watched watchPercent(const Watch& w, double seconds) {
    WindowBench bench(w.model);
    bench.board().setTraceInMemory(false);
    bench.setModel(w.model);
    InitialiseDeviceObjects();
    FrmMain& main = bench.main();
    QWidget* window = nullptr;
    if (w.menu) {
        window = bench.openByMenu(QLatin1String(w.menu), QLatin1String(w.window));
        if (!window) {
            std::printf("  %-34s did not open\n", w.label);
            return {};
        }
        if (auto* form = qobject_cast<regaccess::ReadWriteForm*>(window)) {
            // A steady temperature register, read automatically.
            for (QTreeWidgetItem* item : form->tree()->nodes())
                if (item->text(0).startsWith(QLatin1String("25h "))) {
                    form->tree()->scrollToItem(item);
                    QTest::mouseClick(form->tree()->viewport(), Qt::LeftButton, {},
                                      form->tree()->visualItemRect(item).center());
                    break;
                }
            if (auto* play = form->regInfo()->findChild<QAbstractButton*>(QStringLiteral("PlayOption")))
                QTest::mouseClick(play, Qt::LeftButton);
        }
    }
    main.commsManager()->setInterval(USBPollingMs);
    main.commsManager()->start();
    runEventLoop(1); // first-use work is not watching
    if (window && !w.whileFilling) {
        // The steady picture: the charts hold their full history (at most a minute's wait).
        for (int waited = 0; pollsToFill(window) > 0 && waited < 120; ++waited)
            runEventLoop(0.5);
    } else if (window) {
        // Stops a second before the charts are full.
        const double filling = pollsToFill(window) * USBPollingMs / 1000.0 - 1;
        if (filling < 1) {
            main.commsManager()->stop();
            return {};
        }
        seconds = std::min(seconds, filling);
    }
    PaintCounter counter;
    qApp->installEventFilter(&counter);
    QElapsedTimer clock;
    clock.start();
    const double start = processSeconds();
    runEventLoop(seconds);
    const double cpu = processSeconds() - start;
    const double wall = double(clock.nsecsElapsed()) / 1e9;
    qApp->removeEventFilter(&counter);
    for (auto it = counter.painted.cbegin(); it != counter.painted.cend(); ++it)
        std::printf("    %6d %s\n", it.value(), qPrintable(it.key()));
    main.commsManager()->stop();
    return {100.0 * cpu / wall, counter.paints / wall};
}

void watchingRatios(double seconds) {
    const Watch idle{"idle program (main window, polling)", nullptr, nullptr, ChipModel::XFC5231};
    const Watch windows[] = {
        {"visual display", "mnuVisualDisplay", "FRMVisual", ChipModel::XFC5231},
        {"basic automatic fan control", "mnuAFCBasic", "BasicAFCFRM", ChipModel::XFC5231},
        {"advanced automatic fan control", "mnuAFCAdvanced", "AdvancedAFCForm", ChipModel::XFC5231},
        {"automatic fan control, 5245/6", "mnuAFCBasic", "AFCForm46", ChipModel::XFC5245},
        {"advanced fan control, 5245/6", "mnuAFCAdvanced", "Advanced46AFCForm", ChipModel::XFC5245},
        {"register access, auto read", "mnuRegAccess", "ReadWriteForm", ChipModel::XFC5231},
        {"visual display, chart filling", "mnuVisualDisplay", "FRMVisual", ChipModel::XFC5231, true},
        {"register access, chart filling", "mnuRegAccess", "ReadWriteForm", ChipModel::XFC5231, true},
    };
    // The machine's own load moves single runs by a good part of the idle program's time: the
    // windows are watched in rounds, each between two watches of the idle program, and each
    // ratio is taken against the idle watches beside it.
    const int rounds = static_cast<int>(envNumber("XFC_WATCH_ROUNDS", 3));
    std::printf("watching, %% of one core over %.0f s, polling every %d ms, %d rounds:\n", seconds,
                USBPollingMs, rounds);
    // XFC_WATCH_ONLY: only the windows whose label contains it (e.g. "visual"), for a profile.
    const QString only = qEnvironmentVariable("XFC_WATCH_ONLY");
    std::vector<double> idlePercents{watchPercent(idle, seconds).percent};
    std::vector<std::vector<double>> ratios(std::size(windows)), percents(std::size(windows));
    std::vector<double> paints(std::size(windows));
    for (int round = 0; round < rounds; ++round) {
        std::vector<Watched> shown;
        for (const Watch& w : windows)
            shown.push_back(only.isEmpty() || QLatin1String(w.label).contains(only) ? watchPercent(w, seconds)
                                                                                    : Watched{});
        idlePercents.push_back(watchPercent(idle, seconds).percent);
        const double reference = (idlePercents[idlePercents.size() - 2] + idlePercents.back()) / 2;
        for (size_t i = 0; i < shown.size(); ++i)
            if (shown[i].percent >= 0) {
                ratios[i].push_back(shown[i].percent / reference);
                percents[i].push_back(shown[i].percent);
                paints[i] = shown[i].paintsPerSecond;
            }
    }
    std::printf("  %-34s %5.2f %%  (min %.2f max %.2f)\n", idle.label, median(idlePercents),
                least(idlePercents), most(idlePercents));
    for (size_t i = 0; i < ratios.size(); ++i)
        if (!ratios[i].empty())
            std::printf("  %-34s %5.2f %%  ratio median %.2f (min %.2f max %.2f)  paints/s %.1f\n",
                        windows[i].label, median(percents[i]), median(ratios[i]), least(ratios[i]),
                        most(ratios[i]), paints[i]);
}

// 4. Log to file -------------------------------------------------------------------------------

// Time on the wire at 100 kHz of one traced request: a byte read is start, address, pointer,
// repeated start, address, data and stop (39 bit times); a byte write start, address, pointer,
// data and stop (29); a short transfer start, address, data and stop (19).
double wireSeconds(const QString& traceLine) {
    const QString kind = traceLine.section(QLatin1Char(' '), 0, 0);
    double bits = 39;
    if (kind.contains(QLatin1String("short")))
        bits = 19;
    else if (kind.contains(QLatin1String("write")))
        bits = 29;
    return bits / 100e3;
}

void logToFile(double seconds) {
    WindowBench bench(ChipModel::XFC5231);
    bench.setModel(ChipModel::XFC5231);
    InitialiseDeviceObjects();
    bench.main();
    auto* w = bench.openByMenu<display::LogToFileFRM>(QStringLiteral("mnuLogToFile"));
    auto* selectAll = w ? w->findChild<QPushButton*>(QStringLiteral("SelectAllCMD")) : nullptr;
    auto* start = w ? w->findChild<QPushButton*>(QStringLiteral("StartCMD")) : nullptr;
    auto* stop = w ? w->findChild<QPushButton*>(QStringLiteral("StopCMD")) : nullptr;
    if (!selectAll || !start || !stop) {
        std::printf("log to file: the window did not open\n");
        return;
    }
    QTest::mouseClick(selectAll, Qt::LeftButton);
    const QString file = w->LogFileName();
    const auto rowsInFile = [&file] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? std::max<qsizetype>(0, f.readAll().count('\n') - 1) : 0;
    };
    // A short run with the trace kept: the transfers of a row.
    bench.board().setTraceInMemory(true);
    bench.board().clearTrace();
    QTest::mouseClick(start, Qt::LeftButton);
    w->LogTimer()->setInterval(1); // the shortest delay the window takes
    runEventLoop(1);
    QTest::mouseClick(stop, Qt::LeftButton);
    const qsizetype tracedRows = rowsInFile();
    double wire = 0;
    for (const QString& line : bench.board().trace())
        wire += wireSeconds(line);
    const double wirePerRow = tracedRows > 0 ? wire / double(tracedRows) : 0;
    // The measured run, as the program runs: no trace.
    bench.board().setTraceInMemory(false);
    QFile::remove(file);
    QTest::mouseClick(start, Qt::LeftButton);
    w->LogTimer()->setInterval(1);
    const double before = processSeconds();
    runEventLoop(seconds);
    const double cpu = processSeconds() - before;
    QTest::mouseClick(stop, Qt::LeftButton);
    const qsizetype rows = rowsInFile();
    QFile::remove(file);
    if (rows == 0 || wirePerRow <= 0) {
        std::printf("log to file: no rows written\n");
        return;
    }
    const double perRow = cpu / double(rows);
    std::printf("log to file, every column, 1 ms delay: %lld rows in %.0f s\n", static_cast<long long>(rows),
                seconds);
    std::printf("  processor per row %.3f ms, wire time per row at 100 kHz %.2f ms, ratio %.1f %%\n",
                perRow * 1e3, wirePerRow * 1e3, 100.0 * perRow / wirePerRow);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList parts = app.arguments().mid(1);
    const auto wanted = [&parts](const char* part) {
        return parts.isEmpty() || parts.contains(QLatin1String(part));
    };
    const double seconds = envNumber("XFC_WATCH_SECONDS", 10);
    if (wanted("startup"))
        startupRatios();
    if (wanted("firstshow"))
        mainWindowFirstShow();
    if (wanted("watching"))
        watchingRatios(seconds);
    if (wanted("log"))
        logToFile(seconds);
    return 0;
}
