// The device search wizard from the keyboard alone: Space, Enter and Tab from program start to
// the main window.
#include "app/composition.h"
#include "app/frmmain.h"
#include "app/initform.h"
#include "app/program.h"
#include "bus/chipstate.h"
#include "platform/evalboard/evalboard.h"
#include "platform/usbadapter/usbfunctions.h"
#include "tests/support/windowbench.h"

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// The program on its own simulated board: a chip at `address` behind the adapter, or no
// adapter at all.
struct Program {
    std::shared_ptr<evalboard::EvalBoard> board;
    QPointer<FrmMain> main;
    QPointer<InitForm> wizard;
    bool active = false; // the wizard is the active window
};

Program startProgram(uint8_t address, bool adapter) {
    BackendOptions options;
    options.simAddress = address;
    Program p;
    p.board = installBackends(options);
    p.board->setTraceInMemory(true);
    if (!adapter)
        USBFunctions::setBackend(nullptr);
    const StartedProgram started = StartProgram();
    p.main = started.main;
    p.wizard = qobject_cast<InitForm*>(started.searchWindow);
    if (p.wizard) {
        p.wizard->activateWindow(); // keys go to the active window
        p.active = QTest::qWaitForWindowActive(p.wizard);
    }
    return p;
}

QString focusName(QWidget* window) {
    QWidget* f = window ? window->focusWidget() : nullptr;
    return f ? f->objectName() : QString();
}

// One key as the user types it: through the window system to the wizard's focus.
void type(InitForm* wizard, const QString& key) {
    static const QHash<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = {
        {"Space", {Qt::Key_Space, Qt::NoModifier}},          {"Return", {Qt::Key_Return, Qt::NoModifier}},
        {"Enter", {Qt::Key_Enter, Qt::KeypadModifier}},      {"Tab", {Qt::Key_Tab, Qt::NoModifier}},
        {"Shift+Tab", {Qt::Key_Backtab, Qt::ShiftModifier}},
    };
    QVERIFY2(keys.contains(key), qPrintable(key));
    const auto [code, modifiers] = keys.value(key);
    QTest::keyClick(wizard->windowHandle(), code, modifiers);
}

// Types the keys; after each, the name of the wizard's focus ("" once the wizard is gone).
QStringList typeAll(QPointer<InitForm> wizard, const QStringList& script) {
    QStringList trail;
    for (const QString& key : script) {
        if (!wizard || !wizard->isVisible()) {
            trail << QStringLiteral("(no wizard)");
            break;
        }
        type(wizard, key);
        trail << (wizard && wizard->isVisible() ? focusName(wizard) : QString());
    }
    return trail;
}

bool shownInWizard(QWidget* control, QWidget* wizard) {
    const QRect inWizard(control->mapTo(wizard, QPoint()), control->size());
    return control->isVisible() && wizard->rect().contains(inWizard);
}

} // namespace

class TstWizardKeys : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void chipFoundThenFinish_data();
    void chipFoundThenFinish();
    void nothingFoundThenSkip_data();
    void nothingFoundThenSkip();
    void tabStaysOnPanel_data();
    void tabStaysOnPanel();

private:
    std::unique_ptr<SimBench> m_bench; // scripted boxes and program end; the program's board is its own
};

void TstWizardKeys::init() {
    resetProgramState();
    WindowBench::clearStoredSettings();
    m_bench = std::make_unique<SimBench>();
}

void TstWizardKeys::cleanup() {
    WindowBench::closeAllWindows();
    m_bench.reset();
    resetProgramState();
}

void TstWizardKeys::chipFoundThenFinish_data() {
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("focus"); // after each key
    QTest::addColumn<int>("commsType");

    const QStringList path = {"NextCMD", "FinishCMD", ""};
    QTest::newRow("Return") << QStringList{"Return", "Return", "Return"} << path << 2;
    QTest::newRow("keypad Enter") << QStringList{"Enter", "Enter", "Enter"} << path << 2;
    QTest::newRow("Space") << QStringList{"Space", "Space", "Space"} << path << 2;
    // Enter on a check box presses the panel's default button, Next; the SMBus line comes first.
    QTest::newRow("SMBus ticked with Tab and Space")
        << QStringList{"Space", "Tab", "Space", "Return", "Return"}
        << QStringList{"NextCMD", "SMBusCheck", "SMBusCheck", "FinishCMD", ""} << 0;
    // Enter on the result list presses Finish.
    QTest::newRow("Tab to the result list, Return")
        << QStringList{"Return", "Return", "Tab", "Return"}
        << QStringList{"NextCMD", "FinishCMD", "SearchResultsLIST", ""} << 2;
    // Enter on a focused button presses that button: Back twice, then on again.
    QTest::newRow("Back to the welcome panel, search again")
        << QStringList{"Return", "Return", "Tab",    "Tab",    "Tab",   "Tab",
                       "Space",  "Return", "Return", "Return", "Return"}
        << QStringList{"NextCMD", "FinishCMD", "SearchResultsLIST", "SkipCMD",   "CancelCMD", "BackCMD",
                       "BackCMD", "NextCMD",   "NextCMD",           "FinishCMD", ""}
        << 2;
}

void TstWizardKeys::chipFoundThenFinish() {
    QFETCH(QStringList, keys);
    QFETCH(QStringList, focus);
    QFETCH(int, commsType);
    Program p = startProgram(0x2E, true);
    QVERIFY(p.wizard && p.active);
    QCOMPARE(focusName(p.wizard), "NextCMD");

    QCOMPARE(typeAll(p.wizard, keys), focus);

    QVERIFY(p.main->isVisible());
    QTRY_VERIFY(p.wizard.isNull());
    QCOMPARE(p.main->windowTitle(), "XFC5231 Evaluation Software");
    QVERIFY(Chip().Is5231());
    QCOMPARE(Chip().CommsType, commsType);
    QCOMPARE(p.main->addressList()->currentText(), "2E");
    QVERIFY(p.main->commsManager()->isActive());
    QCOMPARE(p.main->commsManager()->interval(), commsType == 2 ? 30 : 50);
    QVERIFY(m_bench->messages().boxes().isEmpty());
    QCOMPARE(m_bench->messages().ends(), 0);
}

void TstWizardKeys::nothingFoundThenSkip_data() {
    QTest::addColumn<bool>("adapter");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("focus");
    QTest::addColumn<QString>("searched"); // the medium of the board's trace

    // Back has the focus after an empty search; Tab reaches Skip through the (empty) list.
    // Enter on the empty list presses nothing: its default, Finish, is disabled.
    QTest::newRow("board absent, Return")
        << true << QStringList{"Return", "Return", "Tab", "Return", "Tab", "Return"}
        << QStringList{"NextCMD", "BackCMD", "SearchResultsLIST", "SearchResultsLIST", "SkipCMD", ""}
        << "usb-";
    QTest::newRow("board absent, Space")
        << true << QStringList{"Space", "Space", "Tab", "Tab", "Space"}
        << QStringList{"NextCMD", "BackCMD", "SearchResultsLIST", "SkipCMD", ""} << "usb-";
    QTest::newRow("no adapter, SMBus ticked")
        << false << QStringList{"Return", "Tab", "Space", "Return", "Tab", "Tab", "Return"}
        << QStringList{"NextCMD", "SMBusCheck", "SMBusCheck", "BackCMD", "SearchResultsLIST", "SkipCMD", ""}
        << "smbus-";
}

void TstWizardKeys::nothingFoundThenSkip() {
    QFETCH(bool, adapter);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, focus);
    QFETCH(QString, searched);
    Program p = startProgram(0x30, adapter); // no candidate address answers
    QVERIFY(p.wizard && p.active);

    QCOMPARE(typeAll(p.wizard, keys), focus);

    QVERIFY(p.main->isVisible());
    QTRY_VERIFY(p.wizard.isNull());
    QCOMPARE(p.main->windowTitle(), "XFC5231/2 Evaluation Software");
    QVERIFY(!p.main->commsManager()->isActive());
    QCOMPARE(p.main->addressList()->currentIndex(), -1);
    const QStringList trace = p.board->trace();
    QVERIFY(!trace.isEmpty());
    QCOMPARE(trace.filter(QRegularExpression("^" + searched)), trace);
    QVERIFY(trace.filter(" ok").filter(" 3E D5 ").isEmpty());
    QVERIFY(m_bench->messages().boxes().isEmpty());
    QCOMPARE(m_bench->messages().ends(), 0);
}

void TstWizardKeys::tabStaysOnPanel_data() {
    QTest::addColumn<bool>("adapter");
    QTest::addColumn<uint8_t>("address");
    QTest::addColumn<QStringList>("toPanel"); // keys from program start
    QTest::addColumn<int>("panel");
    QTest::addColumn<QStringList>("cycle"); // Tab from the panel's first control, round to it

    QTest::newRow("welcome") << true << uint8_t(0x2E) << QStringList{} << 1
                             << QStringList{"NextCMD", "CancelCMD", "NextCMD"};
    QTest::newRow("medium choice") << true << uint8_t(0x2E) << QStringList{"Return"} << 2
                                   << QStringList{"SMBusCheck", "USBCheck", "CancelCMD",
                                                  "BackCMD",    "NextCMD",  "SMBusCheck"};
    QTest::newRow("medium choice, no adapter")
        << false << uint8_t(0x2E) << QStringList{"Return"} << 2
        << QStringList{"SMBusCheck", "CancelCMD", "BackCMD", "NextCMD", "SMBusCheck"};
    QTest::newRow("chip found") << true << uint8_t(0x2E) << QStringList{"Return", "Return"} << 4
                                << QStringList{"SearchResultsLIST", "SkipCMD",   "CancelCMD",
                                               "BackCMD",           "FinishCMD", "SearchResultsLIST"};
    QTest::newRow("nothing found") << true << uint8_t(0x30) << QStringList{"Return", "Return"} << 4
                                   << QStringList{"SearchResultsLIST", "SkipCMD", "CancelCMD", "BackCMD",
                                                  "SearchResultsLIST"};
    QTest::newRow("welcome again after Back")
        << true << uint8_t(0x2E) << QStringList{"Return", "Tab", "Tab", "Tab", "Tab", "Space"} << 1
        << QStringList{"NextCMD", "CancelCMD", "NextCMD"};
}

void TstWizardKeys::tabStaysOnPanel() {
    QFETCH(bool, adapter);
    QFETCH(uint8_t, address);
    QFETCH(QStringList, toPanel);
    QFETCH(int, panel);
    QFETCH(QStringList, cycle);
    Program p = startProgram(address, adapter);
    QVERIFY(p.wizard && p.active);
    typeAll(p.wizard, toPanel);
    QCOMPARE(p.wizard->CurrentPanel(), panel);

    // The panel's first control in the focus chain.
    QWidget* first = p.wizard->findChild<QWidget*>(cycle.first());
    QVERIFY(first);
    first->setFocus(Qt::OtherFocusReason);
    QStringList forward{focusName(p.wizard)};
    for (int i = 1; i < cycle.size(); ++i) {
        type(p.wizard, "Tab");
        QWidget* f = p.wizard->focusWidget();
        QVERIFY2(shownInWizard(f, p.wizard), qPrintable(f->objectName()));
        forward << f->objectName();
    }
    QCOMPARE(forward, cycle);

    QStringList backward{focusName(p.wizard)};
    for (int i = 1; i < cycle.size(); ++i) {
        type(p.wizard, "Shift+Tab");
        backward.prepend(focusName(p.wizard));
    }
    QCOMPARE(backward, cycle);
    QCOMPARE(p.wizard->CurrentPanel(), panel); // Tab presses nothing
    QVERIFY(m_bench->messages().boxes().isEmpty());
}

int main(int argc, char** argv) {
    // The settings store of this test lives in a folder of its own.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    TstWizardKeys test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wizardkeys.moc"
