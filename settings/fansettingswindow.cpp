/*
 * Builds the controls of a tabbed fan window, loads them from the chip and writes changes back as
 * the user makes them. A refresh walks tables of rows supplied by the derived window: each row
 * names one item, its read goes to the matching control, and the progress display moves on.
 * Handlers for lists and most boxes stay quiet while Refreshing() holds, so loading a control does
 * not write it back. Controls live in one shared structure whose null pointers mark what a window
 * lacks. A derived window makes the tabs first, then the controls in them, then the layout, and
 * connects the handlers last.
 */
#include "settings/fansettingswindow.h"

#include "bus/chipstate.h"
#include "bus/transfers.h"
#include "model/chipio.h"
#include "model/features.h"
#include "model/globals.h"
#include "platform/instruments/gslider.h"
#include "platform/instruments/lgauge.h"
#include "platform/winui/indexedname.h"
#include "settings/fanfields.h"
#include "settings/fantexts.h"
#include "settings/refreshprogress.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace settings {

namespace {
// Bit 0 is the part used here: it takes the position chosen in the pin 5/10 list, 0 or 1.
constexpr uint8_t Config3 = 0x78;
// Bit 1 is the part used here, and it is inverted against its box: a tick writes 0, clearing the
// box writes 1.
constexpr uint8_t Config5 = 0x7C;
// Bits 0 and 1 are the part used here: they take the position chosen in the pin 9/14 list, 0 to 3.
constexpr uint8_t Config4 = 0x7D;

// Asked for at each access instead of being kept in the window, so a handler uses the address that
// the chip state holds when it runs.
uint8_t deviceAddress() {
    return Chip().DeviceAddress;
}

// A list whose long entries show in full in its drop-down, not in the window's width.
class WideList : public QComboBox {
public:
    using QComboBox::QComboBox;
    void showPopup() override {
        // The width has to be set before the base class opens the popup. It is the widest entry's
        // hint plus 24 pixels, so entries of 200 pixels give a minimum of 224, whatever the closed
        // list measures.
        view()->setMinimumWidth(view()->sizeHintForColumn(0) + 24);
        QComboBox::showPopup();
    }
};
} // namespace

// Makes no controls: every pointer is still null afterwards, and the derived window's own
// constructor or setup has to build them and then call wireHandlers().
FanSettingsWindow::FanSettingsWindow(const char* name, Minimise minimise) : SettingsWindow(name, minimise) {
    setWindowTitle(QStringLiteral("Fan Settings"));
}

// Building ---------------------------------------------------------------------------------------

void FanSettingsWindow::makeFanTab(QWidget* parent) {
    // Has to run before any control of a tab is made, because the frames stored here become the
    // parents of those controls.
    m_c.fanTab = new QTabWidget(parent);
    m_c.fanTab->setObjectName(QStringLiteral("FanTab"));
    for (int k = 0; k < FanCount; ++k) {
        auto* page = new QWidget;
        auto* frame = new QFrame(page);
        frame->setObjectName(winui::indexedName(QStringLiteral("PWMFrame"), k));
        frame->setFrameShape(QFrame::NoFrame);
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        pageLayout->addWidget(frame);
        // Adding the page hands it to the tab widget, which then owns it with its frame. Tabs
        // count from 0 and fans from 1, so k = 0 gives "Fan1".
        m_c.fanTab->addTab(page, QStringLiteral("Fan") + QString::number(k + 1));
        m_c.tabs[static_cast<size_t>(k)].frame = frame;
    }
    m_c.fanTab->setCurrentIndex(0);
}

// A negative index means the control stands alone and keeps its plain name; 0 or more marks a
// member of an array and adds the index to the name.
QComboBox* FanSettingsWindow::makeList(QWidget* parent, const QString& name, int index,
                                       const QStringList& entries) {
    auto* list = new WideList(parent);
    list->setObjectName(index < 0 ? name : winui::indexedName(name, index));
    list->addItems(entries);
    // Qt selects the first entry when entries are added to an empty list. Taking the selection
    // away leaves the list blank until a read succeeds, so it does not show a setting that was not
    // read.
    list->setCurrentIndex(-1);
    // Closed, the list shows the whole of any entry.
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return list;
}

QCheckBox* FanSettingsWindow::makeBox(QWidget* parent, const QString& name, int index,
                                      const QString& caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(index < 0 ? name : winui::indexedName(name, index));
    return box;
}

instruments::GSlider* FanSettingsWindow::makeSlider(QWidget* parent, const QString& name, int index,
                                                    const QString& caption) {
    auto* slider = new instruments::GSlider(parent);
    slider->setObjectName(winui::indexedName(name, index));
    // The range is that of one register byte, so a duty value read from the chip goes into the
    // slider unscaled: 128 stands near the middle, about 50 percent.
    slider->setRange(0, 255);
    slider->setCaption(caption);
    slider->setFocusPolicy(Qt::StrongFocus);
    return slider;
}

QPushButton* FanSettingsWindow::makeButton(QWidget* parent, const QString& name, int index,
                                           const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(winui::indexedName(name, index));
    return button;
}

QLabel* FanSettingsWindow::makeLabel(QWidget* parent, const QString& name, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

// The starting text and green colour stand until a successful read or write of the pin's register
// replaces them through showPinState().
QLabel* FanSettingsWindow::makeStateLabel(QWidget* parent, const QString& name) {
    QLabel* label = makeLabel(parent, name, QStringLiteral("State of TACH 4"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    label->setFont(font);
    // Passing the label's own text back in changes the colour alone.
    showPinState(label, {label->text(), FanFields::green()});
    return label;
}

void FanSettingsWindow::makeAlertBoxesAndDutySliders(FanTabControls& t, int k) {
    QFrame* f = t.frame;
    t.maskAlert =
        makeBox(f, QStringLiteral("MaskAlertCHK"), k, QStringLiteral("Mask Hardware Interrupt Output."));
    // Fan 4's box stands for no register: clicking it does nothing.
    t.highFrequency =
        makeBox(f, QStringLiteral("EnableHFModeCHK"), k, QStringLiteral("Enable High Frequency Mode"));
    t.continuous = makeBox(f, QStringLiteral("\u00C8nableContinuousMeasureCHK"), k,
                           QStringLiteral("Enable Continuous TACH Measurement"));
    // On tab "Fan4", k = 3, the three slider pointers stay null. Layout, refresh and handlers each
    // test for null and so leave the sliders out there.
    if (k < 3) {
        t.duty = makeSlider(f, QStringLiteral("PWMDutyCycleSlider"), k,
                            QStringLiteral("PWM Duty Cycle (Manual Mode)"));
        t.maxDuty = makeSlider(f, QStringLiteral("MaxPWMSlider"), k, QStringLiteral("Max PWM Duty Cycle "));
        t.minDuty =
            makeSlider(f, QStringLiteral("MinPWMSlider"), k,
                       k == 2 ? QStringLiteral("Min PWM Duty Cycle ") : QStringLiteral("Min PWM Duty Cycle"));
    }
}

// Needs makeFanTab() first, since it puts its controls into the frames of tabs 1 and 3. The index
// -1 gives both lists their plain names, as each exists once in the window.
void FanSettingsWindow::makePinControls() {
    QFrame* fan2 = m_c.tabs[1].frame;
    m_c.pwm2PinLabel = makeLabel(fan2, QStringLiteral("Pin5_10DescLBL"), QStringLiteral("Pin 5/10 Config"));
    m_c.pwm2Pin = makeList(fan2, QStringLiteral("ConfigPWM2COMBO"), -1, fantexts::pwm2PinFunctions());
    m_c.pwm2State = makeStateLabel(fan2, QStringLiteral("StateOfPin5_10LBL"));
    QFrame* fan4 = m_c.tabs[3].frame;
    m_c.tachPinLabel = makeLabel(fan4, QStringLiteral("Pin914FuncLBL"), QStringLiteral("Pin 9/14 config"));
    m_c.tachPin = makeList(fan4, QStringLiteral("TACHConfigCOMBO"), -1, fantexts::tachPinFunctions());
    m_c.tach4State = makeStateLabel(fan4, QStringLiteral("TACH4STATELBL"));
}

// Arranges what exists at the time of the call, so the tab's controls have to be made, and the
// unwanted ones hidden, beforehand. Grid row 0 holds the lists and sliders, row 1 the boxes, row 2
// the tab's own buttons, and row 3 takes the spare height.
void FanSettingsWindow::layoutTab(int k) {
    FanTabControls& t = m_c.tabs[static_cast<size_t>(k)];
    auto* grid = new QGridLayout(t.frame);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);

    // Left: the lists with their labels; the pin list of the tab on top.
    auto* lists = new QGridLayout;
    int row = 0;
    auto addList = [&](QComboBox* list, QLabel* label) {
        if (!list)
            return;
        // isHidden() is true for a control hidden explicitly, not for one that merely waits for
        // its window to open. The label has to follow its list, or it would stand alone in the
        // row.
        if (list->isHidden())
            label->hide();
        lists->addWidget(label, row, 0);
        lists->addWidget(list, row, 1);
        ++row;
    };
    // Creates a widget at once, so the callers below test the list before they ask for a label.
    // Without that test, a missing list would leave a stray label in the frame, outside the
    // layout.
    auto listLabel = [&](const QString& caption) { return new QLabel(caption, t.frame); };
    if (k == 1 && m_c.pwm2Pin) {
        addList(m_c.pwm2Pin, m_c.pwm2PinLabel);
        // The state text spans both columns below its list. With the list in row 0 it goes to row
        // 1, and the next list starts in row 2.
        lists->addWidget(m_c.pwm2State, row++, 0, 1, 2);
    }
    if (k == 3 && m_c.tachPin) {
        addList(m_c.tachPin, m_c.tachPinLabel);
        lists->addWidget(m_c.tach4State, row++, 0, 1, 2);
    }
    if (t.behavior)
        addList(t.behavior, listLabel(QStringLiteral("Fan Behavior:")));
    if (t.spinUp)
        addList(t.spinUp, listLabel(QStringLiteral("Fan Spinup timeout")));
    if (t.rampUp)
        addList(t.rampUp, listLabel(QStringLiteral("PWM Rampup")));
    if (t.pulses)
        addList(t.pulses, listLabel(QStringLiteral("TACH pulses per rev")));
    if (t.frequency)
        addList(t.frequency, listLabel(QStringLiteral("PWM Fequency")));
    lists->setColumnStretch(1, 1);
    // The row after the last used one takes the spare height, which keeps the lists together at
    // the top.
    lists->setRowStretch(row, 1);
    grid->addLayout(lists, 0, 0);

    // Right: the three sliders one above the other.
    if (t.duty) {
        auto* sliders = new QVBoxLayout;
        // Testing duty alone is enough only as long as the three sliders are made together; a tab
        // with duty but without one of the others would dereference null here.
        for (instruments::GSlider* s : {t.duty, t.maxDuty, t.minDuty}) {
            s->setMinimumSize(220, 40);
            sliders->addWidget(s);
        }
        sliders->addStretch(1);
        grid->addLayout(sliders, 0, 1);
    }

    // Below: the check boxes in two columns.
    auto* boxes = new QGridLayout;
    int n = 0;
    for (QCheckBox* box : {t.continuous, t.improvedRampUp, t.wire34, t.invert, t.tminSwitchoff, t.maskAlert,
                           t.highFrequency}) {
        if (!box || box->isHidden())
            continue;
        // Counting just the boxes that are shown closes the gaps of missing or hidden ones. The
        // third shown box has n = 2 and goes to row 1, column 0; the fourth goes to row 1, column
        // 1.
        boxes->addWidget(box, n / 2, n % 2);
        ++n;
    }
    grid->addLayout(boxes, 1, 0, 1, 2);

    // The tab's own buttons, if it has them.
    if (k < m_c.refresh.size() && m_c.refresh[k]->parentWidget() == t.frame) {
        // The parent test tells a tab's own buttons from a window-wide one, which has another
        // parent and is left for the window to place. Apply needs an entry at the same index as
        // Refresh.
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(m_c.apply[k]);
        buttons->addWidget(m_c.refresh[k]);
        grid->addLayout(buttons, 2, 0, 1, 2);
    }
    grid->setRowStretch(3, 1);
}

// Refresh ----------------------------------------------------------------------------------------

void FanSettingsWindow::RefreshCMD_Click(int Index) {
    // Index is captured by value because the queued work can run after this call has returned. The
    // test for a running refresh is made in refreshBracket(), at the time the work starts.
    queueOnBus(QStringLiteral("refresh"), [this, Index] { refreshBracket(Index, Index + 1); });
}

void FanSettingsWindow::ApplySettingsCMD_Click(int Index) {
    // Either button can be null when the window has none for this index, hence the tests around
    // each use.
    QPushButton* apply = bracketButton(m_c.apply, Index);
    QPushButton* refresh = bracketButton(m_c.refresh, Index);
    m_c.fanTab->setEnabled(false);
    if (apply)
        apply->setEnabled(false);
    if (refresh)
        refresh->setEnabled(false);
    // Index counts tabs from 0 while the call takes the fan number, so Index 2 applies to fan 3.
    ApplyFanSettings(Index + 1);
    if (apply)
        apply->setEnabled(true);
    if (refresh)
        refresh->setEnabled(true);
    m_c.fanTab->setEnabled(true);
}

QPushButton* FanSettingsWindow::bracketButton(const QList<QPushButton*>& buttons, int index) const {
    // A window with one button for all tabs uses it whatever the tab.
    if (buttons.size() == 1)
        return buttons.first();
    // An index outside the list, such as the -1 of a tab widget without a current tab, gives null
    // instead of a bad access.
    return index >= 0 && index < buttons.size() ? buttons[index] : nullptr;
}

// Takes the button index and the fan number separately: the first picks the buttons to disable,
// the second the rows to read.
void FanSettingsWindow::refreshBracket(int index, int fanNumber) {
    // One refresh at a time: one asked for by the refresh itself is dropped.
    if (Refreshing())
        return;
    // Made before any control is loaded and destroyed after restore, since locals go in reverse
    // order. The controls are therefore enabled again while the window still counts as refreshing.
    RefreshingScope refreshing(*this);
    QPushButton* apply = bracketButton(m_c.apply, index);
    QPushButton* refresh = bracketButton(m_c.refresh, index);
    m_c.fanTab->setEnabled(false);
    if (apply)
        apply->setEnabled(false);
    if (refresh)
        refresh->setEnabled(false);
    // Whatever ends the refresh, a failure included, gives the controls back.
    struct Restore {
        FanSettingsWindow* w;
        QPushButton* apply;
        QPushButton* refresh;
        ~Restore() {
            if (apply)
                apply->setEnabled(true);
            if (refresh)
                refresh->setEnabled(true);
            w->m_c.fanTab->setEnabled(true);
        }
    } restore{this, apply, refresh};
    RefreshFanControls(fanNumber);
}

// Window-wide rows come first for any fan number. A number outside 1 to 4 loads those alone.
void FanSettingsWindow::RefreshFanControls(int fanNumber) {
    // One progress object serves both tables, so the second table's steps carry on from those of
    // the first.
    RefreshProgress progress;
    loadRows(windowRows(), fanNumber, progress);
    if (fanNumber >= 1 && fanNumber <= 3)
        loadRows(pwmFanRows(), fanNumber, progress);
    else if (fanNumber == 4)
        loadRows(tachFanRows(), fanNumber, progress);
    // Each ramp-up list is usable exactly when its box is ticked.
    if (fanNumber >= 1 && fanNumber <= FanCount) {
        // The state set here outlasts the disabled tab widget: Qt remembers a child's own setting,
        // and it shows once the bracket enables the tabs again.
        const FanTabControls& t = m_c.tabs[static_cast<size_t>(fanNumber - 1)];
        if (t.rampUp && t.improvedRampUp)
            t.rampUp->setEnabled(t.improvedRampUp->isChecked());
    }
}

void FanSettingsWindow::loadRows(std::span<const RefreshRow> rows, int fanNumber, RefreshProgress& progress) {
    for (const RefreshRow& row : rows) {
        load(row.item, fanNumber);
        // Moves on whether or not the window has the control or the read worked, so the display
        // follows the table and not the successes.
        progress.advanceTo(row.progressAfter);
    }
}

void FanSettingsWindow::load(FanItem item, int fanNumber) {
    const bool ofFan = fanNumber >= 1 && fanNumber <= FanCount;
    // Stands in when the number names no fan. Its pointers are all null, so the per-fan items find
    // no control and are skipped, while the window-wide items still load.
    static const FanTabControls none{};
    const FanTabControls& t = ofFan ? m_c.tabs[static_cast<size_t>(fanNumber - 1)] : none;
    Fan& f = features::fan(fanNumber - 1);
    // A control is set only from a read that worked; one whose read failed keeps what it showed.
    const auto list = [this](QComboBox* control, auto read) {
        // The null test comes before the read, so a row for a control the window lacks costs no
        // bus transfer.
        if (control)
            showRead(read, [&](int index) { showSetting(control, index); });
    };
    const auto box = [this](QCheckBox* control, auto read) {
        if (control)
            showRead(read, [&](bool ticked) { showSetting(control, ticked); });
    };
    const auto slider = [](auto* control, auto read) {
        if (control)
            showRead(read, [&](auto value) { control->setValue(value); });
    };
    switch (item) {
    case FanItem::WideHighFrequency:
        // One read settles both the box and the threshold list: the list is usable just while the
        // box is clear. If the read fails, both keep their state.
        if (m_c.wideHighFrequency)
            showRead([] { return ReadByte(deviceAddress(), Config5); },
                     [this](uint8_t config5) {
                         const bool ticked = FanFields::highFrequencyTicked(config5);
                         showSetting(m_c.wideHighFrequency, ticked);
                         if (m_c.inputThreshold)
                             m_c.inputThreshold->setEnabled(!ticked);
                     });
        break;
    case FanItem::InputThreshold:
        list(m_c.inputThreshold, [] { return Fan1().InputThreshold(); });
        break;
    case FanItem::SyncFans:
        box(m_c.syncFans, [] { return Fan1().Acoustics().SyncFanSpeedMeasurements(); });
        break;
    case FanItem::FastTach:
        box(m_c.fastTach, [] { return Fan1().EnableFastTachMeasurements(); });
        break;
    case FanItem::HighFrequency:
        box(t.highFrequency, [&] { return f.PWM().HighFreqModeEnabled(); });
        break;
    case FanItem::TMinSwitchoff:
        box(t.tminSwitchoff, [&] { return f.Acoustics().EnableTmin_HystBelow(); });
        break;
    case FanItem::Pwm2Pin:
        // The table of PWM rows is shared by fans 1 to 3, so this row also comes up for fans 1 and
        // 3 and has to be passed over there.
        if (fanNumber == 2 && m_c.pwm2Pin)
            showRead([] { return ReadByte(deviceAddress(), Config3); },
                     [this](uint8_t config3) {
                         const int index = FanFields::pwm2PinIndex(config3);
                         showSetting(m_c.pwm2Pin, index);
                         showPinState(m_c.pwm2State, FanFields::pwm2State(index));
                     });
        break;
    case FanItem::MaskAlert:
        box(t.maskAlert, [&] { return f.MaskInterrupt(); });
        break;
    case FanItem::Behavior:
        list(t.behavior, [&] { return f.PWM().FanBehavior(); });
        break;
    case FanItem::SpinUp:
        // Fan 4 has no PWM output and so no spin-up time-out: its list stays empty.
        if (fanNumber <= 3)
            list(t.spinUp, [&] { return f.PWM().FanSpinupTimeout(); });
        break;
    case FanItem::RampUp:
        list(t.rampUp, [&] { return f.Acoustics().PWMRampup(); });
        break;
    case FanItem::PulsesPerRev:
        list(t.pulses, [&] { return FanFields::pulsesIndex(f.PulsesPerRev()); });
        break;
    case FanItem::Frequency:
        list(t.frequency, [&] { return f.PWM().Frequency(); });
        break;
    case FanItem::Invert:
        box(t.invert, [&] { return f.PWM().InvertPWM(); });
        break;
    case FanItem::ContinuousTach:
        box(t.continuous, [&] { return f.EnableContinuousTACHMeasurement(); });
        break;
    case FanItem::Wire34:
        box(t.wire34, [&] { return f.Enable2WireMeasurement(); });
        break;
    case FanItem::ImprovedRampUp:
        // Fan 4's acoustics have no ramp-up bit: its hidden box is cleared.
        if (t.improvedRampUp && fanNumber > 3)
            showSetting(t.improvedRampUp, false);
        else
            box(t.improvedRampUp, [&] { return f.Acoustics().EnablePWMRampup(); });
        break;
    case FanItem::FanSpeed:
        slider(t.speedGauge, [&] { return f.FanSpeed(); });
        break;
    case FanItem::MaxDuty:
        slider(t.maxDuty, [&] { return f.PWM().MaxPWMDutyCycle(); });
        break;
    case FanItem::Duty:
        slider(t.duty, [&] { return f.PWM().PWMDutyCycle(); });
        break;
    case FanItem::MinDuty:
        slider(t.minDuty, [&] { return f.PWM().MinPWMDutyCycle(); });
        break;
    case FanItem::TachPin:
        // The fan number is not tested: the row loads the list for whichever fan's table contains
        // it.
        if (m_c.tachPin)
            showRead([] { return ReadByte(deviceAddress(), Config4); },
                     [this](uint8_t config4) {
                         const int index = FanFields::tachPinIndex(config4);
                         showSetting(m_c.tachPin, index);
                         showPinState(m_c.tach4State, FanFields::tach4State(index));
                     });
        break;
    }
}

// Does nothing for a window without the label, so callers need no test of their own. The palette
// is changed as a copy and set back, since the label's own palette cannot be altered in place.
void FanSettingsWindow::showPinState(QLabel* label, const PinState& state) {
    if (!label)
        return;
    label->setText(state.text);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, state.colour);
    label->setPalette(p);
}

// Handlers ---------------------------------------------------------------------------------------

template <class F> void FanSettingsWindow::onListClick(QComboBox* list, F handler) {
    // Lets wireHandlers() name every possible list, as one the window lacks is simply not
    // connected.
    if (!list)
        return;
    onBusEvent(list, &QComboBox::currentIndexChanged, [this, list, handler](int index) {
        // A refresh changes the selection too, and without the first test each loaded value would
        // go straight back to the chip. The second keeps a cleared selection, -1, from being
        // written as a setting.
        if (Refreshing() || index < 0)
            return;
        writeSetting(list, index, [&] { handler(index); });
    });
}

template <class F> void FanSettingsWindow::onBoxClick(QCheckBox* box, F handler) {
    if (!box)
        return;
    onBusEvent(box, &QCheckBox::toggled, [this, box, handler](bool ticked) {
        // Same guard as for the lists: a tick set by a refresh comes from the chip and is not
        // written again.
        if (Refreshing())
            return;
        writeSetting(box, ticked, [&] { handler(ticked); });
    });
}

// With commit set, the write hangs on the slider's commit signal, otherwise on its change signal.
// The write function is a plain pointer, so the lambdas passed in cannot capture and receive the
// fan as an argument.
void FanSettingsWindow::onSlider(instruments::GSlider* slider, bool commit, void (*write)(Fan&, int)) {
    if (!slider)
        return;
    auto handler = [this, slider, write] {
        // The output of the tab shown; tab "Fan4" has none.
        const int tab = m_c.fanTab->currentIndex();
        if (tab < 0 || tab > 2)
            return;
        write(features::fan(tab), FanFields::sliderByte(slider->value()));
    };
    if (commit)
        onBusEvent(slider, &instruments::GSlider::commit, handler);
    else
        onBusEvent(slider, &instruments::GSlider::change, handler);
}

void FanSettingsWindow::wireHandlers() {
    // A list or box whose write did not reach the chip shows what it showed before; what depends
    // on it follows only a write that did.
    onBoxClick(m_c.wideHighFrequency, [this](bool ticked) {
        // The threshold list is touched only after update() reports success, so it stays in step
        // with the bit on the chip. Ticking writes 0x00 under 0x02 and disables the list.
        if (chipio::update(deviceAddress(), Config5, 0x02, ticked ? 0x00 : 0x02) && m_c.inputThreshold)
            m_c.inputThreshold->setEnabled(!ticked);
    });
    onListClick(m_c.inputThreshold, [](int index) { Fan1().SetInputThreshold(index); });
    onBoxClick(m_c.syncFans, [](bool ticked) { Fan1().Acoustics().SetSyncFanSpeedMeasurements(ticked); });
    onBoxClick(m_c.fastTach, [](bool ticked) { Fan1().SetEnableFastTachMeasurements(ticked); });
    onListClick(m_c.pwm2Pin, [this](int index) {
        // The list position is itself the bit value, so the order of the entries must match the
        // register: entry 1 writes 0x01. The state label changes only if the write succeeded.
        if (chipio::update(deviceAddress(), Config3, 0x01, static_cast<uint8_t>(index)))
            showPinState(m_c.pwm2State, FanFields::pwm2State(index));
    });
    onListClick(m_c.tachPin, [this](int index) {
        // The position fills the two low bits directly, entry 2 writing 0x02 under 0x03. The list
        // must therefore not grow beyond four entries or change their order.
        if (chipio::update(deviceAddress(), Config4, 0x03, static_cast<uint8_t>(index)))
            showPinState(m_c.tach4State, FanFields::tach4State(index));
    });

    // Fan 4 has no PWM output, so no spin-up time-out: its list stays empty and unusable.
    if (QComboBox* fan4SpinUp = m_c.tabs[3].spinUp)
        fan4SpinUp->setEnabled(false);

    for (int k = 0; k < FanCount; ++k) {
        FanTabControls& t = m_c.tabs[static_cast<size_t>(k)];
        const bool hasPwm = k < 3;
        onListClick(t.behavior, [k](int index) { features::fan(k).PWM().SetFanBehavior(index); });
        // Left unconnected on tab "Fan4", where the list is disabled above and holds no selection.
        if (hasPwm)
            onListClick(t.spinUp, [k](int index) { features::fan(k).PWM().SetFanSpinupTimeout(index); });
        onListClick(t.rampUp, [k](int index) { features::fan(k).Acoustics().SetPWMRampup(index); });
        onBoxClick(t.improvedRampUp, [k, list = t.rampUp](bool ticked) {
            // Made before the write and asked after it, so that it covers this transfer. If the
            // write fails, the ramp-up list keeps its enabled state.
            const shell::ReadCheck check;
            features::fan(k).Acoustics().SetEnablePWMRampup(ticked);
            if (list && check.ok())
                list->setEnabled(ticked);
        });
        onListClick(t.pulses, [k](int index) { features::fan(k).SetPulsesPerRev(index); });
        onListClick(t.frequency, [k](int index) { features::fan(k).PWM().SetFrequency(index); });
        onBoxClick(t.invert, [k](bool ticked) { features::fan(k).PWM().SetInvertPWM(ticked); });
        onBoxClick(t.continuous,
                   [k](bool ticked) { features::fan(k).SetEnableContinuousTACHMeasurement(ticked); });
        onBoxClick(t.wire34, [k](bool ticked) { features::fan(k).SetEnable2WireMeasurement(ticked); });
        onBoxClick(t.tminSwitchoff,
                   [k](bool ticked) { features::fan(k).Acoustics().SetEnableTmin_HystBelow(ticked); });
        onBoxClick(t.maskAlert, [k](bool ticked) { features::fan(k).SetMaskInterrupt(ticked); });
        // The high-frequency box of an output acts also while a refresh sets it.
        if (QCheckBox* box = t.highFrequency; box && hasPwm)
            onBusEvent(box, &QCheckBox::toggled, [this, box, k](bool ticked) {
                writeSetting(box, ticked, [&] { features::fan(k).PWM().SetHighFreqModeEnabled(ticked); });
            });
        onSlider(t.duty, false, [](Fan& f, int duty) { f.PWM().SetPWMDutyCycle(duty); });
        onSlider(t.minDuty, false, [](Fan& f, int duty) { f.PWM().SetMinPWMDutyCycle(duty); });
        // The maximum is written on commit, while the other two duties follow each change signal.
        onSlider(t.maxDuty, true, [](Fan& f, int duty) { f.PWM().SetMaxPWMDutyCycle(duty); });
    }

    // The count comes from the Refresh buttons, so the Apply list needs at least as many entries.
    for (int i = 0; i < m_c.refresh.size(); ++i) {
        onBusEvent(m_c.refresh[i], &QPushButton::clicked, [this, i] { refreshBracket(i, i + 1); });
        onEvent(m_c.apply[i], &QPushButton::clicked, [this, i] { ApplySettingsCMD_Click(i); });
    }
    // Connected after the tabs exist, so adding them does not start a refresh. The handler asks
    // for the current tab when it runs, and so refreshes the tab shown at that moment.
    onBusEvent(m_c.fanTab, &QTabWidget::currentChanged, [this] {
        const int shown = m_c.fanTab->currentIndex();
        refreshBracket(shown, shown + 1);
    });
}

} // namespace settings
