#include "ui/mainform/TimePicker.h"

#include "data/text/TypedDateTime.h"

namespace tolvanix::ui {

using namespace Qt::StringLiterals;

TimePicker::TimePicker(QWidget* parent) : TypedDateTimeEdit(parent)
{
    setDisplayFormat(u"HH:mm"_s);
}

QString TimePicker::RefusalText(const QString& text)
{
    return u"'%1' ist keine gültige Uhrzeit. Bitte als Stunden:Minuten eingeben, z. B. 09:30"_s.arg(text);
}

std::optional<QDateTime> TimePicker::readText(const QString& text, const QDateTime& current) const
{
    const std::optional<engine::TimeOfDay> time = data::ParseTypedTime(text.toStdString());
    if (!time)
        return std::nullopt;
    return QDateTime(current.date(), QTime(time->Hours, time->Minutes));
}

QString TimePicker::refusalText(const QString& text) const
{
    return RefusalText(text);
}

} // namespace tolvanix::ui
