/*
 * Builds the channel tab that the temperature windows share. The page order is the channel index:
 * page 0 is Local, page 1 Remote 1 and page 2 Remote 2. makeTempTab must run before page, which
 * reads m_tab.
 */
#include "settings/temperaturewindow.h"

#include <QTabWidget>

namespace settings {

TemperatureWindow::TemperatureWindow(const char* name) : SettingsWindow(name, Minimise::Offered) {
    setWindowTitle(QStringLiteral("Temperature Settings"));
}

QTabWidget* TemperatureWindow::makeTempTab(QWidget* parent, const QString& toolTip) {
    m_tab = new QTabWidget(parent);
    m_tab->setObjectName(QStringLiteral("TempTab"));
    m_tab->setToolTip(toolTip);
    for (const char* caption : {"Local", "Remote 1", "Remote 2"})
        m_tab->addTab(new QWidget, QLatin1String(caption));
    m_tab->setCurrentIndex(0);
    return m_tab;
}

QWidget* TemperatureWindow::page(int k) const {
    return m_tab->widget(k);
}

} // namespace settings
