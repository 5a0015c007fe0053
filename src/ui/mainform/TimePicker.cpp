#include "ui/mainform/TimePicker.h"

#include "ui/common/ErrorReport.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>

namespace tolvanix::ui {

using namespace Qt::StringLiterals;

TimePicker::TimePicker(QWidget* parent) : QDateTimeEdit(parent)
{
    setDisplayFormat(u"HH:mm"_s);
}

std::optional<QTime> TimePicker::ReadTypedTime(const QString& text)
{
    static const QRegularExpression pattern(u"^\\s*(\\d{1,2})(?::(\\d{1,2})(?::(\\d{1,2}))?)?\\s*$"_s);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int hours = match.captured(1).toInt();
    const int minutes = match.captured(2).isEmpty() ? 0 : match.captured(2).toInt();
    const int seconds = match.captured(3).isEmpty() ? 0 : match.captured(3).toInt();
    if (hours > 23 || minutes > 59 || seconds > 59)
        return std::nullopt;
    return QTime(hours, minutes, seconds);
}

QString TimePicker::InvalidTimeText(const QString& text)
{
    return u"'%1' ist keine gültige Uhrzeit"_s.arg(text);
}

QValidator::State TimePicker::validate(QString& input, int& pos) const
{
    // The base may rewrite the text while checking it; free text is left as typed.
    QString copy = input;
    int copyPos = pos;
    const QValidator::State state = QDateTimeEdit::validate(copy, copyPos);
    if (state == QValidator::Acceptable && copy == input)
        return state;
    return QValidator::Intermediate;
}

void TimePicker::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        takeTypedText();
    QDateTimeEdit::keyPressEvent(event);
}

void TimePicker::focusOutEvent(QFocusEvent* event)
{
    takeTypedText();
    QDateTimeEdit::focusOutEvent(event);
}

void TimePicker::takeTypedText()
{
    const QString typed = lineEdit()->text();
    if (typed == textFromDateTime(dateTime()))
        return;
    if (const std::optional<QTime> time = ReadTypedTime(typed)) {
        setTime(*time);
        return;
    }
    setTime(time()); // shows the previous time again
    // Reported once the key or focus event is over, not from inside it.
    QPointer<QWidget> window = this->window();
    QMetaObject::invokeMethod(
        this, [typed, window] { ReportError(InvalidTimeText(typed), window.data()); }, Qt::QueuedConnection);
}

} // namespace tolvanix::ui
