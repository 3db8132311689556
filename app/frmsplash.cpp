/*
 * Builds a frameless, fixed-size start-up window from labels and a progress bar placed at design
 * coordinates in twips, then centres it on the primary screen. The constructor keeps pointers to
 * the status label and the bar, and the two setters change these in place.
 */
#include "app/frmsplash.h"

#include "app/formlabel.h"
#include "app/version.h"
#include "platform/instruments/percent.h"
#include "platform/winui/twips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

using winui::twipsToPixels;

FrmSplash::FrmSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(twipsToPixels(5655), twipsToPixels(3180));
    setAutoFillBackground(true);
    // The palette is edited as a copy, so the new background colour takes effect only once
    // setPalette hands it back.
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xE8, 0xEE, 0xF6));
    setPalette(p);

    formLabel(this, "lblCompany", QString(), QRect(120, 120, 5400, 255), Qt::AlignHCenter);
    formLabel(this, "lblProductName", QStringLiteral("XFC52XX Evaluation Software"),
              QRect(120, 480, 5400, 540), Qt::AlignHCenter, true, 14);
    formLabel(this, "lblLicenseTo", QStringLiteral("XFC5231,  XFC5232,  XFC5243,  XFC5245,  XFC5246.  "),
              QRect(240, 1200, 2100, 735), Qt::AlignLeft | Qt::AlignTop, true);
    formLabel(this, "lblPlatform", QStringLiteral("Platform: ME/2K/XP"), QRect(2640, 1200, 2760, 285),
              Qt::AlignRight, true);
    formLabel(this, "lblVersion", versionText(), QRect(2640, 1560, 2760, 285), Qt::AlignRight, true);
    m_status = formLabel(this, "StatusLBL", QString(), QRect(120, 2100, 5400, 255), Qt::AlignHCenter);
    m_progress = new instruments::Percent(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar"));
    // The bar starts at 2400, just under the status line, which ends at 2100 + 255 = 2355.
    m_progress->setGeometry(twipsToPixels(120), twipsToPixels(2400), twipsToPixels(5400), twipsToPixels(255));
    m_progress->setMinimum(0);
    m_progress->setMaximum(100);
    formLabel(this, "lblCopyright", QString(), QRect(120, 2760, 5400, 255), Qt::AlignHCenter);

    // Needs the size fixed above. For a 400x200 window on a 1920x1040 area at the origin, (959,
    // 519) - (199, 99) puts the corner at (760, 420).
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

// No window events are handled while the program starts, so each change is painted at once; only
// the label or bar that changed is painted again, not the whole window.
void FrmSplash::setStatus(const QString& text) {
    m_status->setText(text);
    m_status->repaint();
}

void FrmSplash::setProgress(int value) {
    // Passed on unchecked, on the 0 to 100 scale set in the constructor.
    m_progress->setValue(value);
    m_progress->repaint();
}
