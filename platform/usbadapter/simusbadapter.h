#pragma once

#include "platform/evalboard/evalboard.h"
#include "platform/usbadapter/usbfunctions.h"

namespace usbadapter {

// The adapter of the simulated board: decodes the three vendor requests.
//   0xDE register: value = device address; in: index = pointer; out: index = value*256 + pointer
//   0xDF switch:   value = switch address; out: index = value
//   0xDD micro:    in: two bytes; out: value = control byte 0, index = control byte 1
// Requests fail (status 1) until the firmware is loaded, as a real adapter does not answer then.
class SimUsbAdapter : public AdapterBackend {
public:
    explicit SimUsbAdapter(std::shared_ptr<evalboard::EvalBoard> board, bool needsFirmware = false);

    int16_t vendorRequest(int16_t request, int32_t value, int32_t index, int16_t direction, int16_t length,
                          uint8_t* buffer) override;
    int16_t loadFirmware(const QByteArray& image) override;

private:
    std::shared_ptr<evalboard::EvalBoard> m_board;
    bool m_needsFirmware;
};

} // namespace usbadapter
