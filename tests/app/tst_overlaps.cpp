#include "app/frmmain.h"
#include "app/routing.h"
#include "platform/controlmodel/control.h"
#include "regaccess/readwriteform.h"
#include "regaccess/registertree.h"
#include "spy/commsfrm.h"
#include "tests/support/overlaps.h"
#include "tests/support/windowbench.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {

// "below/above": the object names of an overlapping pair.
QStringList pairNames(const QList<overlaps::Overlap>& found) {
    QStringList names;
    for (const overlaps::Overlap& o : found)
        names << o.below->objectName() + QLatin1Char('/') + o.above->objectName();
    return names;
}

} // namespace

class TstOverlaps : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void findsControlsThatCoverOthers();
    void noControlCoversAnother_data();
    void noControlCoversAnother();
    void registerAccessShowsEveryRegisterUncovered_data();
    void registerAccessShowsEveryRegisterUncovered();
};

void TstOverlaps::cleanup() {
    WindowBench::closeAllWindows();
}

// The finder itself, on a window whose overlaps are known.
void TstOverlaps::findsControlsThatCoverOthers() {
    QWidget window;
    window.resize(400, 300);
    const auto place = []<class T>(T* w, const char* name, QRect r) {
        w->setObjectName(QLatin1String(name));
        w->setGeometry(r);
        return w;
    };
    // Covering: a list over a button, and a button over a box in a plain (invisible) panel.
    place(new QPushButton(QStringLiteral("OK"), &window), "okCMD", {10, 10, 80, 25});
    place(new QComboBox(&window), "listCOMBO", {60, 20, 100, 22});
    auto* panel = place(new QWidget(&window), "panel", {200, 0, 200, 100});
    place(new QComboBox(panel), "panelCOMBO", {0, 10, 100, 22});
    place(new QPushButton(QStringLiteral("Go"), &window), "goCMD", {280, 15, 60, 25});
    // Not covering: a button placed on a group box; neighbours sharing a one-pixel border; a
    // label whose rectangle, but not its text, runs under a list; a drawn line under a button.
    auto* group = place(new QGroupBox(QStringLiteral("Group"), &window), "groupFRA", {10, 120, 150, 100});
    place(new QPushButton(QStringLiteral("In"), &window), "inCMD", {20, 150, 60, 25});
    place(new QPushButton(QStringLiteral("A"), &window), "aCMD", {200, 120, 41, 25});
    place(new QPushButton(QStringLiteral("B"), &window), "bCMD", {240, 120, 40, 25});
    auto* label = place(new QLabel(QStringLiteral("Fan:"), &window), "fanLBL", {200, 160, 150, 20});
    place(new QComboBox(&window), "fanCOMBO", {260, 160, 100, 20});
    auto* line = place(new QWidget(&window), "lineSHP", {170, 200, 200, 2});
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->setAutoFillBackground(true);
    place(new QPushButton(QStringLiteral("End"), &window), "endCMD", {300, 190, 60, 25});
    // A page the tab widget does not show is searched too.
    auto* tabs = place(new QTabWidget(&window), "tabsTAB", {0, 230, 400, 70});
    tabs->addTab(new QWidget, QStringLiteral("one"));
    auto* hidden = new QWidget;
    tabs->addTab(hidden, QStringLiteral("two"));
    place(new QPushButton(QStringLiteral("X"), hidden), "xCMD", {0, 0, 50, 20});
    place(new QPushButton(QStringLiteral("Y"), hidden), "yCMD", {40, 0, 50, 20});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(label->fontMetrics().horizontalAdvance(QStringLiteral("Fan:")) < 60);
    Q_UNUSED(group);

    QCOMPARE(pairNames(overlaps::overlappingSiblings(&window)),
             (QStringList{"okCMD/listCOMBO", "panelCOMBO/goCMD", "xCMD/yCMD"}));
}

// Every window a menu item opens, for every model: no control covers another. Pairs that are
// left as they are stand in the row with the reason.
void TstOverlaps::noControlCoversAnother_data() {
    QTest::addColumn<std::optional<ChipModel>>("model");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("accepted");
    for (const MenuWindow& m : menuWindows()) {
        QStringList accepted;
        // A transistor symbol's box reaches 3 px into the box of the caption above it,
        // where the symbol draws nothing.
        if (m.window == QLatin1String("SwitchAccess4546FRM"))
            accepted << "Label1_40/";
        QTest::newRow(qPrintable(m.tag)) << m.model << m.menu << m.window << accepted;
    }
}

void TstOverlaps::noControlCoversAnother() {
    QFETCH(std::optional<ChipModel>, model);
    QFETCH(QString, menu);
    QFETCH(QString, window);
    QFETCH(QStringList, accepted);
    WindowBench bench(model.value_or(ChipModel::XFC5231));
    bench.setModel(model);
    QWidget* w = openedByMenu(bench, menu, window);
    QVERIFY2(w, qPrintable(window));
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QList<overlaps::Overlap> found = overlaps::overlappingSiblings(w);
    QStringList genuine;
    for (const overlaps::Overlap& o : found) {
        const QString pair = o.below->objectName() + QLatin1Char('/') + o.above->objectName();
        const bool known = std::any_of(accepted.begin(), accepted.end(), [&](const QString& a) {
            return a.endsWith(QLatin1Char('/')) ? pair.startsWith(a) : pair == a;
        });
        if (!known)
            genuine << o.describe();
    }
    QVERIFY2(genuine.isEmpty(), qPrintable(genuine.join(QLatin1Char('\n'))));
}

// The register access window with each register and switch bank of the model loaded in turn: the tree stays
// under the control and its chart, and the bit names and details cover nothing.
void TstOverlaps::registerAccessShowsEveryRegisterUncovered_data() {
    QTest::addColumn<ChipModel>("model");
    for (ChipModel m : AllChipModels)
        QTest::newRow(qPrintable(modelName(m))) << m;
}

void TstOverlaps::registerAccessShowsEveryRegisterUncovered() {
    QFETCH(ChipModel, model);
    WindowBench bench(model);
    bench.setModel(model);
    auto* w = bench.openByMenu<regaccess::ReadWriteForm>(QStringLiteral("mnuRegAccess"));
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    regaccess::RegisterTree* tree = w->tree();
    cm::Control* control = w->regInfo();
    auto* chart = control->findChild<QWidget*>(QStringLiteral("SideStrip"));
    QVERIFY(chart);

    // The chart, down to the bottom of its scale, shows above the tree; the tree lies wholly
    // inside the window, also at the lowest height.
    const QRect chartShown = QRect(chart->mapTo(w, QPoint()), chart->size()).intersected(control->geometry());
    QVERIFY(chartShown.height() >= chart->height() - 2);
    QVERIFY(!chartShown.intersects(tree->geometry()));
    QVERIFY(!control->geometry().intersects(tree->geometry()));
    QVERIFY(w->rect().contains(tree->geometry()));
    w->parentWidget()->resize(w->parentWidget()->width(), 10);
    QVERIFY(tree->height() > 0);
    QVERIFY(w->rect().contains(tree->geometry()));
    QVERIFY(!control->geometry().intersects(tree->geometry()));

    int loadedCount = 0;
    for (QTreeWidgetItem* item : tree->nodes()) {
        const QString key = regaccess::RegisterTree::key(item);
        // Of the category nodes only the switch banks load anything.
        if (tree->CategoryKeys().contains(key) && key != QLatin1String("U3") && key != QLatin1String("U4"))
            continue;
        emit tree->NodeClick(key, item->text(0));
        bench.main().ServiceRegisterAccessRequest();
        ++loadedCount;
        const QStringList found = overlaps::describe(overlaps::overlappingSiblings(w));
        QVERIFY2(found.isEmpty(),
                 qPrintable(item->text(0) + QLatin1String(": ") + found.join(QLatin1Char('\n'))));
    }
    QVERIFY(loadedCount > 50);
}

QTEST_MAIN(TstOverlaps)
#include "tst_overlaps.moc"
