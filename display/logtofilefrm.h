#pragma once

#include "display/logcolumns.h"
#include "display/logfile.h"
#include "shell/chipwindow.h"

#include <array>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace cm {
class Control;
class ControlHost;
} // namespace cm

namespace display {

// The log window: the user ticks the measurements to log, adds a comment and starts and stops
// logging. Start appends a header line to the log file named when the window loaded; each tick
// of LogTimer appends one row. A row reads the chip first and then appends its line in one step,
// so the file is never open across a bus wait; a tick that falls due during a row is skipped.
class LogToFileFRM : public shell::ChipWindow {
    Q_OBJECT
public:
    static constexpr char Name[] = "LogToFileFRM";

    LogToFileFRM();
    ~LogToFileFRM() override;

    QString LogFileName() const { return m_logFileName; }
    QTimer* LogTimer() const { return m_logTimer; }
    cm::Control* DelayTXT() const { return m_delay; }

protected:
    void closeIdle(QCloseEvent* event) override;

private:
    void buildControls();
    void Form_Load();
    void StartCMD_Click();
    void StopCMD_Click();
    void selectAll(bool checked);
    void LockControlsForLogging();
    void UnlockControlsAfterLogging();
    void setLogging(bool logging);
    void takeDelay();
    bool WriteLogHeader();
    void WriteLogRow();
    void stopRun();
    void reportFileError(const QString& reason);
    std::vector<bool> checkedBoxes() const;

    std::array<QCheckBox*, LogColumnCount> m_boxes{};
    QLabel* m_filename = nullptr;
    QPushButton* m_selectAll = nullptr;
    QPushButton* m_unselectAll = nullptr;
    cm::ControlHost* m_host = nullptr;
    cm::Control* m_delay = nullptr;
    QLineEdit* m_comments = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_start = nullptr;
    QTimer* m_logTimer = nullptr;

    QString m_logFileName;
    LogFile m_file;
    double m_logStartSeconds = 0;
    // The run a row belongs to: a row still being read when a new run starts is dropped.
    int m_run = 0;
    bool m_rowUnderWay = false;   // a row is being read: Stop leaves the file open for it
    bool m_closeAfterRow = false; // Stop came during that row
    std::vector<int> m_runColumns;
    std::vector<bool> m_runChecked;
};

} // namespace display
