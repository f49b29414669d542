# The web libraries built by scripts/web-deps; that script copies this file to
# the top of its prefix and its header lists what including it gives.
# Include it after project(), in a project configured with emcmake.

if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "huedrop-web-deps.cmake: configure this project with emcmake")
endif()

get_filename_component(HUEDROP_WEB_DEPS_PREFIX "${CMAKE_CURRENT_LIST_DIR}" ABSOLUTE)
set(HUEDROP_WEB_LIBRARY_FUNCS "${HUEDROP_WEB_DEPS_PREFIX}/share/huedrop/library-funcs.json")
# node 20 rejects the flag emcmake's default emulator adds, and 3.1.6's output
# fails under node's own fetch.
set(HUEDROP_WEB_NODE /usr/bin/node --no-experimental-fetch)
set(CMAKE_CROSSCOMPILING_EMULATOR "${HUEDROP_WEB_NODE}")

# emcc's JS optimiser, run when linking with -O1 or more, needs Debian's
# node-acorn, which node finds only through NODE_PATH.
get_property(_huedrop_launcher GLOBAL PROPERTY RULE_LAUNCH_LINK)
if(NOT _huedrop_launcher)
  set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
endif()
unset(_huedrop_launcher)

# The emscripten toolchain searches only inside its sysroot unless the prefix
# is a root too; the sysroot's SDL2 package is a stub that asks for the port.
list(PREPEND CMAKE_FIND_ROOT_PATH "${HUEDROP_WEB_DEPS_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${HUEDROP_WEB_DEPS_PREFIX}")
set(SDL2_DIR "${HUEDROP_WEB_DEPS_PREFIX}/lib/cmake/SDL2" CACHE PATH "SDL2 from scripts/web-deps" FORCE)

foreach(_huedrop_package SDL2 SDL2_ttf SDL2_image GTest glm nlohmann_json)
  find_package(${_huedrop_package} CONFIG REQUIRED
    PATHS "${HUEDROP_WEB_DEPS_PREFIX}" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
endforeach()
unset(_huedrop_package)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)

if(NOT TARGET huedrop_web_sdl)
  add_library(huedrop_web_sdl INTERFACE IMPORTED)
  # By path: -lSDL2_ttf and friends would be mapped to the ports.
  set_target_properties(huedrop_web_sdl PROPERTIES
    INTERFACE_LINK_LIBRARIES
      "SDL2_ttf::SDL2_ttf-static;SDL2_image::SDL2_image-static;SDL2::SDL2-static"
    INTERFACE_LINK_OPTIONS
      "-sUSE_SDL=0;-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${HUEDROP_WEB_LIBRARY_FUNCS}")
endif()

if(NOT TARGET huedrop_web_bullet)
  add_library(huedrop_web_bullet INTERFACE IMPORTED)
  set(_huedrop_lib "${HUEDROP_WEB_DEPS_PREFIX}/lib")
  set_target_properties(huedrop_web_bullet PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${HUEDROP_WEB_DEPS_PREFIX}/include/bullet"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${HUEDROP_WEB_DEPS_PREFIX}/include/bullet"
    INTERFACE_LINK_LIBRARIES
      "${_huedrop_lib}/libBulletDynamics.a;${_huedrop_lib}/libBulletCollision.a;${_huedrop_lib}/libLinearMath.a")
  unset(_huedrop_lib)
endif()
