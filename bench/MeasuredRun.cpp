#include "MeasuredRun.h"

#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tolvanix::bench {

namespace {

// Starts the measured programs from a small process forked before the
// benchmarks fill their tables: a program started from this large process
// would count the memory of this one in its own peak (a child's peak includes
// what it shared with its parent before it ran its program).
class Launcher
{
public:
    Launcher()
    {
        int toLauncher[2];
        int fromLauncher[2];
        if (::pipe(toLauncher) != 0 || ::pipe(fromLauncher) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(toLauncher[1]);
            ::close(fromLauncher[0]);
            Serve(toLauncher[0], fromLauncher[1]);
            ::_exit(0);
        }
        ::close(toLauncher[0]);
        ::close(fromLauncher[1]);
        m_requests = toLauncher[1];
        m_answers = fromLauncher[0];
    }

    // The program's peak memory (resident set) in kilobytes, or -1 when it failed.
    long run(const std::vector<QByteArray>& argv) const
    {
        if (m_pid <= 0)
            return -1;
        QByteArray request;
        for (const QByteArray& arg : argv)
            request += arg + '\0';
        const auto size = static_cast<std::uint32_t>(request.size());
        long peak = -1;
        if (!WriteAll(m_requests, &size, sizeof size) || !WriteAll(m_requests, request.constData(), size) ||
            !ReadAll(m_answers, &peak, sizeof peak))
            return -1;
        return peak;
    }

private:
    static bool WriteAll(int fd, const void* data, std::size_t size)
    {
        const char* p = static_cast<const char*>(data);
        while (size > 0) {
            const ssize_t n = ::write(fd, p, size);
            if (n <= 0)
                return false;
            p += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }

    static bool ReadAll(int fd, void* data, std::size_t size)
    {
        char* p = static_cast<char*>(data);
        while (size > 0) {
            const ssize_t n = ::read(fd, p, size);
            if (n <= 0)
                return false;
            p += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }

    // The launcher's loop: one program per request, until the benchmark ends.
    static void Serve(int requests, int answers)
    {
        std::uint32_t size = 0;
        while (ReadAll(requests, &size, sizeof size)) {
            std::vector<char> text(size);
            if (!ReadAll(requests, text.data(), size))
                return;
            std::vector<char*> argv;
            for (std::size_t i = 0; i < size; i += std::strlen(text.data() + i) + 1)
                argv.push_back(text.data() + i);
            argv.push_back(nullptr);
            long peak = -1;
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            pid_t pid = 0;
            if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
                int status = 0;
                rusage usage{};
                if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0)
                    peak = usage.ru_maxrss;
            }
            posix_spawn_file_actions_destroy(&actions);
            if (!WriteAll(answers, &peak, sizeof peak))
                return;
        }
    }

    pid_t m_pid = -1;
    int m_requests = -1;
    int m_answers = -1;
};

// Made while the benchmark is still small: before main().
const Launcher g_launcher;

} // namespace

QString BinaryFolder()
{
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? QFileInfo(QString::fromLocal8Bit(path, n)).absolutePath() : QString();
}

long RunMeasured(const QString& program, const QStringList& args)
{
    std::vector<QByteArray> argv{QFile::encodeName(program)};
    for (const QString& arg : args)
        argv.push_back(QFile::encodeName(arg));
    return g_launcher.run(argv);
}

double Megabytes(long kilobytes)
{
    return static_cast<double>(kilobytes) / 1024.0;
}

} // namespace tolvanix::bench
