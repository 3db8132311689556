#include "board/boardlayout.h"

#include <string>

namespace board {

namespace {

// The chip's outline and the columns every drawing shares.
constexpr int ChipLeft = 120;
constexpr int ChipWidth = 3000;
constexpr int ChipRight = ChipLeft + ChipWidth;
constexpr int ListLeft = 1020;
constexpr int ListWidth = 1800;
constexpr int ListRight = ListLeft + ListWidth;
constexpr int ListHeight = 315;
constexpr int ListMiddle = ListLeft + ListWidth / 2;
constexpr int LabelHeight = 255;
constexpr int Junction = 3360;     // where the lines from a pin branch
constexpr int SwitchColumn = 3840; // the switch toggles on the lines
constexpr int BoxLeft = 4560;      // the circuit boxes
constexpr int SmallBoxWidth = 900; // two lines of caption
constexpr int WideBoxWidth = 2520;
constexpr int BoxHeight = 420;
constexpr int PictureWidth = 480;
constexpr int PictureHeight = 600;

// The rows of one window, as the vertical middles of the pins' lists and lines.
struct Rows {
    int chipTop, chipHeight, modelTop;
    int pwm1, tach, sub1, sub2, pwm2List;
    int pwm2Line;                   // the PWM 2 / SMBALERT line
    int alertBranch;                // up from it: the SMBALERT circuit
    int lowFreqPwm2;                // down from it (second window): the low-frequency PWM 2 connection
    int pwm1Pin, pwm3Pin, thermPin; // second window's extra pins
    int dummySupply;                // first window's 5V pin row
    int tachBox;                    // the TACH 4 circuit's row
    int d1p, d1m, d2p, d2m;
};

constexpr Rows FirstRows{360, 4740, 420, 1027, 1477, 1927, 2377, 3082, 3412, 2932,
                         0,   0,    0,   0,    2377, 652,  3870, 4170, 4500, 4800};
constexpr Rows SecondRows{120,  6360, 180,  877,  1357, 1837, 2317, 3052, 3397, 2917,
                          3877, 4297, 4717, 5137, 0,    532,  5467, 5737, 6007, 6277};

constexpr TwipRect listRect(int middle) {
    return {ListLeft, middle - ListHeight / 2, ListWidth, ListHeight};
}

class Builder {
public:
    Builder(FrameLayout& layout, int firstIndex, int modelIndex)
        : m_layout(layout), m_next(firstIndex), m_model(modelIndex) {}

    void model(const char* text, int top) {
        m_layout.labels.push_back({m_model, text, {ChipLeft, top, ChipWidth, 375}, LabelStyle::Model});
    }
    void label(const char* text, TwipRect rect, LabelStyle style) {
        if (m_next == m_model)
            ++m_next;
        m_layout.labels.push_back({m_next++, text, rect, style});
    }
    // A pin label left of its list.
    void pinBeside(const char* text, int middle) {
        label(text, {240, middle - LabelHeight / 2, 735, LabelHeight}, LabelStyle::Pin);
    }
    // A pin label at the outline's right edge, where its line leaves the chip.
    void pinAtEdge(const char* text, int middle) {
        const int width = std::char_traits<char>::length(text) > 3 ? 1500 : 450;
        label(text, {ChipRight - 60 - width, middle - LabelHeight / 2, width, LabelHeight},
              LabelStyle::PinRight);
    }
    void box(const char* text, int middle, int width, int height = BoxHeight) {
        label(text, {BoxLeft, middle - height / 2, width, height}, LabelStyle::Box);
    }
    void line(const char* name, int x1, int y1, int x2, int y2) {
        m_layout.lines.push_back({name, {x1, y1}, {x2, y2}});
    }
    void junction(int x, int y) { m_layout.junctions.push_back({x, y}); }
    void toggle(Bank bank, int item, int x, int y, bool vertical = false) {
        m_layout.toggles.push_back({bank, item, {x, y}, vertical});
    }
    // A line from the chip's edge through a switch to a circuit box.
    void switched(Bank bank, int item, int row, int from = ChipRight) {
        line(nullptr, from, row, BoxLeft, row);
        toggle(bank, item, SwitchColumn, row);
    }

private:
    FrameLayout& m_layout;
    int m_next;
    int m_model;
};

// Parts both windows draw alike: pin 9 to the TACH 4 and THERM circuits, the connector below the
// pin 9 list, the PWM 2 / SMBALERT branches, the remote diode pins with the transistors.
void commonParts(Builder& b, FrameLayout& f, const Rows& r, PinOut pinOut) {
    const bool first = pinOut == PinOut::First;
    // Pin 9: the line out of the chip, then up to the TACH 4 circuit and on to the THERM circuit.
    b.line(first ? "Line9_0" : nullptr, ListRight, r.tach, ChipRight, r.tach);
    b.switched(Bank::U3, 7, r.tach);
    b.line(nullptr, Junction, r.tachBox, Junction, r.tach);
    b.switched(Bank::U3, 8, r.tachBox, Junction);
    b.junction(Junction, r.tach);
    b.box("To TACH 4 Circuit", r.tachBox, SmallBoxWidth);
    b.box("To THERM Circuit", r.tach, SmallBoxWidth);
    // The connector from the pin 9 list down to the lists below it.
    const int upperTop = r.tach + ListHeight / 2;
    const int upperBottom = r.sub1 - ListHeight / 2;
    const int lowerTop = r.sub1 + ListHeight / 2;
    const int lowerBottom = r.sub2 - ListHeight / 2;
    b.line(first ? "Line9_5" : "Line9_1", ListMiddle, upperTop, ListMiddle, upperBottom);
    b.line(first ? "Line9_4" : "Line9_3", ListMiddle, lowerTop, ListMiddle, lowerBottom);
    if (!first)
        b.line("Line9_2", ListMiddle - 60, upperTop, ListMiddle + 60, upperTop);
    // PWM 2 / SMBALERT: straight on to the PWM 2 drive, up to the SMBALERT circuit.
    b.switched(Bank::U3, 2, r.pwm2Line);
    b.line(nullptr, Junction, r.alertBranch, Junction, r.lowFreqPwm2 ? r.lowFreqPwm2 : r.pwm2Line);
    b.switched(Bank::U3, 1, r.alertBranch, Junction);
    b.junction(Junction, r.pwm2Line);
    b.box("Disable PWM 2 fan drive circuit. ", r.pwm2Line, WideBoxWidth);
    b.box("Enable SMBALERT circuit for pin 10", r.alertBranch, WideBoxWidth);
    // The remote diode pins: D1 to Q1, D2 to Q2 (lower and further left).
    const int q1Left = 5400;
    const int q2Left = 4800;
    b.pinAtEdge("D1+", r.d1p);
    b.pinAtEdge("D1-", r.d1m);
    b.pinAtEdge("D2+", r.d2p);
    b.pinAtEdge("D2-", r.d2m);
    b.switched(Bank::U4, 1, r.d1p);
    f.lines.back().to.x = q1Left;
    b.line(nullptr, ChipRight, r.d1m, q1Left, r.d1m);
    b.switched(Bank::U4, 4, r.d2p);
    f.lines.back().to.x = q2Left;
    b.line(nullptr, ChipRight, r.d2m, q2Left, r.d2m);
    const int q1Top = (r.d1p + r.d1m) / 2 - PictureHeight / 2;
    const int q2Top = (r.d2p + r.d2m) / 2 - PictureHeight / 2;
    f.q1Picture = {q1Left, q1Top, PictureWidth, PictureHeight};
    f.q2Picture = {q2Left, q2Top, PictureWidth, PictureHeight};
    // The heater toggles stand upright to the right of their transistors.
    f.q1Toggle = {q1Left + PictureWidth + 120, q1Top + 52};
    f.q2Toggle = {q2Left + PictureWidth + 120, q2Top + 52};
}

FrameLayout firstWindowFrame(PinOut pinOut) {
    const bool first = pinOut == PinOut::First;
    const Rows& r = FirstRows;
    FrameLayout f;
    f.name = first ? "Frame31" : "Frame32";
    f.rect = {0, 0, 7095, 5175};
    f.chip = {ChipLeft, r.chipTop, ChipWidth, r.chipHeight};
    f.q1Name = first ? "Q131" : "Q132";
    f.q2Name = first ? "Q231" : "Q232";
    f.q1ToolTip = first ? "Enable eval board heaters for Q1" : nullptr;
    f.q2ToolTip = first ? "Enable eval board heaters for Q2" : nullptr;
    f.u3Name = first ? "U3_31" : "U3";
    f.u4Name = first ? "U4_31" : "U4";
    f.autoCfgName = first ? "AutoCFG31CHK" : "AutoCFG32CHK";
    f.autoCfgToolTip = first ? "Automatically configure switches when dropdown list changes." : nullptr;
    f.autoCfg = {ChipLeft, 45, 6855, 255};
    Builder b(f, first ? 0 : 22, first ? ModelLabel31 : ModelLabel32);
    b.model(first ? "XFC5231" : "XFC5232", r.modelTop);
    b.pinBeside(first ? "Pin 15" : "Pin 24", r.pwm1);
    b.pinBeside(first ? "Pin 9" : "Pin 14", r.tach);
    b.label(first ? "Pin 5" : "Pin 10",
            {ListLeft, r.pwm2List - ListHeight / 2 - LabelHeight, ListWidth, LabelHeight}, LabelStyle::Pin);
    if (first)
        b.pinAtEdge("PWM2/SMBALERT", r.pwm2Line);
    else
        b.pinAtEdge("5V", r.dummySupply);
    commonParts(b, f, r, pinOut);
    // The wiring to the THERM direction lists: into the middle list, branching to the others.
    const int dirLeft = 5580;
    const int dirColumn = 5490;
    const int dir0 = r.sub1 - 570;
    const int dir2 = r.sub1 + 570;
    b.line(first ? "Line26" : "Line27", ListRight, r.sub1, dirLeft, r.sub1);
    b.line(first ? "Line20" : "Line28", dirColumn, dir0, dirColumn, dir2);
    b.line(first ? "Line17" : "Line29", dirColumn, dir0, dirLeft, dir0);
    b.line(first ? "Line19" : "Line30", dirColumn, dir2, dirLeft, dir2);
    if (!first) {
        // The 5V pin to the dummy supply, and through switch 5 to the THERM circuit's line.
        constexpr int Tie = 4380;
        b.switched(Bank::U3, 3, r.dummySupply);
        b.box("5V Dummy Supply", r.dummySupply, SmallBoxWidth,
              600); // three lines: the THERM lists take the width
        b.line(nullptr, Tie, r.tach, Tie, r.dummySupply);
        b.toggle(Bank::U3, 5, Tie, (r.sub1 + r.dummySupply) / 2, true);
        b.junction(Tie, r.tach);
        b.junction(Tie, r.dummySupply);
    }
    return f;
}

FrameLayout secondWindowFrame(PinOut pinOut) {
    const bool first = pinOut == PinOut::First;
    const Rows& r = SecondRows;
    FrameLayout f;
    f.name = first ? "Frame31" : "Frame32";
    f.rect = {0, 0, 7695, 6615};
    f.chip = {ChipLeft, r.chipTop, ChipWidth, r.chipHeight};
    f.q1Name = first ? "Q131" : "Q132";
    f.q2Name = first ? "Q231" : "Q232";
    f.q1ToolTip = first ? "Enable eval board heaters for Q1" : nullptr;
    f.q2ToolTip = first ? "Enable eval board heaters for Q2" : nullptr;
    f.u3Name = first ? "U3_31" : "U3";
    f.u4Name = first ? "U4_31" : "U4";
    f.autoCfgName = first ? "AutoCFG31CHK" : "AutoCFG32CHK";
    f.autoCfgToolTip = first ? "Automatically configure switches when dropdown list changes." : nullptr;
    f.autoCfg = {3240, 45, 4320, 255};
    Builder b(f, first ? 0 : 22, first ? ModelLabel31 : ModelLabel32);
    b.model(first ? "XFC5245" : "XFC5246", r.modelTop);
    b.pinBeside(first ? "Pin 15" : "Pin 24", r.pwm1);
    b.pinBeside(first ? "Pin 9" : "Pin 14", r.tach);
    b.label(first ? "Pin 5" : "Pin 10",
            {ListLeft, r.pwm2List - ListHeight / 2 - LabelHeight, ListWidth, LabelHeight}, LabelStyle::Pin);
    if (first)
        b.pinAtEdge("PWM2/SMBALERT", r.pwm2Line);
    else
        b.pinAtEdge("2.5V/THERM", r.thermPin);
    b.pinAtEdge("PWM 1", r.pwm1Pin);
    b.pinAtEdge("PWM 3", r.pwm3Pin);
    commonParts(b, f, r, pinOut);
    // The low-frequency fan connections: PWM 2 hangs on the PWM 2 / SMBALERT line.
    b.switched(first ? Bank::U3 : Bank::U4, first ? 3 : 2, r.lowFreqPwm2, Junction);
    b.box("PWM2, low freq fan connect", r.lowFreqPwm2, WideBoxWidth);
    b.switched(first ? Bank::U3 : Bank::U4, first ? 4 : 3, r.pwm1Pin);
    b.box("PWM1, low freq fan connect", r.pwm1Pin, WideBoxWidth);
    b.switched(Bank::U3, first ? 5 : 6, r.pwm3Pin);
    b.box("PWM3, low freq fan connect", r.pwm3Pin, WideBoxWidth);
    if (!first) {
        b.switched(Bank::U3, 3, r.thermPin);
        b.box("5V Dummy Supply", r.thermPin, WideBoxWidth);
    }
    return f;
}

} // namespace

FrameLayout frameLayout(BoardWindowKind window, PinOut pinOut) {
    return window == BoardWindowKind::First ? firstWindowFrame(pinOut) : secondWindowFrame(pinOut);
}

WindowLayout windowLayout(BoardWindowKind window) {
    const bool first = window == BoardWindowKind::First;
    const Rows& r = first ? FirstRows : SecondRows;
    WindowLayout w;
    w.client = first ? TwipRect{0, 0, 7140, 5565} : TwipRect{0, 0, 7710, 6645};
    w.pwm1List = listRect(r.pwm1);
    w.tachList = listRect(r.tach);
    w.therm5vList = listRect(r.sub1);
    w.gpioPolList = listRect(r.sub2);
    w.pwm2List = listRect(r.pwm2List);
    w.thermDirFrame = first ? TwipRect{5580, r.sub1 - 982, 1500, 1740} : TwipRect{5640, 2040, 1500, 1740};
    w.refreshButton = first ? TwipRect{5880, 5220, 1215, 315} : TwipRect{6360, 6150, 1215, 375};
    // Under the THERM circuit's box, where the first window has its THERM direction lists.
    w.thermOptionPanel = {BoxLeft, 1620, 3060, 1080};
    return w;
}

} // namespace board
