# The web build's libraries: SDL2 and its satellites, Bullet and GoogleTest
# built with emscripten by scripts/web-deps, whose last output line is the
# prefix to pass as HUEDROP_WEB_DEPS_PREFIX. The header-only libraries are the
# same Debian packages the desktop build uses.
set(HUEDROP_WEB_DEPS_PREFIX "$ENV{HUEDROP_WEB_DEPS_PREFIX}" CACHE PATH "The prefix scripts/web-deps printed")
if(NOT HUEDROP_WEB_DEPS_PREFIX OR NOT EXISTS "${HUEDROP_WEB_DEPS_PREFIX}/huedrop-web-deps.cmake")
  message(FATAL_ERROR "The web build needs the libraries of scripts/web-deps: run it and configure with "
                      "-DHUEDROP_WEB_DEPS_PREFIX=<its last line> (now: \"${HUEDROP_WEB_DEPS_PREFIX}\"); scripts/web does both")
endif()
include(${HUEDROP_WEB_DEPS_PREFIX}/huedrop-web-deps.cmake)
huedrop_check_emscripten_version()
huedrop_check_bullet_version(${HUEDROP_WEB_DEPS_PREFIX}/include/bullet)

# One build of every file: exceptions on, in the code and at the link
# (emscripten turns them off by default); no threads (see Tasks).
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

# CLI11 has no web build of its own: its headers need none. Only the CLI
# folder is put on the path; the host's /usr/include would bring its C library.
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
if(NOT EXISTS /usr/include/CLI/CLI.hpp)
  message(FATAL_ERROR "CLI11's headers are missing (/usr/include/CLI): scripts/setup installs libcli11-dev")
endif()
file(MAKE_DIRECTORY ${host_headers})
file(CREATE_LINK /usr/include/CLI ${host_headers}/CLI SYMBOLIC)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${host_headers})

# A single-threaded build: nothing to link for threads.
add_library(Threads::Threads INTERFACE IMPORTED)

foreach(name sdl2 sdl2_ttf sdl2_image)
  add_library(huedrop_${name} INTERFACE)
  target_link_libraries(huedrop_${name} INTERFACE huedrop_web_sdl)
endforeach()
add_library(huedrop_png INTERFACE)
target_link_libraries(huedrop_png INTERFACE PNG::PNG)
add_library(huedrop_zlib INTERFACE)
target_link_libraries(huedrop_zlib INTERFACE ZLIB::ZLIB)
add_library(huedrop_gl INTERFACE)
# WebGL 2 as it is: the renderer keeps its vertices in buffers and calls nothing
# outside WebGL 2, so no GLES emulation (FULL_ES3 would check for client-side
# arrays at every draw and ask WebGL for a binding at every vertex array bind).
target_link_options(huedrop_gl INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
add_library(huedrop_bullet INTERFACE)
target_link_libraries(huedrop_bullet INTERFACE huedrop_web_bullet)
