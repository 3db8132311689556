#pragma once

#include "platform/winui/twips.h"
#include "shell/windowdesign.h"
#include "shell/windownames.h"

#include <QHash>
#include <QString>
#include <QWidget>
#include <concepts>
#include <functional>
#include <optional>
#include <type_traits>

namespace shell {

// The procedures the routing calls on a window right after opening it. A window that the
// routing calls one of them on implements it, or its registration does not compile.
class RefreshesOnOpening {
public:
    virtual ~RefreshesOnOpening() = default;
    virtual void RefreshCMD_Click(int Index) = 0;
};

class SlidesValuesOnOpening {
public:
    virtual ~SlidesValuesOnOpening() = default;
    virtual void SlideValues() = 0;
};

class LoadsOnOpening {
public:
    virtual ~LoadsOnOpening() = default;
    virtual void Form_Load() = 0;
};

template <class T> constexpr unsigned providedCalls() {
    return (std::is_base_of_v<RefreshesOnOpening, T> ? CallsRefresh : 0u) |
           (std::is_base_of_v<SlidesValuesOnOpening, T> ? CallsSlideValues : 0u) |
           (std::is_base_of_v<LoadsOnOpening, T> ? CallsFormLoad : 0u);
}

// A window that tells the room it takes without being made.
template <class T>
concept TellsDesign = requires {
    { T::design() } -> std::convertible_to<WindowDesign>;
};

// The windows the program can open, by name. Each window folder registers its windows in one
// function; a window class names itself with `static constexpr char Name[]`.
class WindowRegistry {
public:
    using Factory = std::function<QWidget*()>;

    template <class T> void registerWindow() {
        static_assert(std::is_base_of_v<QWidget, T>, "a window is a widget");
        static_assert(isKnownWindow(T::Name), "a window registers under one of the program's window names");
        static_assert((afterOpening(T::Name) & ~providedCalls<T>()) == 0,
                      "the window lacks a procedure the routing calls after opening it");
        m_factories.insert(QLatin1String(T::Name), [] { return static_cast<QWidget*>(new T); });
        if constexpr (TellsDesign<T>) {
            m_designs.insert(QLatin1String(T::Name), [] { return WindowDesign(T::design()); });
        } else {
            m_designs.remove(QLatin1String(T::Name));
        }
    }

    bool registered(const QString& name) const { return m_factories.contains(name); }
    QStringList names() const { return m_factories.keys(); }
    // A new window of that name (its load runs), or null when none is registered.
    QWidget* create(const QString& name) const;
    // The room the window of that name takes, when its class tells it; none otherwise. No window
    // is made to find it.
    std::optional<WindowDesign> design(const QString& name) const;

private:
    QHash<QString, Factory> m_factories;
    QHash<QString, std::function<WindowDesign()>> m_designs;
};

// Runs the calls the routing makes on a window after opening it.
void callAfterOpening(QWidget* window, unsigned calls);

} // namespace shell
