#include "shell/chipwindow.h"

#include "bus/transfers.h"
#include "bus/usbcomms.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QLayout>
#include <QMdiSubWindow>
#include <QMetaProperty>
#include <QThread>
#include <QTimer>
#include <algorithm>

#include "platform/winui/twips.h"

namespace shell {

namespace {

int loopLevel() {
    return static_cast<int>(QThread::currentThread()->loopLevel());
}

// The operations on the bus that a close can end, innermost last. Event loops nest, so the
// operation whose wait just ended is the innermost one started at the current loop level.
struct ActiveOperation {
    QPointer<ChipWindow> window;
    int level;
};
std::vector<ActiveOperation>& activeOperations() {
    static std::vector<ActiveOperation> operations;
    return operations;
}

void endAbandonedOperation() {
    const auto& operations = activeOperations();
    if (operations.empty())
        return;
    const ActiveOperation& innermost = operations.back();
    if (innermost.level != loopLevel())
        return; // a wait of code that runs inside the operation's wait, not the operation's own
    if (!innermost.window || innermost.window->closing())
        throw Abandoned{};
}

// The value a user gives a control, as it can be set back.
QVariant controlValue(const QObject* control) {
    if (!control)
        return {};
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentIndex();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        if (!button->isCheckable())
            return {};
        return button->isChecked();
    }
    const QMetaProperty user = control->metaObject()->userProperty();
    return user.isValid() ? user.read(control) : QVariant();
}

void setControlValue(QObject* control, const QVariant& value) {
    if (!control || !value.isValid())
        return;
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        combo->setCurrentIndex(value.toInt());
        return;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setChecked(value.toBool());
        return;
    }
    const QMetaProperty user = control->metaObject()->userProperty();
    if (user.isValid() && user.isWritable())
        user.write(control, value);
}

} // namespace

ChipWindow::ChipWindow(const char* name, QWidget* parent) : QWidget(parent) {
    setObjectName(QLatin1String(name));
    setAttribute(Qt::WA_DeleteOnClose);
    setWaitEndCheck(&endAbandonedOperation);
}

ChipWindow::~ChipWindow() = default;

ChipWindow::BusScope::BusScope(ChipWindow& window, bool abandonable) : m_window(&window) {
    if (window.m_closing)
        return;
    const int level = loopLevel();
    if (window.m_busDepth > 0 && level != window.m_busLoopLevel)
        return; // another operation of this window waits on the bus
    if (window.m_busDepth == 0)
        window.m_busLoopLevel = level;
    ++window.m_busDepth;
    m_entered = true;
    if (abandonable)
        activeOperations().push_back({&window, level});
    else
        activeOperations().push_back({nullptr, -1});
}

ChipWindow::BusScope::~BusScope() {
    if (!m_entered)
        return;
    activeOperations().pop_back();
    if (m_window)
        m_window->leaveBus();
}

void ChipWindow::leaveBus() {
    if (--m_busDepth > 0)
        return;
    if (m_closing) {
        // Closed while on the bus: the close the user asked for happens now.
        m_closing = false;
        m_pending.clear();
        frame()->close();
        return;
    }
    if (!m_pending.empty() && !m_wakeRequested) {
        // The user's changes made during the wait run as soon as the event loop is back.
        m_wakeRequested = true;
        QMetaObject::invokeMethod(this, &ChipWindow::runWaiting, Qt::QueuedConnection);
    }
}

bool ChipWindow::Refreshing() const {
    return !m_refreshLevels.empty() && m_refreshLevels.back() == loopLevel();
}

ChipWindow::RefreshingScope::RefreshingScope(ChipWindow& window) : m_window(window) {
    m_window.m_refreshLevels.push_back(loopLevel());
}

ChipWindow::RefreshingScope::~RefreshingScope() {
    m_window.m_refreshLevels.pop_back();
}

bool ChipWindow::userChangeRunsNow() const {
    if (m_busDepth > 0)
        return loopLevel() == m_busLoopLevel; // raised by the operation itself: part of it
    return m_pending.empty();
}

void ChipWindow::wait(quint64 key, QObject* control, std::function<void()> operation) {
    const QVariant value = controlValue(control);
    auto it = std::find_if(m_pending.begin(), m_pending.end(),
                           [&](const PendingChange& c) { return c.key == key; });
    if (it != m_pending.end()) {
        it->value = value;
        it->operation = std::move(operation);
    } else {
        m_pending.push_back({key, control, value, std::move(operation)});
    }
    if (m_busDepth == 0 && !m_wakeRequested) {
        m_wakeRequested = true;
        QMetaObject::invokeMethod(this, &ChipWindow::runWaiting, Qt::QueuedConnection);
    }
}

void ChipWindow::queueOnBus(const QString& key, std::function<void()> operation) {
    if (m_closing)
        return;
    auto it = m_queueKeys.constFind(key);
    const quint64 id = it != m_queueKeys.constEnd() ? *it : *m_queueKeys.insert(key, ++m_lastKey);
    if (userChangeRunsNow()) {
        runGuarded([&] { runOnBus(operation); });
        return;
    }
    wait(id, nullptr, std::move(operation));
}

void ChipWindow::runWaiting() {
    m_wakeRequested = false;
    while (!m_pending.empty()) {
        if (m_closing) {
            m_pending.clear();
            return;
        }
        if (m_busDepth > 0)
            return; // woken again when that operation is over
        PendingChange change = std::move(m_pending.front());
        m_pending.erase(m_pending.begin());
        runGuarded([&] {
            runOnBus([&] {
                if (change.control && change.value.isValid()) {
                    RefreshingScope refreshing(*this);
                    const bool replaying = std::exchange(m_replaying, true);
                    struct Restore {
                        bool& flag;
                        bool value;
                        ~Restore() { flag = value; }
                    } restore{m_replaying, replaying};
                    setControlValue(change.control, change.value);
                }
                change.operation();
            });
        });
    }
}

void ChipWindow::setFrameOptions(const FrameOptions& options) {
    m_frameOptions = options;
    applyFrameOptions();
}

void ChipWindow::applyFrameOptions() {
    if (!m_frameOptions)
        return;
    const auto strip = [this](Qt::WindowFlags flags) {
        flags &= ~Qt::WindowMaximizeButtonHint;
        if (!m_frameOptions->minimise)
            flags &= ~Qt::WindowMinimizeButtonHint;
        return flags;
    };
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!sub) {
        // New flags hide a shown window: only before it is first shown.
        if (isWindow() && !isVisible())
            setWindowFlags(strip(windowFlags()));
        return;
    }
    // Set while the frame is not shown yet, since new flags hide a shown window.
    if (sub->isVisible())
        return;
    sub->setWindowFlags(strip(sub->windowFlags()));
    if (m_frameOptions->fixedSize && sub->layout())
        sub->layout()->setSizeConstraint(QLayout::SetFixedSize);
}

bool ChipWindow::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange)
        applyFrameOptions();
    return QWidget::event(event);
}

void ChipWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    QWidget* f = frame();
    if (m_frameOptions && m_frameOptions->placeTwips && !m_placed && f != this) {
        m_placed = true;
        f->move(winui::twipsToPixels(m_frameOptions->placeTwips->x()),
                winui::twipsToPixels(m_frameOptions->placeTwips->y()));
    }
    if (m_loaded)
        return;
    m_loaded = true;
    bool completed = false;
    runGuarded([&] {
        runOnBus([&] {
            loadFromChip();
            completed = true;
        });
    });
    // Closed during it, or ended by an error: a window that closing only hides loads again when
    // shown again.
    if (!completed)
        m_loaded = false;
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
        m_pending.clear();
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
    auto failures = std::make_shared<PollFailures>();
    connect(timer, &QTimer::timeout, this, [this, guard, failures, handler = std::move(handler)] {
        if (m_closing)
            return;
        try {
            guard->run([&] { runOnBus([&] { failures->run(handler); }); });
        } catch (const Abandoned&) {
        }
    });
}

} // namespace shell
