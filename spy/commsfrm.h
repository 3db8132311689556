#pragma once

#include "shell/chipwindow.h"

#include <QPointer>
#include <functional>

class QListView;
class SpyListModel;
class QLabel;
class QCheckBox;
class QPushButton;
class QTimer;

// The communications spy: lists, newest at the bottom, the transfers of the bus routines, and
// owns the switches LogReads and LogWrites that those routines consult. Closing it unloads it;
// the next listed transfer loads it again.
class CommsFRM : public shell::ChipWindow {
    Q_OBJECT
public:
    static constexpr char Name[] = "CommsFRM";

    // Makes the spy the sink of the bus routines' lines (the program's start; test benches).
    static void installSink();
    static void removeSink();

    // Where a loaded spy window goes: the main window installs a host that makes it one of its
    // child windows. With no host it opens as a window of its own.
    using Host = std::function<void(QWidget* window)>;
    static void setHost(Host host);

    // The loaded window, or null.
    static CommsFRM* loaded();
    // The loaded window, loading and showing it first when needed.
    static CommsFRM* ensureLoaded();
    // The menu's and toolbar's "show": loads it, or brings the loaded one forward.
    static void showSpy();
    // Unloads the window without asking (the main window closing its children; tests).
    static void unload();

    void appendLine(const QString& line);
    void selectLastLine();
    void clearLines();

    // What the list holds, as the user sees it once the event loop has run.
    int lineCount() const;
    QString line(int row) const;
    QStringList lines() const;
    int currentRow() const { return m_currentRow; }
    QListView* statusList() const { return m_statusList; }

    // Lines at which the once-a-second check empties the list.
    static constexpr int ClearAbove = 2000;
    // How often the view catches up with the lines added.
    static constexpr int ShowInterval = 50;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeIdle(QCloseEvent* event) override;

private:
    explicit CommsFRM(QWidget* parent = nullptr);
    void formLoad();
    void layoutControls();
    void pauseClicked();
    void commsTimerTick();

    void showPending();

    SpyListModel* m_model;
    QListView* m_statusList;
    int m_currentRow = -1;
    QLabel* m_displayLbl;
    QCheckBox* m_readsChk;
    QCheckBox* m_writesChk;
    QPushButton* m_clearCmd;
    QPushButton* m_pauseCmd;
    QTimer* m_commsTimer;
    bool m_inResize = false;
    QTimer* m_showTimer;
};
