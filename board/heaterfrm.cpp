#include "board/heaterfrm.h"

#include "board/boarddrawing.h"
#include "board/heaterbytes.h"
#include "board/microbytes.h"
#include "bus/chipstate.h"
#include "platform/controlmodel/control.h"
#include "platform/controlmodel/controlhost.h"
#include "platform/controlmodel/propertybag.h"
#include "platform/winui/twips.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTimer>

namespace board {

using winui::twipsToPixels;

namespace {
constexpr char TextBoxProgId[] = "ZALTextBox05.ZALTXT";

// The frequency boxes as designed: decimal digits, "1", 7 nibbles.
cm::PropertyBag frequencySettings() {
    cm::PropertyBag bag;
    bag.write(QStringLiteral("NumberBase"), 2, 0);
    bag.write(QStringLiteral("Text"), QStringLiteral("1"), QStringLiteral("Text1"));
    bag.write(QStringLiteral("MaxNibbles"), 7, 2);
    return bag;
}
} // namespace

HeaterFRM::HeaterFRM() : ChipWindow(Name) {
    setWindowTitle(QStringLiteral("Heater Control"));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setFixedSize(twipsToPixels(3390), twipsToPixels(1530));
    constexpr const char* Captions[2] = {"Enable Heater 1", "Enable Heater 2"};
    for (int i = 0; i < 2; ++i) {
        auto* box = new QCheckBox(QLatin1String(Captions[i]), this);
        box->setObjectName(QStringLiteral("EnableHeaterCHK_%1").arg(i));
        box->setGeometry(pixelRect({120, 480 + i * 360, 2415, 255}));
        m_boxes[static_cast<size_t>(i)] = box;
        // Only the user's click switches the heaters; the load sets the boxes quietly.
        connect(box, &QCheckBox::clicked, this, [this, box, i](bool ticked) {
            if (closing())
                return;
            runGuarded([&] {
                // A click while an update waits on the bus comes with the next update.
                if (m_heaters.running()) {
                    m_heaters.again([this] { return boxStates(); });
                    return;
                }
                if (!runOnBus([&] { EnableHeaterCHK_Click(i); }))
                    box->setChecked(!ticked);
            });
        });
    }
    buildFrequencyControls();
    QTimer::singleShot(0, this, [this] { Form_Load(); });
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

bool HeaterFRM::event(QEvent* event) {
    // No maximise button on the frame the main window puts around it either.
    if (event->type() == QEvent::ParentChange) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && !sub->isVisible())
            sub->setWindowFlags(sub->windowFlags() & ~Qt::WindowMaximizeButtonHint);
    }
    return ChipWindow::event(event);
}

void HeaterFRM::showEvent(QShowEvent* event) {
    ChipWindow::showEvent(event);
    QWidget* f = frame();
    if (!m_placed && f != this) {
        m_placed = true;
        f->move(twipsToPixels(LeftTwips), twipsToPixels(TopTwips));
    }
}

void HeaterFRM::Form_Load() {
    runGuarded([this] {
        runOnBus([this] {
            if (!MicroRead() || closing())
                return;
            const uint8_t byte0 = Chip().HeaterControl[0];
            m_boxes[0]->setChecked(heaterQ1On(byte0));
            m_boxes[1]->setChecked(heaterQ2On(byte0));
        });
    });
    m_ready = true;
}

void HeaterFRM::EnableHeaterCHK_Click(int Index) {
    Q_UNUSED(Index); // either box switches both heaters
    m_heaters.run([this] { return boxStates(); });
}

std::pair<bool, bool> HeaterFRM::boxStates() const {
    return {m_boxes[0]->isChecked(), m_boxes[1]->isChecked()};
}

} // namespace board
