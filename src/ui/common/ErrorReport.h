// The application's default error report: a modal error box with the fault's
// text, a full stop added when the text ends in a character above '.'
// (a letter or a digit, say). The program goes on afterwards.
#pragma once

#include <QString>
#include <exception>

class QWidget;

namespace tolvanix::ui {

QString ErrorReportText(const QString& faultText);
void ReportError(const QString& faultText, QWidget* parent = nullptr);

// A failure caught where work was started (BackgroundWork), in German: a
// lack of memory, a table row too long, another fault's own text.
QString FailureText(const std::exception_ptr& failure);
void ReportFailure(const std::exception_ptr& failure, QWidget* parent = nullptr);

} // namespace tolvanix::ui
