// The test-time picker: hours and minutes ("HH:mm") that can be stepped as
// usual or typed as free text ("9:30", "09:30"). Text that is no time of day
// goes to the default error report when editing ends; the picker then shows
// its previous time again.
#pragma once

#include <QDateTimeEdit>
#include <optional>

namespace tolvanix::ui {

class TimePicker : public QDateTimeEdit
{
    Q_OBJECT

public:
    explicit TimePicker(QWidget* parent = nullptr);

    // Hours, optionally minutes and seconds, separated by colons, blanks around.
    static std::optional<QTime> ReadTypedTime(const QString& text);
    static QString InvalidTimeText(const QString& text);

    QValidator::State validate(QString& input, int& pos) const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void takeTypedText();
};

} // namespace tolvanix::ui
