// The text of a PDF file as poppler's pdftotext reads it, one entry per page.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace tolvanix::test {

// Empty when pdftotext cannot read the file.
inline QStringList PdfPageTexts(const QString& pdf)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                                  QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast(); // the form feed after the last page
    return pages;
}

} // namespace tolvanix::test
