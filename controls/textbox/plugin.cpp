// The control library's entry: registers ZALTXT with the host's control registry when the
// library is loaded.
#include "controls/textbox/zaltxt.h"
#include "controls/textbox/zaltxtids.h"
#include "platform/controlmodel/registry.h"

namespace {

// The factory stored in the class record. Each call makes a new ZALTXT and hands parent to its
// constructor.
cm::Control* createZALTXT(QWidget* parent) {
    return new zaltxt::ZALTXT(parent);
}

// Builds the whole description as a value and creates no control. Each member row ties a dispatch
// number to a name and a kind, so a number and its name must be changed together; -512 is the
// standard number for a font property.
cm::ClassInfo zaltxtClass() {
    using M = cm::DispatchMember;
    cm::ClassInfo info;
    info.progId = QString::fromLatin1(zaltxt::ids::ProgId);
    info.className = QString::fromLatin1(zaltxt::ids::ClassName);
    info.classId = zaltxt::ids::ClassId;
    // Lists the current and the former identifier, as does the event list below, so a lookup by
    // either one can find this class.
    info.interfaceIds = {zaltxt::ids::DispatchId, zaltxt::ids::FormerDispatchId};
    info.eventInterfaceIds = {zaltxt::ids::EventId, zaltxt::ids::FormerEventId};
    info.create = createZALTXT;
    // _ZALTXT in type-library order.
    info.members = {
        {0x6803002C, "UseDecimalPoint", M::Property},
        {0x68030011, "Alignment", M::Property},
        {0x68030010, "Appearance", M::Property},
        {0x6803000F, "BackColor", M::Property},
        {0x6803000E, "BorderStyle", M::Property},
        {0x6803000D, "Enabled", M::Property},
        {-512, "Font", M::Property},
        {0x6803000C, "ForeColor", M::Property},
        {0x6803000B, "MaxLength", M::Property},
        {0x6803000A, "Locked", M::Property},
        {0x68030009, "PasswordChar", M::Property},
        {0x68030008, "ScrollBars", M::ReadOnlyProperty},
        {0x68030007, "ToolTipText", M::Property},
        {0x68030006, "NumberBase", M::Property},
        {0x68030005, "Text", M::Property},
        {0x68030004, "Value", M::Property},
        {0x68030003, "MousePointer", M::Property},
        {0x68030002, "DisplayUpdateIndicator", M::Property},
        {0x6003002B, "Error", M::Method},
        {0x68030001, "MaxNibbles", M::Property},
        {0x68030000, "ClearIndicator", M::Property},
    };
    // The numbers identify the events independently of their place in the list, so a new event
    // needs an unused number.
    info.events = {
        {1, "Update"},   {2, "ErrorOccured"}, {3, "Click"},   {4, "KeyUp"},
        {5, "KeyPress"}, {6, "KeyDown"},      {7, "MouseUp"}, {8, "MouseMove"},
    };
    return info;
}

} // namespace

// extern "C" keeps the exported name free of C++ decoration, so it can be looked up by this exact
// text. The registry must not be null.
extern "C" Q_DECL_EXPORT void xfcRegisterControls(cm::Registry* registry) {
    registry->registerClass(zaltxtClass());
}
