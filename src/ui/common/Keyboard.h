// The keyboard rules of every window, installed once on the application by
// AppWindows:
//   - Return or Enter on a focused push button presses it, as Space does (a
//     dialog's auto-default buttons did so before; now every window's do);
//   - F10 opens the first menu of the active window's menu bar;
//   - an Alt+letter that no shortcut takes never types into a text field
//     (Qt would insert the letter). AltGr, which X reports without Alt and
//     Windows as Ctrl+Alt, types as before.
// Escape closes the dialogs and previews through CloseOnEscape.
#pragma once

#include <QObject>

class QWidget;

namespace tolvanix::ui {

class KeyboardRules : public QObject
{
public:
    // Watches every key the application receives from now on, for as long as it lives.
    explicit KeyboardRules(QObject* parent = nullptr);
    ~KeyboardRules() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Escape anywhere in `window` closes it (a popup of it, an open list, takes
// its Escape first).
void CloseOnEscape(QWidget* window);

} // namespace tolvanix::ui
