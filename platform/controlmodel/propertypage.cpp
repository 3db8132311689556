/*
 * Holds a page's selection and its changed flag, calling the subclass hooks and emitting a signal
 * when the flag flips.
 */
#include "platform/controlmodel/propertypage.h"

#include "platform/controlmodel/control.h"

namespace cm {

QList<Control*> PropertyPage::SelectedControls() const {
    QList<Control*> list;
    for (const auto& c : m_selected) {
        // Controls destroyed since they were selected read as null.
        if (c)
            list << c.data();
    }
    return list;
}

void PropertyPage::setSelectedControls(const QList<Control*>& controls) {
    m_selected.clear();
    for (Control* c : controls)
        m_selected << c;
    SelectionChanged();
}

void PropertyPage::setChanged(bool changed) {
    if (m_changed == changed)
        return;
    m_changed = changed;
    emit changedStateChanged(changed);
}

void PropertyPage::apply() {
    ApplyChanges();
    // Cleared last, so an ApplyChanges that throws leaves the page marked as changed.
    setChanged(false);
}

} // namespace cm
