// tolvanix-cli assess: one assessment as the main window's evaluation run
// makes it, with the run's range checks and messages, without its questions.
#include "cli/Commands.h"
#include "cli/Console.h"
#include "engine/Assessment.h"
#include "engine/NumberText.h"
#include "engine/ResultTexts.h"

#include <QDate>
#include <QTime>
#include <charconv>
#include <optional>

namespace tolvanix::cli {

namespace {

using namespace tolvanix::engine;

const char* const kAssessUsage = "Aufruf: tolvanix-cli assess --sex männlich|weiblich --birth TT.MM.JJJJ\n"
                                 "                            --test \"TT.MM.JJJJ[ HH:MM]\" --mass TEXT\n"
                                 "                            --sitting TEXT --standing TEXT [--json]\n";

const char* const kAssessHelp =
    "\n"
    "Berechnet eine Auswertung wie die Schaltfläche \"Auswertung\" des Hauptfensters\n"
    "und gibt die Texte aus, die das Hauptfenster anzeigt.\n"
    "\n"
    "  --sex TEXT        Geschlecht: männlich oder weiblich\n"
    "  --birth DATUM     Geburtsdatum, Tag.Monat.Jahr (z.B. 15.03.2003)\n"
    "  --test DATUM      Testdatum, Tag.Monat.Jahr, wahlweise mit Uhrzeit\n"
    "                    (z.B. \"15.03.2016 10:30\"); ohne Uhrzeit gilt 00:00\n"
    "  --mass TEXT       Körpermasse in kg mit Dezimalkomma (z.B. 69,2)\n"
    "  --sitting TEXT    Körperhöhe sitzend in cm (z.B. 89,5)\n"
    "  --standing TEXT   Körperhöhe stehend in cm (z.B. 161,0)\n"
    "  --json            ein JSON-Objekt statt Textzeilen ausgeben\n"
    "  --help            diese Hilfe\n"
    "\n"
    "Die Messwerte werden wie im Hauptfenster geprüft: Körpermasse über 20 und\n"
    "unter 200 kg, Körperhöhe sitzend über 40 und unter 120 cm, Körperhöhe\n"
    "stehend über 70 und unter 260 cm. Bei einem Fehler erscheint die Meldung des\n"
    "Hauptfensters auf der Fehlerausgabe.\n"
    "\n"
    "Rückgabewert: 0 Erfolg, 1 ungültige Messwerte, 2 falscher Aufruf.\n";

int UsageError(const QString& message)
{
    return tolvanix::cli::UsageError(message, kAssessUsage, "assess");
}

// Day count of a date (and time), as the date pickers hand it to the engine.
std::optional<double> ParseDateTime(const QString& text, bool allowTime)
{
    const QStringList parts = text.trimmed().split(u' ', Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.size() > (allowTime ? 2 : 1))
        return std::nullopt;
    const QDate date = QDate::fromString(parts[0], QStringLiteral("d.M.yyyy"));
    if (!date.isValid())
        return std::nullopt;
    double days = static_cast<double>(date.toJulianDay());
    if (parts.size() == 2) {
        const QTime time = QTime::fromString(parts[1], QStringLiteral("H:mm"));
        if (!time.isValid())
            return std::nullopt;
        days += (time.hour() * 60 + time.minute()) / 1440.0;
    }
    return days;
}

QString Utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString JsonNumber(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString JsonString(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\')
            out += u'\\' + QString(c);
        else if (c.unicode() < 0x20)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + u'"';
}

std::optional<double> Parse(const QString& text)
{
    const QStringView view(text);
    return TryParseDecimal(std::u16string_view(view.utf16(), static_cast<std::size_t>(view.size())));
}

struct Check
{
    double lower;
    double upper;
    const char* message;
};

} // namespace

int RunAssess(const QStringList& args)
{
    QString sexText, birthText, testText, massText, sittingText, standingText;
    bool haveSex = false, haveBirth = false, haveTest = false, haveMass = false, haveSitting = false,
         haveStanding = false, json = false;
    struct Option
    {
        const char16_t* name;
        QString* value;
        bool* seen;
    };
    const Option options[] = {
        {u"--sex", &sexText, &haveSex},
        {u"--birth", &birthText, &haveBirth},
        {u"--test", &testText, &haveTest},
        {u"--mass", &massText, &haveMass},
        {u"--sitting", &sittingText, &haveSitting},
        {u"--standing", &standingText, &haveStanding},
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == u"--help" || arg == u"-h") {
            Out(QString::fromUtf8(kAssessUsage) + QString::fromUtf8(kAssessHelp));
            return 0;
        }
        if (arg == u"--json") {
            json = true;
            continue;
        }
        bool known = false;
        for (const Option& option : options) {
            if (arg == QStringView(option.name)) {
                if (i + 1 >= args.size())
                    return UsageError(QStringLiteral("Zur Option %1 fehlt der Wert.").arg(arg));
                *option.value = args[++i];
                *option.seen = true;
                known = true;
                break;
            }
        }
        if (!known)
            return UsageError(QStringLiteral("Unbekannte Option: %1").arg(arg));
    }
    for (const Option& option : options) {
        if (!*option.seen)
            return UsageError(QStringLiteral("Die Option %1 fehlt.").arg(QStringView(option.name)));
    }

    Sex sex;
    if (sexText == u"männlich")
        sex = Sex::Male;
    else if (sexText == u"weiblich")
        sex = Sex::Female;
    else
        return UsageError(
            QStringLiteral("--sex muss männlich oder weiblich sein, nicht \"%1\".").arg(sexText));
    const std::optional<double> birth = ParseDateTime(birthText, false);
    if (!birth)
        return UsageError(
            QStringLiteral("Ungültiges Geburtsdatum: \"%1\" (erwartet TT.MM.JJJJ).").arg(birthText));
    const std::optional<double> test = ParseDateTime(testText, true);
    if (!test)
        return UsageError(
            QStringLiteral("Ungültiges Testdatum: \"%1\" (erwartet TT.MM.JJJJ oder \"TT.MM.JJJJ HH:MM\").")
                .arg(testText));

    // The evaluation run's checks, in its order: empty texts, then the ranges.
    // A text that is not a number skips the remaining range checks; the
    // conversion then fails as a whole.
    const struct
    {
        const QString& text;
        const char* emptyMessage;
        Check range;
    } measurements[] = {
        {massText,
         "Keine Dateneingabe! Bitte Körpermasse eingeben!",
         {20, 200, "Falsche Dateneingabe! Bitte Eingabe Körpermasse überprüfen!"}},
        {sittingText,
         "Keine Dateneingabe! Bitte Körperhöhe sitzend eingeben!",
         {40, 120, "Falsche Dateneingabe! Bitte Eingabe Körperhöhe sitzend überprüfen!"}},
        {standingText,
         "Keine Dateneingabe! Bitte Körperhöhe stehend eingeben!",
         {70, 260, "Falsche Dateneingabe! Bitte Eingabe Körperhöhe stehend überprüfen!"}},
    };
    for (const auto& m : measurements) {
        if (m.text.isEmpty()) {
            Err(QString::fromUtf8(m.emptyMessage) + u'\n');
            return 1;
        }
    }
    for (const auto& m : measurements) {
        const std::optional<double> value = Parse(m.text);
        if (!value)
            break;
        if (!(*value > m.range.lower) || !(*value < m.range.upper)) {
            Err(QString::fromUtf8(m.range.message) + u'\n');
            return 1;
        }
    }
    const std::optional<double> mass = Parse(massText);
    const std::optional<double> sitting = Parse(sittingText);
    const std::optional<double> standing = Parse(standingText);
    if (!mass || !sitting || !standing) {
        Err(QStringLiteral("Falsche Dateneingabe! Bitte die Daten bearbeiten!\n"));
        return 1;
    }

    MeasurementInput input;
    input.Sex = sex;
    input.BirthDate = *birth;
    input.TestDate = *test;
    input.BodyMass = *mass;
    input.SittingHeight = *sitting;
    input.StandingHeight = *standing;
    const AssessmentResult r = Assess(input);

    const QString bmiText = Utf8(FormatFixed(r.BodyMassIndex, 7, 2));
    const QString phvText = Utf8(FormatFixed(r.AgeAtPhv, 7, 2));
    const QString adultText = Utf8(FormatFixed(r.AdultHeight, 7, 2));
    const QString percentText = Utf8(FormatFixed(r.PercentOfAdultHeight, 7, 2));
    const QString reserveText = Utf8(FormatFixed(r.GrowthReserve, 7, 2));
    const QString classText = Utf8(MaturityClassText(r.MaturityClass));
    const QString description = Utf8(ClassDescription(sex, r.MaturityClass));
    const QString heightNote = Utf8(HeightAccuracyNote(sex));
    const QString ageNote = Utf8(AgeAccuracyNote());

    if (json) {
        QString out = QStringLiteral("{");
        auto add = [&out](const char* key, const QString& value) {
            if (out.size() > 1)
                out += u',';
            out += u'"' + QLatin1StringView(key) + QStringLiteral("\":") + value;
        };
        add("ageDays", QString::number(r.AgeDays));
        add("ageYears", JsonNumber(r.AgeYears));
        add("legLength", JsonNumber(r.LegLength));
        add("maturityOffset", JsonNumber(r.MaturityOffset));
        add("ageAtPhv", JsonNumber(r.AgeAtPhv));
        add("maturityClass", JsonString(classText));
        add("growthReserve", JsonNumber(r.GrowthReserve));
        add("adultHeight", JsonNumber(r.AdultHeight));
        add("percentOfAdultHeight", JsonNumber(r.PercentOfAdultHeight));
        add("bodyMassIndex", JsonNumber(r.BodyMassIndex));
        QString texts = QStringLiteral("{");
        auto addText = [&texts](const char* key, const QString& value) {
            if (texts.size() > 1)
                texts += u',';
            texts += u'"' + QLatin1StringView(key) + QStringLiteral("\":") + JsonString(value);
        };
        addText("bodyMassIndex", bmiText);
        addText("ageAtPhv", phvText);
        addText("adultHeight", adultText);
        addText("percentOfAdultHeight", percentText);
        addText("growthReserve", reserveText);
        addText("maturityClass", classText);
        addText("description", description);
        addText("heightNote", heightNote);
        addText("ageNote", ageNote);
        add("texts", texts + u'}');
        Out(out + QStringLiteral("}\n"));
        return 0;
    }

    const QString lines[][2] = {
        {QStringLiteral("BMI [kg/m²]"), bmiText},
        {QStringLiteral("Zeitpunkt max. Wachstumsschub [Jahre]"), phvText},
        {QStringLiteral("geschätzte Erwachsenenhöhe [cm]"), adultText},
        {QStringLiteral("prozentuale Erwachsenenhöhe [%]"), percentText},
        {QStringLiteral("Wachstumsreserve [cm]"), reserveText},
    };
    QString out;
    for (const auto& line : lines)
        out += QString(line[0] + u':').leftJustified(39) + line[1] + u'\n';
    out += QStringLiteral("Ergebnis: ") + classText + u'\n';
    out += description + u'\n' + heightNote + u'\n' + ageNote + u'\n';
    Out(out);
    return 0;
}

} // namespace tolvanix::cli
