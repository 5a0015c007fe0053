// A program that holds a record file's lock until it is killed, as a second
// Tolvanix would while it saves (a forked child that names itself as the
// program does). Killed, it leaves its lock file behind, as a crash would.
#pragma once

#include <QCoreApplication>
#include <QLockFile>
#include <QString>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace tolvanix::test {

class LockHolder
{
public:
    explicit LockHolder(const QString& lockPath)
    {
        int channel[2];
        if (::pipe(channel) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(channel[0]);
            QCoreApplication::setApplicationName(QStringLiteral("Tolvanix"));
            QLockFile lock(lockPath);
            const char state = lock.tryLock(0) ? '1' : '0';
            if (::write(channel[1], &state, 1) != 1)
                ::_exit(1);
            for (;;)
                ::pause();
        }
        ::close(channel[1]);
        char state = 0;
        m_locked = ::read(channel[0], &state, 1) == 1 && state == '1';
        ::close(channel[0]);
    }
    ~LockHolder() { kill(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool locked() const { return m_locked; }
    // Ends the holder without its unlocking: the lock file stays behind.
    void kill()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

private:
    pid_t m_pid = -1;
    bool m_locked = false;
};

} // namespace tolvanix::test
