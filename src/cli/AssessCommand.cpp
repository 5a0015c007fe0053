// tolvanix-cli assess: one assessment as the main window's evaluation run
// makes it, with the run's checks and messages, without its questions.
#include "cli/AssessmentOptions.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "data/records/AssessmentInput.h"
#include "engine/Assessment.h"
#include "engine/MeasurementLimits.h"
#include "engine/NumberText.h"
#include "engine/ResultTexts.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tolvanix::cli {

namespace {

using namespace tolvanix::engine;
using data::EngineText;

const QString kJson = QStringLiteral("json");

QString LimitsText()
{
    const MeasurementLimit& mass = LimitOf(Measurement::BodyMass);
    const MeasurementLimit& sitting = LimitOf(Measurement::SittingHeight);
    const MeasurementLimit& standing = LimitOf(Measurement::StandingHeight);
    return QStringLiteral("Die Messwerte werden wie im Hauptfenster geprüft: Körpermasse über %1 und\n"
                          "unter %2 kg, Körperhöhe sitzend über %3 und unter %4 cm, Körperhöhe\n"
                          "stehend über %5 und unter %6 cm. Bei einem Fehler erscheint die Meldung des\n"
                          "Hauptfensters auf der Fehlerausgabe.\n")
        .arg(mass.Above)
        .arg(mass.Below)
        .arg(sitting.Above)
        .arg(sitting.Below)
        .arg(standing.Above)
        .arg(standing.Below);
}

CommandLine AssessCommandLine()
{
    CommandLine line(
        QStringLiteral("assess"),
        {QStringLiteral("Aufruf: tolvanix-cli assess --sex %1|%2 --birth TT.MM.JJJJ\n"
                        "                            --test \"TT.MM.JJJJ[ HH:MM]\" --mass TEXT\n"
                        "                            --sitting TEXT --standing TEXT [--json]\n")
             .arg(data::SexName(Sex::Male), data::SexName(Sex::Female)),
         QStringLiteral("Berechnet eine Auswertung wie die Schaltfläche \"Auswertung\" des Hauptfensters\n"
                        "und gibt die Texte aus, die das Hauptfenster anzeigt.\n"),
         LimitsText() +
             QStringLiteral("\nRückgabewert: 0 Erfolg, 1 ungültige Messwerte, 2 falscher Aufruf.\n")});
    AddAssessmentOptions(line);
    line.addOption({kJson, QString(), QStringLiteral("ein JSON-Objekt statt Textzeilen ausgeben")});
    return line;
}

// The texts the main window shows for a result.
struct ResultTexts
{
    QString bodyMassIndex, ageAtPhv, adultHeight, percentOfAdultHeight, growthReserve;
    QString maturityClass, description, heightNote, ageNote;
};

ResultTexts TextsOf(Sex sex, const AssessmentResult& r)
{
    const auto fixed = [](double value) { return QString::fromStdString(FormatFixed(value, 7, 2)); };
    return {fixed(r.BodyMassIndex),
            fixed(r.AgeAtPhv),
            fixed(r.AdultHeight),
            fixed(r.PercentOfAdultHeight),
            fixed(r.GrowthReserve),
            EngineText(MaturityClassText(r.MaturityClass)),
            EngineText(ClassDescription(sex, r.MaturityClass)),
            EngineText(HeightAccuracyNote(sex)),
            EngineText(AgeAccuracyNote())};
}

// The doubles as the engine computed them (JSON numbers read back to the
// same double) and the window's texts.
QString JsonOutput(const AssessmentResult& r, const ResultTexts& texts)
{
    const QJsonObject textObject{
        {QStringLiteral("bodyMassIndex"), texts.bodyMassIndex},
        {QStringLiteral("ageAtPhv"), texts.ageAtPhv},
        {QStringLiteral("adultHeight"), texts.adultHeight},
        {QStringLiteral("percentOfAdultHeight"), texts.percentOfAdultHeight},
        {QStringLiteral("growthReserve"), texts.growthReserve},
        {QStringLiteral("maturityClass"), texts.maturityClass},
        {QStringLiteral("description"), texts.description},
        {QStringLiteral("heightNote"), texts.heightNote},
        {QStringLiteral("ageNote"), texts.ageNote},
    };
    const QJsonObject object{
        {QStringLiteral("ageDays"), r.AgeDays},
        {QStringLiteral("ageYears"), r.AgeYears},
        {QStringLiteral("legLength"), r.LegLength},
        {QStringLiteral("maturityOffset"), r.MaturityOffset},
        {QStringLiteral("ageAtPhv"), r.AgeAtPhv},
        {QStringLiteral("maturityClass"), texts.maturityClass},
        {QStringLiteral("growthReserve"), r.GrowthReserve},
        {QStringLiteral("adultHeight"), r.AdultHeight},
        {QStringLiteral("percentOfAdultHeight"), r.PercentOfAdultHeight},
        {QStringLiteral("bodyMassIndex"), r.BodyMassIndex},
        {QStringLiteral("texts"), textObject},
    };
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) + u'\n';
}

// The result panel's lines, labels aligned.
QString TextOutput(const ResultTexts& texts)
{
    const QString lines[][2] = {
        {QStringLiteral("BMI [kg/m²]"), texts.bodyMassIndex},
        {QStringLiteral("Zeitpunkt max. Wachstumsschub [Jahre]"), texts.ageAtPhv},
        {QStringLiteral("geschätzte Erwachsenenhöhe [cm]"), texts.adultHeight},
        {QStringLiteral("prozentuale Erwachsenenhöhe [%]"), texts.percentOfAdultHeight},
        {QStringLiteral("Wachstumsreserve [cm]"), texts.growthReserve},
    };
    QString out;
    for (const auto& line : lines)
        out += QString(line[0] + u':').leftJustified(39) + line[1] + u'\n';
    out += QStringLiteral("Ergebnis: ") + texts.maturityClass + u'\n';
    out += texts.description + u'\n' + texts.heightNote + u'\n' + texts.ageNote + u'\n';
    return out;
}

} // namespace

int RunAssess(const QStringList& args)
{
    CommandLine line = AssessCommandLine();
    if (const std::optional<Exit> exit = line.parse(args))
        return exit->status;
    if (!line.positionalArguments().isEmpty())
        return line
            .usageError(QStringLiteral("Unbekannte Option: %1").arg(line.positionalArguments().constFirst()))
            .status;
    const OrExit<AssessmentEntry> entry = ReadAssessmentEntry(line);
    if (const Exit* exit = std::get_if<Exit>(&entry))
        return exit->status;

    const engine::MeasurementInput& input = std::get<AssessmentEntry>(entry).input;
    const AssessmentResult result = Assess(input);
    const ResultTexts texts = TextsOf(input.Sex, result);
    Out(line.isSet(kJson) ? JsonOutput(result, texts) : TextOutput(texts));
    return 0;
}

} // namespace tolvanix::cli
