#include "cli/RecordsImport.h"

#include "cli/Console.h"
#include "data/import/ImportFile.h"
#include "data/import/TakeOver.h"
#include "data/records/AssessmentInput.h"
#include "data/records/AthleteIndex.h"
#include "data/records/RecordDatabase.h"
#include "data/records/RecordTable.h"
#include "data/records/StoredAssessment.h"

#include <QFileInfo>

namespace tolvanix::cli {

using namespace tolvanix::data;

namespace {

const QString kYes = QStringLiteral("yes");
const QString kDryRun = QStringLiteral("dry-run");

QString RecordCountText(int count)
{
    return count == 1 ? QStringLiteral("1 Datensatz") : QStringLiteral("%1 Datensätze").arg(count);
}

void PrintLines(const QStringList& lines, void (*to)(const QString&))
{
    for (const QString& line : lines)
        to(line + u'\n');
}

// The window's one question, as text: what is stored, what is skipped, the slips.
void PrintPlan(const TakeOverPlan& plan, const QString& recordFile)
{
    Out(plan.summary(QFileInfo(recordFile).fileName()) + u'\n');
    if (!plan.slips.isEmpty()) {
        Out(QStringLiteral("Auffällige Werte:\n"));
        PrintLines(NoteLines(plan.slips), Out);
    }
}

int Store(RecordDatabase& database, const TakeOverPlan& plan, const QString& recordFile)
{
    const RecordDatabase::SaveResult saved = database.storeAll(plan.records);
    if (saved.error) {
        Err(FileErrorText(*saved.error) + QStringLiteral(".\nEs wurde nichts übernommen.\n"));
        return 1;
    }
    if (saved.conflict) {
        Err(QStringLiteral("Ein anderes Programm hat inzwischen eine dieser Messungen gespeichert; es wurde "
                           "nichts übernommen. Ein neuer Aufruf überspringt sie.\n"));
        return 1;
    }
    ConfirmationFollows();
    Out(QStringLiteral("%1 nach %2 geschrieben; die Datei enthält jetzt %3.\n")
            .arg(RecordCountText(static_cast<int>(plan.records.size())), PathText(recordFile),
                 RecordCountText(database.table().recordCount())));
    return 0;
}

} // namespace

QList<CommandOption> RecordsImportOptions()
{
    return {
        {kYes, QString(),
         QStringLiteral("add: speichert auch mit dem Geburtsdatum %1, nach dem\n"
                        "das Hauptfenster eigens fragt; import: übernimmt die\n"
                        "Messungen, auch mit auffälligen Werten")
             .arg(PlaceholderBirthDate().toString(QStringLiteral("dd.MM.yyyy")))},
        {kDryRun, QString(),
         QStringLiteral("prüft und listet wie import, speichert aber nichts, auch\n"
                        "nicht mit --yes (Rückgabewert 0, wenn übernommen werden könnte)")},
    };
}

int RunRecordsImport(const CommandLine& line, const QString& file)
{
    const QStringList files = line.positionalArguments();
    if (files.size() < 2)
        return line.usageError(QStringLiteral("Es fehlt die Importdatei.")).status;
    const QString importFile = files[1];

    ImportTable grid;
    if (const std::optional<FileError> error = LoadImportFile(importFile, grid)) {
        Err(FileErrorText(*error) + u'\n');
        return 1;
    }
    RecordTable table;
    RecordDatabase database(RecordDatabase::AtPath{file}, table);
    // A missing record file is made by the storing, as records add makes it.
    if (const std::optional<FileError> error = database.load(); error && QFileInfo::exists(file)) {
        Err(FileErrorText(*error) + u'\n');
        return 1;
    }
    const TakeOverPlan plan = PlanTakeOver(grid, AthleteIndex(table), SquadNames(), QDate::currentDate());
    if (!plan.faults.isEmpty()) {
        PrintLines(NoteLines(plan.faults), Err);
        Err(QStringLiteral("Es wurde nichts übernommen.\n"));
        return 1;
    }
    PrintPlan(plan, file);
    if (line.isSet(kDryRun)) {
        Out(QStringLiteral("Probelauf: es wurde nichts gespeichert.\n"));
        return 0;
    }
    if (plan.records.isEmpty())
        return 0;
    if (!line.isSet(kYes)) {
        Out(QStringLiteral("Ohne --yes wird nichts gespeichert.\n"));
        return 1;
    }
    return Store(database, plan, file);
}

} // namespace tolvanix::cli
