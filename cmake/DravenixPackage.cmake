# `cpack -G DEB` in the build folder makes a Debian package of the installed
# files. Debian keeps games in /usr/games: configure the package's build with
# -DCMAKE_INSTALL_BINDIR=games (the "package" preset does).
set(DRAVENIX_MAINTAINER "The Dravenix developers <dravenix@example.org>"
  CACHE STRING "Maintainer of the Debian package: name <address>")

set(CPACK_PACKAGE_NAME dravenix)
set(CPACK_PACKAGE_VENDOR "The Dravenix developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn-based car-combat racing game on an 80x25 colour text screen")
if(DRAVENIX_HAVE_WINDOW)
  set(dravenix_where "The game runs in a window of its own that shows the PC text mode, or in a
colour text terminal of 80 columns by 25 rows, and is played with the
numeric keypad.")
else()
  set(dravenix_where "The game runs in a colour text terminal of 80 columns by 25 rows and is
played with the numeric keypad.")
endif()
set(CPACK_PACKAGE_DESCRIPTION "You are the Enforcer: race fourteen tracks against gangs of enemy cars on a
five-lane looping track, shoot, steer, slam, drive over the track symbols and
survive three laps. Waste a whole gang to complete a race; waste the gangs of
the first five tracks to drive their cars.
${dravenix_where}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DRAVENIX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window draws with the VGA font of console-data; the terminal game needs
# nothing of it.
if(TARGET window_front_end)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS console-data)
endif()

# Passed on to the script below through CPack's configuration.
set(CPACK_DRAVENIX_RELEASE_DATE "${DRAVENIX_RELEASE_DATE}")
set(CPACK_DRAVENIX_MANDIR "${CMAKE_INSTALL_MANDIR}")
set(CPACK_DRAVENIX_DOCDIR "${CMAKE_INSTALL_DOCDIR}")
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebianPackageFiles.cmake)

include(CPack)
