// Helpers for the print tests: the CUPS scheduler, cups-pdf's output folder,
// waiting for a finished PDF, and checking a printed page rasterised by
// pdftoppm at 50 dpi.
#pragma once

#include "Ink.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPdfDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <pwd.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace printed {

inline bool SchedulerRunning()
{
    QProcess lpstat;
    lpstat.start(u"lpstat"_s, {u"-r"_s});
    if (!lpstat.waitForFinished(10000) || lpstat.exitStatus() != QProcess::NormalExit ||
        lpstat.exitCode() != 0)
        return false;
    return QString::fromLocal8Bit(lpstat.readAllStandardOutput()).contains(u"scheduler is running"_s);
}

// cups-pdf writes a job of a known user to its "Out" folder, ${HOME} and
// ${USER} being those of the user in the password database.
inline QString CupsPdfOutputFolder()
{
    QString out = u"/var/spool/cups-pdf/${USER}"_s;
    QFile conf(u"/etc/cups/cups-pdf.conf"_s);
    if (conf.open(QIODevice::ReadOnly)) {
        static const QRegularExpression outLine(u"^\\s*Out\\s+(\\S.*?)\\s*$"_s);
        for (const QByteArray& line : conf.readAll().split('\n')) {
            const QRegularExpressionMatch match = outLine.match(QString::fromLocal8Bit(line));
            if (match.hasMatch())
                out = match.captured(1);
        }
    }
    const passwd* user = getpwuid(getuid());
    if (user) {
        out.replace(u"${HOME}"_s, QString::fromLocal8Bit(user->pw_dir));
        out.replace(u"${USER}"_s, QString::fromLocal8Bit(user->pw_name));
    }
    return out;
}

inline QStringList PdfFiles(const QString& folder)
{
    QStringList files;
    const QFileInfoList entries = QDir(folder).entryInfoList({u"*.pdf"_s}, QDir::Files);
    for (const QFileInfo& entry : entries)
        files.append(entry.absoluteFilePath());
    return files;
}

// Files that appear in `folder` beyond `before` and open as complete PDFs.
inline QStringList WaitForNewPdfs(const QString& folder, const QStringList& before, int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QStringList complete;
    while (!deadline.hasExpired()) {
        complete.clear();
        for (const QString& file : PdfFiles(folder)) {
            if (before.contains(file))
                continue;
            QPdfDocument document;
            if (document.load(file) == QPdfDocument::Error::None && document.pageCount() > 0)
                complete.append(file);
        }
        if (complete.size() >= count)
            return complete;
        QTest::qWait(250);
    }
    return complete;
}

// Page 1 at 50 dpi, through poppler's pdftoppm.
inline QImage Rasterise(const QString& pdf, const QTemporaryDir& work)
{
    static int counter = 0;
    const QString prefix = work.filePath(u"page%1"_s.arg(++counter));
    QProcess pdftoppm;
    pdftoppm.start(u"pdftoppm"_s, {u"-r"_s, u"50"_s, u"-png"_s, u"-singlefile"_s, pdf, prefix});
    if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0)
        return {};
    return QImage(prefix + u".png"_s).convertToFormat(QImage::Format_RGB32);
}

using tolvanix::test::DarkPixels;

// The sheet on a 50-dpi page whose printable area begins at `origin` inches:
// printed at all, at 742 × 1009 pixels of 96 dpi, and with the contact line
// at its bottom.
inline void CheckSheetOnPage(const QImage& page, QPointF origin)
{
    QVERIFY2(!page.isNull(), "pdftoppm gave no image");
    constexpr double k = 50.0 / 96.0; // page pixels per sheet pixel
    const auto at = [&](double sheetX, double sheetY) {
        return QPoint(qRound(origin.x() * 50 + sheetX * k), qRound(origin.y() * 50 + sheetY * k));
    };
    QVERIFY2(DarkPixels(page, page.rect(), 128) > 2000, "the page is blank");

    // The contact line's region holds dark pixels.
    const QRect contact(at(79, 945), at(742, 962));
    QVERIFY2(DarkPixels(page, contact, 160) > 20,
             qPrintable(u"no contact line in %1,%2 %3x%4"_s.arg(contact.x())
                            .arg(contact.y())
                            .arg(contact.width())
                            .arg(contact.height())));

    // The rule above it spans 600 sheet pixels at its place: size and origin are right.
    const QPoint ruleStart = at(86, 940);
    int longest = 0;
    for (int y = ruleStart.y() - 3; y <= ruleStart.y() + 3; ++y)
        longest =
            std::max(longest, DarkPixels(page, QRect(ruleStart.x() - 4, y, qRound(600 * k) + 8, 1), 235));
    QVERIFY2(std::abs(longest - qRound(600 * k)) <= 4, qPrintable(u"rule of %1 pixels"_s.arg(longest)));

    // Nothing beyond the sheet's right and lower edges.
    const QPoint corner = at(742, 1009);
    QCOMPARE(DarkPixels(page, QRect(corner.x() + 2, 0, page.width(), page.height()), 235), 0);
    QCOMPARE(DarkPixels(page, QRect(0, corner.y() + 2, page.width(), page.height()), 235), 0);
}

} // namespace printed
