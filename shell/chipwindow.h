#pragma once

#include "platform/winui/guard.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

class QCloseEvent;
class QTimer;

namespace shell {

// What every window that talks to the chip shares:
// - its name, one constant used as objectName, registry key and routing name;
// - guarded handlers: an error raised in a click, change or timer handler reaches the user as one
//   "Error:N, description" box titled by the window and never ends the program;
// - a single-flight bus scope: while one operation of the window waits on the bus (Delay runs the
//   event loop), no other operation of the window starts; closing the window meanwhile hides it at
//   once, and it is deleted only once the operation is over; the operation, resuming, sees
//   closing() and leaves the controls alone;
// - a nesting-safe Refreshing, so that setting controls from the chip does not write them back.
class ChipWindow : public QWidget {
    Q_OBJECT
public:
    explicit ChipWindow(const char* name, QWidget* parent = nullptr);
    ~ChipWindow() override;

    // True from the moment the user closed the window during a bus operation.
    bool closing() const { return m_closing; }
    // An operation of this window is on the bus.
    bool busy() const { return m_busDepth > 0; }
    bool Refreshing() const { return m_refreshing > 0; }

    // Runs one operation on the bus unless another of this window is on it (or the window is
    // closing). Gives false when it did not run. Errors propagate to the caller's guard.
    template <class F> bool runOnBus(F&& operation) {
        BusScope scope(*this);
        if (!scope)
            return false;
        std::forward<F>(operation)();
        return true;
    }

    // Runs a handler; an error ends it with one box titled by the window.
    template <class F> void runGuarded(F&& handler) { winui::guardClick(this, std::forward<F>(handler)); }

    // The window's single-flight bus scope. Entered unless the window is closing or another
    // operation of the window waits on the bus; an operation's own nested calls (at the event-loop
    // level it started at) enter it again. Check it with `if (!scope) return;`.
    class BusScope {
    public:
        explicit BusScope(ChipWindow& window);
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
        explicit RefreshingScope(ChipWindow& window) : m_window(window) { ++m_window.m_refreshing; }
        ~RefreshingScope() { --m_window.m_refreshing; }
        RefreshingScope(const RefreshingScope&) = delete;
        RefreshingScope& operator=(const RefreshingScope&) = delete;

    private:
        ChipWindow& m_window;
    };

    // Connects a signal to a guarded handler. The handler takes as many of the signal's
    // arguments as it wants, from the first.
    template <class Sender, class Signal, class F>
    QMetaObject::Connection onEvent(Sender* sender, Signal signal, F handler) {
        return connect(sender, signal, this, Guarded<F>{this, std::move(handler), false});
    }
    // As onEvent, for a handler that uses the bus: it runs inside the window's bus scope and does
    // not start while another operation of the window is on the bus.
    template <class Sender, class Signal, class F>
    QMetaObject::Connection onBusEvent(Sender* sender, Signal signal, F handler) {
        return connect(sender, signal, this, Guarded<F>{this, std::move(handler), true});
    }
    // Connects a timer to a handler that never starts again while an earlier run of itself waits
    // on the bus; a run of failing ticks is reported once. Ticks of a closing window do nothing.
    template <class F> void onTick(QTimer* timer, F handler);

protected:
    void closeEvent(QCloseEvent* event) override;
    // The window's own answer to a close while it is not on the bus; the default accepts.
    virtual void closeIdle(QCloseEvent* event);
    // The window or, inside the main window, its frame.
    QWidget* frame();

private:
    template <class F> struct Guarded {
        ChipWindow* window;
        F handler;
        bool bus;
        template <class... A>
        auto operator()(A&&... args) -> decltype(std::invoke(handler, std::forward<A>(args)...), void()) {
            if (window->m_closing)
                return;
            window->runGuarded([&] {
                if (bus)
                    window->runOnBus([&] { std::invoke(handler, std::forward<A>(args)...); });
                else
                    std::invoke(handler, std::forward<A>(args)...);
            });
        }
    };

    void leaveBus();
    void connectTick(QTimer* timer, std::function<void()> handler);

    int m_busDepth = 0;
    int m_busLoopLevel = 0; // the event-loop level the operation on the bus started at
    int m_refreshing = 0;
    bool m_closing = false;
};

template <class F> void ChipWindow::onTick(QTimer* timer, F handler) {
    connectTick(timer, std::function<void()>(std::move(handler)));
}

} // namespace shell
