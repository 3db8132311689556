/*
 * Drives the "Log to file" window through its own buttons and boxes, on a simulated board, and
 * checks the file it writes. A test sets registers with start(), opens the window with open() and
 * presses Start with startRun(), which stops the timer so that tick() can stand in for it. The
 * tests then compare the lines in the file with the expected text and the board's trace with the
 * expected register reads. The clock and the program folder are replaced before each test and put
 * back after it. Where reads take time on the bus, Stop or closing the window can come in the
 * middle of a row, and some tests time exactly that.
 */
#include "app/deviceobjects.h"
#include "app/frmmain.h"
#include "bus/chipstate.h"
#include "display/logclock.h"
#include "display/logtext.h"
#include "display/logtofilefrm.h"
#include "platform/controlmodel/control.h"
#include "platform/controlmodel/dispatch.h"
#include "platform/controlmodel/registry.h"
#include "platform/winui/programfolder.h"
#include "shell/startupstate.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/windowbench.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <cstring>
#include <optional>
#include <sys/resource.h>

using display::LogToFileFRM;

// Lets the model and an optional model be used as columns of test data.
Q_DECLARE_METATYPE(ChipModel)
Q_DECLARE_METATYPE(std::optional<ChipModel>)

namespace {

using Regs = QList<QPair<int, int>>;

// The time at which the windows open in these tests; FileName below is its stamp under the en-US
// locale that init() sets.
const QDateTime Opened(QDate(2024, 12, 16), QTime(8, 27, 5));
const QString FileName = QStringLiteral("12-16-2024_8-27-05 AM.xls");

// ⇥ in the expected lines stands for TAB.
QString tabs(const QString& text) {
    // replace() changes the string in place, so it works on a copy of the argument.
    QString t = text;
    return t.replace(QStringLiteral("⇥"), QStringLiteral("\t"));
}

// Chip reads in the trace, in order ("26").
QString chipReads(const QStringList& trace) {
    // A trace line counts when its first word ends in "read" and its second is the chip's address
    // 2E; the third word is the register. Other traffic is left out, and a trace without reads
    // gives an empty string.
    QStringList out;
    for (const QString& line : trace) {
        const QStringList f = line.split(QLatin1Char(' '));
        if (f.size() >= 5 && f[0].endsWith(QLatin1String("read")) && f[1] == QLatin1String("2E"))
            out << f[2];
    }
    return out.join(QLatin1Char(' '));
}

// The XFC5245 of the example: quarter degrees 0, temperatures 45, 30, -69, duties 128, 255, 0,
// tach counts 0x0A8C, 0xFFFF, 0, 0x0800, Vccp 100 and Vcc 192 counts, status 0x05 and 0xC0.
const Regs Example = {{0x26, 0x2D}, {0x25, 0x1E}, {0x27, 0xC5}, {0x30, 0x80}, {0x31, 0xFF}, {0x32, 0x00},
                      {0x28, 0x8C}, {0x29, 0x0A}, {0x2A, 0xFF}, {0x2B, 0xFF}, {0x2C, 0x00}, {0x2D, 0x00},
                      {0x2E, 0x00}, {0x2F, 0x08}, {0x21, 0x64}, {0x22, 0xC0}, {0x41, 0x05}, {0x42, 0xC0}};
// Thirteen data columns, then Seconds, TimeStamp and the comment "run A". The comment stands in
// the header alone, so a row has one field fewer.
const QString ExampleHeader = tabs(
    "IntTemp.ValueTemp⇥ExtTemp1.ValueTemp⇥ExtTemp2.ValueTemp⇥Fan1.pwm.pwmdutycycle⇥Fan2.pwm.pwmdutycycle⇥"
    "Fan3.pwm.pwmdutycycle⇥Fan1.FanSpeed⇥Fan2.FanSpeed⇥Fan3.FanSpeed⇥Fan4.FanSpeed⇥Vccp.Value⇥Vcc.Value⇥"
    "Status Reg 1&2⇥Seconds⇥TimeStamp⇥run A");
// Temperatures are a sign bit and a magnitude: 0xC5 is 0x45 = 69 with the sign set, so -69. Fan
// speed is 5400000 divided by the tach count with the fraction dropped: 0x0A8C is 2700 and gives
// 2000, 0x0800 is 2048 and gives 2636, 0xFFFF gives 82. A count of 0 gives 5400000.
const QString ExampleRow =
    tabs("45⇥30⇥-69⇥128⇥255⇥0⇥2000⇥82⇥5400000⇥2636⇥1.17⇥3.283⇥0x5, 0xC0⇥12.35⇥12-16-2024_8-27-17 AM");
// 19 reads for one row: 0x77 with the quarter degrees comes first, and the four tach counts take
// two registers each, low byte before high byte.
const QString ExampleReads = QStringLiteral("77 26 25 27 30 31 32 28 29 2A 2B 2C 2D 2E 2F 21 22 41 42");

} // namespace

class TstLogToFile : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void stamps_data();
    void stamps();
    void opensWithItsFileName();
    void headerAndRow_data();
    void headerAndRow();
    void columnsByModel_data();
    void columnsByModel();
    void fieldTexts_data();
    void fieldTexts();
    void runsAppendToOneFile();
    void delayIsTakenAtStart_data();
    void delayIsTakenAtStart();
    void unwritableFileStartsNoRun();
    void failingRowStopsTheRun_data();
    void failingRowStopsTheRun();
    void slowBusNeverInterleavesRows();
    void stopDuringARowStillWritesIt();
    void closingDuringARowWritesNothing_data();
    void closingDuringARowWritesNothing();
    void folderFallsBackToUserData();
    void cancelledReadsLeaveTheirFieldEmpty();
    void aFolderThatCannotBeMade();

private:
    std::unique_ptr<WindowBench> m_bench;
    std::unique_ptr<QTemporaryDir> m_folder;
    // The time that the log clock reports. It stands still unless a test moves it, and the wall
    // time and the seconds counter move independently.
    QDateTime m_now;
    double m_seconds = 0;

    // Builds the bench and fills the registers before the device objects are initialised. The
    // bench needs some model to be built with; setModel() then passes on the real choice, which
    // may be none, and in that case no device objects are set up.
    void start(std::optional<ChipModel> model, const Regs& regs = {}) {
        m_bench = std::make_unique<WindowBench>(model.value_or(ChipModel::XFC5232));
        m_bench->setModel(model);
        m_bench->board().setReg(0x7C, 0x01);
        for (const auto& [reg, value] : regs)
            m_bench->board().setReg(static_cast<uint8_t>(reg), static_cast<uint8_t>(value));
        if (model)
            InitialiseDeviceObjects();
    }
    // The trace is cleared once the window is up, so that chipReads() covers what happens from
    // then on.
    LogToFileFRM* open() {
        LogToFileFRM* w = m_bench->openByMenu<LogToFileFRM>("mnuLogToFile");
        m_bench->board().clearTrace();
        return w;
    }
    LogToFileFRM* window() const { return m_bench->loaded<LogToFileFRM>(); }
    // Ends the program when the window is not loaded or has no such child, so the callers can use
    // the pointer without a check.
    template <class T = QWidget> T* child(const QString& name) const {
        T* w = window() ? window()->findChild<T*>(name) : nullptr;
        if (!w)
            qFatal("no child %s", qPrintable(name));
        return w;
    }
    QCheckBox* box(int k) const { return child<QCheckBox>(QStringLiteral("LogDataCHK_%1").arg(k)); }
    QPushButton* button(const char* name) const { return child<QPushButton>(name); }
    cm::Control* delay() const { return window()->DelayTXT(); }
    QLineEdit* comments() const { return child<QLineEdit>("CommentsTXT"); }
    QTimer* timer() const { return window()->LogTimer(); }
    QString path() const { return m_folder->path() + "/" + FileName; }

    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    // Start; the test then stands in for the timer (its interval checked first).
    void startRun(int interval = 100) {
        // The timer is stopped right after its interval has been checked, so rows come from tick()
        // and their number does not depend on how fast the test runs. Tests that need a running
        // timer start it again themselves.
        click("StartCMD");
        QVERIFY(timer()->isActive());
        QCOMPARE(timer()->interval(), interval);
        timer()->stop();
    }
    // Emits the timer's signal by name. The connected code runs within this call, so the row has
    // been handled, or has failed, when tick() returns.
    void tick() { QVERIFY(QMetaObject::invokeMethod(timer(), "timeout")); }
    // The file's lines; each must end in CR LF.
    QStringList lines(const QString& file = QString()) const {
        // Gives an empty list for a missing or empty file. "a CR LF b CR LF" loses its last two
        // characters before the split, so it gives two lines and no empty third one.
        QFile f(file.isEmpty() ? path() : file);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QString text = QString::fromLocal8Bit(f.readAll());
        if (text.isEmpty())
            return {};
        // A torn last line gives this marker in place of the lines, so the comparisons that follow
        // fail and show why.
        if (!text.endsWith(QLatin1String("\r\n")))
            return {QStringLiteral("<no CR LF at the end>")};
        text.chop(2);
        return text.split(QLatin1String("\r\n"));
    }
    // Whether this process holds the file open.
    static bool heldOpen(const QString& file) {
        // The links in /proc/self/fd point to resolved paths, so the name is resolved too before
        // it is compared.
        const QString target = QFileInfo(file).canonicalFilePath();
        QDir fds(QStringLiteral("/proc/self/fd"));
        // QDir::System is included because descriptors for pipes and sockets are links whose
        // targets are no ordinary files.
        for (const QString& fd : fds.entryList(QDir::Files | QDir::System))
            if (QFileInfo(fds.filePath(fd)).symLinkTarget() == target)
                return true;
        return false;
    }
    // Counts visible boxes, which requires the window itself to be shown. The boxes that a model
    // does not use exist but stay hidden.
    int shownBoxes() const {
        int n = 0;
        for (int k = 0; k < 22; ++k)
            n += box(k)->isVisible() ? 1 : 0;
        return n;
    }
    // "enabled" states of the boxes, Select All, Unselect All, Delay, comment, Stop, Start.
    QString enabledStates() const {
        // One letter for each part, upper case when enabled. "BAUDCsT" is the idle state and
        // "baudcSt" the running one. B needs all 22 boxes enabled, hidden ones included.
        QString s;
        bool boxes = true;
        for (int k = 0; k < 22; ++k)
            boxes = boxes && box(k)->isEnabled();
        s += boxes ? 'B' : 'b';
        s += button("SelectAllCMD")->isEnabled() ? 'A' : 'a';
        s += button("UnselectAllCMD")->isEnabled() ? 'U' : 'u';
        s += cm::Dispatch(delay()).get("Enabled").toBool() ? 'D' : 'd';
        s += comments()->isEnabled() ? 'C' : 'c';
        s += button("StopCMD")->isEnabled() ? 'S' : 's';
        s += button("StartCMD")->isEnabled() ? 'T' : 't';
        return s;
    }
    // Goes through key events, as a user would. Backspace on the selected text empties the box, so
    // an empty argument leaves it without a number.
    void typeDelay(const QString& text) {
        auto* edit = delay()->findChild<QLineEdit*>();
        QVERIFY(edit);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
};

void TstLogToFile::initTestCase() {
    // The number box's library comes from the program's own folder, before the tests move it.
    cm::Registry::instance().loadLibrary(QStringLiteral("ZALTextBox05"));
}

// Gives each test a fixed locale, an empty program folder and a clock that stands at Opened.
void TstLogToFile::init() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    winui::setProgramFolder(m_folder->path());
    m_now = Opened;
    m_seconds = 1000;
    // The lambdas read the members at each call, so a test moves the time by changing m_now or
    // m_seconds, even with the window already open.
    display::logClock().now = [this] { return m_now; };
    display::logClock().seconds = [this] { return m_seconds; };
}

void TstLogToFile::cleanup() {
    // The bench goes first, while the folder and the test clock that its window may still use
    // exist. The clock's lambdas refer to this object, and the folder is deleted last, once it is
    // no longer the program folder.
    m_bench.reset();
    display::resetLogClock();
    winui::setProgramFolder(QString());
    m_folder.reset();
}

// Slashes and colons, which a file name cannot hold on some systems, become dashes, while dots
// stay. The locale decides the order of the date and whether the hour is written with AM or PM.
void TstLogToFile::stamps_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("stamp");
    QTest::newRow("en-US") << "en_US" << Opened << "12-16-2024_8-27-05 AM";
    QTest::newRow("en-US afternoon") << "en_US" << QDateTime(QDate(2025, 1, 2), QTime(23, 5, 9))
                                     << "1-2-2025_11-05-09 PM";
    QTest::newRow("de-DE: dots stay") << "de_DE" << Opened << "16.12.2024_08-27-05";
    QTest::newRow("en-GB") << "en_GB" << Opened << "16-12-2024_08-27-05";
}

void TstLogToFile::stamps() {
    QFETCH(QString, locale);
    QFETCH(QDateTime, when);
    QFETCH(QString, stamp);
    // The file name is the same stamp with ".xls" added, so one set of rows covers both functions.
    QCOMPARE(display::logtext::stamp(when, QLocale(locale)), stamp);
    QCOMPARE(display::logtext::fileName(when, QLocale(locale)), stamp + ".xls");
}

void TstLogToFile::opensWithItsFileName() {
    start(ChipModel::XFC5245, Example);
    LogToFileFRM* w = open();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), "Log to file");
    QVERIFY(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
    QVERIFY(!(w->parentWidget()->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(child<QLabel>("FilenameLBL")->text(), QDir::toNativeSeparators(path()));
    QCOMPARE(w->LogFileName(), QDir::toNativeSeparators(path()));
    // This model uses 13 of the 22 boxes. The hidden ones are checked as well, as the loop below
    // shows.
    QCOMPARE(shownBoxes(), 13);
    for (int k = 0; k < 22; ++k)
        QVERIFY(box(k)->isChecked());
    QCOMPARE(box(14)->text(), "Operating Point Remote  1");
    QCOMPARE(cm::Dispatch(delay()).get("Text").toString(), "100");
    QCOMPARE(enabledStates(), "BAUDCsT");
    QCOMPARE(timer()->interval(), 100);
    QVERIFY(!timer()->isActive());
    // Nothing is written, nor read from the chip, before Start.
    QVERIFY(!QFile::exists(path()));
    QCOMPARE(chipReads(m_bench->trace()), QString());
    // Every control is within the window.
    for (QWidget* c : w->findChildren<QWidget*>())
        if (c->isVisible() && c->parentWidget() == w)
            QVERIFY2(w->rect().contains(c->geometry()), qPrintable(c->objectName()));
    // Choosing the menu item again brings the same window with the same name.
    m_now = m_now.addSecs(30);
    QCOMPARE(open(), w);
    QCOMPARE(w->LogFileName(), QDir::toNativeSeparators(path()));
    QCOMPARE(m_bench->main().mdiArea()->subWindowList().size(), 1);
}

void TstLogToFile::headerAndRow_data() {
    QTest::addColumn<QList<int>>("cleared"); // boxes cleared before Start; -1 Unselect All
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("row");
    QTest::newRow("all checked") << QList<int>{} << "run A" << ExampleHeader << ExampleRow;
    // With no column written the line still begins with a TAB, in front of Seconds.
    QTest::newRow("Unselect All") << QList<int>{-1} << "run A" << tabs("⇥Seconds⇥TimeStamp⇥run A")
                                  << tabs("⇥12.35⇥12-16-2024_8-27-17 AM");
    // CR and LF each become a space, which gives the two spaces in "run  A" and keeps the header
    // on one line.
    QTest::newRow("a comment with CR LF stays one line")
        << QList<int>{-1} << "run\r\nA" << tabs("⇥Seconds⇥TimeStamp⇥run  A")
        << tabs("⇥12.35⇥12-16-2024_8-27-17 AM");
    // Column 0 writes no TAB in front of itself and the others do, so clearing column 0 leaves a
    // leading TAB.
    QTest::newRow("column 0 cleared: a leading TAB")
        << QList<int>{0} << "run A" << tabs("⇥ExtTemp1.ValueTemp⇥ExtTemp2.ValueTemp⇥Fan1.pwm.pwmdutycycle")
        << tabs("⇥30⇥-69⇥128");
    // A cleared later column takes its TAB with it, so the fields after it move up. Here columns
    // 1, 7 and 16 are cleared, which removes 30, 82 and 1.17.
    QTest::newRow("middle columns cleared: no empty field")
        << QList<int>{1, 7, 16} << "run A" << tabs("IntTemp.ValueTemp⇥ExtTemp2.ValueTemp")
        << tabs("45⇥-69⇥128⇥255⇥0⇥2000⇥5400000");
}

void TstLogToFile::headerAndRow() {
    QFETCH(QList<int>, cleared);
    QFETCH(QString, comment);
    QFETCH(QString, header);
    QFETCH(QString, row);
    start(ChipModel::XFC5245, Example);
    QVERIFY(open());
    // The click goes to the left end of the box, where the check mark is, because the middle of a
    // wide box may lie beyond its text and not react.
    for (int k : cleared) {
        if (k < 0)
            click("UnselectAllCMD");
        else
            QTest::mouseClick(box(k), Qt::LeftButton, {}, QPoint(5, box(k)->height() / 2));
    }
    // Typing cannot put a line break into a line edit, so the text is set directly, and the check
    // makes sure that the CR LF is really in it.
    if (comment.contains('\r')) {
        comments()->setText(comment); // as pasted
        QVERIFY(comments()->text().contains(QLatin1String("\r\n")));
    } else
        QTest::keyClicks(comments(), comment);
    startRun();
    QCOMPARE(enabledStates(), "baudcSt");
    QCOMPARE(lines().size(), 1);
    // The rows with single cleared columns give just the beginning of a line. The complete
    // comparison is made for the rows that give the whole line.
    QVERIFY2(lines().first().startsWith(header), qPrintable(lines().first()));
    if (cleared.isEmpty() || cleared.first() < 0)
        QCOMPARE(lines().first(), header);
    // 12.3456 seconds are written as 12.35. The wall time is moved separately, by 12 seconds, from
    // 8-27-05 to 8-27-17.
    m_seconds += 12.3456;
    m_now = Opened.addSecs(12);
    tick();
    QCOMPARE(lines().size(), 2);
    QVERIFY2(lines()[1].startsWith(row), qPrintable(lines()[1]));
    if (cleared.isEmpty() || cleared.first() < 0)
        QCOMPARE(lines()[1], row);
    // The same reads whatever is checked: 0x77, then the columns in their order.
    QCOMPARE(chipReads(m_bench->trace()), ExampleReads);
    // Every row stands under its header.
    QCOMPARE(lines()[1].count('\t') + 1, lines()[0].count('\t'));
    click("StopCMD");
    QCOMPARE(enabledStates(), "BAUDCsT");
}

// The numbers belong together: a row has two fields more than there are boxes, for Seconds and
// TimeStamp, and six reads more. Those six are the quarter degrees, the second byte of each of the
// four tach counts and the second status register, as in 13 + 6 = 19.
void TstLogToFile::columnsByModel_data() {
    QTest::addColumn<std::optional<ChipModel>>("model");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<int>("fields");
    QTest::addColumn<int>("reads");
    QTest::addColumn<QString>("lastNames"); // the header's last column names before Seconds
    QTest::newRow("XFC5231") << std::optional(ChipModel::XFC5231) << 19 << 21 << 25
                             << "Operating Point Remote 2⇥Vccp.Value⇥Vcc.Value⇥Status Reg 1&2";
    QTest::newRow("XFC5243") << std::optional(ChipModel::XFC5243) << 19 << 21 << 25
                             << "Operating Point Remote 2⇥Vccp.Value⇥Vcc.Value⇥Status Reg 1&2";
    QTest::newRow("XFC5232") << std::optional(ChipModel::XFC5232) << 22 << 24 << 28
                             << "Vcc.Value⇥V5.Value⇥V12.Value⇥V25.Value⇥Status Reg 1&2";
    QTest::newRow("XFC5246")
        << std::optional(ChipModel::XFC5246) << 16 << 18 << 22
        << "Fan4.FanSpeed⇥Vccp.Value⇥Vcc.Value⇥V5.Value⇥V12.Value⇥V25.Value⇥Status Reg 1&2";
    QTest::newRow("XFC5245") << std::optional(ChipModel::XFC5245) << 13 << 15 << 19
                             << "Fan4.FanSpeed⇥Vccp.Value⇥Vcc.Value⇥Status Reg 1&2";
}

void TstLogToFile::columnsByModel() {
    QFETCH(std::optional<ChipModel>, model);
    QFETCH(int, boxes);
    QFETCH(int, fields);
    QFETCH(int, reads);
    QFETCH(QString, lastNames);
    start(model);
    QVERIFY(open());
    QCOMPARE(shownBoxes(), boxes);
    // Unselect All and Select All reach the hidden boxes too; their columns stay unwritten.
    click("UnselectAllCMD");
    // The loops run over all 22 boxes and not just the visible ones.
    for (int k = 0; k < 22; ++k)
        QVERIFY(!box(k)->isChecked());
    click("SelectAllCMD");
    for (int k = 0; k < 22; ++k)
        QVERIFY(box(k)->isChecked());
    startRun();
    tick();
    const QStringList l = lines();
    QCOMPARE(l.size(), 2);
    // The comment was left empty, but its TAB is still written, so the header has one more field
    // than the row.
    QCOMPARE(l[0].split('\t').size(), fields + 1); // and the comment
    QVERIFY2(l[0].endsWith(tabs(lastNames + "⇥Seconds⇥TimeStamp⇥")), qPrintable(l[0]));
    QVERIFY(l[0].startsWith("IntTemp.ValueTemp\t"));
    QCOMPARE(l[1].split('\t').size(), fields);
    QCOMPARE(chipReads(m_bench->trace()).split(' ').size(), reads);
}

void TstLogToFile::fieldTexts_data() {
    // One column checked on an XFC5232; the row's fields.
    QTest::addColumn<int>("column");
    QTest::addColumn<Regs>("regs");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("row");
    // One count is 0.0625, and the value is written with three decimals, halves going to even:
    // 0.0625 gives 0.062, 0.1875 gives 0.188 and 0.3125 gives 0.312. Seconds follow the same rule
    // with two decimals, so 0.125 gives 0.12.
    QTest::newRow("12V count 1") << 19 << Regs{{0x24, 1}} << 0.125 << "en_US"
                                 << "⇥0.062⇥0.12⇥12-16-2024_8-27-05 AM";
    QTest::newRow("12V count 3") << 19 << Regs{{0x24, 3}} << 1.5 << "en_US"
                                 << "⇥0.188⇥1.5⇥12-16-2024_8-27-05 AM";
    QTest::newRow("12V count 5") << 19 << Regs{{0x24, 5}} << 3600.0 << "en_US"
                                 << "⇥0.312⇥3600⇥12-16-2024_8-27-05 AM";
    // 0x10 in register 0x77 adds one quarter to the 45 from 0x2D.
    QTest::newRow("quarter degrees from 0x77") << 0 << Regs{{0x77, 0x10}, {0x26, 0x2D}} << 0.0 << "en_US"
                                               << "45.25⇥0⇥12-16-2024_8-27-05 AM";
    // 0x85 is -5, and the two top bits of 0xC0 are three quarters. They are added to the signed
    // value: -5 + 0.75 = -4.25.
    QTest::newRow("remote 2 quarters, negative") << 2 << Regs{{0x77, 0xC0}, {0x27, 0x85}} << 0.0 << "en_US"
                                                 << "⇥-4.25⇥0⇥12-16-2024_8-27-05 AM";
    // The locale changes the decimal sign and the stamp, but the fields are still separated by
    // TABs.
    QTest::newRow("decimal comma") << 0 << Regs{{0x77, 0x10}, {0x26, 0x2D}} << 12.3456 << "de_DE"
                                   << "45,25⇥12,35⇥16.12.2024_08-27-05";
    QTest::newRow("negative Tmin") << 10 << Regs{{0x68, 0x85}} << 0.0 << "en_US"
                                   << "⇥-5⇥0⇥12-16-2024_8-27-05 AM";
    // A count of 0xFFFF is not treated specially: 5400000 / 65535 = 82.4, written as 82.
    QTest::newRow("stalled fan") << 7 << Regs{{0x2A, 0xFF}, {0x2B, 0xFF}} << 0.0 << "en_US"
                                 << "⇥82⇥0⇥12-16-2024_8-27-05 AM";
    QTest::newRow("two zero status registers") << 21 << Regs{} << 0.0 << "en_US"
                                               << "⇥0x0, 0x0⇥0⇥12-16-2024_8-27-05 AM";
}

void TstLogToFile::fieldTexts() {
    QFETCH(int, column);
    QFETCH(Regs, regs);
    QFETCH(double, seconds);
    QFETCH(QString, locale);
    QFETCH(QString, row);
    // Replaces the locale from init() before the window opens, because the file name depends on it
    // as well.
    QLocale::setDefault(QLocale(locale));
    start(ChipModel::XFC5232, regs);
    QVERIFY(open());
    click("UnselectAllCMD");
    box(column)->setChecked(true);
    startRun();
    m_seconds += seconds;
    tick();
    // The name is asked from the window, since path() holds the en-US name and the German one
    // differs. value(1) gives an empty string when no row was written, so the comparison fails
    // without reading past the list.
    QCOMPARE(lines(window()->LogFileName()).value(1), tabs(row));
}

void TstLogToFile::runsAppendToOneFile() {
    start(ChipModel::XFC5245, Example);
    // A file of that name from before keeps its content.
    {
        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("earlier\r\n");
    }
    QVERIFY(open());
    QTest::keyClicks(comments(), "first");
    startRun();
    tick();
    QVERIFY(heldOpen(path()));
    click("StopCMD");
    // One earlier line, the header and one row. The second run adds a header of its own and one
    // row, which makes five.
    QCOMPARE(lines().size(), 3);
    // Between runs the file is free to be moved or opened elsewhere.
    QVERIFY(!heldOpen(path()));
    // New choices and comment for the second run.
    click("UnselectAllCMD");
    // Box 17 is the Vcc column, so the second header has that single data column.
    QTest::mouseClick(box(17), Qt::LeftButton, {}, QPoint(5, box(17)->height() / 2));
    comments()->clear();
    QTest::keyClicks(comments(), "second");
    startRun();
    QVERIFY(heldOpen(path()));
    tick();
    const QStringList l = lines();
    QCOMPARE(l.size(), 5);
    QCOMPARE(l[0], "earlier");
    QVERIFY(l[1].endsWith("\tfirst"));
    QCOMPARE(l[3], tabs("⇥Vcc.Value⇥Seconds⇥TimeStamp⇥second"));
    // Seconds are 0 because they count from Start, and the test clock has not moved.
    QCOMPARE(l[4], tabs("⇥3.283⇥0⇥12-16-2024_8-27-05 AM"));
}

// The typed delay is rounded to whole milliseconds, halves going to even. 0.4 would round to 0, so
// the interval in use, 100, stays; the same happens when the box is empty.
void TstLogToFile::delayIsTakenAtStart_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("interval");
    QTest::newRow("250 ms") << "250" << 250;
    QTest::newRow("a half goes to even") << "100.5" << 100;
    QTest::newRow("and up to even") << "101.5" << 102;
    QTest::newRow("below 1 ms keeps the interval") << "0.4" << 100;
    QTest::newRow("no number keeps the interval") << "" << 100;
}

void TstLogToFile::delayIsTakenAtStart() {
    QFETCH(QString, typed);
    QFETCH(int, interval);
    start(ChipModel::XFC5232);
    QVERIFY(open());
    typeDelay(typed);
    startRun(interval);
}

// A folder with the log's name makes opening the file fail. One message has to appear, the window
// has to return to its idle state, and no other file may be left in its place.
void TstLogToFile::unwritableFileStartsNoRun() {
    start(ChipModel::XFC5232);
    QVERIFY(open());
    // Something that is no file holds the name.
    QVERIFY(QDir(m_folder->path()).mkdir(FileName));
    click("StartCMD");
    QCOMPARE(m_bench->messages().boxes().size(), 1);
    const QString text = m_bench->messages().boxes().first().text;
    QVERIFY2(text.contains(QDir::toNativeSeparators(path())), qPrintable(text));
    QCOMPARE(m_bench->messages().boxes().first().title, "Log to file");
    QVERIFY(!timer()->isActive());
    QCOMPARE(enabledStates(), "BAUDCsT");
    QVERIFY(QFileInfo(path()).isDir());
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList());
}

void TstLogToFile::failingRowStopsTheRun_data() {
    QTest::addColumn<bool>("bus");
    QTest::newRow("the file") << false;
    QTest::newRow("the bus") << true;
}

void TstLogToFile::failingRowStopsTheRun() {
    QFETCH(bool, bus);
    start(ChipModel::XFC5245, Example);
    // Chosen before the window opens, so that the run works over this bus from its first read.
    if (bus)
        m_bench->useSMBus();
    QVERIFY(open());
    startRun();
    tick();
    QCOMPARE(lines().size(), 2);
    // startRun() stopped the timer. It has to run again here, or the later check that the failure
    // stopped it would prove nothing.
    timer()->start(); // running, as after Start
    std::optional<FileSizeLimit> full;
    if (bus) {
        // Register 0x22 is the 17th of the 19 reads, so the row is well under way when it fails,
        // and none of it may reach the file.
        QVERIFY(m_bench->board().faults().parse("smbus-read@2E:22#1"));
    } else {
        // The disk is full: the row does not fit.
        full.emplace(QFileInfo(path()).size() + 10);
    }
    tick();
    // The limit is lifted before the checks, so it does not affect what the test program writes
    // itself.
    full.reset();
    QCOMPARE(m_bench->messages().boxes().size(), 1);
    QVERIFY(!timer()->isActive());
    QCOMPARE(enabledStates(), "BAUDCsT");
    if (bus) {
        QVERIFY(m_bench->messages().boxes().first().text.startsWith("Error:"));
        QCOMPARE(lines().size(), 2);
    } else {
        // The system's reason, and the file ends on its last whole row.
        QCOMPARE(m_bench->messages().boxes().first().text,
                 QStringLiteral("The log file %1 cannot be written: %2")
                     .arg(QDir::toNativeSeparators(path()), QString::fromLocal8Bit(std::strerror(EFBIG))));
        QCOMPARE(lines().size(), 2);
    }
}

void TstLogToFile::cancelledReadsLeaveTheirFieldEmpty() {
    // An XFC5231 over the adapter; remote 2's reading fails three times, Cancel in the box.
    start(ChipModel::XFC5231, {{0x26, 0x2D}, {0x25, 0x1E}, {0x27, 0x37}});
    QVERIFY(open());
    // Leaves columns 0 to 2 checked, the three temperatures.
    for (int k = 3; k < 22; ++k)
        if (box(k)->isVisible())
            box(k)->setChecked(false);
    startRun();
    // Set after Start, so the three failures fall on the first three rows. The fourth read
    // succeeds and gives 0x37, which is 55.
    QVERIFY(m_bench->board().faults().parse("usb-read@2E:27#3"));
    // The answer has to be ready in advance, because the message box opens and closes within
    // tick().
    m_bench->messages().answer(winui::MsgResult::Cancel);
    for (int row = 0; row < 4; ++row)
        tick();
    // One box for the run of failures; logging went on.
    QCOMPARE(m_bench->messages().texts(), QStringList{"USB Vendor Request Error, close software?"});
    const QStringList rows = lines().mid(1);
    QCOMPARE(rows.size(), 4);
    for (int row = 0; row < 4; ++row) {
        // An empty field still has its TABs, so the columns to its right stay under their headers.
        const QStringList fields = rows[row].split(QLatin1Char('\t'));
        QCOMPARE(fields.mid(0, 3), (QStringList{"45", "30", row < 3 ? "" : "55"}));
    }
}

void TstLogToFile::aFolderThatCannotBeMade() {
    // Neither the program folder nor the user's data folder can hold the log.
    QTemporaryDir data;
    // A plain file stands where the data folder's path needs a folder, so making anything below it
    // gives ENOTDIR.
    QFile blocker(data.path() + "/file");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("XDG_DATA_HOME", (data.path() + "/file/data").toLocal8Bit());
    winui::setProgramFolder(m_folder->path() + "/missing");
    start(ChipModel::XFC5232);
    LogToFileFRM* w = open();
    QVERIFY(w);
    click("StartCMD");
    // Unset before the checks, since a failed check returns at once and the variable would stay
    // for the tests that follow.
    qunsetenv("XDG_DATA_HOME");
    QVERIFY(!timer()->isActive());
    QCOMPARE(m_bench->messages().boxes().size(), 1);
    // Taken from the window, because the part of the path below the data folder is chosen by Qt
    // and not by this test.
    const QString folder = QFileInfo(w->LogFileName()).absolutePath();
    QCOMPARE(m_bench->messages().boxes().first().text,
             QStringLiteral("The log file %1 cannot be written: the folder %2 could not be created: %3")
                 .arg(w->LogFileName(), QDir::toNativeSeparators(folder),
                      QString::fromLocal8Bit(std::strerror(ENOTDIR))));
}

void TstLogToFile::slowBusNeverInterleavesRows() {
    start(ChipModel::XFC5245, Example);
    m_bench->useSMBus(); // each of a row's 19 reads waits 20 ms: a row outlasts the 100 ms interval
    QVERIFY(open());
    // Start is clicked directly and not through startRun(), because this test needs the real timer
    // to fire while a row is still being read.
    click("StartCMD");
    QTRY_VERIFY_WITH_TIMEOUT(lines().size() >= 3, 30000);
    click("StopCMD");
    QTRY_VERIFY_WITH_TIMEOUT(!heldOpen(path()), 30000); // once the row under way is written
    const QStringList l = lines();
    QVERIFY2(l.size() >= 3, qPrintable(QString::number(l.size())));
    // 13 columns, Seconds and TimeStamp make 15 fields. Two rows written into each other would
    // give another number.
    for (qsizetype i = 1; i < l.size(); ++i)
        QCOMPARE(l[i].split('\t').size(), 15);
    const QStringList reads = chipReads(m_bench->trace()).split(' ');
    // The header accounts for the -1. An exact multiple of 19 shows that no row was begun without
    // being written, and the loop below checks that the reads of one row are not mixed with those
    // of the next.
    QCOMPARE(reads.size(), 19 * (l.size() - 1));
    for (qsizetype i = 0; i < reads.size(); i += 19)
        QCOMPARE(reads.mid(i, 19).join(' '), ExampleReads);
}

void TstLogToFile::stopDuringARowStillWritesIt() {
    start(ChipModel::XFC5245, Example);
    m_bench->useSMBus();
    QVERIFY(open());
    startRun();
    timer()->start();
    // 60 ms falls early in the row, whose 19 reads of 20 ms take about 380 ms. The click is
    // handled inside tick(), while the row waits for the bus.
    QTimer::singleShot(60, this, [this] { click("StopCMD"); });
    tick();
    QVERIFY(!timer()->isActive());
    QCOMPARE(enabledStates(), "BAUDCsT");
    // The header and the row that was under way when Stop was clicked.
    QCOMPARE(lines().size(), 2);
    QVERIFY(!heldOpen(path())); // closed once the row was in
}

void TstLogToFile::closingDuringARowWritesNothing_data() {
    QTest::addColumn<bool>("byMainWindow");
    QTest::newRow("closed by the user") << false;
    QTest::newRow("unloaded by the main window") << true;
}

void TstLogToFile::closingDuringARowWritesNothing() {
    QFETCH(bool, byMainWindow);
    start(ChipModel::XFC5245, Example);
    m_bench->useSMBus();
    // Becomes null when the window is destroyed, which is how the test below sees that it is gone.
    QPointer<LogToFileFRM> w = open();
    startRun();
    timer()->start();
    QPointer<QWidget> frame = w->parentWidget();
    // The frame is the context object, so the timer does nothing if the frame has gone before it
    // fires. The captured locals stay valid, since the shot falls within tick().
    QTimer::singleShot(60, frame, [&] {
        if (byMainWindow)
            m_bench->main().CloseChildWindows();
        else
            frame->close();
    });
    tick();
    QTRY_VERIFY(!w);
    // Leaves time for a late row or message to show up before the checks look for one.
    QTest::qWait(300);
    QCOMPARE(lines().size(), 1); // the header alone
    QVERIFY(m_bench->messages().boxes().isEmpty());
    // Fewer than 19 reads show that the row was given up and not read to its end.
    QVERIFY(chipReads(m_bench->trace()).split(' ').size() < 19);
    // Opened again later: a new name from the new time.
    m_now = Opened.addSecs(65);
    LogToFileFRM* again = open();
    QVERIFY(again);
    // 65 seconds after 8-27-05 is 8-28-10.
    QVERIFY(again->LogFileName().endsWith("12-16-2024_8-28-10 AM.xls"));
}

// With a program folder that does not exist, the log goes to the user's data folder, which
// XDG_DATA_HOME moves into a temporary folder for this test.
void TstLogToFile::folderFallsBackToUserData() {
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    winui::setProgramFolder(m_folder->path() + "/missing");
    start(ChipModel::XFC5232);
    LogToFileFRM* w = open();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QVERIFY(folder.startsWith(data.path()));
    QCOMPARE(w->LogFileName(), QDir::toNativeSeparators(folder + "/" + FileName));
    // The data folder exists before Start is clicked, although the log file itself is made by the
    // run.
    QVERIFY(QFileInfo(folder).isDir());
    startRun();
    QCOMPARE(lines(w->LogFileName()).size(), 1);
    qunsetenv("XDG_DATA_HOME");
}

QTEST_MAIN(TstLogToFile)
#include "tst_logtofile.moc"
