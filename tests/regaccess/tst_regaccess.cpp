/*
 * Drives the register access window inside a whole main window on a simulated board, and judges it
 * by the control's properties, the board's trace of bus requests and the message boxes shown.
 * Clicking a register node transfers nothing: it describes the register to the control and posts a
 * read by raising Flag. The main window serves that request later, from its polling timer or
 * through a direct call, while a click on a bit digit transfers within the click itself. The chip
 * model is set before the window opens, because the tree is built from it.
 */
#include "app/frmmain.h"
#include "app/program.h"
#include "app/routing.h"
#include "bus/chipstate.h"
#include "model/globals.h"
#include "platform/controlmodel/automation.h"
#include "platform/controlmodel/control.h"
#include "platform/controlmodel/dispatch.h"
#include "platform/winui/twips.h"
#include "regaccess/controlport.h"
#include "regaccess/readwriteform.h"
#include "regaccess/registertree.h"
#include "regmaps/registermap.h"
#include "shell/hostports.h"
#include "shell/startupstate.h"
#include "tests/support/windowbench.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QtTest>
#include <bitset>

using regaccess::ReadWriteForm;
using regaccess::RegisterTree;
using winui::twipsToPixels;

namespace {

// The quoted values hold blue in the highest of three bytes and red in the lowest, the reverse of
// QColor's argument order, so &H00C00000 is a blue. Digits are Normal when they agree with the
// chip, and Marked when a clicked bit was not confirmed by reading it back.
const QColor Normal(0, 0, 0xC0); // &H00C00000
const QColor Marked(0xC0, 0, 0); // &H000000C0
const QColor Red(0xFF, 0, 0);

// With the chart shown, the control's RegisterDetails text starts with this character; without the
// chart it is left out.
const QString CR = QStringLiteral("\r");
const QString TestNote =
    QStringLiteral(". Note: This is a test register and should not be modified in any way.");

// Sets the flag of one chip model ("31", "32", "43", "44", "45", "46"), or none ("").
void setModel(const QString& model) {
    setChipModel(model);
}

// Fills the list up to 16 texts, one for each bit of the control. Entries above the given ones get
// their own number if high is null and the fixed text otherwise: eight names with "Bit 4" make
// bits 8 to 15 all read "Bit 4".
QStringList bitTexts(std::initializer_list<const char*> low, const QString& high = QString()) {
    QStringList t;
    for (const char* s : low)
        t << QString::fromLatin1(s);
    for (int k = static_cast<int>(t.size()); k < 16; ++k)
        t << (high.isNull() ? QStringLiteral("Bit %1").arg(k) : high);
    return t;
}

QStringList defaultBits(int ownCount, const QString& rest) {
    QStringList t;
    for (int k = 0; k < 16; ++k)
        t << (k < ownCount ? QStringLiteral("Bit %1").arg(k) : rest);
    return t;
}

} // namespace

class TstRegAccess : public QObject {
    Q_OBJECT

private:
    // Rebuilt by init() for every test row and released by cleanup(), so pointers obtained through
    // loaded() or child() must not be kept beyond a row.
    std::unique_ptr<WindowBench> m_bench;

    FrmMain& main() { return m_bench->main(); }
    ReadWriteForm* loaded() { return m_bench->loaded<ReadWriteForm>(); }
    // Opens the window as the menu item does; the trace starts empty afterwards.
    ReadWriteForm* open() {
        ReadWriteForm* w = m_bench->openByMenu<ReadWriteForm>("mnuRegAccess");
        // Loading the window reads register 7Ch once; that line is dropped here so that a test
        // sees just its own requests.
        if (w)
            m_bench->board().clearTrace();
        return w;
    }
    cm::Dispatch ctl() { return cm::Dispatch(loaded()->regInfo()); }
    QVariant get(const char* name) { return ctl().get(name); }
    void set(const char* name, const QVariant& v) { ctl().set(name, v); }
    QStringList trace() const { return m_bench->trace(); }
    // Serves a posted request at once, without the timer, so a test decides exactly when the
    // polling step takes place.
    void tick() { main().ServiceRegisterAccessRequest(); }

    // A click on a node, as the user makes it.
    void clickNode(const QString& key) {
        RegisterTree* tree = loaded()->tree();
        QTreeWidgetItem* item = tree->node(key);
        // QVERIFY returns from this helper only: a missing node marks the test as failed, but the
        // calling test runs on.
        QVERIFY2(item, qPrintable(key));
        // Scrolling to the item also opens collapsed folders above it; without that the item has
        // no valid rectangle to click. The rectangle is in viewport coordinates, so the click goes
        // to the viewport and not to the tree widget.
        tree->scrollToItem(item);
        const QRect r = tree->visualItemRect(item);
        QVERIFY2(r.isValid(), qPrintable(key));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Ends the program if the name is unknown, since QVERIFY cannot be used in a function that
    // returns a value and callers use the pointer without a check.
    template <class T = QWidget> T* child(const QString& name) {
        T* w = loaded()->regInfo()->findChild<T*>(name);
        if (!w)
            qFatal("no child %s", qPrintable(name));
        return w;
    }
    // The control has two sets of digits: bit0 and so on for the 8-bit layout, Bit0LBL and so on
    // for the 16-bit one.
    QLabel* digit(int k, bool wide = false) {
        return child<QLabel>(wide ? QString("Bit%1LBL").arg(k) : QString("bit%1").arg(k));
    }
    // Reads from bit 7 down, so the string looks like the binary number: 0x05 gives "00000101".
    // colours() keeps the same order, which puts bit 3 at the fifth character, as in "nnnnmnnn".
    QString digits() {
        QString s;
        for (int k = 7; k >= 0; --k)
            s += digit(k)->text();
        return s;
    }
    QString colours() {
        QString s;
        for (int k = 7; k >= 0; --k) {
            const QColor c = digit(k)->palette().color(QPalette::WindowText);
            s += c == Normal ? 'n' : c == Marked ? 'm' : '?';
        }
        return s;
    }
    QStringList bitTextsOfControl() {
        QStringList t;
        for (int k = 0; k < 16; ++k)
            t << get(qPrintable(QString("Bit%1Text").arg(k))).toString();
        return t;
    }
    QStringList childKeys(const QString& key) {
        QStringList keys;
        QTreeWidgetItem* item = loaded()->tree()->node(key);
        for (int i = 0; item && i < item->childCount(); ++i)
            keys << RegisterTree::key(item->child(i));
        return keys;
    }
    int children(const QString& key) {
        QTreeWidgetItem* item = loaded()->tree()->node(key);
        return item ? item->childCount() : -1;
    }
    QMdiSubWindow* frame() { return qobject_cast<QMdiSubWindow*>(loaded()->parentWidget()); }
    // How far the tree sits below its designed top of 3840 twips, so as to start under the
    // control; the window's heights grow by as much.
    int treeShift() { return loaded()->tree()->y() - twipsToPixels(3840); }
    // Each term is rounded to pixels on its own. At 15 twips to a pixel the lowest height of 5000
    // twips is 333 and 4300 is 287, which leaves a tree of 46 pixels once the shift has cancelled
    // out.
    int treeHeightFor(int frameHeight) { return frameHeight - twipsToPixels(4300) - treeShift(); }
    // Loads a chip register through the tree and has the polling timer read it.
    void loadAndRead(const QString& key) {
        // After this the control shows a value read from the device and the trace is empty, which
        // is where the write and failure tests need to start.
        clickNode(key);
        tick();
        QVERIFY(!get("Flag").toBool());
        m_bench->board().clearTrace();
    }
    void confirm(const char* box, const QString& typed) {
        QLineEdit* t = child(box)->findChild<QLineEdit*>("TextBox");
        // Selecting the old text first makes the typing replace it. The Return key confirms the
        // entry and comes back only when the control has its answer or gives up, so the polling
        // timer must be running before this is called.
        t->selectAll();
        QTest::keyClicks(t, typed);
        QTest::keyClick(t, Qt::Key_Return);
    }

private slots:
    void init();
    void cleanup();

    void windowAndControl_data();
    void windowAndControl();
    void treeShape_data();
    void treeShape();
    void treeNodes_data();
    void treeNodes();
    void selection_data();
    void selection();
    void everyRegisterLoadsFromItsMap_data();
    void everyRegisterLoadsFromItsMap();
    void xfc5244UsesItsOwnMap();
    void deviceAddressReadAtEachLoad();
    void categoriesLoadNothing_data();
    void categoriesLoadNothing();
    void noModelLoadsNothing();
    void readThroughTimer_data();
    void readThroughTimer();
    void writeThroughTimer();
    void bitClickThroughEvent_data();
    void bitClickThroughEvent();
    void sixteenBitRequestTransfersNothing();
    void disabledUntilFirstLoad();
    void noTickWhileHandlerOnBus();
    void timerReadFailureStaysPending();
    void failedReadBackShowsLastRead();
    void failingWritesLeaveEntryUnconfirmed();
    void temperatureRangeAtLoad_data();
    void temperatureRangeAtLoad();
    void failingAutoReadAsksOnce();
    void closingHides_data();
    void closingHides();
    void resizeRules_data();
    void resizeRules();
    void minimisedWindowKeepsTree();
};

void TstRegAccess::init() {
    // On the adapter: no waits before transfers unless a test asks for the SMBus.
    m_bench = std::make_unique<WindowBench>();
}

void TstRegAccess::cleanup() {
    WindowBench::closeAllWindows();
    // Checked while the bench still exists: a port left registered would point into a window that
    // is gone.
    QVERIFY(Ports().registerAccess == nullptr); // the window took its port with it
    m_bench.reset();
}

void TstRegAccess::windowAndControl_data() {
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("menu item") << true;
    QTest::newRow("toolbar button") << false;
}

void TstRegAccess::windowAndControl() {
    QFETCH(bool, fromMenu);
    setModel("31");
    QVERIFY(!Startup().ServiceRegisterAccess);
    if (fromMenu)
        main().router().menuItem("mnuRegAccess");
    else
        main().router().toolbarButton("RegisterAccess");
    ReadWriteForm* w = loaded();
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QCOMPARE(w->objectName(), "ReadWriteForm");
    QCOMPARE(w->windowTitle(), "Register Access");
    QVERIFY(Startup().ServiceRegisterAccess);
    QCOMPARE(Ports().registerAccess, &w->port());

    // Inside the main window, at 60, 345 twips, held at 7480 twips wide.
    QVERIFY(frame());
    // At 15 twips to a pixel the position is 4, 23 and the width 498.67, rounded to 499. The
    // designed height of 8340 twips is 556 pixels and grows by the tree's shift of 4.
    QCOMPARE(frame()->pos(), QPoint(twipsToPixels(60), twipsToPixels(345)));
    QCOMPARE(frame()->width(), twipsToPixels(7480));
    QCOMPARE(w->height(), twipsToPixels(8340) + treeShift());
    QCOMPARE(w->tree()->height(), treeHeightFor(frame()->height()));
    // No maximise button, neither on the form nor on the frame it is shown in.
    QVERIFY(!(frame()->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(frame()->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(frame()->windowFlags() & Qt::WindowCloseButtonHint);

    cm::Control* c = w->regInfo();
    QCOMPARE(c->objectName(), "ZALRegInfo1");
    QCOMPARE(c->typeName(), "ZALRegInfo");
    // The placement is in twips. Its lower edge is 120 + 3780 = 3900, which is 60 twips below the
    // tree's designed top of 3840, and that overlap is the 4 pixels by which the tree moves down.
    QCOMPARE(c->placement(), QRect(0, 120, 7380, 3780));
    QCOMPARE(c->extenderToolTip(), "Change and view register settings here.");
    QVERIFY(!c->isEnabled()); // until the first register is loaded
    // The stored entries: every bit text "Bit 4", the compact arrangement with the chart.
    QCOMPARE(bitTextsOfControl(), defaultBits(0, "Bit 4"));
    QCOMPARE(get("ArrangeClump").toBool(), true);
    QCOMPARE(get("DisplayGraph").toBool(), true);
    QCOMPARE(get("Flag").toBool(), false);

    RegisterTree* tree = w->tree();
    QCOMPARE(tree->objectName(), "Registertree");
    QCOMPARE(tree->toolTip(), "Browse all registers and evaluation board devices.");
    // Right under the control, which reaches below the tree's designed top of 3840 twips, and
    // whole inside the window.
    QCOMPARE(tree->pos(), QPoint(0, c->geometry().bottom() + 1));
    // QRect::bottom() is the last row inside a rectangle, hence the + 1 above: the control covers
    // rows 8 to 259 and the tree starts at 260, which is 3900 twips.
    QCOMPARE(tree->y(), twipsToPixels(120 + 3780));
    QCOMPARE(tree->width(), twipsToPixels(7335));
    QVERIFY(w->rect().contains(tree->geometry()));
    auto* images = w->findChild<regaccess::ImageList*>("ImageList1");
    QVERIFY(images);
    QCOMPARE(images->count(), 4);
    QCOMPARE((QStringList{images->key(1), images->key(2), images->key(3), images->key(4)}),
             (QStringList{"Chip", "Desktop", "Folder", "ReadWrite"}));

    // Nothing went to the bus but the temperature coding's read of register 7Ch.
    QCOMPARE(trace(), QStringList{"usb-read 2E 7C 00 ok"});
}

void TstRegAccess::treeShape_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("total");
    // Each total is the sum of these five counts plus 13 further nodes: the 11 category keys,
    // among them the two switches, and the two test registers. For XFC5246 that is 91 + 34 + 24 +
    // 3 + 8 + 13 = 173.
    QTest::addColumn<QList<int>>("groups"); // By Register, Fan Control, Temperature, Status, Configuration
    QTest::newRow("XFC5246") << "46"
                             << "XFC5246" << 173 << QList<int>{91, 34, 24, 3, 8};
    QTest::newRow("XFC5245") << "45"
                             << "XFC5245" << 163 << QList<int>{81, 34, 24, 3, 8};
    QTest::newRow("XFC5243") << "43"
                             << "XFC5243" << 173 << QList<int>{84, 36, 29, 3, 8};
    QTest::newRow("XFC5231") << "31"
                             << "XFC5231" << 173 << QList<int>{84, 36, 29, 3, 8};
    QTest::newRow("XFC5232") << "32"
                             << "XFC5232" << 183 << QList<int>{94, 36, 29, 3, 8};
    // XFC5244 gets no tree of its own: its window shows the name and the counts of XFC5232, and so
    // does a window opened with no model set.
    QTest::newRow("XFC5244") << "44"
                             << "XFC5232" << 183 << QList<int>{94, 36, 29, 3, 8};
    QTest::newRow("no model") << ""
                              << "XFC5232" << 183 << QList<int>{94, 36, 29, 3, 8};
}

void TstRegAccess::treeShape() {
    QFETCH(QString, model);
    QFETCH(QString, name);
    QFETCH(int, total);
    QFETCH(QList<int>, groups);
    setModel(model);
    ReadWriteForm* w = open();
    RegisterTree* tree = w->tree();
    QCOMPARE(tree->nodeCount(), total);
    QCOMPARE(tree->topLevelItemCount(), 1);
    const QList<int> counted{children("ByRegister"), children("FanControl"), children("Temperature"),
                             children("Status"), children("Configuration")};
    QCOMPARE(counted, groups);
    QCOMPARE(childKeys("Eval Board"), (QStringList{name, "U3", "U4"}));
    QCOMPARE(childKeys(name), (QStringList{"ByRegister", "ByFunction", "TestRegisters"}));
    QCOMPARE(childKeys("ByFunction"), (QStringList{"FanControl", "Temperature", "Status", "Configuration"}));
    QCOMPARE(childKeys("TestRegisters"), (QStringList{"TestReg1126", "TestReg2127"}));
    QCOMPARE(tree->CategoryKeys(),
             (QStringList{"Eval Board", name, "ByRegister", "ByFunction", "TestRegisters", "Temperature",
                          "FanControl", "Configuration", "Status", "U3", "U4"}));
    // Root and model node open; no folder or group.
    QStringList expanded;
    for (QTreeWidgetItem* item : tree->nodes())
        if (item->isExpanded())
            expanded << RegisterTree::key(item);
    QCOMPARE(expanded, (QStringList{"Eval Board", name}));

    // By Register ascends by address; every register node's text starts with its own address.
    int last = -1;
    for (int i = 0; i < children("ByRegister"); ++i) {
        const QString text = tree->node("ByRegister")->child(i)->text(0);
        // The address is the hex text before the first h: "21h Vccp value" gives 0x21. Comparing
        // with a strict greater-than also rules out two entries for the same address.
        const int address = text.section('h', 0, 0).toInt(nullptr, 16);
        QVERIFY2(address > last && address >= 0x10, qPrintable(text));
        last = address;
    }
    for (QTreeWidgetItem* item : tree->nodes()) {
        const QString key = RegisterTree::key(item);
        if (tree->CategoryKeys().contains(key) || key.startsWith("TestReg"))
            continue;
        // A register listed in several places needs a different key in each, so the copies carry
        // trailing blanks and in part a leading ! or ?. Stripping both from "!THERM Status  "
        // leaves "THERM Status", the name in the node's text.
        const QString regName = key.mid(key.startsWith('!') || key.startsWith('?') ? 1 : 0).trimmed();
        QVERIFY2(item->text(0).endsWith("h " + regName), qPrintable(item->text(0)));
        QCOMPARE(RegisterTree::image(item), int(regaccess::ImageList::ReadWrite));
    }
}

void TstRegAccess::treeNodes_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    // Image numbers count from 1 in the order of the image list: 1 chip, 2 desktop, 3 folder, 4
    // register.
    QTest::addColumn<int>("image");
    QTest::newRow("root") << "31"
                          << "Eval Board"
                          << "" << 0 << "Eval Board" << 2;
    QTest::newRow("model") << "31"
                           << "XFC5231"
                           << "Eval Board" << 0 << "XFC5231" << 1;
    QTest::newRow("folder") << "31"
                            << "ByRegister"
                            << "XFC5231" << 0 << "By Register" << 3;
    QTest::newRow("group") << "31"
                           << "FanControl"
                           << "ByFunction" << 0 << "Fan Control" << 3;
    QTest::newRow("first register") << "31"
                                    << "Vccp value"
                                    << "ByRegister" << 0 << "21h Vccp value" << 4;
    // Register 79h is in the tree three times under different keys. The index -1 leaves the
    // position unchecked for this one.
    QTest::newRow("79h by register") << "31"
                                     << "THERM Status"
                                     << "ByRegister" << -1 << "79h THERM Status" << 4;
    QTest::newRow("79h temperature") << "31"
                                     << "!THERM Status  "
                                     << "Temperature" << 28 << "79h THERM Status" << 4;
    QTest::newRow("79h status") << "31"
                                << "?THERM Status  "
                                << "Status" << 2 << "79h THERM Status" << 4;
    QTest::newRow("fan control member") << "31"
                                        << "TACH 1 Low byte  "
                                        << "FanControl" << 0 << "28h TACH 1 Low byte" << 4;
    QTest::newRow("third configuration member") << "31"
                                                << "?Configuration 3  "
                                                << "Configuration" << 2 << "78h Configuration 3" << 4;
    QTest::newRow("7Ch in fan control") << "31"
                                        << "Configuration 5  "
                                        << "FanControl" << 35 << "7Ch Configuration 5" << 4;
    QTest::newRow("7Ch in configuration") << "31"
                                          << "?Configuration 5  "
                                          << "Configuration" << 4 << "7Ch Configuration 5" << 4;
    // The key ends in the decimal address, 126 for 7Eh, while the text shows it in hex.
    QTest::newRow("test register 1") << "31"
                                     << "TestReg1126"
                                     << "TestRegisters" << 0 << "7Eh TestReg1" << 4;
    QTest::newRow("test register 2") << "31"
                                     << "TestReg2127"
                                     << "TestRegisters" << 1 << "7Fh TestReg2" << 4;
    QTest::newRow("U3") << "31"
                        << "U3"
                        << "Eval Board" << 1 << "U3, SWX904BRU Analog Switch" << 1;
    QTest::newRow("U4") << "31"
                        << "U4"
                        << "Eval Board" << 2 << "U4, SWX904BRU Analog Switch" << 1;
    QTest::newRow("XFC5246 first") << "46"
                                   << "Configuration 6"
                                   << "ByRegister" << 0 << "10h Configuration 6" << 4;
    QTest::newRow("XFC5232 first") << "32"
                                   << "2.5V value"
                                   << "ByRegister" << 0 << "20h 2.5V value" << 4;
    QTest::newRow("XFC5244 model node") << "44"
                                        << "XFC5232"
                                        << "Eval Board" << 0 << "XFC5232" << 1;
    // The addresses 20h to 3Ah are 27 entries at indexes 0 to 26, so 3Dh follows at 27; nothing is
    // listed for 3Bh and 3Ch.
    QTest::newRow("XFC5232 after 3Ah") << "32"
                                       << "Device ID"
                                       << "ByRegister" << 27 << "3Dh Device ID" << 4;
}

void TstRegAccess::treeNodes() {
    QFETCH(QString, model);
    QFETCH(QString, key);
    QFETCH(QString, parent);
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(int, image);
    setModel(model);
    RegisterTree* tree = open()->tree();
    QTreeWidgetItem* item = tree->node(key);
    QVERIFY(item);
    QCOMPARE(item->text(0), text);
    QCOMPARE(RegisterTree::image(item), image);
    // The root has no parent, so key() is called with a null pointer there and has to answer with
    // an empty text.
    QCOMPARE(RegisterTree::key(item->parent()), parent);
    if (index >= 0)
        QCOMPARE(item->parent() ? item->parent()->indexOfChild(item) : tree->indexOfTopLevelItem(item),
                 index);
}

void TstRegAccess::selection_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("before"); // a node clicked first, or ""
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("graph");
    // Type 0 is a transfer with the chip and 2 one with a switch bank, which has a device address
    // of its own and uses register 0.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("device");
    QTest::addColumn<int>("pointer");
    QTest::addColumn<QString>("details");
    QTest::addColumn<int>("mask");
    // An empty list means that the texts must stay as they were after the first click.
    QTest::addColumn<QStringList>("bits");
    // Loading a register sets the texts of bits 0 to 7 and leaves 8 to 15 alone, so those still
    // read "Bit 4" as stored in the control at opening.
    const QStringList config1 =
        bitTexts({"STRT", "LOCK", "RDY", "FSPD", "VxI", "FSPDIS", "TODIS", "Vcc"}, "Bit 4");
    QTest::newRow("register by register")
        << "31"
        << ""
        << "Configuration 1" << true << 0 << 0x2E << 0x40 << CR + "Configuration 1: " << 0 << config1;
    QTest::newRow("same register from a group")
        << "31"
        << ""
        << "?Configuration 1  " << true << 0 << 0x2E << 0x40 << CR + "Configuration 1: " << 0 << config1;
    QTest::newRow("read-only register")
        << "31"
        << ""
        << "Interrupt Status 1" << false << 0 << 0x2E << 0x41 << "Interrupt Status 1: " << 255
        << bitTexts({"2.5V", "Vccp", "Vcc", "5V", "R1 T", "L T", "R2 T", "OOL"}, "Bit 4");
    QTest::newRow("79h under temperature and status alike")
        << "31"
        << "!THERM Status  "
        << "?THERM Status  " << false << 0 << 0x2E << 0x79 << "THERM Status: " << 255 << QStringList();
    // The same address as TestReg1126 below, but reached through the register list: the text comes
    // from the register map and not from the test note.
    QTest::newRow("7Eh by register is a chip register")
        << "31"
        << ""
        << "Test 1" << false << 0 << 0x2E << 0x7E << "Test 1: Do not write to this register." << 0
        << defaultBits(8, "Bit 4");
    QTest::newRow("test register 1") << "31"
                                     << ""
                                     << "TestReg1126" << true << 0 << 0x2E << 126
                                     << CR + "7Eh TestReg1" + TestNote << 0 << defaultBits(8, "Bit 4");
    QTest::newRow("test register 2 without graph")
        << "31"
        << ""
        << "TestReg2127" << false << 0 << 0x2E << 127 << "7Fh TestReg2" + TestNote << 0
        << defaultBits(8, "Bit 4");
    QTest::newRow("U3") << "31"
                        << ""
                        << "U3" << true << 2 << 0x4B << 0 << CR + "U3 Switch Bank" << 0
                        << defaultBits(16, "");
    QTest::newRow("U4 without graph")
        << "31"
        << ""
        << "U4" << false << 2 << 0x4A << 0 << "U4 Switch Bank" << 0 << defaultBits(16, "");
    // The switch bank loaded first has named all 16 bits, so bits 8 to 15 now read "Bit 8" to "Bit
    // 15" instead of the stored "Bit 4", and the register leaves them so.
    QTest::newRow("register after a switch bank keeps bits 8 to 15")
        << "31"
        << "U3"
        << "Configuration 1" << true << 0 << 0x2E << 0x40 << CR + "Configuration 1: " << 0
        << bitTexts({"STRT", "LOCK", "RDY", "FSPD", "VxI", "FSPDIS", "TODIS", "Vcc"});
    QTest::newRow("XFC5246 own bit texts")
        << "46"
        << ""
        << "Configuration 6" << true << 0 << 0x2E << 0x10 << CR + "Configuration 6: " << 0
        << bitTexts({"Slow R1", "Slow L", "Slow R2", "THERMinMan", "RES", "RES", "VccpLow", "ExtraSlow"},
                    "Bit 4");
}

void TstRegAccess::selection() {
    QFETCH(QString, model);
    QFETCH(QString, before);
    QFETCH(QString, key);
    QFETCH(bool, graph);
    QFETCH(int, type);
    QFETCH(int, device);
    QFETCH(int, pointer);
    QFETCH(QString, details);
    QFETCH(int, mask);
    QFETCH(QStringList, bits);
    setModel(model);
    open();
    set("DisplayGraph", graph);
    QStringList bitsBefore;
    if (!before.isEmpty()) {
        clickNode(before);
        bitsBefore = bitTextsOfControl();
    }
    clickNode(key);
    QCOMPARE(get("CommunicationsType").toInt(), type);
    QCOMPARE(get("DeviceAddress").toFloat(), float(device));
    QCOMPARE(get("AddressPointer").toFloat(), float(pointer));
    QCOMPARE(get("RegisterDetails").toString(), details);
    QCOMPARE(cm::toLong(get("ReadOnlyBitMask")), mask);
    QCOMPARE(bitTextsOfControl(), bits.isEmpty() ? bitsBefore : bits);
    // Flag says that a request is waiting, and ExecuteRead makes it a read; with ExecuteRead off
    // it would be a write. Flag goes down once the request has been served.
    QCOMPARE(get("ExecuteRead").toBool(), true);
    QCOMPARE(get("Flag").toBool(), true);
    QVERIFY(loaded()->regInfo()->isEnabled());
    QVERIFY(trace().isEmpty()); // the read is left to the polling timer
}

void TstRegAccess::everyRegisterLoadsFromItsMap_data() {
    QTest::addColumn<QString>("model");
    for (const char* m : {"31", "32", "43", "44", "45", "46"})
        QTest::newRow(m) << m;
}

void TstRegAccess::everyRegisterLoadsFromItsMap() {
    QFETCH(QString, model);
    setModel(model);
    ReadWriteForm* w = open();
    set("DisplayGraph", false);
    RegisterMap& map = model == "31"   ? static_cast<RegisterMap&>(RegisterMap5231())
                       : model == "32" ? RegisterMap5232()
                       : model == "43" ? RegisterMap5243()
                       : model == "44" ? RegisterMap5244()
                       : model == "45" ? static_cast<RegisterMap&>(RegisterMap5245())
                                       : RegisterMap5246();
    int loadedCount = 0;
    for (QTreeWidgetItem* item : w->tree()->nodes()) {
        const QString key = RegisterTree::key(item);
        if (w->tree()->CategoryKeys().contains(key) || key.startsWith("TestReg"))
            continue;
        emit w->tree()->NodeClick(key, item->text(0));
        const int a = item->text(0).section('h', 0, 0).toInt(nullptr, 16);
        const auto address = uint8_t(a);
        QCOMPARE(get("AddressPointer").toInt(), a);
        QCOMPARE(get("RegisterDetails").toString(),
                 map.RegisterName(address) + ": " + map.RegisterDescription(address));
        QCOMPARE(cm::toLong(get("ReadOnlyBitMask")), map.ReadOnly(address) ? 255 : 0);
        for (int k = 0; k < 8; ++k)
            QCOMPARE(get(qPrintable(QString("Bit%1Text").arg(k))).toString(),
                     map.BitDescription(address, uint8_t(k)));
        ++loadedCount;
    }
    // The 13 nodes left out are the 11 categories and the two test registers, so every other node
    // must have been loaded; registers that appear in several groups count each time.
    QCOMPARE(loadedCount, w->tree()->nodeCount() - 13);
    QVERIFY(trace().isEmpty());
}

void TstRegAccess::xfc5244UsesItsOwnMap() {
    setModel("44");
    open();
    RegisterMap5232().RegisterName(0x20); // the XFC5232's map looks at another register
    clickNode("Configuration 1");
    // Each map remembers the register it was last asked about. The click must move the XFC5244's
    // map to 0x40 and leave the XFC5232's at 0x20, although the tree bears the name XFC5232.
    QVERIFY(RegisterMap5244().cacheValid());
    QCOMPARE(RegisterMap5244().cachedAddressByte(), uint8_t(0x40));
    QCOMPARE(RegisterMap5232().cachedAddressByte(), uint8_t(0x20));
    QCOMPARE(bitTextsOfControl().mid(0, 8),
             (QStringList{"STRT", "LOCK", "RDY", "FSPD", "VxI", "FSPDIS", "TODIS", "Vcc"}));
}

void TstRegAccess::deviceAddressReadAtEachLoad() {
    setModel("31");
    open();
    clickNode("Configuration 1");
    QCOMPARE(get("DeviceAddress").toInt(), 0x2E);
    // The user picks another address on the main window's toolbar.
    main().addressList()->activated(0x2D);
    QCOMPARE(Chip().DeviceAddr, int16_t(0x2D));
    // The address is taken when a node is loaded and not when the window opens, so the change on
    // the toolbar holds from the next click on. A switch bank keeps its own address, 0x4A for U4,
    // whatever the toolbar says.
    clickNode("TestReg1126");
    QCOMPARE(get("DeviceAddress").toInt(), 0x2D);
    clickNode("U4");
    QCOMPARE(get("DeviceAddress").toInt(), 0x4A);
}

void TstRegAccess::categoriesLoadNothing_data() {
    QTest::addColumn<QString>("key");
    for (const char* k : {"Eval Board", "XFC5231", "ByRegister", "ByFunction", "TestRegisters", "FanControl",
                          "Temperature", "Status", "Configuration"})
        QTest::newRow(k) << k;
}

void TstRegAccess::categoriesLoadNothing() {
    QFETCH(QString, key);
    setModel("31");
    m_bench->board().setReg(0x40, 0x05);
    open();
    loadAndRead("Configuration 1");
    const QString details = get("RegisterDetails").toString();
    clickNode(key);
    // The register loaded before stays in the control: clicking a folder changes neither address
    // nor text, and posts nothing for the tick to serve.
    QCOMPARE(get("AddressPointer").toInt(), 0x40);
    QCOMPARE(get("RegisterDetails").toString(), details);
    QCOMPARE(get("Flag").toBool(), false);
    tick();
    QVERIFY(trace().isEmpty());
    QCOMPARE(digits(), "00000101");
}

void TstRegAccess::noModelLoadsNothing() {
    setModel("");
    ReadWriteForm* w = open();
    QCOMPARE(w->tree()->nodeCount(), 183);
    for (const char* key : {"Configuration 1", "TestReg1126", "U3"}) {
        clickNode(key);
        QCOMPARE(get("Flag").toBool(), false);
        QCOMPARE(get("RegisterDetails").toString(), QString());
    }
    QVERIFY(!w->regInfo()->isEnabled());
    // Even a raised flag sends nothing: no register, no device address.
    set("ExecuteRead", false);
    set("Flag", true);
    tick();
    tick();
    QVERIFY(trace().isEmpty());
}

void TstRegAccess::readThroughTimer_data() {
    QTest::addColumn<bool>("smbus");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("register over USB") << false << "Configuration 1" << QStringList{"usb-read 2E 40 5A ok"};
    QTest::newRow("register over SMBus")
        << true << "Configuration 1" << QStringList{"smbus-read 2E 40 5A ok"};
    QTest::newRow("test register") << false << "TestReg2127" << QStringList{"usb-read 2E 7F 5A ok"};
    QTest::newRow("switch bank U4") << false << "U4" << QStringList{"usb-switch-read 4A 00 5A ok"};
}

void TstRegAccess::readThroughTimer() {
    QFETCH(bool, smbus);
    QFETCH(QString, key);
    QFETCH(QStringList, expected);
    setModel("31");
    if (smbus)
        m_bench->useSMBus();
    // All three sources hold 0x5A, so each row must end with the same display: 90 in decimal,
    // 01011010 in binary. The trace tells which device was asked.
    m_bench->board().setReg(0x40, 0x5A);
    m_bench->board().setReg(0x7F, 0x5A);
    m_bench->board().setSwitchValue(0x4A, 0x5A);
    open();
    clickNode(key);
    // The main window's polling timer serves the request.
    main().commsManager()->setInterval(10);
    main().commsManager()->start();
    // QTRY_VERIFY runs the event loop while it waits, which lets the timer fire. The timer is
    // stopped afterwards so that no later tick can add to the trace.
    QTRY_VERIFY(!get("Flag").toBool());
    main().commsManager()->stop();
    QCOMPARE(trace(), expected);
    QCOMPARE(get("RWValue").toInt(), 0x5A);
    QCOMPARE(digits(), "01011010");
    QCOMPARE(child<QLabel>("HexDECLBL")->text(), "Value:90d,5Ah");
}

void TstRegAccess::writeThroughTimer() {
    setModel("31");
    m_bench->board().setReg(0x40, 0x05);
    open();
    loadAndRead("Configuration 1");
    main().commsManager()->setInterval(10);
    main().commsManager()->start();
    // 165 is 0xA5, or 10100101 in binary. It is written and then read back, and the digits stay in
    // the normal colour because both values agree.
    confirm("DecValueTXT", "165");
    main().commsManager()->stop();
    QCOMPARE(trace(), (QStringList{"usb-write 2E 40 A5 ok", "usb-read 2E 40 A5 ok"}));
    QCOMPARE(m_bench->board().reg(0x40), uint8_t(0xA5));
    QCOMPARE(digits(), "10100101");
    QCOMPARE(colours(), "nnnnnnnn");
}

void TstRegAccess::bitClickThroughEvent_data() {
    QTest::addColumn<bool>("smbus");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("refused"); // the chip ignores writes to the register
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("coloursAfter");
    // The register starts at 0x05 and a click on bit 3 flips that bit: 0x05 ^ 0x08 is 0x0D, which
    // is written and then read back.
    QTest::newRow("bit taken") << false << "Configuration 1" << false
                               << QStringList{"usb-write 2E 40 0D ok", "usb-read 2E 40 0D ok"} << "00001101"
                               << "nnnnnnnn";
    QTest::newRow("bit taken over SMBus")
        << true << "Configuration 1" << false
        << QStringList{"smbus-write 2E 40 0D ok", "smbus-read 2E 40 0D ok"} << "00001101"
        << "nnnnnnnn";
    // The chip keeps 0x05, so bit 3 shows 0 again, but in the marked colour: the fifth of eight
    // characters from the left.
    QTest::newRow("bit refused stays marked")
        << false << "Configuration 1" << true << QStringList{"usb-write 2E 40 0D ok", "usb-read 2E 40 05 ok"}
        << "00000101"
        << "nnnnmnnn";
    // For a switch bank the sequence is a write and two reads, unlike the single read for a
    // register.
    QTest::newRow("switch bank") << false << "U3" << false
                                 << QStringList{"usb-switch-write 4B 00 0D ok", "usb-switch-read 4B 00 0D ok",
                                                "usb-switch-read 4B 00 0D ok"}
                                 << "00001101"
                                 << "nnnnnnnn";
}

void TstRegAccess::bitClickThroughEvent() {
    QFETCH(bool, smbus);
    QFETCH(QString, key);
    QFETCH(bool, refused);
    QFETCH(QStringList, expected);
    QFETCH(QString, shown);
    QFETCH(QString, coloursAfter);
    setModel("31");
    m_bench->board().setReg(0x40, 0x05);
    m_bench->board().setSwitchValue(0x4B, 0x05);
    if (refused) {
        std::bitset<256> readOnly;
        readOnly.set(0x40);
        m_bench->board().setReadOnly(readOnly);
    }
    open();
    loadAndRead(key);
    // Switching after the load leaves the first read on USB, its trace already cleared; the
    // click's own transfers then go over the medium in the row.
    if (smbus)
        m_bench->useSMBus();
    QTest::mouseClick(digit(3), Qt::LeftButton);
    // Compared without any tick or timer in between: the write and the read-back are done by the
    // click's event handler before mouseClick returns.
    QCOMPARE(trace(), expected);
    QCOMPARE(digits(), shown);
    QCOMPARE(colours(), coloursAfter);
    QCOMPARE(get("Flag").toBool(), false);
    // Nothing is left for the timer: the value is not written a second time.
    tick();
    tick();
    QCOMPARE(trace(), expected);
    QCOMPARE(digits(), shown);
}

void TstRegAccess::sixteenBitRequestTransfersNothing() {
    setModel("31");
    m_bench->board().setReg(0x40, 0x05);
    open();
    loadAndRead("Configuration 1");
    set("CommunicationsType", 1); // a 16-bit shape, as a property page could set it
    // Bit 8 is found in the 16-bit digits alone. Neither the click's handler nor the following
    // tick may send anything for this type, and the register keeps 0x05.
    QTest::mouseClick(digit(8, true), Qt::LeftButton);
    tick();
    QVERIFY(trace().isEmpty());
    QCOMPARE(m_bench->board().reg(0x40), uint8_t(0x05));
}

void TstRegAccess::disabledUntilFirstLoad() {
    setModel("31");
    ReadWriteForm* w = open();
    QVERIFY(!w->regInfo()->isEnabled());
    QTest::mouseClick(digit(0), Qt::LeftButton);
    set("ExecuteRead", false);
    set("Flag", true); // as a saved flag could leave it
    tick();
    QVERIFY(trace().isEmpty()); // nothing to device address 0, nor anywhere else
    clickNode("Configuration 1");
    QVERIFY(w->regInfo()->isEnabled());
    tick();
    // The first tick after the load reads once, because the load has replaced the write request
    // set above with a read. The new board holds 0 in the register.
    QCOMPARE(trace(), QStringList{"usb-read 2E 40 00 ok"});
}

void TstRegAccess::noTickWhileHandlerOnBus() {
    setModel("31");
    m_bench->board().setReg(0x40, 0x05);
    open();
    loadAndRead("Configuration 1");
    m_bench->useSMBus(); // each transfer waits 20 ms with the event loop running
    // A tick every 2 ms against a wait of 20 ms per transfer makes ticks fall due in the middle of
    // the handler's own write and read, which is the overlap this test is about.
    main().commsManager()->setInterval(2);
    main().commsManager()->start();
    QTest::mouseClick(digit(3), Qt::LeftButton);
    main().commsManager()->stop();
    // During the write event the control's flag is up with a write: a tick then would write again.
    QCOMPARE(trace(), (QStringList{"smbus-write 2E 40 0D ok", "smbus-read 2E 40 0D ok"}));
    QCOMPARE(digits(), "00001101");
}

void TstRegAccess::timerReadFailureStaysPending() {
    setModel("31");
    m_bench->board().setReg(0x40, 0x5A);
    open();
    // The fault is used up by one read, so the first tick fails and the second succeeds. The
    // answer is queued before the tick because the box appears, and is answered, inside it.
    QVERIFY(m_bench->board().faults().parse("usb-read@2E:40#1"));
    m_bench->messages().answer(winui::MsgResult::Cancel);
    clickNode("Configuration 1");
    tick();
    QCOMPARE(m_bench->messages().texts(), QStringList{"USB Vendor Request Error, close software?"});
    QVERIFY(get("Flag").toBool()); // not shown as a value of 0
    QCOMPARE(digits(), "00000000");
    QCOMPARE(child<QLabel>("HexDECLBL")->text(), QString());
    tick();
    QVERIFY(!get("Flag").toBool());
    QCOMPARE(digits(), "01011010");
}

void TstRegAccess::failedReadBackShowsLastRead() {
    setModel("31");
    m_bench->board().setReg(0x40, 0x05);
    open();
    loadAndRead("Configuration 1");
    // Set after the first load: with #1 an earlier rule would be spent on that read instead of the
    // read-back.
    QVERIFY(m_bench->board().faults().parse("usb-read@2E:40#1"));
    m_bench->messages().answer(winui::MsgResult::Cancel);
    QTest::mouseClick(digit(3), Qt::LeftButton);
    // The write itself reaches the chip, which holds 0x0D from now on; it is just the read-back
    // that fails, so display and chip differ until the next tick.
    QCOMPARE(trace(), (QStringList{"usb-write 2E 40 0D ok", "usb-read 2E 40 FF fail"}));
    // The last value read, not the value written: the clicked bit stays marked.
    QCOMPARE(get("RWValue").toInt(), 0x05);
    QCOMPARE(digits(), "00000101");
    QCOMPARE(colours(), "nnnnmnnn");
    // The read stays pending, and the polling timer shows what the chip holds.
    QVERIFY(get("Flag").toBool());
    QVERIFY(get("ExecuteRead").toBool());
    tick();
    QCOMPARE(trace().last(), "usb-read 2E 40 0D ok");
    QCOMPARE(digits(), "00001101");
    QVERIFY(!get("Flag").toBool());
}

void TstRegAccess::failingWritesLeaveEntryUnconfirmed() {
    setModel("31");
    m_bench->board().setReg(0x40, 0x05);
    open();
    loadAndRead("Configuration 1");
    // Without a count the rule fails each write to this register, so retries cannot get through
    // and the control has to give up.
    QVERIFY(m_bench->board().faults().parse("usb-write@2E:40"));
    main().commsManager()->setInterval(20);
    main().commsManager()->start();
    confirm("DecValueTXT", "165"); // waits until the control gives up on its master
    main().commsManager()->stop();
    QVERIFY(trace().size() >= 2);
    for (const QString& line : trace())
        QCOMPARE(line, "usb-write 2E 40 A5 fail"); // retried, never read back as if written
    QCOMPARE(m_bench->board().reg(0x40), uint8_t(0x05));
    QCOMPARE(digits(), "00000101");
    QCOMPARE(get("Flag").toBool(), false); // the control withdrew its request
    QTRY_COMPARE(
        child("DecValueTXT")->findChild<QPushButton*>("Indicator")->palette().color(QPalette::Button), Red);
}

void TstRegAccess::temperatureRangeAtLoad_data() {
    QTest::addColumn<bool>("smbus");
    QTest::addColumn<QString>("faults");
    QTest::addColumn<int>("reg7C");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("after");
    QTest::addColumn<QStringList>("boxes");
    // Bit 0 clear means the extended range, so 0x00 turns the flag on and 0x01 turns it off. In
    // these two rows the flag starts with the opposite value, to show that the read changes it.
    QTest::newRow("bit 0 clear") << false << "" << 0x00 << false << true << QStringList{};
    QTest::newRow("bit 0 set") << false << "" << 0x01 << true << false << QStringList{};
    // A cancelled read gives 0, which would read as the extended range: the flag stays False.
    QTest::newRow("cancelled USB read") << false << "usb-read@2E:7C#1" << 0x00 << false << false
                                        << QStringList{"USB Vendor Request Error, close software?"};
    // The register now holds 0x01, which would switch the flag off. The failed SMBus read leaves
    // it on, as it was before. The star accepts any text that starts with "Error:".
    QTest::newRow("SMBus error") << true << "smbus-read@2E:7C#1" << 0x01 << true << true << QStringList{"*"};
}

void TstRegAccess::temperatureRangeAtLoad() {
    QFETCH(bool, smbus);
    QFETCH(QString, faults);
    QFETCH(int, reg7C);
    QFETCH(bool, before);
    QFETCH(bool, after);
    QFETCH(QStringList, boxes);
    setModel("31");
    // Brings the flag to its starting state through a real read: 0x00 for true, 0x01 for false.
    // The register gets the row's value only afterwards, so a change of the flag comes from
    // loading the window.
    m_bench->board().setReg(0x7C, before ? 0x00 : 0x01);
    IntTemp().ReadUpdateTempRange();
    QCOMPARE(ExtendedTempRange(), before);
    m_bench->board().setReg(0x7C, uint8_t(reg7C));
    if (smbus)
        m_bench->useSMBus();
    QVERIFY(m_bench->board().faults().parse(faults));
    m_bench->messages().answer(winui::MsgResult::Cancel);
    m_bench->board().clearTrace();
    main().router().menuItem("mnuRegAccess");
    QVERIFY(loaded()); // the window loads whatever the read did
    QVERIFY(loaded()->isVisible());
    QCOMPARE(trace().size(), 1);
    QVERIFY(trace().first().startsWith(smbus ? "smbus-read 2E 7C" : "usb-read 2E 7C"));
    QCOMPARE(ExtendedTempRange(), after);
    const QStringList texts = m_bench->messages().texts();
    QCOMPARE(texts.size(), boxes.size());
    if (!boxes.isEmpty() && boxes.first() != "*")
        QCOMPARE(texts, boxes);
    else if (!boxes.isEmpty())
        QVERIFY2(texts.first().startsWith("Error:"), qPrintable(texts.first()));
}

void TstRegAccess::failingAutoReadAsksOnce() {
    setModel("31");
    m_bench->board().setReg(0x40, 0x21);
    open();
    loadAndRead("Configuration 1");
    // A default answer, not a single queued one, so a repeated box would be answered as well and
    // show up in the count.
    m_bench->messages().setDefaultAnswer(winui::MsgResult::Cancel);
    QVERIFY(m_bench->board().faults().parse("usb-read@2E:40"));
    set("AutoRead", true);
    // The polling timer runs as in the program; the register fails on every read.
    main().commsManager()->setInterval(30);
    main().commsManager()->start();
    QTRY_COMPARE(m_bench->messages().texts(), QStringList{"USB Vendor Request Error, close software?"});
    // Cancel stopped the automatic reading, as the Stop button does.
    QCOMPARE(get("AutoRead").toBool(), false);
    auto* stop = loaded()->findChild<QAbstractButton*>("StopOption");
    QVERIFY(stop && stop->isChecked() && !stop->isEnabled());
    QVERIFY(loaded()->findChild<QAbstractButton*>("PlayOption")->isEnabled());
    // The last read stays pending and is retried quietly: no further box.
    QTRY_VERIFY(trace().size() >= 5);
    QCOMPARE(m_bench->messages().boxes().size(), 1);
    QVERIFY(get("Flag").toBool());
    // Closing the main window is honoured while the failures go on, not once they stop (they
    // never do); the bound leaves a busy machine room.
    QTimer::singleShot(0, &main(), [this] { main().close(); });
    // The close was queued for the event loop, which this wait runs, so it is handled among the
    // failing ticks as a user's click would be.
    QTRY_COMPARE_WITH_TIMEOUT(m_bench->messages().ends(), 1, 5000);
    QVERIFY(!main().commsManager()->isActive());
    QCOMPARE(m_bench->messages().boxes().size(), 1);
}

void TstRegAccess::closingHides_data() {
    QTest::addColumn<bool>("byMainWindow"); // closed by the main window before a recall
    QTest::newRow("close box") << false;
    QTest::newRow("main window closes child windows") << true;
}

void TstRegAccess::closingHides() {
    QFETCH(bool, byMainWindow);
    setModel("31");
    m_bench->board().setReg(0x40, 0x21);
    ReadWriteForm* w = open();
    loadAndRead("Configuration 1");
    set("AutoRead", true);
    // Turning automatic reading on posts a read at once; it is still waiting when the window is
    // closed.
    QVERIFY(get("Flag").toBool());
    if (byMainWindow)
        main().CloseChildWindows();
    else
        frame()->close();
    // The same pointer is still loaded: closing hides the window and keeps its tree, control and
    // port alive, so the polling can go on using them.
    QCOMPARE(loaded(), w);
    QVERIFY(!w->isVisible());
    QVERIFY(frame() && !frame()->isVisible());
    QCOMPARE(get("AutoRead").toBool(), false);
    QVERIFY(Startup().ServiceRegisterAccess);
    QCOMPARE(Ports().registerAccess, &w->port());
    // The read that auto read posted last is still served, hidden or not.
    m_bench->board().setReg(0x40, 0x22);
    // The value 22 in the trace shows that the read took place after closing. The second tick
    // finds nothing, because automatic reading is off and posts no further read.
    tick();
    QCOMPARE(trace(), QStringList{"usb-read 2E 40 22 ok"});
    QVERIFY(!get("Flag").toBool());
    tick();
    QCOMPARE(trace().size(), 1);

    // Shown again as it was: the same tree and register, nothing read again.
    main().router().toolbarButton("RegisterAccess");
    QCOMPARE(loaded(), w);
    QVERIFY(w->isVisible() && frame()->isVisible());
    QCOMPARE(w->tree()->nodeCount(), 173);
    QCOMPARE(get("AddressPointer").toInt(), 0x40);
    QCOMPARE(digits(), "00100010");
    QCOMPARE(trace().size(), 1);
}

void TstRegAccess::resizeRules_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("raised"); // to the lowest height: 5000 twips and the tree's shift
    QTest::newRow("wider") << 9000 << 8340 << false;
    QTest::newRow("narrower and taller") << 5000 << 9000 << false;
    // The lowest height is 5000 twips plus the tree's shift, 333 + 4 = 337 pixels. That is why the
    // row with exactly 5000 counts as raised as well.
    QTest::newRow("lowest height") << 7480 << 5000 << true;
    QTest::newRow("too low") << 7480 << 3000 << true;
    QTest::newRow("too low and narrow") << 2000 << 1000 << true;
}

void TstRegAccess::resizeRules() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, raised);
    setModel("31");
    ReadWriteForm* w = open();
    frame()->resize(twipsToPixels(width), twipsToPixels(height));
    const int heightAfter = raised ? twipsToPixels(5000) + treeShift() : twipsToPixels(height);
    // The width is held: larger and smaller requests both come back to 7480 twips, 499 pixels.
    QCOMPARE(frame()->width(), twipsToPixels(7480));
    QCOMPARE(frame()->height(), heightAfter);
    QCOMPARE(w->tree()->height(), treeHeightFor(heightAfter));
    if (raised) // the tree keeps its designed lowest height
        QCOMPARE(w->tree()->height(), twipsToPixels(5000) - twipsToPixels(4300));
}

void TstRegAccess::minimisedWindowKeepsTree() {
    setModel("31");
    ReadWriteForm* w = open();
    const int treeHeight = w->tree()->height();
    frame()->showMinimized();
    QVERIFY(frame()->isMinimized());
    // The frame shrinks to little more than its title bar when minimised. The rule for the tree's
    // height must not be applied to that size, or the tree would be squeezed; after restoring, the
    // rule holds again.
    QCOMPARE(w->tree()->height(), treeHeight);
    frame()->showNormal();
    QCOMPARE(frame()->width(), twipsToPixels(7480));
    QCOMPARE(w->tree()->height(), treeHeightFor(frame()->height()));
}

QTEST_MAIN(TstRegAccess)
#include "tst_regaccess.moc"
