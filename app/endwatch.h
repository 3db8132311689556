#pragma once

#include "platform/winui/programend.h"

#include <functional>
#include <memory>

// Watches for the program's end while a long procedure runs: an error box on the bus may end
// the program in the middle of it. The clean-up runs first; afterwards ended() tells the
// procedure to stop as if the program had gone.
class EndWatch {
public:
    explicit EndWatch(std::function<void()> cleanup = {})
        : m_ended(std::make_shared<bool>(false)),
          m_id(winui::addEndCleanup([ended = m_ended, cleanup = std::move(cleanup)] {
              *ended = true;
              if (cleanup)
                  cleanup();
          })) {}
    ~EndWatch() { winui::removeEndCleanup(m_id); }
    EndWatch(const EndWatch&) = delete;
    EndWatch& operator=(const EndWatch&) = delete;

    bool ended() const { return *m_ended; }

private:
    std::shared_ptr<bool> m_ended;
    int m_id;
};
