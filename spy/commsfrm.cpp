#include "spy/commsfrm.h"

#include "bus/chipstate.h"
#include "bus/commsspy.h"
#include "platform/winui/twips.h"

#include <QAbstractListModel>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>
#include <functional>

using winui::twipsToPixels;

// The spy's lines. A transfer only appends to the store; the view hears of new lines at most
// every 50 ms, since each update lays out the whole list: a listed transfer then costs next to
// nothing however long the list is, and the list still follows the bus as the eye does.
class SpyListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    using Measure = std::function<int(const QString&)>;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : m_shown;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_shown)
            return QVariant();
        return m_lines[static_cast<size_t>(index.row())];
    }

    // How wide a line is drawn, for the widest shown line.
    void setMeasure(Measure measure) { m_measure = std::move(measure); }
    // The drawn width of the widest line the view has been told of.
    int widest() const { return m_widest; }

    void append(const QString& line) { m_lines.push_back(line); }
    // Tells the view of the lines appended since the last call.
    void publish() {
        const int total = static_cast<int>(m_lines.size());
        if (total <= m_shown)
            return;
        if (m_measure)
            for (int row = m_shown; row < total; ++row)
                m_widest = std::max(m_widest, m_measure(at(row)));
        beginInsertRows(QModelIndex(), m_shown, total - 1);
        m_shown = total;
        endInsertRows();
    }
    void clear() {
        beginResetModel();
        m_lines.clear();
        m_shown = 0;
        m_widest = 0;
        endResetModel();
    }
    int count() const { return static_cast<int>(m_lines.size()); }
    const QString& at(int row) const { return m_lines[static_cast<size_t>(row)]; }

private:
    std::vector<QString> m_lines;
    int m_shown = 0;
    int m_widest = 0;
    Measure m_measure;
};

namespace {
// Every line is as wide as the widest one: the list keeps its uniform (cheap) layout and still
// scrolls sideways to the end of its longest line. A line cut off by the list's edge shows
// whole in its tool tip; elsewhere the list's own tool tip shows.
class SpyLineDelegate : public QStyledItemDelegate {
public:
    SpyLineDelegate(const SpyListModel* model, QObject* parent)
        : QStyledItemDelegate(parent), m_model(model) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const int extra = m_model->widest() - option.fontMetrics.horizontalAdvance(index.data().toString());
        if (extra > 0)
            size.rwidth() += extra;
        return size;
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() != QEvent::ToolTip || !index.isValid() || !view)
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const QString line = index.data().toString();
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QStyle* style = view->style();
        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &item, view);
        const int drawn = item.fontMetrics.horizontalAdvance(line);
        const QRect shown = view->viewport()->rect();
        if (text.left() >= shown.left() && text.left() + drawn <= shown.right() + 1)
            return false;
        QToolTip::showText(event->globalPos(), line, view->viewport(), option.rect);
        return true;
    }

private:
    const SpyListModel* m_model;
};
} // namespace

namespace {
QPointer<CommsFRM>& instance() {
    static QPointer<CommsFRM> window;
    return window;
}
CommsFRM::Host& host() {
    static CommsFRM::Host h;
    return h;
}

// The bus routines' lines go to the spy, loading it when it is closed.
class SpySink : public commsspy::Sink {
public:
    void addLine(const QString& line) override { CommsFRM::ensureLoaded()->appendLine(line); }
    void selectLast() override { CommsFRM::ensureLoaded()->selectLastLine(); }
};
SpySink& spySink() {
    static SpySink sink;
    return sink;
}

constexpr int ClientWidth = 5085;
constexpr int ClientHeight = 3780;
constexpr int OuterWidth = 5205;
constexpr int RowOffset = 800; // the row of controls sits this far above the outer bottom edge

QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}
} // namespace

void CommsFRM::installSink() {
    commsspy::setSink(&spySink());
}

void CommsFRM::removeSink() {
    if (commsspy::sink() == &spySink())
        commsspy::setSink(nullptr);
}

void CommsFRM::setHost(Host h) {
    host() = std::move(h);
}

CommsFRM* CommsFRM::loaded() {
    return instance().data();
}

CommsFRM* CommsFRM::ensureLoaded() {
    if (!instance()) {
        auto* window = new CommsFRM;
        instance() = window;
        window->formLoad();
        if (host()) {
            host()(window);
            // Inside the main window the frame is the host's: take its maximise button away.
            if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
                sub->setWindowFlags(sub->windowFlags() & ~Qt::WindowMaximizeButtonHint);
        } else {
            window->show();
        }
    }
    return instance().data();
}

void CommsFRM::showSpy() {
    if (CommsFRM* w = loaded()) {
        QWidget* frame = w->parentWidget() ? w->parentWidget() : w;
        frame->show();
        frame->raise();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(frame))
            if (auto* area = sub->mdiArea())
                area->setActiveSubWindow(sub);
        return;
    }
    ensureLoaded();
}

void CommsFRM::unload() {
    if (CommsFRM* w = loaded()) {
        instance().clear();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            delete sub;
        else
            delete w;
    }
}

CommsFRM::CommsFRM(QWidget* parent) : ChipWindow(Name, parent) {
    setWindowTitle(QStringLiteral("Communications"));
    // A window of its own gets every usual button but maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    resize(twipsToPixels(ClientWidth), twipsToPixels(ClientHeight));

    m_model = new SpyListModel(this);
    m_statusList = new QListView(this);
    m_statusList->setModel(m_model);
    m_statusList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_statusList->setTextElideMode(Qt::ElideNone);
    m_statusList->setObjectName(QStringLiteral("StatusList"));
    m_statusList->setToolTip(QStringLiteral("List of most recent communications."));
    m_statusList->setUniformItemSizes(true);
    m_statusList->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_statusList->setItemDelegate(new SpyLineDelegate(m_model, m_statusList));
    m_model->setMeasure(
        [list = m_statusList](const QString& line) { return list->fontMetrics().horizontalAdvance(line); });
    m_statusList->setGeometry(twipsRect(0, 0, 5055, 3180));

    m_displayLbl = new QLabel(QStringLiteral("Display:"), this);
    m_displayLbl->setObjectName(QStringLiteral("DisplayLBL"));
    m_displayLbl->setGeometry(twipsRect(120, 3360, 1575, 255));

    m_readsChk = new QCheckBox(QStringLiteral("Reads"), this);
    m_readsChk->setObjectName(QStringLiteral("ReadsCHK"));
    m_readsChk->setToolTip(QStringLiteral("Display reads."));
    m_readsChk->setChecked(true);
    m_readsChk->setGeometry(twipsRect(840, 3360, 1095, 255));

    m_writesChk = new QCheckBox(QStringLiteral("Writes"), this);
    m_writesChk->setObjectName(QStringLiteral("WritesCHK"));
    m_writesChk->setToolTip(QStringLiteral("Display writes."));
    m_writesChk->setChecked(true);
    m_writesChk->setGeometry(twipsRect(1800, 3360, 1095, 255));

    m_clearCmd = new QPushButton(QStringLiteral("Clear"), this);
    m_clearCmd->setObjectName(QStringLiteral("ClearCMD"));
    m_clearCmd->setToolTip(QStringLiteral("Clear the list."));
    m_clearCmd->setGeometry(twipsRect(3120, 3360, 975, 375));

    m_pauseCmd = new QPushButton(QStringLiteral("Pause"), this);
    m_pauseCmd->setObjectName(QStringLiteral("PauseCMD"));
    m_pauseCmd->setToolTip(QStringLiteral("Pause logging."));
    m_pauseCmd->setGeometry(twipsRect(4080, 3360, 975, 375));

    m_showTimer = new QTimer(this);
    m_showTimer->setSingleShot(true);
    m_showTimer->setInterval(ShowInterval);
    connect(m_showTimer, &QTimer::timeout, this, &CommsFRM::showPending);

    m_commsTimer = new QTimer(this);
    m_commsTimer->setObjectName(QStringLiteral("CommsTimer"));
    m_commsTimer->setInterval(1000);

    // A click toggles the box and then runs its handler, so read the box's new state.
    onEvent(m_readsChk, &QCheckBox::clicked, [this] { Chip().LogReads = m_readsChk->isChecked(); });
    onEvent(m_writesChk, &QCheckBox::clicked, [this] { Chip().LogWrites = m_writesChk->isChecked(); });
    onEvent(m_clearCmd, &QPushButton::clicked, [this] { clearLines(); });
    onEvent(m_pauseCmd, &QPushButton::clicked, [this] { pauseClicked(); });
    onTick(m_commsTimer, [this] { commsTimerTick(); });
}

void CommsFRM::formLoad() {
    Chip().LogReads = true;
    Chip().LogWrites = true;
    m_commsTimer->start();
}

void CommsFRM::appendLine(const QString& line) {
    m_model->append(line);
    if (!m_showTimer->isActive())
        m_showTimer->start();
}

void CommsFRM::selectLastLine() {
    m_currentRow = m_model->count() - 1;
    if (!m_showTimer->isActive())
        m_showTimer->start();
}

void CommsFRM::showPending() {
    m_model->publish();
    if (m_currentRow >= 0 && m_currentRow < m_model->rowCount()) {
        const QModelIndex index = m_model->index(m_currentRow);
        m_statusList->setCurrentIndex(index);
        m_statusList->scrollTo(index);
    }
}

void CommsFRM::clearLines() {
    m_model->clear();
    m_currentRow = -1;
}

int CommsFRM::lineCount() const {
    return m_model->count();
}

QString CommsFRM::line(int row) const {
    return m_model->at(row);
}

QStringList CommsFRM::lines() const {
    QStringList out;
    out.reserve(m_model->count());
    for (int i = 0; i < m_model->count(); ++i)
        out << m_model->at(i);
    return out;
}

void CommsFRM::pauseClicked() {
    if (m_pauseCmd->text() == QLatin1String("Pause")) {
        m_pauseCmd->setText(QStringLiteral("Resume"));
        Chip().LogReads = false;
        Chip().LogWrites = false;
    } else {
        m_pauseCmd->setText(QStringLiteral("Pause"));
        Chip().LogReads = m_readsChk->isChecked();
        Chip().LogWrites = m_writesChk->isChecked();
    }
}

void CommsFRM::commsTimerTick() {
    // Emptied whole, not trimmed, once it holds 2002 lines or more.
    if (m_model->count() - 1 > ClearAbove)
        clearLines();
}

void CommsFRM::closeIdle(QCloseEvent* event) {
    event->accept();
    // Unloaded from now on, even before the deferred delete: the next listed transfer loads a
    // new window rather than writing into this closing one.
    if (instance() == this) {
        instance().clear();
        m_commsTimer->stop();
    }
}

void CommsFRM::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutControls();
}

void CommsFRM::layoutControls() {
    if (m_inResize)
        return;
    // Minimised or maximised windows keep the window system's layout.
    QWidget* frame = parentWidget() ? parentWidget() : this;
    if (frame->isMinimized() || frame->isMaximized())
        return;
    m_inResize = true;
    // Outer size: the sub-window frame in the main window, else the window system's frame.
    const QSize outer = frame == this ? frameGeometry().size() : frame->size();
    const int outerHeight = outer.height();
    const int row = qMax(0, outerHeight - twipsToPixels(RowOffset));
    for (QWidget* w : {static_cast<QWidget*>(m_pauseCmd), static_cast<QWidget*>(m_writesChk),
                       static_cast<QWidget*>(m_readsChk), static_cast<QWidget*>(m_displayLbl),
                       static_cast<QWidget*>(m_clearCmd)})
        w->move(w->x(), row);
    m_statusList->resize(m_statusList->width(), row);
    // The window keeps its width when the user drags a side.
    const int outerWidth = twipsToPixels(OuterWidth);
    if (outer.width() != outerWidth)
        frame->resize(frame->width() + outerWidth - outer.width(), frame->height());
    m_inResize = false;
}
