// The application's default error report: a modal error box with the fault's
// text, a full stop added when the text ends in a character above '.'
// (a letter or a digit, say). The program goes on afterwards.
#pragma once

#include <QString>

class QWidget;

namespace tolvanix::ui {

QString ErrorReportText(const QString& faultText);
void ReportError(const QString& faultText, QWidget* parent = nullptr);

} // namespace tolvanix::ui
