#include "shell/chipwindow.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QThread>
#include <QTimer>

namespace shell {

namespace {
int loopLevel() {
    return static_cast<int>(QThread::currentThread()->loopLevel());
}
} // namespace

ChipWindow::ChipWindow(const char* name, QWidget* parent) : QWidget(parent) {
    setObjectName(QLatin1String(name));
    setAttribute(Qt::WA_DeleteOnClose);
}

ChipWindow::~ChipWindow() = default;

ChipWindow::BusScope::BusScope(ChipWindow& window) : m_window(&window) {
    if (window.m_closing)
        return;
    const int level = loopLevel();
    if (window.m_busDepth > 0 && level != window.m_busLoopLevel)
        return; // another operation of this window waits on the bus
    if (window.m_busDepth == 0)
        window.m_busLoopLevel = level;
    ++window.m_busDepth;
    m_entered = true;
}

ChipWindow::BusScope::~BusScope() {
    if (m_entered && m_window)
        m_window->leaveBus();
}

void ChipWindow::leaveBus() {
    if (--m_busDepth > 0 || !m_closing)
        return;
    // Closed while on the bus: the close the user asked for happens now.
    m_closing = false;
    frame()->close();
}

QWidget* ChipWindow::frame() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return sub;
    return this;
}

void ChipWindow::closeEvent(QCloseEvent* event) {
    if (busy()) {
        // Gone for the user at once; deleted once the operation on the bus is over.
        event->ignore();
        m_closing = true;
        QWidget* f = frame();
        f->hide();
        if (f != this)
            hide();
        return;
    }
    closeIdle(event);
}

void ChipWindow::closeIdle(QCloseEvent* event) {
    event->accept();
}

void ChipWindow::connectTick(QTimer* timer, std::function<void()> handler) {
    auto guard =
        std::make_shared<winui::TickGuard>([this](const XfcError& e) { winui::reportClickError(this, e); });
    connect(timer, &QTimer::timeout, this, [this, guard, handler = std::move(handler)] {
        if (m_closing)
            return;
        guard->run([&] { runOnBus(handler); });
    });
}

} // namespace shell
