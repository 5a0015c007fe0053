// UTF-8 output of tolvanix-cli, independent of the machine's locale.
#pragma once

#include <QString>
#include <cstdio>

namespace tolvanix::cli {

inline void PrintTo(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

inline void Out(const QString& text)
{
    PrintTo(stdout, text);
}
inline void Err(const QString& text)
{
    PrintTo(stderr, text);
}

// A usage error of a sub-command: the reason, its usage lines and where to
// read more, on standard error; returns the exit status 2.
inline int UsageError(const QString& message, const char* usage, const char* command)
{
    Err(message + u'\n' + QString::fromUtf8(usage) +
        QStringLiteral("Mehr dazu: tolvanix-cli %1 --help\n").arg(QLatin1StringView(command)));
    return 2;
}

} // namespace tolvanix::cli
