// A date field: the date typed the German way (15.03.2003, 15.3.2003,
// 1.3.03, 15032003) or picked from the calendar pop-up, shown as
// day.month.year. The field keeps a time of day of its own, which typing or
// picking a date leaves as it is.
#pragma once

#include "ui/common/TypedDateTimeEdit.h"

namespace tolvanix::ui {

class DateField : public TypedDateTimeEdit
{
    Q_OBJECT

public:
    explicit DateField(QWidget* parent = nullptr);

    // The report for a text that is not a date.
    static QString RefusalText(const QString& text);

protected:
    std::optional<QDateTime> readText(const QString& text, const QDateTime& current) const override;
    QString refusalText(const QString& text) const override;
};

} // namespace tolvanix::ui
