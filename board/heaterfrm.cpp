/*
 * Shows two heater check boxes and passes their clicks to the board. Loading reads the
 * microcontroller and sets the boxes from its byte 0; a click hands HeaterUpdate a function that
 * reads both boxes. Both paths end in showStates, which also records the pair in m_shown, the
 * state to fall back on when an update gives no result.
 */
#include "board/heaterfrm.h"

#include "board/boarddrawing.h"
#include "board/heaterbytes.h"
#include "board/microbytes.h"
#include "bus/chipstate.h"
#include "platform/controlmodel/control.h"
#include "platform/controlmodel/controlhost.h"
#include "platform/controlmodel/propertybag.h"
#include "platform/winui/indexedname.h"
#include "platform/winui/twips.h"

#include <QCheckBox>
#include <QLabel>

namespace board {

using winui::twipsToPixels;

namespace {
constexpr char TextBoxProgId[] = "ZALTextBox05.ZALTXT";

// The frequency boxes as designed: decimal digits, "1", 7 nibbles.
cm::PropertyBag frequencySettings() {
    // Both hidden text boxes are created from this one set of values.
    cm::PropertyBag bag;
    bag.write(QStringLiteral("NumberBase"), 2, 0);
    bag.write(QStringLiteral("Text"), QStringLiteral("1"), QStringLiteral("Text1"));
    bag.write(QStringLiteral("MaxNibbles"), 7, 2);
    return bag;
}
} // namespace

HeaterFRM::HeaterFRM() : ChipWindow(Name) {
    setWindowTitle(QStringLiteral("Heater Control"));
    FrameOptions frameOptions;
    frameOptions.placeTwips = QPoint(LeftTwips, TopTwips);
    setFrameOptions(frameOptions);
    setFixedSize(twipsToPixels(3390), twipsToPixels(1530));
    constexpr const char* Captions[2] = {"Enable Heater 1", "Enable Heater 2"};
    for (int i = 0; i < 2; ++i) {
        auto* box = new QCheckBox(QLatin1String(Captions[i]), this);
        box->setObjectName(winui::indexedName("EnableHeaterCHK", i));
        // Box 0 sits at 480 twips and box 1 at 480 + 360 = 840, the same rows as the two hidden
        // frequency boxes.
        box->setGeometry(pixelRect({120, 480 + i * 360, 2415, 255}));
        m_boxes[static_cast<size_t>(i)] = box;
        // Only the user's click switches the heaters; the load sets the boxes quietly.
        onBusEvent(box, &QCheckBox::clicked, [this, i] { EnableHeaterCHK_Click(i); });
    }
    buildFrequencyControls();
}

// Designed for a heater frequency that the board never offered: hidden, and nothing uses them.
void HeaterFRM::buildFrequencyControls() {
    auto* caption = new QLabel(QStringLiteral("Frequency (Hz)"), this);
    caption->setObjectName(QStringLiteral("Label1_1"));
    caption->setAlignment(Qt::AlignCenter);
    caption->setGeometry(pixelRect({1560, 240, 1935, 255}));
    caption->hide();
    auto* host = new cm::ControlHost(this);
    const cm::PropertyBag settings = frequencySettings();
    for (const auto& [name, top] : {std::pair{"FreqTXT", 480}, std::pair{"ZALTXT1", 840}}) {
        cm::Control* box = host->createControl(QLatin1String(TextBoxProgId), QLatin1String(name), &settings);
        box->setPlacement(1920, top, 1095, 255);
        box->hide();
    }
}

void HeaterFRM::loadFromChip() {
    Form_Load();
}

// After a failed read the boxes and m_shown stay as they were, which in a newly built window means
// both heaters off.
void HeaterFRM::Form_Load() {
    if (!MicroRead())
        return;
    const uint8_t byte0 = Chip().HeaterControl[0];
    showStates({heaterQ1On(byte0), heaterQ2On(byte0)});
}

// Example: m_shown is {true, false} and the user ticks box 1. If the update succeeds, {true, true}
// is shown and remembered; if it gives no result, m_shown is put back and box 1 loses its tick.
void HeaterFRM::EnableHeaterCHK_Click(int Index) {
    Q_UNUSED(Index); // either box switches both heaters
    // Heaters that were not switched show their states as before.
    showStates(m_heaters.run([this] { return boxStates(); }).value_or(m_shown));
}

std::pair<bool, bool> HeaterFRM::boxStates() const {
    return {m_boxes[0]->isChecked(), m_boxes[1]->isChecked()};
}

// setChecked does not raise clicked, so setting the boxes here cannot start another update.
void HeaterFRM::showStates(std::pair<bool, bool> states) {
    m_shown = states;
    m_boxes[0]->setChecked(states.first);
    m_boxes[1]->setChecked(states.second);
}

} // namespace board
