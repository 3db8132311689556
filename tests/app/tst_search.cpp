/*
 * Drives the search wizard and main window through simulated mouse clicks against a simulated chip
 * board, then checks widgets, message boxes, chip state and the board's transfer log. A test
 * builds a bench first, changes backends or faults on it if needed, and only then starts the
 * program, because loading already touches the adapter. From there the usual path is welcome
 * panel, choice of media, search, results, and Finish, Skip or Cancel. Chip state, backends and
 * stored settings are global, so they are reset around each test row. Tests that look at Finish
 * clear the log after the search, so that only the later transfers remain.
 */
#include "app/composition.h"
#include "app/deviceobjects.h"
#include "app/frmmain.h"
#include "app/initform.h"
#include "app/startup.h"
#include "bus/chipstate.h"
#include "bus/transfers.h"
#include "model/globals.h"
#include "platform/evalboard/realtimedriver.h"
#include "platform/smbus/simsmbus.h"
#include "platform/usbadapter/simusbadapter.h"
#include "platform/winui/programfolder.h"
#include "platform/winui/settingsstore.h"
#include "platform/winui/twips.h"
#include "shell/startupstate.h"
#include "tests/support/windowbench.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <sys/resource.h>

using evalboard::ChipModel;

// Lets QVariant hold the enum, which the data tables need for their ChipModel columns. The macro
// has to stand outside any namespace and before the first use of the type in a table.
Q_DECLARE_METATYPE(evalboard::ChipModel)

namespace {

// The gap between the readable part of a result line and the key at its end, such as "USB2E" or
// "SMBus2C". Expected lines are compared whole, so the count of 98 matters.
const QString Blanks(98, QLatin1Char(' '));

struct Started {
    FrmMain* main = nullptr;
    // Guarded, so it turns null once the wizard is deleted; tests wait on that to see the wizard
    // go. The main window pointer beside it is plain and does not notice deletion.
    QPointer<InitForm> wizard;
};

// Starts the program with a factory that builds the wizard for the given main window. If the
// search window is not an InitForm, the cast leaves wizard null, which wizardOnLoad() checks
// before using it.
Started startProgram() {
    const StartedProgram p = Main([](FrmMain* main) { return new InitForm(main); });
    return {p.main, qobject_cast<InitForm*>(p.searchWindow)};
}

// Searches the whole child tree by object name and type. A missing widget, or one of another type,
// aborts the run through qFatal, so callers use the result without a null check.
template <class T = QWidget> T* get(QWidget* root, const char* name) {
    T* w = root->findChild<T*>(QLatin1String(name));
    if (!w)
        qFatal("no widget %s", name);
    return w;
}

// A click near the left edge, where a check box has its box.
void click(QWidget* root, const char* name) {
    QWidget* w = get(root, name);
    // Goes through real mouse events instead of calling a slot, so a disabled control does not
    // react, just as for a user.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
}

// Clicks a box only when its state differs from the one wanted, since a click toggles. This makes
// the call work from any starting state, including the wizard's default with USB ticked.
void chooseMedia(QWidget* wizard, bool smbus, bool usb) {
    if (get<QCheckBox>(wizard, "SMBusCheck")->isChecked() != smbus)
        click(wizard, "SMBusCheck");
    if (get<QCheckBox>(wizard, "USBCheck")->isChecked() != usb)
        click(wizard, "USBCheck");
}

// From the welcome panel: Next, the media, Next.
void runSearch(QWidget* wizard, bool smbus, bool usb) {
    click(wizard, "NextCMD");
    chooseMedia(wizard, smbus, usb);
    // The whole search runs inside this click: callers read the results panel straight after it,
    // without waiting for events.
    click(wizard, "NextCMD");
}

QStringList lines(QWidget* wizard) {
    QStringList out;
    auto* list = get<QListWidget>(wizard, "SearchResultsLIST");
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QString text(QWidget* wizard, const char* label) {
    return get<QLabel>(wizard, label)->text();
}

bool enabled(QWidget* wizard, const char* name) {
    return get(wizard, name)->isEnabled();
}

// The same requests over the PC's SMBus: no switch transfers, and the medium's own names.
QStringList overSMBus(const QStringList& usbTrace) {
    QStringList out;
    // Takes each line by value, because replace() changes it in place and the caller's list must
    // stay as it is. "usb-read 2E 3D C6 ok" becomes "smbus-read 2E 3D C6 ok", while
    // "usb-switch-write 4A 00 09 ok" is dropped.
    for (QString line : usbTrace)
        if (!line.startsWith("usb-switch"))
            out << line.replace("usb-", "smbus-");
    return out;
}

// Collects each model flag that is set, so comparing with a one-entry list also proves that the
// other five are clear. An empty list means that no model has been identified.
QStringList flags() {
    const ChipState& c = Chip();
    QStringList out;
    if (c.Is5231())
        out << "5231";
    if (c.Is5232())
        out << "5232";
    if (c.Is5243())
        out << "5243";
    if (c.Is5244())
        out << "5244";
    if (c.Is5245())
        out << "5245";
    if (c.Is5246())
        out << "5246";
    return out;
}

// Gives register 0x43 a value that is neither 0x00 nor 0xFF. Finish writes 0xFF there while
// telling two models apart, so finding 0x15 afterwards shows that the old value was put back.
std::array<uint8_t, 256> seed() {
    std::array<uint8_t, 256> regs{};
    regs[0x43] = 0x15;
    return regs;
}

// Fails the nth adapter register read of one register; the others reach the board.
class FlakyAdapter : public usbadapter::AdapterBackend {
public:
    FlakyAdapter(std::shared_ptr<evalboard::EvalBoard> board, int pointer, int nth)
        : m_inner(std::move(board)), m_pointer(pointer), m_nth(nth) {}
    int16_t vendorRequest(int16_t request, int32_t value, int32_t index, int16_t direction, int16_t length,
                          uint8_t* buffer) override {
        // The counter stands last in the condition, so only reads of the chosen register advance
        // it. With nth 2 the first read passes, the second returns 1 with the buffer untouched,
        // and later ones pass again. The failing request never reaches the board and so leaves no
        // line in its trace.
        if (request == 0xDE && direction == 1 && (index & 0xFF) == m_pointer && ++m_seen == m_nth)
            return 1;
        return m_inner.vendorRequest(request, value, index, direction, length, buffer);
    }
    int16_t loadFirmware(const QByteArray& image) override { return m_inner.loadFirmware(image); }

private:
    usbadapter::SimUsbAdapter m_inner;
    int m_pointer, m_nth, m_seen = 0;
};

// Fails the nth SMBus read of one register.
class FlakySMBus : public smbus::SMBusBackend {
public:
    FlakySMBus(std::shared_ptr<evalboard::EvalBoard> board, int pointer, int nth)
        : m_inner(std::move(board)), m_pointer(pointer), m_nth(nth) {}
    void writeByteData(uint8_t address, uint8_t pointer, uint8_t value) override {
        m_inner.writeByteData(address, pointer, value);
    }
    uint8_t readByteData(uint8_t address, uint8_t pointer) override {
        // Counts only reads of the chosen register, at whatever address, and raises the error
        // before the board is asked. The failed read is therefore absent from the trace, unlike
        // one caused by the board's own fault list.
        if (pointer == m_pointer && ++m_seen == m_nth)
            smbus::throwTransferFailed(address, pointer, QString());
        return m_inner.readByteData(address, pointer);
    }

private:
    smbus::SimSMBus m_inner;
    int m_pointer, m_nth, m_seen = 0;
};

// An adapter with two chips, at 0x2E and 0x16, that answer only their manufacturer register.
class TwoChipAdapter : public usbadapter::AdapterBackend {
public:
    int16_t vendorRequest(int16_t request, int32_t value, int32_t index, int16_t direction, int16_t,
                          uint8_t* buffer) override {
        // The conditional binds last: 0xD5 is returned when the address is one of the two and the
        // register is 0x3E, and 0xFF otherwise. Register 0x3D thus reads 0xFF, which matches no
        // known model, so both chips are listed as "XFC5231/2".
        if (request == 0xDE && direction == 1)
            buffer[0] = (value == 0x2E || value == 0x16) && index == 0x3E ? 0xD5 : 0xFF;
        return 0;
    }
    int16_t loadFirmware(const QByteArray&) override { return 1; }
};

// Adds user and system time of the whole process, all threads included. Only the difference
// between two calls is of use here.
double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec) + static_cast<double>(usage.ru_utime.tv_usec) / 1e6 +
           static_cast<double>(usage.ru_stime.tv_sec) + static_cast<double>(usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

// Qt Test runs the private slots in the order of declaration. A slot whose name ends in _data
// fills the table for its namesake, and init() and cleanup() surround each row, not just each
// function.
class TstSearch : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void wizardOnLoad();
    void noAdapter();
    void firmwareLoadedAtEveryMediumPanel();
    void firmwarePathError();
    void navigation();
    void search_data();
    void search();
    void nothingFoundOverUsb();
    void smbusSearchErrors_data();
    void smbusSearchErrors();
    void chipAtSharedProbeAddressListedOnce();
    void heaterControl_data();
    void heaterControl();
    void modelTextReadFails();
    void finish_data();
    void finish();
    void probeFailures_data();
    void probeFailures();
    void chipSilentAtFinish();
    void skip();
    void endingBeforeFinish_data();
    void endingBeforeFinish();
    void deviceObjects_data();
    void deviceObjects();
    void deviceObjectsAfterFailedRangeRead();
    void nextNextFinish_data();
    void nextNextFinish();
    void idleCpuAfterFinish();

private:
    // The defaults give the commonest setup: an XFC5246 at 0x2E with the seeded registers. A test
    // calls this before startProgram(), and before it swaps a backend, since the bench supplies
    // the simulated ones.
    SimBench& bench(ChipModel model = ChipModel::XFC5246, uint8_t address = 0x2E,
                    const std::array<uint8_t, 256>& regs = seed());
    // Owned by the running row: null until bench() is called and released again in cleanup().
    std::unique_ptr<SimBench> m_bench;
};

SimBench& TstSearch::bench(ChipModel model, uint8_t address, const std::array<uint8_t, 256>& regs) {
    m_bench = std::make_unique<SimBench>(model, address, regs);
    return *m_bench;
}

// Starts each row from default program state and an empty settings store, so window positions
// saved by an earlier row cannot influence this one.
void TstSearch::init() {
    resetProgramState();
    WindowBench::clearStoredSettings();
}

// Runs after a failed row too, so nothing a test changed leaks into the next one. Windows are
// closed while the bench still exists, because after Finish the main window has an active polling
// timer that talks to the board.
void TstSearch::cleanup() {
    WindowBench::closeAllWindows();
    winui::setProgramFolder(QString());
    m_bench.reset();
    resetProgramState();
}

void TstSearch::wizardOnLoad() {
    bench();
    const Started p = startProgram();
    InitForm* w = p.wizard;
    QVERIFY(w && w->isVisible());
    QVERIFY(!p.main->isVisible());
    QCOMPARE(w->objectName(), "InitForm");
    QCOMPARE(w->windowTitle(), "XFC52XX Search Wizard");
    QVERIFY(w->MainformLoaded());
    QCOMPARE(w->property("CurrentPanel").toInt(), 1);
    // Candidate addresses of the first pass over the adapter, in the order in which they are
    // tried. The traces in search_data() show the same sequence.
    QCOMPARE(w->SearchAddresses(), (QList<int>{0x5C, 0x58, 0x5A, 0x2C, 0x2D, 0x2E}));
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));

    // Only the welcome panel is in sight.
    const int left = winui::twipsToPixels(1320);
    // Panels are switched by moving them, not by hiding them: the current one sits at 1320 twips
    // and the others far off to the left. Checking x is therefore the way to tell which one is in
    // sight.
    QCOMPARE(get(w, "WelcomePanel")->x(), left);
    for (const char* hidden : {"SeclectComsMediumPanel", "SearchingPanel", "SearchResultsPanel"})
        QCOMPARE(get(w, hidden)->x(), winui::twipsToPixels(-10000));

    QCOMPARE(text(w, "WelcomeLBL"),
             "This XFC52XX Search Wizard will find any XFC52XX that can be controlled by this software");
    QCOMPARE(text(w, "WelcomeInstructionsLBL"), "Click 'Next' to start.");
    QCOMPARE(text(w, "SMBusSearchDescLBL"), "Search on the SMBus");
    QCOMPARE(text(w, "USBSearchDescLBL"), "USB support is available.");
    QCOMPARE(get(w, "USBSearchDescLBL")->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    QCOMPARE(get(w, "SMBusSearchDescLBL")->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    QCOMPARE(text(w, "SearchingLBL"), "Searching");
    QCOMPARE(get(w, "SearchingLBL")->font().pointSizeF(), 15.75);
    QVERIFY(get(w, "SearchingLBL")->font().bold());
    QCOMPARE(text(w, "SearchingDetailsLBL"), "Please wait while searching for available XFC5231/2s.");
    QCOMPARE(text(w, "SearchResultsDescLBL"), "Search Results");
    QCOMPARE(text(w, "SearchResultsLBL"), "Please select one of the XFC5231/2s found above.");
    QCOMPARE(text(w, "SearchInsLBL"), "Click 'Next' to Continue");

    auto* smbus = get<QCheckBox>(w, "SMBusCheck");
    auto* usb = get<QCheckBox>(w, "USBCheck");
    QCOMPARE(smbus->text(), "On-Board SMBus");
    QVERIFY(smbus->isVisibleTo(w) && smbus->isEnabled() && !smbus->isChecked());
    QCOMPARE(usb->text(), "USB");
    QVERIFY(usb->isEnabled() && usb->isChecked());

    const QList<std::pair<const char*, const char*>> buttons = {{"CancelCMD", "Cancel"},
                                                                {"BackCMD", "< Back"},
                                                                {"NextCMD", "Next >"},
                                                                {"FinishCMD", "Finish"},
                                                                {"SkipCMD", "Skip"}};
    for (const auto& [name, caption] : buttons)
        QCOMPARE(get<QPushButton>(w, name)->text(), caption);
    QVERIFY(enabled(w, "CancelCMD") && !enabled(w, "BackCMD") && enabled(w, "NextCMD") &&
            !enabled(w, "FinishCMD"));
    // Loading the wizard makes no chip transfer; the trace starts with the search itself.
    QVERIFY(m_bench->board().trace().isEmpty());
    QVERIFY(m_bench->messages().boxes().isEmpty());
}

void TstSearch::noAdapter() {
    bench();
    // Has to come after bench(), which supplies a working adapter, and before the program starts,
    // because the wizard decides at load whether USB is available.
    USBFunctions::setBackend(nullptr);
    const Started p = startProgram();
    InitForm* w = p.wizard;
    QCOMPARE(text(w, "USBSearchDescLBL"), "USB support is not available.");
    QCOMPARE(get(w, "USBSearchDescLBL")->palette().color(QPalette::WindowText), QColor(192, 0, 0));
    auto* usb = get<QCheckBox>(w, "USBCheck");
    QVERIFY(!usb->isChecked() && !usb->isEnabled());

    // The first click reaches the medium panel. The second finds neither box ticked, since USB is
    // disabled and SMBus starts unticked, so the wizard shows its message and stays on panel 2.
    click(w, "NextCMD");
    click(w, "NextCMD");
    QCOMPARE(w->CurrentPanel(), 2);
    QCOMPARE(m_bench->messages().boxes().size(), 1);
    const auto& box = m_bench->messages().boxes().first();
    QCOMPARE(box.text, "Please select a search medium");
    QCOMPARE(box.title, "A problem was detected");
    QCOMPARE(box.buttons, winui::MsgButtons::OK);

    // The PC's SMBus still finds the chip.
    click(w, "SMBusCheck");
    click(w, "NextCMD");
    QCOMPARE(w->CurrentPanel(), 4);
    QCOMPARE(lines(w), QStringList{"An XFC5246 was found at:2Eh, on the SMBus" + Blanks + "SMBus2E"});
}

void TstSearch::firmwareLoadedAtEveryMediumPanel() {
    bench();
    const Started p = startProgram();
    QVERIFY(m_bench->board().firmwareLoaded()); // at load
    // Each round clears the loaded mark first, so finding it set again proves that this visit to
    // the panel loaded the firmware. Back returns to the welcome panel, ready for the next round;
    // two rounds show that it is not done just once.
    for (int round = 0; round < 2; ++round) {
        m_bench->board().setFirmwareLoaded(false);
        click(p.wizard, "NextCMD");
        QCOMPARE(p.wizard->CurrentPanel(), 2);
        QVERIFY(m_bench->board().firmwareLoaded());
        click(p.wizard, "BackCMD");
    }
    // Back from the results does not load it again.
    runSearch(p.wizard, false, true);
    // Cleared after the search and before Back, so that a load caused by returning from the
    // results would show.
    m_bench->board().setFirmwareLoaded(false);
    click(p.wizard, "BackCMD");
    QCOMPARE(p.wizard->CurrentPanel(), 2);
    QVERIFY(!m_bench->board().firmwareLoaded());
}

void TstSearch::firmwarePathError() {
    bench();
    // A program folder whose firmware path does not fit the adapter library's buffer.
    winui::setProgramFolder("/" + QString(600, 'x'));
    const Started p = startProgram();
    click(p.wizard, "NextCMD");
    // A failed load is reported but does not stop the wizard: it still opens and moves on to the
    // medium panel, only with USB marked as unavailable.
    QCOMPARE(m_bench->messages().boxes().size(), 2); // at load and at the medium panel
    for (const auto& box : m_bench->messages().boxes()) {
        QCOMPARE(box.text, "Error:9, Subscript out of range");
        QCOMPARE(box.title, "InitFrm, SetupMediumSearchPanel");
    }
    QCOMPARE(text(p.wizard, "USBSearchDescLBL"), "USB support is not available.");
    QVERIFY(!get(p.wizard, "USBCheck")->isEnabled());
}

void TstSearch::navigation() {
    bench();
    const Started p = startProgram();
    InitForm* w = p.wizard;
    click(w, "NextCMD");
    QCOMPARE(w->CurrentPanel(), 2);
    QCOMPARE(get(w, "SeclectComsMediumPanel")->x(), winui::twipsToPixels(1320));
    QCOMPARE(get(w, "WelcomePanel")->x(), winui::twipsToPixels(-10000));
    QVERIFY(enabled(w, "BackCMD") && enabled(w, "NextCMD") && !enabled(w, "FinishCMD"));
    click(w, "BackCMD");
    QCOMPARE(w->CurrentPanel(), 1);
    QVERIFY(!enabled(w, "BackCMD"));
    QCOMPARE(w->focusWidget(), get(w, "NextCMD"));

    runSearch(w, true, true);
    QCOMPARE(w->CurrentPanel(), 4);
    // One chip seen on two media gives two entries, one for each route by which it can be reached.
    QCOMPARE(lines(w).size(), 2);
    QVERIFY(enabled(w, "CancelCMD") && enabled(w, "BackCMD") && !enabled(w, "NextCMD") &&
            enabled(w, "FinishCMD"));
    QCOMPARE(w->focusWidget(), get(w, "FinishCMD"));

    click(w, "BackCMD");
    QCOMPARE(w->CurrentPanel(), 2);
    // Going back throws away the list and the found addresses of both media. Without that, the
    // next search would add to old results, which the USB-only search below would reveal as an
    // extra SMBus line.
    QVERIFY(lines(w).isEmpty());
    QVERIFY(w->SMBusFound().isEmpty() && w->USBFound().isEmpty());
    QVERIFY(enabled(w, "NextCMD") && !enabled(w, "FinishCMD"));

    // A new search with other media lists only its own chips.
    chooseMedia(w, false, true);
    click(w, "NextCMD");
    QCOMPARE(lines(w), QStringList{"An XFC5246 was found at:2Eh, on the USB" + Blanks + "USB2E"});
    QCOMPARE(w->ResultAddresses(), QList<uint8_t>{0x2E});
}

// A trace line holds medium and operation, chip address, register, value and outcome: "usb-read 2E
// 3E D5 ok" is a read of register 0x3E at 0x2E that gave 0xD5. An empty trace column makes
// search() count the reads of 0x3D instead of comparing the full log.
void TstSearch::search_data() {
    QTest::addColumn<ChipModel>("model");
    QTest::addColumn<int>("address");
    QTest::addColumn<bool>("smbus");
    QTest::addColumn<bool>("usb");
    QTest::addColumn<QStringList>("trace");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<int>>("progress");
    QTest::addColumn<int>("commsType");

    // Steps of 6 up to the bar's maximum: six steps would give 36, so the last value is 33,
    // followed by the reset to 0. With both media the maximum is 66, and a step that would pass it
    // changes nothing and so sends no signal.
    const QList<int> oneMedium = {6, 12, 18, 24, 30, 33, 0};
    // The adapter is searched in two passes: first the six candidates, then 2E, 2C, 2D and the
    // probes at 16, 16 and 17. The micro bytes 01 82 go back as 31 B2, each with bits 4 and 5 set.
    // One read of 0x3D is enough, because XFC5246 is the first model compared.
    QTest::newRow("XFC5246 at 2E over USB")
        << ChipModel::XFC5246 << 0x2E << false << true
        << QStringList{"usb-micro-read 00 00 0182 ok", "usb-micro-write 00 00 31B2 ok",
                       "usb-read 5C 3E FF ok",         "usb-read 58 3E FF ok",
                       "usb-read 5A 3E FF ok",         "usb-read 2C 3E FF ok",
                       "usb-read 2D 3E FF ok",         "usb-read 2E 3E D5 ok",
                       "usb-read 2E 3E D5 ok",         "usb-read 2C 3E FF ok",
                       "usb-read 2D 3E FF ok",         "usb-read 16 3E FF ok",
                       "usb-read 16 3E FF ok",         "usb-read 17 3E FF ok",
                       "usb-read 2E 3D C6 ok"}
        << QStringList{"An XFC5246 was found at:2Eh, on the USB" + Blanks + "USB2E"} << oneMedium << 2;
    // Over the SMBus there is a single pass and no micro access. Code B1 fails all four model
    // comparisons, each with its own read of 0x3D, and what is left is the joint name "XFC5231/2".
    QTest::newRow("XFC5231 at 2C over the SMBus")
        << ChipModel::XFC5231 << 0x2C << true << false
        << QStringList{"smbus-read 2E 3E FF nodevice", "smbus-read 2C 3E D5 ok",
                       "smbus-read 2D 3E FF nodevice", "smbus-read 16 3E FF nodevice",
                       "smbus-read 16 3E FF nodevice", "smbus-read 17 3E FF nodevice",
                       "smbus-read 2C 3D B1 ok",       "smbus-read 2C 3D B1 ok",
                       "smbus-read 2C 3D B1 ok",       "smbus-read 2C 3D B1 ok"}
        << QStringList{"An XFC5231/2 was found at:2Ch, on the SMBus" + Blanks + "SMBus2C"} << oneMedium << 0;
    // SMBus comes first, both in the transfers and in the list. The model is read only after both
    // searches are over, and code C3 matches at the second comparison, hence two reads for each
    // entry. The final CommsType is that of USB, the medium searched last.
    QTest::newRow("XFC5243 at 2D on both media")
        << ChipModel::XFC5243 << 0x2D << true << true
        << QStringList{"smbus-read 2E 3E FF nodevice", "smbus-read 2C 3E FF nodevice",
                       "smbus-read 2D 3E D5 ok",       "smbus-read 16 3E FF nodevice",
                       "smbus-read 16 3E FF nodevice", "smbus-read 17 3E FF nodevice",
                       "usb-micro-read 00 00 0182 ok", "usb-micro-write 00 00 31B2 ok",
                       "usb-read 5C 3E FF ok",         "usb-read 58 3E FF ok",
                       "usb-read 5A 3E FF ok",         "usb-read 2C 3E FF ok",
                       "usb-read 2D 3E D5 ok",         "usb-read 2E 3E FF ok",
                       "usb-read 2C 3E FF ok",         "usb-read 2D 3E D5 ok",
                       "usb-read 16 3E FF ok",         "usb-read 16 3E FF ok",
                       "usb-read 17 3E FF ok",         "smbus-read 2D 3D C3 ok",
                       "smbus-read 2D 3D C3 ok",       "usb-read 2D 3D C3 ok",
                       "usb-read 2D 3D C3 ok"}
        << QStringList{"An XFC5243 was found at:2Dh, on the SMBus" + Blanks + "SMBus2D",
                       "An XFC5243 was found at:2Dh, on the USB" + Blanks + "USB2D"}
        << QList<int>{6, 12, 18, 24, 30, 36, 42, 48, 54, 60, 66, 0} << 2;
    QTest::newRow("XFC5245 at 2E over USB: three reads of 0x3D")
        << ChipModel::XFC5245 << 0x2E << false << true << QStringList{}
        << QStringList{"An XFC5245 was found at:2Eh, on the USB" + Blanks + "USB2E"} << oneMedium << 2;
    QTest::newRow("XFC5244 at 2E over USB: four reads of 0x3D")
        << ChipModel::XFC5244 << 0x2E << false << true << QStringList{}
        << QStringList{"An XFC5244 was found at:2Eh, on the USB" + Blanks + "USB2E"} << oneMedium << 2;
}

void TstSearch::search() {
    QFETCH(ChipModel, model);
    QFETCH(int, address);
    QFETCH(bool, smbus);
    QFETCH(bool, usb);
    QFETCH(QStringList, trace);
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, progress);
    QFETCH(int, commsType);
    bench(model, static_cast<uint8_t>(address));
    // Gives the two micro bytes distinct values, so that a swap of their order would show up in
    // the trace and in HeaterControl.
    m_bench->board().setMicro(0x01, 0x82);
    const Started p = startProgram();
    InitForm* w = p.wizard;

    auto* bar = get<QProgressBar>(w, "SearchProgress");
    QList<int> values;
    int maximum = 0;
    bool buttonsOffWhileSearching = true;
    bool hourglass = true;
    // Samples the wizard from inside the search, since by the time runSearch() returns the buttons
    // and the cursor are back to normal. The step to 0 is recorded but not sampled, as it marks
    // the end of the search. The two flags start out true, so it is the comparison of the recorded
    // values that proves this code ran at all.
    connect(bar, &QProgressBar::valueChanged, bar, [&](int v) {
        values << v;
        if (v == 0)
            return;
        maximum = bar->maximum();
        for (const char* b : {"CancelCMD", "BackCMD", "NextCMD", "FinishCMD"})
            buttonsOffWhileSearching &= !enabled(w, b);
        hourglass &=
            QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    });
    runSearch(w, smbus, usb);

    if (!trace.isEmpty())
        QCOMPARE(m_bench->board().trace(), trace);
    else
        QCOMPARE(m_bench->board().trace().filter(" 3D ").size(), model == ChipModel::XFC5245 ? 3 : 4);
    // The global scope is named because the fetched column "lines" hides the helper of the same
    // name.
    QCOMPARE(::lines(w), lines);
    QCOMPARE(values, progress);
    QCOMPARE(maximum, smbus && usb ? 66 : 33);
    QVERIFY(buttonsOffWhileSearching);
    QVERIFY(hourglass);
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(w->CurrentPanel(), 4);
    QCOMPARE(get<QListWidget>(w, "SearchResultsLIST")->currentRow(), 0);
    QCOMPARE(text(w, "SearchResultsLBL"), "Please select one of the XFC5231/2s found above.");
    QCOMPARE(text(w, "SearchInsLBL"), "Click 'Finish' to Continue");
    QVERIFY(enabled(w, "FinishCMD"));
    QCOMPARE(w->focusWidget(), get(w, "FinishCMD"));
    QCOMPARE(Chip().CommsType, commsType);
    if (usb) {
        // Expected even in the row whose chip sits at 0x2D: a search over USB leaves this address
        // at 0x2E and does not move it to the chip it found.
        QCOMPARE(Chip().DeviceAddress, 0x2E);
        QCOMPARE(Chip().HeaterControl, (std::array<uint8_t, 2>{0x01, 0x82})); // the values read
    }
    QVERIFY(m_bench->messages().boxes().isEmpty());
}

void TstSearch::nothingFoundOverUsb() {
    // 0x30 is not among the candidates, so nobody answers. The trace then ends after the first six
    // reads: the second pass is made only when the first one finds a chip.
    bench(ChipModel::XFC5246, 0x30);
    const Started p = startProgram();
    InitForm* w = p.wizard;
    runSearch(w, false, true);
    QCOMPARE(m_bench->board().trace(),
             (QStringList{"usb-micro-read 00 00 00 ok", "usb-micro-write 00 00 3030 ok",
                          "usb-read 5C 3E FF ok", "usb-read 58 3E FF ok", "usb-read 5A 3E FF ok",
                          "usb-read 2C 3E FF ok", "usb-read 2D 3E FF ok", "usb-read 2E 3E FF ok"}));
    // Stays 0, the SMBus value, as USB is taken over as the medium only when a chip was found
    // there.
    QCOMPARE(Chip().CommsType, 0);
    QCOMPARE(Chip().DeviceAddress, 0x2E);
    QVERIFY(lines(w).isEmpty());
    QVERIFY(w->ResultAddresses().isEmpty());
    QCOMPARE(text(w, "SearchResultsLBL"),
             "Sorry, no XFC5231/2s were found. Please check all connections and try again");
    QCOMPARE(text(w, "SearchInsLBL"), "Click Back to continue...");
    QVERIFY(!enabled(w, "FinishCMD") && enabled(w, "BackCMD") && !enabled(w, "NextCMD"));
    QCOMPARE(w->focusWidget(), get(w, "BackCMD"));
    QCOMPARE(get<QProgressBar>(w, "SearchProgress")->value(), 0);
    QVERIFY(m_bench->messages().boxes().isEmpty());
    // Skip still works.
    click(w, "SkipCMD");
    QVERIFY(p.main->isVisible());
    // The wizard is deleted later, from the event loop, so this has to wait instead of checking at
    // once.
    QTRY_VERIFY(p.wizard.isNull());
}

// A fault entry names an operation, then optionally an address, a register and which occurrence is
// to fail: "smbus-read@2C:3E#1" hits the first read of register 0x3E at 0x2C. An address where
// nobody answers is no error and shows no box, while a failed transfer is reported and leaves the
// chip at 0x2E listed.
void TstSearch::smbusSearchErrors_data() {
    QTest::addColumn<QString>("faults");
    QTest::addColumn<bool>("noObject");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<int>("found");
    QTest::newRow("nobody answers at the empty addresses") << "" << false << QStringList{} << 1;
    QTest::newRow("a failed transfer") << "smbus-read@2C:3E#1" << false
                                       << QStringList{"Error:-2147220991, SMBus transfer to address 2Ch, "
                                                      "register 3Eh failed"}
                                       << 1;
    QTest::newRow("the SMBus object cannot be created")
        << "" << true << QStringList{"Error:429, ActiveX component can't create object"} << 0;
}

void TstSearch::smbusSearchErrors() {
    QFETCH(QString, faults);
    QFETCH(bool, noObject);
    QFETCH(QStringList, boxes);
    QFETCH(int, found);
    bench();
    m_bench->board().faults().parse(faults);
    // An empty factory leaves nothing to create the bus object with. It must be set after bench()
    // and before the search first asks for that object.
    if (noObject)
        SystemSMBusController::setFactory({});
    const Started p = startProgram();
    runSearch(p.wizard, true, false);
    QCOMPARE(m_bench->messages().texts(), boxes);
    for (const auto& box : m_bench->messages().boxes())
        QCOMPARE(box.title, "InitFrm, Search SMBus");
    QCOMPARE(p.wizard->SMBusFound().size(), found);
    QCOMPARE(lines(p.wizard).size(), found);
}

void TstSearch::chipAtSharedProbeAddressListedOnce() {
    // Candidates 0x2C and 0x2D both probe 0x16.
    bench(ChipModel::XFC5243, 0x16);
    const Started p = startProgram();
    runSearch(p.wizard, true, false);
    // The chip really answers twice, so the single entry checked next comes from dropping the
    // duplicate and not from reading less.
    QCOMPARE(m_bench->board().trace().filter("smbus-read 16 3E D5 ok").size(), 2);
    QCOMPARE(p.wizard->SMBusFound(), QList<uint8_t>{0x16});
    QCOMPARE(lines(p.wizard), QStringList{"An XFC5243 was found at:16h, on the SMBus" + Blanks + "SMBus16"});

    // Over the adapter a chip there is found only when another one answers the first pass.
    click(p.wizard, "BackCMD");
    USBFunctions::setBackend(std::make_shared<TwoChipAdapter>());
    chooseMedia(p.wizard, false, true);
    click(p.wizard, "NextCMD");
    // 0x16 is not a first-pass address. The chip at 0x2E answers there and so brings on the second
    // pass, which reaches 0x16; the XFC5243 used above, alone at 0x16, would not be found over the
    // adapter.
    QCOMPARE(p.wizard->USBFound(), (QList<uint8_t>{0x2E, 0x16}));
    QCOMPARE(lines(p.wizard), (QStringList{"An XFC5231/2 was found at:2Eh, on the USB" + Blanks + "USB2E",
                                           "An XFC5231/2 was found at:16h, on the USB" + Blanks + "USB16"}));
    QCOMPARE(p.wizard->ResultAddresses(), (QList<uint8_t>{0x2E, 0x16}));
}

// Expected values follow from setting bits 4 and 5 (0x30) in each byte: 0x05 becomes 0x35 and 0x42
// becomes 0x72. HeaterControl keeps the bytes as read, without those bits.
void TstSearch::heaterControl_data() {
    QTest::addColumn<QString>("faults");
    QTest::addColumn<QStringList>("microTrace");
    QTest::addColumn<QList<int>>("heater");
    QTest::newRow("read and written back with bits 4 and 5")
        << "" << QStringList{"usb-micro-read 00 00 0542 ok", "usb-micro-write 00 00 3572 ok"}
        << QList<int>{0x05, 0x42};
    QTest::newRow("a failed read writes nothing")
        << "usb-micro-read" << QStringList{"usb-micro-read 00 00 0542 fail"} << QList<int>{0x11, 0x22};
}

void TstSearch::heaterControl() {
    QFETCH(QString, faults);
    QFETCH(QStringList, microTrace);
    QFETCH(QList<int>, heater);
    bench();
    m_bench->board().setMicro(0x05, 0x42);
    m_bench->board().faults().parse(faults);
    // Marker values that differ from the board's, so that a failed read can be seen to leave
    // HeaterControl alone.
    Chip().HeaterControl = {0x11, 0x22};
    const Started p = startProgram();
    runSearch(p.wizard, false, true);
    QCOMPARE(m_bench->board().trace().filter("micro"), microTrace);
    QCOMPARE(Chip().HeaterControl, (std::array<uint8_t, 2>{uint8_t(heater[0]), uint8_t(heater[1])}));
    QCOMPARE(lines(p.wizard).size(), 1); // the search goes on
}

void TstSearch::modelTextReadFails() {
    // Each comparison reads the register anew: the first read failing loses the XFC5246's match.
    bench(ChipModel::XFC5246);
    m_bench->board().faults().parse("smbus-read@2E:3D#1");
    const Started p = startProgram();
    runSearch(p.wizard, true, false);
    // The failed first read counts as no match for XFC5246. The other three reads succeed with C6,
    // which is neither C3, C5 nor C4, so the entry falls through to the joint name.
    QCOMPARE(m_bench->board().trace().filter(" 3D ").size(), 4);
    QCOMPARE(lines(p.wizard),
             QStringList{"An XFC5231/2 was found at:2Eh, on the SMBus" + Blanks + "SMBus2E"});
    QCOMPARE(m_bench->messages().texts(),
             QStringList{"Error:-2147220991, SMBus transfer to address 2Eh, register 3Dh failed"});
    QCOMPARE(m_bench->messages().boxes().first().title, "InitFrm, Update search window");
}

// Builds the USB trace of Finish from parts and derives the SMBus trace from it, which states that
// both media make the same chip requests in the same order.
void TstSearch::finish_data() {
    QTest::addColumn<ChipModel>("model");
    QTest::addColumn<bool>("smbus");
    QTest::addColumn<QStringList>("trace");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("caption");

    const QStringList before = {"usb-switch-write 4A 00 09 ok", "usb-switch-read 4A 00 09 ok",
                                "usb-read 2E 41 00 ok", "usb-read 2E 42 00 ok"};
    const QString range = "usb-read 2E 7C 00 ok";
    // The number of reads is the model's place in the comparison order: XFC5246, XFC5243, XFC5245,
    // XFC5244. The two older models match none of them and so cost all four reads.
    const auto reads = [](const char* value, int n) {
        QStringList out;
        for (int i = 0; i < n; ++i)
            out << QString("usb-read 2E 3D %1 ok").arg(value);
        return out;
    };
    // XFC5231 and XFC5232 are told apart by writing: save 0x43, write 0xFF, read back, restore.
    // The read-back shows which bit does not stick: 0x7F lacks bit 7 and belongs to the XFC5231,
    // 0xDF lacks bit 5 and belongs to the XFC5232.
    const auto probe = [](const char* back) {
        return QStringList{"usb-read 2E 43 15 ok", "usb-write 2E 43 FF ok",
                           QString("usb-read 2E 43 %1 ok").arg(back), "usb-write 2E 43 15 ok",
                           "usb-read 2E 42 00 ok"};
    };
    struct Row {
        const char* name;
        ChipModel model;
        QStringList identification;
        const char* flag;
    };
    const QList<Row> rows = {
        {"XFC5246", ChipModel::XFC5246, reads("C6", 1), "5246"},
        {"XFC5243", ChipModel::XFC5243, reads("C3", 2), "5243"},
        {"XFC5245", ChipModel::XFC5245, reads("C5", 3), "5245"},
        {"XFC5244", ChipModel::XFC5244, reads("C4", 4), "5244"},
        {"XFC5231", ChipModel::XFC5231, reads("B1", 4) + probe("7F"), "5231"},
        {"XFC5232", ChipModel::XFC5232, reads("B2", 4) + probe("DF"), "5232"},
    };
    for (const Row& r : rows) {
        const QStringList usbTrace = before + r.identification + QStringList{range};
        const QString caption = QString("XFC%1 Evaluation Software").arg(r.flag);
        // The tag may come from a temporary string, because newRow() keeps its own copy.
        QTest::newRow(qPrintable(QString("%1 over USB").arg(r.name)))
            << r.model << false << usbTrace << QString(r.flag) << caption;
        QTest::newRow(qPrintable(QString("%1 over the SMBus").arg(r.name)))
            << r.model << true << overSMBus(usbTrace) << QString(r.flag) << caption;
    }
}

void TstSearch::finish() {
    QFETCH(ChipModel, model);
    QFETCH(bool, smbus);
    QFETCH(QStringList, trace);
    QFETCH(QString, flag);
    QFETCH(QString, caption);
    bench(model);
    const Started p = startProgram();
    runSearch(p.wizard, smbus, !smbus);
    // Drops the transfers of the search, so that the comparison below covers Finish alone.
    m_bench->board().clearTrace();
    click(p.wizard, "FinishCMD");

    QCOMPARE(m_bench->board().trace(), trace);
    QCOMPARE(flags(), QStringList{flag});
    QCOMPARE(p.main->windowTitle(), caption);
    QVERIFY(p.main->isVisible());
    QTRY_VERIFY(p.wizard.isNull());
    QCOMPARE(Chip().CommsType, smbus ? 0 : 2);
    QCOMPARE(Chip().DeviceAddress, 0x2E);
    QCOMPARE(Chip().DeviceAddr, 0x2E);
    QCOMPARE(p.main->addressList()->currentText(), "2E");
    QCOMPARE(m_bench->board().reg(0x43), 0x15); // the probe put the old value back
    QVERIFY(p.main->commsManager()->isActive());
    // Polling is slower over the SMBus, at 50 ms, than over the adapter, at 30 ms.
    QCOMPARE(p.main->commsManager()->interval(), smbus ? 50 : 30);
    QCOMPARE(p.main->toolbarButton(6)->isEnabled(), !smbus);
    QCOMPARE(p.main->toolbarButton(7)->isEnabled(), !smbus);
    QCOMPARE(p.main->toolbarButton(6)->objectName(), "Diags");
    // For XFC5245 and XFC5246 the extended temperature objects receive numbers: 2 for internal, 1
    // and 3 for the two external ones. For the other models they stay at 0.
    const bool secondFamily = flag == "5245" || flag == "5246";
    QCOMPARE(IntTempEx().TempNumber(), secondFamily ? 2 : 0);
    QCOMPARE(ExtTemp1Ex().TempNumber(), secondFamily ? 1 : 0);
    QCOMPARE(ExtTemp2Ex().TempNumber(), secondFamily ? 3 : 0);
    QCOMPARE(IntTemp().ValueAddress(), 0x26); // the feature objects are set up
    QVERIFY(m_bench->messages().boxes().isEmpty());
    QCOMPARE(m_bench->messages().ends(), 0); // unloading the wizard after Finish ends nothing
}

// Two reads of 0x43 can fail. If the first fails, the old value is unknown and nothing may be
// written; if the second fails, 0xFF is already in the register and 0x15 must still go back. In
// both cases the range read of 0x7C follows.
void TstSearch::probeFailures_data() {
    QTest::addColumn<bool>("smbus");
    QTest::addColumn<QString>("faults");
    QTest::addColumn<int>("failNthProbeRead"); // 0: none
    QTest::addColumn<QStringList>("probe");    // the trace after the four reads of 0x3D
    QTest::addColumn<QStringList>("boxes");

    const QString usbError = "Error:-2147220990, USB adapter request to address 2Eh, register 43h failed";
    const QString smbusError = "Error:-2147220991, SMBus transfer to address 2Eh, register 43h failed";
    QTest::newRow("saved value read cancelled: nothing written")
        << false << "usb-read@2E:43#1" << 0 << QStringList{"usb-read 2E 43 FF fail", "usb-read 2E 7C 00 ok"}
        << QStringList{"USB Vendor Request Error, close software?", usbError};
    QTest::newRow("saved value read error: nothing written")
        << true << "smbus-read@2E:43#1" << 0
        << QStringList{"smbus-read 2E 43 FF fail", "smbus-read 2E 7C 00 ok"} << QStringList{smbusError};
    QTest::newRow("read-back cancelled: old value restored")
        << false << "" << 2
        << QStringList{"usb-read 2E 43 15 ok", "usb-write 2E 43 FF ok", "usb-write 2E 43 15 ok",
                       "usb-read 2E 7C 00 ok"}
        << QStringList{"USB Vendor Request Error, close software?", usbError};
    QTest::newRow("read-back error: old value restored")
        << true << "" << 2
        << QStringList{"smbus-read 2E 43 15 ok", "smbus-write 2E 43 FF ok", "smbus-write 2E 43 15 ok",
                       "smbus-read 2E 7C 00 ok"}
        << QStringList{smbusError};
}

void TstSearch::probeFailures() {
    QFETCH(bool, smbus);
    QFETCH(QString, faults);
    QFETCH(int, failNthProbeRead);
    QFETCH(QStringList, probe);
    QFETCH(QStringList, boxes);
    // An XFC5231: being called an XFC5232 shows that the probe failed.
    bench(ChipModel::XFC5231);
    const Started p = startProgram();
    runSearch(p.wizard, smbus, !smbus);
    m_bench->board().clearTrace();
    // Set only after the search, so the faults strike during Finish.
    m_bench->board().faults().parse(faults);
    if (failNthProbeRead && smbus) {
        auto bus = std::make_shared<FlakySMBus>(m_bench->boardPtr(), 0x43, failNthProbeRead);
        // The lambda holds the bus itself, so each controller built from it shares one read
        // counter. The search has already used the SMBus, which is why the change of factory is
        // followed by a reset.
        SystemSMBusController::setFactory([bus] { return std::make_unique<SystemSMBusController>(bus); });
        resetSystemSMBus();
    } else if (failNthProbeRead) {
        USBFunctions::setBackend(std::make_shared<FlakyAdapter>(m_bench->boardPtr(), 0x43, failNthProbeRead));
    }
    // Has to be queued before the click, since the box is answered while Finish is still running.
    m_bench->messages().answer(winui::MsgResult::Cancel); // to the adapter's error box, if any
    click(p.wizard, "FinishCMD");

    QStringList trace = m_bench->board().trace();
    QCOMPARE(trace.filter(" 3D ").size(), 4);
    // Cuts off everything before the first access to register 0x43. indexOf() wants the pattern to
    // match the whole entry, hence the wildcards at both ends.
    trace.erase(trace.begin(), trace.begin() + trace.indexOf(QRegularExpression(".* 43 .*")));
    QCOMPARE(trace, probe);
    QCOMPARE(m_bench->board().reg(0x43), 0x15);
    QCOMPARE(m_bench->messages().texts(), boxes);
    QCOMPARE(m_bench->messages().boxes().last().title, "InitFrm, Finish");
    QCOMPARE(flags(), QStringList{"5232"});
    QCOMPARE(p.main->windowTitle(), "XFC5232 Evaluation Software");
    QVERIFY(p.main->commsManager()->isActive()); // Finish carries on
    QCOMPARE(m_bench->messages().ends(), 0);
}

void TstSearch::chipSilentAtFinish() {
    bench(ChipModel::XFC5246);
    const Started p = startProgram();
    runSearch(p.wizard, true, false);
    m_bench->board().clearTrace();
    // Both entries lack a register and a count, so each read and write at 0x2E fails from here on.
    m_bench->board().faults().parse("smbus-read@2E,smbus-write@2E");
    click(p.wizard, "FinishCMD");
    // The status read ends the main window's part; every identification read fails; nothing is written.
    QCOMPARE(m_bench->board().trace(),
             (QStringList{"smbus-read 2E 41 FF fail", "smbus-read 2E 3D FF fail", "smbus-read 2E 3D FF fail",
                          "smbus-read 2E 3D FF fail", "smbus-read 2E 3D FF fail", "smbus-read 2E 43 FF fail",
                          "smbus-read 2E 7C FF fail"}));
    // Only the failed read of 0x43 is reported. The failures at 0x41, 0x3D and 0x7C pass without a
    // box, in contrast to the results list, where a failed read of 0x3D is shown. With no model
    // matched and the probe failed, the XFC5246 ends up flagged as an XFC5232.
    QCOMPARE(m_bench->messages().boxes().size(), 1);
    QCOMPARE(m_bench->messages().boxes().first().title, "InitFrm, Finish");
    QCOMPARE(m_bench->messages().boxes().first().text,
             "Error:-2147220991, SMBus transfer to address 2Eh, register 43h failed");
    QCOMPARE(flags(), QStringList{"5232"});
    QCOMPARE(p.main->addressList()->currentIndex(), -1);
    QCOMPARE(IntTemp().ValueAddress(), 0x26);
    QCOMPARE(p.main->commsManager()->interval(), 50);
    QVERIFY(p.main->commsManager()->isActive());
}

// Skip opens the main window without touching the chip: no model flag, no polling and no set-up of
// the feature objects. Medium and address keep what the search left, so CommsType is still 2.
void TstSearch::skip() {
    bench(ChipModel::XFC5246);
    const Started p = startProgram();
    runSearch(p.wizard, false, true);
    m_bench->board().clearTrace();
    click(p.wizard, "SkipCMD");
    QVERIFY(m_bench->board().trace().isEmpty());
    QVERIFY(p.main->isVisible());
    QCOMPARE(p.main->windowTitle(), "XFC5231/2 Evaluation Software");
    QVERIFY(flags().isEmpty());
    QVERIFY(!p.main->commsManager()->isActive());
    QCOMPARE(p.main->addressList()->currentIndex(), -1);
    QVERIFY(p.main->toolbarButton(6)->isEnabled());
    QCOMPARE(Chip().CommsType, 2);
    QCOMPARE(Chip().DeviceAddress, 0x2E);
    QCOMPARE(IntTemp().ValueAddress(), 0); // never set up
    QCOMPARE(V12().MaxVoltage(), 0.0);
    QTRY_VERIFY(p.wizard.isNull());
    QCOMPARE(m_bench->messages().ends(), 0);
}

// The panel column chooses both the route and the expected position: 1 needs no click, 2 needs one
// Next, and 4 needs a full search.
void TstSearch::endingBeforeFinish_data() {
    QTest::addColumn<int>("panel");
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Cancel on the welcome panel") << 1 << false;
    QTest::newRow("Cancel on the results") << 4 << false;
    QTest::newRow("close box on the medium panel") << 2 << true;
    QTest::newRow("close box on the results") << 4 << true;
}

void TstSearch::endingBeforeFinish() {
    QFETCH(int, panel);
    QFETCH(bool, closeBox);
    bench();
    const Started p = startProgram();
    // A guarded copy, because the main window is deleted here and the plain pointer in Started
    // would be left dangling.
    QPointer<FrmMain> main = p.main;
    if (panel == 2)
        click(p.wizard, "NextCMD");
    if (panel == 4)
        runSearch(p.wizard, false, true);
    QCOMPARE(p.wizard->CurrentPanel(), panel);
    if (closeBox)
        p.wizard->close();
    else
        click(p.wizard, "CancelCMD");
    // Exactly one request to end the program, whether by button or close box. After Finish or
    // Skip, closing the same wizard makes none.
    QCOMPARE(m_bench->messages().ends(), 1);
    // The main window went the way of any close: its place is stored.
    QVERIFY(winui::getSetting(FrmMain::SettingsApp, FrmMain::SettingsSection, "MainLeft") != QString());
    QTRY_VERIFY(main.isNull());
    QTRY_VERIFY(p.wizard.isNull());
}

// The models fall into two groups: XFC5232, XFC5244 and XFC5246 have the extra voltage inputs, the
// others do not.
void TstSearch::deviceObjects_data() {
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("extraVoltages");
    for (const char* f : {"5231", "5243", "5245"})
        QTest::newRow(f) << QString(f) << false;
    for (const char* f : {"5232", "5244", "5246"})
        QTest::newRow(f) << QString(f) << true;
}

void TstSearch::deviceObjects() {
    QFETCH(QString, flag);
    QFETCH(bool, extraVoltages);
    bench();
    // No wizard runs in this test, so medium and model are set by hand before the objects are
    // initialised.
    m_bench->useUsb();
    setChipModel(flag);
    m_bench->board().setReg(0x7C, 0x00); // bit 0 clear: the offset-64 coding
    // Checked beforehand so that the true value after initialisation must come from the read of
    // 0x7C.
    QVERIFY(!ExtendedTempRange());

    InitialiseDeviceObjects();
    QCOMPARE(m_bench->board().trace(), QStringList{"usb-read 2E 7C 00 ok"});
    QVERIFY(ExtendedTempRange());
    QCOMPARE(Fan4().FanNumber(), 4);
    QCOMPARE(Fan4().PWM().FanNumber(), 4);
    QCOMPARE(Fan4().Acoustics().FanNumber(), 4);
    QCOMPARE(Fan2().LowByteAddressPointer(), 0x2A);
    QCOMPARE(Fan2().HighByteLimitAddressPointer(), 0x57);
    QCOMPARE(ExtTemp1().ValueAddress(), 0x25);
    QCOMPARE(ExtTemp2().LowLimitAddress(), 0x52);
    QCOMPARE(IntTemp().HighLimitAddress(), 0x51);
    QCOMPARE(Vcc().ValueAddrPtr(), 0x22);
    QCOMPARE(Vcc().MaxVoltage(), 0.0171 * 255);
    QCOMPARE(Vccp().MinVoltage(), 0.0117);
    QCOMPARE(Vccp().HighLimitPtr(), 0x47);
    // Without the extra inputs, V25, V5 and V12 are left unset and keep zero pointers and limits.
    QCOMPARE(V25().LowLimitPtr(), extraVoltages ? 0x44 : 0);
    QCOMPARE(V5().MinVoltage(), extraVoltages ? 0.026 : 0.0);
    QCOMPARE(V12().MaxVoltage(), extraVoltages ? 15.9843 : 0.0);
    QCOMPARE(V12().ValueAddrPtr(), extraVoltages ? 0x24 : 0);
}

void TstSearch::deviceObjectsAfterFailedRangeRead() {
    bench();
    m_bench->useSMBus();
    Chip().setModel(ChipModel::XFC5232);
    // With this register unreadable the range flag stays false, but the set-up goes on:
    // temperatures and, for the XFC5232, the extra voltages still get their addresses, and no box
    // appears.
    m_bench->board().faults().parse("smbus-read@2E:7C");
    InitialiseDeviceObjects();
    QVERIFY(!ExtendedTempRange());
    QCOMPARE(IntTemp().LowLimitAddress(), 0x50);
    QCOMPARE(V12().HighLimitPtr(), 0x4D);
    QVERIFY(m_bench->messages().boxes().isEmpty());
}

// Covers each model on both media with the backends the program installs for itself, in place of
// those of the bench.
void TstSearch::nextNextFinish_data() {
    QTest::addColumn<ChipModel>("model");
    QTest::addColumn<bool>("smbus");
    for (ChipModel m : {ChipModel::XFC5231, ChipModel::XFC5232, ChipModel::XFC5243, ChipModel::XFC5244,
                        ChipModel::XFC5245, ChipModel::XFC5246}) {
        QTest::newRow(qPrintable(evalboard::modelName(m) + " over USB")) << m << false;
        QTest::newRow(qPrintable(evalboard::modelName(m) + " over the SMBus")) << m << true;
    }
}

void TstSearch::nextNextFinish() {
    QFETCH(ChipModel, model);
    QFETCH(bool, smbus);
    bench(); // scripted boxes and program end; the program's own board replaces its board
    BackendOptions options;
    options.simModel = model;
    // Has to come after bench(), or the bench's own board would take the place of this one.
    const auto board = installBackends(options);
    board->setTraceInMemory(true); // the program's board keeps none
    const Started p = startProgram();
    click(p.wizard, "NextCMD");
    // Only the SMBus rows change the boxes; USB is ticked by default, so plain Next, Next, Finish
    // takes that route.
    if (smbus)
        chooseMedia(p.wizard, true, false);
    click(p.wizard, "NextCMD");
    click(p.wizard, "FinishCMD");
    QVERIFY(p.main->isVisible());
    QCOMPARE(p.main->windowTitle(), evalboard::modelName(model) + " Evaluation Software");
    QCOMPARE(p.main->commsManager()->interval(), smbus ? 50 : 30);
    // The filters cannot be confused, as neither "usb-" nor "smbus-" contains the other. Together
    // the two checks show that all traffic went over the chosen medium and that there was some.
    QVERIFY(board->trace().filter(smbus ? "usb-" : "smbus-").isEmpty());
    QVERIFY(!board->trace().filter(smbus ? "smbus-" : "usb-").isEmpty());
    QTRY_VERIFY(p.wizard.isNull());
    QVERIFY(m_bench->messages().boxes().isEmpty());
}

// Measures what the polling main window costs while nobody uses it, with the board driven in real
// time.
void TstSearch::idleCpuAfterFinish() {
    bench();
    const auto board = installBackends(BackendOptions{});
    evalboard::RealTimeDriver clock(board);
    clock.start();
    const Started p = startProgram();
    runSearch(p.wizard, false, true);
    click(p.wizard, "FinishCMD");
    QVERIFY(p.main->commsManager()->isActive());

    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("XFC_IDLE_SECONDS", &ok);
    // Two seconds unless the environment variable holds a positive number; text, zero and negative
    // values fall back to the default.
    const int ms = (ok && seconds > 0 ? seconds : 2) * 1000;
    const double cpuBefore = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QEventLoop idle;
    QTimer::singleShot(ms, &idle, &QEventLoop::quit);
    // A nested event loop keeps the polling timer firing during the wait. A plain sleep would stop
    // it and measure nothing.
    idle.exec();
    // Divides by the time that really passed, not by the planned wait. For example, 0.1 s of CPU
    // over 2 s is 5 percent of one core.
    const double percent =
        100.0 * (processCpuSeconds() - cpuBefore) / (static_cast<double>(wall.elapsed()) / 1000.0);
    qInfo("idle CPU with the 30 ms polling timer: %.2f%% over %.1f s", percent,
          static_cast<double>(wall.elapsed()) / 1000.0);
    QVERIFY2(percent < 20.0, qPrintable(QString::number(percent)));
}

int main(int argc, char** argv) {
    // The settings store of this test lives in a folder of its own.
    QTemporaryDir config;
    // Set before QApplication and the first QSettings exist, so that the settings path is resolved
    // inside this folder; a hand-written main makes this order possible. The folder object is
    // declared first and therefore removed last, after the application is gone.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    TstSearch test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_search.moc"
