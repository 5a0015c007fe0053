// The file a save of the user's goes to, after the save dialog: a name
// without the expected ending gets it, and an existing file is replaced only
// when the user agrees. A file that appears while the save is made is never
// replaced (the save creates its target exclusively then).
#pragma once

#include "data/files/FileReplacement.h"

#include <QString>
#include <optional>

class QWidget;

namespace tolvanix::ui {

// `chosen` with `ending` (".csv") appended, unless a file of exactly that
// name exists or the name ends in it already, in any case.
QString WithEnding(const QString& chosen, const QString& ending);

// How the save may treat a file at `target`: when one is there (or a link),
// the question "Datei ist bereits vorhanden! …" decides; nothing when the user
// declined.
std::optional<data::FileReplacement::Existing> AgreeToReplace(QWidget* parent, const QString& target);

} // namespace tolvanix::ui
