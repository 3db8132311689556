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

// The window's index in KnownWindows, or -1.
constexpr int findWindow(std::string_view name) {
    int index = 0;
    for (const WindowName& w : KnownWindows) {
        if (w.name == name)
            return index;
        ++index;
    }
    return -1;
}

constexpr bool isKnownWindow(std::string_view name) {
    return findWindow(name) >= 0;
}

constexpr unsigned afterOpening(std::string_view name) {
    const int index = findWindow(name);
    return index >= 0 ? KnownWindows[index].afterOpening : NoCall;
}

} // namespace shell
