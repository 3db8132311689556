#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace cm {

class Control;

// A property page of a control class, as a designer shows it: the designer hands it the
// selected controls (SelectionChanged follows), an edit marks it Changed, and apply() runs
// ApplyChanges and clears Changed.
class PropertyPage : public QWidget {
    Q_OBJECT
public:
    explicit PropertyPage(QWidget* parent = nullptr) : QWidget(parent) {}

    QList<Control*> SelectedControls() const;
    void setSelectedControls(const QList<Control*>& controls);

    bool Changed() const { return m_changed; }
    void setChanged(bool changed);

    void apply();

signals:
    void changedStateChanged(bool changed);

protected:
    virtual void SelectionChanged() {}
    virtual void ApplyChanges() {}

private:
    QList<QPointer<Control>> m_selected;
    bool m_changed = false;
};

} // namespace cm
