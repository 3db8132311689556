#pragma once

#include "board/autoswitch.h"
#include "board/pinsettings.h"

#include <vector>

namespace board {

// Places on a board drawing, in twips from the frame's top left corner.
struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};
struct TwipPoint {
    int x = 0;
    int y = 0;
};

enum class LabelStyle {
    Model,    // the model label at the top of the chip's outline
    Pin,      // a pin label inside the outline, left aligned
    PinRight, // a pin label at the outline's right edge, right aligned
    Box,      // a circuit box: filled, framed, caption centred
};

struct LabelPlace {
    int index; // item of the label array Label1
    const char* text;
    TwipRect rect;
    LabelStyle style;
};

// A line of the drawing, horizontal or vertical; named where the window shows or hides it.
struct LinePlace {
    const char* name;
    TwipPoint from;
    TwipPoint to;
};

enum class Bank { U3, U4 };

// A switch toggle the drawing shows, centred on its line.
struct TogglePlace {
    Bank bank;
    int item;
    TwipPoint centre;
    bool vertical; // on a vertical line
};

// One board drawing: the chip's outline with its labels, the circuit boxes, the lines with their
// junctions, the switch toggles shown, and the two transistors with their heater toggles.
struct FrameLayout {
    const char* name;
    TwipRect rect;
    TwipRect chip;
    std::vector<LabelPlace> labels;
    std::vector<LinePlace> lines;
    std::vector<TwipPoint> junctions;
    std::vector<TogglePlace> toggles;
    TwipRect q1Picture;
    TwipRect q2Picture;
    TwipPoint q1Toggle; // top left of the vertical heater toggles
    TwipPoint q2Toggle;
    const char* q1Name;
    const char* q2Name;
    const char* q1ToolTip; // null: none
    const char* q2ToolTip;
    const char* u3Name;
    const char* u4Name;
    const char* autoCfgName;
    const char* autoCfgToolTip;
    TwipRect autoCfg;
};

// The window-level controls that lie over both drawings.
struct WindowLayout {
    TwipRect client;
    TwipRect pwm1List;
    TwipRect tachList;
    TwipRect therm5vList; // also the place of the GPIO direction list
    TwipRect gpioPolList;
    TwipRect pwm2List;
    TwipRect thermDirFrame;
    TwipRect refreshButton;
    TwipRect thermOptionPanel; // second window only
};

// Toggle sizes in pixels: switches on horizontal lines lie on their side.
inline constexpr int ToggleLong = 33;
inline constexpr int ToggleShort = 17;

FrameLayout frameLayout(BoardWindowKind window, PinOut pinOut);
WindowLayout windowLayout(BoardWindowKind window);

// The design text of each drawing's model label and its item of Label1.
inline constexpr int ModelLabel31 = 14;
inline constexpr int ModelLabel32 = 36;

} // namespace board
