#pragma once

#include <QHash>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTreeWidget>

namespace regaccess {

// The window's four node pictures, by index (from 1) and key.
class ImageList : public QObject {
    Q_OBJECT
public:
    enum Image { Chip = 1, Desktop = 2, Folder = 3, ReadWrite = 4 };
    explicit ImageList(QObject* parent = nullptr);

    int count() const { return int(m_keys.size()); }
    QString key(int index) const;
    QIcon icon(int index) const;

private:
    QStringList m_keys;
    QList<QIcon> m_icons;
};

// The register tree: every register of the chip model by address and by function, the chip's
// two test registers and the board's two switch banks. Built once; each node carries its key,
// which tells the window what a click on it loads.
class RegisterTree : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int KeyRole = Qt::UserRole;
    static constexpr int ImageRole = Qt::UserRole + 1;

    RegisterTree(const ImageList* images, QWidget* parent = nullptr);

    // Fills the empty tree for the chip model found (the XFC5232 table when none was).
    void BuildRegisterTree();

    // Keys of the nodes that stand for no register: root, model, folders, groups, switch banks.
    const QStringList& CategoryKeys() const { return m_categoryKeys; }

    QTreeWidgetItem* node(const QString& key) const { return m_nodes.value(key); }
    int nodeCount() const { return int(m_order.size()); }
    // Every node in the order added.
    const QList<QTreeWidgetItem*>& nodes() const { return m_order; }
    static QString key(const QTreeWidgetItem* item);
    static int image(const QTreeWidgetItem* item);

signals:
    // The user clicked a node.
    void NodeClick(const QString& key, const QString& text);

private:
    QTreeWidgetItem* add(const QString& parentKey, const QString& key, const QString& text, int image);
    void ensureVisible(QTreeWidgetItem* item);

    const ImageList* m_images;
    QHash<QString, QTreeWidgetItem*> m_nodes;
    QList<QTreeWidgetItem*> m_order;
    QStringList m_categoryKeys;
};

} // namespace regaccess
