/*
 * Makes the fan control windows known to the registry by passing each class as a template
 * argument; a further window class needs its own line here to be registered with them.
 */
#include "fancontrol/registration.h"

#include "fancontrol/advanced46afcform.h"
#include "fancontrol/advancedafcform.h"
#include "fancontrol/afcform.h"
#include "fancontrol/afcform46.h"
#include "fancontrol/basicafcfrm.h"
#include "fancontrol/dynamictminfrm.h"
#include "shell/windowregistry.h"

namespace fancontrol {
void registerWindows(shell::WindowRegistry& registry) {
    registry.registerWindow<BasicAFCFRM>();
    registry.registerWindow<AdvancedAFCForm>();
    registry.registerWindow<AFCForm46>();
    registry.registerWindow<Advanced46AFCForm>();
    registry.registerWindow<AFCForm>();
    registry.registerWindow<DynamicTminFRM>();
}
} // namespace fancontrol
