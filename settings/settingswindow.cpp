/*
 * Gives settings windows their frame, fixed size and colours, and keeps lists and boxes in step
 * with the chip. showSetting records a value in m_shown as it sets the control; writeSetting runs
 * a write under a ReadCheck and records the new value when no read failed, and otherwise showShown
 * restores the recorded one.
 */
#include "settings/settingswindow.h"

#include "platform/instruments/gslider.h"
#include "platform/instruments/lgauge.h"
#include "platform/winui/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QSignalBlocker>
#include <algorithm>

namespace settings {

SettingsWindow::SettingsWindow(const char* name, Minimise minimise) : ChipWindow(name) {
    FrameOptions options;
    options.minimise = minimise == Minimise::Offered;
    setFrameOptions(options);
}

// Call it once the controls and layouts exist, because the size hints are measured here. Width and
// height are compared separately: a hint of 500x150 against a given 483x198 makes 500x198.
void SettingsWindow::fixSize(int widthTwips, int heightTwips) {
    ensurePolished();
    const QSize wanted = sizeHint().expandedTo(minimumSizeHint());
    const QSize given(winui::twipsToPixels(widthTwips), winui::twipsToPixels(heightTwips));
    setFixedSize(wanted.expandedTo(given));
}

void SettingsWindow::SetControlBackColors() {
    const QColor back = palette().color(QPalette::Window);
    for (auto* slider : findChildren<instruments::GSlider*>())
        slider->setBackColor(back);
    for (auto* gauge : findChildren<instruments::LGauge*>())
        gauge->setBackColor(back);
    for (auto* w : findChildren<QWidget*>()) {
        // The exact class comparison takes plain QFrame panels only; a cast to QFrame would also
        // match its subclasses, such as QLabel.
        if (qobject_cast<QGroupBox*>(w) || w->metaObject() == &QFrame::staticMetaObject) {
            QPalette p = w->palette();
            p.setColor(QPalette::Window, back);
            w->setPalette(p);
        }
    }
}

void SettingsWindow::showSetting(QComboBox* list, int index) {
    // Recorded first, so a handler run by setCurrentIndex already finds the value to fall back to.
    m_shown.insert(list, index);
    list->setCurrentIndex(index);
}

void SettingsWindow::showSetting(QCheckBox* box, bool ticked) {
    m_shown.insert(box, ticked ? 1 : 0);
    box->setChecked(ticked);
}

bool SettingsWindow::writeSetting(QComboBox* list, int index, const std::function<void()>& write) {
    return writeSetting(static_cast<QWidget*>(list), index, write);
}

bool SettingsWindow::writeSetting(QCheckBox* box, bool ticked, const std::function<void()>& write) {
    // A box never read showed the other state before the user's click.
    if (!m_shown.contains(box))
        m_shown.insert(box, ticked ? 0 : 1);
    return writeSetting(static_cast<QWidget*>(box), ticked ? 1 : 0, write);
}

bool SettingsWindow::writeSetting(QWidget* control, int value, const std::function<void()>& write) {
    const shell::ReadCheck check;
    try {
        write();
    } catch (...) {
        // An exception without a failed read leaves both the control and m_shown untouched here.
        if (check.failed())
            showShown(control);
        throw;
    }
    if (check.failed()) {
        showShown(control);
        return false;
    }
    m_shown.insert(control, value);
    return true;
}

void SettingsWindow::showShown(QWidget* control) {
    // Putting it back is no change of the user's: no handler runs.
    const QSignalBlocker blocker(control);
    // A list never read goes back to no selection (-1), a box to unticked.
    if (auto* list = qobject_cast<QComboBox*>(control))
        list->setCurrentIndex(m_shown.value(control, -1));
    else if (auto* box = qobject_cast<QCheckBox*>(control))
        box->setChecked(m_shown.value(control, 0) != 0);
}

} // namespace settings
