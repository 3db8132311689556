#include "app/frmmain.h"

#include "app/routing.h"
#include "app/toolbaricons.h"
#include "bus/chipstate.h"
#include "bus/transfers.h"
#include "bus/usbcomms.h"
#include "platform/instruments/percent.h"
#include "platform/winui/messagebox.h"
#include "platform/winui/programend.h"
#include "platform/winui/settingsstore.h"
#include "platform/winui/twips.h"
#include "shell/hostports.h"
#include "shell/mainwindowlink.h"
#include "shell/startupstate.h"
#include "spy/commsfrm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>

using winui::twipsToPixels;

namespace {

struct ToolbarEntry {
    const char* key; // null for a separator
    const char* toolTip;
    const char* image;
};

// Indexed from 1, separators included: Finish disables entries 6 and 7 on the PC's SMBus.
constexpr ToolbarEntry ToolbarEntries[] = {
    {"EasySetup", "Automatically configure the XFC52XX", "setup"},
    {nullptr, nullptr, nullptr},
    {"Open", "Load settings for the XFC52XX", "Open"},
    {"Save", "Save settings for the XFC52XX", "Save"},
    {nullptr, nullptr, nullptr},
    {"Diags", "Basic evaluation board diagnostics", "Diags"},
    {"Switch", "Configure the evaluation board.", "Switch"},
    {nullptr, nullptr, nullptr},
    {"RegisterAccess", "Access all registers.", "tree"},
    {"ControlPanel", "Graph voltages, temperatures and fan speeds.", "ControlPanel1"},
    {"AFC", "Configure the Automatic Fan Control loops.", "AFC1"},
    {"AdvancedAFC", "Advanced configuration of the Automatic Fan Control loops.", "AdvancedAFC"},
    {nullptr, nullptr, nullptr},
    {"Spy", "View any reads or writes executed by this software.", "spy"},
    {nullptr, nullptr, nullptr},
    {"Fan", "Configure the fans.", "Fan"},
    {"Temp", "Configure temperature channels.", "Temp13"},
    {"THERMTimer", "THERM Timer Input Configuration.", "lt"},
    {nullptr, nullptr, nullptr},
    {"Wizard", "Wizard to allow you to configure the XFC52XX.", "Wizard"},
};

struct Placement {
    const char* key;
    int defaultTwips;
};
constexpr Placement Left{"MainLeft", 1000};
constexpr Placement Top{"MainTop", 1000};
constexpr Placement Width{"MainWidth", 6500};
constexpr Placement Height{"MainHeight", 6500};

constexpr int MinWidthTwips = 6200;
constexpr int MinHeightTwips = 3000;

// A stored value in twips; none for a missing or malformed entry.
std::optional<int> storedValue(const Placement& p) {
    const QString text = winui::getSetting(QLatin1String(FrmMain::SettingsApp),
                                           QLatin1String(FrmMain::SettingsSection), QLatin1String(p.key), {});
    bool ok = false;
    const float value = text.trimmed().toFloat(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > 1e7f)
        return std::nullopt;
    return static_cast<int>(std::lround(value));
}

int storedTwips(const Placement& p) {
    return storedValue(p).value_or(p.defaultTwips);
}

void storeTwips(const Placement& p, int twips) {
    winui::saveSetting(QLatin1String(FrmMain::SettingsApp), QLatin1String(FrmMain::SettingsSection),
                       QLatin1String(p.key), QString::number(static_cast<float>(twips)));
}

// A status bar panel of a set width. A flexible panel takes the bar's spare width and, as the bar
// narrows, gives way down to nothing before a fixed one gives up anything, so that no two panels
// ever overlap.
class StatusPanel : public QLabel {
public:
    StatusPanel(int width, bool flexible, QWidget* parent)
        : QLabel(parent), m_width(width), m_flexible(flexible) {}

    QSize sizeHint() const override {
        const QSize text = QLabel::sizeHint();
        return {m_flexible ? m_width : qMax(m_width, text.width()), text.height()};
    }
    QSize minimumSizeHint() const override {
        return {m_flexible ? 0 : sizeHint().width(), QLabel::minimumSizeHint().height()};
    }

private:
    int m_width;
    bool m_flexible;
};

// The frame a child window gets around its client area, measured on a frame that is never shown.
QSize childFrameExtra() {
    QWidget host;
    auto* frame = new QMdiSubWindow(&host);
    auto* client = new QWidget;
    frame->setWidget(client);
    frame->resize(400, 300);
    frame->layout()->invalidate();
    frame->layout()->activate();
    return frame->size() - client->size();
}

} // namespace

static void initToolbarResources() {
    Q_INIT_RESOURCE(toolbar);
}

FrmMain::FrmMain(QWidget* parent) : QMainWindow(parent) {
    initToolbarResources();
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QLatin1String(DesignCaption));
    setMinimumSize(twipsToPixels(MinWidthTwips), twipsToPixels(MinHeightTwips));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_progressPanel = new QFrame(central);
    m_progressPanel->setObjectName(QStringLiteral("ProgressPanel"));
    m_progressPanel->setFixedHeight(twipsToPixels(255));
    auto* panelLayout = new QVBoxLayout(m_progressPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    m_progressBar = new instruments::Percent(m_progressPanel);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar"));
    panelLayout->addWidget(m_progressBar);
    // No code ever shows the progress panel: the user sees progress as status text only.
    m_progressPanel->hide();
    layout->addWidget(m_progressPanel);
    m_mdi = new QMdiArea(central);
    m_mdi->setObjectName(QStringLiteral("MDIClient"));
    m_mdi->setBackground(palette().brush(QPalette::Dark));
    // A child window that reaches past the work area can be scrolled to.
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(m_mdi);
    setCentralWidget(central);

    m_commsManager = new QTimer(this);
    m_commsManager->setObjectName(QStringLiteral("CommsManager"));
    m_commsManager->setInterval(1000);
    connect(m_commsManager, &QTimer::timeout, this, &FrmMain::commsManagerTick);

    m_router = new Router(this);
    buildMenus();
    buildToolBar();
    buildStatusBar();

    const auto report = [this](const XfcError& e) { winui::reportClickError(this, e); };
    m_registerService = winui::TickGuard(report);
    m_visualService = winui::TickGuard(report);

    MainWindowLink& link = MainWindow();
    link.progressBar = m_progressBar;
    link.setPanelText = [this](int panel, const QString& text) { setPanelText(panel, text); };
    link.panelText = [this](int panel) { return panelText(panel); };
    link.stopPolling = [this] { m_commsManager->stop(); };
    link.startPolling = [this] { m_commsManager->start(); };
    link.polling = [this] { return m_commsManager->isActive(); };
    link.closeChildWindows = [this] { CloseChildWindows(); };

    CommsFRM::installSink();
    CommsFRM::setHost([this](QWidget* w) { showChild(w); });
    loadPlacement();
}

FrmMain::~FrmMain() {
    CommsFRM::setHost({});
    MainWindow() = MainWindowLink{};
}

void FrmMain::buildMenus() {
    struct Item {
        const char* caption;
        const char* name;
    };
    struct Menu {
        const char* caption;
        std::initializer_list<Item> items;
    };
    const Menu menus[] = {
        {"&File",
         {{"Log to File", "mnuLogToFile"}, {"Save Settings", "mnuSave"}, {"Recall Settings", "mnuRecall"}}},
        {"Board Setup",
         {{"EasySetup", "mnuEasySetup"},
          {"Diagnostics", "mnuDiagnostics"},
          {"Communications Spy", "mnuCommsMonitoring"}}},
        {"&Main",
         {{"Visual Display", "mnuVisualDisplay"},
          {"Register Access", "mnuRegAccess"},
          {"Eval Board configuration", "mnuSwitchProgram"},
          {"Heaters", "mnuHeaters"}}},
        {"&Fans",
         {{"Configure Fans", "mnuConfigFans"},
          {"AFC/Dynamic Tmin Fan Control", "mnuAFCBasic"},
          {"Advanced AFC/Dynamic Tmin Fan Control", "mnuAFCAdvanced"}}},
        {"&Temperature", {{"Configure Temperatures", "mnuConfigTemps"}, {"THERM timer input", "mnuTHERM"}}},
    };
    // The menus are made now and put on the menu bar when the window is first shown: making the
    // bar loads the pictures of its overflow key, which the window needs only when it shows.
    for (const Menu& m : menus) {
        auto* menu = new QMenu(QString::fromLatin1(m.caption), this);
        m_menus << menu->menuAction();
        for (const Item& item : m.items) {
            QAction* action = menu->addAction(QString::fromLatin1(item.caption));
            action->setObjectName(QLatin1String(item.name));
            const QString name = QLatin1String(item.name);
            connect(action, &QAction::triggered, this,
                    [this, name] { winui::guardClick(this, [&] { m_router->menuItem(name); }); });
        }
    }
    // "Heaters" stays hidden and disabled: the heaters are switched from the board windows.
    QAction* heaters = findChild<QAction*>(QStringLiteral("mnuHeaters"));
    heaters->setVisible(false);
    heaters->setEnabled(false);
    // "About" is a top-level item without a menu of its own.
    auto* about = new QAction(QStringLiteral("About"), this);
    m_menus << about;
    about->setObjectName(QStringLiteral("mnuAbout"));
    connect(about, &QAction::triggered, this,
            [this] { winui::guardClick(this, [&] { m_router->menuItem(QStringLiteral("mnuAbout")); }); });
}

// The keys and the address list are made now; the toolbar that shows them is made at the first
// show (attachBars), since making one loads the pictures of its overflow key.
void FrmMain::buildToolBar() {
    for (const ToolbarEntry& e : ToolbarEntries) {
        if (!e.key) {
            auto* separator = new QAction(this);
            separator->setSeparator(true);
            m_toolbarEntries << separator;
            continue;
        }
        auto* a = new QAction(toolbarIcon(e.image), QString::fromLatin1(e.key), this);
        a->setObjectName(QLatin1String(e.key));
        a->setToolTip(QString::fromLatin1(e.toolTip));
        const QString key = QLatin1String(e.key);
        connect(a, &QAction::triggered, this,
                [this, key] { winui::guardClick(this, [&] { m_router->toolbarButton(key); }); });
        m_toolbarEntries << a;
    }
    m_cmbAddr = new QComboBox(this);
    m_cmbAddr->setObjectName(QStringLiteral("cmbAddr"));
    m_cmbAddr->setEditable(false);
    m_cmbAddr->setFixedWidth(twipsToPixels(1335));
    for (int a = 0; a < 128; ++a)
        m_cmbAddr->addItem(QString::number(a, 16).toUpper());
    m_cmbAddr->setCurrentIndex(-1);
    // Only the user's choice sets the address; setting the text from the program does not.
    connect(m_cmbAddr, &QComboBox::activated, this, [this](int index) {
        const uint8_t address = static_cast<uint8_t>(m_cmbAddr->itemText(index).toUInt(nullptr, 16));
        Chip().setDeviceAddress(address);
    });
}

void FrmMain::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("sbStatusBar"));
    bar->setSizeGripEnabled(true);
    const int widths[] = {2500, 3200, 1440, 1440};
    for (int i = 0; i < 4; ++i) {
        // Panels 1 and 2 are the flexible ones; the time and the date keep their width.
        auto* label = new StatusPanel(twipsToPixels(widths[i]), i < 2, bar);
        label->setObjectName(QStringLiteral("sbStatusBarPanel%1").arg(i + 1));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        // The flexible panels share the spare width in proportion to their design widths.
        bar->addPermanentWidget(label, i < 2 ? widths[i] / 100 : 0);
        m_panels << label;
    }
    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &FrmMain::updateClock);
    m_clock->start();
    updateClock();
}

void FrmMain::updateClock() {
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    const QString time = locale.toString(now.time(), QLocale::ShortFormat);
    const QString date = locale.toString(now.date(), QLocale::ShortFormat);
    if (m_panels[2]->text() != time)
        m_panels[2]->setText(time);
    if (m_panels[3]->text() != date)
        m_panels[3]->setText(date);
}

QAction* FrmMain::toolbarButton(int index) const {
    return index >= 1 && index <= m_toolbarEntries.size() ? m_toolbarEntries[index - 1] : nullptr;
}

QString FrmMain::panelText(int panel) const {
    return panel >= 1 && panel <= m_panels.size() ? m_panels[panel - 1]->text() : QString();
}

void FrmMain::setPanelText(int panel, const QString& text) {
    if (panel >= 1 && panel <= m_panels.size())
        m_panels[panel - 1]->setText(text);
}

void FrmMain::loadPlacement() {
    // A size that was never stored is fitted to the toolbar, panels and windows on first show.
    m_fitWidth = !storedValue(Width).has_value();
    m_fitHeight = !storedValue(Height).has_value();
    QRect frame(twipsToPixels(storedTwips(Left)), twipsToPixels(storedTwips(Top)),
                twipsToPixels(storedTwips(Width)), twipsToPixels(storedTwips(Height)));
    frame.setWidth(qMax(frame.width(), minimumWidth()));
    frame.setHeight(qMax(frame.height(), minimumHeight()));
    // A window stored on a screen that is gone comes back onto the primary one.
    bool visible = false;
    for (QScreen* s : QGuiApplication::screens())
        if (s->availableGeometry().intersects(frame))
            visible = true;
    if (!visible) {
        if (QScreen* s = QGuiApplication::primaryScreen())
            frame.moveTopLeft(s->availableGeometry().topLeft());
    }
    move(frame.topLeft());
    resize(frame.size());
    m_loadedSize = size();
}

QSize FrmMain::largestChildRoom() const {
    // Whatever the model: the window is first shown before the chip is identified.
    QStringList names;
    for (const Route& route : Router::routes()) {
        // Only the menu items the user can reach.
        const QAction* item = route.menu ? findChild<QAction*>(QLatin1String(route.menu)) : nullptr;
        if (!item || !item->isVisible())
            continue;
        for (ModelGroup group : AllModelGroups)
            if (const char* name = route.window(group); name && !names.contains(QLatin1String(name)))
                names << QLatin1String(name);
    }
    const shell::WindowRegistry& registry = m_router->windows().registry();
    const QSize extra = childFrameExtra();
    QSize room;
    for (const QString& name : names) {
        const std::optional<shell::WindowDesign> design = registry.design(name);
        if (!design)
            continue;
        const QPoint corner = design->placesItself
                                  ? QPoint(twipsToPixels(design->leftTwips), twipsToPixels(design->topTwips))
                                  : QPoint();
        const QSize frame =
            QSize(twipsToPixels(design->widthTwips), twipsToPixels(design->heightTwips)) + extra;
        room = room.expandedTo(QSize(corner.x() + frame.width(), corner.y() + frame.height()));
    }
    return room;
}

void FrmMain::fitToWindows() {
    const bool fitWidth = m_fitWidth;
    const bool fitHeight = m_fitHeight;
    m_fitWidth = m_fitHeight = false;
    ensurePolished();
    const QSize room = largestChildRoom();
    const int border = 2 * m_mdi->frameWidth();
    if (fitWidth)
        resize(std::max({m_toolBar->sizeHint().width(), statusBar()->sizeHint().width(),
                         menuBar()->sizeHint().width(), room.width() + border}),
               height());
    // Laid out at that width, the window tells what its menus, toolbar and status bar take.
    layout()->invalidate();
    layout()->activate();
    const QSize chrome = size() - centralWidget()->size();
    QSize wanted(qMax(width(), chrome.width() + room.width() + border),
                 chrome.height() + room.height() + border);
    // A fitted side is never below the specified default or the minimum, and stays within the
    // screen the window opens on, frame included; a stored side stays as it is.
    const QScreen* s = screen();
    const QRect available = s ? s->availableGeometry() : QRect(pos(), wanted);
    const QSize frameExtra = frameGeometry().size() - size();
    const auto target = [&] {
        const QSize fitted = wanted.expandedTo(m_loadedSize)
                                 .boundedTo(available.size() - frameExtra)
                                 .expandedTo(minimumSize());
        return QSize(fitWidth ? fitted.width() : width(), fitHeight ? fitted.height() : height());
    };
    // Cut short one way, the work area scrolls that way: its scroll bar takes room the other way.
    const QSize first = target();
    if (first.height() < wanted.height())
        wanted.rwidth() += m_mdi->verticalScrollBar()->sizeHint().width();
    if (first.width() < wanted.width())
        wanted.rheight() += m_mdi->horizontalScrollBar()->sizeHint().height();
    resize(target());
    // From the default corner a fitted side may reach past the screen's edge: moved back onto it.
    QPoint corner = pos();
    if (fitWidth)
        corner.setX(
            qMax(available.left(), qMin(corner.x(), available.right() + 1 - width() - frameExtra.width())));
    if (fitHeight)
        corner.setY(
            qMax(available.top(), qMin(corner.y(), available.bottom() + 1 - height() - frameExtra.height())));
    move(corner);
}

void FrmMain::attachBars() {
    if (m_toolBar)
        return;
    menuBar()->addActions(m_menus);
    m_menus.clear();
    m_toolBar = addToolBar(QStringLiteral("Toolbar"));
    m_toolBar->setObjectName(QStringLiteral("tbToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFixedHeight(twipsToPixels(420));
    m_toolBar->addActions(m_toolbarEntries);
    m_toolBar->addSeparator();
    m_toolBar->addWidget(m_cmbAddr);
}

void FrmMain::setVisible(bool visible) {
    if (visible)
        attachBars(); // before the first show lays the window out
    QMainWindow::setVisible(visible);
}

void FrmMain::showEvent(QShowEvent* event) {
    // Unless the program has sized the window since its placement was loaded.
    if ((m_fitWidth || m_fitHeight) && size() == m_loadedSize)
        fitToWindows();
    m_fitWidth = m_fitHeight = false;
    QMainWindow::showEvent(event);
}

void FrmMain::storePlacement() {
    const QRect frame = frameGeometry();
    storeTwips(Left, winui::pixelsToTwips(frame.x()));
    storeTwips(Top, winui::pixelsToTwips(frame.y()));
    storeTwips(Width, winui::pixelsToTwips(width()));
    storeTwips(Height, winui::pixelsToTwips(height()));
}

void FrmMain::showChild(QWidget* child) {
    // A child window keeps the client size it gave itself; its frame comes around it.
    const QSize client = child->size();
    QMdiSubWindow* sub = m_mdi->addSubWindow(child);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    child->show();
    sub->show();
    const QSize frame = sub->size() - child->size();
    sub->resize(client + frame);
}

void FrmMain::CloseChildWindows() {
    const auto windows = QApplication::topLevelWidgets();
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        try {
            sub->close();
        } catch (...) {
        }
    }
    for (QWidget* w : windows) {
        if (w == this || !w->isVisible() || w->objectName() == QLatin1String("frmMain"))
            continue;
        try {
            w->close();
        } catch (...) {
        }
    }
}

void FrmMain::commsManagerTick() {
    if (Startup().ServiceRegisterAccess)
        ServiceRegisterAccessRequest();
    if (Startup().VisualDisplayActive)
        ServiceVisualDisplay();
}

void FrmMain::ServiceRegisterAccessRequest() {
    // One request at a time: a tick that finds the last one still on the bus returns at once.
    m_registerService.run([this] {
        RegisterRequestSource* control = Ports().registerAccess;
        if (!control || !control->Flag())
            return;
        // A snapshot of the request, so that a request changed during the transfer is not
        // answered with this one's result.
        const auto snapshot = [control] {
            const bool read = control->ExecuteRead(); // asked once: each ask goes through the control
            return RegisterRequest{read, control->CommunicationsType(), control->DeviceAddress(),
                                   control->AddressPointer(), read ? 0.0f : control->RWValue()};
        };
        const RegisterRequest request = snapshot();
        if (request.type != RegisterRequestSource::D8_AP8_DA8 &&
            request.type != RegisterRequestSource::D8_DA8)
            return; // a shape the host does not serve stays pending
        const auto byte = [](float v) {
            const float r = std::nearbyint(v);
            if (!(r >= 0.0f && r <= 255.0f))
                throw XfcError(xfcerr::Overflow, QStringLiteral("Overflow"));
            return static_cast<uint8_t>(r);
        };
        const uint8_t device = byte(request.device);
        bool failed = false;
        int value = 0;
        // The adapter's box comes once per run of failures of this service's requests; Cancel
        // stops the control's automatic reading, so the failing read is not asked for again and
        // again. The request itself stays pending.
        m_registerFailures.run(
            [&] {
                if (request.type == RegisterRequestSource::D8_AP8_DA8) {
                    const uint8_t pointer = byte(request.pointer);
                    if (request.read)
                        value = ReadByte(device, pointer, &failed);
                    else
                        WriteByte(device, pointer, byte(request.value), &failed);
                } else {
                    if (request.read)
                        value = ShortRead(device, &failed);
                    else
                        ShortWrite(device, byte(request.value), &failed);
                }
            },
            [] {
                if (RegisterRequestSource* c = Ports().registerAccess)
                    c->StopAutomaticReading();
            });
        // A failed transfer is never passed off as done: the request stays for the next tick.
        if (failed)
            return;
        if (Ports().registerAccess != control || !control->Flag() || !(snapshot() == request))
            return;
        if (request.read)
            control->SetRWValue(static_cast<float>(value));
        control->SetFlag(false);
    });
}

void FrmMain::ServiceVisualDisplay() {
    // The adapter's box comes once per run of failures of one request; Cancel lets the display
    // go on reading quietly until another request fails.
    m_visualService.run([this] {
        m_visualFailures.run([] {
            VisualDisplayPort* display = Ports().visualDisplay;
            if (!display)
                return;
            display->VisualRead();
            display = Ports().visualDisplay; // the window may have gone during the poll
            if (display && display->BargraphChange()) {
                // Cleared first, so that a pointer dragged during the write is written next time.
                display->SetBargraphChange(false);
                display->WriteToBargraph();
            }
        });
    });
}

void FrmMain::closeEvent(QCloseEvent* event) {
    m_commsManager->stop();
    if (!isMinimized())
        storePlacement();
    event->accept();
    winui::endProgram(0);
}
