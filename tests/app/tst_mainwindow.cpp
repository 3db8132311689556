/*
 * Drives the main window of the evaluation program against a simulated board and checks start-up,
 * routing of menu items and toolbar keys, stored placement, the polling services and the progress
 * text. Tests set the global state the program reads (chip model, start-up flags, host ports),
 * then trigger an action or call a service and compare the recorded log, message boxes or bus
 * trace. Fake ports stand in for the register control and the visual display, and recording
 * windows for the real child windows. A new bench is made before each test, and the windows are
 * closed before it is released.
 */
#include "app/frmabout.h"
#include "app/frmmain.h"
#include "app/frmsplash.h"
#include "app/routing.h"
#include "app/startup.h"
#include "bus/chipstate.h"
#include "bus/transfers.h"
#include "platform/instruments/percent.h"
#include "platform/winui/settingsstore.h"
#include "platform/winui/twips.h"
#include "shell/hostports.h"
#include "shell/mainwindowlink.h"
#include "shell/progress.h"
#include "shell/startupstate.h"
#include "shell/windowregistry.h"
#include "spy/commsfrm.h"
#include "tests/support/windowbench.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

using winui::twipsToPixels;

namespace {

// The register display control as the host sees it.
class FakeRequest : public RegisterRequestSource {
public:
    // A set flag means a request is waiting. The service clears it through SetFlag once the
    // request is served, so a flag still set afterwards means the transfer failed or was not done.
    bool flag = false, read = true;
    // Kind of transfer: 0 is a register and 2 a switch. registerRequests expects 1 and 3 to stay
    // pending.
    int type = 0;
    // The port passes addresses and values as floats, so a control can also hold something no byte
    // can, such as the 300 used in registerRequestFailureStaysPending.
    float device = 0x2E, pointer = 0, value = 0;
    std::function<void()> onSetValue;
    bool Flag() const override { return flag; }
    void SetFlag(bool f) override { flag = f; }
    bool ExecuteRead() const override { return read; }
    int CommunicationsType() const override { return type; }
    float DeviceAddress() const override { return device; }
    float AddressPointer() const override { return pointer; }
    float RWValue() const override { return value; }
    void SetRWValue(float v) override {
        value = v;
        if (onSetValue)
            onSetValue();
    }
    // Counts the orders to stop repeated reading. The failure tests expect one for each error box
    // answered with Cancel and none for OK.
    int stops = 0;
    void StopAutomaticReading() override { ++stops; }
};

// Counts the calls of the visual display service and notes the state of the change flag at the
// moment of writing, so a test can check the order of the two steps.
class FakeDisplay : public VisualDisplayPort {
public:
    int reads = 0, writes = 0;
    bool change = false;
    // Starts as true, so a comparison with false passes only if a write took place and found the
    // flag already cleared.
    bool changeSeenByWrite = true;
    // Runs inside VisualRead, which lets a test call the service again while the first poll is
    // still under way.
    std::function<void()> duringRead;
    void VisualRead() override {
        ++reads;
        if (duringRead)
            duringRead();
    }
    bool BargraphChange() const override { return change; }
    void SetBargraphChange(bool c) override { change = c; }
    void WriteToBargraph() override {
        ++writes;
        changeSeenByWrite = change;
    }
};

// Where the recording windows write what the routing did to them.
QStringList* recordLog = nullptr;

// A window that records its load and the public procedures the routing calls on it.
class RecordingBase : public QWidget,
                      public shell::RefreshesOnOpening,
                      public shell::SlidesValuesOnOpening,
                      public shell::LoadsOnOpening {
public:
    // recordLog must point at a live list before a window is made, as it is used here without a
    // check. The object name is set first because the log line is built from it.
    explicit RecordingBase(const char* name) {
        setObjectName(QLatin1String(name));
        recordLog->append(QStringLiteral("load ") + objectName());
    }
    // The index is logged too, so a test can tell which button the routing asked for.
    void RefreshCMD_Click(int index) override {
        recordLog->append(QStringLiteral("RefreshCMD_Click %1").arg(index));
    }
    void SlideValues() override { recordLog->append(QStringLiteral("SlideValues")); }
    void Form_Load() override { recordLog->append(QStringLiteral("Form_Load")); }
};

// A string literal cannot be a template argument itself, so its characters are copied into an
// object that can. L counts the terminating zero: "FRMVisual" has 9 letters and L is 10, which
// keeps text usable as a C string.
template <size_t L> struct FixedName {
    char text[L];
    constexpr FixedName(const char (&name)[L]) { std::copy_n(name, L, text); }
};

// Gives each name a type of its own, since registerWindow is handed a type and no name. N lives as
// long as the program, so the pointer in Name stays valid.
template <FixedName N> class Recording : public RecordingBase {
public:
    static constexpr const char* Name = N.text;
    Recording() : RecordingBase(Name) {}
};

// Registers a recording window under every name the routing opens.
void registerRecordingWindows(ChildWindows& windows) {
    // Each window named in routing_data has to be in this list, or opening it leaves no load line
    // in the log. Add a name here when a new window is added to the table there.
    windows.registerWindow<Recording<"FanSettingsFRM">>();
    windows.registerWindow<Recording<"FanSettings43_44">>();
    windows.registerWindow<Recording<"FanSettings46FRM">>();
    windows.registerWindow<Recording<"BasicAFCFRM">>();
    windows.registerWindow<Recording<"AFCForm46">>();
    windows.registerWindow<Recording<"AdvancedAFCForm">>();
    windows.registerWindow<Recording<"Advanced46AFCForm">>();
    windows.registerWindow<Recording<"TemperatureSettingsFRM">>();
    windows.registerWindow<Recording<"TemperatureSettings46FRM">>();
    windows.registerWindow<Recording<"THERMFRM">>();
    windows.registerWindow<Recording<"SwitchAccessFRM">>();
    windows.registerWindow<Recording<"SwitchAccess4546FRM">>();
    windows.registerWindow<Recording<"DiagnosticsFRM">>();
    windows.registerWindow<Recording<"ReadWriteForm">>();
    windows.registerWindow<Recording<"FRMVisual">>();
    windows.registerWindow<Recording<"LogToFileFRM">>();
}

// Keeps the default close handling of QWidget, so it goes away when asked to close. It is the
// counterpart of RefusingRegAccess in recallClosesChildWindowsFirst.
class ClosingVisual : public QWidget, public shell::LoadsOnOpening {
public:
    static constexpr char Name[] = "FRMVisual";
    void Form_Load() override {}
};

class RefusingRegAccess : public QWidget {
public:
    static constexpr char Name[] = "ReadWriteForm";
    // Ignoring the event keeps the window loaded. Inside the main window the parent is the MDI sub
    // window, so hiding that takes the frame off the screen as well.
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        if (parentWidget())
            parentWidget()->hide();
    }
};

// An empty group stands for no model chosen, which the routing table lists as a case of its own.
void setGroup(const QString& group) {
    setChipModel(group);
}

// A key that was never stored gives the text "missing", so it cannot be mistaken for a stored
// empty value or a zero.
QString settingsValue(const char* key) {
    return winui::getSetting(FrmMain::SettingsApp, FrmMain::SettingsSection, key, "missing");
}

} // namespace

// Qt Test runs the private slots in the order declared, with init before and cleanup after each
// one and each of its data rows. A slot whose name ends in _data supplies the rows for the slot of
// the same name.
class TstMainWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startUpOrder();
    void startUpWithoutSearchWindow();
    void mainWindowControls();
    void routing_data();
    void routing();
    void proceduresAfterOpening();
    void statusPanelClearedAfterEveryToolbarButton();
    void basicAfcMessage();
    void recallClosesChildWindowsFirst();
    void wizardIsAnEmptyTopLevelWindow();
    void aboutWindow();
    void windowTexts_data();
    void windowTexts();
    void addressList();
    void placement_data();
    void placement();
    void minimumSize();
    void closingStoresPlacement();
    void registerRequests_data();
    void registerRequests();
    void registerRequestFailureStaysPending();
    void registerRequestChangedDuringTransfer();
    void registerRequestFailureRunAsksOnce();
    void registerServiceIsSingleFlight();
    void pollingTickServesBothWindows();
    void visualDisplayClearsChangeBeforeWriting();
    void progressTexts();

private:
    // Holds the simulated board, the bus trace and the message box recorder. It exists only
    // between init and cleanup.
    std::unique_ptr<SimBench> m_bench;
};

// Stored settings outlive a window, so they are cleared here. Otherwise the "empty store" row of
// placement could find the position that another test left behind.
void TstMainWindow::init() {
    m_bench = std::make_unique<SimBench>();
    WindowBench::clearStoredSettings();
}

// The windows go first because closing one can still reach the bench: closing the main window is
// counted in messages().ends().
void TstMainWindow::cleanup() {
    WindowBench::closeAllWindows();
    m_bench.reset();
}

// Main calls the function it is given to make the search window. What is on screen at that moment
// is noted in seen and compared after Main has returned.
void TstMainWindow::startUpOrder() {
    QWidget* search = nullptr;
    QStringList seen;
    const StartedProgram p = Main([&](FrmMain* main) {
        // The main window is loaded, hidden, before the search window is made.
        seen << (main->isVisible() ? "main shown" : "main hidden");
        // The splash is still up and says what is loading.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmSplash" && w->isVisible())
                seen << w->findChild<QLabel*>("StatusLBL")->text()
                     << QString::number(w->findChild<instruments::Percent*>("ProgressBar")->value());
        // Made without a parent and not shown here, so the later check of isVisible proves that
        // Main shows it.
        search = new QWidget;
        search->setObjectName("InitForm");
        return search;
    });
    QCOMPARE(seen, (QStringList{"main hidden", "Loading SearchForm", "33"}));
    // With a search window in place the main window is loaded but stays hidden.
    // startUpWithoutSearchWindow checks the opposite case.
    QVERIFY(p.main && !p.main->isVisible());
    QCOMPARE(p.searchWindow, search);
    QVERIFY(search->isVisible());
    QVERIFY(search->property("MainformLoaded").toBool());
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(w->objectName() != "frmSplash");
    // Up to the last entry the values roughly double every third place, as in 2, 4, 8, 16, 32. The
    // last one breaks the pattern: it is 80, not 64.
    const std::array<float, 16> expected = {2,      2.5f, 3.3f, 4,      5,  6.67f, 8,      10,
                                            13.33f, 16,   20,   26.67f, 32, 40,    53.33f, 80};
    QCOMPARE(Startup().TrangeTable, expected);
    // A float cannot hold 3.3 exactly, and the nearest one widens to 3.2999999523162842. The table
    // has to keep that single-precision value, because a calculation done with the double 3.3
    // gives slightly different results.
    QCOMPARE(static_cast<double>(Startup().TrangeTable[2]), 3.2999999523162842);
}

// Without a function that makes a search window, Main shows the main window itself.
void TstMainWindow::startUpWithoutSearchWindow() {
    const StartedProgram p = Main();
    QVERIFY(p.main->isVisible());
    QCOMPARE(p.main->windowTitle(), "XFC5231/2 Evaluation Software");
}

void TstMainWindow::mainWindowControls() {
    FrmMain main;
    QCOMPARE(main.objectName(), "frmMain");
    QCOMPARE(main.toolBar()->objectName(), "tbToolBar");
    // The toolbar in order, where an empty text stands for a separator: 14 keys and 6 separators.
    // toolbarButton counts from 1, so button i belongs to keys[i - 1], and the tests that use a
    // number depend on this order.
    const QStringList keys = {"EasySetup",
                              "",
                              "Open",
                              "Save",
                              "",
                              "Diags",
                              "Switch",
                              "",
                              "RegisterAccess",
                              "ControlPanel",
                              "AFC",
                              "AdvancedAFC",
                              "",
                              "Spy",
                              "",
                              "Fan",
                              "Temp",
                              "THERMTimer",
                              "",
                              "Wizard"};
    for (int i = 1; i <= 20; ++i) {
        QAction* a = main.toolbarButton(i);
        QVERIFY(a);
        QCOMPARE(a->isSeparator(), keys[i - 1].isEmpty());
        if (!a->isSeparator())
            QCOMPARE(a->objectName(), keys[i - 1]);
    }
    QCOMPARE(main.toolbarButton(6)->toolTip(), "Basic evaluation board diagnostics");
    QCOMPARE(main.toolbarButton(20)->toolTip(), "Wizard to allow you to configure the XFC52XX.");
    QVERIFY(!main.toolbarButton(1)->icon().isNull());
    QComboBox* addr = main.findChild<QComboBox*>("cmbAddr");
    // One entry for each 7-bit address, in hexadecimal without leading zeros. The index is the
    // address itself, so entry 10 reads "A" and entry 127 reads "7F".
    QCOMPARE(addr->count(), 128);
    QCOMPARE(addr->itemText(0), "0");
    QCOMPARE(addr->itemText(10), "A");
    QCOMPARE(addr->itemText(127), "7F");
    // The polling timer is set up with its one-second interval but must not run yet, as no window
    // has asked to be served.
    QVERIFY(!main.commsManager()->isActive());
    QCOMPARE(main.commsManager()->interval(), 1000);
    // isHidden is asked because the main window is not shown here. A child of a hidden window is
    // never visible, so isVisible would be false even for a panel that had not been hidden itself.
    QVERIFY(main.findChild<QWidget*>("ProgressPanel")->isHidden());
    QVERIFY(!main.panelText(3).isEmpty()); // the time
    QVERIFY(!main.panelText(4).isEmpty()); // the date
    QVERIFY(main.findChild<QAction*>("mnuCommsMonitoring"));
    QCOMPARE(main.findChild<QAction*>("mnuAFCAdvanced")->text(), "Advanced AFC/Dynamic Tmin Fan Control");
}

// Crosses 16 actions with 7 model groups, which makes 112 rows. An action is written as "menu" or
// "key", one space, and the object name of the QAction.
void TstMainWindow::routing_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("opens"); // empty: nothing
    const QStringList groups = {"46", "45", "43", "44", "31", "32", ""};
    struct Row {
        const char* action;
        QStringList perGroup; // second family, 5243, 5244, 5231/2, none
    };
    // Where a menu item and a key open the same window, both have a row, and the two rows are
    // equal. A change to the routing of one normally needs the same change for the other.
    const QList<Row> rows = {
        {"menu mnuConfigFans",
         {"FanSettings46FRM", "FanSettings43_44", "FanSettings43_44", "FanSettingsFRM", ""}},
        {"key Fan", {"FanSettings46FRM", "FanSettings43_44", "FanSettings43_44", "FanSettingsFRM", ""}},
        {"menu mnuAFCBasic", {"AFCForm46", "BasicAFCFRM", "", "BasicAFCFRM", ""}},
        {"key AFC", {"AFCForm46", "BasicAFCFRM", "", "BasicAFCFRM", ""}},
        {"menu mnuAFCAdvanced", {"Advanced46AFCForm", "AdvancedAFCForm", "", "AdvancedAFCForm", ""}},
        {"key AdvancedAFC", {"Advanced46AFCForm", "AdvancedAFCForm", "", "AdvancedAFCForm", ""}},
        {"menu mnuConfigTemps",
         {"TemperatureSettings46FRM", "TemperatureSettingsFRM", "TemperatureSettingsFRM",
          "TemperatureSettingsFRM", "TemperatureSettingsFRM"}},
        {"key Temp",
         {"TemperatureSettings46FRM", "TemperatureSettingsFRM", "TemperatureSettingsFRM",
          "TemperatureSettingsFRM", "TemperatureSettingsFRM"}},
        {"menu mnuTHERM", {"THERMFRM", "THERMFRM", "THERMFRM", "THERMFRM", "THERMFRM"}},
        {"key THERMTimer", {"THERMFRM", "THERMFRM", "THERMFRM", "THERMFRM", "THERMFRM"}},
        {"menu mnuSwitchProgram",
         {"SwitchAccess4546FRM", "SwitchAccessFRM", "SwitchAccessFRM", "SwitchAccessFRM", "SwitchAccessFRM"}},
        {"key Switch",
         {"SwitchAccess4546FRM", "SwitchAccessFRM", "SwitchAccessFRM", "SwitchAccessFRM", "SwitchAccessFRM"}},
        {"key Diags",
         {"DiagnosticsFRM", "DiagnosticsFRM", "DiagnosticsFRM", "DiagnosticsFRM", "DiagnosticsFRM"}},
        {"menu mnuRegAccess",
         {"ReadWriteForm", "ReadWriteForm", "ReadWriteForm", "ReadWriteForm", "ReadWriteForm"}},
        {"key ControlPanel", {"FRMVisual", "FRMVisual", "FRMVisual", "FRMVisual", "FRMVisual"}},
        {"menu mnuLogToFile",
         {"LogToFileFRM", "LogToFileFRM", "LogToFileFRM", "LogToFileFRM", "LogToFileFRM"}},
    };
    for (const Row& r : rows)
        for (const QString& g : groups) {
            // Seven groups share five columns: "46" and "45" use column 0, "31" and "32" fall
            // through to column 3, and the empty group takes column 4. A new group that is not
            // named here would silently be tested as a 5231/2.
            const int column = g == "46" || g == "45" ? 0
                               : g == "43"            ? 1
                               : g == "44"            ? 2
                               : g.isEmpty()          ? 4
                                                      : 3;
            // The tag names the action and the group, as in "key Fan / 43", so that one failing
            // case can be found and run alone.
            QTest::newRow(qPrintable(QString("%1 / %2").arg(r.action, g.isEmpty() ? "none" : g)))
                << g << QString(r.action) << r.perGroup[column];
        }
}

void TstMainWindow::routing() {
    QFETCH(QString, group);
    QFETCH(QString, action);
    QFETCH(QString, opens);
    // The model is chosen before the main window is made, and the recording windows are registered
    // before the action is triggered, so that the routing finds both in place.
    setGroup(group);
    FrmMain main;
    main.show();
    QStringList log;
    recordLog = &log;
    registerRecordingWindows(main.router().windows());
    // Drops the word before the first space: "key Fan" becomes "Fan".
    const QString what = action.section(' ', 1);
    if (action.startsWith("menu"))
        main.findChild<QAction*>(what)->trigger();
    else
        main.findChild<QAction*>(what)->trigger();
    // Keeps only the lines written when a window is made. The match is case-sensitive and includes
    // the space, so "Form_Load" is not taken for a load.
    const QStringList loads = log.filter("load ");
    // Compares the whole list, so a second window opened by the same action fails the test, and so
    // does a window opened where the table says none.
    QCOMPARE(loads, opens.isEmpty() ? QStringList{} : QStringList{"load " + opens});
    if (!opens.isEmpty()) {
        QMdiSubWindow* active = main.mdiArea()->activeSubWindow();
        QVERIFY(active);
        QCOMPARE(active->widget()->objectName(), opens);
    }
}

// Checks which public procedure the routing calls after opening a window, and in what order. The
// log is emptied between the steps because all of them write to the same list.
void TstMainWindow::proceduresAfterOpening() {
    setGroup("31");
    FrmMain main;
    main.show();
    QStringList log;
    recordLog = &log;
    registerRecordingWindows(main.router().windows());
    main.findChild<QAction*>("Fan")->trigger();
    QCOMPARE(log, (QStringList{"load FanSettingsFRM", "RefreshCMD_Click 0"}));
    log.clear();
    main.findChild<QAction*>("mnuAFCAdvanced")->trigger();
    QCOMPARE(log, (QStringList{"load AdvancedAFCForm", "SlideValues"}));
    QVERIFY(Startup().AdvancedAFCActive);
    log.clear();
    // Visual display: the menu opens then calls Form_Load; the key calls it first.
    main.findChild<QAction*>("mnuVisualDisplay")->trigger();
    QCOMPARE(log, (QStringList{"load FRMVisual", "Form_Load"}));
    QVERIFY(Startup().VisualDisplayRequested);
    log.clear();
    main.findChild<QAction*>("ControlPanel")->trigger();
    // The window opened from the menu is still loaded, so the key makes no new one and the log
    // holds no load line.
    QCOMPARE(log, QStringList{"Form_Load"});
    // The spy opens inside the main window.
    main.findChild<QAction*>("Spy")->trigger();
    QVERIFY(CommsFRM::loaded());
    // The three steps up lead from the form to its sub window, then to the viewport of the MDI
    // area, then to the area itself.
    QCOMPARE(CommsFRM::loaded()->parentWidget()->parentWidget()->parentWidget(), main.mdiArea());
}

void TstMainWindow::statusPanelClearedAfterEveryToolbarButton() {
    FrmMain main;
    for (int i = 1; i <= 20; ++i) {
        QAction* a = main.toolbarButton(i);
        if (a->isSeparator() || a->objectName() == "Wizard")
            continue;
        // The panel is filled again before each key, so an empty text afterwards is the work of
        // that key and not of an earlier one.
        main.setPanelText(2, "Please wait...");
        // No file name is offered to a key that asks for one, so no real dialog has to be
        // answered.
        m_bench->messages().chooseFile(std::nullopt);
        a->trigger();
        QVERIFY2(main.panelText(2).isEmpty(), qPrintable(a->objectName()));
    }
    // Of the menu items only EasySetup and Recall Settings clear it.
    main.setPanelText(2, "Please wait...");
    main.findChild<QAction*>("mnuTHERM")->trigger();
    QCOMPARE(main.panelText(2), "Please wait...");
    main.findChild<QAction*>("mnuRecall")->trigger();
    QCOMPARE(main.panelText(2), "");
}

void TstMainWindow::basicAfcMessage() {
    // Models for which the AFC key does not open BasicAFCFRM: in routing_data "44" and the empty
    // group open nothing, and "46" opens AFCForm46.
    for (const QString group : {"44", "46", ""}) {
        setGroup(group);
        // init runs once for the whole loop, so the start-up flags and the recorded boxes are
        // reset by hand. Without this the second pass would count two boxes.
        resetStartupState();
        m_bench->messages().clear();
        FrmMain main;
        main.findChild<QAction*>("mnuAFCBasic")->trigger();
        QCOMPARE(m_bench->messages().boxes().size(), 1);
        const auto& box = m_bench->messages().boxes().first();
        QCOMPARE(box.text,
                 "The XFC52XX will now be configured in a way that will\rhelp you easily understand basic "
                 "Automatic Fan Control.");
        QCOMPARE(box.title, "Basic AFC setup");
        QCOMPARE(box.buttons, winui::MsgButtons::OK);
        QVERIFY(Startup().BasicAFCActive); // the menu sets it for every model
        // The menu item has just set BasicAFCActive. It is reset so that the next check shows only
        // what the key does.
        resetStartupState();
        main.findChild<QAction*>("AFC")->trigger();
        QCOMPARE(Startup().BasicAFCActive, false); // the key only right before BasicAFCFRM
    }
}

void TstMainWindow::recallClosesChildWindowsFirst() {
    FrmMain main;
    main.show();
    bool recalled = false;
    // Starts at -1, which tells a recall that found no windows (0) from one that never ran.
    int windowsAtRecall = -1;
    // Replaces the recall step with one that counts the child windows at the moment it is called,
    // which is how the order of closing and recalling is seen.
    main.router().settings().recall = [&] {
        recalled = true;
        windowsAtRecall = static_cast<int>(main.mdiArea()->subWindowList().size());
    };
    // One window that closes, one that refuses and only hides (as the register access window does).
    main.router().windows().registerWindow<ClosingVisual>();
    main.router().windows().registerWindow<RefusingRegAccess>();
    main.findChild<QAction*>("mnuVisualDisplay")->trigger();
    main.findChild<QAction*>("mnuRegAccess")->trigger();
    QCOMPARE(main.mdiArea()->subWindowList().size(), 2);
    main.findChild<QAction*>("mnuRecall")->trigger();
    QVERIFY(recalled);
    QCOMPARE(windowsAtRecall, 1); // only the refusing window stays, hidden
    QVERIFY(main.router().windows().loaded("ReadWriteForm"));
    // A closed window is taken out of the registry only when the event loop runs, so the check
    // waits. The refusing window is still loaded at this point.
    QTRY_VERIFY(!main.router().windows().loaded("FRMVisual"));
}

void TstMainWindow::wizardIsAnEmptyTopLevelWindow() {
    FrmMain main;
    main.findChild<QAction*>("Wizard")->trigger();
    QWidget* wizard = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "WizardFRM")
            wizard = w;
    QVERIFY(wizard);
    QCOMPARE(wizard->windowTitle(), "Wizard");
    QVERIFY(wizard->isWindow());
    // Counts child objects of all kinds, so a layout would fail the test as well as a control.
    QCOMPARE(wizard->children().size(), 0);
}

void TstMainWindow::aboutWindow() {
    FrmAbout about;
    QCOMPARE(about.windowTitle(), "About the XFC523X Evaluation Software");
    QCOMPARE(about.findChild<QLabel*>("lblVersion")->text(), "Version 4.1.0");
    about.show();
    // The button only reports through a message box, and the window must still be open afterwards.
    // Escape and OK are then each tried on a window that is showing, which is why it is shown a
    // second time.
    QTest::mouseClick(about.findChild<QPushButton*>("cmdSysInfo"), Qt::LeftButton);
    QCOMPARE(m_bench->messages().texts(), QStringList{"System Information Is Unavailable At This Time"});
    QCOMPARE(m_bench->messages().boxes().first().title, "XFC52XX EvaluationSoftware");
    QVERIFY(about.isVisible());
    QTest::keyClick(&about, Qt::Key_Escape);
    QVERIFY(!about.isVisible());
    about.show();
    QTest::mouseClick(about.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    QVERIFY(!about.isVisible());
}

// The splash column chooses the window to make: true for FrmSplash, false for FrmAbout.
void TstMainWindow::windowTexts_data() {
    QTest::addColumn<bool>("splash");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::newRow("splash title") << true << "lblProductName"
                                  << "XFC52XX Evaluation Software";
    QTest::newRow("splash models") << true << "lblLicenseTo"
                                   << "XFC5231,  XFC5232,  XFC5243,  XFC5245,  XFC5246.  ";
    QTest::newRow("splash platform") << true << "lblPlatform"
                                     << "Platform: ME/2K/XP";
    QTest::newRow("splash version") << true << "lblVersion"
                                    << "Version 4.1.0";
    QTest::newRow("about title") << false << "lblTitle"
                                 << "XFC52XX Evaluation Software";
    QTest::newRow("about version") << false << "lblVersion"
                                   << "Version 4.1.0";
    QTest::newRow("about description")
        << false << "lblDescription"
        << "This software is designed to allow access to Vornatec XFC5231, XFC5232, XFC5243, XFC5245, "
           "XFC5246 devices.";
}

void TstMainWindow::windowTexts() {
    QFETCH(bool, splash);
    QFETCH(QString, label);
    QFETCH(QString, text);
    // Neither window has a parent, so the pointer owns it. The cast gives both branches of the
    // choice one common type.
    std::unique_ptr<QWidget> window(splash ? static_cast<QWidget*>(new FrmSplash) : new FrmAbout);
    window->show();
    QLabel* l = window->findChild<QLabel*>(label);
    QVERIFY(l);
    QCOMPARE(l->text(), text);
    // The whole text shows: nothing is cut off at the bottom or the right of its box.
    QVERIFY2(l->heightForWidth(l->width()) <= l->height(),
             qPrintable(QString("needs %1 px, has %2").arg(l->heightForWidth(l->width())).arg(l->height())));
    // The geometry of a label is relative to its parent, so this comparison holds for labels
    // placed directly on the window.
    QVERIFY(window->rect().contains(l->geometry()));
}

void TstMainWindow::addressList() {
    FrmMain main;
    main.show();
    QComboBox* addr = main.addressList();
    addr->setCurrentIndex(0x2E);
    QCOMPARE(Chip().DeviceAddress, 0x2E); // set from the fixture: the program's own set does nothing
    Chip().setDeviceAddress(0);
    // Starts from the first entry, so that the End key really changes the selection. End goes to
    // entry 127, which is 0x7F, and Up then goes one back to 0x7E.
    addr->setCurrentIndex(0);
    QTest::keyClick(addr, Qt::Key_End);
    QCOMPARE(Chip().DeviceAddress, 0x7F);
    QCOMPARE(Chip().DeviceAddr, 0x7F);
    QTest::keyClick(addr, Qt::Key_Up);
    QCOMPARE(Chip().DeviceAddress, 0x7E);
}

// Positions and sizes are in twips. A null text means that nothing is stored, while "" is stored
// as an empty value. Text that is no number falls back to the default, and a width of 3000 is
// raised to the minimum of 6200.
void TstMainWindow::placement_data() {
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("width");
    QTest::addColumn<int>("expectLeft");
    QTest::addColumn<int>("expectWidth");
    QTest::newRow("empty store") << QString() << QString() << 1000 << 6500;
    QTest::newRow("stored") << "1500"
                            << "9000" << 1500 << 9000;
    QTest::newRow("not a number") << "abc"
                                  << "" << 1000 << 6500;
    QTest::newRow("below the minimum") << "0"
                                       << "3000" << 0 << 6200;
}

void TstMainWindow::placement() {
    QFETCH(QString, left);
    QFETCH(QString, width);
    QFETCH(int, expectLeft);
    QFETCH(int, expectWidth);
    // The values must be in the store before the main window is made, since its position is
    // checked straight after construction. Top and height are never stored here, so they keep
    // their defaults of 1000 and 6500.
    if (!left.isNull())
        winui::saveSetting(FrmMain::SettingsApp, FrmMain::SettingsSection, "MainLeft", left);
    if (!width.isNull())
        winui::saveSetting(FrmMain::SettingsApp, FrmMain::SettingsSection, "MainWidth", width);
    FrmMain main;
    QCOMPARE(main.x(), twipsToPixels(expectLeft));
    QCOMPARE(main.y(), twipsToPixels(1000));
    QCOMPARE(main.width(), twipsToPixels(expectWidth));
    QCOMPARE(main.height(), twipsToPixels(6500));
}

void TstMainWindow::minimumSize() {
    FrmMain main;
    main.show();
    main.resize(twipsToPixels(3000), twipsToPixels(1500)); // dragged smaller: snaps back
    QCOMPARE(main.width(), twipsToPixels(6200));
    QCOMPARE(main.height(), twipsToPixels(3000));
}

void TstMainWindow::closingStoresPlacement() {
    {
        FrmMain main;
        main.show();
        main.move(150, 90);
        main.resize(600, 500);
        // Started only so that closing can be seen to stop it.
        main.commsManager()->start();
        main.close();
        QVERIFY(!main.commsManager()->isActive());
        QCOMPARE(m_bench->messages().ends(), 1);
    }
    // The store holds twips, 15 to a pixel: 150 gives 2250, 90 gives 1350, 600 gives 9000 and 500
    // gives 7500.
    QCOMPARE(settingsValue("MainLeft"), "2250");
    QCOMPARE(settingsValue("MainTop"), "1350");
    QCOMPARE(settingsValue("MainWidth"), "9000");
    QCOMPARE(settingsValue("MainHeight"), "7500");
    {
        // A window closed while minimized must leave the stored placement alone. A width of 700
        // pixels would be stored as 10500, so finding 9000 again shows that nothing was written.
        FrmMain main;
        main.showMinimized();
        main.resize(700, 500);
        main.close();
    }
    QCOMPARE(settingsValue("MainWidth"), "9000");
}

// Medium 2 goes over USB and 0 over SMBus, as the traces show. A trace line gives the device, the
// register, the value and the outcome, so "usb-read 2E 25 59 ok" is 0x59 read from register 0x25
// of device 0x2E.
void TstMainWindow::registerRequests_data() {
    QTest::addColumn<int>("medium");
    QTest::addColumn<bool>("read");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("device");
    QTest::addColumn<bool>("cleared");
    QTest::addColumn<QStringList>("trace");
    QTest::newRow("register read") << 2 << true << 0 << 0x2E << true << QStringList{"usb-read 2E 25 59 ok"};
    QTest::newRow("register write") << 2 << false << 0 << 0x2E << true
                                    << QStringList{"usb-write 2E 25 07 ok"};
    // The trace shows register 00 although the control points at 0x25: a switch read does not use
    // the pointer.
    QTest::newRow("switch read") << 2 << true << 2 << 0x4A << true
                                 << QStringList{"usb-switch-read 4A 00 09 ok"};
    // A kind that is not served causes no bus traffic at all, and its request keeps waiting.
    QTest::newRow("16-bit stays pending") << 2 << true << 1 << 0x2E << false << QStringList{};
    QTest::newRow("16-bit pointer stays pending") << 2 << true << 3 << 0x2E << false << QStringList{};
    QTest::newRow("smbus read") << 0 << true << 0 << 0x2E << true << QStringList{"smbus-read 2E 25 59 ok"};
}

void TstMainWindow::registerRequests() {
    QFETCH(int, medium);
    QFETCH(bool, read);
    QFETCH(int, type);
    QFETCH(int, device);
    QFETCH(bool, cleared);
    QFETCH(QStringList, trace);
    Chip().CommsType = static_cast<uint8_t>(medium);
    Chip().setDeviceAddress(0x2C); // the control's own address counts, not the global one
    m_bench->board().setReg(0x25, 0x59);
    m_bench->board().setSwitchValue(0x4A, 0x09);
    FrmMain main;
    FakeRequest control;
    control.flag = true;
    control.read = read;
    control.type = type;
    control.device = static_cast<float>(device);
    control.pointer = 0x25;
    control.value = 7;
    // The port holds only a pointer to this local object, so the service must not run after the
    // test has returned.
    Ports().registerAccess = &control;
    main.ServiceRegisterAccessRequest();
    QCOMPARE(control.flag, !cleared);
    QCOMPARE(m_bench->trace(), trace);
    // Only a served read delivers a value. The switch gives 0x09 and the register 0x59; a write
    // leaves the 7 in place.
    if (read && cleared)
        QCOMPARE(control.value, type == 2 ? 0x09 : 0x59);
}

// Repeated failures of one transfer count as a run and bring up a single box. The run ends when
// the transfer succeeds, and a failure of a different transfer starts a new one.
void TstMainWindow::registerRequestFailureRunAsksOnce() {
    m_bench->useUsb();
    m_bench->board().setReg(0x25, 0x59);
    m_bench->messages().setDefaultAnswer(winui::MsgResult::Cancel);
    const QString box = "USB Vendor Request Error, close software?";
    FrmMain main;
    FakeRequest control;
    control.flag = true;
    control.pointer = 0x25;
    Ports().registerAccess = &control;
    // Three failures of the same read: one box, and Cancel stops the control's reading.
    QVERIFY(m_bench->board().faults().parse("usb-read@2E:25#3"));
    for (int tick = 0; tick < 3; ++tick)
        main.ServiceRegisterAccessRequest();
    // Three failed calls give one box and one stop, while the trace shows that the bus was tried
    // all three times.
    QCOMPARE(m_bench->messages().texts(), QStringList{box});
    QCOMPARE(control.stops, 1);
    QVERIFY(control.flag); // still pending
    QCOMPARE(m_bench->trace(), QStringList(3, "usb-read 2E 25 FF fail"));
    main.ServiceRegisterAccessRequest(); // the bus is back: the read is served
    QVERIFY(!control.flag);
    QCOMPARE(control.value, 0x59);
    // A new run of failures asks again, and so does another transfer failing.
    QVERIFY(m_bench->board().faults().parse("usb-read@2E#2"));
    // The read of 0x25 succeeded in between, so its next failure asks again and makes two boxes.
    // Moving on to 0x26 is another transfer, so the failure right after it asks a third time.
    control.flag = true;
    main.ServiceRegisterAccessRequest();
    QCOMPARE(m_bench->messages().boxes().size(), 2);
    control.pointer = 0x26;
    main.ServiceRegisterAccessRequest();
    QCOMPARE(m_bench->messages().boxes().size(), 3);
    QCOMPARE(control.stops, 3);
    QCOMPARE(m_bench->messages().ends(), 0);
    // OK ends the program.
    QVERIFY(m_bench->board().faults().parse("usb-read@2E#1"));
    // Takes the place of the default Cancel for the next box. OK ends the program, so the count of
    // stops remains at 3.
    m_bench->messages().answer(winui::MsgResult::OK);
    control.pointer = 0x27;
    main.ServiceRegisterAccessRequest();
    QCOMPARE(m_bench->messages().ends(), 1);
    QCOMPARE(control.stops, 3);
}

void TstMainWindow::registerRequestFailureStaysPending() {
    m_bench->useUsb();
    m_bench->board().setReg(0x25, 0x59);
    QVERIFY(m_bench->board().faults().parse("usb-read#1"));
    m_bench->messages().answer(winui::MsgResult::Cancel);
    FrmMain main;
    FakeRequest control;
    control.flag = true;
    control.pointer = 0x25;
    // A value the board does not return, so a failed read that overwrote it would be noticed.
    control.value = 1;
    Ports().registerAccess = &control;
    main.ServiceRegisterAccessRequest();
    QVERIFY(control.flag); // not passed off as read
    QCOMPARE(control.value, 1.0f);
    main.ServiceRegisterAccessRequest(); // retried on the next tick
    QVERIFY(!control.flag);
    QCOMPARE(control.value, 0x59);

    // A value that does not fit a byte is never written, and is reported once for the run.
    control.flag = true;
    control.read = false;
    // The largest byte is 255, so 300 must be refused before it reaches the bus. The request stays
    // pending, and two calls give only one message.
    control.value = 300;
    m_bench->messages().clear();
    main.ServiceRegisterAccessRequest();
    main.ServiceRegisterAccessRequest();
    QVERIFY(control.flag);
    QCOMPARE(m_bench->messages().texts(), QStringList{"Error:6, Overflow"});
    QVERIFY(m_bench->trace().filter("usb-write").isEmpty());

    // SMBus errors too: pending, reported once.
    Chip().CommsType = 0;
    control.read = true;
    control.device = 0x2D; // nobody there
    main.ServiceRegisterAccessRequest();
    QVERIFY(control.flag);
}

void TstMainWindow::registerRequestChangedDuringTransfer() {
    m_bench->useSMBus(); // a 20 ms wait before the transfer lets the user act meanwhile
    m_bench->board().setReg(0x25, 0x59);
    m_bench->board().setReg(0x26, 0x60);
    FrmMain main;
    FakeRequest control;
    control.flag = true;
    control.pointer = 0x25;
    Ports().registerAccess = &control;
    // Set up before the service is called, because that call returns only after the transfer. The
    // timer fires after 5 ms, inside the 20 ms wait.
    QTimer::singleShot(5, [&] { control.pointer = 0x26; }); // the user picks another register
    main.ServiceRegisterAccessRequest();
    QVERIFY(control.flag); // 0x25's value is not handed over as 0x26's
    QCOMPARE(control.value, 0.0f);
    // The second call serves the request as it now stands, so register 0x26 gives 0x60.
    main.ServiceRegisterAccessRequest();
    QVERIFY(!control.flag);
    QCOMPARE(control.value, 0x60);
}

void TstMainWindow::registerServiceIsSingleFlight() {
    m_bench->useSMBus();
    FrmMain main;
    FakeRequest control;
    control.flag = true;
    control.pointer = 0x3E;
    Ports().registerAccess = &control;
    // The nested call arrives while the outer one is waiting and must return without a transfer.
    // If it did not, the trace would hold two lines.
    QTimer::singleShot(5, [&] { main.ServiceRegisterAccessRequest(); }); // a tick during the wait
    main.ServiceRegisterAccessRequest();
    QCOMPARE(m_bench->trace(), QStringList{"smbus-read 2E 3E D5 ok"});
    QVERIFY(!control.flag);
}

void TstMainWindow::pollingTickServesBothWindows() {
    m_bench->useUsb();
    FrmMain main;
    FakeRequest control;
    control.flag = true;
    control.pointer = 0x3E;
    FakeDisplay display;
    Ports().registerAccess = &control;
    Ports().visualDisplay = &display;
    // Shortened from one second, so that a wait of 50 ms leaves time for several ticks.
    main.commsManager()->setInterval(10);
    main.commsManager()->start();
    QTest::qWait(50);
    QVERIFY(control.flag); // ServiceRegisterAccess not set: the control is not served
    QCOMPARE(display.reads, 0);
    Startup().ServiceRegisterAccess = true;
    Startup().VisualDisplayActive = true;
    QTRY_VERIFY(!control.flag);
    QTRY_VERIFY(display.reads > 0);
    Startup().VisualDisplayActive = false; // the window closed: polling stops at the next tick
    // No events are handled between clearing the flag and taking the count, so no tick can slip in
    // between them.
    const int reads = display.reads;
    QTest::qWait(50);
    QCOMPARE(display.reads, reads);
}

void TstMainWindow::visualDisplayClearsChangeBeforeWriting() {
    FrmMain main;
    FakeDisplay display;
    Ports().visualDisplay = &display;
    // With no change reported, the display is read but not written to.
    main.ServiceVisualDisplay();
    QCOMPARE(display.writes, 0);
    display.change = true;
    main.ServiceVisualDisplay();
    QCOMPARE(display.writes, 1);
    QCOMPARE(display.changeSeenByWrite, false); // cleared before the write
    // A poll that comes while the last one still runs is skipped.
    display.duringRead = [&] { main.ServiceVisualDisplay(); };
    main.ServiceVisualDisplay();
    // One read from each of the three direct calls. The nested call adds none, and without the
    // guard it would call itself again without end.
    QCOMPARE(display.reads, 3);
}

// The text depends on the value and the maximum at the time the value is set: below the maximum
// the panel asks to wait, and at or above it the panel is empty. The main window is made first so
// that the shared progress display has a panel to write to.
void TstMainWindow::progressTexts() {
    FrmMain main;
    Progress& p = ProgressDisplay();
    p.setMax(130);
    p.setValue(0);
    QCOMPARE(main.panelText(2), "Please wait...");
    p.setValue(129);
    QCOMPARE(main.panelText(2), "Please wait...");
    // The value 129 is now above the maximum of 100, yet the text stays until the next setValue.
    p.setMax(100); // setting Max leaves the text alone
    QCOMPARE(main.panelText(2), "Please wait...");
    p.setMax(130);
    p.setValue(130);
    QCOMPARE(main.panelText(2), "");
    QCOMPARE(p.value(), 130);
    // A short run of 7 steps: 6 is still below the maximum, and the step to 7 clears the panel.
    p.setMax(7);
    p.setValue(6);
    QCOMPARE(main.panelText(2), "Please wait...");
    p.setValue(p.value() + 1);
    QCOMPARE(main.panelText(2), "");
    p.setValue(8); // counted past the maximum
    QCOMPARE(main.panelText(2), "");
}

int main(int argc, char** argv) {
    // The settings store of this test lives in a folder of its own.
    QTemporaryDir config;
    // Set before the application is made, so that no settings are opened under the user's own
    // folder. The temporary folder is declared before the application and is therefore removed
    // after it.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    TstMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow.moc"
