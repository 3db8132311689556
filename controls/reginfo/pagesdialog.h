#pragma once

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QTabWidget;

namespace cm {
class Control;
class PropertyPage;
} // namespace cm

namespace zalreginfo {

// The property pages of one control as a designer shows them: one tab per page, in the order
// the class names them, with OK, Cancel and Apply. A page that cannot apply its edits says so
// in the dialog and keeps them.
class PropertyPagesDialog : public QDialog {
    Q_OBJECT
public:
    PropertyPagesDialog(cm::Control* control, const QStringList& pageNames, QWidget* parent = nullptr);

    QList<cm::PropertyPage*> pages() const { return m_pages; }
    // Applies every changed page; false when one of them failed (its message is shown).
    bool applyChanges();

private:
    void updateApply();

    QTabWidget* m_tabs;
    QLabel* m_error;
    QPushButton* m_apply;
    QList<cm::PropertyPage*> m_pages;
};

} // namespace zalreginfo
