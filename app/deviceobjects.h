#pragma once

// Gives the global fan, temperature and voltage objects their registers and scales once the chip
// model is known, and refreshes the temperature coding from the chip. Errors are ignored.
void InitialiseDeviceObjects();
