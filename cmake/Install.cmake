# Installing like a Linux program (cmake --install, cpack -G DEB): the
# executable with its read-only data in a private folder, a link on the PATH,
# the menu entry, icon, AppStream data and man page in their shared places.
# An installed copy keeps each user's files in $XDG_DATA_HOME/lumora/.
include(GNUInstallDirs)

set(LUMORA_APP_ID example.lumorasoft.lumora)
# Debian keeps a program's private files in /usr/lib/<package>, whatever the multiarch libdir.
set(LUMORA_PRIVATE_DIR lib/lumora)
set(LUMORA_INSTALLED_ENCODER /usr/bin/ffmpeg CACHE FILEPATH
    "The encoder the installed durodu.dll links to (the ffmpeg of the target system)")

# Links and generated files, made here so install() copies them as they are.
set(LUMORA_INSTALL_STAGING ${CMAKE_BINARY_DIR}/install-staging)
file(MAKE_DIRECTORY ${LUMORA_INSTALL_STAGING})
file(CREATE_LINK ${LUMORA_INSTALLED_ENCODER} ${LUMORA_INSTALL_STAGING}/durodu.dll SYMBOLIC)
file(CREATE_LINK ../${LUMORA_PRIVATE_DIR}/lumora ${LUMORA_INSTALL_STAGING}/lumora SYMBOLIC)
# Tells the program that its folder is shipped data even where it is
# writable (an install into a home prefix, or by root).
file(WRITE ${LUMORA_INSTALL_STAGING}/installed-copy
     "This folder holds the installed program and its shipped data.\n"
     "Each user's preferences and profiles live in $XDG_DATA_HOME/lumora/ (~/.local/share/lumora/).\n")
add_custom_command(OUTPUT ${LUMORA_INSTALL_STAGING}/lumora.1.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/lumora.1 ${LUMORA_INSTALL_STAGING}/lumora.1
  COMMAND gzip -9nf ${LUMORA_INSTALL_STAGING}/lumora.1
  DEPENDS ${CMAKE_SOURCE_DIR}/data/lumora.1
  COMMENT "Compressing the man page"
  VERBATIM)
add_custom_target(man_page ALL DEPENDS ${LUMORA_INSTALL_STAGING}/lumora.1.gz)

install(TARGETS lumora RUNTIME DESTINATION ${LUMORA_PRIVATE_DIR})
install(TARGETS lumora_preview LIBRARY DESTINATION ${LUMORA_PRIVATE_DIR})
install(FILES
  ${CMAKE_SOURCE_DIR}/data/Preferences.ini
  ${CMAKE_SOURCE_DIR}/data/Clipstream.html
  ${LUMORA_INSTALL_STAGING}/durodu.dll
  ${LUMORA_INSTALL_STAGING}/installed-copy
  DESTINATION ${LUMORA_PRIVATE_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/Profiles DESTINATION ${LUMORA_PRIVATE_DIR}
        FILES_MATCHING PATTERN "*.apf")
install(FILES ${LUMORA_INSTALL_STAGING}/lumora DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/lumora.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${LUMORA_APP_ID}.desktop)
install(FILES ${CMAKE_SOURCE_DIR}/data/lumora.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/data/${LUMORA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${LUMORA_INSTALL_STAGING}/lumora.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package. Qt's libraries come from dpkg-shlibdeps; the encoder and
# the SVG image plugin (the skin's pictures) are loaded, not linked, so they
# are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumora)
set(CPACK_PACKAGE_VENDOR "Lumora Soft Studio")
set(CPACK_PACKAGE_CONTACT "Lumora Soft Studio <support@lumorasoft.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch video converter for phones and portable players")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Collect videos in a task list, pick an output profile for a phone or player,\n"
  "adjust its parameters, trim each video and convert the batch with FFmpeg,\n"
  "in a window or in the terminal (lumora --convert).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.lumorasoft.example/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "ffmpeg, libqt6svg6")
include(CPack)
