/*
 * Declares the search wizard's window and the state its steps share. The public click methods and
 * closeEvent end the wizard, while the private ones build the panels, move between them and run
 * the search. A search fills m_smbusFound and m_usbFound, which become the rows of m_results and,
 * in the same order, m_resultAddresses; Finish picks the chip by row from there.
 */
#pragma once

#include "shell/chipwindow.h"

#include <QList>
#include <QPointer>
#include <cstdint>

class FrmMain;
class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

// The device search wizard: welcome, choice of media, searching, and the chips found. Finish
// identifies the chosen chip and starts the main window's polling; Skip shows the main window
// without a chip; Cancel, or closing the wizard before either, ends the program.
class InitForm : public shell::ChipWindow {
    Q_OBJECT
    Q_PROPERTY(bool MainformLoaded READ MainformLoaded WRITE setMainformLoaded)
    Q_PROPERTY(int CurrentPanel READ CurrentPanel)
    Q_PROPERTY(bool Finished READ Finished)

public:
    static constexpr char Name[] = "InitForm";
    enum Panel { WelcomePanel = 1, MediumPanel = 2, SearchingPanel = 3, ResultsPanel = 4 };

    // Loads the window (its panels set up, the adapter's firmware loaded) in front of `main`.
    explicit InitForm(FrmMain* main);
    ~InitForm() override;

    bool MainformLoaded() const { return m_mainformLoaded; }
    // While this is false, ShowMainForm does not show the main window and UnloadMainForm does not
    // close it; SkipCMD_Click shows it either way.
    void setMainformLoaded(bool loaded) { m_mainformLoaded = loaded; }
    int CurrentPanel() const { return m_currentPanel; }
    bool Finished() const { return m_finished; }
    const QList<int>& SearchAddresses() const { return m_searchAddresses; }
    const QList<uint8_t>& SMBusFound() const { return m_smbusFound; }
    const QList<uint8_t>& USBFound() const { return m_usbFound; }
    const QList<uint8_t>& ResultAddresses() const { return m_resultAddresses; }

    void NavigatePanels(bool forward);
    void FinishCMD_Click();
    void SkipCMD_Click();
    void CancelCMD_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void buildWindow();
    void InitialiseWizard();
    void HidePanels();
    void showPanel(int panel);
    void SetupWelcomePanel();
    void SetupMediumSearchPanel();
    void SetupSearchingPanel();
    void SetupSearchResultsPanel();
    void ShowWelcomePanel();
    void ShowMediumPanel();
    void ReturnToMediumPanel();
    void StartSearch();
    void SearchAllMedia();
    void SearchSMBus();
    void SearchUSB();
    void UpdateSearchWindow();
    void advanceProgress();
    void repaintSearching();
    void ShowMainForm();
    // Clears m_mainformLoaded after closing the main window, so when Cancel goes on to close the
    // wizard, the second call from closeEvent does nothing.
    void UnloadMainForm();
    void unload();
    void setButtonsEnabled(bool enabled);
    bool takesTabFocus(QWidget* widget) const;

    // Not owned. Turns null when the main window is destroyed, so it has to be tested before use.
    QPointer<FrmMain> m_main;
    bool m_mainformLoaded = false;
    // Set by Finish and Skip before they close the wizard; while it is still false, closeEvent
    // closes the main window too.
    bool m_finished = false;
    int m_currentPanel = WelcomePanel;
    QList<int> m_searchAddresses;
    QList<uint8_t> m_smbusFound;
    QList<uint8_t> m_usbFound;
    QList<uint8_t> m_resultAddresses;
    QList<QFrame*> m_wizardPanels; // panel n at index n - 1

    // Null until buildWindow has run; from then on the Qt parents own these widgets.
    QPushButton* m_cancel = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_finish = nullptr;
    QPushButton* m_skip = nullptr;
    QLabel* m_welcome = nullptr;
    QLabel* m_welcomeInstructions = nullptr;
    QCheckBox* m_smbusCheck = nullptr;
    QCheckBox* m_usbCheck = nullptr;
    QLabel* m_smbusDesc = nullptr;
    QLabel* m_usbDesc = nullptr;
    QLabel* m_mediumInstructions = nullptr;
    QLabel* m_searching = nullptr;
    QLabel* m_searchingDetails = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_resultsDesc = nullptr;
    QListWidget* m_results = nullptr;
    QLabel* m_resultsText = nullptr;
    QLabel* m_instructions = nullptr;
};
