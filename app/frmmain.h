#pragma once

#include <QMainWindow>

class QMdiArea;

// The program's multiple-document main window: child windows open inside its work area.
class FrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit FrmMain(QWidget* parent = nullptr);
    ~FrmMain() override;
    QMdiArea* mdiArea() const { return m_mdi; }

    // Shows a child window inside the work area.
    void showChild(QWidget* child);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QMdiArea* m_mdi;
};
