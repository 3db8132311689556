#pragma once

#include "platform/winui/guard.h"

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

class QCloseEvent;
class QTimer;

namespace shell {

// Raised at the end of a bus wait when the window whose operation waited was closed meanwhile:
// the operation ends there, before its next transfer, and leaves the controls alone. Only the
// window's own bus scope catches it (it is neither an XfcError nor a std::exception).
struct Abandoned {};

// What every window that talks to the chip shares, and the one answer the program gives to each
// question a window meets on a slow or failing bus:
// - its name, one constant used as objectName, registry key and routing name;
// - guarded handlers: an error raised in a click, change or timer handler reaches the user as one
//   "Error:N, description" box titled by the window and never ends the program;
// - a single-flight bus scope: while one operation of the window waits on the bus (Delay runs the
//   event loop), no other operation of the window starts. A user's change that arrives meanwhile
//   (onBusEvent, queueOnBus) waits and runs when the operation is over, in the order made; for one
//   control only its last value is sent, and the control is set back to that value first, so that
//   what the operation loaded meanwhile does not hide it. Timer ticks that find the window on the
//   bus are skipped;
// - closing: a window closed during a wait is hidden at once; its operation ends at the end of the
//   wait (Abandoned, raised by the bus) and the window is deleted once the operation is over;
// - loading: the window reads the chip (loadFromChip) when it is first shown, inside its bus
//   scope, so the routing has it on record before its first transfer;
// - a nesting-safe Refreshing, true only for code the program runs while setting controls from
//   the chip, not for a user's change that arrives during a wait inside it;
// - its frame inside the main window: no maximise button, optionally no minimise button, a fixed
//   size, a place of its own on first show (setFrameOptions).
// A read that failed or was cancelled is told by ReadCheck (shell/readcheck.h).
class ChipWindow : public QWidget {
    Q_OBJECT
public:
    explicit ChipWindow(const char* name, QWidget* parent = nullptr);
    ~ChipWindow() override;

    // True from the moment the user closed the window during a bus operation.
    bool closing() const { return m_closing; }
    // An operation of this window is on the bus.
    bool busy() const { return m_busDepth > 0; }
    // The program is setting the window's controls from the chip at this event-loop level.
    bool Refreshing() const;
    // User changes waiting for the operation on the bus to end.
    bool changesWaiting() const { return !m_pending.empty(); }

    // Runs one operation on the bus unless another of this window is on it (or the window is
    // closing). Gives false when it did not run. An operation of a window closed during one of
    // its waits ends at the end of that wait; other errors propagate to the caller's guard.
    template <class F> bool runOnBus(F&& operation) {
        BusScope scope(*this, true);
        if (!scope)
            return false;
        try {
            std::forward<F>(operation)();
        } catch (const Abandoned&) {
        }
        return true;
    }

    // Runs a handler; an error ends it with one box titled by the window.
    template <class F> void runGuarded(F&& handler) {
        try {
            winui::guardClick(this, std::forward<F>(handler));
        } catch (const Abandoned&) {
        }
    }

    // Runs a user's bus operation now or, while another operation of the window waits on the bus,
    // as soon as it is over. A later operation under the same key replaces a waiting one in its
    // place. Guarded; nothing runs once the window is closing.
    void queueOnBus(const QString& key, std::function<void()> operation);

    // The window's single-flight bus scope. Entered unless the window is closing or another
    // operation of the window waits on the bus; an operation's own nested calls (at the event-loop
    // level it started at) enter it again. Check it with `if (!scope) return;`. Prefer runOnBus:
    // only a scope it made ends its operation when the window closes during a wait.
    class BusScope {
    public:
        explicit BusScope(ChipWindow& window, bool abandonable = false);
        ~BusScope();
        BusScope(const BusScope&) = delete;
        BusScope& operator=(const BusScope&) = delete;
        explicit operator bool() const { return m_entered; }

    private:
        QPointer<ChipWindow> m_window;
        bool m_entered = false;
    };

    // Marks the window as setting its controls from the chip; scopes nest.
    class RefreshingScope {
    public:
        explicit RefreshingScope(ChipWindow& window);
        ~RefreshingScope();
        RefreshingScope(const RefreshingScope&) = delete;
        RefreshingScope& operator=(const RefreshingScope&) = delete;

    private:
        ChipWindow& m_window;
    };

    // Connects a signal to a guarded handler. The handler takes as many of the signal's
    // arguments as it wants, from the first.
    template <class Sender, class Signal, class F>
    QMetaObject::Connection onEvent(Sender* sender, Signal signal, F handler) {
        return connect(sender, signal, this, Guarded<F>{this, nullptr, std::move(handler), 0});
    }
    // As onEvent, for a user's change that uses the bus: it runs inside the window's bus scope;
    // arriving while another operation of the window waits on the bus, it runs when that one is
    // over, with the sender set back to the value the user gave it (the last one, if several).
    template <class Sender, class Signal, class F>
    QMetaObject::Connection onBusEvent(Sender* sender, Signal signal, F handler) {
        return connect(sender, signal, this, Guarded<F>{this, sender, std::move(handler), ++m_lastKey});
    }
    // Connects a timer to a handler that never starts again while an earlier run of itself waits
    // on the bus, nor while another operation of the window does; a run of failing ticks is
    // reported once, and the adapter's box comes once per run of failures of one request (after
    // Cancel the ticks go on, quietly while that request keeps failing). Ticks of a closing
    // window do nothing.
    template <class F> void onTick(QTimer* timer, F handler);

    // How the main window's frame around the window looks: never a maximise button.
    struct FrameOptions {
        bool minimise = true;             // offers a minimise button
        bool fixedSize = false;           // the frame keeps the window's size
        std::optional<QPoint> placeTwips; // moved there (in twips) on its first show in the frame
    };
    void setFrameOptions(const FrameOptions& options);

protected:
    // The window's reading of the chip when it opens: run once, when it is first shown, guarded
    // and in its bus scope.
    virtual void loadFromChip() {}
    bool loaded() const { return m_loaded; }

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The window's own answer to a close while it is not on the bus; the default accepts.
    virtual void closeIdle(QCloseEvent* event);
    // The window or, inside the main window, its frame.
    QWidget* frame();

private:
    struct PendingChange {
        quint64 key;
        QPointer<QObject> control; // set back to value before the operation runs
        QVariant value;
        std::function<void()> operation;
    };

    template <class F> struct Guarded {
        ChipWindow* window;
        QObject* control; // the sender of a user's change on the bus; null for other handlers
        F handler;
        quint64 key; // non-zero: a user's change on the bus
        template <class... A>
        auto operator()(A&&... args) -> decltype(std::invoke(handler, std::forward<A>(args)...), void()) {
            if (window->m_closing)
                return;
            if (key == 0) {
                window->runGuarded([&] { std::invoke(handler, std::forward<A>(args)...); });
                return;
            }
            // Setting a control back to a waiting change's value is not a change of its own.
            if (window->m_replaying)
                return;
            if (window->userChangeRunsNow()) {
                window->runGuarded(
                    [&] { window->runOnBus([&] { std::invoke(handler, std::forward<A>(args)...); }); });
                return;
            }
            window->wait(key, control,
                         [h = handler, ... a = std::decay_t<A>(args)]() mutable { std::invoke(h, a...); });
        }
    };

    bool userChangeRunsNow() const;
    void wait(quint64 key, QObject* control, std::function<void()> operation);
    void runWaiting();
    void leaveBus();
    void connectTick(QTimer* timer, std::function<void()> handler);
    void applyFrameOptions();

    int m_busDepth = 0;
    int m_busLoopLevel = 0; // the event-loop level the operation on the bus started at
    std::vector<int> m_refreshLevels;
    bool m_closing = false;
    bool m_loaded = false;
    bool m_replaying = false;
    bool m_wakeRequested = false;
    quint64 m_lastKey = 0;
    std::vector<PendingChange> m_pending;
    QHash<QString, quint64> m_queueKeys;
    std::optional<FrameOptions> m_frameOptions;
    bool m_placed = false;
};

template <class F> void ChipWindow::onTick(QTimer* timer, F handler) {
    connectTick(timer, std::function<void()>(std::move(handler)));
}

} // namespace shell
