/*
 * Adds the six settings window classes to the registry it is given, with one template call per
 * class. Each class must be complete here, so a new window needs both its header and its call.
 */
#include "settings/registration.h"

#include "settings/fansettings43_44.h"
#include "settings/fansettings46frm.h"
#include "settings/fansettingsfrm.h"
#include "settings/temperaturesettings46frm.h"
#include "settings/temperaturesettingsfrm.h"
#include "settings/thermfrm.h"
#include "shell/windowregistry.h"

namespace settings {
void registerWindows(shell::WindowRegistry& registry) {
    registry.registerWindow<FanSettingsFRM>();
    registry.registerWindow<FanSettings43_44>();
    registry.registerWindow<FanSettings46FRM>();
    registry.registerWindow<TemperatureSettingsFRM>();
    registry.registerWindow<TemperatureSettings46FRM>();
    registry.registerWindow<THERMFRM>();
}
} // namespace settings
