#pragma once

#include <QPointer>
#include <QString>
#include <functional>

namespace instruments {
class Percent;
}

// What the child windows reach of the main window without depending on it: the progress bar and
// status panels, and the polling timer that the board windows pause (through PollingPause) while
// they use the bus. The main window fills it in when it loads.
struct MainWindowLink {
    QPointer<instruments::Percent> progressBar;
    std::function<void(int panel, const QString& text)> setPanelText; // panels 1 to 4
    std::function<QString(int panel)> panelText;
    std::function<void()> stopPolling; // CommsManager off; for PollingPause only
    std::function<void()> startPolling;
    std::function<bool()> polling;
    std::function<void()> closeChildWindows;
};

MainWindowLink& MainWindow();
