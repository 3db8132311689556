/*
 * Finds windows by name, to make them or tell their size, and runs the calls due after opening.
 */
#include "shell/windowregistry.h"

namespace shell {

// Each call makes another window, without a parent, for the caller to take over.
QWidget* WindowRegistry::create(const QString& name) const {
    const auto it = m_factories.constFind(name);
    return it == m_factories.constEnd() ? nullptr : (*it)();
}

// None means an unregistered name or a class without design().
std::optional<WindowDesign> WindowRegistry::design(const QString& name) const {
    const auto it = m_designs.constFind(name);
    return it == m_designs.constEnd() ? std::nullopt : std::optional<WindowDesign>((*it)());
}

// The calls are bits, tested in a fixed order: 3 runs RefreshCMD_Click(0), then SlideValues(). A
// call whose interface the window lacks is skipped.
void callAfterOpening(QWidget* window, unsigned calls) {
    if (!window)
        return;
    // Fan 1's settings (tab index 0).
    if (calls & CallsRefresh)
        if (auto* w = dynamic_cast<RefreshesOnOpening*>(window))
            w->RefreshCMD_Click(0);
    if (calls & CallsSlideValues)
        if (auto* w = dynamic_cast<SlidesValuesOnOpening*>(window))
            w->SlideValues();
    if (calls & CallsFormLoad)
        if (auto* w = dynamic_cast<LoadsOnOpening*>(window))
            w->Form_Load();
}

} // namespace shell
