#include "ui/common/Keyboard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextEdit>

namespace tolvanix::ui {

namespace {

bool IsTextField(const QObject* object)
{
    return qobject_cast<const QLineEdit*>(object) || qobject_cast<const QPlainTextEdit*>(object) ||
           qobject_cast<const QTextEdit*>(object) || qobject_cast<const QAbstractSpinBox*>(object);
}

bool PressFocusedButton(QObject* watched, const QKeyEvent& key)
{
    auto* button = qobject_cast<QPushButton*>(watched);
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (!button || !button->isEnabled() || modifiers != Qt::NoModifier ||
        (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter))
        return false;
    button->click();
    return true;
}

bool OpenMenuBar(const QKeyEvent& key)
{
    if (key.key() != Qt::Key_F10 || key.modifiers() != Qt::NoModifier)
        return false;
    auto* window = qobject_cast<QMainWindow*>(QApplication::activeWindow());
    QMenuBar* bar = window ? window->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!bar || !bar->isVisible())
        return false;
    const QList<QAction*> menus = bar->actions();
    for (QAction* menu : menus) {
        if (menu->isVisible() && menu->isEnabled()) {
            bar->setActiveAction(menu);
            return true;
        }
    }
    return false;
}

// Reaches the field only when no shortcut took it.
bool IsUntakenAltLetter(const QObject* watched, const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    return IsTextField(watched) && (modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier) &&
           !key.text().isEmpty() && key.text().front().isPrint();
}

} // namespace

KeyboardRules::KeyboardRules(QObject* parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

KeyboardRules::~KeyboardRules()
{
    qApp->removeEventFilter(this);
}

bool KeyboardRules::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    return PressFocusedButton(watched, key) || OpenMenuBar(key) || IsUntakenAltLetter(watched, key);
}

void CloseOnEscape(QWidget* window)
{
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    QObject::connect(shortcut, &QShortcut::activated, window, &QWidget::close);
}

} // namespace tolvanix::ui
