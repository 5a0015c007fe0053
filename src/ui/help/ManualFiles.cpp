// Where the manual is and the page shown when it is not there: the same for
// the viewer and for the system's PDF program that shows it on Windows.
#include "data/records/ProgramFiles.h"
#include "ui/help/ManualWindow.h"

#include <QDir>

namespace tolvanix::ui {

QString ManualWindow::ManualFileName()
{
    return QStringLiteral("Manual_Wachstumsprognose.pdf");
}

QString ManualWindow::NotFoundText(const QString& path)
{
    return QStringLiteral("Das Handbuch wurde nicht gefunden.\n\nDie Datei\n%1\nist nicht vorhanden.\n\n"
                          "Bitte die Datei \u201E%2\u201C in den Programmordner kopieren.")
        .arg(QDir::toNativeSeparators(path), ManualFileName());
}

QString ManualWindow::manualPath() const
{
    const QString installed = data::FindProgramFile(ManualFileName(), programFolder);
    if (!installed.isEmpty())
        return installed;
    // Missing everywhere: the not-found page names the place beside the program.
    QString folder = programFolder;
    if (!folder.endsWith(u'/') && !folder.endsWith(QDir::separator()))
        folder += u'/';
    return folder + ManualFileName();
}

} // namespace tolvanix::ui
