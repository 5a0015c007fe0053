// The info box of the main window's menu entry "Info" and button "Info":
// version and contact lines in one information box with an OK button.
#pragma once

#include <QString>

class QWidget;

namespace tolvanix::ui {

// The 15 lines, each pair separated by a line feed and a carriage return.
QString InfoBoxText();

// Shows the box through Dialogs and waits for OK.
void ShowInfoBox(QWidget* parent);

} // namespace tolvanix::ui
