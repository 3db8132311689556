/*
 * Checks how a StripTrace keeps a bounded history of values and reports it as runs of equal
 * neighbours. Each data row pushes a list into a trace of a given capacity and compares the points
 * kept, the runs, the extent and fullOf; the resize rows change the capacity afterwards. Points
 * are compared through StripTrace::alike, so gaps can be matched. After the checks both tests push
 * again, because fullOf must predict whether a push changes anything and a resized trace must fill
 * to its new capacity.
 */
#include "platform/instruments/striptrace.h"

#include <QTest>

#include <cmath>
#include <limits>

using instruments::StripTrace;

namespace {

// NaN stands for a missing sample here; it compares unequal to itself, so no check in this code
// may use == on it.
constexpr double Gap = std::numeric_limits<double>::quiet_NaN();

// Writes each run as value, x and length, oldest first: the points 1 7 7 give "1x1 7x2". NaN and
// both infinities print as "gap", so a run of mixed non-finite values still has one text.
QString runsText(const StripTrace& t) {
    QStringList out;
    for (const StripTrace::Run& r : t.runs())
        out << (std::isfinite(r.value) ? QString::number(r.value) : QStringLiteral("gap")) +
                   QLatin1Char('x') + QString::number(r.length);
    return out.join(QLatin1Char(' '));
}

// Sizes are compared first, so the loop can index both lists. alike replaces ==, which would call
// two NaN points different.
bool samePoints(const std::vector<double>& a, const QList<double>& b) {
    if (a.size() != static_cast<size_t>(b.size()))
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!StripTrace::alike(a[i], b[static_cast<qsizetype>(i)]))
            return false;
    return true;
}

} // namespace

class TestStripTrace : public QObject {
    Q_OBJECT

private slots:
    void pushKeepsNewestAsRuns_data();
    void pushKeepsNewestAsRuns();
    void resizeKeepsNewest_data();
    void resizeKeepsNewest();
};

// The points kept, their runs, their extent and whether another push of a value changes them.
void TestStripTrace::pushKeepsNewestAsRuns_data() {
    QTest::addColumn<int>("capacity");
    QTest::addColumn<QList<double>>("pushed");
    QTest::addColumn<QList<double>>("kept");
    QTest::addColumn<QString>("runs");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("next");
    QTest::addColumn<bool>("fullOfNext");
    // With nothing finite to measure, the extent is the inverted pair +inf and -inf, where low is
    // above high; a caller can tell "no range" from a flat one. The row of only gaps gives the
    // same pair.
    QTest::newRow("empty") << 4 << QList<double>{} << QList<double>{} << "" << qInf() << -qInf() << 1.0
                           << false;
    QTest::newRow("filling, steady") << 4 << QList<double>{5, 5, 5} << QList<double>{5, 5, 5} << "5x3" << 5.0
                                     << 5.0 << 5.0 << false;
    QTest::newRow("full, steady") << 4 << QList<double>{5, 5, 5, 5} << QList<double>{5, 5, 5, 5} << "5x4"
                                  << 5.0 << 5.0 << 5.0 << true;
    QTest::newRow("full, steady, another value")
        << 4 << QList<double>{5, 5, 5, 5} << QList<double>{5, 5, 5, 5} << "5x4" << 5.0 << 5.0 << 6.0 << false;
    // The oldest value dropped leaves one run: a push of the steady value again changes nothing.
    QTest::newRow("step scrolled out")
        << 3 << QList<double>{1, 7, 7, 7} << QList<double>{7, 7, 7} << "7x3" << 7.0 << 7.0 << 7.0 << true;
    // The trace is full, but the 1 is still in it: pushing 7 turns 1 7 7 into 7 7 7, so fullOf(7)
    // has to be false.
    QTest::newRow("step still shown") << 3 << QList<double>{1, 1, 7, 7} << QList<double>{1, 7, 7} << "1x1 7x2"
                                      << 1.0 << 7.0 << 7.0 << false;
    QTest::newRow("wave") << 5 << QList<double>{1, 2, 3, 2, 1, 0} << QList<double>{2, 3, 2, 1, 0}
                          << "2x1 3x1 2x1 1x1 0x1" << 0.0 << 3.0 << 0.0 << false;
    // An infinity between two NaNs neither breaks the run nor widens the extent, which stays 3 to
    // 3.
    QTest::newRow("gaps are alike") << 4 << QList<double>{Gap, qInf(), Gap, 3}
                                    << QList<double>{Gap, qInf(), Gap, 3} << "gapx3 3x1" << 3.0 << 3.0 << 3.0
                                    << false;
    QTest::newRow("only gaps") << 2 << QList<double>{Gap, Gap, Gap} << QList<double>{Gap, Gap} << "gapx2"
                               << qInf() << -qInf() << Gap << true;
    QTest::newRow("negative zero is zero")
        << 2 << QList<double>{0.0, -0.0} << QList<double>{0, 0} << "0x2" << 0.0 << 0.0 << 0.0 << true;
}

void TestStripTrace::pushKeepsNewestAsRuns() {
    QFETCH(int, capacity);
    QFETCH(QList<double>, pushed);
    QFETCH(QList<double>, kept);
    QFETCH(QString, runs);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(double, next);
    QFETCH(bool, fullOfNext);
    StripTrace t(capacity);
    for (double v : pushed)
        t.push(v);
    QCOMPARE(t.count(), kept.size());
    QVERIFY(samePoints(t.points(), kept));
    QCOMPARE(runsText(t), runs);
    const auto [lowest, highest] = t.extent();
    QCOMPARE(lowest, low);
    QCOMPARE(highest, high);
    QCOMPARE(t.fullOf(next), fullOfNext);
    // A copy is taken before the extra push, since the trace itself is about to change.
    const std::vector<double> before = t.points();
    t.push(next);
    if (fullOfNext)
        QVERIFY(samePoints(t.points(), QList<double>(before.begin(), before.end())));
    else
        QVERIFY(!samePoints(t.points(), QList<double>(before.begin(), before.end())));
}

void TestStripTrace::resizeKeepsNewest_data() {
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("resized");
    QTest::addColumn<QList<double>>("kept");
    QTest::addColumn<QString>("runs");
    // Pushed: 1 1 2 3 3 3 into a trace of the capacity.
    QTest::newRow("smaller") << 6 << 4 << QList<double>{2, 3, 3, 3} << "2x1 3x3";
    // Capacity 4 has already dropped both 1s, leaving 2 3 3 3; shrinking to 2 must pick the newest
    // two of those, wherever they are stored.
    QTest::newRow("smaller, wrapped") << 4 << 2 << QList<double>{3, 3} << "3x2";
    // Growing does not bring back the two 1s that were dropped at capacity 4.
    QTest::newRow("larger") << 4 << 8 << QList<double>{2, 3, 3, 3} << "2x1 3x3";
    QTest::newRow("same") << 6 << 6 << QList<double>{1, 1, 2, 3, 3, 3} << "1x2 2x1 3x3";
}

void TestStripTrace::resizeKeepsNewest() {
    QFETCH(int, capacity);
    QFETCH(int, resized);
    QFETCH(QList<double>, kept);
    QFETCH(QString, runs);
    StripTrace t(capacity);
    for (double v : {1, 1, 2, 3, 3, 3})
        t.push(v);
    // Six pushes have gone in by now, so in the rows of capacity 4 the oldest values have been
    // overwritten before the resize.
    t.resize(resized);
    QCOMPARE(t.capacity(), resized);
    QVERIFY(samePoints(t.points(), kept));
    QCOMPARE(runsText(t), runs);
    // Filled on to the new capacity, the oldest go first.
    for (int i = 0; i < resized; ++i)
        t.push(9);
    // As many pushes as the new capacity must displace each older point and leave one run, for
    // example "9x8" after growing from 4 to 8.
    QCOMPARE(runsText(t), QStringLiteral("9x%1").arg(resized));
}

QTEST_APPLESS_MAIN(TestStripTrace)
#include "tst_striptrace.moc"
