/*
 * Builds the register tree and its node pictures. The chip's registers are listed by address and
 * again by function, with names from the chip model's map; test registers and switches have fixed
 * nodes. Each node passes through one helper that stores its key and picture index in the item and
 * files it under that key, so a parent must be added before its children. A click sends the node's
 * key and text out as a signal.
 */
#include "regaccess/registertree.h"

#include "regaccess/chipmodelmap.h"
#include "regmaps/registermap.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyle>
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace regaccess {

namespace {

// Addresses tried per function group, in the order listed (the same for every model).
struct Group {
    const char* key;
    const char* text;
    const char* marker; // before the name in the member's key
    std::initializer_list<std::pair<uint8_t, uint8_t>> ranges;
};

// Ranges include both ends, so {0x7C, 0x7C} is one register. A register may be in several groups,
// and the marker keeps its keys apart. Status and Configuration can share "?" because no address
// is in both.
const Group Groups[] = {
    {"FanControl", "Fan Control", "", {{0x28, 0x32}, {0x36, 0x3A}, {0x54, 0x66}, {0x7C, 0x7C}}},
    {"Temperature",
     "Temperature",
     "!",
     {{0x25, 0x27}, {0x33, 0x37}, {0x4E, 0x53}, {0x5F, 0x61}, {0x67, 0x6E}, {0x70, 0x72}, {0x79, 0x79}}},
    {"Status", "Status", "?", {{0x41, 0x42}, {0x79, 0x79}}},
    {"Configuration",
     "Configuration",
     "?",
     {{0x40, 0x40}, {0x73, 0x73}, {0x78, 0x78}, {0x7D, 0x7D}, {0x7C, 0x7C}, {0x5C, 0x5E}}},
};

constexpr int LowestRegister = 0x00;
constexpr int HighestRegister = 0x7F;
// The narrowest indent at which the levels of the tree still show.
constexpr int IndentPixels = 16;

// "28h TACH 1 Low byte": the register's own address, then its name.
QString registerText(RegisterMap& map, const QString& name) {
    // The callers have just looked the name up by address, so the map answers from its one-entry
    // cache without a second search.
    const int address = static_cast<int>(map.RegisterAddress(name));
    return QString::number(address, 16).toUpper() + QStringLiteral("h ") + name;
}

} // namespace

ImageList::ImageList(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("ImageList1"));
    QStyle* style = QApplication::style();
    // Both lists follow the order of the Image values: position 0 belongs to index 1 (Chip).
    m_keys = {QStringLiteral("Chip"), QStringLiteral("Desktop"), QStringLiteral("Folder"),
              QStringLiteral("ReadWrite")};
    m_icons = {style->standardIcon(QStyle::SP_DriveHDIcon), style->standardIcon(QStyle::SP_DesktopIcon),
               style->standardIcon(QStyle::SP_DirIcon),
               style->standardIcon(QStyle::SP_FileDialogContentsView)};
}

QString ImageList::key(int index) const {
    // Index 1 is the first entry; 0 or 5 gives an empty key.
    return index >= 1 && index <= count() ? m_keys[index - 1] : QString();
}

QIcon ImageList::icon(int index) const {
    return index >= 1 && index <= count() ? m_icons[index - 1] : QIcon();
}

RegisterTree::RegisterTree(const ImageList* images, QWidget* parent) : QTreeWidget(parent), m_images(images) {
    setObjectName(QStringLiteral("Registertree"));
    setToolTip(QStringLiteral("Browse all registers and evaluation board devices."));
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { emit NodeClick(key(item), item->text(0)); });
}

QString RegisterTree::key(const QTreeWidgetItem* item) {
    return item ? item->data(0, KeyRole).toString() : QString();
}

int RegisterTree::image(const QTreeWidgetItem* item) {
    return item ? item->data(0, ImageRole).toInt() : 0;
}

QTreeWidgetItem* RegisterTree::add(const QString& parentKey, const QString& key, const QString& text,
                                   int image) {
    QTreeWidgetItem* item = nullptr;
    if (parentKey.isNull()) {
        item = new QTreeWidgetItem(this);
    } else {
        QTreeWidgetItem* parent = m_nodes.value(parentKey);
        Q_ASSERT(parent);
        item = new QTreeWidgetItem(parent);
    }
    item->setText(0, text);
    item->setData(0, KeyRole, key);
    item->setData(0, ImageRole, image);
    if (m_images)
        item->setIcon(0, m_images->icon(image));
    Q_ASSERT(!m_nodes.contains(key)); // keys are unique by construction
    m_nodes.insert(key, item);
    // The hash has no order, so this list keeps the order of adding.
    m_order << item;
    return item;
}

void RegisterTree::ensureVisible(QTreeWidgetItem* item) {
    // Opens the ancestors but not the item itself, whose children stay as they were.
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        p->setExpanded(true);
    scrollToItem(item);
}

void RegisterTree::BuildRegisterTree() {
    setIndentation(IndentPixels);
    const ChipModelMap model = treeModelMap();
    RegisterMap& map = *model.map;
    const QString root = QStringLiteral("Eval Board");

    add(QString(), root, root, ImageList::Desktop);
    add(root, model.name, model.name, ImageList::Chip);
    add(model.name, QStringLiteral("ByRegister"), QStringLiteral("By Register"), ImageList::Folder);
    for (int a = LowestRegister; a <= HighestRegister; ++a) {
        // The name is empty for an address the model does not use, and such an address gets no
        // node.
        const QString name = map.RegisterName(static_cast<uint8_t>(a));
        if (!name.isEmpty())
            add(QStringLiteral("ByRegister"), name, registerText(map, name), ImageList::ReadWrite);
    }

    add(model.name, QStringLiteral("ByFunction"), QStringLiteral("By Function"), ImageList::Folder);
    for (const Group& g : Groups) {
        const QString groupKey = QLatin1String(g.key);
        add(QStringLiteral("ByFunction"), groupKey, QLatin1String(g.text), ImageList::Folder);
        for (const auto& [first, last] : g.ranges) {
            for (int a = first; a <= last; ++a) {
                const QString name = map.RegisterName(static_cast<uint8_t>(a));
                // One group list serves all models, so addresses this model lacks are passed over.
                if (name.isEmpty())
                    continue;
                // In the XFC5232 map 7Ch is "Configuration 5". Its key is that name under By
                // Register, the name plus two blanks under Fan Control, and "?", name and blanks
                // under Configuration. Without the blanks or the marker these keys would collide.
                add(groupKey, QLatin1String(g.marker) + name + QStringLiteral("  "), registerText(map, name),
                    ImageList::ReadWrite);
            }
        }
    }

    add(model.name, QStringLiteral("TestRegisters"), QStringLiteral("Test Registers"), ImageList::Folder);
    // Both test register texts are fixed, not looked up, so these nodes appear for every model.
    add(QStringLiteral("TestRegisters"), QStringLiteral("TestReg1126"), QStringLiteral("7Eh TestReg1"),
        ImageList::ReadWrite);
    add(QStringLiteral("TestRegisters"), QStringLiteral("TestReg2127"), QStringLiteral("7Fh TestReg2"),
        ImageList::ReadWrite);
    add(root, QStringLiteral("U3"), QStringLiteral("U3, SWX904BRU Analog Switch"), ImageList::Chip);
    add(root, QStringLiteral("U4"), QStringLiteral("U4, SWX904BRU Analog Switch"), ImageList::Chip);

    // Must hold the key of each node that is not a register; a new folder or group needs its key
    // here too.
    m_categoryKeys = {root,
                      model.name,
                      QStringLiteral("ByRegister"),
                      QStringLiteral("ByFunction"),
                      QStringLiteral("TestRegisters"),
                      QStringLiteral("Temperature"),
                      QStringLiteral("FanControl"),
                      QStringLiteral("Configuration"),
                      QStringLiteral("Status"),
                      QStringLiteral("U3"),
                      QStringLiteral("U4")};

    // Opens the tree down to the By Register folder, which itself stays closed.
    for (QTreeWidgetItem* item : std::as_const(m_order)) {
        const QString k = key(item);
        if (k == root || k == model.name || k == QLatin1String("ByRegister"))
            ensureVisible(item);
    }
}

} // namespace regaccess
