// Where the manual is and the page shown when it is not there or no PDF.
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

QString ManualWindow::UnreadableText(const QString& path)
{
    return QStringLiteral("Das Handbuch kann nicht angezeigt werden.\n\nDie Datei\n%1\n"
                          "ist keine lesbare PDF-Datei.")
        .arg(QDir::toNativeSeparators(path));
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
