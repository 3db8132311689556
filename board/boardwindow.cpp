/*
 * Builds what the two board configuration windows share and keeps its controls in step with the
 * chip, the switch chips and the microcontroller. Loading reads the heaters and then runs a
 * refresh, whose steps the derived window supplies through refreshSteps. A user's pick runs a
 * click handler that writes one register field, and setList runs the same handler for a value read
 * from the chip. The dynamic property named by Applied links these paths: loads and accepted
 * changes store the shown value there, and a failed change is undone from it. It therefore has to
 * be set before a handler can fail.
 */
#include "board/boardwindow.h"

#include "board/boarddrawing.h"
#include "board/boardframe.h"
#include "board/heaterbytes.h"
#include "board/microbytes.h"
#include "board/switchbank.h"
#include "bus/chipstate.h"
#include "bus/commsspy.h"
#include "bus/transfers.h"
#include "model/chipfacts.h"
#include "platform/instruments/toggle.h"
#include "platform/winui/indexedname.h"
#include "platform/winui/twips.h"
#include "shell/pollingpause.h"
#include "shell/readcheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace board {

namespace {

// What a control last showed of the chip: the entry of a list, the tick of a box, the state of a
// heater toggle, as loaded or as a change that reached the chip left it.
constexpr char Applied[] = "applied";

// The order of the items matters: refreshSharedLists uses a field's value as the entry index, and
// applyList passes the index back as the value. An item inserted in the middle would shift the
// meaning of those after it.
QComboBox* makeList(QWidget* parent, const char* name, TwipRect place,
                    std::initializer_list<const char*> items, const char* toolTip) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->setEditable(false);
    for (const char* item : items)
        list->addItem(QLatin1String(item));
    // The list stays blank until a load sets an entry, and the stored -1 makes a change that fails
    // before then blank it again.
    list->setCurrentIndex(-1);
    list->setProperty(Applied, -1);
    list->setGeometry(pixelRect(place));
    if (toolTip)
        list->setToolTip(QLatin1String(toolTip));
    return list;
}

} // namespace

BoardWindow::BoardWindow(const char* name, BoardWindowKind kind) : ChipWindow(name), m_kind(kind) {
    const WindowLayout layout = windowLayout(kind);
    setWindowTitle(QLatin1String(Caption));
    setFrameOptions(FrameOptions{});
    setFixedSize(pixelRect(layout.client).size());
    // The controls' captions are 8.25 point, as on every window of the program's design.
    QFont captions = font();
    captions.setPointSizeF(8.25);
    setFont(captions);

    // Frame31 lies above Frame32; the lists lie above both.
    m_frame32 = new BoardFrame(frameLayout(kind, PinOut::Second), this);
    m_frame31 = new BoardFrame(frameLayout(kind, PinOut::First), this);
    buildLists(layout);
    connectSwitches(m_frame31);
    connectSwitches(m_frame32);
    connectHeaters(m_frame31);
    connectHeaters(m_frame32);

    m_refresh = new QPushButton(QStringLiteral("Refresh"), this);
    m_refresh->setObjectName(QStringLiteral("RefreshCMD"));
    m_refresh->setToolTip(QStringLiteral("Read settings from the eval board to set up this window again."));
    m_refresh->setGeometry(pixelRect(layout.refreshButton));
    onBusEvent(m_refresh, &QPushButton::clicked, [this] { RefreshCMD_Click(); });
}

void BoardWindow::buildLists(const WindowLayout& layout) {
    m_pwm1 =
        makeList(this, "PWM1_XTOCfgCOMBO", layout.pwm1List, {"PWM 1", "XNOR tree test"}, "Program pin 15");
    m_tach = makeList(this, "TACHConfigCOMBO", layout.tachList, {"TACH 4", "THERM", "SMBusALERT", "GPIO"},
                      "Program pin 9");
    if (m_kind == BoardWindowKind::First)
        m_therm5v = makeList(this, "THERM_5VCOMBO", layout.therm5vList,
                             {"THERM is Disabled", "THERM is Enabled"}, "Enable/Disable THERM");
    else
        m_therm5v = makeList(this, "THERM_5VCOMBO", layout.therm5vList,
                             {"THERM Disabled, 2.5V Enabled", "THERM Enabled, 2.5V Disabled"},
                             "Enable/Disable THERM");
    // This list takes the same rectangle as the THERM list and, being created later, lies above it
    // if both are visible, so the display rule has to choose between them.
    m_gpioDir =
        makeList(this, "GPIODirCOMBO", layout.therm5vList, {"GPIO is input", "GPIO is output"}, nullptr);
    m_gpioPol = makeList(this, "GPIOPolCOMBO", layout.gpioPolList, {"GPIO is low", "GPIO is high"},
                         "Set GPIO Polarity");
    m_pwm2 = makeList(this, "ConfigPWM2COMBO", layout.pwm2List, {"PWM 2", "SMBusALERT"}, "Configure Pin 5");

    m_thermDirFrame = new QFrame(this);
    m_thermDirFrame->setObjectName(QStringLiteral("THERMDirFrame"));
    m_thermDirFrame->setFrameShape(QFrame::NoFrame);
    m_thermDirFrame->setGeometry(pixelRect(layout.thermDirFrame));
    constexpr const char* Captions[3] = {"IntTemp", "Ext 1 Temp", "Ext 2 Temp"};
    constexpr const char* Tips[3] = {"Local temp therm direction.", "Remote 1 temp therm direction.",
                                     "Remote 2 temp therm direction."};
    // The 120 twips leave a margin of 60 on each side. Each channel takes 570 twips of height: for
    // i = 1 the caption starts at 600 and the list at 825, ending at 1140, which leaves 30 before
    // the next caption at 1170.
    const int inner = layout.thermDirFrame.width - 120;
    for (int i = 0; i < 3; ++i) {
        auto* caption = new QLabel(QLatin1String(Captions[i]), m_thermDirFrame);
        caption->setObjectName(winui::indexedName("Label2", i));
        caption->setGeometry(pixelRect({60, 30 + i * 570, inner, 225}));
        // The byte array needs a name of its own because makeList gets only a pointer into it,
        // which must stay valid for the whole call.
        const QByteArray name = winui::indexedName("THERMDirection", i).toLatin1();
        m_thermDir[static_cast<size_t>(i)] =
            makeList(m_thermDirFrame, name.constData(), {60, 255 + i * 570, inner, 315},
                     {"THERM is input only", "THERM is bi-directional"}, Tips[i]);
    }

    // The TACH, THERM and PWM 2 lists get no handler here; they are protected members, so a
    // derived window can connect them through onListPick.
    onListPick(m_pwm1, [this] { PWM1_XTOCfgCOMBO_Click(); });
    onListPick(m_gpioDir, [this] { GPIODirCOMBO_Click(); });
    onListPick(m_gpioPol, [this] { GPIOPolCOMBO_Click(); });
    for (int i = 0; i < 3; ++i)
        onListPick(m_thermDir[static_cast<size_t>(i)], [this, i] { THERMDirection_Click(i); });
}

void BoardWindow::connectSwitches(BoardFrame* frame) {
    for (SwitchBank* bank : {&frame->u3(), &frame->u4()}) {
        // A chip's toggles take input once its byte was read.
        bank->setEnabled(false);
        // Items count from 1. Whichever toggle changes, the handler gets the whole bank, because
        // the switch chip takes all its switches in one byte.
        for (int i = 1; i <= 8; ++i)
            onBusEvent(bank->item(i), &instruments::Toggle::change, [this, bank] { switchChanged(*bank); });
    }
}

void BoardWindow::connectHeaters(BoardFrame* frame) {
    for (instruments::Toggle* toggle : {frame->q1(), frame->q2()})
        onBusEvent(toggle, &instruments::Toggle::change, [this, frame] { heaterChanged(frame); });
}

void BoardWindow::heaterChanged(BoardFrame* frame) {
    instruments::Toggle* q1 = frame->q1();
    instruments::Toggle* q2 = frame->q2();
    // The lambda holds the toggles, not their values, so the states sent are those at the moment
    // run calls it. Both are sent together even if only one changed.
    const std::optional<std::pair<bool, bool>> switched = m_heaters.run([q1, q2] {
        return std::pair{q1->value(), q2->value()};
    });
    if (switched) {
        q1->setProperty(Applied, switched->first);
        q2->setProperty(Applied, switched->second);
    }
    // Heaters that were not switched show their states as before.
    q1->setValue(q1->property(Applied).toBool());
    q2->setValue(q2->property(Applied).toBool());
}

void BoardWindow::onListPick(QComboBox* list, std::function<void()> click) {
    // Qt emits activated for a user's choice but not for setCurrentIndex, so putting an entry back
    // in applyList cannot start the handler again.
    onBusEvent(list, &QComboBox::activated, [click = std::move(click)] { click(); });
}

void BoardWindow::onBoxClick(QCheckBox* box, std::function<void()> click) {
    // In the same way clicked does not come from setChecked, which is why setBox has to call the
    // handler itself.
    onBusEvent(box, &QCheckBox::clicked, [click = std::move(click)] { click(); });
}

void BoardWindow::loadFromChip() {
    Form_Load();
}

void BoardWindow::Form_Load() {
    // readHeaters takes no pause of its own, so this one has to stand before it.
    PollingPause pause;
    readHeaters();
    RefreshCMD_Click();
}

void BoardWindow::RefreshCMD_Click() {
    PollingPause pause;
    // Locals are destroyed in reverse order, so the refreshing state ends before the polling pause
    // does.
    RefreshingScope refreshing(*this);
    refreshSteps();
}

bool BoardWindow::boardReachable() const {
    // This governs only the heaters and the switch chips; the register reads and writes here go
    // out whatever the connection.
    return Chip().CommsType == ChipState::CommsUSB;
}

std::optional<uint8_t> BoardWindow::readRegister(uint8_t reg) {
    return shell::readOrNone([reg] { return ReadByte(Chip().DeviceAddress, reg); });
}

// The register is read just before the write so that the entry goes into its present byte, not an
// older copy. With entry 0 applied and entry 2 picked, a failed read skips the write and the list
// returns to 0, while an accepted write stores 2.
bool BoardWindow::applyList(QComboBox* list, const RegisterField& field) {
    bool written = false;
    if (const std::optional<uint8_t> read = readRegister(field.reg)) {
        bool failed = false;
        WriteByte(Chip().DeviceAddress, field.reg, field.with(*read, list->currentIndex()), &failed);
        written = !failed;
    }
    if (written)
        list->setProperty(Applied, list->currentIndex());
    else
        list->setCurrentIndex(list->property(Applied).toInt());
    return written;
}

bool BoardWindow::applyBox(QCheckBox* box, const std::function<void()>& write) {
    // The check has to exist before write runs, so that it covers the reads made inside it.
    const shell::ReadCheck check;
    write();
    if (check.failed()) {
        box->setChecked(box->property(Applied).toBool());
        return false;
    }
    box->setProperty(Applied, box->isChecked());
    return true;
}

void BoardWindow::setList(QComboBox* list, int index, const std::function<void()>& click) {
    list->setCurrentIndex(index);
    // Stored before the click, so a write that fails inside the handler falls back to the value
    // just read. The handler runs even if the entry is unchanged, because the display steps in it
    // are needed after every load.
    list->setProperty(Applied, index);
    click();
}

void BoardWindow::setBox(QCheckBox* box, bool ticked, const std::function<void()>& click) {
    // The comparison has to come before setChecked replaces the old state. Unlike setList, an
    // unchanged box does not run its handler.
    const bool changed = box->isChecked() != ticked;
    box->setChecked(ticked);
    box->setProperty(Applied, ticked);
    if (changed)
        click();
}

void BoardWindow::readHeaters() {
    if (!boardReachable()) {
        // The board cannot be reached: its heaters and switches are out of the user's hands.
        MicroRead(); // nothing goes out; the spy notes it
        for (BoardFrame* f : {m_frame31, m_frame32}) {
            f->setHeaters(false, false);
            f->setBoardControlsEnabled(false);
        }
        return;
    }
    // A failed read leaves the toggles, their enabled state and their stored states as they were.
    if (!MicroRead())
        return;
    const uint8_t byte0 = Chip().HeaterControl[0];
    m_frame32->setHeaters(heaterQ1On(byte0), heaterQ2On(byte0));
    m_frame31->setHeaters(m_frame32->q1()->value(), m_frame32->q2()->value());
    for (BoardFrame* f : {m_frame31, m_frame32}) {
        for (instruments::Toggle* toggle : {f->q1(), f->q2()}) {
            toggle->setEnabled(true);
            // heaterChanged falls back to this value. An unset property reads as false, so without
            // this line a refused change would show false whatever the heater's state.
            toggle->setProperty(Applied, toggle->value());
        }
    }
}

void BoardWindow::readSwitches() {
    if (!boardReachable()) {
        for (BoardFrame* f : {m_frame31, m_frame32}) {
            f->u3().setByte(0);
            f->u4().setByte(0);
            f->setBoardControlsEnabled(false);
        }
        return;
    }
    // Only the drawing in use is loaded; the other one's banks are not enabled here and keep the
    // disabled state from connectSwitches.
    BoardFrame* f = switchFrame();
    for (SwitchBank* bank : {&f->u3(), &f->u4()}) {
        bool failed = false;
        const uint8_t byte = ShortRead(bank->address(), &failed);
        // A failed read leaves the toggles as they were; a chip never read stays out of reach.
        if (!failed)
            bank->setRead(byte);
        bank->setEnabled(bank->known());
    }
}

void BoardWindow::sendSwitches(SwitchBank& bank, uint8_t byte) {
    // A byte built from toggles that never held the chip's byte would set switches nobody chose.
    if (!boardReachable() || !bank.known())
        return;
    bool failed = false;
    ShortWrite(bank.address(), byte, &failed);
    // The switch answered the read-back but never took the byte: show what it holds.
    const ChipState& c = Chip();
    // For example, if 0x05 was sent and the read-back gave 0x04, the toggles change to 0x04. With
    // a nonzero USB status the buffer is not used and the toggles are left alone.
    if (failed && c.USBStatus == 0 && c.USBBuffer[0] != byte) {
        const uint8_t held = c.USBBuffer[0];
        bank.setByte(held);
        if (c.LogWrites)
            commsspy::addLine(QLatin1String("Short SMBus write (via USB) to switch at: ") +
                              commsspy::hex(bank.address()) + QLatin1String(" not taken, switch holds: ") +
                              commsspy::hex(held));
    }
}

void BoardWindow::switchChanged(SwitchBank& bank) {
    PollingPause pause;
    // No input reaches the window while the byte goes out.
    setEnabled(false);
    // The destructor enables the window again on every way out of the function, and it runs before
    // the polling pause ends.
    struct Enable {
        QWidget* window;
        ~Enable() { window->setEnabled(true); }
    } enable{this};
    sendSwitches(bank, bank.byte());
}

void BoardWindow::chooseDrawing() {
    // With no model identified, the second drawing, its label as built.
    const std::optional<ChipModel> model = Chip().model();
    showDrawing(switchFrame(), model ? modelName(*model) : QString());
}

BoardFrame* BoardWindow::switchFrame() const {
    return foundChipFacts().firstPinOut ? m_frame31 : m_frame32;
}

RegisterField BoardWindow::thermDirectionField(int channel) const {
    // The qualified name is needed: a plain thermDirectionField would find this member function,
    // which takes one argument.
    return board::thermDirectionField(channel, foundChipFacts().thermDirectionInConfig5);
}

void BoardWindow::showDrawing(BoardFrame* shown, const QString& modelText) {
    BoardFrame* other = shown == m_frame31 ? m_frame32 : m_frame31;
    // An empty text means that no model was identified, and the label keeps its present text.
    if (!modelText.isEmpty())
        shown->modelLabel()->setText(modelText);
    other->hide();
    shown->show();
}

void BoardWindow::showGpioPolarity() {
    // Entry 1 is "GPIO is output". A list that is still blank has index -1, so the polarity
    // controls are hidden then too.
    const bool output = m_gpioDir->currentIndex() == 1;
    m_gpioPol->setVisible(output);
    for (const char* name : {"Line9_3", "Line9_4"})
        if (auto* line = findChild<QWidget*>(QLatin1String(name)))
            line->setVisible(output);
}

void BoardWindow::setLine9(const std::array<bool, 6>& shown) {
    // Element 0 of the array is not read, so that element i belongs to line i.
    for (int i = 1; i <= 5; ++i)
        if (auto* line = findChild<QWidget*>(winui::indexedName("Line9", i)))
            line->setVisible(shown[static_cast<size_t>(i)]);
}

void BoardWindow::PWM1_XTOCfgCOMBO_Click() {
    PollingPause pause;
    if (applyList(m_pwm1, fields::PWM1XTOConfig))
        pinFunctionWritten();
}

void BoardWindow::GPIODirCOMBO_Click() {
    PollingPause pause;
    const bool wrote = applyList(m_gpioDir, fields::GPIODir);
    // Has to follow applyList, which may have put the earlier entry back, and runs after a failure
    // too, so the polarity controls match the entry finally shown.
    showGpioPolarity();
    if (wrote)
        pinFunctionWritten();
}

void BoardWindow::GPIOPolCOMBO_Click() {
    PollingPause pause;
    if (applyList(m_gpioPol, fields::GPIOPol))
        pinFunctionWritten();
}

void BoardWindow::THERMDirection_Click(int Index) {
    PollingPause pause;
    // The result is not needed: applyList has already restored the list on failure, and a THERM
    // direction does not call pinFunctionWritten.
    applyList(m_thermDir[static_cast<size_t>(Index)], thermDirectionField(Index));
}

void BoardWindow::refreshSharedLists() {
    if (const std::optional<uint8_t> v = readRegister(0x6F))
        setList(m_pwm1, fields::PWM1XTOConfig.value(*v), [this] { PWM1_XTOCfgCOMBO_Click(); });
    if (const std::optional<uint8_t> v = readRegister(0x7C))
        setList(m_gpioDir, fields::GPIODir.value(*v), [this] { GPIODirCOMBO_Click(); });
    // Read again because the direction handler just above may have written a register; a byte kept
    // from before could be out of date. A failed read skips only its own list.
    if (const std::optional<uint8_t> v = readRegister(0x7C))
        setList(m_gpioPol, fields::GPIOPol.value(*v), [this] { GPIOPolCOMBO_Click(); });
    for (int i = 0; i < 3; ++i) {
        const RegisterField field = thermDirectionField(i);
        if (const std::optional<uint8_t> v = readRegister(field.reg))
            setList(m_thermDir[static_cast<size_t>(i)], field.value(*v),
                    [this, i] { THERMDirection_Click(i); });
    }
}

} // namespace board
