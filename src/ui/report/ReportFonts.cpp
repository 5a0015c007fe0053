#include "ui/report/ReportFonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace tolvanix::ui {

namespace {

void EnsureTahoma()
{
    static const bool done = [] {
        if (QFontDatabase::families().contains(QStringLiteral("Tahoma")))
            return true;
        const QStringList files = {QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"),
                                   QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf")};
        for (const QString& file : files)
            QFontDatabase::addApplicationFont(file); // -1 when missing: the family then falls back
        return true;
    }();
    (void)done;
}

QFont PixelFont(const QString& family, int pixelSize, bool bold, bool underline)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

} // namespace

QFont ArialFont(int pixelSize, bool bold, bool underline)
{
    return PixelFont(QStringLiteral("Arial"), pixelSize, bold, underline);
}

QFont TahomaFont(int pixelSize, bool bold)
{
    EnsureTahoma();
    return PixelFont(QStringLiteral("Tahoma"), pixelSize, bold, false);
}

} // namespace tolvanix::ui
