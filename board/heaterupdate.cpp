#include "board/heaterupdate.h"

#include "board/heaterbytes.h"
#include "board/microbytes.h"
#include "bus/transfers.h"
#include "bus/usbcomms.h"
#include "shell/pollingpause.h"

#include <optional>

namespace board {

void HeaterUpdate::run(States states) {
    m_states = std::move(states);
    m_running = true;
    struct Done {
        bool& running;
        ~Done() { running = false; }
    } done{m_running};
    do {
        m_again = false;
        updateOnce();
    } while (m_again && !m_closing());
}

void HeaterUpdate::again(States states) {
    m_states = std::move(states);
    m_again = true;
}

void HeaterUpdate::updateOnce() {
    Delay(0.02);
    if (m_closing())
        return;
    std::optional<PollingPause> pause;
    if (m_pausesPolling)
        pause.emplace();
    const bool read = MicroRead();
    if (!read || m_closing())
        return;
    const auto [q1, q2] = m_states();
    const MicroBytes out = heaterUpdateBytes(heaterControl(), q1, q2);
    int byte0 = out.byte0;
    int byte1 = out.byte1;
    USBMicroWrite(byte0, byte1);
}

} // namespace board
