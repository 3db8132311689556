#pragma once

#include <QtGlobal>
#include <csignal>
#include <sys/resource.h>

// Lets the files this process writes grow to a given size only, as a full disk would: a write
// beyond it fails (the signal that would end the process is ignored meanwhile).
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        m_signalSet = sigaction(SIGXFSZ, &ignore, &m_oldAction) == 0;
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
