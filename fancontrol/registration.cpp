#include "fancontrol/registration.h"

#include "fancontrol/basicafcfrm.h"
#include "shell/windowregistry.h"

namespace fancontrol {
void registerWindows(shell::WindowRegistry& registry) {
    registry.registerWindow<BasicAFCFRM>();
}
} // namespace fancontrol
