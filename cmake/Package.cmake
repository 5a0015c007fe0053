# The Debian package, built by `./dev package` (cpack -G DEB): everything the
# install rules put under /usr, the dependencies read from the shared
# libraries the programs link.
include(OrganisationSetting)
tolvanix_organisation_setting(publisher Organisation Name)
tolvanix_organisation_setting(department Organisation Department)
tolvanix_organisation_setting(contact_mail Contact EMail)
tolvanix_organisation_setting(web_address Web Address)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolvanix)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "${publisher}")
set(CPACK_PACKAGE_CONTACT "${contact_mail}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Wachstumsprognose für junge Sportler / growth prognosis for young athletes")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${publisher} ${department} <${contact_mail}>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${web_address}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# German Qt dialog texts, the metric-compatible fonts the windows are laid
# out for; a PDF printer for "Drucken oder PDF erstellen".
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups, printer-driver-cups-pdf")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The summary above is the first line; this is the long text under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tolvanix schätzt aus Geschlecht, Geburtsdatum, Testdatum, Körpermasse,
Körperhöhe stehend und sitzend die biologische Reife junger Sportlerinnen
und Sportler (Abstand zum maximalen Wachstumsschub nach Mirwald et al.
2002), die Reifeklasse, die Wachstumsreserve, die Erwachsenengröße und den
Body-Mass-Index. Auswertungen werden in einer Datenbankdatei gespeichert,
ganze Kader aus einer CSV-Datei ausgewertet, Berichte gedruckt oder als
PDF gespeichert. Das Paket enthält das Programm tolvanix, das
Kommandozeilenwerkzeug tolvanix-cli und das Handbuch.

Tolvanix estimates, from sex, birth date, test date, body mass, standing
and sitting height, the biological maturity of young athletes (years from
peak height velocity after Mirwald et al. 2002), the maturity class, the
remaining growth, the adult height and the body-mass index. Assessments
are stored in a record file, whole squads evaluated from a CSV file,
reports printed or saved as PDF. The package holds the program tolvanix,
the command-line tool tolvanix-cli and the manual (all in German).")

# The package's changelog, which Debian keeps beside the copyright file.
set(TOLVANIX_MAINTAINER "${CPACK_DEBIAN_PACKAGE_MAINTAINER}")
set(changelog "${CMAKE_BINARY_DIR}/debian/changelog.Debian")
configure_file(resources/debian/changelog.in "${changelog}" @ONLY)
add_custom_command(
  OUTPUT "${changelog}.gz"
  COMMAND "${GZIP}" -9 -n -k -f "${changelog}"
  DEPENDS "${changelog}"
  COMMENT "Compressing the Debian changelog"
  VERBATIM)
add_custom_target(tolvanix_changelog ALL DEPENDS "${changelog}.gz")
install(FILES "${changelog}.gz" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/tolvanix")

include(CPack)
