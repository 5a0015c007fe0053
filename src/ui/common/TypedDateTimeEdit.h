// A date or time field that reads what the user types as a whole text, the
// way a line edit does, instead of stepping through day, month and year
// sections: typing over a selection (Ctrl+A, or the first section as after
// Tab) replaces the whole value. The text is read when the field is left,
// on Return and before the value is used (takeTypedText). A text that is not
// a value of the field is reported and the previous value shown again; it
// never becomes another value silently. The arrow keys, the mouse wheel and
// a calendar pop-up still step or pick the value.
#pragma once

#include <QDateTimeEdit>
#include <optional>

namespace tolvanix::ui {

class TypedDateTimeEdit : public QDateTimeEdit
{
    Q_OBJECT

public:
    // Reads a typed text not yet read. False when a text was refused, now or
    // when the field was left; its report has then been shown.
    bool takeTypedText();

    QValidator::State validate(QString& input, int& pos) const override;

protected:
    explicit TypedDateTimeEdit(QWidget* parent);

    // The value `text` stands for, taking what it does not give (the date or
    // the time of day) from `current`; nothing when it is not a value.
    virtual std::optional<QDateTime> readText(const QString& text, const QDateTime& current) const = 0;
    // The report for a text that is not a value.
    virtual QString refusalText(const QString& text) const = 0;

    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Reads the text without reporting; false when it was refused.
    bool readTypedText();
    bool reportRefusal();
    void replaceWholeTextWhenFirstSectionSelected();
    void selectSectionAtCursor();

    QString m_refused; // a refused text whose report is still due
    bool m_refusalPending = false;
};

} // namespace tolvanix::ui
