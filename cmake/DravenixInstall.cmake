# What `cmake --install` puts where, in the usual GNU places. A packager can
# move the game with -DCMAKE_INSTALL_BINDIR=games.

# The documentation folder is named for the program, not the project's title.
set(CMAKE_INSTALL_DOCDIR "share/doc/dravenix" CACHE PATH "Documentation (README, licence, changelog)")
include(GNUInstallDirs)

configure_file(${PROJECT_SOURCE_DIR}/data/dravenix.6.in ${PROJECT_BINARY_DIR}/dravenix.6 @ONLY)
set(DRAVENIX_METAINFO org.dravenix.Dravenix.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/data/dravenix.metainfo.xml.in ${PROJECT_BINARY_DIR}/${DRAVENIX_METAINFO} @ONLY)

install(TARGETS dravenix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/dravenix.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/data/dravenix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/${DRAVENIX_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/data/dravenix.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
