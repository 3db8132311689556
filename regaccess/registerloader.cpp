/*
 * Turns a click on a tree node into a read request in the register display control. NodeClick
 * sorts the key into switch bank, test register or chip register, and the matching path writes the
 * transfer shape, addresses, mask and texts through the control's dispatch interface. The order of
 * those writes matters, since setting the address pointer clears the read-only mask. The loading
 * paths end in post, which raises the request and tells the owner, so the description must be
 * complete before it.
 */
#include "regaccess/registerloader.h"

#include "bus/chipstate.h"
#include "platform/controlmodel/dispatch.h"
#include "regaccess/chipmodelmap.h"
#include "regmaps/registermap.h"
#include "shell/hostports.h"

#include <cstdint>

namespace regaccess {

namespace {

// Used as the device addresses of the two switch banks, which are read without a register pointer.
constexpr int SwitchU3 = 0x4B;
constexpr int SwitchU4 = 0x4A;
const QString TestRegisterNote =
    QStringLiteral(". Note: This is a test register and should not be modified in any way.");

QString bitTextName(int k) {
    return QStringLiteral("Bit%1Text").arg(k);
}

} // namespace

// categoryKeys is called without a check and must not be empty; loaded may be, as post tests it.
RegisterLoader::RegisterLoader(cm::Control* control, std::function<QStringList()> categoryKeys,
                               std::function<void()> loaded)
    : m_control(control), m_categoryKeys(std::move(categoryKeys)), m_loaded(std::move(loaded)) {}

void RegisterLoader::NodeClick(const QString& key, const QString& text) {
    // With no chip model found there is no map to describe a register: nothing loads.
    if (!foundModelMap())
        return;
    // U3 and U4 reach ShowSwitchBank just because the tree reports them as category keys; left out
    // of that list, they would be looked up as chip registers.
    if (!IsRegisterKey(key)) {
        ShowSwitchBank(key);
        return;
    }
    // After the category test: the folder "TestRegisters" begins with "TestReg" too.
    if (key.startsWith(QLatin1String("TestReg")))
        loadTestRegister(key, text);
    else
        loadChipRegister(key);
}

// The keys are fetched afresh for each test, so a rebuilt tree is taken into account. The match is
// exact, including case.
bool RegisterLoader::IsRegisterKey(const QString& key) const {
    return !m_categoryKeys().contains(key, Qt::CaseSensitive);
}

// A category key other than these two loads nothing and leaves the control as it was.
void RegisterLoader::ShowSwitchBank(const QString& key) {
    if (key == QLatin1String("U3"))
        LoadRegisterControl(RegisterRequestSource::D8_DA8, SwitchU3, 0, 0,
                            key + QStringLiteral(" Switch Bank"));
    else if (key == QLatin1String("U4"))
        LoadRegisterControl(RegisterRequestSource::D8_DA8, SwitchU4, 0, 0,
                            key + QStringLiteral(" Switch Bank"));
}

// The mask follows AddressPointer for the same reason as in loadChipRegister. Sixteen bit texts
// are reset here, against eight for a test register.
void RegisterLoader::LoadRegisterControl(int commType, int deviceAddress, int pointer, double readOnlyMask,
                                         const QString& details) {
    cm::Dispatch d(m_control);
    d.set(QStringLiteral("CommunicationsType"), commType);
    d.set(QStringLiteral("DeviceAddress"), static_cast<float>(deviceAddress));
    d.set(QStringLiteral("AddressPointer"), static_cast<float>(pointer));
    d.set(QStringLiteral("ReadOnlyBitMask"), static_cast<float>(readOnlyMask));
    d.set(QStringLiteral("RegisterDetails"), detailsLead() + details);
    setBitTexts(16);
    post();
}

// Removes at most one leading mark and then the outer spaces: "! ABC" becomes "ABC", but "!?ABC"
// becomes "?ABC".
QString RegisterLoader::registerName(const QString& key) {
    QString name = key;
    if (name.startsWith(QLatin1Char('!')) || name.startsWith(QLatin1Char('?')))
        name.remove(0, 1);
    return name.trimmed();
}

void RegisterLoader::loadChipRegister(const QString& key) {
    // Dereferences the optional unchecked, so this may be called just after NodeClick has
    // confirmed that a model was found.
    RegisterMap& map = *foundModelMap()->map;
    const float address = map.RegisterAddress(registerName(key));
    // The name, description, read-only flag and bit texts are looked up again by the address.
    const auto a = static_cast<uint8_t>(address);
    cm::Dispatch d(m_control);
    d.set(QStringLiteral("CommunicationsType"), int(RegisterRequestSource::D8_AP8_DA8));
    d.set(QStringLiteral("DeviceAddress"), static_cast<float>(Chip().DeviceAddr));
    d.set(QStringLiteral("AddressPointer"), address);
    d.set(QStringLiteral("RegisterDetails"),
          detailsLead() + map.RegisterName(a) + QStringLiteral(": ") + map.RegisterDescription(a));
    // After AddressPointer, whose set clears the mask.
    d.set(QStringLiteral("ReadOnlyBitMask"), map.ReadOnly(a) ? 255 : 0);
    for (int k = 0; k < 8; ++k)
        d.set(bitTextName(k), map.BitDescription(a, static_cast<uint8_t>(k)));
    post();
}

void RegisterLoader::loadTestRegister(const QString& key, const QString& text) {
    cm::Dispatch d(m_control);
    d.set(QStringLiteral("CommunicationsType"), int(RegisterRequestSource::D8_AP8_DA8));
    // Taking three characters means the address must be padded to three digits in the key: address
    // 5 has to end in "005". Text that is not a number would give 0.
    d.set(QStringLiteral("DeviceAddress"), static_cast<float>(Chip().DeviceAddr));
    // The key ends in the register's address in decimal: "TestReg1126" is 126 (7Eh).
    d.set(QStringLiteral("AddressPointer"), key.right(3).toFloat());
    d.set(QStringLiteral("RegisterDetails"), detailsLead() + text + TestRegisterNote);
    d.set(QStringLiteral("ReadOnlyBitMask"), 0);
    setBitTexts(8);
    post();
}

// With the graph shown, the details start with a carriage return; otherwise nothing is put before
// them.
QString RegisterLoader::detailsLead() const {
    return cm::Dispatch(m_control).get(QStringLiteral("DisplayGraph")).toBool() ? QStringLiteral("\r")
                                                                                : QString();
}

// Gives the generic captions "Bit 0" up to "Bit 15" for a count of 16, replacing descriptions left
// by a register loaded earlier.
void RegisterLoader::setBitTexts(int count) {
    cm::Dispatch d(m_control);
    for (int k = 0; k < count; ++k)
        d.set(bitTextName(k), QStringLiteral("Bit %1").arg(k));
}

// Flag is raised after ExecuteRead, so a request seen as pending is already marked as a read. The
// callback comes last, when the control is fully described.
void RegisterLoader::post() {
    cm::Dispatch d(m_control);
    d.set(QStringLiteral("ExecuteRead"), true);
    d.set(QStringLiteral("Flag"), true);
    if (m_loaded)
        m_loaded();
}

} // namespace regaccess
