/*
 * Builds the device search wizard and drives it from its first panel to the list of chips found.
 * The panels are frames that stay visible to Qt; showPanel moves the chosen one into the window
 * and the rest out past its left edge, and m_currentPanel tells the buttons, Enter and Tab where
 * the wizard stands. Next on the media panel runs StartSearch, which fills the SMBus and USB
 * address lists, turns them into rows and leaves Finish enabled after a hit. Going back must empty
 * those lists, because a search writes just those of the ticked media.
 */
#include "app/initform.h"

#include "app/devicesearch.h"
#include "app/frmmain.h"
#include "bus/usbcomms.h"
#include "platform/winui/guard.h"
#include "platform/winui/messagebox.h"
#include "platform/winui/twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <exception>

using winui::twipsToPixels;

namespace {

constexpr int PanelLeft = 1320;
// Far enough left to clear the window: a panel is 5990 twips wide, so at -10000 its right edge
// lies at -4010.
constexpr int HiddenLeft = -10000;
const QColor Green(0, 128, 0);
const QColor Red(192, 0, 0);
const QString ChipFamily = QStringLiteral("XFC5231/2");

QRect twips(int x, int y, int w, int h) {
    return QRect(twipsToPixels(x), twipsToPixels(y), twipsToPixels(w), twipsToPixels(h));
}

// Returns the widget with its own type, so that creating, naming and placing it fit into one
// assignment.
template <class W> W* place(W* widget, const char* name, const QRect& geometry) {
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

QLabel* label(QWidget* parent, const char* name, const QRect& geometry, const QString& text = QString()) {
    auto* l = place(new QLabel(text, parent), name, geometry);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

// Changes a copy of the palette and sets it back, so the other colour roles stay as they were.
// Labels draw their text in the WindowText role.
void setTextColour(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

void errorBox(const XfcError& e, const char* title, QWidget* parent) {
    winui::msgBox(winui::errorText(e), winui::MsgButtons::OK, winui::MsgIcon::None, QLatin1String(title),
                  parent);
}

} // namespace

// The order matters: the Setup methods write to widgets that buildWindow creates, and the address
// list must be filled before advanceProgress divides by its length.
InitForm::InitForm(FrmMain* main) : ChipWindow(Name), m_main(main) {
    buildWindow();
    // The load: candidates first, then the wizard on its welcome panel.
    m_searchAddresses = devicesearch::searchAddresses();
    InitialiseWizard();
    m_next->setFocus(); // the welcome panel's way on, also from the keyboard
}

InitForm::~InitForm() = default;

void InitForm::buildWindow() {
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setWindowTitle(QStringLiteral("XFC52XX Search Wizard"));
    // 7560 x 3930 twips outside; this is the client area within the fixed single border.
    setFixedSize(twipsToPixels(7470), twipsToPixels(3420));

    const QRect panelRect = twips(PanelLeft, 120, 5990, 2640);
    const char* panelNames[] = {"WelcomePanel", "SeclectComsMediumPanel", "SearchingPanel",
                                "SearchResultsPanel"};
    // The order of the names has to match the Panel enum, through which the frames are looked up
    // later.
    for (const char* name : panelNames)
        m_wizardPanels << place(new QFrame(this), name, panelRect);
    QFrame* welcome = m_wizardPanels[0];
    QFrame* medium = m_wizardPanels[1];
    QFrame* searching = m_wizardPanels[2];
    QFrame* results = m_wizardPanels[3];

    m_welcome = label(welcome, "WelcomeLBL", twips(240, 240, 5500, 975));
    QFont bold = m_welcome->font();
    bold.setBold(true);
    m_welcome->setFont(bold);
    m_welcomeInstructions = label(welcome, "WelcomeInstructionsLBL", twips(240, 1560, 5500, 375));

    m_smbusCheck = place(new QCheckBox(QStringLiteral("On-Board SMBus"), medium), "SMBusCheck",
                         twips(240, 240, 2000, 300));
    m_smbusCheck->setChecked(false);
    m_smbusCheck->setVisible(false); // shown by every set-up of the panel
    m_smbusDesc = label(medium, "SMBusSearchDescLBL", twips(2400, 270, 3400, 300));
    setTextColour(m_smbusDesc, Green);
    m_usbCheck = place(new QCheckBox(QStringLiteral("USB"), medium), "USBCheck", twips(240, 720, 2000, 300));
    m_usbCheck->setChecked(true);
    m_usbDesc = label(medium, "USBSearchDescLBL", twips(2400, 750, 3400, 300));
    setTextColour(m_usbDesc, Green);
    m_mediumInstructions = label(medium, "SearchMediumInstLBL", twips(240, 1800, 5500, 375),
                                 QStringLiteral("Tick the media to search, then click 'Next'."));

    m_searching = label(searching, "SearchingLBL", twips(0, 360, 5990, 480), QStringLiteral("Searching"));
    QFont big(QStringLiteral("Arial"));
    big.setPointSizeF(15.75);
    big.setBold(true);
    m_searching->setFont(big);
    m_searching->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_searchingDetails = label(searching, "SearchingDetailsLBL", twips(240, 1080, 5500, 375));
    m_progress = place(new QProgressBar(searching), "SearchProgress", twips(240, 1680, 5500, 300));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);

    m_resultsDesc =
        label(results, "SearchResultsDescLBL", twips(120, 60, 3000, 255), QStringLiteral("Search Results"));
    QFont heading(QStringLiteral("Arial"));
    heading.setPointSizeF(9.75);
    heading.setBold(true);
    m_resultsDesc->setFont(heading);
    m_results = place(new QListWidget(results), "SearchResultsLIST", twips(120, 360, 5750, 1215));
    // The lines' tails (tag and address) stay out of sight, as the list shows no sideways scroll.
    m_results->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_results->setTextElideMode(Qt::ElideNone);
    m_resultsText = label(results, "SearchResultsLBL", twips(120, 1650, 5750, 255));
    m_instructions = label(results, "SearchInsLBL", twips(120, 2160, 4200, 255));
    m_skip = place(new QPushButton(QStringLiteral("Skip"), results), "SkipCMD", twips(4775, 2100, 1095, 375));

    m_cancel =
        place(new QPushButton(QStringLiteral("Cancel"), this), "CancelCMD", twips(1320, 2940, 1095, 375));
    m_back = place(new QPushButton(QStringLiteral("< Back"), this), "BackCMD", twips(3600, 2940, 1095, 375));
    m_next = place(new QPushButton(QStringLiteral("Next >"), this), "NextCMD", twips(4740, 2940, 1095, 375));
    m_finish =
        place(new QPushButton(QStringLiteral("Finish"), this), "FinishCMD", twips(6215, 2940, 1095, 375));
    m_back->setEnabled(false);
    m_finish->setEnabled(false);

    onEvent(m_next, &QPushButton::clicked, [this] { NavigatePanels(true); });
    onEvent(m_back, &QPushButton::clicked, [this] { NavigatePanels(false); });
    onEvent(m_finish, &QPushButton::clicked, [this] { FinishCMD_Click(); });
    onEvent(m_skip, &QPushButton::clicked, [this] { SkipCMD_Click(); });
    onEvent(m_cancel, &QPushButton::clicked, [this] { CancelCMD_Click(); });

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

// Handles plain Enter for the window and leaves other keys, and Enter with Shift, Ctrl or Alt, to
// the base class. The keypad bit is masked out because the keypad's Enter carries it.
void InitForm::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !modifiers;
    if (!enter) {
        ChipWindow::keyPressEvent(event);
        return;
    }
    // Enter presses the button with the focus, else the panel's default: Finish on the results,
    // Next before them.
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    if (!button)
        button = m_currentPanel == ResultsPanel ? m_finish : m_next;
    if (button->isEnabled() && button->isVisible())
        button->click();
}

// Walks Qt's focus chain, which is a ring, from the current widget until takesTabFocus accepts
// one. The start is tested last, so a sole candidate gets the focus again; false means that a full
// round found none.
bool InitForm::focusNextPrevChild(bool next) {
    // The panels not shown lie out of sight but are not hidden: Tab keeps to the panel shown and
    // the bottom row.
    QWidget* const start = focusWidget() ? focusWidget() : this;
    QWidget* w = start;
    do {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (takesTabFocus(w)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (w != start);
    return false;
}

// Qt counts the panels moved aside as visible, hence the check on ancestors. On panel 2, for
// example, widgets inside panels 1, 3 and 4 are refused, while the bottom buttons lie in no panel
// and pass.
bool InitForm::takesTabFocus(QWidget* widget) const {
    if (widget->window() != this || !(widget->focusPolicy() & Qt::TabFocus) || !widget->isEnabled() ||
        !widget->isVisible())
        return false;
    for (int panel = 1; panel <= m_wizardPanels.size(); ++panel)
        if (panel != m_currentPanel && m_wizardPanels[panel - 1]->isAncestorOf(widget))
            return false;
    return true;
}

void InitForm::InitialiseWizard() {
    m_currentPanel = WelcomePanel;
    HidePanels();
    m_wizardPanels[0]->move(twipsToPixels(PanelLeft), m_wizardPanels[0]->y());
    SetupWelcomePanel();
    SetupMediumSearchPanel();
    SetupSearchingPanel();
    SetupSearchResultsPanel();
}

void InitForm::HidePanels() {
    for (QFrame* frame : m_wizardPanels)
        frame->move(twipsToPixels(HiddenLeft), frame->y());
}

// Takes a Panel value from 1 to 4; other numbers would index outside m_wizardPanels. It leaves the
// buttons alone, so the caller enables what suits the panel.
void InitForm::showPanel(int panel) {
    m_currentPanel = panel;
    HidePanels();
    QFrame* frame = m_wizardPanels[panel - 1];
    frame->move(twipsToPixels(PanelLeft), frame->y());
}

void InitForm::SetupWelcomePanel() {
    setWindowTitle(QStringLiteral("XFC52XX Search Wizard"));
    m_welcome->setText(QStringLiteral("This XFC52XX Search Wizard will ") +
                       QStringLiteral("find any XFC52XX that can be controlled by this software"));
    m_welcomeInstructions->setText(QStringLiteral("Click 'Next' to start."));
}

// Runs once at start and again on each Next from the welcome panel, so the firmware load is tried
// anew. ReturnToMediumPanel does not call it, and the user's ticks survive into a second search.
void InitForm::SetupMediumSearchPanel() {
    std::optional<XfcError> error;
    m_smbusCheck->setVisible(true);
    m_smbusCheck->setEnabled(true);
    m_smbusDesc->setText(QStringLiteral("Search on the SMBus"));
    int firmware = 0;
    try {
        // An XfcError leaves firmware at 0, which leads into the branch without USB; the box comes
        // last, when the panel already shows the outcome.
        firmware = LoadUSBFirmware();
    } catch (const XfcError& e) {
        error = e;
    }
    if (firmware != 0) {
        m_usbDesc->setText(QStringLiteral("USB support is available."));
        setTextColour(m_usbDesc, Green);
        m_usbCheck->setEnabled(true);
    } else {
        m_usbDesc->setText(QStringLiteral("USB support is not available."));
        setTextColour(m_usbDesc, Red);
        // The tick has to go too, as StartSearch looks at the tick and not at whether the box is
        // enabled. A later successful load enables the box without ticking it again.
        m_usbCheck->setChecked(false);
        m_usbCheck->setEnabled(false);
    }
    if (error)
        errorBox(*error, "InitFrm, SetupMediumSearchPanel", this);
}

void InitForm::SetupSearchingPanel() {
    m_searchingDetails->setText(QStringLiteral("Please wait while searching for available ") + ChipFamily +
                                QStringLiteral("s."));
}

void InitForm::SetupSearchResultsPanel() {
    m_resultsText->setText(QStringLiteral("Please select one of the ") + ChipFamily +
                           QStringLiteral("s found above."));
    m_instructions->setText(QStringLiteral("Click 'Next' to Continue"));
}

// Maps Next (true) and Back (false) to a move from the current panel. The searching panel ignores
// both, and the results ignore Next, because Finish leads on from there.
void InitForm::NavigatePanels(bool forward) {
    switch (m_currentPanel) {
    case WelcomePanel:
        if (forward)
            ShowMediumPanel();
        break;
    case MediumPanel:
        if (forward)
            StartSearch();
        else
            ShowWelcomePanel();
        break;
    case ResultsPanel:
        if (!forward)
            ReturnToMediumPanel();
        break;
    default:
        break;
    }
    if (m_currentPanel == WelcomePanel)
        m_next->setFocus();
}

void InitForm::ShowMediumPanel() {
    showPanel(MediumPanel);
    m_back->setEnabled(true);
    SetupMediumSearchPanel();
}

void InitForm::ShowWelcomePanel() {
    showPanel(WelcomePanel);
    m_back->setEnabled(false);
}

// Undoes a search before the next one. SearchSMBus and SearchUSB run just for ticked media, so
// without the clearing an SMBus chip found earlier would reappear after a search on USB alone.
void InitForm::ReturnToMediumPanel() {
    m_results->clear();
    m_smbusFound.clear();
    m_usbFound.clear();
    showPanel(MediumPanel);
    m_next->setEnabled(true);
    m_finish->setEnabled(false);
}

// Runs the whole search in one call, from the media panel to the results. With no medium ticked or
// no bus scope it returns early, and the wizard stays on the media panel.
void InitForm::StartSearch() {
    if (!m_smbusCheck->isChecked() && !m_usbCheck->isChecked()) {
        winui::msgBox(QStringLiteral("Please select a search medium"), winui::MsgButtons::OK,
                      winui::MsgIcon::None, QStringLiteral("A problem was detected"), this);
        return;
    }
    // Held until the method returns, so the scope also covers building the result list.
    BusScope scope(*this);
    if (!scope)
        return;
    showPanel(SearchingPanel);
    repaintSearching();
    m_cancel->setEnabled(false);
    m_back->setEnabled(false);
    m_next->setEnabled(false);
    m_finish->setEnabled(false);
    // Override cursors form a stack, so the restore below must match this call; that is one reason
    // why an XfcError is held until later.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // An error of the adapter library still brings the wizard to its results, then is reported.
    std::exception_ptr error;
    try {
        SearchAllMedia();
    } catch (const XfcError&) {
        error = std::current_exception();
    }
    m_cancel->setEnabled(true);
    m_back->setEnabled(true);
    // Enabled before UpdateSearchWindow, which switches it off again when nothing was found; the
    // choice of focus below relies on that result.
    m_finish->setEnabled(true);
    m_next->setEnabled(false);
    QApplication::restoreOverrideCursor();
    UpdateSearchWindow();
    showPanel(ResultsPanel);
    m_progress->setValue(0);
    if (m_finish->isEnabled())
        m_finish->setFocus();
    else
        m_back->setFocus();
    if (error)
        std::rethrow_exception(error);
}

// Gives each ticked medium 33 units of the bar: 33 for one, 66 for both. An XfcError thrown by the
// SMBus search skips the USB one.
void InitForm::SearchAllMedia() {
    const int media = (m_smbusCheck->isChecked() ? 1 : 0) + (m_usbCheck->isChecked() ? 1 : 0);
    m_progress->setMaximum(33 * media);
    if (m_smbusCheck->isChecked())
        SearchSMBus();
    if (m_usbCheck->isChecked())
        SearchUSB();
}

// Moves the bar by 33 divided by one less than the number of addresses, rounded down, so the list
// needs at least two entries. With 12 addresses a step is 33 / 11 = 3.
void InitForm::advanceProgress() {
    const int step = 33 / static_cast<int>(m_searchAddresses.size() - 1);
    const int value = m_progress->value() + step;
    // QProgressBar ignores a value above its maximum, so the step is cut to fit: with 4 addresses
    // and one medium, 33 + 11 becomes 33.
    m_progress->setValue(value <= m_progress->maximum() ? value : m_progress->maximum());
}

// repaint() draws at once, where update() would leave the drawing to the event loop.
void InitForm::repaintSearching() {
    m_wizardPanels[SearchingPanel - 1]->repaint();
}

// Addresses found are kept even if the result carries an error, which is shown before the search
// goes on to USB.
void InitForm::SearchSMBus() {
    const auto result = devicesearch::searchSMBus(m_searchAddresses, {[this] {
                                                                          advanceProgress();
                                                                          repaintSearching();
                                                                      },
                                                                      {}});
    m_smbusFound = result.found;
    if (result.lastError)
        errorBox(*result.lastError, "InitFrm, Search SMBus", this);
}

// Here the second callback repaints without moving the bar. An XfcError thrown by the search
// leaves m_usbFound as it was and is held by StartSearch.
void InitForm::SearchUSB() {
    m_usbFound = devicesearch::searchUSB(m_searchAddresses, {[this] {
                                                                 advanceProgress();
                                                                 repaintSearching();
                                                             },
                                                             [this] { repaintSearching(); }});
}

// Turns the two address lists into rows, SMBus first, and keeps m_resultAddresses in step, as
// FinishCMD_Click takes the address by row number. With one SMBus and two USB chips, the USB ones
// are rows 1 and 2.
void InitForm::UpdateSearchWindow() {
    using devicesearch::Medium;
    std::optional<XfcError> error;
    m_resultAddresses.clear();
    // The calls share one error variable, so the user gets at most one box at the end, not one for
    // each chip.
    const auto addLine = [&](uint8_t address, Medium medium) {
        const QString model = devicesearch::modelText(address, medium, error);
        m_results->addItem(devicesearch::resultLine(model, address, medium));
        m_instructions->setText(QStringLiteral("Click Finish to continue..."));
        // Leaves the first row selected, so Finish has a valid row without a click in the list.
        m_results->setCurrentRow(0);
        m_resultAddresses.append(address);
    };
    for (uint8_t address : m_smbusFound)
        addLine(address, Medium::SMBus);
    for (uint8_t address : m_usbFound)
        addLine(address, Medium::USB);
    if (!m_smbusFound.isEmpty() || !m_usbFound.isEmpty()) {
        m_resultsText->setText(QStringLiteral("Please select one of the ") + ChipFamily +
                               QStringLiteral("s found above."));
        m_instructions->setText(QStringLiteral("Click 'Finish' to Continue"));
    } else {
        m_resultsText->setText(QStringLiteral("Sorry, no ") + ChipFamily +
                               QStringLiteral("s were found. Please check all connections and try again"));
        m_instructions->setText(QStringLiteral("Click Back to continue..."));
        m_finish->setEnabled(false);
        m_results->clear();
    }
    if (error)
        errorBox(*error, "InitFrm, Update search window", this);
}
