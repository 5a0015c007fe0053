// tolvanix-manualgen: lays out the HTML source of the user manual as an A4
// PDF with a footer on every page, and fills in the table of contents' page
// numbers.
//
//   tolvanix-manualgen INPUT.html STYLE.css OUTPUT.pdf
//
// In the table of contents, "@@name@@" stands for the page on which the
// anchor <a name="name"> lies.
#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <cstdio>

namespace {

// Layout in CSS pixels (96 per inch), drawn at the writer's resolution.
constexpr double kPixelsPerMm = 96.0 / 25.4;
constexpr double kPageWidthMm = 210.0;
constexpr double kPageHeightMm = 297.0;
constexpr double kMarginLeftMm = 22.0;
constexpr double kMarginRightMm = 20.0;
constexpr double kMarginTopMm = 18.0;
constexpr double kMarginBottomMm = 24.0; // the footer lives in here
constexpr int kResolution = 600;

const QRegularExpression& PagePlaceholder()
{
    static const QRegularExpression pattern(QStringLiteral("@@([A-Za-z0-9_-]+)@@"));
    return pattern;
}

void Fail(const QString& message)
{
    std::fprintf(stderr, "tolvanix-manualgen: %s\n", qPrintable(message));
}

bool ReadUtf8(const QString& path, QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return false;
    }
    text = QString::fromUtf8(file.readAll());
    return true;
}

QSizeF ContentSize()
{
    return QSizeF((kPageWidthMm - kMarginLeftMm - kMarginRightMm) * kPixelsPerMm,
                  (kPageHeightMm - kMarginTopMm - kMarginBottomMm) * kPixelsPerMm);
}

void Build(QTextDocument& document, const QString& html, const QString& css, const QUrl& base)
{
    document.clear();
    document.setDefaultStyleSheet(css);
    document.setBaseUrl(base);
    document.setDocumentMargin(0);
    document.setPageSize(ContentSize());
    document.setHtml(html);
}

// Page (from 1) of every named anchor.
QHash<QString, int> AnchorPages(QTextDocument& document)
{
    QHash<QString, int> pages;
    const double pageHeight = document.pageSize().height();
    document.pageCount(); // lays the whole document out
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QStringList names = it.fragment().charFormat().anchorNames();
            if (names.isEmpty())
                continue;
            // The layout's fixed-point positions can put a block that starts
            // a page a fraction of a pixel above the page's top.
            const QTextLayout* text = block.layout();
            const double top =
                text->position().y() + (text->lineCount() > 0 ? text->lineAt(0).y() : 0.0) + 1.0;
            const int page = int(top / pageHeight) + 1;
            for (const QString& name : names)
                pages.insert(name, page);
        }
    }
    return pages;
}

QString FillPageNumbers(const QString& html, const QHash<QString, int>& pages, bool& ok)
{
    QString out;
    qsizetype last = 0;
    auto matches = PagePlaceholder().globalMatch(html);
    while (matches.hasNext()) {
        const QRegularExpressionMatch m = matches.next();
        out += QStringView(html).mid(last, m.capturedStart() - last);
        const QString name = m.captured(1);
        if (!pages.contains(name)) {
            Fail(QStringLiteral("no anchor named %1").arg(name));
            ok = false;
        }
        out += QString::number(pages.value(name));
        last = m.capturedEnd();
    }
    out += QStringView(html).mid(last);
    return out;
}

void DrawFooter(QPainter& painter, const QString& left, int page, int pageCount)
{
    const double width = ContentSize().width();
    const double top = (kPageHeightMm - kMarginBottomMm + 8.0) * kPixelsPerMm - kMarginTopMm * kPixelsPerMm;
    painter.save();
    painter.setPen(QPen(QColor(21, 131, 70), 0.8));
    painter.drawLine(QPointF(0, top), QPointF(width, top));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(10);
    painter.setFont(font);
    painter.setPen(QColor(80, 80, 80));
    const QRectF line(0, top + 3, width, 16);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, left);
    painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Seite %1 von %2").arg(page).arg(pageCount));
    painter.restore();
}

bool WritePdf(QTextDocument& document, const QString& output, const QString& footer)
{
    QPdfWriter writer(output);
    writer.setResolution(kResolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                     QPageLayout::Millimeter));
    writer.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
    writer.setCreator(QStringLiteral("Tolvanix"));

    QPainter painter;
    if (!painter.begin(&writer)) {
        Fail(QStringLiteral("cannot write %1").arg(output));
        return false;
    }
    const QSizeF content = ContentSize();
    const int pageCount = document.pageCount();
    const double scale = kResolution / 96.0;
    for (int page = 0; page < pageCount; ++page) {
        if (page > 0)
            writer.newPage();
        painter.save();
        painter.scale(scale, scale);
        painter.translate(kMarginLeftMm * kPixelsPerMm, kMarginTopMm * kPixelsPerMm);

        painter.save();
        const QRectF clip(0, page * content.height(), content.width(), content.height());
        painter.translate(0, -clip.top());
        painter.setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext context;
        // The layout's fixed-point positions can leave a line that starts a
        // page a fraction of a pixel on the page before; a slightly smaller
        // clip keeps it from being written there too, hidden but searchable.
        context.clip = clip.adjusted(0, 1, 0, -1);
        context.palette.setColor(QPalette::Text, Qt::black);
        document.documentLayout()->draw(&painter, context);
        painter.restore();

        if (page > 0) // the title page has no footer
            DrawFooter(painter, footer, page + 1, pageCount);
        painter.restore();
    }
    return painter.end();
}

} // namespace

int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 4) {
        Fail(QStringLiteral("usage: tolvanix-manualgen INPUT.html STYLE.css OUTPUT.pdf"));
        return 2;
    }
    QString html, css;
    if (!ReadUtf8(args[1], html) || !ReadUtf8(args[2], css))
        return 1;
    const QUrl base = QUrl::fromLocalFile(QFileInfo(args[1]).absolutePath() + u'/');

    // First pass with placeholders of about the width of the real numbers,
    // second pass with the numbers found.
    QTextDocument document;
    QString draft = html;
    draft.replace(PagePlaceholder(), QStringLiteral("00"));
    Build(document, draft, css, base);
    bool ok = true;
    const QString filled = FillPageNumbers(html, AnchorPages(document), ok);
    if (!ok)
        return 1;
    Build(document, filled, css, base);

    const QString footer = document.metaInformation(QTextDocument::DocumentTitle);
    return WritePdf(document, args[3], footer) ? 0 : 1;
}
