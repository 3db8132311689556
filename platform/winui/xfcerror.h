#pragma once

#include <QString>
#include <stdexcept>

// A run-time error with a number and a description, as the program's message boxes show them
// ("Error:", number, ", ", description). Bus failures and values that do not fit a byte raise it.
class XfcError : public std::runtime_error {
public:
    XfcError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), m_number(number), m_description(description) {}

    int number() const noexcept { return m_number; }
    QString description() const { return m_description; }

private:
    int m_number;
    QString m_description;
};

namespace xfcerr {
// Numbers of the errors the program raises itself.
constexpr int Overflow = 6;            // a value does not fit its type
constexpr int SubscriptOutOfRange = 9; // an index outside its range
constexpr int BadFileNameOrNumber = 52;
constexpr int FileNotFound = 53;
constexpr int PathNotFound = 76;
constexpr int CannotCreateObject = 429; // an outside component could not be created
constexpr int DllLoadError = 48;        // an outside library is missing
constexpr int InvalidProcedureCall = 5;
constexpr int CancelError = 32755;               // a dialog was cancelled
constexpr int SMBusNoDevice = -2147220992;       // no device acknowledged its address (0x80040200)
constexpr int SMBusTransferFailed = -2147220991; // 0x80040201
constexpr int UsbRequestFailed = -2147220990;    // 0x80040202
} // namespace xfcerr
