// The log file on a disk that fills up, a folder that cannot be made, and a program that is
// killed: rows are whole or absent, and the reason given is the system's.

#include "display/logclock.h"
#include "display/logfile.h"
#include "tests/support/filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <cstring>
#include <ctime>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using display::LogFile;

namespace {

// Gives an empty array for a file that cannot be opened, so a missing file and an empty one look
// the same to the callers.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// An empty string from open() or appendLine() means success; otherwise it is the reason for the
// failure.
class TstLogFile : public QObject {
    Q_OBJECT
private slots:
    void rowsAreAppendedWhole();
    void aFullDiskLeavesTheLastWholeRow_data();
    void aFullDiskLeavesTheLastWholeRow();
    void aFolderThatCannotBeMade_data();
    void aFolderThatCannotBeMade();
    void aKilledProgramKeepsItsRows();
    void stampsAreInTheSystemTimeZone_data();
    void stampsAreInTheSystemTimeZone();
};

// The folder "logs" does not exist at first, so open() has to make it. The inner block ends the
// first LogFile before a second one opens the same path.
void TstLogFile::rowsAreAppendedWhole() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("logs/run.xls"));
    {
        LogFile file;
        QCOMPARE(file.open(path), QString());
        QCOMPARE(file.appendLine(QStringLiteral("Time\tLocal")), QString());
        QCOMPARE(file.appendLine(QStringLiteral("0.1\t25.25")), QString());
    }
    // A later run appends after what is there.
    LogFile again;
    QCOMPARE(again.open(path), QString());
    QCOMPARE(again.appendLine(QStringLiteral("0.2\t25.5")), QString());
    QCOMPARE(contents(path), QByteArray("Time\tLocal\r\n0.1\t25.25\r\n0.2\t25.5\r\n"));
}

// "row two!!" has 9 bytes and its CR LF 2 more. A room of 9 therefore takes the whole text without
// its line end, which still counts as no row.
void TstLogFile::aFullDiskLeavesTheLastWholeRow_data() {
    QTest::addColumn<int>("room"); // bytes the limit leaves after the first row
    QTest::newRow("no room") << 0;
    QTest::newRow("one byte of the row") << 1;
    QTest::newRow("all but the row's line end") << 9;
}

void TstLogFile::aFullDiskLeavesTheLastWholeRow() {
    QFETCH(int, room);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("run.xls"));
    LogFile file;
    QCOMPARE(file.open(path), QString());
    QCOMPARE(file.appendLine(QStringLiteral("first row")), QString());
    const QByteArray whole("first row\r\n");
    {
        // The first row is 11 bytes long, so the limits are 11, 12 and 20 bytes. The limit ends
        // with this block, which gives the append after it room again.
        const FileSizeLimit limit(whole.size() + room);
        QCOMPARE(file.appendLine(QStringLiteral("row two!!")), QString::fromLocal8Bit(std::strerror(EFBIG)));
    }
    // Whatever part of the second row reached the file has to be gone again, or the third row
    // would continue a torn line.
    QCOMPARE(contents(path), whole);
    // With room again, the next row follows the last whole one.
    QCOMPARE(file.appendLine(QStringLiteral("row three")), QString());
    QCOMPARE(contents(path), whole + "row three\r\n");
}

void TstLogFile::aFolderThatCannotBeMade_data() {
    QTest::addColumn<bool>("readOnlyParent");
    QTest::newRow("under a file") << false;
    QTest::newRow("under a read-only folder") << true;
}

void TstLogFile::aFolderThatCannotBeMade() {
    QFETCH(bool, readOnlyParent);
    QTemporaryDir dir;
    QString parent = dir.filePath(QStringLiteral("parent"));
    QString reason;
    if (readOnlyParent) {
        if (geteuid() == 0)
            QSKIP("the superuser writes into a read-only folder");
        QVERIFY(QDir().mkpath(parent));
        // The owner may enter and list the folder but not create anything in it, which gives
        // EACCES. In the other case a plain file stands where a folder is needed, which gives
        // ENOTDIR.
        QVERIFY(QFile::setPermissions(parent, QFile::ReadOwner | QFile::ExeOwner));
        reason = QString::fromLocal8Bit(std::strerror(EACCES));
    } else {
        QFile file(parent);
        QVERIFY(file.open(QIODevice::WriteOnly));
        reason = QString::fromLocal8Bit(std::strerror(ENOTDIR));
    }
    const QString folder = parent + QStringLiteral("/logs");
    LogFile file;
    QCOMPARE(file.open(folder + QStringLiteral("/run.xls")),
             QStringLiteral("the folder %1 could not be created: %2")
                 .arg(QDir::toNativeSeparators(folder), reason));
    QVERIFY(!file.isOpen());
    QVERIFY(!file.appendLine(QStringLiteral("row")).isEmpty());
    // The write permission is given back so that the temporary folder can remove its content.
    QFile::setPermissions(parent, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A forked child writes the rows and kills itself. SIGKILL cannot be caught, so nothing can be
// flushed afterwards: rows found in the file had left the process when appendLine() returned.
void TstLogFile::aKilledProgramKeepsItsRows() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("run.xls"));
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        LogFile file;
        // The child leaves through _exit so that it does not run the exit handlers copied from the
        // test program. The codes 2, 3 and 4 tell at which step it stopped.
        if (!file.open(path).isEmpty())
            _exit(2);
        for (int row = 1; row <= 3; ++row)
            if (!file.appendLine(QStringLiteral("row %1").arg(row)).isEmpty())
                _exit(3);
        // Killed without closing the file or running any destructor.
        raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    // The file is read after the child has ended; the next check makes sure that the signal ended
    // it and not one of the exit codes.
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    QCOMPARE(contents(path), QByteArray("row 1\r\nrow 2\r\nrow 3\r\n"));
}

// The clock takes the system's time zone once, when made, and stamps every row in it.
void TstLogFile::stampsAreInTheSystemTimeZone_data() {
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<int>("offsetSeconds");
    QTest::newRow("UTC") << QByteArray("UTC") << 0;
    // 5 * 3600 + 1800 = 19800 seconds. In the Etc zone names the sign is reversed, so "Etc/GMT+5"
    // lies five hours behind UTC, at -18000 seconds.
    QTest::newRow("India, half hours ahead") << QByteArray("Asia/Kolkata") << 5 * 3600 + 1800;
    QTest::newRow("five hours behind") << QByteArray("Etc/GMT+5") << -5 * 3600;
}

void TstLogFile::stampsAreInTheSystemTimeZone() {
    QFETCH(QByteArray, zone);
    QFETCH(int, offsetSeconds);
    if (!QFile::exists(QStringLiteral("/usr/share/zoneinfo/") + QString::fromLatin1(zone)))
        QSKIP("the time zone database lacks the zone");
    const QByteArray oldZone = qgetenv("TZ");
    // Kept apart from the value because qgetenv gives an empty array both for an unset variable
    // and for an empty one.
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", zone);
    tzset();
    // The clock keeps the zone it was made with, so it has to be made anew after TZ has changed,
    // and once more below after TZ is back.
    display::resetLogClock();
    const QDateTime stamp = display::logClock().now();
    const QDateTime utc = QDateTime::currentDateTimeUtc();
    // The zone is restored before the checks, since a failed QCOMPARE returns from the function at
    // once.
    if (hadZone)
        qputenv("TZ", oldZone);
    else
        qunsetenv("TZ");
    tzset();
    display::resetLogClock();
    QCOMPARE(stamp.offsetFromUtc(), offsetSeconds);
    // The wall time of the zone: the UTC time moved by the offset (a minute's slack for the
    // moments between the two readings).
    QVERIFY(std::abs(stamp.secsTo(utc)) < 60);
    // The wall time is read as if it were UTC. For India it lies 19800 seconds ahead, so secsTo
    // gives about -19800 and adding the offset gives about 0.
    QVERIFY(std::abs(QDateTime(stamp.date(), stamp.time(), Qt::UTC).secsTo(utc) + offsetSeconds) < 60);
}

// These tests use no windows, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TstLogFile)
#include "tst_logfile.moc"
