#pragma once

#include <csignal>
#include <sys/resource.h>

// While it lives, files of this process cannot grow past a few bytes, as on a full disk: writes
// beyond that fail. It works for root too, unlike permissions.
class FullFileSystem
{
public:
    explicit FullFileSystem(rlim_t bytes = 8)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullFileSystem()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FullFileSystem(const FullFileSystem&) = delete;
    FullFileSystem& operator=(const FullFileSystem&) = delete;

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
};
