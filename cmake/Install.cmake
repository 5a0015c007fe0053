# Install rules: the programs in bin; the manual, the sample import file and
# the organisation settings in share/tolvanix, where the programs look for
# them when they are not beside the executable; the menu entry, its icons,
# the AppStream data, the man page and the licence.
include(OrganisationSetting)

set(tolvanix_share "${CMAKE_INSTALL_DATADIR}/tolvanix")
set(tolvanix_doc "${CMAKE_INSTALL_DATADIR}/doc/tolvanix")

install(TARGETS tolvanix-cli RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES resources/organisation/organisation.ini resources/organisation/logo.png
              resources/Beispiel_Import.csv
        DESTINATION "${tolvanix_share}")
install(FILES LICENSE DESTINATION "${tolvanix_doc}" RENAME copyright)

# The man pages, German like every text of the programs, whatever the
# locale; compressed as Debian keeps them.
find_program(GZIP gzip REQUIRED)
set(man_pages "")
foreach(page tolvanix tolvanix-cli)
  set(source "${PROJECT_SOURCE_DIR}/docs/man/${page}.1")
  set(plain "${CMAKE_BINARY_DIR}/man/${page}.1")
  # The version in the page's title comes from project().
  configure_file("${source}" "${plain}.in" @ONLY)
  add_custom_command(
    OUTPUT "${plain}.gz"
    COMMAND "${CMAKE_COMMAND}" -E copy "${plain}.in" "${plain}"
    COMMAND "${GZIP}" -9 -n -f "${plain}"
    DEPENDS "${plain}.in"
    COMMENT "Compressing the man page ${page}.1"
    VERBATIM)
  list(APPEND man_pages "${plain}.gz")
endforeach()
add_custom_target(tolvanix_man_pages ALL DEPENDS ${man_pages})
install(FILES "${CMAKE_BINARY_DIR}/man/tolvanix-cli.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")

if(NOT TOLVANIX_GUI)
  return()
endif()

install(TARGETS tolvanix RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${CMAKE_BINARY_DIR}/man/tolvanix.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Manual_Wachstumsprognose.pdf" DESTINATION "${tolvanix_share}")

# Menu entry and AppStream data, named by the desktop id.
tolvanix_organisation_setting(TOLVANIX_WEB_ADDRESS Web Address)
tolvanix_organisation_setting(TOLVANIX_PUBLISHER Organisation Name)
set(desktop_file "${CMAKE_BINARY_DIR}/desktop/${TOLVANIX_DESKTOP_ID}.desktop")
set(metainfo_file "${CMAKE_BINARY_DIR}/desktop/${TOLVANIX_DESKTOP_ID}.metainfo.xml")
configure_file(resources/desktop/tolvanix.desktop.in "${desktop_file}" @ONLY)
configure_file(resources/desktop/tolvanix.metainfo.xml.in "${metainfo_file}" @ONLY)
install(FILES "${desktop_file}" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${metainfo_file}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# Icons: the drawing, and PNG files rendered from it by rsvg-convert.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_svg "${PROJECT_SOURCE_DIR}/resources/desktop/tolvanix.svg")
set(icon_theme "${CMAKE_BINARY_DIR}/icons/hicolor")
set(icon_pngs "")
foreach(size 48 128 256)
  set(png "${icon_theme}/${size}x${size}/apps/${TOLVANIX_DESKTOP_ID}.png")
  add_custom_command(
    OUTPUT "${png}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${icon_theme}/${size}x${size}/apps"
    COMMAND "${RSVG_CONVERT}" --width=${size} --height=${size} --output "${png}" "${icon_svg}"
    DEPENDS "${icon_svg}"
    COMMENT "Rendering the ${size} px icon"
    VERBATIM)
  list(APPEND icon_pngs "${png}")
  install(FILES "${png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()
add_custom_target(tolvanix_icons ALL DEPENDS ${icon_pngs})
install(FILES "${icon_svg}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
        RENAME "${TOLVANIX_DESKTOP_ID}.svg")
