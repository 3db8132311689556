/*
 * MicroRead takes the two bytes from the shared USB buffer only after a successful transfer;
 * heaterControl returns that copy without bus traffic.
 */
#include "board/microbytes.h"

#include "bus/chipstate.h"
#include "bus/usbcomms.h"

namespace board {

bool MicroRead() {
    bool failed = false;
    USBMicroRead(&failed);
    if (failed)
        return false;
    ChipState& c = Chip();
    c.HeaterControl[0] = c.USBBuffer[0];
    c.HeaterControl[1] = c.USBBuffer[1];
    return true;
}

MicroBytes heaterControl() {
    return {Chip().HeaterControl[0], Chip().HeaterControl[1]};
}

} // namespace board
