#include "ui/common/RecordFileText.h"

#include <QDir>

namespace tolvanix::ui {

QString DatabaseCaption(const QString& recordFilePath)
{
    return QStringLiteral("Datenbank: ") + QDir::toNativeSeparators(recordFilePath);
}

} // namespace tolvanix::ui
