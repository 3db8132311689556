#include "app/deviceobjects.h"
#include "app/frmmain.h"
#include "app/routing.h"
#include "platform/winui/settingsstore.h"
#include "platform/winui/twips.h"
#include "tests/support/windowbench.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <optional>

using winui::twipsToPixels;

Q_DECLARE_METATYPE(std::optional<ChipModel>)

namespace {

// The status panels' design widths, in twips.
constexpr int PanelTwips[] = {2500, 3200, 1440, 1440};

QList<QLabel*> panels(FrmMain& main) {
    QList<QLabel*> list;
    for (int i = 1; i <= 4; ++i)
        list << main.statusBar()->findChild<QLabel*>(QStringLiteral("sbStatusBarPanel%1").arg(i));
    return list;
}

// No two panels share a pixel, and each lies inside the status bar.
void verifyPanelsApart(FrmMain& main) {
    const QList<QLabel*> list = panels(main);
    for (int i = 0; i < list.size(); ++i) {
        QVERIFY(list[i]);
        QVERIFY2(main.statusBar()->rect().contains(list[i]->geometry()), qPrintable(list[i]->objectName()));
        for (int j = i + 1; j < list.size(); ++j)
            QVERIFY2(!list[i]->geometry().intersects(list[j]->geometry()),
                     qPrintable(list[i]->objectName() + " overlaps " + list[j]->objectName()));
    }
}

// The part of the work area the user can bring into view with its scroll bars, in the
// coordinates of its viewport.
QRect scrollableExtent(QMdiArea* area) {
    const QScrollBar* h = area->horizontalScrollBar();
    const QScrollBar* v = area->verticalScrollBar();
    const QSize view = area->viewport()->size();
    // A range that cannot be scrolled for want of a visible scroll bar is no extent.
    const int hMin = h->isVisible() ? h->minimum() : h->value();
    const int hMax = h->isVisible() ? h->maximum() : h->value();
    const int vMin = v->isVisible() ? v->minimum() : v->value();
    const int vMax = v->isVisible() ? v->maximum() : v->value();
    return QRect(QPoint(hMin - h->value(), vMin - v->value()),
                 QPoint(hMax - h->value() + view.width() - 1, vMax - v->value() + view.height() - 1));
}

// The menu items that open a window inside the work area.
bool opensChildWindow(const Route& route) {
    switch (route.kind) {
    case RouteKind::Window:
    case RouteKind::BasicAFC:
    case RouteKind::AdvancedAFC:
    case RouteKind::VisualDisplay:
    case RouteKind::Spy:
        return route.menu;
    default:
        return false;
    }
}

// Set in the run of this test on a small screen.
constexpr char SmallScreenRun[] = "XFC_FIT_SMALL_SCREEN";

void settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

class TstMainWindowFit : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyWindowOfTheMenusIsReachable_data();
    void everyWindowOfTheMenusIsReachable();
    void fittingTouchesNoChip();
    void smallScreen();
    void storedPlacementIsUsedAsItIs_data();
    void storedPlacementIsUsedAsItIs();
    void statusPanelsNeverOverlap_data();
    void statusPanelsNeverOverlap();

private:
    // A board with the chip of that model, identified and set up as Finish does (none: as Skip
    // leaves it).
    WindowBench& bench(std::optional<ChipModel> model);

    std::unique_ptr<WindowBench> m_bench;
    QSize m_fittedBefore;
};

void TstMainWindowFit::init() {
    WindowBench::clearStoredSettings();
}

void TstMainWindowFit::cleanup() {
    m_bench.reset();
    WindowBench::clearStoredSettings();
}

WindowBench& TstMainWindowFit::bench(std::optional<ChipModel> model) {
    m_bench = std::make_unique<WindowBench>(model.value_or(ChipModel::XFC5231));
    m_bench->setModel(model);
    if (model)
        InitialiseDeviceObjects();
    return *m_bench;
}

void TstMainWindowFit::everyWindowOfTheMenusIsReachable_data() {
    QTest::addColumn<std::optional<ChipModel>>("model");
    for (ChipModel m : AllChipModels)
        QTest::newRow(qPrintable(modelName(m))) << std::optional<ChipModel>(m);
    QTest::newRow("no model") << std::optional<ChipModel>();
}

void TstMainWindowFit::everyWindowOfTheMenusIsReachable() {
    QFETCH(std::optional<ChipModel>, model);
    WindowBench& b = bench(model);
    FrmMain& main = b.main();
    settle();
    const QSize fitted = main.size();
    QVERIFY(fitted.width() >= main.minimumWidth() && fitted.height() >= main.minimumHeight());
    // The window is first shown before the chip is identified: one size for every model.
    if (!m_fittedBefore.isValid())
        m_fittedBefore = fitted;
    QCOMPARE(fitted, m_fittedBefore);
    const QRect available = main.screen()->availableGeometry();
    QVERIFY(available.contains(main.frameGeometry()));
    const bool wideCapped = main.frameGeometry().width() == available.width();
    const bool tallCapped = main.frameGeometry().height() == available.height();
    // On the small screen the tallest windows do not fit: they are reached by scrolling.
    if (qEnvironmentVariableIsSet(SmallScreenRun))
        QVERIFY(tallCapped);

    // The whole toolbar with the address list, nothing in an overflow button.
    if (auto* more = main.toolBar()->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        QVERIFY(!more->isVisible());
    for (QAction* a : main.toolBar()->actions()) {
        const QWidget* w = main.toolBar()->widgetForAction(a);
        QVERIFY(w);
        QVERIFY2(w->isVisible() && main.toolBar()->rect().contains(w->geometry()),
                 qPrintable(a->objectName()));
    }
    QVERIFY(main.addressList()->isVisible());
    // The status panels side by side, each at least as wide as designed.
    verifyPanelsApart(main);
    const QList<QLabel*> list = panels(main);
    for (int i = 0; i < list.size(); ++i)
        QVERIFY2(list[i]->width() >= twipsToPixels(PanelTwips[i]), qPrintable(list[i]->objectName()));

    // Each window alone: in view as it opens, unless the screen held the main window back.
    QStringList menus;
    for (const Route& route : Router::routes()) {
        const QAction* item = route.menu ? main.findChild<QAction*>(QLatin1String(route.menu)) : nullptr;
        if (opensChildWindow(route) && item && item->isVisible())
            menus << QLatin1String(route.menu);
    }
    int opened = 0;
    for (const QString& menu : menus) {
        b.openByMenu(menu, QString());
        settle();
        QCOMPARE(main.size(), fitted);
        QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
        if (!sub || !sub->isVisible())
            continue; // nothing for this model
        ++opened;
        const QRect frame = sub->geometry();
        const QString what = menu + ": " + sub->widget()->objectName();
        // The room the window told the main window without being made holds it as made.
        const std::optional<shell::WindowDesign> design =
            main.router().windows().registry().design(sub->widget()->objectName());
        if (design)
            QVERIFY2(
                sub->widget()->width() <= twipsToPixels(design->widthTwips) &&
                    sub->widget()->height() <= twipsToPixels(design->heightTwips),
                qPrintable(
                    what +
                    QStringLiteral(" is %1x%2").arg(sub->widget()->width()).arg(sub->widget()->height())));
        QVERIFY2(scrollableExtent(main.mdiArea()).contains(frame), qPrintable(what));
        const QRect view = main.mdiArea()->viewport()->rect();
        if (!wideCapped)
            QVERIFY2(frame.left() >= view.left() && frame.right() <= view.right(), qPrintable(what));
        if (!tallCapped)
            QVERIFY2(frame.top() >= view.top() && frame.bottom() <= view.bottom(), qPrintable(what));
        main.CloseChildWindows();
        settle();
    }
    QVERIFY(opened >= 7);
    // All of them open at once: each one can still be scrolled to.
    for (const QString& menu : menus)
        b.openByMenu(menu, QString());
    settle();
    const QRect extent = scrollableExtent(main.mdiArea());
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
        if (sub->isVisible())
            QVERIFY2(extent.contains(sub->geometry()), qPrintable(sub->widget()->objectName()));
}

void TstMainWindowFit::fittingTouchesNoChip() {
    // As at start-up: the main window is shown before the chip is identified.
    WindowBench& b = bench(std::nullopt);
    b.board().clearTrace();
    b.main();
    settle();
    QCOMPARE(b.trace(), QStringList());
    QVERIFY(b.main().mdiArea()->subWindowList().isEmpty());
}

void TstMainWindowFit::smallScreen() {
    if (qEnvironmentVariableIsSet(SmallScreenRun))
        QSKIP("this is the run on the small screen");
    // The same checks again in a run of this test on a 640 x 480 screen, which the windows of
    // the widest and of the first family's models do not fit.
    QTemporaryDir dir;
    QFile config(dir.filePath(QStringLiteral("screen.json")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 640, "height": 480,
                                  "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    config.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"),
               QStringLiteral("offscreen:configfile=") + config.fileName());
    env.insert(QLatin1String(SmallScreenRun), QStringLiteral("1"));
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("everyWindowOfTheMenusIsReachable:XFC5246"),
               QStringLiteral("everyWindowOfTheMenusIsReachable:XFC5231"),
               QStringLiteral("statusPanelsNeverOverlap")});
    QVERIFY(run.waitForFinished(240000));
    const QByteArray output = run.readAll();
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, output.constData());
    QVERIFY2(output.contains("Totals: 8 passed, 0 failed"), output.constData());
}

void TstMainWindowFit::storedPlacementIsUsedAsItIs_data() {
    QTest::addColumn<QStringList>("stored"); // left, top, width, height; empty: not stored
    QTest::addColumn<QRect>("expected");     // twips; a zero width or height: fitted
    QTest::newRow("the old default") << QStringList{"1000", "1000", "6500", "6500"}
                                     << QRect(1000, 1000, 6500, 6500);
    QTest::newRow("wide and low") << QStringList{"300", "450", "9600", "4500"} << QRect(300, 450, 9600, 4500);
    QTest::newRow("below the minimum") << QStringList{"0", "0", "3000", "1500"} << QRect(0, 0, 6200, 3000);
    QTest::newRow("only the width") << QStringList{"600", "600", "7000", ""} << QRect(600, 600, 7000, 0);
    QTest::newRow("only a width wider than the screen")
        << QStringList{"0", "0", "15000", ""} << QRect(0, 0, 15000, 0);
}

void TstMainWindowFit::storedPlacementIsUsedAsItIs() {
    QFETCH(QStringList, stored);
    QFETCH(QRect, expected);
    WindowBench& b = bench(ChipModel::XFC5246);
    const char* keys[] = {"MainLeft", "MainTop", "MainWidth", "MainHeight"};
    for (int i = 0; i < 4; ++i)
        if (!stored[i].isEmpty())
            winui::saveSetting(FrmMain::SettingsApp, FrmMain::SettingsSection, keys[i], stored[i]);
    FrmMain& main = b.main();
    settle();
    QCOMPARE(main.pos(), QPoint(twipsToPixels(expected.x()), twipsToPixels(expected.y())));
    QCOMPARE(main.width(), twipsToPixels(expected.width()));
    if (expected.height() > 0) {
        QCOMPARE(main.height(), twipsToPixels(expected.height()));
    } else {
        // The missing height is fitted: room for the largest window, or all the screen gives.
        const QRect available = main.screen()->availableGeometry();
        QVERIFY(main.height() > twipsToPixels(6500));
        QVERIFY(main.frameGeometry().height() <= available.height());
    }
    verifyPanelsApart(main);
    // The largest window is reachable in a window that does not hold it.
    b.openByMenu(QStringLiteral("mnuAFCAdvanced"), QString());
    settle();
    QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
    QVERIFY(sub);
    QVERIFY(scrollableExtent(main.mdiArea()).contains(sub->geometry()));
}

void TstMainWindowFit::statusPanelsNeverOverlap_data() {
    QTest::addColumn<int>("widthTwips"); // 0: the minimum
    QTest::addColumn<QString>("text");
    QTest::newRow("minimum") << 0 << QString();
    QTest::newRow("minimum, long message") << 0
                                           << QStringLiteral("Recalling settings from a file whose name "
                                                             "is longer than any panel could show");
    QTest::newRow("between") << 7500 << QString();
    QTest::newRow("design widths") << 9000 << QStringLiteral("Saving settings...");
}

void TstMainWindowFit::statusPanelsNeverOverlap() {
    QFETCH(int, widthTwips);
    QFETCH(QString, text);
    WindowBench& b = bench(ChipModel::XFC5231);
    FrmMain& main = b.main();
    main.setPanelText(1, text);
    main.setPanelText(2, QStringLiteral("Please wait..."));
    main.resize(widthTwips ? twipsToPixels(widthTwips) : 0, main.height());
    settle();
    QCOMPARE(main.width(), widthTwips ? twipsToPixels(widthTwips) : twipsToPixels(6200));
    verifyPanelsApart(main);
    // The flexible panels give way first: the time and the date keep their width.
    const QList<QLabel*> list = panels(main);
    QCOMPARE(list[2]->width(), twipsToPixels(PanelTwips[2]));
    QCOMPARE(list[3]->width(), twipsToPixels(PanelTwips[3]));
    if (!widthTwips)
        QVERIFY(list[0]->width() < twipsToPixels(PanelTwips[0]) &&
                list[1]->width() < twipsToPixels(PanelTwips[1]));
}

QTEST_MAIN(TstMainWindowFit)
#include "tst_mainwindowfit.moc"
