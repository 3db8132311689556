#pragma once

#include <QWidget>
#include <vector>

class QTabBar;

namespace fancontrol {

// A tabbed container whose pages all span the whole control, so that their children are placed
// in the control's own coordinates below a row of tabs. Click(previousTab) is raised only when
// the user switches tabs (by mouse or keyboard), after the new tab is shown; a tab chosen by the
// program raises nothing.
class TabControl : public QWidget {
    Q_OBJECT
    // The user's value: what a change made during a bus wait is set back to.
    Q_PROPERTY(int Tab READ Tab WRITE setTab USER true)
public:
    TabControl(QWidget* parent, const QString& name, int tabHeightTwips);

    // A new tab with its page; children of the page show while the tab is visible.
    QWidget* addTab(const QString& caption);
    QWidget* page(int tab) const { return m_pages.at(static_cast<std::size_t>(tab)); }
    int count() const { return static_cast<int>(m_pages.size()); }

    // The visible tab.
    int Tab() const { return m_current; }
    void setTab(int tab);

    QTabBar* tabBar() const { return m_bar; }

signals:
    void Click(int previousTab);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showPage(int tab);
    void userChose(int tab);

    QTabBar* m_bar;
    std::vector<QWidget*> m_pages;
    int m_current = -1;
    int m_tabHeight;
    bool m_programChoice = false;
};

} // namespace fancontrol
