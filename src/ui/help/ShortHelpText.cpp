#include "ui/help/ShortHelpText.h"

#include "data/records/Organisation.h"

namespace tolvanix::ui {

namespace {

// Markers for the rules, told apart by address.
const char16_t kTitleRule[] = u"title rule";     // 15 underscores
const char16_t kSeparator[] = u"separator";      // 111 hyphens
const char16_t kContactRule[] = u"contact rule"; // 54 underscores

// Trailing blanks and the double blank in "Menüauswahl  " belong to the text.
const char16_t* const kInstructions[] = {
    u"",
    u"Kurzanleitung",
    kTitleRule,
    u"",
    u"",
    u"Achtung: Im Programmordner muss die Datei \"DB_Tolvanix.csv\" vorhanden sein.",
    u"",
    kSeparator,
    u"",
    u"1. Dateneingabe",
    u"",
    u"In der Menüleiste wird \"Programm\" -> \"Öffnen\" gewählt. Nun können die Daten ",
    u"eingegeben werden.",
    u"",
    u"(Besonderheit: Um die automatische Vergrößerung des Eingabefelds ",
    u"\"Anmerkung\" zu schließen, muss der Schriftzug \"Anmerkung\" angeklickt ",
    u"werden.)",
    u"",
    kSeparator,
    u"",
    u"2. Auswertung",
    u" ",
    u"Nach korrekter Dateneingabe erfolgt mit Hilfe der der Schaltfläche \"Auswertung\", ",
    u"die Berechnung. Ist die Dateneingabe fehlerhaft startet die Berechnung nicht. Die ",
    u"Eingabe muss erst korrigiert werden. Nach der Berechnung, wird die Auswertung ",
    u"angezeigt. Der Datensatz kann in der Datenbank \"DB_Tolvanix\" ",
    u"gespeichert werden. Die Auswertung kann gedruckt oder gespeichert werden ",
    u"(\"Drucken oder PDF erstellen\").",
    u"",
    kSeparator,
    u"",
    u"3. Daten bearbeiten",
    u"",
    u"Die in der Auswertung gespeicherten Daten können über die Menüleiste \"Daten\" ",
    u"-> \"Bearbeiten\" angezeigt und Datensätze gelöscht werden. Hierfür wird der ",
    u"entsprechende Datensatz per Mausklick markiert und gelöscht \"Datensatz ",
    u"löschen\".",
    u"",
    kSeparator,
    u"",
    u"4. Neue Dateneingabe",
    u"",
    u"Die Dateneingabefelder werden über die Schaltfläche \"Neue Dateneingabe\" oder ",
    u"durch die Menüauswahl  \"Daten\" -> \"Neue Eingabe\" geleert.",
    u"",
    kSeparator,
    u"",
    u"5. Daten Importieren",
    u"",
    u"Sollen mehrere Daten importiert werden, müssen die Daten als .CSV-Datei ",
    u"entsprechend formatiert vorliegen. Eine Beispieldatei befindet sich im ",
    u"Programmordner. Über \"Daten\" -> \"Import\" wird die Datei geladen. Durch die ",
    u"Schaltfläche \"Berechnung\" werden die letzten sechs Spalten automatisch gefüllt. ",
    u"Falsche oder fehlende Eingaben können korrigiert werden. Dazu muss die ",
    u"entsprechende Zelle markiert werden. Im Eingabefenster (rechts unten) kann ",
    u"der Zellinhalt korrigiert und mit Hilfe der Schaltfläche \"Bearbeiten\" und \"Daten ",
    u"übernehmen\" geändert werden.",
    u"",
    kSeparator,
    u"",
    u"6. Beenden",
    u"",
    u"Durch die Auswahl \"Programm\" -> \"Beenden\" wird das Programm geschlossen.",
    u"",
    kContactRule,
    u"",
    u"Kontakt: ",
};

} // namespace

QStringList ShortHelpLines()
{
    QStringList lines;
    for (const char16_t* line : kInstructions) {
        if (line == kTitleRule)
            lines.append(QString(15, u'_'));
        else if (line == kSeparator)
            lines.append(QString(111, u'-'));
        else if (line == kContactRule)
            lines.append(QString(54, u'_'));
        else
            lines.append(QString::fromUtf16(line));
    }
    lines.append(data::OrganisationSettings().helpContactBlock);
    return lines;
}

QString ShortHelpText()
{
    return ShortHelpLines().join(u'\n');
}

} // namespace tolvanix::ui
