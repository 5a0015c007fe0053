// The fixed text of the short help window: 67 lines of instructions followed
// by the organisation's contact block.
#pragma once

#include <QString>
#include <QStringList>

namespace tolvanix::ui {

QStringList ShortHelpLines(); // 78 lines, without line ends
QString ShortHelpText();      // the lines joined by line feeds

} // namespace tolvanix::ui
