/*
 * Tests saving, recalling and the EasySetup defaults of an evaluation board's settings against a
 * simulated board. A test builds a bench, picks USB or SMBus, tells the program which chip model
 * it has, scripts the answer of the file dialog and runs the program's save, recall or EasySetup.
 * It then compares the file's bytes, the trace of bus transfers, the message boxes and the status
 * panel. The chip state, main window hooks and program folder are global, so benches are replaced
 * one at a time and the fixture tears them down in a fixed order.
 */
#include "app/boardseed.h"
#include "app/frmmain.h"
#include "app/routing.h"
#include "app/settingsfile/settingsfile.h"
#include "bus/chipstate.h"
#include "platform/winui/programfolder.h"
#include "regmaps/registermap.h"
#include "shell/mainwindowlink.h"
#include "shell/progress.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/simbench.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using evalboard::ChipModel;
using winui::MsgIcon;
using winui::MsgResult;

namespace {

// The committed EasySetup files, among the sources of the program.
QString sourceEasySetupFolder() {
    return QString::fromUtf8(XFC_EASYSETUP_DIR);
}

// The model name goes in unchanged, so XFC5244 gives EasySetupXFC5244.dat, the name that
// easySetupWithoutFileOrModel expects in its message.
QString easySetupName(ChipModel model) {
    return QStringLiteral("EasySetup") + evalboard::modelName(model) + QStringLiteral(".dat");
}

// The switch has no default label, so a compiler that checks enum switches can point out a new
// model without a case. The return after it serves values outside the enumerators.
RegisterMap& mapOf(ChipModel model) {
    switch (model) {
    case ChipModel::XFC5231:
        return RegisterMap5231();
    case ChipModel::XFC5232:
        return RegisterMap5232();
    case ChipModel::XFC5243:
        return RegisterMap5243();
    case ChipModel::XFC5244:
        return RegisterMap5244();
    case ChipModel::XFC5245:
        return RegisterMap5245();
    case ChipModel::XFC5246:
        return RegisterMap5246();
    }
    return RegisterMap5231();
}

// Sets the model the program believes it has. The simulated chip is chosen separately in bench(),
// which lets a test run with a chip on the board while the program has no model.
void setModelFlag(ChipModel model) {
    Chip().setModel(model);
}

// Lists the addresses from 0x00 to 0x7F, ascending, that the model's map names and does not mark
// read-only. The tests overwrite this set and expect a recall to bring it back, so a read-only
// register must stay out of it.
QList<uint8_t> writableRegisters(ChipModel model) {
    QList<uint8_t> out;
    RegisterMap& map = mapOf(model);
    for (int a = 0; a < 0x80; ++a)
        if (!map.RegisterName(static_cast<uint8_t>(a)).isEmpty() && !map.ReadOnly(static_cast<uint8_t>(a)))
            out << static_cast<uint8_t>(a);
    return out;
}

// The registers as Finish leaves them: the chip's power-on values, with PWM 1 to 3 under
// automatic control of remote 1, local and remote 2 (fan behaviour codes 0, 1 and 2).
std::array<uint8_t, 256> finishRegisters(ChipModel model) {
    std::array<uint8_t, 256> regs = powerOnRegisters(model);
    // Replaces the top three bits with the behaviour code and keeps the lower five. For i = 2 a
    // value of 0x62 becomes 0x02 | 0x40 = 0x42 in register 0x5E.
    for (int i = 0; i < 3; ++i)
        regs[0x5C + i] = static_cast<uint8_t>((regs[0x5C + i] & 0x1F) | (i << 5));
    return regs;
}

// The file without the time and date of its header.
QByteArray withoutTime(QByteArray content) {
    // Cuts from the end of the mark to the end of the first line. In the header of Head5231 the
    // mark starts at 16 and is 12 long, and the line ends at 45, so the 17 characters from 28 on,
    // time and date, go. A file without such a header, or without a CR LF, comes back unchanged.
    const QByteArray mark = " Data File, ";
    const qsizetype at = content.indexOf(mark);
    const qsizetype end = content.indexOf("\r\n");
    if (content.startsWith("Vornatec ") && at >= 0 && at < end)
        content.remove(at + mark.size(), end - at - mark.size());
    return content;
}

// A file that cannot be opened gives a marker text instead of an empty array, so a comparison can
// tell a missing file from an empty one.
QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

// QVERIFY returns from the function it stands in, so this helper must return void. A failed open
// marks the test as failed but leaves only this helper, not the test that called it.
void writeAll(const QString& path, const QByteArray& content) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// Matches the word anywhere in the line, so it picks up chip writes, switch writes and
// microcontroller writes on either bus. Tests compare this list where reads may also occur.
QStringList writesIn(const QStringList& trace) {
    QStringList out;
    for (const QString& line : trace)
        if (line.contains(QLatin1String("write")))
            out << line;
    return out;
}

// Upper case without padding, the form the settings file uses: 0x81 gives "81" but 0x09 gives "9",
// as in the record "SHORT 4A 9".
QString hex(int v) {
    return QString::number(v, 16).toUpper();
}

// The chip transfers of a trace (no switch or microcontroller lines).
QStringList chipTransfers(const QStringList& trace) {
    // The kind of transfer must follow the bus name directly, so "usb-write 2E 40 05 ok" matches
    // while "usb-switch-write 4B 00 03 ok" and the microcontroller lines do not.
    static const QRegularExpression chip(QStringLiteral("^(usb|smbus)-(read|write) "));
    QStringList out;
    for (const QString& line : trace)
        if (chip.match(line).hasMatch())
            out << line;
    return out;
}

// The smallest whole file: a header, two records and the (empty) block of the XFC5231.
const QByteArray Head5231 = "Vornatec XFC5231 Data File, 12:00, 01/02/2024\r\n";
// Two CR CR LF lines, the opening line with the model name, and the closing line. A recall needs
// this block complete up to its last line end, which the cut-off rows of refusedFiles_data check
// piece by piece.
const QByteArray Block5231 = "\r\r\n\r\r\nXFC5231_Reg()   {\r\n\t\t}\r\n";
// Built from the two constants above it, which works because objects of one source file are
// initialised in the order they are written. A recall of it over USB writes 01 to switch 4B and 05
// to register 40.
const QByteArray SmallFile = Head5231 + "SHORT 4B 1\r\nBYTE_ 2E 40 5 Configuration 1\r\n" + Block5231;

const QString Corrupt = QStringLiteral("This file is either corrupt or is the wrong type.");

// The small file with a line of spaces after its header, so that it is exactly this long.
QByteArray paddedTo(qsizetype size) {
    // The 2 is the line end added after the spaces. The small file is 120 bytes, so 1 MiB needs
    // 1048576 - 120 - 2 = 1048454 spaces. The size asked for must be at least 122, or the count
    // would be negative.
    const qsizetype spaces = size - SmallFile.size() - 2;
    return Head5231 + QByteArray(spaces, ' ') + "\r\n" + SmallFile.mid(Head5231.size());
}

// Runs the scope as an ordinary user when the test runs as root, whom no file's mode keeps out.
class OrdinaryUser {
public:
    // Changes the effective user id only, and only when that is root. The process keeps the right
    // to go back, which the destructor depends on. A failed switch is not fatal here; the caller
    // asks ok().
    OrdinaryUser() {
        if (geteuid() != 0)
            return;
        m_root = true;
        m_switched = seteuid(65534) == 0;
    }
    // Goes back to root only if the constructor really switched. Going on without root would make
    // the following tests run under the wrong user, so a failure ends the whole program.
    ~OrdinaryUser() {
        if (m_switched && seteuid(0) != 0)
            qFatal("cannot become root again");
    }
    // A copy would switch back to root at its own end, while the original is still meant to hold
    // the ordinary user.
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

    // True when no switch was needed or when it succeeded. False means the process is still root,
    // for whom an unreadable file would open.
    bool ok() const { return !m_root || m_switched; }

private:
    bool m_root = false;
    bool m_switched = false;
};

// Every text that status panel 1 shows while it lives, in order.
class Panel1Log {
public:
    // Puts itself in front of the handler that is installed at this moment and passes every text
    // on to it, so the window's panel still changes and panelText keeps working. The lambda holds
    // this object's address, which is why copying is ruled out.
    Panel1Log() : m_previous(MainWindow().setPanelText) {
        MainWindow().setPanelText = [this](int panel, const QString& text) {
            if (panel == 1)
                texts << text;
            if (m_previous)
                m_previous(panel, text);
        };
    }
    // Puts back the handler found at construction. Two logs must therefore end in the reverse
    // order of their creation, and a log must not outlive a change of handler made by someone
    // else.
    ~Panel1Log() { MainWindow().setPanelText = m_previous; }
    Panel1Log(const Panel1Log&) = delete;
    Panel1Log& operator=(const Panel1Log&) = delete;

    QStringList texts;

private:
    std::function<void(int, const QString&)> m_previous;
};

} // namespace

// Qt Test calls the private slots by name: init before and cleanup after each test function, and
// again for every row that a matching slot ending in _data supplies. A new test must therefore be
// a private slot, and its data slot must carry the same name plus _data.
class TstSettingsFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void saveWritesTheExactFile();
    void saveWithoutModelOnTheSMBus();
    void saveThenRecallRestoresTheBoard_data();
    void saveThenRecallRestoresTheBoard();
    void blockRules_data();
    void blockRules();
    void saveRefusesOtherExtensions();
    void saveErrors_data();
    void saveErrors();
    void interruptedSaveKeepsTheOldFile_data();
    void interruptedSaveKeepsTheOldFile();
    void saveOnAFullDiskKeepsTheOldFile_data();
    void saveOnAFullDiskKeepsTheOldFile();
    void refusedFiles_data();
    void refusedFiles();
    void wholeFilesAreRecalled_data();
    void wholeFilesAreRecalled();
    void everyPrefixOfASavedFile_data();
    void everyPrefixOfASavedFile();
    void unreadableFiles_data();
    void unreadableFiles();
    void fileOfOneMiBIsRecalled();
    void recallStatusTexts_data();
    void recallStatusTexts();
    void recordsForOtherDevicesAreSkipped();
    void lineEndsAllRecallAlike();
    void fileWithoutHeaderRecallsEveryRecord();
    void failedWritesAreReported_data();
    void failedWritesAreReported();
    void easySetupFilesMatchTheGenerator_data();
    void easySetupFilesMatchTheGenerator();
    void easySetupFilesAreInTheProgramFolder();
    void easySetup_data();
    void easySetup();
    void easySetupWithoutFileOrModel();
    void menuAndToolbar();

private:
    // A fresh simulated board (the previous one goes first: the bench owns global state).
    SimBench& bench(ChipModel model = ChipModel::XFC5231, uint8_t address = 0x2E,
                    const std::array<uint8_t, 256>& regs = powerOnRegisters(ChipModel::XFC5231));
    // The bench right after Finish with this model over the USB adapter.
    SimBench& finishBench(ChipModel model, uint8_t address = 0x2E);
    // Saves through the dialog and returns what is on disk afterwards, so a refused save shows up
    // as the marker text of readAll.
    QByteArray save(const QString& path);
    void recall(const QString& path);
    QString path(const QString& name) const { return m_dir->filePath(name); }

    // The window is created after the bench and after the folder, and cleanup releases it before
    // both. A test may replace the bench while the window lives on.
    std::unique_ptr<SimBench> m_bench;
    std::unique_ptr<FrmMain> m_main;
    std::unique_ptr<QTemporaryDir> m_dir;
};

SimBench& TstSettingsFile::bench(ChipModel model, uint8_t address, const std::array<uint8_t, 256>& regs) {
    // Plain assignment would build the new bench before destroying the old one, and both would
    // hold the global state at once. References from an earlier call, to the bench or its board,
    // are dead after this line.
    m_bench.reset();
    m_bench = std::make_unique<SimBench>(model, address, regs);
    // Gives the board the model's own read-only registers. The default register values in the
    // declaration belong to the XFC5231, so a caller that picks another model passes matching
    // values too.
    m_bench->board().setReadOnly(readOnlyRegisters(model));
    return *m_bench;
}

// Combines the register values of finishRegisters with the switch and microcontroller state that
// go with them, then selects USB and the model. The EasySetup files are compared with a save from
// this state, so any change here changes what those files must contain.
SimBench& TstSettingsFile::finishBench(ChipModel model, uint8_t address) {
    SimBench& b = bench(model, address, finishRegisters(model));
    b.board().setSwitchValue(0x4A, 0x09); // U4 as Finish leaves it; U3 keeps its power-up value
    b.board().setMicro(0x30, 0x30);       // the device search set bits 4 and 5; heaters off
    b.useUsb();
    setModelFlag(model);
    return b;
}

QByteArray TstSettingsFile::save(const QString& file) {
    // The answer must be in place before the save starts, because the dialog is asked for while
    // SaveSettings runs.
    m_bench->messages().chooseFile(file);
    SaveSettings();
    return readAll(file);
}

void TstSettingsFile::recall(const QString& file) {
    m_bench->messages().chooseFile(file);
    // No path is handed over, so the recall takes the file from the scripted dialog. EasySetup and
    // everyPrefixOfASavedFile go without the dialog.
    RecallSettings(QString());
}

void TstSettingsFile::init() {
    // Each test and each data row gets a new, empty folder. The checks that a failed save leaves
    // nothing but keep.dat behind rely on this.
    m_dir = std::make_unique<QTemporaryDir>();
    bench();
    m_main = std::make_unique<FrmMain>();
}

void TstSettingsFile::cleanup() {
    // The window goes first, while the bench still exists, and the folder last. This also runs
    // after a failed test, so a leftover bench cannot reach the next one.
    m_main.reset();
    m_bench.reset();
    m_dir.reset();
    // The EasySetup tests point the global program folder elsewhere. Without this line
    // easySetupFilesAreInTheProgramFolder, which sets no folder itself, would look in the folder
    // of an earlier test.
    winui::setProgramFolder(QString());
}

// Checks a save byte by byte: header, switch records, microcontroller record, one record for each
// row of the register table, then the block. The values set first are chosen so that single
// digits, two digits, a read-only register and an unnamed register all occur.
void TstSettingsFile::saveWritesTheExactFile() {
    SimBench& b = bench();
    b.useUsb();
    setModelFlag(ChipModel::XFC5231);
    evalboard::EvalBoard& board = b.board();
    board.setSwitchValue(0x4B, 0x81);
    board.setSwitchValue(0x4A, 0x09);
    board.setMicro(0x31, 0x32);
    board.setReg(0x40, 0x01);
    board.setReg(0x5C, 0x02);
    board.setReg(0x7F, 0x10);
    board.setReg(0x30, 0x80);
    board.setReg(0x76, 0x55); // read-only: never in the block
    board.setReg(0x23, 0x99); // not in the map: nowhere in the file

    const QString file = path("board.dat");
    // Starts logging before the save, so that the two opening texts are caught as well as one text
    // for each register and the final empty one.
    Panel1Log panel;
    const QByteArray content = save(file);

    QStringList texts{"Writing to file", "Writing to file, Evaluation Board Configuration"};
    // The status texts and the records follow the table's row order, not the address order, and
    // there is no space after the comma. Register 40 gives "Writing to file,40 1 Configuration 1".
    for (const RegisterRow& row : table5231())
        texts << QStringLiteral("Writing to file,") + hex(row.address) + ' ' + hex(board.reg(row.address)) +
                     ' ' + QLatin1String(row.name);
    texts << "";
    QCOMPARE(panel.texts, texts);

    // Splitting at LF leaves the CR at the end of each line, so the pattern ends in one. Time and
    // date change from run to run, so only their shape is checked here and the exact comparison
    // starts after the first line.
    QList<QByteArray> lines = content.split('\n');
    QVERIFY(QRegularExpression(QStringLiteral("^Vornatec XFC5231 Data File, [^,]+, [^,]+\r$"))
                .match(QString::fromLatin1(lines.first()))
                .hasMatch());
    // Switch 4B comes before 4A, and both come before the microcontroller bytes and the registers.
    // Values carry no leading zero: 0x09 is written as 9.
    QByteArray expected = "SHORT 4B 81\r\nSHORT 4A 9\r\nuC___ 31 32\r\n";
    for (const RegisterRow& row : table5231())
        expected += "BYTE_ 2E " + hex(row.address).toLatin1() + ' ' + hex(board.reg(row.address)).toLatin1() +
                    ' ' + row.name + "\r\n";
    // The block runs from high addresses to low, 7F, 5C, 30, and then puts 40 last, out of that
    // order. Register 76 was changed too but is read-only, so it is missing here although it has
    // its record above.
    expected += "\r\r\n\r\r\n"
                "XFC5231_Reg()   {\r\n"
                "\t\t0x7F,0x10,\t\t//Test 2\r\n"
                "\t\t0x5C,0x2,\t\t//PWM 1 Configuration\r\n"
                "\t\t0x30,0x80,\t\t//PWM1 Current Duty Cycle\r\n"
                "\t\t0x40,0x1,\t\t//Configuration 1\r\n"
                "\t\t}\r\n";
    QCOMPARE(content.mid(content.indexOf('\n') + 1), expected);
    QVERIFY(content.contains("BYTE_ 2E 40 1 Configuration 1\r\n"));

    QCOMPARE(b.messages().boxes().size(), 1);
    const winui::MessageRequest& done = b.messages().boxes().first();
    QCOMPARE(done.text, QStringLiteral("Evaluation board data was saved to\r") + file);
    QCOMPARE(done.title, "Data was saved.");
    QCOMPARE(done.icon, MsgIcon::Information);
    QCOMPARE(b.messages().dialogs().first().kind, winui::FileDialogRequest::Save);
    QCOMPARE(b.messages().dialogs().first().filter, "Data Files (*.dat)");
    // A save also refreshes the program's copy of the microcontroller bytes with those read from
    // the board, here 0x31 and 0x32.
    QCOMPARE((Chip().HeaterControl), (std::array<uint8_t, 2>{0x31, 0x32}));
    QCOMPARE(m_main->panelText(1), "");
    QCOMPARE(m_main->panelText(2), "");
    QCOMPARE(ProgressDisplay().value(), 130);
    // Saving may read the board but must not change it, so the trace holds no write of any kind.
    QVERIFY(writesIn(b.trace()).isEmpty());
}

void TstSettingsFile::saveWithoutModelOnTheSMBus() {
    SimBench& b = bench();
    b.useSMBus();
    b.board().setSwitchValue(0x4B, 0x81);
    const QByteArray content = save(path("nomodel.dat"));
    // Without a model there is no header line and no register record, and the line that would open
    // the block is blank. The switch value is 0 although the board holds 0x81 for 4B.
    QCOMPARE(content, QByteArray("SHORT 4B 0\r\nSHORT 4A 0\r\n\r\r\n\r\r\n\r\n\t\t}\r\n"));
    QVERIFY(b.trace().isEmpty()); // switch reads on the PC's SMBus give 0 and reach nothing
    QCOMPARE(b.messages().boxes().first().title, "Data was saved.");
}

void TstSettingsFile::saveThenRecallRestoresTheBoard_data() {
    QTest::addColumn<ChipModel>("model");
    QTest::addColumn<bool>("usb");
    QTest::newRow("XFC5231 USB") << ChipModel::XFC5231 << true;
    QTest::newRow("XFC5232 USB") << ChipModel::XFC5232 << true;
    QTest::newRow("XFC5243 USB") << ChipModel::XFC5243 << true;
    QTest::newRow("XFC5244 USB") << ChipModel::XFC5244 << true;
    QTest::newRow("XFC5245 USB") << ChipModel::XFC5245 << true;
    QTest::newRow("XFC5246 USB") << ChipModel::XFC5246 << true;
    // One SMBus row is there for the registers alone. The switches and the microcontroller are out
    // of reach on that bus, so the test skips their checks for it.
    QTest::newRow("XFC5245 SMBus") << ChipModel::XFC5245 << false;
}

void TstSettingsFile::saveThenRecallRestoresTheBoard() {
    QFETCH(ChipModel, model);
    QFETCH(bool, usb);
    std::array<uint8_t, 256> regs = powerOnRegisters(model);
    // Moves each register from 0x30 to 0x7F away from its power-on value by an amount that depends
    // on the address. For the XFC5231, register 0x40 starts at 0x05: 0x05 + 0x1C0 = 0x1C5, and the
    // cast keeps 0xC5. Values that differ by address also expose records sent to the wrong
    // register.
    for (int a = 0x30; a < 0x80; ++a)
        regs[a] = static_cast<uint8_t>(regs[a] + a * 7);
    SimBench& b = bench(model, 0x2E, regs);
    usb ? b.useUsb() : b.useSMBus();
    setModelFlag(model);
    b.board().setSwitchValue(0x4B, 0x42);
    b.board().setSwitchValue(0x4A, 0x09);
    b.board().setMicro(0x03, 0x30);
    // Takes the reference from the board before the save, so the final comparison does not depend
    // on what the file says.
    const std::array<uint8_t, 256> saved = [&] {
        std::array<uint8_t, 256> r{};
        for (int a = 0; a < 256; ++a)
            r[a] = b.board().reg(static_cast<uint8_t>(a));
        return r;
    }();
    const QString file = path("roundtrip.dat");
    save(file);

    // Replaces the saved contents with another pattern, so that the registers can only be right
    // again through the recall. For register 0x40 the value is 0x40 ^ 0xA5 = 0xE5, against 0xC5
    // saved for the XFC5231.
    for (uint8_t a : writableRegisters(model))
        b.board().setReg(a, a ^ 0xA5);
    b.board().setSwitchValue(0x4B, 0);
    b.board().setSwitchValue(0x4A, 0);
    b.board().setMicro(0, 0);
    b.messages().clear();
    recall(file);

    // Compares as text so that a failure prints both values in hexadecimal.
    for (uint8_t a : writableRegisters(model))
        QCOMPARE(hex(b.board().reg(a)), hex(saved[a]));
    if (usb) {
        QCOMPARE(b.board().switchValue(0x4B), 0x42);
        QCOMPARE(b.board().switchValue(0x4A), 0x09);
        QCOMPARE((b.board().micro()), (std::array<uint8_t, 2>{0x03, 0x30}));
        QCOMPARE((Chip().HeaterControl), (std::array<uint8_t, 2>{0x03, 0x30}));
    }
    QCOMPARE(b.messages().texts(),
             QStringList{QStringLiteral("Evaluation board data was loaded from\r") + file});
    QCOMPARE(b.messages().boxes().first().title, "Data was loaded.");
    QCOMPARE(b.messages().dialogs().first().kind, winui::FileDialogRequest::Open);
    QCOMPARE(m_main->panelText(1), "");
    QCOMPARE(ProgressDisplay().value(), 100);
}

// These rows, one for each model, also serve easySetupFilesMatchTheGenerator.
void TstSettingsFile::blockRules_data() {
    QTest::addColumn<ChipModel>("model");
    for (ChipModel m : {ChipModel::XFC5231, ChipModel::XFC5232, ChipModel::XFC5243, ChipModel::XFC5244,
                        ChipModel::XFC5245, ChipModel::XFC5246})
        QTest::newRow(qPrintable(evalboard::modelName(m))) << m;
}

// Checks which registers the block lists and in what order, for each model. It parses the saved
// block, then works out the expected list from the register map and compares the two.
void TstSettingsFile::blockRules() {
    QFETCH(ChipModel, model);
    // Every register, named or not, read-only or not, away from its default.
    std::array<uint8_t, 256> regs{};
    // The sum wraps at 256: register 0x40 gets 0x51, and address 0xF0 gets 0x01.
    for (int a = 0; a < 256; ++a)
        regs[a] = static_cast<uint8_t>(0x11 + a);
    SimBench& b = bench(model, 0x2E, regs);
    b.useUsb();
    setModelFlag(model);
    const QByteArray content = save(path("block.dat"));

    RegisterMap& map = mapOf(model);
    const QByteArray opening = evalboard::modelName(model).toLatin1() + "_Reg()   {\r\n";
    const qsizetype blockStart = content.indexOf("\r\r\n\r\r\n" + opening);
    QVERIFY(blockStart > 0);
    QVERIFY(content.endsWith("\t\t}\r\n"));
    // Skips the two CR CR LF lines, 6 bytes, and the opening line, and drops the closing line, 5
    // bytes. Each entry ends with LF, so the split leaves one empty piece at the end, which the
    // next line removes and checks.
    QList<QByteArray> entries = content.mid(blockStart + 6 + opening.size()).chopped(5).split('\n');
    QCOMPARE(entries.takeLast(), QByteArray());
    QList<int> listed;
    const QRegularExpression entry(QStringLiteral("^\t\t0x([0-9A-F]+),0x([0-9A-F]+),\t\t//(.+)\r$"));
    for (const QByteArray& e : entries) {
        const auto m = entry.match(QString::fromLatin1(e));
        QVERIFY2(m.hasMatch(), e.constData());
        const int a = m.captured(1).toInt(nullptr, 16);
        QCOMPARE(m.captured(3), map.RegisterName(static_cast<uint8_t>(a)));
        QCOMPARE(m.captured(2).toInt(nullptr, 16), int(b.board().reg(static_cast<uint8_t>(a))));
        listed << a;
    }
    // Register 40 must come last and must not appear a second time at its place in the descending
    // run.
    QCOMPARE(listed.last(), 0x40);
    QCOMPARE(listed.count(0x40), 1);
    QList<int> expected;
    // Mirrors the rule for the block: from 7F down to 0, named, writable and different from the
    // default. Register 40 is left out of the run and added afterwards without a look at its
    // default.
    for (int a = 0x7F; a >= 0; --a)
        if (a != 0x40 && !map.RegisterName(static_cast<uint8_t>(a)).isEmpty() &&
            !map.ReadOnly(static_cast<uint8_t>(a)) &&
            b.board().reg(static_cast<uint8_t>(a)) != map.DefaultRegisterValue(static_cast<uint8_t>(a)))
            expected << a;
    expected << 0x40;
    QCOMPARE(listed, expected);
}

void TstSettingsFile::saveRefusesOtherExtensions() {
    SimBench& b = bench();
    b.useUsb();
    setModelFlag(ChipModel::XFC5231);
    // The extension is compared with case: "board.DAT" is refused where "board.dat" is accepted.
    // The refusal comes before the first transfer and before a file is created.
    const QString file = path("board.DAT");
    save(file);
    QVERIFY(!QFile::exists(file));
    QCOMPARE(b.messages().boxes().size(), 1);
    const winui::MessageRequest& box = b.messages().boxes().first();
    QCOMPARE(box.text, "Either an invalid filename or no file was selected, no settings were loaded.");
    QCOMPARE(box.title, "There was a Problem!");
    QCOMPARE(box.icon, MsgIcon::Exclamation);
    QVERIFY(b.trace().isEmpty());
}

void TstSettingsFile::saveErrors_data() {
    QTest::addColumn<bool>("cancel");
    QTest::newRow("dialog cancelled") << true;
    QTest::newRow("folder missing") << false;
}

// A cancelled dialog and a folder that does not exist end with the same message. The empty trace
// shows that both are noticed before the board is read.
void TstSettingsFile::saveErrors() {
    QFETCH(bool, cancel);
    SimBench& b = bench();
    b.useUsb();
    setModelFlag(ChipModel::XFC5231);
    // No value stands for the cancelled dialog. The path needs the explicit optional, because both
    // branches of the conditional must have a common type.
    b.messages().chooseFile(cancel ? std::nullopt : std::optional<QString>(path("gone/board.dat")));
    SaveSettings();
    QCOMPARE(b.messages().texts(), QStringList{"Error Trapped"});
    QCOMPARE(b.messages().boxes().first().title, "Data was not saved.");
    QVERIFY(b.trace().isEmpty());
    QCOMPARE(m_main->panelText(1), "");
}

void TstSettingsFile::interruptedSaveKeepsTheOldFile_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("endProgram");
    QTest::addColumn<QStringList>("texts");
    const QString usbBox = QStringLiteral("USB Vendor Request Error, close software?");
    // A failed register or switch read first raises the question whether to close the software.
    // Cancel then leads to the message about the save, while OK ends the program with no further
    // box. The microcontroller row gets no question, only the final message.
    QTest::newRow("register read cancelled")
        << "usb-read@2E:40#1" << false << QStringList{usbBox, "Error Trapped"};
    QTest::newRow("switch read cancelled")
        << "usb-switch-read@4A#1" << false << QStringList{usbBox, "Error Trapped"};
    QTest::newRow("microcontroller read") << "usb-micro-read#1" << false << QStringList{"Error Trapped"};
    QTest::newRow("last register read cancelled")
        << "usb-read@2E:7F#1" << false << QStringList{usbBox, "Error Trapped"};
    QTest::newRow("program ended") << "usb-read@2E:40#1" << true << QStringList{usbBox};
}

void TstSettingsFile::interruptedSaveKeepsTheOldFile() {
    QFETCH(QString, fault);
    QFETCH(bool, endProgram);
    QFETCH(QStringList, texts);
    SimBench& b = bench();
    b.useUsb();
    setModelFlag(ChipModel::XFC5231);
    const QString file = path("keep.dat");
    // The old contents need not be a valid settings file: the test only asks whether these exact
    // bytes survive.
    const QByteArray old = "an older settings file\r\n";
    writeAll(file, old);
    // A fault text that the simulation does not understand fails the test here. Otherwise the save
    // would run undisturbed and the test would examine the wrong thing.
    QVERIFY(b.board().faults().parse(fault));
    b.messages().answer(endProgram ? MsgResult::OK : MsgResult::Cancel);
    b.messages().chooseFile(file);
    SaveSettings();
    QCOMPARE(b.messages().texts(), texts);
    QCOMPARE(b.messages().ends(), endProgram ? 1 : 0);
    QCOMPARE(readAll(file), old);
    // Hidden files are listed as well, so a temporary file left beside the target is noticed even
    // if its name starts with a dot.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.dat"});
    if (!endProgram)
        QCOMPARE(m_main->panelText(1), "");
}

void TstSettingsFile::saveOnAFullDiskKeepsTheOldFile_data() {
    QTest::addColumn<qint64>("room"); // bytes a file may hold; -1: all of the new file but its last byte
    QTest::newRow("no space") << qint64(0);
    QTest::newRow("4096 bytes") << qint64(4096);
    QTest::newRow("all but the last byte") << qint64(-1);
}

void TstSettingsFile::saveOnAFullDiskKeepsTheOldFile() {
    QFETCH(qint64, room);
    SimBench& b = bench();
    b.useUsb();
    setModelFlag(ChipModel::XFC5231);
    // Registers away from their defaults make a long block: files of about 5.5 KB.
    for (uint8_t a : writableRegisters(ChipModel::XFC5231))
        b.board().setReg(a, a ^ 0xA5);
    const QString file = path("keep.dat");
    const QByteArray old = save(file);
    QVERIFY(old.size() > 4096);
    // The second pattern differs from the first in all eight bits, 0x1A instead of 0xE5 for
    // register 0x40. The old and the new file therefore cannot be taken for one another.
    for (uint8_t a : writableRegisters(ChipModel::XFC5231))
        b.board().setReg(a, a ^ 0x5A);
    // The new file is first saved in another folder to learn its size, so the test's own folder
    // still holds keep.dat alone when its contents are listed.
    QTemporaryDir elsewhere;
    const qint64 size = save(elsewhere.filePath("new.dat")).size();
    // The row with 4096 bytes of room only tests a write that stops halfway if the new file is
    // longer than that.
    QVERIFY(size > 4096);
    b.messages().clear();
    b.board().clearTrace();

    b.messages().chooseFile(file);
    {
        // The limit holds for the inner scope only. Outside it the test can read files and save
        // again. With room at -1 the limit is one byte less than the measured size, so only the
        // end of the file fails.
        FileSizeLimit limit(room < 0 ? size - 1 : room);
        QVERIFY(limit.inForce());
        SaveSettings();
    }
    QCOMPARE(readAll(file), old);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.dat"});
    QCOMPARE(b.messages().texts(), QStringList{"Error Trapped"});
    QCOMPARE(b.messages().boxes().first().title, "Data was not saved.");
    QCOMPARE(b.messages().boxes().first().icon, MsgIcon::Information);
    QCOMPARE(m_main->panelText(1), "");
    QVERIFY(writesIn(b.trace()).isEmpty());

    // With room again the same save goes through.
    b.messages().clear();
    const QByteArray saved = save(file);
    QCOMPARE(b.messages().boxes().last().title, "Data was saved.");
    // The two saves may fall in different minutes, so the comparison leaves out the time and date.
    QCOMPARE(withoutTime(saved), withoutTime(readAll(elsewhere.filePath("new.dat"))));
}

void TstSettingsFile::refusedFiles_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("withModel");
    // Each file is whole but for the one fault its row names.
    const QByteArray head = Head5231;
    const QByteArray block = Block5231;
    // What a save without a model writes: the opening line of the block is blank, the rest is the
    // same. It lets the rows without a model be whole except for their fault.
    const QByteArray noModelBlock = "\r\r\n\r\r\n\r\n\t\t}\r\n";
    const QByteArray records = "SHORT 4B 1\r\nBYTE_ 2E 40 5 Configuration 1\r\n";
    QTest::newRow("wrong model") << QByteArray(
                                        "Vornatec XFC5243 Data File, 12:00, 01/02/2024\r\nSHORT 4B 0\r\n"
                                        "\r\r\n\r\r\nXFC5243_Reg()   {\r\n\t\t}\r\n")
                                 << true;
    QTest::newRow("no header with a model") << "SHORT 4B 0\r\n" + block << true;
    QTest::newRow("truncated record") << head + "SHORT 4B 1\r\nBYTE_ 2E 40\r\n" + block << true;
    QTest::newRow("truncated microcontroller record") << head + "uC___ 30\r\n" + block << true;
    // 100 is hexadecimal, so this is 256, one more than a byte holds. The counterpart FF is
    // accepted in wholeFilesAreRecalled_data.
    QTest::newRow("value above FF") << head + "SHORT 4B 1\r\nBYTE_ 2E 40 100 Configuration 1\r\n" + block
                                    << true;
    QTest::newRow("switch value above FF") << head + "SHORT 4B 1FF\r\n" + block << true;
    QTest::newRow("no hexadecimal digit")
        << head + "SHORT 4B 1\r\nBYTE_ 2E 40 G5 Configuration 1\r\n" + block << true;
    // Two spaces in a row make an empty word between them, which is not skipped as if it were one
    // separator.
    QTest::newRow("empty number word") << head + "SHORT  4B 1\r\n" + block << true;
    QTest::newRow("empty file") << QByteArray() << true;
    QTest::newRow("empty file, no model") << QByteArray() << false;
    QTest::newRow("no records, no model") << "hello\r\nworld\r\n" + noModelBlock << false;
    QTest::newRow("bad record, no model") << "SHORT 4B 1\r\nBYTE_ 2E x 1\r\n" + noModelBlock << false;

    // Cut off: the block, and with it the end of the file, is missing or incomplete.
    QTest::newRow("cut inside a record's value") << head + "SHORT 4B 1\r\nBYTE_ 2E 59 5" << true;
    QTest::newRow("cut inside a register name") << head + records + "BYTE_ 2E 5C 2 PWM 1 Con" << true;
    QTest::newRow("cut between two records") << head + records << true;
    QTest::newRow("cut after the header") << head << true;
    QTest::newRow("cut inside the header") << QByteArray("Vornatec XFC5231 Data File, 12:") << true;
    QTest::newRow("cut after the CR lines") << head + records + "\r\r\n\r\r\n" << true;
    QTest::newRow("cut after the block opening") << head + records + "\r\r\n\r\r\nXFC5231_Reg()   {\r\n"
                                                 << true;
    QTest::newRow("cut inside a block entry")
        << head + records + "\r\r\n\r\r\nXFC5231_Reg()   {\r\n\t\t0x40,0x5,\t\t//Config" << true;
    // Chopping 2 bytes leaves the closing brace as the last byte. The text is complete, but
    // without its line end the file still counts as cut off.
    QTest::newRow("closing line without its line end") << head + records + block.chopped(2) << true;
    // Chopping 1 byte leaves a lone CR at the end. That is refused here although a file that uses
    // CR for all its line ends is accepted, so the reader must tell the two cases apart.
    QTest::newRow("cut between CR and LF of the closing line") << head + records + block.chopped(1) << true;
    // One closing line is not enough to make a file whole: the block may be opened only once.
    QTest::newRow("block opened twice, closed once")
        << head + records + "\r\r\n\r\r\nXFC5231_Reg()   {\r\nXFC5231_Reg()   {\r\n\t\t}\r\n"
        << true;
    QTest::newRow("cut between two records, no model") << QByteArray("SHORT 4B 1\r\nSHORT 4A 9\r\n") << false;
    QTest::newRow("cut inside a record, no model") << QByteArray("SHORT 4B 1\r\nSHORT 4A 9") << false;
    QTest::newRow("closing line without its line end, no model")
        << "SHORT 4B 1\r\n" + noModelBlock.chopped(2) << false;

    // Number words hold hexadecimal digits only.
    QTest::newRow("value with 0x") << head + "BYTE_ 2E 40 0x15 Configuration 1\r\n" + block << true;
    QTest::newRow("register with 0x") << head + "BYTE_ 2E 0x40 15 Configuration 1\r\n" + block << true;
    QTest::newRow("device with 0x") << head + "BYTE_ 0x2E 40 15 Configuration 1\r\n" + block << true;
    QTest::newRow("letter after the digits") << head + "SHORT 4B 1Z\r\n" + block << true;
    QTest::newRow("sign") << head + "BYTE_ 2E 40 +5 Configuration 1\r\n" + block << true;
    // Only the line end may follow the value of a switch record. A tab is not passed over like
    // blank space.
    QTest::newRow("tab after the value") << head + "SHORT 4B 1\t\r\n" + block << true;
    QTest::newRow("microcontroller byte with a dot") << head + "uC___ 30 3.0\r\n" + block << true;
    QTest::newRow("0x, no model") << "BYTE_ 2E 40 0x15\r\n" + noModelBlock << false;
}

void TstSettingsFile::refusedFiles() {
    QFETCH(QByteArray, content);
    QFETCH(bool, withModel);
    SimBench& b = bench();
    b.useUsb();
    // A new bench starts without a model, so the rows without one simply leave this out.
    if (withModel)
        setModelFlag(ChipModel::XFC5231);
    const QString file = path("bad.dat");
    writeAll(file, content);
    recall(file);
    QCOMPARE(b.messages().boxes().size(), 1);
    const winui::MessageRequest& box = b.messages().boxes().first();
    QCOMPARE(box.text, "This file is either corrupt or is the wrong type.");
    QCOMPARE(box.title, "Cannot recall from file");
    QCOMPARE(box.icon, MsgIcon::Critical);
    // The whole file is checked before the first transfer. In the row "truncated record" a good
    // switch record comes before the bad one, and still nothing of it reaches the board.
    QVERIFY(b.trace().isEmpty());
    QCOMPARE(m_main->panelText(1), "");
}

void TstSettingsFile::wholeFilesAreRecalled_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("withModel");
    QTest::addColumn<QStringList>("writes");
    // The two writes that the small file leads to. Most rows change only the form of the file, so
    // they share this result.
    const QStringList small{"usb-switch-write 4B 00 01 ok", "usb-write 2E 40 05 ok"};
    QByteArray lf = SmallFile;
    // CR LF must be replaced first, or each would turn into two line ends. CR CR LF becomes CR LF
    // after the first step and two LF after the second.
    lf.replace("\r\n", "\n").replace('\r', '\n');
    QByteArray cr = SmallFile;
    cr.replace("\r\n", "\r");
    QTest::newRow("CR LF") << SmallFile << true << small;
    QTest::newRow("LF") << lf << true << small;
    QTest::newRow("CR") << cr << true << small;
    QTest::newRow("blank lines after the closing line") << SmallFile + "\r\n\r\n" << true << small;
    // The limit applies to the value, not to the number of digits: 040 is three digits long and
    // still means register 40.
    QTest::newRow("leading zeros, lower case")
        << Head5231 + "SHORT 4b 01\r\nBYTE_ 2e 040 05 Configuration 1\r\n" + Block5231 << true << small;
    // The block lists register 5C with 2, but no record does, so no write to 5C may follow. Only
    // the records set the board.
    QTest::newRow("block entries are passed over")
        << Head5231 +
               "SHORT 4B 1\r\nBYTE_ 2E 40 5 Configuration 1\r\n\r\r\n\r\r\nXFC5231_Reg()   {\r\n"
               "\t\t0x5C,0x2,\t\t//PWM 1 Configuration\r\n\t\t0x40,0x5,\t\t//Configuration 1\r\n\t\t}\r\n"
        << true << small;
    QTest::newRow("FF") << Head5231 + "BYTE_ 2E 40 FF Configuration 1\r\n" + Block5231 << true
                        << QStringList{"usb-write 2E 40 FF ok"};
    // The register name at the end of a record may be missing, as it is in this file.
    QTest::newRow("no model") << QByteArray("SHORT 4B 1\r\nBYTE_ 2E 40 5\r\n\r\r\n\r\r\n\r\n\t\t}\r\n")
                              << false << small;
}

void TstSettingsFile::wholeFilesAreRecalled() {
    QFETCH(QByteArray, content);
    QFETCH(bool, withModel);
    QFETCH(QStringList, writes);
    SimBench& b = bench();
    b.useUsb();
    if (withModel)
        setModelFlag(ChipModel::XFC5231);
    const QString file = path("whole.dat");
    writeAll(file, content);
    recall(file);
    // Only writes are compared, because a recall also reads registers to show their old value in
    // the status panel.
    QCOMPARE(writesIn(b.trace()), writes);
    QCOMPARE(b.messages().texts(),
             QStringList{QStringLiteral("Evaluation board data was loaded from\r") + file});
    QCOMPARE(b.messages().boxes().first().title, "Data was loaded.");
}

void TstSettingsFile::everyPrefixOfASavedFile_data() {
    QTest::addColumn<bool>("withModel");
    QTest::addColumn<ChipModel>("model");
    QTest::newRow("XFC5231") << true << ChipModel::XFC5231;
    QTest::newRow("XFC5246") << true << ChipModel::XFC5246;
    QTest::newRow("no model") << false << ChipModel::XFC5231;
}

// Saves a real file and then recalls it cut off after each possible number of bytes. Every shorter
// piece, the empty one included, must be refused without a transfer, and only the full length may
// be loaded.
void TstSettingsFile::everyPrefixOfASavedFile() {
    QFETCH(bool, withModel);
    QFETCH(ChipModel, model);
    std::array<uint8_t, 256> regs = powerOnRegisters(model);
    for (int a = 0x30; a < 0x80; ++a)
        regs[a] = static_cast<uint8_t>(regs[a] + a * 7);
    SimBench& b = bench(model, 0x2E, regs);
    b.useUsb();
    if (withModel)
        setModelFlag(model);
    b.board().setSwitchValue(0x4B, 0x42);
    b.board().setSwitchValue(0x4A, 0x09);
    b.board().setMicro(0x03, 0x30);
    const QByteArray whole = save(path("whole.dat"));
    QVERIFY(whole.endsWith("\t\t}\r\n"));

    const QString file = path("prefix.dat");
    // The upper bound is included, so the last round uses the whole file and shows that the
    // refusals before it were due to the cut.
    for (qsizetype n = 0; n <= whole.size(); ++n) {
        writeAll(file, whole.left(n));
        b.messages().clear();
        b.board().clearTrace();
        // The path is given directly, so no dialog answer is needed for each of the thousands of
        // rounds.
        RecallSettings(file);
        const QByteArray at =
            "cut after " + QByteArray::number(n) + " of " + QByteArray::number(whole.size()) + " bytes";
        if (n < whole.size()) {
            QVERIFY2(b.messages().texts() == QStringList{Corrupt}, at.constData());
            QVERIFY2(b.trace().isEmpty(), at.constData());
        } else {
            QCOMPARE(b.messages().texts(),
                     QStringList{QStringLiteral("Evaluation board data was loaded from\r") + file});
            // The write of the microcontroller shows its two bytes run together: 03 and 30 give
            // 0330.
            QVERIFY(writesIn(b.trace()).contains("usb-switch-write 4B 00 42 ok"));
            QVERIFY(writesIn(b.trace()).contains("usb-micro-write 00 00 0330 ok"));
        }
    }
}

void TstSettingsFile::unreadableFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("lead");
    QTest::addColumn<QString>("reason");
    const QString open = QStringLiteral("Cannot open the file:");
    const QString folder = QStringLiteral("It is a folder.");
    const QString special = QStringLiteral("It is not a regular file.");
    const QString large = QStringLiteral("It is larger than 1 MiB.");
    // Reasons that come from the system are taken from its own error text, so the test does not
    // depend on their wording. The other reasons are the program's own.
    QTest::newRow("missing file") << "missing" << open << qt_error_string(ENOENT);
    QTest::newRow("folder") << "folder" << open << folder;
    QTest::newRow("link to a folder") << "folder link" << open << folder;
    QTest::newRow("unreadable file") << "unreadable" << open << qt_error_string(EACCES);
    QTest::newRow("dangling link") << "dangling" << open << qt_error_string(ENOENT);
    QTest::newRow("looping link") << "looping" << open << qt_error_string(ELOOP);
    QTest::newRow("named pipe") << "pipe" << open << special;
    QTest::newRow("device") << "device" << open << special;
    QTest::newRow("one byte above 1 MiB") << "above" << open << large;
    QTest::newRow("100 MB") << "huge" << open << large;
    QTest::newRow("read fails") << "read fails" << QStringLiteral("Cannot read the file:")
                                << qt_error_string(EIO);
}

void TstSettingsFile::unreadableFiles() {
    QFETCH(QString, kind);
    QFETCH(QString, lead);
    QFETCH(QString, reason);
    SimBench& b = bench();
    b.useUsb();
    setModelFlag(ChipModel::XFC5231);
    QString file = path("settings.dat");
    // The system calls below need the path as bytes in the file system's encoding.
    const QByteArray name = QFile::encodeName(file);
    if (kind == "folder") {
        QVERIFY(QDir().mkdir(file));
    } else if (kind == "folder link") {
        QVERIFY(QDir().mkdir(path("folder")));
        QCOMPARE(symlink(QFile::encodeName(path("folder")).constData(), name.constData()), 0);
    } else if (kind == "unreadable") {
        writeAll(file, SmallFile);
        QVERIFY(QFile::setPermissions(file, QFile::Permissions()));
        // The temporary folder is open to its owner only. The added search right lets another user
        // reach the file, so that the refusal comes from the mode of the file itself.
        QCOMPARE(chmod(QFile::encodeName(m_dir->path()).constData(), 0711), 0);
    } else if (kind == "dangling") {
        QCOMPARE(symlink(QFile::encodeName(path("gone.dat")).constData(), name.constData()), 0);
    } else if (kind == "looping") {
        // The two links point at each other, so following either one never arrives at a file.
        QCOMPARE(symlink(QFile::encodeName(path("other.dat")).constData(), name.constData()), 0);
        QCOMPARE(symlink(name.constData(), QFile::encodeName(path("other.dat")).constData()), 0);
    } else if (kind == "pipe") {
        // A plain open for reading waits on a pipe until someone writes to it. A recall that did
        // not check the kind of file first would hang here.
        QCOMPARE(mkfifo(name.constData(), 0600), 0);
    } else if (kind == "device") {
        // This device never reaches an end, so it must be turned down by its kind and not by
        // reading it.
        file = QStringLiteral("/dev/zero");
    } else if (kind == "above") {
        // 1048577 bytes, the smallest size that is refused. fileOfOneMiBIsRecalled covers the size
        // just below.
        writeAll(file, paddedTo(1024 * 1024 + 1));
    } else if (kind == "huge") {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Sets the length without writing the contents, so the large file costs little time.
        QVERIFY(f.resize(100'000'000));
    } else if (kind == "read fails") {
        file = QStringLiteral("/proc/self/mem"); // a regular file whose first page is not mapped
    }

    if (kind == "unreadable") {
        // The switch of user covers the recall alone. The checks and the removal of the folder
        // afterwards run as the original user again, and a skip also restores it through the
        // destructor.
        OrdinaryUser user;
        if (!user.ok())
            QSKIP("cannot run as an ordinary user");
        recall(file);
    } else {
        recall(file);
    }
    QCOMPARE(b.messages().boxes().size(), 1);
    const winui::MessageRequest& box = b.messages().boxes().first();
    // Message box lines are separated by a lone CR: the lead, the path, then the reason.
    QCOMPARE(box.text, lead + QLatin1Char('\r') + file + QLatin1Char('\r') + reason);
    QCOMPARE(box.title, "Cannot recall from file");
    QCOMPARE(box.icon, MsgIcon::Critical);
    QVERIFY(b.trace().isEmpty());
    QCOMPARE(m_main->panelText(1), "");
}

void TstSettingsFile::fileOfOneMiBIsRecalled() {
    SimBench& b = bench();
    b.useUsb();
    setModelFlag(ChipModel::XFC5231);
    const QString file = path("large.dat");
    // Exactly 1048576 bytes, the largest size accepted. The line of spaces behind the header must
    // not count as a bad record.
    writeAll(file, paddedTo(1024 * 1024));
    QCOMPARE(QFileInfo(file).size(), 1024 * 1024);
    recall(file);
    QCOMPARE(writesIn(b.trace()), (QStringList{"usb-switch-write 4B 00 01 ok", "usb-write 2E 40 05 ok"}));
    QCOMPARE(b.messages().texts(),
             QStringList{QStringLiteral("Evaluation board data was loaded from\r") + file});
}

void TstSettingsFile::recallStatusTexts_data() {
    QTest::addColumn<bool>("usb");
    QTest::addColumn<int>("device");
    QTest::newRow("USB, record for another chip of the family") << true << 0x2C;
    QTest::newRow("SMBus, record for the chip") << false << 0x2E;
}

void TstSettingsFile::recallStatusTexts() {
    QFETCH(bool, usb);
    QFETCH(int, device);
    SimBench& b = bench();
    usb ? b.useUsb() : b.useSMBus();
    setModelFlag(ChipModel::XFC5231);
    b.board().setReg(0x40, 0x07);
    // Two values that the file does not contain, so the check at the end shows whether the recall
    // changed the program's copy or left it alone.
    Chip().HeaterControl = {0xAA, 0xBB};
    const QString file = path("texts.dat");
    writeAll(file, "Vornatec XFC5231 Data File, 12:00, 01/02/2024\r\n"
                   "SHORT 4B 3\r\n"
                   "uC___ 1 2\r\n"
                   "BYTE_ " +
                       hex(device).toLatin1() + " 40 1 Configuration 1\r\n" + Block5231);
    Panel1Log panel;
    recall(file);

    // The status text shows the value before the write, read at the chip's own address.
    const QString kind = usb ? QStringLiteral("usb") : QStringLiteral("smbus");
    // The switch record and the microcontroller record each give the same general text, the
    // register record gives its own, and the empty text clears the panel. The 7 is the value set
    // above, not the 1 from the file.
    QCOMPARE(panel.texts, (QStringList{"Reading from file, Evaluation Board Configuration",
                                       "Reading from file, Evaluation Board Configuration",
                                       "Reading from file,40 7 Configuration 1", ""}));
    // The read goes to the chip at 2E in both rows, while the write goes to the address in the
    // record, 2C in the USB row.
    QCOMPARE(chipTransfers(b.trace()),
             (QStringList{kind + "-read 2E 40 07 ok", kind + "-write " + hex(device) + " 40 01 ok"}));
    // On the PC's SMBus the microcontroller record sends nothing and keeps the program's copy.
    QCOMPARE(b.trace().contains("usb-micro-write 00 00 0132 ok"), usb);
    // The program's copy holds 02 as in the file, while the transfer above carried 32: bits 4 and
    // 5 are set in the byte that is sent.
    QCOMPARE((Chip().HeaterControl),
             usb ? (std::array<uint8_t, 2>{0x01, 0x02}) : (std::array<uint8_t, 2>{0xAA, 0xBB}));
    QCOMPARE(b.messages().boxes().last().title, "Data was loaded.");
}

void TstSettingsFile::recordsForOtherDevicesAreSkipped() {
    SimBench& b = bench();
    b.useUsb();
    setModelFlag(ChipModel::XFC5231);
    const QString file = path("foreign.dat");
    writeAll(file, "Vornatec XFC5231 Data File, 12:00, 01/02/2024\r\n"
                   "SHORT 4B 3\r\n"
                   "SHORT 50 1\r\n"
                   "BYTE_ 2E 40 1 Configuration 1\r\n"
                   "BYTE_ 50 0 0 memory module\r\n"
                   "BYTE_ 2C 41 5 Interrupt Status 1\r\n"
                   "BYTE_ 2D 42 6 Interrupt Status 2\r\n" +
                       Block5231);
    recall(file);
    // Device 50 is passed over both as a switch and as a chip, which makes the count of 2. The
    // records for 2C and 2D are written although the chip sits at 2E.
    QCOMPARE(writesIn(b.trace()), (QStringList{"usb-switch-write 4B 00 03 ok", "usb-write 2E 40 01 ok",
                                               "usb-write 2C 41 05 ok", "usb-write 2D 42 06 ok"}));
    // Skipped records are reported in a box of their own before the message that the data was
    // loaded. They do not make the recall fail.
    QCOMPARE(b.messages().texts(),
             (QStringList{"Records for other devices were skipped: 2",
                          QStringLiteral("Evaluation board data was loaded from\r") + file}));
    QCOMPARE(b.messages().boxes().first().title, "There was a Problem!");
    QCOMPARE(b.messages().boxes().first().icon, MsgIcon::Exclamation);
}

void TstSettingsFile::lineEndsAllRecallAlike() {
    SimBench& first = bench();
    first.useUsb();
    setModelFlag(ChipModel::XFC5231);
    first.board().setReg(0x40, 0x01);
    first.board().setSwitchValue(0x4B, 0x22);
    const QString crlf = path("crlf.dat");
    const QByteArray content = save(crlf);
    QVERIFY(content.contains("\r\n"));

    QByteArray lf = content;
    lf.replace("\r\n", "\n");
    lf.replace('\r', '\n');
    QByteArray cr = content;
    cr.replace("\r\n", "\r");
    writeAll(path("lf.dat"), lf);
    writeAll(path("cr.dat"), cr);

    // The results are collected as copies because each round replaces the bench, and with it the
    // board that the first part of the test used.
    QStringList traces;
    QStringList boxes;
    for (const char* name : {"crlf.dat", "lf.dat", "cr.dat"}) {
        // A new board for each file gives each recall the same starting values, so the complete
        // traces, reads included, can be compared.
        SimBench& b = bench();
        b.useUsb();
        setModelFlag(ChipModel::XFC5231);
        recall(path(QLatin1String(name)));
        traces << b.trace().join('\n');
        boxes << b.messages().boxes().last().title;
    }
    QVERIFY(traces[0].contains("usb-write 2E 40 01 ok"));
    QVERIFY(traces[0].contains("usb-switch-write 4B 00 22 ok"));
    QCOMPARE(traces[1], traces[0]);
    QCOMPARE(traces[2], traces[0]);
    QCOMPARE(boxes, (QStringList{"Data was loaded.", "Data was loaded.", "Data was loaded."}));
}

void TstSettingsFile::fileWithoutHeaderRecallsEveryRecord() {
    SimBench& b = bench();
    b.useUsb();
    // Saved after Skip: no header line. Lower-case digits read as well.
    const QString file = path("skip.dat");
    // A missing header is accepted because the program has no model here. With a model the same
    // lack is refused, see the row "no header with a model".
    writeAll(file, "SHORT 4B 3\r\nSHORT 4A 5\r\nuC___ 1 2\r\nBYTE_ 2E 5c 2f\r\n\r\r\n\r\r\n\r\n\t\t}\r\n");
    recall(file);
    QCOMPARE(writesIn(b.trace()), (QStringList{"usb-switch-write 4B 00 03 ok", "usb-switch-write 4A 00 05 ok",
                                               "usb-micro-write 00 00 0132 ok", "usb-write 2E 5C 2F ok"}));
    QCOMPARE((Chip().HeaterControl), (std::array<uint8_t, 2>{0x01, 0x02}));
    QCOMPARE(b.messages().boxes().last().title, "Data was loaded.");
}

void TstSettingsFile::failedWritesAreReported_data() {
    QTest::addColumn<bool>("usb");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("stuckSwitch");
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<QStringList>("texts");
    const QString usbBox = QStringLiteral("USB Vendor Request Error, close software?");
    // After OK the program ends at the failed write, so register 5C is not written and no closing
    // message appears.
    QTest::newRow("program ended") << true << "usb-write@2E:40#1" << false
                                   << QStringList{"usb-switch-write 4B 00 03 ok", "usb-write 2E 40 01 fail"}
                                   << QStringList{usbBox};
    // After Cancel the recall goes on: register 5C is still written, and the failure is reported
    // once at the end.
    QTest::newRow("chip write cancelled")
        << true << "usb-write@2E:40#1" << false
        << QStringList{"usb-switch-write 4B 00 03 ok", "usb-write 2E 40 01 fail", "usb-write 2E 5C 02 ok"}
        << QStringList{usbBox, "Not all settings were written."};
    // The switch keeps its old value, so the write is repeated: 11 identical writes, one and ten
    // repeats. The recall then goes on with the registers.
    QTest::newRow("switch does not take its value")
        << true << "" << true << QStringList{"usb-switch-write 4B 00 03 ok", "usb-switch-write 4B 00 03 ok",
                                             "usb-switch-write 4B 00 03 ok", "usb-switch-write 4B 00 03 ok",
                                             "usb-switch-write 4B 00 03 ok", "usb-switch-write 4B 00 03 ok",
                                             "usb-switch-write 4B 00 03 ok", "usb-switch-write 4B 00 03 ok",
                                             "usb-switch-write 4B 00 03 ok", "usb-switch-write 4B 00 03 ok",
                                             "usb-switch-write 4B 00 03 ok", "usb-write 2E 40 01 ok",
                                             "usb-write 2E 5C 02 ok"}
        << QStringList{"Not all settings were written."};
    // On the SMBus a failed write stops the recall, so the record for 5C is not sent. The switch
    // record leaves no write in the trace, and no USB question appears.
    QTest::newRow("bus error stops the recall")
        << false << "smbus-write@2E:40#1" << false << QStringList{"smbus-write 2E 40 01 fail"}
        << QStringList{"Not all settings were written."};
}

void TstSettingsFile::failedWritesAreReported() {
    QFETCH(bool, usb);
    QFETCH(QString, fault);
    QFETCH(bool, stuckSwitch);
    QFETCH(QStringList, writes);
    QFETCH(QStringList, texts);
    SimBench& b = bench();
    usb ? b.useUsb() : b.useSMBus();
    setModelFlag(ChipModel::XFC5231);
    const QString file = path("fail.dat");
    writeAll(file, "Vornatec XFC5231 Data File, 12:00, 01/02/2024\r\n"
                   "SHORT 4B 3\r\n"
                   "BYTE_ 2E 40 1 Configuration 1\r\n"
                   "BYTE_ 2E 5C 2 PWM 1 Configuration\r\n" +
                       Block5231);
    if (!fault.isEmpty())
        QVERIFY(b.board().faults().parse(fault));
    b.board().setSwitchStuck(0x4B, stuckSwitch);
    // The row's name decides which answer the message box gets, so renaming the row without
    // changing this text would change the test.
    const bool ends = QTest::currentDataTag() == QLatin1String("program ended");
    b.messages().answer(ends ? MsgResult::OK : MsgResult::Cancel);
    recall(file);
    QCOMPARE(writesIn(b.trace()), writes);
    QCOMPARE(b.messages().texts(), texts);
    QCOMPARE(b.messages().ends(), ends ? 1 : 0);
    if (ends)
        return; // the program has gone: nothing more happens
    QCOMPARE(b.messages().boxes().last().title, "Data was not loaded.");
    QCOMPARE(b.messages().boxes().last().icon, MsgIcon::Exclamation);
    QCOMPARE(m_main->panelText(1), "");
}

void TstSettingsFile::easySetupFilesMatchTheGenerator_data() {
    blockRules_data();
}

// Compares the committed EasySetup file of each model with a save from the state after Finish,
// leaving out time and date. When the default state changes on purpose, the committed files have
// to be written anew.
void TstSettingsFile::easySetupFilesMatchTheGenerator() {
    QFETCH(ChipModel, model);
    finishBench(model);
    const QByteArray generated = save(path("generated.dat"));
    const QString committed = QDir(sourceEasySetupFolder()).filePath(easySetupName(model));
    // With this environment variable set, the run overwrites the committed file in the source
    // folder. The comparison below then reads back what was just written, so only a run without it
    // checks anything.
    if (qEnvironmentVariableIsSet("XFC_WRITE_EASYSETUP"))
        writeAll(committed, generated);
    QVERIFY(generated.startsWith("Vornatec " + evalboard::modelName(model).toLatin1() + " Data File, "));
    QCOMPARE(withoutTime(readAll(committed)), withoutTime(generated));
}

void TstSettingsFile::easySetupFilesAreInTheProgramFolder() {
    for (ChipModel m : {ChipModel::XFC5231, ChipModel::XFC5232, ChipModel::XFC5243, ChipModel::XFC5244,
                        ChipModel::XFC5245, ChipModel::XFC5246}) {
        const QString name = easySetupName(m);
        QVERIFY2(QFile::exists(winui::programFile(name)), qPrintable(name));
        // Compared with the time and date included, because the program folder must hold plain
        // copies of the committed files.
        QCOMPARE(readAll(winui::programFile(name)), readAll(QDir(sourceEasySetupFolder()).filePath(name)));
    }
}

void TstSettingsFile::easySetup_data() {
    QTest::addColumn<ChipModel>("model");
    QTest::addColumn<int>("address");
    for (ChipModel m : {ChipModel::XFC5231, ChipModel::XFC5232, ChipModel::XFC5243, ChipModel::XFC5244,
                        ChipModel::XFC5245, ChipModel::XFC5246})
        QTest::newRow(qPrintable(evalboard::modelName(m) + " at 2E")) << m << 0x2E;
    // The EasySetup files are made for a chip at 2E. These two rows check that they also work when
    // the chip sits at another address.
    QTest::newRow("XFC5231 at 2C") << ChipModel::XFC5231 << 0x2C;
    QTest::newRow("XFC5246 at 2D") << ChipModel::XFC5246 << 0x2D;
}

void TstSettingsFile::easySetup() {
    QFETCH(ChipModel, model);
    QFETCH(int, address);
    winui::setProgramFolder(sourceEasySetupFolder());
    SimBench& b = finishBench(model, static_cast<uint8_t>(address));
    // Moves registers, switches and microcontroller away from the expected result first, with both
    // heaters on, so that a recall that skips one of them is noticed.
    for (uint8_t a : writableRegisters(model))
        b.board().setReg(a, a ^ 0xA5);
    b.board().setSwitchValue(0x4A, 0);
    b.board().setSwitchValue(0x4B, 0x7F);
    b.board().setMicro(0x03, 0);
    auto* child = m_main->mdiArea()->addSubWindow(new QWidget);
    child->show();

    EasySetup();

    // The list is asked first. If it is empty, the child may already be deleted and must not be
    // touched; the second part covers a window that is closed but still listed.
    QVERIFY(m_main->mdiArea()->subWindowList().isEmpty() || !child->isVisible());
    const std::array<uint8_t, 256> expected = finishRegisters(model);
    for (uint8_t a : writableRegisters(model))
        QCOMPARE(hex(b.board().reg(a)), hex(expected[a]));
    QCOMPARE(b.board().switchValue(0x4A), 0x09);
    QCOMPARE(b.board().switchValue(0x4B), 0x00);
    QCOMPARE(b.board().micro()[0] & 0x03, 0); // both heaters off
    // "usb-write " is 10 characters long, so the two after it are the device address. Switch and
    // microcontroller writes start differently and are passed over. For the XFC5231 at 2C each
    // chip write must show 2C, although the file says 2E.
    for (const QString& w : writesIn(b.trace()))
        if (w.startsWith("usb-write"))
            QCOMPARE(w.mid(10, 2), hex(address));
    QCOMPARE(b.messages().texts(), QStringList{QStringLiteral("Evaluation board data was loaded from\r") +
                                               winui::programFile(easySetupName(model))});
}

void TstSettingsFile::easySetupWithoutFileOrModel() {
    QTemporaryDir empty;
    winui::setProgramFolder(empty.path());
    SimBench& b = bench();
    b.useUsb();
    EasySetup(); // no model: nothing
    QVERIFY(b.messages().boxes().isEmpty());
    QVERIFY(b.trace().isEmpty());

    // With a model set, the same empty folder now leads to a message that names the full path it
    // looked for. Without one, EasySetup did nothing at all.
    setModelFlag(ChipModel::XFC5244);
    EasySetup();
    QCOMPARE(b.messages().boxes().size(), 1);
    const winui::MessageRequest& box = b.messages().boxes().first();
    QCOMPARE(box.text,
             QStringLiteral("EasySetup file not found:\r") + empty.filePath("EasySetupXFC5244.dat"));
    QCOMPARE(box.title, "Cannot recall from file");
    QCOMPARE(box.icon, MsgIcon::Critical);
    QVERIFY(b.trace().isEmpty());
}

void TstSettingsFile::menuAndToolbar() {
    SimBench& b = bench();
    b.useUsb();
    setModelFlag(ChipModel::XFC5231);
    // Connects the menu items and toolbar buttons to the settings functions. Without this call the
    // router would have nothing to run for the names used below.
    installSettingsActions(*m_main);
    Router& router = m_main->router();

    const QString file = path("menu.dat");
    b.messages().chooseFile(file);
    router.menuItem("mnuSave");
    QVERIFY(QFile::exists(file));
    QCOMPARE(b.messages().boxes().last().title, "Data was saved.");

    // Changes the register after the save, so the 0x05 checked below, its power-on value, can only
    // come from the file.
    b.board().setReg(0x40, 0x07);
    b.messages().chooseFile(file);
    router.toolbarButton("Open");
    QCOMPARE(b.board().reg(0x40), 0x05);
    QCOMPARE(b.messages().boxes().last().title, "Data was loaded.");

    b.messages().clear();
    b.board().clearTrace();
    b.messages().chooseFile(std::nullopt); // a cancelled open dialog ends the recall quietly
    router.menuItem("mnuRecall");
    QVERIFY(b.messages().boxes().isEmpty());
    QVERIFY(b.trace().isEmpty());
    QCOMPARE(m_main->panelText(2), "");

    QTemporaryDir empty;
    winui::setProgramFolder(empty.path());
    // The empty program folder makes the button fail with the message of a missing file, which is
    // enough to show that it reaches EasySetup.
    router.toolbarButton("EasySetup");
    QCOMPARE(b.messages().boxes().last().title, "Cannot recall from file");
}

int main(int argc, char** argv) {
    QTemporaryDir config;
    // Must come before the application object is created, so that settings go to a temporary
    // folder and neither read nor change those of the user. The folder is declared first and
    // therefore removed last.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    // Declared after the application, so it is destroyed first: widgets must not outlive the
    // QApplication.
    TstSettingsFile test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settingsfile.moc"
