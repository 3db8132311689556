/*
 * Stands in for a USB adapter by turning each vendor request into one call on the shared simulated
 * board. The request number picks the target, the direction picks read or write, and the board's
 * status becomes 0 or 1. When firmware is required, loadFirmware has to set the board's flag
 * before requests get through.
 */
#include "platform/usbadapter/simusbadapter.h"

namespace usbadapter {

using evalboard::EvalBoard;

SimUsbAdapter::SimUsbAdapter(std::shared_ptr<EvalBoard> board, bool needsFirmware)
    : m_board(std::move(board)), m_needsFirmware(needsFirmware) {}

int16_t SimUsbAdapter::vendorRequest(int16_t request, int32_t value, int32_t index, int16_t direction,
                                     int16_t length, uint8_t* buffer) {
    constexpr int16_t Ok = 0;
    constexpr int16_t Failed = 1;
    if (m_needsFirmware && !m_board->firmwareLoaded())
        return Failed;
    const bool in = direction == 1;
    // Checked once for the read branches, which store at least one byte in the buffer.
    if (in && (!buffer || length < 1))
        return Failed;
    // Only Failed maps to 1; NoDevice counts as success here, unlike on the SMBus path, where it
    // raises an error.
    const auto ok = [](EvalBoard::Status s) { return s == EvalBoard::Status::Failed ? Failed : Ok; };
    switch (static_cast<uint16_t>(request)) {
    case 0xDE:
        if (in) {
            uint8_t v = 0;
            const auto s = m_board->chipRead(EvalBoard::Medium::Usb, static_cast<uint8_t>(value & 0xFF),
                                             static_cast<uint8_t>(index & 0xFF), v);
            if (s != EvalBoard::Status::Failed)
                buffer[0] = v;
            return ok(s);
        }
        // The low byte of index is the pointer and the next one the data: index 0x1234 writes 0x12
        // to pointer 0x34.
        return ok(m_board->chipWrite(EvalBoard::Medium::Usb, static_cast<uint8_t>(value & 0xFF),
                                     static_cast<uint8_t>(index & 0xFF),
                                     static_cast<uint8_t>((index >> 8) & 0xFF)));
    case 0xDF:
        if (in) {
            uint8_t v = 0;
            const auto s = m_board->switchRead(static_cast<uint8_t>(value & 0xFF), v);
            if (s != EvalBoard::Status::Failed)
                buffer[0] = v;
            return ok(s);
        }
        return ok(
            m_board->switchWrite(static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(index & 0xFF)));
    case 0xDD:
        if (in) {
            // This read fills two bytes, so the general minimum of one is not enough.
            if (length < 2)
                return Failed;
            std::array<uint8_t, 2> bytes{};
            const auto s = m_board->microRead(bytes);
            if (s != EvalBoard::Status::Failed) {
                buffer[0] = bytes[0];
                buffer[1] = bytes[1];
            }
            return ok(s);
        }
        return ok(
            m_board->microWrite(static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(index & 0xFF)));
    default:
        return Failed;
    }
}

// The image's content is not used; the call marks the board as loaded and gives 1, the non-zero
// result that means the adapter runs it.
int16_t SimUsbAdapter::loadFirmware(const QByteArray&) {
    m_board->setFirmwareLoaded(true);
    return 1;
}

} // namespace usbadapter
