#include "data/records/AthleteRecord.h"

namespace tolvanix::data {

const QStringList& RecordFileHeaderTexts()
{
    static const QStringList texts{
        QStringLiteral("Datum"),
        QStringLiteral("Uhrzeit"),
        QStringLiteral("Geschlecht"),
        QStringLiteral("Name"),
        QStringLiteral("Vorname"),
        QStringLiteral("Geburtsdatum"),
        QStringLiteral("Kader"),
        QStringLiteral("Sportart"),
        QStringLiteral("Anmerkung"),
        QStringLiteral("Körperhöhe stehend [cm]"),
        QStringLiteral("Körperhöhe sitzend [cm]"),
        QStringLiteral("Körpermasse [kg]"),
        QStringLiteral("BMI [kg/m²]"),
        QStringLiteral("Zeitpunkt max. Wachstumsschub [Jahre]"),
        QStringLiteral("geschätzte Erwachsenenhöhe [cm]"),
        QStringLiteral("prozentuale Erwachsenenhöhe [%]"),
        QStringLiteral("Wachstumsreserve [cm]"),
        QStringLiteral("Ergebnis"),
    };
    return texts;
}

} // namespace tolvanix::data
