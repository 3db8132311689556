/*
 * Builds a tabbed dialog from registered property pages and lets them write their edits to one
 * control. Pages are created by name, connected, and only then given the control; their change
 * signals drive the Apply button. Apply and OK both run applyChanges(), but OK closes the dialog
 * only if that succeeds. Cancel merely rejects, so whatever Apply has written stays.
 */
#include "controls/reginfo/pagesdialog.h"

#include "platform/controlmodel/control.h"
#include "platform/controlmodel/controlhost.h"
#include "platform/controlmodel/propertypage.h"
#include "platform/controlmodel/registry.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zalreginfo {

// Without a parent the dialog belongs to the control's own window.
PropertyPagesDialog::PropertyPagesDialog(cm::Control* control, const QStringList& pageNames, QWidget* parent)
    : QDialog(parent ? parent : control->window()) {
    setObjectName(QStringLiteral("PropertyPagesDlg"));
    setWindowTitle(QStringLiteral("%1 Properties").arg(control->objectName()));
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    layout->addWidget(m_tabs);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("ErrorLbl"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: #c00000"));
    m_error->hide();
    layout->addWidget(m_error);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    layout->addWidget(buttons);
    m_apply = buttons->button(QDialogButtonBox::Apply);
    m_apply->setObjectName(QStringLiteral("ApplyCMD"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKCMD"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelCMD"));
    connect(m_apply, &QPushButton::clicked, this, [this] { applyChanges(); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (applyChanges())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // A hosted control takes its pages from its host's registry, one without a host from the
    // shared instance.
    cm::Registry& registry = control->host() ? control->host()->registry() : cm::Registry::instance();
    for (const QString& name : pageNames) {
        cm::PropertyPage* page = registry.createPage(name, m_tabs);
        m_tabs->addTab(page, page->windowTitle());
        connect(page, &cm::PropertyPage::changedStateChanged, this, [this] { updateApply(); });
        m_pages << page;
    }
    // Done after the loop above, so a change signalled while a page fills itself makes
    // updateApply() look at the complete page list.
    for (cm::PropertyPage* page : m_pages)
        page->setSelectedControls({control});
    updateApply();
}

// Works in tab order and stops at the first page that throws XfcError, bringing that tab to the
// front. Pages before it stay applied, and those after it are not tried.
bool PropertyPagesDialog::applyChanges() {
    m_error->hide();
    for (cm::PropertyPage* page : m_pages) {
        if (!page->Changed())
            continue;
        try {
            page->apply();
        } catch (const XfcError& e) {
            m_tabs->setCurrentWidget(page);
            m_error->setText(QStringLiteral("Error: %1, %2").arg(e.number()).arg(e.description()));
            m_error->show();
            return false;
        }
    }
    return true;
}

void PropertyPagesDialog::updateApply() {
    bool changed = false;
    for (cm::PropertyPage* page : m_pages)
        changed = changed || page->Changed();
    m_apply->setEnabled(changed);
}

} // namespace zalreginfo
