#include "ui/common/TypedDateTimeEdit.h"

#include "ui/common/ErrorReport.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>

namespace tolvanix::ui {

namespace {

bool IsTypingKey(const QKeyEvent* event)
{
    constexpr Qt::KeyboardModifiers commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return !event->text().isEmpty() && event->text().front().isPrint() && !(event->modifiers() & commands);
}

} // namespace

TypedDateTimeEdit::TypedDateTimeEdit(QWidget* parent) : QDateTimeEdit(parent) {}

QValidator::State TypedDateTimeEdit::validate(QString& input, int& pos) const
{
    // The base may rewrite the text while checking it; free text is left as typed.
    QString copy = input;
    int copyPos = pos;
    const QValidator::State state = QDateTimeEdit::validate(copy, copyPos);
    if (state == QValidator::Acceptable && copy == input)
        return state;
    return QValidator::Intermediate;
}

bool TypedDateTimeEdit::takeTypedText()
{
    const bool read = readTypedText();
    return reportRefusal() && read;
}

bool TypedDateTimeEdit::readTypedText()
{
    const QString typed = lineEdit()->text();
    const QDateTime previous = dateTime();
    if (typed == textFromDateTime(previous))
        return true;
    // A value outside the field's range would be moved into it: refused as well.
    const std::optional<QDateTime> value = readText(typed, previous);
    if (value && *value >= minimumDateTime() && *value <= maximumDateTime()) {
        setDateTime(*value);
        return true;
    }
    m_refused = typed;
    m_refusalPending = true;
    // The previous value again, without the base reading the refused text.
    setDateTime(previous);
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setText(textFromDateTime(previous));
    return false;
}

bool TypedDateTimeEdit::reportRefusal()
{
    if (!m_refusalPending)
        return true;
    m_refusalPending = false;
    ReportError(refusalText(m_refused), window());
    return false;
}

bool TypedDateTimeEdit::focusNextPrevChild(bool next)
{
    // Tab leaves the field; it does not walk through day, month and year.
    return QAbstractSpinBox::focusNextPrevChild(next);
}

void TypedDateTimeEdit::focusInEvent(QFocusEvent* event)
{
    QDateTimeEdit::focusInEvent(event);
    // Coming by the keyboard, the whole value is selected: typing replaces it.
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason)
        lineEdit()->selectAll();
}

void TypedDateTimeEdit::focusOutEvent(QFocusEvent* event)
{
    // Read before the base puts the last value back over a text it cannot read.
    if (!readTypedText()) {
        // Reported once the focus has moved, not from inside the focus change.
        QPointer<TypedDateTimeEdit> field(this);
        QMetaObject::invokeMethod(
            this,
            [field] {
                if (field)
                    field->reportRefusal();
            },
            Qt::QueuedConnection);
    }
    QDateTimeEdit::focusOutEvent(event);
}

void TypedDateTimeEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!takeTypedText()) {
            event->accept(); // a refused text starts nothing
            return;
        }
        QDateTimeEdit::keyPressEvent(event);
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (!takeTypedText()) {
            event->accept();
            return;
        }
        selectSectionAtCursor();
        QDateTimeEdit::keyPressEvent(event);
        return;
    case Qt::Key_Escape:
        QDateTimeEdit::keyPressEvent(event);
        return;
    default:
        break;
    }
    if (IsTypingKey(event))
        replaceWholeTextWhenFirstSectionSelected();
    // Typing, deleting and moving the cursor edit the text as plain text. The
    // base would jump from section to section as the cursor moves and put the
    // last value back over a text it cannot read yet.
    const QSignalBlocker quiet(lineEdit());
    QAbstractSpinBox::keyPressEvent(event);
    lineEdit()->update();
}

void TypedDateTimeEdit::wheelEvent(QWheelEvent* event)
{
    if (!takeTypedText())
        return;
    selectSectionAtCursor();
    QDateTimeEdit::wheelEvent(event);
}

void TypedDateTimeEdit::mousePressEvent(QMouseEvent* event)
{
    // The calendar starts from the typed date, or from the last one after a report.
    takeTypedText();
    QDateTimeEdit::mousePressEvent(event);
}

// Typing over the first section alone (hours, or the day) starts a new value:
// "10:30" typed there is half past ten, not "10:30" followed by old minutes.
void TypedDateTimeEdit::replaceWholeTextWhenFirstSectionSelected()
{
    QLineEdit* edit = lineEdit();
    if (!edit->hasSelectedText() || edit->selectionStart() != 0)
        return;
    const QString text = edit->text();
    const int end = edit->selectionEnd();
    if (end < text.size() && !text.at(end).isDigit() && text.at(end - 1).isDigit())
        edit->setSelection(0, text.size());
}

// The arrow keys and the wheel step the part of the value the cursor is in.
void TypedDateTimeEdit::selectSectionAtCursor()
{
    const QString text = lineEdit()->text();
    const int cursor =
        lineEdit()->hasSelectedText() ? lineEdit()->selectionStart() : lineEdit()->cursorPosition();
    int section = 0;
    for (int i = 0; i < cursor && i < text.size(); ++i) {
        if (!text.at(i).isDigit())
            ++section;
    }
    if (section < sectionCount())
        setCurrentSectionIndex(section);
}

} // namespace tolvanix::ui
