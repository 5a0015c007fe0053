#include "engine/ResultTexts.h"

namespace tolvanix::engine {

std::string_view ClassDescription(Sex sex, MaturityClass maturityClass) noexcept
{
    if (sex == Sex::Male) {
        switch (maturityClass) {
        case MaturityClass::Early:
            return "Der biologische Reifegrad des Sportlers ist beschleunigt. Die entwicklungsabhängigen "
                   "Körperbaumerkmale des Sportlers sind bereits weit entwickelt und sollten im Vergleich zu "
                   "Gleichaltrigen nicht überschätzt werden.";
        case MaturityClass::Average:
            return "Der biologische Reifegrad des Sportlers ist durchschnittlich. Die entwicklungsabhängigen "
                   "Körperbaumerkmale des Sportlers entsprechen Gleichaltrigen.";
        case MaturityClass::Late:
            return "Der biologische Reifegrad des Sportlers ist verzögert. Die entwicklungsabhängigen "
                   "Körperbaumerkmale des Sportlers sind noch unterentwickelt und sollten im Vergleich zu "
                   "Gleichaltrigen nicht unterschätzt werden.";
        }
    }
    switch (maturityClass) {
    case MaturityClass::Early:
        return "Der biologische Reifegrad der Sportlerin ist beschleunigt. Die entwicklungsabhängigen "
               "Körperbaumerkmale der Sportlerin sind bereits weit entwickelt und sollten im Vergleich zu "
               "Gleichaltrigen nicht überschätzt werden.";
    case MaturityClass::Average:
        // "des Sportlerin" is the text users know from every printout.
        return "Der biologische Reifegrad des Sportlerin ist durchschnittlich. Die entwicklungsabhängigen "
               "Körperbaumerkmale der Sportlerin entsprechen Gleichaltrigen.";
    case MaturityClass::Late:
        return "Der biologische Reifegrad der Sportlerin ist verzögert. Die entwicklungsabhängigen "
               "Körperbaumerkmale der Sportlerin sind noch unterentwickelt und sollten im Vergleich zu "
               "Gleichaltrigen nicht unterschätzt werden.";
    }
    return {};
}

int ClassColour(MaturityClass maturityClass) noexcept
{
    constexpr auto rgb = [](int r, int g, int b) { return r + 256 * g + 65536 * b; };
    switch (maturityClass) {
    case MaturityClass::Early:
        return rgb(21, 131, 70);
    case MaturityClass::Average:
        return rgb(153, 153, 153);
    case MaturityClass::Late:
        return rgb(189, 15, 31);
    }
    return 0;
}

std::string_view HeightAccuracyNote(Sex sex) noexcept
{
    return sex == Sex::Male ? "(effektive Höhe kann ±5,4 cm davon abweichen)"
                            : "(effektive Höhe kann ±6,8 cm davon abweichen)";
}

std::string_view AgeAccuracyNote() noexcept
{
    return "(effektives Alter kann ±0,5 Jahre davon abweichen)";
}

} // namespace tolvanix::engine
