#pragma once

#include "bus/usbcomms.h"

#include "platform/winui/guard.h"

#include <QMainWindow>
#include <optional>

class QMdiArea;
class QComboBox;
class QLabel;
class QTimer;
class QToolBar;
class QFrame;
class QAction;
namespace instruments {
class Percent;
}
class Router;

// The program's multiple-document main window: menus, toolbar with the device address list,
// status bar, a hidden progress panel, and the polling timer CommsManager, the program's main loop.
class FrmMain : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char* SettingsApp = "XFC52XX EvaluationSoftware";
    static constexpr const char* SettingsSection = "Settings";
    static constexpr const char* DesignCaption = "XFC5231/2 Evaluation Software";

    explicit FrmMain(QWidget* parent = nullptr);
    ~FrmMain() override;

    QMdiArea* mdiArea() const { return m_mdi; }
    QTimer* commsManager() const { return m_commsManager; }
    // Made at the first show, or now when asked before it.
    QToolBar* toolBar() {
        attachBars();
        return m_toolBar;
    }
    QComboBox* addressList() const { return m_cmbAddr; }
    Router& router() const { return *m_router; }
    // Toolbar entry by its index, counted from 1 with the separators (as Finish addresses them).
    QAction* toolbarButton(int index) const;
    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);

    // Shows a child window inside the work area.
    void showChild(QWidget* child);
    // Asks every window but this one to close; a window that refuses stays.
    void CloseChildWindows();

    // The polling timer's two services.
    void ServiceRegisterAccessRequest();
    void ServiceVisualDisplay();

    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildMenus();
    // Makes the menu bar and the toolbar and puts the menus, keys and address list on them (once,
    // at the first show).
    void attachBars();
    void buildToolBar();
    void buildStatusBar();
    void loadPlacement();
    void storePlacement();
    // The work area's room for the largest window the menus open for any model, frame included.
    QSize largestChildRoom() const;
    // Gives a size that was never stored room for the whole toolbar, the status panels side by
    // side and the largest window the menus open, within the screen.
    void fitToWindows();
    void commsManagerTick();
    // A register request of the register display control, as the service took it.
    struct RegisterRequest {
        bool read;
        int type;
        float device;
        float pointer;
        float value;
        bool operator==(const RegisterRequest&) const = default;
    };
    void updateClock();

    QMdiArea* m_mdi;
    QToolBar* m_toolBar = nullptr;
    QComboBox* m_cmbAddr = nullptr;
    QList<QAction*> m_toolbarEntries;
    // The menus and items of the menu bar until it is made at the first show.
    QList<QAction*> m_menus;
    QList<QLabel*> m_panels;
    // No size was stored: the first show fits the window to its toolbar, panels and windows.
    bool m_fitWidth = false;
    bool m_fitHeight = false;
    QSize m_loadedSize;
    QFrame* m_progressPanel = nullptr;
    instruments::Percent* m_progressBar = nullptr;
    QTimer* m_commsManager;
    QTimer* m_clock;
    Router* m_router;
    winui::TickGuard m_registerService;
    PollFailures m_registerFailures;
    winui::TickGuard m_visualService;
    PollFailures m_visualFailures;
};
