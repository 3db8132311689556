#pragma once

#include <QtGlobal>
#include <csignal>
#include <sys/resource.h>

// Lets the files this process writes grow to a given size only, as `ulimit -f` does: a write
// beyond it raises SIGXFSZ. The signal is set to its default action meanwhile, which ends the
// process, so the writer under test must keep going by itself (and then sees its write fail, as
// on a full disk).
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes) {
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        m_signalSet = sigaction(SIGXFSZ, &fallback, &m_oldAction) == 0;
        if (getrlimit(RLIMIT_FSIZE, &m_old) != 0)
            return;
        rlimit limit = m_old;
        limit.rlim_cur = static_cast<rlim_t>(bytes);
        m_set = m_signalSet && setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        if (m_set)
            setrlimit(RLIMIT_FSIZE, &m_old);
        if (m_signalSet)
            sigaction(SIGXFSZ, &m_oldAction, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool inForce() const { return m_set; }

private:
    rlimit m_old{};
    struct sigaction m_oldAction {};
    bool m_signalSet = false;
    bool m_set = false;
};
