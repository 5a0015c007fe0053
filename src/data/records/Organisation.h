// The publishing organisation's data: names, addresses, contact line, web
// address and logo. They come from one settings file and a picture
// (resources/organisation/organisation.ini and logo.png), compiled in and
// installed in share/tolvanix; a copy beside the program or in share/tolvanix
// is read instead of the built-in one. An organisation that adopts Tolvanix
// replaces that file and the logo, nothing else. The picture itself is
// loaded where it is drawn (drawing/OrganisationLogo.h).
#pragma once

#include <QString>
#include <QStringList>

namespace tolvanix::data {

struct Organisation
{
    QString webAddress;           // opened by a click on the logo
    QString printoutContactLine;  // "Kontakt: <org>; <person>; Tel.: <phone>; E-Mail: <mail>"
    QStringList infoBoxLines;     // the info box's 15 lines
    QStringList helpContactBlock; // the short help's 11 contact lines
    QString logoFile;             // the publisher's logo; empty when there is none
    // The squads an athlete can belong to, in their order ("Kader" of
    // [Organisation], separated by commas); DefaultSquadNames() without it.
    QStringList squads;
};

// "ohne", "A", "B", "C", "D/C", "D".
const QStringList& DefaultSquadNames();

// Read once on first use: organisation.ini and logo.png beside the program,
// else in share/tolvanix, else the built-in ones.
const Organisation& OrganisationSettings();

// Builds the data from a settings file and a logo picture (the resource
// paths for OrganisationSettings). Missing keys give empty texts; a settings
// file that cannot be read (missing, not a regular file, too large) counts as
// empty.
Organisation LoadOrganisation(const QString& settingsFile, const QString& logoFile);

} // namespace tolvanix::data
