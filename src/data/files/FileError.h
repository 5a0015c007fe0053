// A file operation that failed, as a value. message() is the German text that
// the application's default error report shows.
#pragma once

#include <QString>

namespace tolvanix::data {

struct FileError
{
    enum class Kind
    {
        OpenForReading, // "Datei %s kann nicht geöffnet werden. %s"
        Create,         // "Datei \"%s\" kann nicht erstellt werden. %s"
        Write,          // writing or committing the file failed part-way
        TooLarge,       // "Datei %s ist zu groß. %s" (size limit or memory)
        Exists,         // the target exists and may not be replaced
        Locked,         // another program kept the record file locked
    };

    Kind kind = Kind::OpenForReading;
    QString path;   // full path, native separators
    QString reason; // the system's reason, in German where known

    QString message() const;
};

} // namespace tolvanix::data
