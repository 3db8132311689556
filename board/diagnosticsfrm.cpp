/*
 * Shows the state of the board's supplies and of the link to the chip in five labels within two
 * framed groups. The constructor lays the labels out, and loading fills them from the shared chip
 * state. Only the supply status needs a read of its own, from the microcontroller, and that is
 * made over USB alone.
 */
#include "board/diagnosticsfrm.h"

#include "board/boarddrawing.h"
#include "board/heaterbytes.h"
#include "board/microbytes.h"
#include "bus/chipstate.h"
#include "platform/winui/twips.h"

#include <QGroupBox>
#include <QLabel>

namespace board {

using winui::twipsToPixels;

namespace {

QGroupBox* makeFrame(QWidget* parent, const char* name, const char* caption, TwipRect place) {
    auto* frame = new QGroupBox(QLatin1String(caption), parent);
    frame->setObjectName(QLatin1String(name));
    frame->setGeometry(pixelRect(place));
    // The group's children inherit this font, so makeLabel has to take the bold off again.
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    frame->setFont(bold);
    return frame;
}

// The place is relative to the group box, not the window. Heights here are 255 twips except for
// the communications label with 495, so that label alone passes the limit of 300 and wraps.
QLabel* makeLabel(QWidget* frame, const char* name, const char* caption, TwipRect place,
                  const char* toolTip) {
    auto* label = new QLabel(QLatin1String(caption), frame);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(pixelRect(place));
    label->setFrameShape(QFrame::Box);
    label->setToolTip(QLatin1String(toolTip));
    // The frame's caption is bold; the labels are not.
    QFont plain = label->font();
    plain.setBold(false);
    label->setFont(plain);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Only a label of two lines' height wraps; the others keep their text on one line.
    label->setWordWrap(place.height > 300);
    return label;
}

// An empty string stands for no identified model; Form_Load then keeps the label's design text.
QString modelText() {
    const std::optional<ChipModel> model = Chip().model();
    return model ? modelName(*model) + QLatin1String(" device present.") : QString();
}

} // namespace

DiagnosticsFRM::DiagnosticsFRM() : ChipWindow(Name) {
    setWindowTitle(QStringLiteral("Board Diagnostics"));
    FrameOptions frameOptions;
    frameOptions.placeTwips = QPoint(LeftTwips, TopTwips);
    setFrameOptions(frameOptions);
    setFixedSize(twipsToPixels(WidthTwips), twipsToPixels(HeightTwips));
    QGroupBox* power = makeFrame(this, "Frame1", "Power Supply", {0, 120, 4575, 735});
    // Both supply labels start empty and stay so until a microcontroller read succeeds.
    m_supply12 = makeLabel(power, "L12VSupplyLBL", "", {120, 360, 2055, 255}, "12V Supply status.");
    m_supply5 = makeLabel(power, "L5VSupplyLBL", "", {2280, 360, 2055, 255}, "5V Supply status.");
    QGroupBox* comms = makeFrame(this, "Frame2", "Communications", {0, 960, 4575, 1575});
    m_deviceType =
        makeLabel(comms, "DeviceTypeLBL", "Device type", {120, 240, 4335, 255}, "Device information.");
    m_deviceAddress =
        makeLabel(comms, "DeviceAddressLBL", "Device address", {120, 600, 4335, 255}, "Device Address.");
    m_commsType = makeLabel(comms, "CommsTypeLBL", "Communications type", {120, 960, 4335, 495},
                            "How the evaluation software is communicating with the XFC52XX.");
}

void DiagnosticsFRM::loadFromChip() {
    Form_Load();
}

void DiagnosticsFRM::Form_Load() {
    if (const QString model = modelText(); !model.isEmpty())
        m_deviceType->setText(model);
    // Only the digits are put in upper case, so the prefix keeps its small x: address 0x2e shows
    // as 0x2E. The number is not padded.
    m_deviceAddress->setText(QStringLiteral("Device Address: 0x") +
                             QString::number(Chip().DeviceAddress, 16).toUpper());
    // On the system SMBus no supply read is tried, and the supply labels are left as they are.
    if (Chip().CommsType == ChipState::CommsUSB) {
        RefreshSupplyStatus();
        m_commsType->setText(QStringLiteral("Communicating via USB"));
    } else {
        m_commsType->setText(QStringLiteral("Communicating via system SMBus."));
    }
}

void DiagnosticsFRM::RefreshSupplyStatus() {
    // A read that did not reach the microcontroller tells nothing about the supplies.
    if (!MicroRead())
        return;
    // Taken only after a successful MicroRead. It is the same byte from which the board windows
    // take their heater states.
    const uint8_t byte0 = Chip().HeaterControl[0];
    m_supply12->setText(supply12VText(byte0));
    m_supply5->setText(supply5VText(byte0));
}

} // namespace board
