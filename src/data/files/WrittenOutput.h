// Checks for writers that do not report a failed write themselves, such as
// Qt's PDF engine, which goes on when the disk is full and leaves a cut file:
// their output is looked at before it replaces a good file.
#pragma once

#include <QIODevice>
#include <QString>
#include <optional>

namespace tolvanix::data {

// Passes what is written on to `target` and notes the first write that the
// target did not take whole, with its reason.
class CheckedWriting : public QIODevice
{
public:
    explicit CheckedWriting(QIODevice& target);

    // The reason of the first failed write; nothing when every byte was taken.
    std::optional<QString> failure() const { return m_failure; }
    // The bytes the target took.
    qint64 written() const { return m_written; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    QIODevice& m_target;
    std::optional<QString> m_failure;
    qint64 m_written = 0;
};

// Whether the PDF file at `path` is whole: it ends with its trailer, and its
// cross-reference table lies where the trailer says, which it does only when
// every byte before it reached the file. The reason when it is not.
std::optional<QString> IncompletePdfReason(const QString& path);

} // namespace tolvanix::data
