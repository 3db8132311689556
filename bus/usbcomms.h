#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

// The USB adapter's vendor requests: chip registers (0xDE), the board's switches (0xDF) and the
// board microcontroller's two bytes (0xDD). `failed`, when given, tells the caller that the
// request did not do its work even where the routine gives 0.

int USBReadByte(int address, int pointer, bool* failed = nullptr);
int USBWriteByte(int address, int pointer, int value, bool* failed = nullptr);
int USBReceiveByte(int address, bool* failed = nullptr);
// Writes a switch and reads it back, rewriting up to ten times until it holds the value.
int USBSendByte(int address, int value, bool* failed = nullptr);
// Leaves the microcontroller's bytes in USBBuffer(0) and USBBuffer(1); gives 0.
int USBMicroRead(bool* failed = nullptr);
int USBMicroWrite(int& controlByte0, int& controlByte1, bool* failed = nullptr);

// Hands the adapter its firmware file from the program folder; 0 means USB is not available.
int LoadUSBFirmware();
QString FirmwarePath();

// Asks the user about a failed adapter request. True when the user chose to end the program.
// While one box is open, a further failure takes the Cancel answer without a second box.
bool ReportVendorRequestError();

// An adapter request that failed: a chip register or a switch.
struct FailedRequest {
    enum Kind { Register, Switch } kind = Register;
    int address = 0;
    int pointer = 0;
    bool operator==(const FailedRequest&) const = default;
};
// Notes an adapter request that failed (the adapter routines do).
void recordFailure(const FailedRequest& request);

// For a reader that polls or runs on a timer: the adapter's box comes once per run of failures
// of one request, rather than after every failed transfer. A poll runs with the box held back;
// then, if a request failed that was not failing in the previous poll, the user is asked once:
// OK ends the program, Cancel calls `cancelled` (the reader's own Stop, where it has one) and
// otherwise lets the reader retry quietly. A poll without failure ends the run, so the next
// failure asks again. Errors the poll raises pass through.
class PollFailures {
public:
    enum class Answer { None, Quiet, Cancel, End };
    using Cancelled = std::function<void()>;

    template <class F> Answer run(F&& poll, const Cancelled& cancelled = {});

private:
    static unsigned mark();
    Answer settle(unsigned before, const Cancelled& cancelled);

    std::optional<FailedRequest> m_failing;
};

// While one is in force, a failed adapter request shows no box and takes the Cancel answer: the
// caller, which learns of the failure through `failed`, decides whether to ask the user. Nests.
class QuietVendorErrors {
public:
    QuietVendorErrors();
    ~QuietVendorErrors();
    QuietVendorErrors(const QuietVendorErrors&) = delete;
    QuietVendorErrors& operator=(const QuietVendorErrors&) = delete;
    static bool active();
};

template <class F> PollFailures::Answer PollFailures::run(F&& poll, const Cancelled& cancelled) {
    const unsigned before = mark();
    {
        QuietVendorErrors quiet;
        std::forward<F>(poll)();
    }
    return settle(before, cancelled);
}
