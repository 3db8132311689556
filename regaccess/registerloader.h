#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace cm {
class Control;
}

namespace regaccess {

// Loads what a clicked node of the register tree stands for into the register display control
// and leaves a read request in it: a chip register (from the chip model's register map), a test
// register, or one of the board's switch banks. Category nodes load nothing.
class RegisterLoader {
public:
    // `categoryKeys` are the tree's keys of nodes that stand for no register; `loaded` runs
    // after every load.
    RegisterLoader(cm::Control* control, std::function<QStringList()> categoryKeys,
                   std::function<void()> loaded);

    // The tree's NodeClick: the node's key and text.
    void NodeClick(const QString& key, const QString& text);

    bool IsRegisterKey(const QString& key) const;
    void ShowSwitchBank(const QString& key);
    void LoadRegisterControl(int commType, int deviceAddress, int pointer, double readOnlyMask,
                             const QString& details);

    // The register's name in a node's key: without the group marker and the blanks around it.
    static QString registerName(const QString& key);

private:
    void loadChipRegister(const QString& key);
    void loadTestRegister(const QString& key, const QString& text);
    // A carriage return starts the details while the control shows its graph.
    QString detailsLead() const;
    void setBitTexts(int count);
    void post();

    cm::Control* m_control;
    std::function<QStringList()> m_categoryKeys;
    std::function<void()> m_loaded;
};

} // namespace regaccess
