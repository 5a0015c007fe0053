// The fixed German texts that accompany a single assessment on screen and on
// paper: the class description, the class colour and the two accuracy notes.
#pragma once

#include "engine/Assessment.h"

#include <string_view>

namespace tolvanix::engine {

// Explanation of the class for a boy ("des Sportlers") or a girl ("der Sportlerin").
std::string_view ClassDescription(Sex sex, MaturityClass maturityClass) noexcept;

// Colour value red + 256 * green + 65536 * blue of the class panel.
int ClassColour(MaturityClass maturityClass) noexcept;

// "(effektive Höhe kann ±5,4 cm davon abweichen)" or the girls' ±6,8 cm.
std::string_view HeightAccuracyNote(Sex sex) noexcept;
// "(effektives Alter kann ±0,5 Jahre davon abweichen)".
std::string_view AgeAccuracyNote() noexcept;

} // namespace tolvanix::engine
