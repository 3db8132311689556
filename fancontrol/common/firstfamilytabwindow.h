#pragma once

#include "fancontrol/common/afcgraph.h"
#include "fancontrol/common/afctabwindow.h"
#include "fancontrol/common/pwmsliders.h"
#include "fancontrol/common/temperaturesliders.h"

#include <QFont>
#include <functional>
#include <optional>

namespace fancontrol {

// The first family's windows with a graph per fan tab (the basic and the tabbed window): the graph
// and its sliders, each tab's dynamic Tmin box and fan behaviour list, their wiring, and the start
// of their load.
class FirstFamilyTabWindow : public AfcTabWindow {
    Q_OBJECT
public:
    ~FirstFamilyTabWindow() override;

    const AfcGraph& graph() const { return m_graph; }
    const GraphGeometry& graphGeometry() const override { return m_graph.geometry(); }
    double GetTrangeSlope(uint8_t index) const { return m_graph.GetTrangeSlope(index); }

protected:
    FirstFamilyTabWindow(const char* name, const Appearance& look, const AfcVariant& variant,
                         PwmSliders::Curves curves);

    // The sliders, the dynamic Tmin boxes, the fan tabs' choice (it reads the tab chosen) and the
    // readings.
    void connectTabControls();
    // The start of the load: back colours, the graph's geometry, the temperature coding, then each
    // output's fan behaviour forced.
    void openTabs(const std::array<int, 3>& behaviors);

    // The foot of a tab: its "Enable Dynamic tmin" box, and the "Fan Behavior:" caption (named
    // Label2_labelIndex, as wide as given) before the fan behaviour list, shown greyed.
    struct TabFoot {
        int labelIndex;
        int labelWidth;
        std::optional<QFont> listFont;
        QString listTip;
    };
    void buildTabFoot(int tab, TwipsCanvas* frame, const TabFoot& foot);

    AfcGraph m_graph;
    TemperatureSliders m_temperatureSliders;
    PwmSliders m_pwmSliders;
};

} // namespace fancontrol
