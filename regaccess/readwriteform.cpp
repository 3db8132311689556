/*
 * Builds the register access window and wires its parts together. A tree click goes to the loader,
 * which fills the control and calls back registerLoaded; from then on the port lets the control's
 * requests through to the polling timer. Bit clicks take a separate path, from the control's
 * FlagSetBySlave event to the SlaveAnswer. The port is published in Ports() when the window loads
 * and withdrawn in the destructor, so it stays reachable while the window is merely hidden.
 */
#include "regaccess/readwriteform.h"

#include "model/globals.h"
#include "platform/controlmodel/control.h"
#include "platform/controlmodel/controlhost.h"
#include "platform/controlmodel/dispatch.h"
#include "platform/controlmodel/propertybag.h"
#include "platform/winui/guard.h"
#include "platform/winui/twips.h"
#include "regaccess/controlport.h"
#include "regaccess/registerloader.h"
#include "regaccess/registertree.h"
#include "regaccess/slaveanswer.h"
#include "shell/hostports.h"
#include "shell/startupstate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QStyle>

// Q_INIT_RESOURCE cannot be used inside a namespace, hence this function at global scope.
static void initRegAccessResources() {
    Q_INIT_RESOURCE(regaccess);
}

namespace regaccess {

using winui::pixelsToTwips;
using winui::twipsToPixels;

namespace {
constexpr char RegInfoProgId[] = "ZALReginfo05.ZALRegInfo";
constexpr char StoredEntries[] = ":/regaccess/ReadWriteForm.json";
} // namespace

ReadWriteForm::ReadWriteForm(QWidget* parent) : ChipWindow(Name, parent) {
    // Must come before createRegInfo, which reads its stored entries from the ":/regaccess"
    // resource.
    initRegAccessResources();
    // Loaded once: closing only hides it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QStringLiteral("Register Access"));
    FrameOptions options;
    options.placeTwips = QPoint(LeftTwips, TopTwips);
    setFrameOptions(options);
    setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView));

    // The control has to exist first: the port, the loader and the event connection below all take
    // m_regInfo.
    createRegInfo();
    m_images = new ImageList(this);
    m_tree = new RegisterTree(m_images, this);
    m_tree->setGeometry(0, twipsToPixels(TreeTopTwips), twipsToPixels(7335), twipsToPixels(4395));
    // The tree is created before this because the resize handler uses it. The shift is 3900 - 3840
    // = 60 twips, so the size is 7395 by 8400 twips, or 493 by 560 pixels.
    resize(twipsToPixels(InitialWidthTwips), twipsToPixels(InitialHeightTwips + TreeShiftTwips));

    m_port = std::make_unique<ControlPort>(m_regInfo, this);
    // The category keys are fetched through the lambda when a click needs them, so the loader can
    // be made before the tree is filled.
    m_loader = std::make_unique<RegisterLoader>(
        m_regInfo, [this] { return m_tree->CategoryKeys(); }, [this] { registerLoaded(); });
    onEvent(m_tree, &RegisterTree::NodeClick,
            [this](const QString& key, const QString& text) { m_loader->NodeClick(key, text); });
    m_answer = new SlaveAnswer(m_port.get(), this);
    cm::connectEvent(m_regInfo, QStringLiteral("FlagSetBySlave"), this, [this](cm::EventArgs& a) {
        m_answer->answer(a.value(0).toInt(), a.value(1).toInt(), a.value(2).toInt(), a.value(3).toBool(),
                         a.value(4).toInt());
    });
    // TimerStateChange needs nothing: sampling follows the polling timer.

    applyResizeRules();
}

ReadWriteForm::~ReadWriteForm() {
    // Withdraws the port just when it is still the published one, so a port registered later by
    // someone else is left in place. Without this the global pointer would dangle once m_port is
    // destroyed.
    if (Ports().registerAccess == m_port.get())
        Ports().registerAccess = nullptr;
}

void ReadWriteForm::createRegInfo() {
    m_host = new cm::ControlHost(this);
    const cm::FormResource stored = cm::FormResource::load(QLatin1String(StoredEntries));
    m_regInfo = m_host->createControl(QLatin1String(RegInfoProgId), QStringLiteral("ZALRegInfo1"),
                                      stored.find(QStringLiteral("ZALRegInfo1")));
    m_regInfo->setPlacement(0, RegInfoTopTwips, 7380, RegInfoHeightTwips);
    m_regInfo->setExtenderToolTip(QStringLiteral("Change and view register settings here."));
    // Nothing can be clicked, and nothing is sent, until a register has been loaded.
    m_regInfo->setEnabled(false);
}

// The port is published before any register is loaded; that is harmless because its Flag stays
// false until registerLoaded has run.
void ReadWriteForm::loadFromChip() {
    Startup().ServiceRegisterAccess = true;
    Ports().registerAccess = m_port.get();
    m_tree->BuildRegisterTree();
    // A failed read keeps the temperature coding as it was.
    winui::guardClick(this, [] { IntTemp().ReadUpdateTempRange(); });
}

// Called by the loader after it has posted the request. Marking the port as loaded is what makes
// that first request visible to the polling timer.
void ReadWriteForm::registerLoaded() {
    m_port->registerLoaded();
    m_regInfo->setEnabled(true);
}

void ReadWriteForm::closeIdle(QCloseEvent* event) {
    // Closing only hides the window: the tree, the control and the service all stay.
    try {
        // The port stays published after the window is hidden, so automatic reading has to be
        // switched off here or it could go on unseen. An error is reported and the window still
        // hides.
        cm::Dispatch(m_regInfo).set(QStringLiteral("AutoRead"), false);
    } catch (const XfcError& e) {
        winui::reportClickError(this, e);
    }
    // Ignoring the event stops Qt from carrying out the close itself.
    event->ignore();
    QWidget* f = frame();
    f->hide();
    if (f != this)
        hide();
}

void ReadWriteForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyResizeRules();
}

void ReadWriteForm::applyResizeRules() {
    // The resize calls below can deliver a resize event at once and lead back here; the flag ends
    // that recursion.
    if (m_resizing)
        return;
    QWidget* f = frame();
    // A minimised window cannot be sized: its height and the tree are left alone.
    if (f->isMinimized())
        return;
    m_resizing = true;
    // The width is fixed: 7480 twips round to 499 pixels, and a frame of another width is set back
    // to that.
    if (f->width() != twipsToPixels(HeldWidthTwips))
        f->resize(twipsToPixels(HeldWidthTwips), f->height());
    // The least height is 5000 + 60 twips, or 337 pixels. The tree then gets 337 less 291 (4300 +
    // 60 twips), which is 46 pixels.
    if (f->height() < twipsToPixels(MinHeightTwips + TreeShiftTwips))
        f->resize(f->width(), twipsToPixels(MinHeightTwips + TreeShiftTwips));
    // The tree takes the outer height less what lies above and around it.
    m_tree->resize(m_tree->width(),
                   qMax(0, f->height() - twipsToPixels(TreeHeightOffsetTwips + TreeShiftTwips)));
    m_resizing = false;
}

} // namespace regaccess
