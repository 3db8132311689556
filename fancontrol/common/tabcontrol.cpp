/*
 * Shows one page at a time under a QTabBar and tells the user's switches from the program's. Both
 * end in showPage, which records the current tab; m_programChoice, set around calls to the bar,
 * keeps its currentChanged signal from reaching userChose.
 */
#include "fancontrol/common/tabcontrol.h"

#include "platform/winui/twips.h"

#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>

namespace fancontrol {

TabControl::TabControl(QWidget* parent, const QString& name, int tabHeightTwips)
    : QWidget(parent), m_bar(new QTabBar(this)), m_tabHeight(winui::twipsToPixels(tabHeightTwips)) {
    setObjectName(name);
    m_bar->setObjectName(name + QStringLiteral("_Tabs"));
    m_bar->setDrawBase(false);
    m_bar->setExpanding(false);
    connect(m_bar, &QTabBar::currentChanged, this, [this](int tab) {
        if (!m_programChoice)
            userChose(tab);
    });
}

QWidget* TabControl::addTab(const QString& caption) {
    auto* page = new QWidget(this);
    page->setObjectName(objectName() + QStringLiteral("_Page%1").arg(m_pages.size()));
    page->setGeometry(rect());
    m_pages.push_back(page);
    {
        // The first tab becomes current by itself; that is the program's choice too.
        m_programChoice = true;
        m_bar->addTab(caption);
        m_programChoice = false;
    }
    // A child created later lies above its older siblings, so each new page would cover the row of
    // tabs without this.
    m_bar->raise();
    // Adding a further tab leaves the bar's current index alone, so this keeps the new page hidden
    // until it is chosen.
    showPage(m_bar->currentIndex());
    return page;
}

void TabControl::setTab(int tab) {
    if (tab < 0 || tab >= count())
        return;
    // The bar emits currentChanged from within setCurrentIndex, so the flag needs to be set only
    // for that call. As the handler then does nothing, showPage is called here.
    m_programChoice = true;
    m_bar->setCurrentIndex(tab);
    m_programChoice = false;
    showPage(tab);
}

void TabControl::showPage(int tab) {
    m_current = tab;
    for (int i = 0; i < count(); ++i)
        page(i)->setVisible(i == tab);
}

void TabControl::userChose(int tab) {
    // Read before showPage, which overwrites m_current.
    const int previous = m_current;
    showPage(tab);
    if (tab != previous)
        emit Click(previous);
}

void TabControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_bar->setGeometry(0, 0, width(), m_tabHeight);
    for (QWidget* p : m_pages)
        p->setGeometry(rect());
}

void TabControl::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    // The frame starts one pixel above the bar's lower edge, so tabs and frame meet without a gap:
    // a 24 pixel bar gives a frame from y = 23.
    frame.rect = rect().adjusted(0, m_tabHeight - 1, 0, 0);
    frame.shape = QTabBar::RoundedNorth;
    frame.tabBarSize = m_bar->sizeHint();
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
}

} // namespace fancontrol
