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

} // namespace tolvanix::cli
