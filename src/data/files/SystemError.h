// The system's reason for a failed file operation, in German where known.
#pragma once

#include <QString>

namespace tolvanix::data::SystemError {

// The German text of an errno value; `fallback` (Qt's text) when the value is
// 0 or not known here.
QString Reason(int errnoValue, const QString& fallback);

// The absolute path with the platform's separators, as error texts show it.
QString NativeAbsolutePath(const QString& path);

} // namespace tolvanix::data::SystemError
