# What `cmake --install` puts where, in the usual GNU places. A packager can
# move the game with -DCMAKE_INSTALL_BINDIR=games.

# The documentation folder is named for the program, not the project's title.
set(CMAKE_INSTALL_DOCDIR "share/doc/dravenix" CACHE PATH "Documentation (README, licence, changelog)")
include(GNUInstallDirs)

# Cuts from `text` the whole lines from the first that holds `open` to the
# next that holds `close` (the same line when they are one), again and again.
function(dravenix_cut_lines text_variable open close)
  set(text "${${text_variable}}")
  while(TRUE)
    string(FIND "${text}" "${open}" at)
    if(at EQUAL -1)
      break()
    endif()
    string(SUBSTRING "${text}" 0 ${at} head)
    string(FIND "${head}" "\n" line_start REVERSE)
    math(EXPR line_start "${line_start} + 1")
    string(SUBSTRING "${text}" ${at} -1 rest)
    string(FIND "${rest}" "${close}" to)
    if(to EQUAL -1)
      message(FATAL_ERROR "\"${open}\" without \"${close}\"")
    endif()
    math(EXPR to "${at} + ${to}")
    string(SUBSTRING "${text}" ${to} -1 rest)
    string(FIND "${rest}" "\n" line_end)
    math(EXPR line_end "${to} + ${line_end} + 1")
    string(SUBSTRING "${text}" 0 ${line_start} before)
    string(SUBSTRING "${text}" ${line_end} -1 after)
    set(text "${before}${after}")
  endwhile()
  set(${text_variable} "${text}" PARENT_SCOPE)
endfunction()

# configure_file for a text whose blocks depend on the build: the lines
# between a line with "{window" and one with "}window" stay only in a build
# with the window, those between "{terminal-only" and "}terminal-only" only in
# one without; the marking lines themselves always go.
function(dravenix_configure_for_build input output)
  file(READ "${input}" text)
  # The marking lines go whole, so a word written on one would be lost from
  # both builds: a marking line holds its mark in a comment and nothing else.
  string(REGEX MATCHALL "[^\n]*[{}](window|terminal-only)[^\n]*" marking_lines "${text}")
  foreach(line IN LISTS marking_lines)
    string(REGEX REPLACE "^ *(\\.\\\\\" [{}](window|terminal-only)|<!-- [{}](window|terminal-only) -->)$" "" rest "${line}")
    if(NOT rest STREQUAL "")
      message(FATAL_ERROR "${input}: a marking line holds more than its mark: ${line}")
    endif()
  endforeach()
  if(DRAVENIX_HAVE_WINDOW)
    set(dropped terminal-only)
    set(kept window)
  else()
    set(dropped window)
    set(kept terminal-only)
  endif()
  dravenix_cut_lines(text "{${dropped}" "}${dropped}")
  dravenix_cut_lines(text "{${kept}" "{${kept}")
  dravenix_cut_lines(text "}${kept}" "}${kept}")
  get_filename_component(name "${output}" NAME)
  file(WRITE "${PROJECT_BINARY_DIR}/for-this-build/${name}.in" "${text}")
  configure_file("${PROJECT_BINARY_DIR}/for-this-build/${name}.in" "${output}" @ONLY)
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${input}")
endfunction()

dravenix_configure_for_build(${PROJECT_SOURCE_DIR}/data/dravenix.6.in ${PROJECT_BINARY_DIR}/dravenix.6)
set(DRAVENIX_METAINFO org.dravenix.Dravenix.metainfo.xml)
dravenix_configure_for_build(${PROJECT_SOURCE_DIR}/data/dravenix.metainfo.xml.in ${PROJECT_BINARY_DIR}/${DRAVENIX_METAINFO})

install(TARGETS dravenix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/dravenix.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_BINARY_DIR}/${DRAVENIX_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The menu entries. With the window, "Dravenix" (dravenix.desktop, which the
# metadata names) opens the window, as a desktop player expects, and the
# terminal has an entry of its own beside it (window/CMakeLists.txt installs
# the window's); without the window, the terminal's entry is the one.
if(DRAVENIX_HAVE_WINDOW)
  set(DRAVENIX_TERMINAL_ENTRY_NAME "Dravenix (terminal)")
  set(terminal_entry dravenix-terminal.desktop)
else()
  set(DRAVENIX_TERMINAL_ENTRY_NAME "Dravenix")
  set(terminal_entry dravenix.desktop)
endif()
configure_file(${PROJECT_SOURCE_DIR}/data/dravenix-terminal.desktop.in ${PROJECT_BINARY_DIR}/${terminal_entry} @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${terminal_entry} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon: the drawing itself, and pictures of it at the sizes menus and
# docks look for first, drawn when the game is built.
set(icon_folder ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${PROJECT_SOURCE_DIR}/data/dravenix.svg DESTINATION ${icon_folder}/scalable/apps)
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
  set(icon_pictures "")
  foreach(size 16 32 48 64 128 256)
    set(picture ${PROJECT_BINARY_DIR}/icons/${size}x${size}/dravenix.png)
    add_custom_command(OUTPUT ${picture}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${picture} ${PROJECT_SOURCE_DIR}/data/dravenix.svg
      DEPENDS ${PROJECT_SOURCE_DIR}/data/dravenix.svg
      COMMENT "Drawing the ${size}x${size} icon"
      VERBATIM)
    list(APPEND icon_pictures ${picture})
    install(FILES ${picture} DESTINATION ${icon_folder}/${size}x${size}/apps)
  endforeach()
  add_custom_target(icons ALL DEPENDS ${icon_pictures})
else()
  message(STATUS "Icons: the scalable one alone (rsvg-convert, of librsvg2-bin, draws the others)")
endif()

# The README's pictures are in docs/, beside it in the documentation folder
# as in the source tree, so that its links work where it is installed.
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs FILES_MATCHING PATTERN "*.svg")
