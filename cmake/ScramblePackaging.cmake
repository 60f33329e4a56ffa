# How the game is installed and packaged: `cmake --install` lays it out as a Debian game, and CPack
# builds a .deb of exactly that (scripts/package).
include(GNUInstallDirs)

set(dist ${CMAKE_SOURCE_DIR}/dist)
set(dist_out ${CMAKE_BINARY_DIR}/dist)

install(TARGETS scramble RUNTIME DESTINATION ${SCRAMBLE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${SCRAMBLE_INSTALL_DATADIR})

# The icon is drawn once as SVG; the fixed sizes of the hicolor theme are rendered from it at build
# time, so that no binary image is kept in the repository.
set(icon_sizes 16 22 24 32 48 64 128 256 512)
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
  set(icon_pngs)
  foreach(size ${icon_sizes})
    set(png ${dist_out}/icons/${size}x${size}/scramble.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dist_out}/icons/${size}x${size}
      COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${dist}/scramble.svg
      DEPENDS ${dist}/scramble.svg VERBATIM)
    list(APPEND icon_pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
else()
  message(WARNING "rsvg-convert not found (apt-get install librsvg2-bin): only the scalable icon is installed")
endif()
install(FILES ${dist}/scramble.svg DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)

# Manual page and changelog, compressed as Debian ships them (-n: no name or time stamp inside, so that
# the same sources give the same package).
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${dist_out}/scramble.6.gz
  COMMAND ${GZIP} -9n -c ${dist}/scramble.6 > ${dist_out}/scramble.6.gz
  DEPENDS ${dist}/scramble.6)
add_custom_command(OUTPUT ${dist_out}/changelog.gz
  COMMAND ${GZIP} -9n -c ${SCRAMBLE_CHANGELOG_FILE} > ${dist_out}/changelog.gz
  DEPENDS ${SCRAMBLE_CHANGELOG_FILE} scramble_version)
add_custom_target(scramble_dist ALL DEPENDS ${icon_pngs} ${dist_out}/scramble.6.gz ${dist_out}/changelog.gz)
install(FILES ${dist_out}/scramble.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${dist_out}/changelog.gz ${dist}/copyright DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/scramble)

# The desktop entry names the program by its full installed path, known only at install time (CPack
# installs under its own prefix): a menu started without the games folder on its PATH, as root's and
# many service managers' are, still finds it.
install(CODE "
  set(SCRAMBLE_EXEC \"\${CMAKE_INSTALL_PREFIX}/${SCRAMBLE_INSTALL_BINDIR}/scramble\")
  set(entry \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATAROOTDIR}/applications/scramble.desktop\")
  message(STATUS \"Installing: \${entry}\")
  configure_file(\"${dist}/scramble.desktop.in\" \"\${entry}\" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${entry}\")
")

# The Debian package. Its version is the build's id, read when cpack runs (ScrambleCPackVersion.cmake),
# since the commit may have moved since configuring.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME scramble)
set(CPACK_PACKAGE_VENDOR "The Scramble developers")
set(CPACK_PACKAGE_CONTACT "The Scramble developers <scramble@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D obstacle-course party game")
set(CPACK_PACKAGE_DESCRIPTION "The player and 29 bots run three rounds of races and elimination\n\
minigames, 30 contestants shrinking to 20, 10 and one champion. Money and\n\
experience are paid per round and buy costumes. Plays in a window with\n\
keyboard, mouse, touch or a game controller; --headless plays a seeded game\n\
with an autopilot and no display.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Libraries linked at build time are declared by dpkg-shlibdeps. What the game opens at run time is not
# linked and so must be named: the GL library (SDL and libepoxy load it, and it brings the Mesa
# drivers) and the display font.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, fonts-comfortaa")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_SCRAMBLE_VERSION_FILE ${SCRAMBLE_VERSION_FILE})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/ScrambleCPackVersion.cmake)
include(CPack)
