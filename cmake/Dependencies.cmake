# Every dependency of the desktop build is a Debian package installed by
# scripts/setup; the web build takes its own (cmake/WebDependencies.cmake).
# Either way the code links the same names: huedrop_sdl2, huedrop_sdl2_ttf,
# huedrop_sdl2_image (only the tests read pictures), huedrop_png (writing them),
# huedrop_zlib (links that carry replays), huedrop_gl and huedrop_bullet. Sound goes through SDL's
# own audio device (the engine mixes every sound itself).
include(${CMAKE_CURRENT_LIST_DIR}/PinnedVersions.cmake)
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()

find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
find_package(Threads REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(GTest REQUIRED)
if(HUEDROP_BENCH)
  find_package(benchmark REQUIRED)
endif()

foreach(lib sdl2:SDL2 sdl2_ttf:SDL2_TTF sdl2_image:SDL2_IMAGE png:PNG gl:EPOXY zlib:ZLIB)
  string(REPLACE ":" ";" pair "${lib}")
  list(GET pair 0 name)
  list(GET pair 1 module)
  add_library(huedrop_${name} INTERFACE)
  target_link_libraries(huedrop_${name} INTERFACE PkgConfig::${module})
endforeach()

# Debian's Bullet config file is broken; CMake's own find module works but
# gives no imported target, so wrap its variables in one.
find_package(Bullet REQUIRED)
huedrop_check_bullet_version(${BULLET_INCLUDE_DIRS})
add_library(huedrop_bullet INTERFACE)
target_include_directories(huedrop_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(huedrop_bullet INTERFACE ${BULLET_LIBRARIES})
