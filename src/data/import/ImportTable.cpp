#include "data/import/ImportTable.h"

namespace tolvanix::data {

ImportTable::ImportTable(QObject* parent) : TextTable(5, parent)
{
    setRow(0, ImportGridHeaderTexts());
}

ImportTable::~ImportTable() = default;

bool ImportTable::rowFilledByFile(int row) const
{
    return validRow(row) && (rows().flags(row) & detail::RowFilledByFile);
}

const QStringList& ImportGridHeaderTexts()
{
    static const QStringList texts{
        QStringLiteral("Testdatum"),
        QStringLiteral("Uhrzeit"),
        QStringLiteral("Geschlecht"),
        QStringLiteral("Name"),
        QStringLiteral("Vorname"),
        QStringLiteral("Geburts- datum"),
        QStringLiteral("Kader"),
        QStringLiteral("Sportart"),
        QStringLiteral("Anmerkung"),
        QStringLiteral("Körper- höhe stehend [cm]"),
        QStringLiteral("Körper- höhe sitzend [cm]"),
        QStringLiteral("Körper- masse") + QString(16, u' ') + QStringLiteral("[kg]"),
        QStringLiteral("BMI") + QString(25, u' ') + QStringLiteral("[kg/m²]"),
        QStringLiteral("Zeitpkt. max. Wachs- tumsschub [Jahre]"),
        QStringLiteral("gesch. Erw.- höhe    [cm]"),
        QStringLiteral("proz. Erw.- höhe     [%]"),
        QStringLiteral("Wachs- tums- reserve [cm]"),
        QStringLiteral("Ergebnis"),
    };
    return texts;
}

} // namespace tolvanix::data
