#pragma once

#include "model/features.h"
#include "settings/settingswindow.h"

#include <QString>

class QTabWidget;

namespace settings {

// What the two temperature settings windows share: the channel tabs "Local", "Remote 1" and
// "Remote 2" (tab k) and the channel objects each tab stands for. Their handlers write at once and
// are not held back while a refresh sets the controls: a control that a refresh changes writes
// the value just read back to the chip. A control whose read failed is left as it was, and so
// writes nothing.
class TemperatureWindow : public SettingsWindow {
    Q_OBJECT
public:
    static constexpr int Channels = features::TemperatureChannelCount;

protected:
    explicit TemperatureWindow(const char* name);

    // The tab control TempTab with one page per channel; pages are filled by the window.
    QTabWidget* makeTempTab(QWidget* parent, const QString& toolTip);
    QTabWidget* tempTab() const { return m_tab; }
    QWidget* page(int k) const;

    static bool isChannel(int k) { return k >= 0 && k < Channels; }

private:
    QTabWidget* m_tab = nullptr;
};

} // namespace settings
