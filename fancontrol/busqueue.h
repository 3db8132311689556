#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QTimer;

namespace shell {
class ChipWindow;
}

namespace fancontrol {

// Runs a user's bus operation on a window at once or, while another operation of the window waits
// on the bus, as soon as that one is over, so that a commit or a tab choice is never dropped. A
// later request under the same key replaces the waiting one in its place (it reads the controls
// when it runs). Each runs guarded; nothing runs once the window is closing.
class BusQueue : public QObject {
    Q_OBJECT
public:
    explicit BusQueue(shell::ChipWindow& window);

    void run(const QString& key, std::function<void()> operation);
    bool waiting() const { return !m_waiting.empty(); }

private:
    void runWaiting();

    shell::ChipWindow& m_window;
    QTimer* m_retry;
    std::vector<std::pair<QString, std::function<void()>>> m_waiting;
};

} // namespace fancontrol
