#include "app/deviceobjects.h"
#include "app/frmmain.h"
#include "app/toolbaricons.h"
#include "tests/support/windowbench.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMdiSubWindow>
#include <QPainter>
#include <QSet>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

namespace {

struct ToolbarKey {
    const char* key;
    const char* image;
    const char* toolTip;
};

constexpr ToolbarKey ToolbarKeys[] = {
    {"EasySetup", "setup", "Automatically configure the XFC52XX"},
    {"Open", "Open", "Load settings for the XFC52XX"},
    {"Save", "Save", "Save settings for the XFC52XX"},
    {"Diags", "Diags", "Basic evaluation board diagnostics"},
    {"Switch", "Switch", "Configure the evaluation board."},
    {"RegisterAccess", "tree", "Access all registers."},
    {"ControlPanel", "ControlPanel1", "Graph voltages, temperatures and fan speeds."},
    {"AFC", "AFC1", "Configure the Automatic Fan Control loops."},
    {"AdvancedAFC", "AdvancedAFC", "Advanced configuration of the Automatic Fan Control loops."},
    {"Spy", "spy", "View any reads or writes executed by this software."},
    {"Fan", "Fan", "Configure the fans."},
    {"Temp", "Temp13", "Configure temperature channels."},
    {"THERMTimer", "lt", "THERM Timer Input Configuration."},
    {"Wizard", "Wizard", "Wizard to allow you to configure the XFC52XX."},
};

// Windows that set no icon of their own, by the menu item or key that opens them: child
// windows, top-level ones and a modal one.
struct OpenedWindow {
    const char* action;
    const char* window;
};

constexpr OpenedWindow OpenedWindows[] = {
    {"mnuConfigFans", "FanSettingsFRM"},
    {"mnuDiagnostics", "DiagnosticsFRM"},
    {"mnuTHERM", "THERMFRM"},
    {"mnuCommsMonitoring", "CommsFRM"},
    {"Wizard", "WizardFRM"},
    {"mnuAbout", "frmAbout"},
};

// A theme that exists nowhere: every key shows our own picture.
const QString NoTheme = QStringLiteral("xfc-no-such-theme");

QImage rendered(const QIcon& icon, int size) {
    return icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Pixels that are not fully transparent.
int paintedPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return n;
}

// Sum of the colour differences of two images of one size.
qint64 distance(const QImage& a, const QImage& b) {
    qint64 d = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            d += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
        }
    return d;
}

// The place of the icon in a child window's title bar, as its style lays the bar out.
QRect titleBarIconRect(QMdiSubWindow* sub) {
    QStyleOptionTitleBar option;
    option.initFrom(sub);
    option.titleBarFlags = sub->windowFlags();
    option.subControls = QStyle::SC_All;
    option.rect =
        QRect(0, 0, sub->width(), sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub));
    return sub->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarSysMenu, sub);
}

// An icon painted where the title bar shows its icon, over the bar's own background.
QImage paintedOnTitleBar(const QImage& window, const QRect& iconRect, const QIcon& icon) {
    QImage image(iconRect.size(), QImage::Format_RGB32);
    const int backgroundColumn = iconRect.right() + 2; // the bar beside the icon
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, window.pixel(backgroundColumn, iconRect.top() + y));
    QPainter painter(&image);
    icon.paint(&painter, image.rect());
    return image;
}

QWidget* widgetNamed(const QString& name) {
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

} // namespace

class TstIcons : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QIcon::setThemeName(NoTheme); }
    void cleanup() { QIcon::setThemeName(NoTheme); }

    void toolbarKeys_data();
    void toolbarKeys();
    void picturesDiffer();
    void themePictureWhereOneFits();
    void windowsShowProgramIcon_data();
    void windowsShowProgramIcon();
    void childWindowTitleBarShowsProgramIcon();
};

void TstIcons::toolbarKeys_data() {
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("toolTip");
    for (const ToolbarKey& k : ToolbarKeys)
        QTest::newRow(k.key) << QString::fromLatin1(k.image) << QString::fromLatin1(k.toolTip);
}

// Each key shows its own drawing from the program's resources, painted at the toolbar's size
// and at 24 pixels, with its tool tip as it always was.
void TstIcons::toolbarKeys() {
    QFETCH(QString, image);
    QFETCH(QString, toolTip);
    WindowBench bench;
    auto* toolBar = bench.main().findChild<QToolBar*>(QStringLiteral("tbToolBar"));
    QVERIFY(toolBar);
    QAction* key = nullptr;
    for (QAction* a : toolBar->actions())
        if (a->objectName() == QLatin1String(QTest::currentDataTag()))
            key = a;
    QVERIFY(key);
    QCOMPARE(key->toolTip(), toolTip);
    QVERIFY(!key->icon().isNull());

    const QString file = QStringLiteral(":/toolbar/%1.svg").arg(image);
    QVERIFY(QFile::exists(file));
    for (int size : {16, 24}) {
        const QImage shown = rendered(key->icon(), size);
        QCOMPARE(shown.size(), QSize(size, size));
        QVERIFY2(paintedPixels(shown) > size * size / 3,
                 qPrintable(QStringLiteral("almost empty at %1").arg(size)));
        QCOMPARE(shown, rendered(QIcon(file), size));
    }
}

// No two keys look alike.
void TstIcons::picturesDiffer() {
    WindowBench bench;
    auto* toolBar = bench.main().findChild<QToolBar*>(QStringLiteral("tbToolBar"));
    QVERIFY(toolBar);
    QSet<QByteArray> seen;
    int keys = 0;
    for (QAction* a : toolBar->actions()) {
        if (a->isSeparator() || a->icon().isNull())
            continue;
        ++keys;
        const QImage image = rendered(a->icon(), 16);
        seen.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    QCOMPARE(keys, 14);
    QCOMPARE(seen.size(), keys);
}

// With a desktop theme that has the standard "open" picture, the Open key shows the theme's;
// a key no standard picture fits keeps ours.
void TstIcons::themePictureWhereOneFits() {
    QTemporaryDir themes;
    QVERIFY(themes.isValid());
    QDir dir(themes.path());
    QVERIFY(dir.mkpath(QStringLiteral("xfctest/16x16/actions")));
    {
        QFile index(dir.filePath(QStringLiteral("xfctest/index.theme")));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=xfctest\nDirectories=16x16/actions\n\n"
                    "[16x16/actions]\nSize=16\nType=Fixed\n");
    }
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(dir.filePath(QStringLiteral("xfctest/16x16/actions/document-open.png"))));

    const QStringList paths = QIcon::themeSearchPaths();
    QIcon::setThemeSearchPaths(QStringList{themes.path()});
    QIcon::setThemeName(QStringLiteral("xfctest"));
    const QIcon open = toolbarIcon("Open");
    const QIcon fan = toolbarIcon("Fan");
    const QImage openShown = rendered(open, 16);
    const QImage fanShown = rendered(fan, 16);
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(NoTheme);

    QCOMPARE(openShown.pixel(8, 8), QColor(Qt::red).rgba());
    QCOMPARE(fanShown, rendered(QIcon(QStringLiteral(":/toolbar/Fan.svg")), 16));
}

void TstIcons::windowsShowProgramIcon_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("window");
    for (const OpenedWindow& w : OpenedWindows)
        QTest::newRow(w.window) << QString::fromLatin1(w.action) << QString::fromLatin1(w.window);
}

// The main window and every window opened from it show the program's own picture.
void TstIcons::windowsShowProgramIcon() {
    QFETCH(QString, action);
    QFETCH(QString, window);
    WindowBench bench;
    bench.setModel(ChipModel::XFC5231);
    InitialiseDeviceObjects();
    FrmMain& main = bench.main();
    const QImage program = rendered(programIcon(), 16);
    QVERIFY(paintedPixels(program) > 16 * 16 / 2);
    QVERIFY(!QApplication::windowIcon().isNull());
    QCOMPARE(rendered(QApplication::windowIcon(), 16), program);
    QCOMPARE(main.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());

    QImage shown;
    bool found = false;
    // A modal window is looked at while it is up.
    QObject modalWatch;
    QTimer::singleShot(0, &modalWatch, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            found = modal->objectName() == window;
            shown = rendered(modal->windowIcon(), 16);
            modal->close();
        }
    });
    QAction* item = main.findChild<QAction*>(action);
    QVERIFY(item);
    item->trigger();
    if (!found) {
        QWidget* w = widgetNamed(window);
        QVERIFY2(w, qPrintable(window));
        found = true;
        shown = rendered(w->windowIcon(), 16);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            QCOMPARE(rendered(sub->windowIcon(), 16), program);
    }
    QVERIFY(found);
    QCOMPARE(shown, program);
}

// What the user sees: the icon painted in a child window's title bar is the program's, not
// the toolkit's logo.
void TstIcons::childWindowTitleBarShowsProgramIcon() {
    WindowBench bench;
    QWidget* w = bench.openByMenu(QStringLiteral("mnuDiagnostics"), QStringLiteral("DiagnosticsFRM"));
    QVERIFY(w);
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    QVERIFY(sub);
    const QRect iconRect = titleBarIconRect(sub);
    QVERIFY(iconRect.width() >= 12 && iconRect.height() >= 12);
    const QImage window = sub->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage shown = window.copy(iconRect);
    const QIcon logo = sub->style()->standardIcon(QStyle::SP_TitleBarMenuButton, nullptr, sub);
    const qint64 toProgram = distance(shown, paintedOnTitleBar(window, iconRect, programIcon()));
    const qint64 toLogo = distance(shown, paintedOnTitleBar(window, iconRect, logo));
    QVERIFY2(toProgram < toLogo, qPrintable(QStringLiteral("%1 vs %2").arg(toProgram).arg(toLogo)));
}

int main(int argc, char** argv) {
    // The settings store of this test lives in a folder of its own.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    TstIcons test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_icons.moc"
