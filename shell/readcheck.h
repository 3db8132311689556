#pragma once

#include "bus/transfers.h"

#include <optional>
#include <type_traits>
#include <utility>

namespace shell {

// Tells whether a read failed or was cancelled since the check was made, also where the routine
// that read (a feature class's Get side) gave 0 for it. What a failed read gave is never shown
// as current, written back or used to build a write.
class ReadCheck {
public:
    ReadCheck() : m_mark(ReadFailures()) {}
    bool failed() const { return ReadFailures() != m_mark; }
    bool ok() const { return !failed(); }

private:
    unsigned m_mark;
};

// The value a read gives, or none when any read inside it failed.
template <class F> auto readOrNone(F&& read) -> std::optional<std::decay_t<std::invoke_result_t<F>>> {
    const ReadCheck check;
    auto value = std::forward<F>(read)();
    if (check.failed())
        return std::nullopt;
    return value;
}

} // namespace shell
