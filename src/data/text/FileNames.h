// The names the save dialogs suggest, made of the texts that name what is
// saved and its day: "Verlauf_Mueller_Jonas_2026-12-14.pdf",
// "Kader_D-C_2026-12-14.csv". A name so made works in any file system and
// reads the same in a mail or on a USB stick.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace tolvanix::data {

// One part of a file name: umlauts and ß written out (ü → ue, ß → ss),
// other accents dropped (é → e), a run of blanks one "_", every character
// but letters, digits, "-" and "." a "-"; nothing at either end but a letter,
// a digit or ".".
QString FileNamePart(const QString& text);

// The parts that are not empty after FileNamePart, the day as yyyy-MM-dd
// (left out when invalid), joined by "_", then `ending` (".pdf").
QString SuggestedFileName(const QStringList& parts, QDate day, const QString& ending);

} // namespace tolvanix::data
