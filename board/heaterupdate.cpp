/*
 * Carries out one heater change as wait, read, modify and write. The pause object lives until run
 * returns, so early exits end it too.
 */
#include "board/heaterupdate.h"

#include "board/heaterbytes.h"
#include "board/microbytes.h"
#include "bus/transfers.h"
#include "bus/usbcomms.h"
#include "shell/pollingpause.h"

namespace board {

std::optional<std::pair<bool, bool>> HeaterUpdate::run(const States& states) const {
    Delay(0.02);
    std::optional<PollingPause> pause;
    if (m_pausesPolling)
        pause.emplace();
    if (!MicroRead())
        return std::nullopt;
    const auto [q1, q2] = states();
    // Example: 0x0D and 0x01 read, only Q2 wanted, gives 0x0E and 0x31.
    const MicroBytes out = heaterUpdateBytes(heaterControl(), q1, q2);
    int byte0 = out.byte0;
    int byte1 = out.byte1;
    bool failed = false;
    USBMicroWrite(byte0, byte1, &failed);
    if (failed)
        return std::nullopt;
    return std::pair{q1, q2};
}

} // namespace board
