#pragma once

#include "board/heaterbytes.h"

namespace board {

// The microcontroller read every board window uses: the two bytes go into HeaterControl right
// after the transfer. A read that failed (or could not reach the board) leaves HeaterControl as
// it was and gives false.
bool MicroRead();

// The program's copy of the two bytes as last read.
MicroBytes heaterControl();

} // namespace board
