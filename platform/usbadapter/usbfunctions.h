#pragma once

#include <QByteArray>
#include <cstdint>
#include <memory>

namespace usbadapter {

// What stands behind the adapter library: the simulated board, or nothing.
class AdapterBackend {
public:
    virtual ~AdapterBackend() = default;
    // Moves `length` bytes into `buffer` (direction 1) or sends the request (direction 0);
    // gives 0 for success.
    virtual int16_t vendorRequest(int16_t request, int32_t value, int32_t index, int16_t direction,
                                  int16_t length, uint8_t* buffer) = 0;
    // Takes a verified firmware image; gives non-zero when the adapter runs it.
    virtual int16_t loadFirmware(const QByteArray& image) = 0;
};

} // namespace usbadapter

// The adapter library. With no backend installed the library is "missing": a vendor request
// raises an error, and a firmware load gives 0 (USB not available).
class USBFunctions {
public:
    static constexpr int16_t RequestMicro = 0xDD;
    static constexpr int16_t RequestRegister = 0xDE;
    static constexpr int16_t RequestSwitch = 0xDF;
    static constexpr int MaxPathBytes = 512;

    static int16_t VendorIORequest(int16_t request, int32_t value, int32_t index, int16_t direction,
                                   int16_t length, uint8_t* buffer);
    // The path is a zero-terminated string in the local 8-bit encoding. Only a file inside the
    // program folder that is a well-formed Intel HEX image is handed to the adapter.
    static int16_t LoadFirmWare(const char* path);

    static void setBackend(std::shared_ptr<usbadapter::AdapterBackend> backend);
    static usbadapter::AdapterBackend* backend();
};
