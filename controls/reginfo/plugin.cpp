// The control library's entry: registers ZALRegInfo and its three property pages with the
// host's control registry when the library is loaded.
#include "controls/reginfo/propertypages.h"
#include "controls/reginfo/zalreginfo.h"
#include "controls/reginfo/zalreginfoids.h"
#include "platform/controlmodel/registry.h"

namespace {

using namespace zalreginfo;

// Stored in ClassInfo::create, so that a control can be made from the class description without
// knowing the C++ type.
cm::Control* createZALRegInfo(QWidget* parent) {
    return new ZALRegInfo(parent);
}

// Collects what the registry is told about the control: its identifiers, dispatch members, events
// and property pages. The pages in propertypages.cpp use the same member names as strings in their
// Dispatch calls, so a member renamed here has to be renamed there too.
cm::ClassInfo zalRegInfoClass() {
    using M = cm::DispatchMember;
    cm::ClassInfo info;
    info.progId = QString::fromLatin1(ids::ProgId);
    info.className = QString::fromLatin1(ids::ClassName);
    info.classId = ids::ClassId;
    info.interfaceIds = {ids::DispatchId};
    info.eventInterfaceIds = {ids::EventId};
    info.create = createZALRegInfo;
    // _ZALRegInfo in type-library order.
    info.members = {
        {ids::disp::RegisterDetails, "RegisterDetails", M::Property},
        {ids::disp::AutoReadTimerInterval, "AutoReadTimerInterval", M::Property},
        {ids::disp::HexTxtBoxToolTipText, "HexTxtBoxToolTipText", M::Property},
        {ids::disp::DecTxtBoxToolTipText, "DecTxtBoxToolTipText", M::Property},
        {ids::disp::AutoReadToolTipText, "AutoReadToolTipText", M::Property},
        {ids::disp::UpdateDecHexToolTipText, "UpdateDecHexToolTipText", M::Property},
        {ids::disp::ValueHEX, "ValueHEX", M::Property},
        {ids::disp::ValueDEC, "ValueDEC", M::Property},
        {ids::disp::ValueBIN, "ValueBIN", M::Property},
        {ids::disp::AutoRead, "AutoRead", M::Property},
        {ids::disp::RWValue, "RWValue", M::Property},
        {ids::disp::AddressPointer, "AddressPointer", M::Property},
        {ids::disp::ExecuteRead, "ExecuteRead", M::Property},
        {ids::disp::Flag, "Flag", M::Property},
        {ids::disp::Master, "Master", M::Property},
        {ids::disp::ListZALMControls, "ListZALMControls", M::Method},
        {ids::disp::ReadOnlyBitMask, "ReadOnlyBitMask", M::Property},
        {ids::disp::ArrangeClump, "ArrangeClump", M::Property},
        {ids::disp::DisplayGraph, "DisplayGraph", M::Property},
        {ids::disp::GraphLogic, "GraphLogic", M::Property},
        {ids::disp::BinDigitstoolTipText, "BinDigitstoolTipText", M::Property},
    };
    // Adds Bit0Text to Bit15Text. They are appended at this point, before the last two members,
    // because the list has to stay in type-library order.
    for (int k = 0; k < 16; ++k)
        info.members.append({ids::disp::bitText(k), QStringLiteral("Bit%1Text").arg(k), M::Property});
    info.members.append({ids::disp::CommunicationsType, QStringLiteral("CommunicationsType"), M::Property});
    info.members.append({ids::disp::DeviceAddress, QStringLiteral("DeviceAddress"), M::Property});
    info.events = {{1, "DataChange"}, {2, "FlagSetBySlave"}, {3, "TimerStateChange"}};
    // The order counts: PropertyPagesDialog makes its tabs in the order of the page names it is
    // given.
    info.propertyPages = {QString::fromLatin1(ids::CommunicationsPage),
                          QString::fromLatin1(ids::ToolTipsPage), QString::fromLatin1(ids::DetailsPage)};
    const QString comms = QString::fromLatin1(ids::CommunicationsPage);
    const QString tips = QString::fromLatin1(ids::ToolTipsPage);
    // Links a property to one of the pages named above. The keys repeat member names and the
    // values repeat names from propertyPages, so a change to either list has to be carried over
    // here.
    info.pageMap = {
        {"AddressPointer", comms},
        {"AutoRead", comms},
        {"AutoReadTimerInterval", comms},
        {"AutoReadToolTipText", tips},
        {"DecTxtBoxToolTipText", tips},
        {"ExecuteRead", comms},
        {"Flag", comms},
        {"HexTxtBoxToolTipText", tips},
        {"Master", comms},
        {"RegisterDetails", QString::fromLatin1(ids::DetailsPage)},
        {"RWValue", comms},
        {"UpdateDecHexToolTipText", tips},
    };
    return info;
}

} // namespace

// C linkage keeps the symbol name unmangled, so the host can find the function by its plain name
// after loading the library. The registry must not be null. The class description refers to its
// pages by name only, so the pages are registered in the same call, under the same ids constants,
// for those names to resolve.
extern "C" Q_DECL_EXPORT void xfcRegisterControls(cm::Registry* registry) {
    registry->registerClass(zalRegInfoClass());
    zalreginfo::registerPages(registry);
}
