#include "data/records/Organisation.h"

#include "data/files/InputFile.h"
#include "data/records/ProgramFiles.h"

#include <QFile>
#include <QHash>

// Outside any namespace, as Q_INIT_RESOURCE requires. The resource lives in a
// static library, so nothing would pull it in without this reference.
static void InitOrganisationResource()
{
    Q_INIT_RESOURCE(organisation);
}

namespace tolvanix::data {

namespace {

using Settings = QHash<QString, QString>; // "Section/Key" -> value

// "Key = Value" lines under "[Section]" headers; "#" and ";" start comment
// lines; a value in double quotes keeps its blanks.
Settings ParseSettings(const QString& text)
{
    Settings settings;
    QString section;
    const QStringList lines = text.split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#') || trimmed.startsWith(u';'))
            continue;
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            section = trimmed.mid(1, trimmed.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = trimmed.indexOf(u'=');
        if (equals <= 0)
            continue;
        const QString key = trimmed.left(equals).trimmed();
        QString value = trimmed.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        settings.insert(section + u'/' + key, value);
    }
    return settings;
}

// A settings file is small; one of another kind or size is not read.
constexpr qint64 MaxSettingsFileSize = qint64(1) << 20;

QString ReadUtf8(const QString& fileName)
{
    QByteArray bytes;
    if (fileName.startsWith(u':')) { // built in
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        bytes = file.readAll();
    } else if (ReadInputFile(fileName, bytes, MaxSettingsFileSize)) {
        return {};
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return QString::fromUtf8(bytes);
}

// "U11, U13 ,U15": the names between the commas, trimmed, each once.
QStringList SquadList(const QString& value)
{
    QStringList squads;
    for (const QString& part : value.split(u',')) {
        const QString name = part.trimmed();
        if (!name.isEmpty() && !squads.contains(name))
            squads.append(name);
    }
    return squads.isEmpty() ? DefaultSquadNames() : squads;
}

} // namespace

const QStringList& DefaultSquadNames()
{
    static const QStringList names{QStringLiteral("ohne"), QStringLiteral("A"),   QStringLiteral("B"),
                                   QStringLiteral("C"),    QStringLiteral("D/C"), QStringLiteral("D")};
    return names;
}

Organisation LoadOrganisation(const QString& settingsFile, const QString& logoFile)
{
    const Settings s = ParseSettings(ReadUtf8(settingsFile));
    const auto get = [&s](const char16_t* key) { return s.value(QString::fromUtf16(key)); };

    const QString organisation = get(u"Organisation/Name");
    const QString department = get(u"Organisation/Department");
    const QString street = get(u"Organisation/Street");
    const QString city = get(u"Organisation/PostalCodeAndCity");
    const QString person = get(u"Contact/Name");
    const QString role = get(u"Contact/Role");
    const QString phone = get(u"Contact/Phone");
    const QString eMail = get(u"Contact/EMail");
    const QString web = get(u"Web/Address");

    QStringList developers;
    for (const char16_t* key : {u"Credits/Development1", u"Credits/Development2", u"Credits/Development3"}) {
        const QString name = get(key);
        if (!name.isEmpty())
            developers.append(name);
    }

    Organisation o;
    o.webAddress = web;

    QString organisationAndDepartment = organisation;
    if (!department.isEmpty())
        organisationAndDepartment += (organisation.isEmpty() ? QString() : QStringLiteral(", ")) + department;
    o.printoutContactLine = QStringLiteral("Kontakt: ") + organisationAndDepartment + QStringLiteral("; ") +
                            person + QStringLiteral("; Tel.: ") + phone + QStringLiteral("; E-Mail: ") +
                            eMail;

    o.infoBoxLines = {
        QStringLiteral("Tolvanix " TOLVANIX_VERSION "/09.05.2016"),
        QString(),
        QStringLiteral("Entwicklung/Idee: ") + developers.join(QStringLiteral(", ")),
        QStringLiteral("Programmierung: ") + get(u"Credits/Programming"),
        QString(),
        QStringLiteral("Kontakt:"),
        person,
        role,
        organisation,
        street,
        city,
        QStringLiteral("E-Mail: ") + eMail,
        QString(),
        QString(),
        get(u"Credits/PlaceAndYear"),
    };

    bool blanksOk = false;
    const int blanks = get(u"ShortHelp/BlanksAfterName").toInt(&blanksOk);
    o.helpContactBlock = {
        person + QString(blanksOk && blanks > 0 ? blanks : 0, u' '),
        role,
        QString(),
        QStringLiteral("Tel.: ") + phone,
        QStringLiteral("E-Mail: ") + eMail,
        QString(),
        organisation,
        department,
        street,
        city,
        web,
    };

    o.squads = SquadList(get(u"Organisation/Kader"));

    if (!logoFile.isEmpty() && QFile::exists(logoFile))
        o.logoFile = logoFile;
    return o;
}

const Organisation& OrganisationSettings()
{
    static const Organisation settings = [] {
        InitOrganisationResource();
        // A file beside the program or in the installed share/tolvanix wins
        // over the one built in.
        const auto find = [](const QString& name) {
            const QString path = data::FindProgramFile(name);
            return path.isEmpty() ? QStringLiteral(":/organisation/") + name : path;
        };
        return LoadOrganisation(find(QStringLiteral("organisation.ini")), find(QStringLiteral("logo.png")));
    }();
    return settings;
}

} // namespace tolvanix::data
