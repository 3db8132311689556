/*
 * Builds the about window, a dialog of fixed size, wholly in its constructor. Positions are in
 * twips and converted to pixels, by formLabel for the texts and directly for the line and buttons.
 * The dialog is the parent of each child and so deletes them. OK closes it, while the other button
 * shows a message and leaves it open.
 */
#include "app/frmabout.h"

#include "app/formlabel.h"
#include "app/version.h"
#include "platform/winui/messagebox.h"
#include "platform/winui/twips.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

using winui::twipsToPixels;

FrmAbout::FrmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About the XFC523X Evaluation Software"));
    // This replaces the whole set of flags, so the title bar and close button must be named again;
    // minimise and maximise are not asked for.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(twipsToPixels(5865), twipsToPixels(3630));

    formLabel(this, "lblTitle", QStringLiteral("XFC52XX Evaluation Software"), QRect(1050, 240, 4500, 480),
              Qt::AlignLeft | Qt::AlignVCenter, true, 12);
    formLabel(this, "lblVersion", versionText(), QRect(1050, 780, 4500, 225));
    formLabel(this, "lblDescription",
              QStringLiteral(
                  "This software is designed to allow access to Vornatec XFC5231, XFC5232, XFC5243, XFC5245, "
                  "XFC5246 devices."),
              QRect(1050, 1125, 4500, 855));
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // Runs from 225 to 5625 twips, which leaves 240 free at the right of the 5865 wide window.
    line->setGeometry(twipsToPixels(225), twipsToPixels(2070), twipsToPixels(5400), twipsToPixels(30));
    formLabel(this, "lblDisclaimer", QString(), QRect(255, 2625, 3870, 825));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setGeometry(twipsToPixels(4245), twipsToPixels(2625), twipsToPixels(1260), twipsToPixels(345));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    auto* sysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    sysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    sysInfo->setGeometry(twipsToPixels(4260), twipsToPixels(3075), twipsToPixels(1245), twipsToPixels(345));
    // Without this the button would become the default on taking the focus; now Enter stays with
    // OK.
    sysInfo->setAutoDefault(false);
    // OK is also the cancel button: Escape closes the window like OK does (QDialog's reject).
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(sysInfo, &QPushButton::clicked, this, &FrmAbout::StartSysInfo);
}

void FrmAbout::StartSysInfo() {
    // The dialog is passed as the parent so that the message belongs to it.
    winui::msgBox(QStringLiteral("System Information Is Unavailable At This Time"), winui::MsgButtons::OK,
                  winui::MsgIcon::None, QStringLiteral("XFC52XX EvaluationSoftware"), this);
}
