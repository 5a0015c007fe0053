#include "data/text/FileNames.h"

namespace tolvanix::data {

using namespace Qt::StringLiterals;

namespace {

// German letters as they are written without them; a capital in a word of
// capitals all in capitals (ÖZTÜRK → OEZTUERK).
QString WrittenOut(QChar c, bool inCapitals)
{
    switch (c.unicode()) {
    case u'ä':
        return u"ae"_s;
    case u'ö':
        return u"oe"_s;
    case u'ü':
        return u"ue"_s;
    case u'Ä':
        return inCapitals ? u"AE"_s : u"Ae"_s;
    case u'Ö':
        return inCapitals ? u"OE"_s : u"Oe"_s;
    case u'Ü':
        return inCapitals ? u"UE"_s : u"Ue"_s;
    case u'ß':
        return u"ss"_s;
    case u'ẞ':
        return u"SS"_s;
    default:
        return {};
    }
}

} // namespace

QString FileNamePart(const QString& text)
{
    QString spelled;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        const QChar previous = i > 0 ? text[i - 1] : QChar();
        const bool inCapitals = next.isUpper() || (!next.isLetter() && previous.isUpper());
        const QString written = WrittenOut(text[i], inCapitals);
        spelled += written.isEmpty() ? QString(text[i]) : written;
    }
    // é is e and a mark after it.
    spelled = spelled.normalized(QString::NormalizationForm_D);
    QString part;
    for (const QChar c : spelled) {
        if (c.isMark())
            continue;
        const QChar wanted = c.isLetterOrNumber() || c == u'.' ? c : c.isSpace() ? u'_' : u'-';
        // A run of blanks or of other characters is one.
        if ((wanted == u'_' || wanted == u'-') && !part.isEmpty() && part.back() == wanted)
            continue;
        part += wanted;
    }
    while (!part.isEmpty() && (part.front() == u'_' || part.front() == u'-'))
        part.remove(0, 1);
    while (!part.isEmpty() && (part.back() == u'_' || part.back() == u'-'))
        part.chop(1);
    return part;
}

QString SuggestedFileName(const QStringList& parts, QDate day, const QString& ending)
{
    QStringList kept;
    for (const QString& text : parts) {
        const QString part = FileNamePart(text);
        if (!part.isEmpty())
            kept.append(part);
    }
    if (day.isValid())
        kept.append(day.toString(u"yyyy-MM-dd"_s));
    return kept.join(u'_') + ending;
}

} // namespace tolvanix::data
