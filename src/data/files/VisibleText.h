// Texts from files and command lines shown inside messages: a control
// character would move a terminal's cursor, change its colours or hide what
// follows, and a bidirectional control would show what follows in another
// order than it stands in the file; so each one is written visibly, as
// "\x1b", "\x9b", "\u202e" and so on.
#pragma once

#include <QString>
#include <QStringView>

namespace tolvanix::data {

// C0 and C1 control characters, DEL, and the bidirectional controls (the
// embeddings, overrides and isolates U+202A to U+202E and U+2066 to U+2069,
// the marks U+200E, U+200F and U+061C).
bool ActsOnTerminal(char16_t c);

// Each character that acts on a terminal as \xNN (two lower-case hex digits)
// or, beyond U+00FF, as \uNNNN.
QString VisibleText(QStringView text);

} // namespace tolvanix::data
