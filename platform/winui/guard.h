#pragma once

#include "platform/winui/xfcerror.h"

#include <QString>
#include <exception>
#include <functional>
#include <utility>

class QWidget;

namespace winui {

// "Error:", number, ", ", description: how an error reaches the user.
QString errorText(int number, const QString& description);
QString errorText(const XfcError& error);

// Shows an error caught at the top of a click, titled by its window.
void reportClickError(QWidget* window, const XfcError& error);

// Runs a click handler; any error it raises ends the handler with one box, never the program.
template <class F> void guardClick(QWidget* window, F&& handler) {
    try {
        std::forward<F>(handler)();
    } catch (const XfcError& e) {
        reportClickError(window, e);
    } catch (const std::exception& e) {
        reportClickError(window, XfcError(xfcerr::InvalidProcedureCall, QString::fromLocal8Bit(e.what())));
    }
}

// Lets one procedure run at a time where a run can wait in the event loop: a scope entered
// while another is in force does not enter (check it with `if (!scope) return;`).
class SingleFlight {
public:
    class Scope {
    public:
        explicit Scope(SingleFlight& flight) : m_flight(flight), m_entered(!flight.m_busy) {
            if (m_entered)
                m_flight.m_busy = true;
        }
        ~Scope() {
            if (m_entered)
                m_flight.m_busy = false;
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        explicit operator bool() const { return m_entered; }

    private:
        SingleFlight& m_flight;
        bool m_entered;
    };

    bool busy() const { return m_busy; }

private:
    bool m_busy = false;
};

// Guards a timer handler: it never starts again while an earlier run of itself still waits on
// the bus, and a run of failing ticks is reported once (the next good tick re-arms the report).
class TickGuard {
public:
    using Reporter = std::function<void(const XfcError&)>;
    explicit TickGuard(Reporter reporter = {}) : m_reporter(std::move(reporter)) {}

    bool running() const { return m_running.busy(); }
    bool failing() const { return m_failing; }

    template <class F> void run(F&& handler) {
        SingleFlight::Scope scope(m_running);
        if (!scope)
            return;
        try {
            std::forward<F>(handler)();
            m_failing = false;
        } catch (const XfcError& e) {
            failed(e);
        } catch (const std::exception& e) {
            failed(XfcError(xfcerr::InvalidProcedureCall, QString::fromLocal8Bit(e.what())));
        }
    }

private:
    void failed(const XfcError& e) {
        if (m_failing)
            return;
        m_failing = true;
        if (m_reporter)
            m_reporter(e);
    }

    Reporter m_reporter;
    SingleFlight m_running;
    bool m_failing = false;
};

} // namespace winui
