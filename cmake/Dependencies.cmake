# Every dependency is a Debian package installed by scripts/setup.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
find_package(Threads REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(GTest REQUIRED)
if(HUEDROP_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Debian's Bullet config file is broken; CMake's own find module works but
# gives no imported target, so wrap its variables in one.
find_package(Bullet REQUIRED)
add_library(huedrop_bullet INTERFACE)
target_include_directories(huedrop_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(huedrop_bullet INTERFACE ${BULLET_LIBRARIES})
