# The browser build with Emscripten: exceptions for the journal (JavaScript
# exceptions: wasm exceptions with Asyncify crash wasm-opt 3.1.6), node to
# run the unit tests, and GoogleTest built from Debian's sources.

add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# dup() as POSIX has it, for every program of the build (web/posix_dup.js).
set(DRAVENIX_WEB_DUP ${PROJECT_SOURCE_DIR}/web/posix_dup.js)
add_link_options("SHELL:--js-library ${DRAVENIX_WEB_DUP}")

# Debian's emscripten finds its JavaScript packages there.
set(ENV{NODE_PATH} "/usr/share/nodejs")

# emcmake's emulator hands node --experimental-wasm-threads, which node 20
# refuses; fetch is turned off so that node reads the .wasm from the disk.
find_program(DRAVENIX_NODE NAMES node nodejs REQUIRED)
set(DRAVENIX_NODE_COMMAND ${DRAVENIX_NODE} --no-experimental-fetch)
set(CMAKE_CROSSCOMPILING_EMULATOR ${DRAVENIX_NODE_COMMAND} CACHE STRING "" FORCE)

if(DRAVENIX_TESTS)
  set(DRAVENIX_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources (Debian: libgtest-dev)")
  if(NOT EXISTS ${DRAVENIX_GTEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "The web build's tests need GoogleTest's sources in ${DRAVENIX_GTEST_SOURCE} "
      "(Debian: libgtest-dev), or configure with -DDRAVENIX_TESTS=OFF.")
  endif()
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  # Its CMake names the targets GTest::gtest and GTest::gtest_main itself.
  add_subdirectory(${DRAVENIX_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()
