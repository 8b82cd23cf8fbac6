# The installed form of the viewer: the programs in bin/, the dictionary in share/bilimor/, the
# menu entry, icons, AppStream metadata and manual pages where the desktop looks for them, and a
# Debian package of it all made by CPack (scripts/package).
include(GNUInstallDirs)

set(BILIMOR_APP_ID org.bilimor.Bilimor)
set(BILIMOR_MAINTAINER "Bilimor maintainers <maintainers@bilimor.invalid>"
    CACHE STRING "The maintainer named by the package and its changelog")
set(BILIMOR_HOMEPAGE "https://bilimor.invalid/" CACHE STRING "The project's home page, for the AppStream metadata")
set(BILIMOR_SCREENSHOT_URL "https://bilimor.invalid/docs/screenshot.png"
    CACHE STRING "Where the screenshot of the AppStream metadata is published (docs/screenshot.png)")
set(BILIMOR_PROJECT_LICENSE "LicenseRef-proprietary" CACHE STRING "The project's licence, as an SPDX expression")

set(BILIMOR_DATA_SOURCE ${CMAKE_SOURCE_DIR}/data)
set(BILIMOR_INSTALL_GENERATED ${CMAKE_BINARY_DIR}/install)

# The build keeps the portable name, Bilimor, beside its Bilimor.dic; installed, the viewer is
# bilimor, as commands are named on this system. install(PROGRAMS) renames, but only
# install(TARGETS) strips, so both programs are stripped here when the install asks for it (the
# compiler's notes too, which Debian's tools leave out of a package).
install(PROGRAMS $<TARGET_FILE:Bilimor> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME bilimor)
install(PROGRAMS $<TARGET_FILE:bilimor-dic> DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(program bilimor bilimor-dic)
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded --remove-section=.comment --remove-section=.note
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
                            COMMAND_ERROR_IS_FATAL ANY)
        endif()
    ")
endforeach()
install(FILES ${BILIMOR_OUTPUT_DIR}/Bilimor.dic DESTINATION ${CMAKE_INSTALL_DATADIR}/bilimor)

install(FILES ${BILIMOR_DATA_SOURCE}/desktop/${BILIMOR_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${BILIMOR_DATA_SOURCE}/desktop/icons/bilimor-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME bilimor.png)
endforeach()
install(FILES ${BILIMOR_DATA_SOURCE}/desktop/icons/bilimor.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

configure_file(${BILIMOR_DATA_SOURCE}/desktop/${BILIMOR_APP_ID}.metainfo.xml.in
               ${BILIMOR_INSTALL_GENERATED}/${BILIMOR_APP_ID}.metainfo.xml @ONLY)
install(FILES ${BILIMOR_INSTALL_GENERATED}/${BILIMOR_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages and the changelog go compressed, as Debian has them: gzip -9n, which leaves out
# the name and time of the file so that the package is the same whenever it is built.
configure_file(${BILIMOR_DATA_SOURCE}/debian/changelog.in ${BILIMOR_INSTALL_GENERATED}/changelog @ONLY)
find_program(BILIMOR_GZIP gzip REQUIRED)
set(BILIMOR_COMPRESSED)
foreach(source IN ITEMS ${BILIMOR_DATA_SOURCE}/man/bilimor.1 ${BILIMOR_DATA_SOURCE}/man/bilimor-dic.1
                        ${BILIMOR_INSTALL_GENERATED}/changelog)
    get_filename_component(name ${source} NAME)
    set(compressed ${BILIMOR_INSTALL_GENERATED}/${name}.gz)
    add_custom_command(
        OUTPUT ${compressed}
        COMMAND ${BILIMOR_GZIP} -9n --stdout ${source} > ${compressed}
        DEPENDS ${source}
        COMMENT "Compressing ${name}"
    )
    list(APPEND BILIMOR_COMPRESSED ${compressed})
endforeach()
add_custom_target(bilimor_install_files ALL DEPENDS ${BILIMOR_COMPRESSED})
install(FILES ${BILIMOR_INSTALL_GENERATED}/bilimor.1.gz ${BILIMOR_INSTALL_GENERATED}/bilimor-dic.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The package's name, not the project's (GNUInstallDirs would make it doc/Bilimor).
install(FILES ${BILIMOR_INSTALL_GENERATED}/changelog.gz ${BILIMOR_DATA_SOURCE}/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/bilimor)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bilimor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${BILIMOR_MAINTAINER}")
set(CPACK_PACKAGE_VENDOR "The Bilimor developers")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BILIMOR_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its platform plugins (X11, Wayland) at run time, which no linked library tells.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, hunspell-ru")
# Qt's own texts in Russian (the commands of an edit box's context menu).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, qt6-translations-l10n")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Russian-Kyrgyz dictionary of terms")
# The synopsis is the summary above; this is the long description under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Bilimor is a desktop viewer of the Kyrgyz translations of Russian terms of
state, law, finance, science, medicine, computing and everyday life. It lists
every term in alphabetical order, finds a term as the user types it, searches
all terms and translations for a piece of text, and keeps the terms that the
user adds and deletes in the user's own data folder.
.
The package also has bilimor-dic, a command-line tool to make, check and read
the viewer's dictionaries.")
include(CPack)
