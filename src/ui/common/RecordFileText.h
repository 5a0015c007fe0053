// "Datenbank: " and the record file's full path: the database editor's
// caption and the info box's last line tell the user where the records are.
#pragma once

#include <QString>

namespace tolvanix::ui {

QString DatabaseCaption(const QString& recordFilePath);

} // namespace tolvanix::ui
