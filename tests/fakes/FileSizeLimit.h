#pragma once

#include <QTest>

#ifdef Q_OS_WIN
// Windows has no limit of a process's file size: the cases of a full disk are skipped there.
#define KELVARO_NEEDS_FILE_SIZE_LIMIT()                                                                      \
    QSKIP("a full disk is simulated with RLIMIT_FSIZE, which Windows lacks")

namespace kelvaro {
// Never made: the test skipped before.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64) { }
};
} // namespace kelvaro
#else
#define KELVARO_NEEDS_FILE_SIZE_LIMIT() static_cast<void>(0)

#include <csignal>
#include <sys/resource.h>

namespace kelvaro {

// While it lives, writes that would make a file of this process larger than the limit fail (EFBIG),
// as they do on a full disk. A test that uses it starts with KELVARO_NEEDS_FILE_SIZE_LIMIT().
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace kelvaro
#endif
