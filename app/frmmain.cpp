#include "app/frmmain.h"

#include "bus/commsfrm.h"
#include "platform/winui/programend.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

FrmMain::FrmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("XFC52XX Evaluation Software"));
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MDIClient"));
    setCentralWidget(m_mdi);
    resize(900, 650);

    auto* view = menuBar()->addMenu(QStringLiteral("&View"));
    auto* spy = view->addAction(QStringLiteral("Communications Spy"));
    spy->setObjectName(QStringLiteral("mnuCommsSpy"));
    connect(spy, &QAction::triggered, this, [] { CommsFRM::showSpy(); });

    CommsFRM::setHost([this](QWidget* w) { showChild(w); });
}

FrmMain::~FrmMain() {
    CommsFRM::setHost({});
}

void FrmMain::showChild(QWidget* child) {
    QMdiSubWindow* sub = m_mdi->addSubWindow(child);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    child->show();
    sub->show();
}

void FrmMain::closeEvent(QCloseEvent* event) {
    event->accept();
    winui::endProgram(0);
}
