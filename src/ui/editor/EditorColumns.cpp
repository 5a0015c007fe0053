#include "ui/editor/EditorColumns.h"

namespace tolvanix::ui::editor {

QString DisplayHeaderText(int column)
{
    switch (column) {
    case 0:
        return QStringLiteral("Testdatum");
    case 1:
        return QStringLiteral("Uhrzeit");
    case 2:
        return QStringLiteral("Geschlecht");
    case 3:
        return QStringLiteral("Name");
    case 4:
        return QStringLiteral("Vorname");
    case 5:
        return QStringLiteral("Geburts- datum");
    case 6:
        return QStringLiteral("Kader");
    case 7:
        return QStringLiteral("Sportart");
    case 8:
        return QStringLiteral("Anmerkung");
    case 9:
        return QStringLiteral("Körper- höhe stehend [cm]");
    case 10:
        return QStringLiteral("Körper- höhe sitzend [cm]");
    case 11:
        return QStringLiteral("Körper- masse                [kg]");
    case 12:
        return QStringLiteral("BMI                                 [kg/m²]");
    case 13:
        return QStringLiteral("Zeitpkt. max. Wachs- tumsschub [Jahre]");
    case 14:
        return QStringLiteral("gesch. Erw.- höhe    [cm]");
    case 15:
        return QStringLiteral("proz. Erw.- höhe     [%]");
    case 16:
        return QStringLiteral("Wachs- tums- reserve [cm]");
    case 17:
        return QStringLiteral("Ergebnis");
    }
    return {};
}

} // namespace tolvanix::ui::editor
