// What every window the menus open does on a slow or failing bus, for every model group it serves:
// chosen twice during its opening it is one window; closed during its opening it sends nothing
// after the transfer under way and goes quietly; a read cancelled during its opening is never
// written back nor used to build a write.

#include "app/deviceobjects.h"
#include "app/frmmain.h"
#include "app/routing.h"
#include "bus/chipstate.h"
#include "platform/evalboard/evalboard.h"
#include "platform/instruments/gslider.h"
#include "platform/instruments/toggle.h"
#include "shell/chipwindow.h"
#include "shell/startupstate.h"
#include "tests/support/windowbench.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <optional>

namespace {

struct GroupModel {
    ModelGroup group;
    const char* label;
    std::optional<ChipModel> model;
};

constexpr GroupModel Groups[] = {
    {ModelGroup::FirstFamily, "XFC5231", ChipModel::XFC5231},
    {ModelGroup::XFC5243, "XFC5243", ChipModel::XFC5243},
    {ModelGroup::XFC5244, "XFC5244", ChipModel::XFC5244},
    {ModelGroup::SecondFamily, "XFC5246", ChipModel::XFC5246},
    {ModelGroup::None, "no model", std::nullopt},
};

// One transfer of the trace: kind, address and pointer.
struct Transfer {
    QString kind;
    QString address;
    QString pointer;

    static Transfer of(const QString& line) {
        const QStringList f = line.split(QLatin1Char(' '));
        return {f.value(0), f.value(1), f.value(2)};
    }
    bool isRead() const { return kind.endsWith(QLatin1String("-read")); }
    bool isWrite() const { return kind.endsWith(QLatin1String("-write")); }
    bool isSwitch() const { return kind.contains(QLatin1String("switch")); }
    QString key() const { return kind + QLatin1Char(' ') + address + QLatin1Char(' ') + pointer; }
};

// A fault rule that fails the next request like this one.
QString faultFor(const Transfer& t) {
    if (t.isSwitch() || t.kind.contains(QLatin1String("micro")))
        return t.kind + QLatin1Char('@') + t.address + QLatin1String("#1");
    return t.kind + QLatin1Char('@') + t.address + QLatin1Char(':') + t.pointer + QLatin1String("#1");
}

// Whether a write is made from what the failed read would have given: the same register, or for a
// switch bank, any byte sent to that bank.
bool derivedFrom(const Transfer& write, const Transfer& failedRead) {
    if (!write.isWrite() || write.address != failedRead.address)
        return false;
    if (failedRead.isSwitch())
        return write.isSwitch();
    if (failedRead.kind.contains(QLatin1String("micro")))
        return write.kind.contains(QLatin1String("micro"));
    return !write.isSwitch() && write.pointer == failedRead.pointer;
}

// The controls a user changes, in the window's Tab order: boxes, lists, sliders and toggles.
QList<QWidget*> changeableControls(QWidget* window) {
    QList<QWidget*> out;
    QWidget* w = window;
    do {
        w = w->nextInFocusChain();
        if (!w->isVisibleTo(window) || !w->isEnabled() || !window->isAncestorOf(w))
            continue;
        if (qobject_cast<QCheckBox*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<instruments::GSlider*>(w) || qobject_cast<instruments::Toggle*>(w))
            out << w;
    } while (w != window && out.size() < 200);
    return out;
}

// Changes a control as a user does; gives its value afterwards.
QVariant change(QWidget* control) {
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        return box->checkState();
    }
    if (auto* list = qobject_cast<QComboBox*>(control)) {
        QTest::keyClick(list, list->currentIndex() + 1 < list->count() ? Qt::Key_Down : Qt::Key_Up);
        return list->currentIndex();
    }
    if (auto* slider = qobject_cast<instruments::GSlider*>(control)) {
        QTest::keyClick(slider, slider->value() < slider->maximum() ? Qt::Key_Right : Qt::Key_Left);
        return slider->value();
    }
    auto* toggle = qobject_cast<instruments::Toggle*>(control);
    QTest::mouseClick(toggle, Qt::LeftButton);
    return toggle->value();
}

QVariant valueOf(QWidget* control) {
    if (auto* box = qobject_cast<QCheckBox*>(control))
        return box->checkState();
    if (auto* list = qobject_cast<QComboBox*>(control))
        return list->currentIndex();
    if (auto* slider = qobject_cast<instruments::GSlider*>(control))
        return slider->value();
    return qobject_cast<instruments::Toggle*>(control)->value();
}

// The registers (or switch banks) written in these trace lines.
QStringList writtenPlaces(const QStringList& trace) {
    QStringList out;
    for (const QString& line : trace) {
        const Transfer t = Transfer::of(line);
        if (t.isWrite() && !out.contains(t.address + QLatin1Char(' ') + t.pointer))
            out << t.address + QLatin1Char(' ') + t.pointer;
    }
    return out;
}

int framesNamed(FrmMain& main, const QString& name) {
    int count = 0;
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == name)
            ++count;
    return count;
}

} // namespace

class TstWindowContract : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void chosenTwiceDuringItsOpening_data() { windows(); }
    void chosenTwiceDuringItsOpening();
    void closedDuringItsOpening_data() { windows(); }
    void closedDuringItsOpening();
    void cancelledReadsOfItsOpening_data() { windows(); }
    void cancelledReadsOfItsOpening();
    void aChangeDuringAWaitReachesTheChip_data() { windows(); }
    void aChangeDuringAWaitReachesTheChip();

private:
    void windows();
    void makeBench(int group);
    // Opens the window through its menu item; the transfers of its opening.
    QStringList openingTransfers(const QString& menu, const QString& window);
    // Whether the user can choose the menu item.
    bool reachable(const QString& menu);
    // Waits until the loaded window of that name is idle, with nothing of the user's waiting.
    void settle(const QString& window);

    std::unique_ptr<WindowBench> m_bench;
};

void TstWindowContract::windows() {
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("window");
    for (const GroupModel& g : Groups) {
        QSet<QString> seen;
        for (const Route& route : Router::routes()) {
            const char* name = route.window(g.group);
            if (!route.menu || !name || seen.contains(QLatin1String(name)))
                continue;
            seen.insert(QLatin1String(name));
            QTest::addRow("%s %s", g.label, name)
                << static_cast<int>(g.group) << QString::fromLatin1(route.menu) << QString::fromLatin1(name);
        }
    }
}

void TstWindowContract::cleanup() {
    m_bench.reset();
}

void TstWindowContract::makeBench(int group) {
    const GroupModel& g = Groups[group];
    m_bench.reset();
    m_bench = std::make_unique<WindowBench>(g.model.value_or(ChipModel::XFC5231));
    m_bench->setModel(g.model);
    // As the device search leaves the program once it found the chip.
    FillTrangeTable();
    InitialiseDeviceObjects();
    m_bench->main();
    m_bench->board().clearTrace();
}

QStringList TstWindowContract::openingTransfers(const QString& menu, const QString& window) {
    m_bench->board().clearTrace();
    m_bench->openByMenu(menu, window);
    // What the opening left to the event loop, up to the window's first idle moment.
    QCoreApplication::processEvents();
    const auto idle = [&] {
        auto* w = qobject_cast<shell::ChipWindow*>(m_bench->loaded(window));
        return !w || (!w->busy() && !w->changesWaiting());
    };
    for (int i = 0; i < 1000 && !idle(); ++i)
        QTest::qWait(10);
    return m_bench->trace();
}

void TstWindowContract::settle(const QString& window) {
    QCoreApplication::processEvents();
    const auto idle = [&] {
        auto* w = qobject_cast<shell::ChipWindow*>(m_bench->loaded(window));
        return !w || (!w->busy() && !w->changesWaiting());
    };
    for (int i = 0; i < 1000 && !idle(); ++i)
        QTest::qWait(10);
}

bool TstWindowContract::reachable(const QString& menu) {
    auto* action = m_bench->main().findChild<QAction*>(menu);
    return action && action->isVisible() && action->isEnabled();
}

void TstWindowContract::chosenTwiceDuringItsOpening() {
    QFETCH(int, group);
    QFETCH(QString, menu);
    QFETCH(QString, window);
    makeBench(group);
    if (!reachable(menu))
        QSKIP("no menu item the user can choose opens it");
    m_bench->useSMBus();
    bool chosenAgain = false;
    QTimer watch;
    watch.setInterval(1);
    connect(&watch, &QTimer::timeout, this, [&] {
        auto* w = qobject_cast<shell::ChipWindow*>(m_bench->loaded(window));
        if (chosenAgain || !w || !w->busy())
            return;
        chosenAgain = true;
        m_bench->openByMenu(menu, window);
    });
    watch.start();
    QWidget* w = m_bench->openByMenu(menu, window);
    watch.stop();
    QVERIFY(w);
    if (!chosenAgain)
        QSKIP("the window opens without waiting on the bus");
    QTRY_VERIFY(!qobject_cast<shell::ChipWindow*>(w) || !qobject_cast<shell::ChipWindow*>(w)->busy());
    QCOMPARE(framesNamed(m_bench->main(), window), 1);
    QCOMPARE(m_bench->loaded(window), w);
}

void TstWindowContract::closedDuringItsOpening() {
    QFETCH(int, group);
    QFETCH(QString, menu);
    QFETCH(QString, window);
    makeBench(group);
    if (!reachable(menu))
        QSKIP("no menu item the user can choose opens it");
    m_bench->useSMBus();
    // The transfers a close can fall on are those sent before the menu's click returns: once the
    // opening is over, a window's timer may read the chip at any moment.
    m_bench->board().clearTrace();
    m_bench->openByMenu(menu, window);
    const int opening = static_cast<int>(m_bench->trace().size());
    if (opening == 0)
        QSKIP("the window opens without a transfer");
    // Closed while the first and while the last transfer of its opening waits (the windows' own
    // tests close them at the transfers between).
    for (const int k : QSet<int>{1, opening}) {
        makeBench(group);
        m_bench->useSMBus();
        QTimer* polling = m_bench->main().commsManager();
        polling->start();
        QPointer<QWidget> frame;
        qsizetype boxes = -1;
        QTimer watch;
        watch.setInterval(1);
        connect(&watch, &QTimer::timeout, this, [&] {
            auto* w = qobject_cast<shell::ChipWindow*>(m_bench->loaded(window));
            if (frame || !w || !w->busy() || m_bench->trace().size() != k - 1)
                return;
            frame = w->parentWidget() ? w->parentWidget() : w;
            boxes = m_bench->messages().boxes().size();
            frame->close();
            QVERIFY(frame->isHidden());
        });
        watch.start();
        m_bench->openByMenu(menu, window);
        watch.stop();
        QVERIFY2(boxes >= 0, qPrintable(QStringLiteral("not closed at transfer %1").arg(k)));
        // Gone: deleted, or hidden where closing only hides it.
        QTRY_VERIFY(!frame || frame->isHidden());
        QTRY_VERIFY(!m_bench->loaded(window) ||
                    !m_bench->loaded(window)->testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(!frame || !frame->isVisible());
        QTest::qWait(60);
        // The transfer under way ended; nothing came after it.
        QVERIFY2(m_bench->trace().size() <= k, qPrintable(m_bench->trace().join(QLatin1Char('\n'))));
        QCOMPARE(m_bench->messages().boxes().size(), boxes);
        QVERIFY(polling->isActive());
    }
}

void TstWindowContract::cancelledReadsOfItsOpening() {
    QFETCH(int, group);
    QFETCH(QString, menu);
    QFETCH(QString, window);
    makeBench(group);
    if (!reachable(menu))
        QSKIP("no menu item the user can choose opens it");
    m_bench->useUsb();
    QStringList firstReads;
    for (const QString& line : openingTransfers(menu, window)) {
        const Transfer t = Transfer::of(line);
        if (t.isRead() && !firstReads.contains(t.key()))
            firstReads << t.key();
    }
    if (firstReads.isEmpty())
        QSKIP("the window reads nothing when it opens");
    for (const QString& key : firstReads) {
        const Transfer failed = Transfer::of(key);
        makeBench(group);
        m_bench->useUsb();
        m_bench->messages().setDefaultAnswer(winui::MsgResult::Cancel);
        QVERIFY(m_bench->board().faults().parse(faultFor(failed)));
        openingTransfers(menu, window);
        QTRY_VERIFY(!qobject_cast<shell::ChipWindow*>(m_bench->loaded(window)) ||
                    !qobject_cast<shell::ChipWindow*>(m_bench->loaded(window))->busy());
        QCOMPARE(m_bench->messages().ends(), 0);
        // From the failed read until the window reads that register (or bank) again, nothing is
        // written to it.
        bool unread = false;
        for (const QString& line : m_bench->trace()) {
            const Transfer t = Transfer::of(line);
            if (t.key() == key) {
                unread = line.endsWith(QLatin1String(" fail"));
                continue;
            }
            QVERIFY2(!unread || !derivedFrom(t, failed),
                     qPrintable(QStringLiteral("%1 failed, then %2").arg(key, line)));
        }
    }
}

void TstWindowContract::aChangeDuringAWaitReachesTheChip() {
    QFETCH(int, group);
    QFETCH(QString, menu);
    QFETCH(QString, window);
    // The first control that writes the chip, found on the idle window, on the medium where its
    // transfers wait: the PC's SMBus, or the adapter for the board's switches.
    QString name;
    QVariant given;
    QStringList places;
    bool smbus = true;
    for (const bool onSMBus : {true, false}) {
        makeBench(group);
        if (!reachable(menu))
            QSKIP("no menu item the user can choose opens it");
        onSMBus ? m_bench->useSMBus() : m_bench->useUsb();
        openingTransfers(menu, window);
        QWidget* w = m_bench->loaded(window);
        QVERIFY(w);
        for (QWidget* control : changeableControls(w)) {
            const qsizetype before = m_bench->trace().size();
            const QVariant value = change(control);
            settle(window);
            const QStringList written = writtenPlaces(m_bench->trace().mid(before));
            if (written.isEmpty())
                continue;
            name = control->objectName();
            given = value;
            places = written;
            break;
        }
        if (!name.isEmpty()) {
            smbus = onSMBus;
            break;
        }
    }
    if (name.isEmpty())
        QSKIP("no control of the window writes the chip");
    // The same change made while the window's opening waits on the bus.
    makeBench(group);
    smbus ? m_bench->useSMBus() : m_bench->useUsb();
    bool changed = false;
    QVariant made;
    QTimer watch;
    watch.setInterval(1);
    connect(&watch, &QTimer::timeout, this, [&] {
        auto* w = qobject_cast<shell::ChipWindow*>(m_bench->loaded(window));
        if (changed || !w || !w->busy())
            return;
        auto* control = w->findChild<QWidget*>(name);
        if (!control || !control->isEnabled())
            return;
        changed = true;
        made = change(control);
    });
    watch.start();
    m_bench->board().clearTrace();
    m_bench->openByMenu(menu, window);
    watch.stop();
    if (!changed)
        QSKIP("the window's opening does not wait with the control enabled");
    settle(window);
    QWidget* w = m_bench->loaded(window);
    QVERIFY(w);
    const QStringList written = writtenPlaces(m_bench->trace());
    for (const QString& place : places)
        QVERIFY2(written.contains(place), qPrintable(name + QLatin1String(" did not write ") + place));
    QCOMPARE(valueOf(w->findChild<QWidget*>(name)), made);
}

QTEST_MAIN(TstWindowContract)
#include "tst_windowcontract.moc"
