// Running a piece of a test as the user nobody: root may read and write any
// file, so what a coach's account meets (a read-only file, a file of another
// user) is tried in a child process that has given up root.
#pragma once

#include <QByteArray>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace tolvanix::test {

inline constexpr unsigned NobodyId = 65534;

// Runs `step` in a forked child, as nobody when `asNobody` is set and the
// test runs as root, and returns what the step returned, or a marker text
// when the child could not run it. (A child also keeps limits the step sets
// away from the test.)
inline QByteArray RunInChild(const std::function<QByteArray()>& step, bool asNobody = false)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return "<no pipe>";
    const pid_t child = ::fork();
    if (child < 0)
        return "<no fork>";
    if (child == 0) {
        ::close(channel[0]);
        QByteArray result = "<cannot become nobody>";
        if (!asNobody || ::geteuid() != 0 || (::setgid(NobodyId) == 0 && ::setuid(NobodyId) == 0))
            result = step();
        qsizetype done = 0;
        while (done < result.size()) {
            const ssize_t n =
                ::write(channel[1], result.constData() + done, std::size_t(result.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    QByteArray result;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        result.append(buffer, n);
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status))
        return "<child ended by a signal>";
    return result;
}

inline QByteArray RunAsNobody(const std::function<QByteArray()>& step)
{
    return RunInChild(step, true);
}

} // namespace tolvanix::test
