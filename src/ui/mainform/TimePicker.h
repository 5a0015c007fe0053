// The test-time picker: hours and minutes ("HH:mm"), stepped with the arrow
// keys or typed as a whole: 10:30, 9:30, 1030, or the hour alone (9). A text
// that is no time of day is reported when the picker is left, and the picker
// shows its previous time again.
#pragma once

#include "ui/common/TypedDateTimeEdit.h"

namespace tolvanix::ui {

class TimePicker : public TypedDateTimeEdit
{
    Q_OBJECT

public:
    explicit TimePicker(QWidget* parent = nullptr);

    // The report for a text that is not a time of day.
    static QString RefusalText(const QString& text);

protected:
    std::optional<QDateTime> readText(const QString& text, const QDateTime& current) const override;
    QString refusalText(const QString& text) const override;
};

} // namespace tolvanix::ui
