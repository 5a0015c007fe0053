// The info box of the main window's menu entry "Info" and button "Info":
// version and contact lines in one information box with an OK button, and
// where the record database file is.
#pragma once

#include <QString>

class QWidget;

namespace tolvanix::ui {

// The 15 version and contact lines, an empty line and "Datenbank: " with the
// record file's path; each pair separated by a line feed and a carriage return.
QString InfoBoxText(const QString& recordFilePath);

// Shows the box through Dialogs and waits for OK.
void ShowInfoBox(QWidget* parent, const QString& recordFilePath);

} // namespace tolvanix::ui
