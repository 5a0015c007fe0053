// Stops a process the moment it creates a file in a folder: a signal sent
// then reaches it while that file (a temporary file of a save) exists, however
// short its life. The watch is set up before the process starts.
#pragma once

#include <QFile>
#include <QString>
#include <csignal>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace tolvanix::test {

class CreationWatch
{
public:
    explicit CreationWatch(const QString& folder) : m_fd(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK))
    {
        if (m_fd >= 0)
            ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_CREATE);
    }
    ~CreationWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CreationWatch(const CreationWatch&) = delete;
    CreationWatch& operator=(const CreationWatch&) = delete;

    // Waits for a file whose name starts with `prefix` and stops `pid` at
    // once (SIGSTOP); the file's name, or an empty text when none came.
    QString stopAtCreation(pid_t pid, const QString& prefix, int timeoutMs)
    {
        const QByteArray wanted = QFile::encodeName(prefix);
        alignas(inotify_event) char buffer[8192];
        pollfd watch{m_fd, POLLIN, 0};
        while (::poll(&watch, 1, timeoutMs) > 0) {
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                const QByteArray name(event->len > 0 ? event->name : "");
                if (name.startsWith(wanted)) {
                    ::kill(pid, SIGSTOP);
                    return QFile::decodeName(name);
                }
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return {};
    }

private:
    int m_fd;
};

} // namespace tolvanix::test
