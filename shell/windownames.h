#pragma once

#include <string_view>

namespace shell {

// What the routing calls on a window right after opening it.
enum AfterOpening : unsigned {
    NoCall = 0,
    CallsRefresh = 1,     // RefreshCMD_Click(0)
    CallsSlideValues = 2, // SlideValues()
    CallsFormLoad = 4,    // Form_Load()
};

struct WindowName {
    std::string_view name;
    unsigned afterOpening;
};

// Every evaluation window by its name, with the calls the routing makes after opening it.
inline constexpr WindowName KnownWindows[] = {
    {"FanSettingsFRM", CallsRefresh},
    {"FanSettings43_44", CallsRefresh},
    {"FanSettings46FRM", CallsRefresh},
    {"BasicAFCFRM", NoCall},
    {"AFCForm", NoCall},
    {"DynamicTminFRM", NoCall},
    {"AFCForm46", NoCall},
    {"AdvancedAFCForm", CallsSlideValues},
    {"Advanced46AFCForm", NoCall},
    {"TemperatureSettingsFRM", NoCall},
    {"TemperatureSettings46FRM", NoCall},
    {"THERMFRM", NoCall},
    {"SwitchAccessFRM", NoCall},
    {"SwitchAccess4546FRM", NoCall},
    {"DiagnosticsFRM", NoCall},
    {"HeaterFRM", NoCall},
    {"ReadWriteForm", NoCall},
    {"FRMVisual", CallsFormLoad},
    {"LogToFileFRM", NoCall},
};

constexpr const WindowName* findWindow(std::string_view name) {
    for (const WindowName& w : KnownWindows)
        if (w.name == name)
            return &w;
    return nullptr;
}

constexpr bool isKnownWindow(std::string_view name) {
    return findWindow(name) != nullptr;
}

constexpr unsigned afterOpening(std::string_view name) {
    const WindowName* w = findWindow(name);
    return w ? w->afterOpening : NoCall;
}

} // namespace shell
