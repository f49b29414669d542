# Shared compile settings and the helpers that build one library or test
# executable per folder.
add_library(huedrop_warnings INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(huedrop_warnings INTERFACE -Wall -Wextra -Wpedantic)
  if(HUEDROP_WERROR)
    target_compile_options(huedrop_warnings INTERFACE -Werror)
  endif()
endif()

# The platform the build is for: "desktop", or "web" under emscripten. What
# differs between them lives in the engine, in desktop/ and web/ folders beside
# the code they serve: a library takes its own folder's platform one only.
if(EMSCRIPTEN)
  set(HUEDROP_PLATFORM web)
else()
  set(HUEDROP_PLATFORM desktop)
endif()

# huedrop_library(NAME DIR dir DEPS targets...)
# A static library made of every .cpp in DIR (not recursive) and in
# DIR/${HUEDROP_PLATFORM}. The include root is src/, so code includes
# "engine/scene/GameObject.h" and so on; a library that does not link a target
# cannot see its headers' symbols.
function(huedrop_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/${HUEDROP_PLATFORM}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${ARG_DIR}/*.h ${ARG_DIR}/${HUEDROP_PLATFORM}/*.h)
  if(NOT sources)
    # A folder that holds no code yet still gives a library, so targets can link it.
    set(sources ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${sources} "// ${name} has no sources yet\n")
  endif()
  add_library(${name} STATIC ${sources} ${headers})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE huedrop_warnings)
endfunction()

# huedrop_test(NAME DIR dir DEPS targets... [FILES globs...] [EXCLUDE glob])
# One GoogleTest executable made of every .cpp in DIR (or those matching FILES,
# less those matching EXCLUDE), registered with CTest. Under the sanitizers the
# tests, and the processes they start, keep leak detection on with the
# suppressions of cmake/lsan.supp (the GL driver's and other system libraries'
# own memory, by library).
function(huedrop_test name)
  cmake_parse_arguments(ARG "" "DIR;EXCLUDE" "DEPS;FILES" ${ARGN})
  if(NOT ARG_FILES)
    set(ARG_FILES *.cpp)
  endif()
  list(TRANSFORM ARG_FILES PREPEND ${ARG_DIR}/)
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_FILES})
  if(ARG_EXCLUDE)
    file(GLOB excluded CONFIGURE_DEPENDS ${ARG_DIR}/${ARG_EXCLUDE})
    if(excluded)
      list(REMOVE_ITEM sources ${excluded})
    endif()
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main huedrop_warnings)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  if(NOT TARGET huedrop_test_env)
    # Compiled once for every test executable. The clone's own paths stay on
    # this one file's command line: the other test sources compile the same
    # in any clone, so a compiler cache filled by one serves another.
    add_library(huedrop_test_env OBJECT ${PROJECT_SOURCE_DIR}/tests/support/env/TestEnvironment.cpp)
    target_compile_definitions(huedrop_test_env PRIVATE
      HUEDROP_TEST_BIN="$<TARGET_FILE_DIR:huedrop>/huedrop"
      HUEDROP_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    target_link_libraries(huedrop_test_env PRIVATE huedrop_warnings)
  endif()
  target_link_libraries(${name} PRIVATE huedrop_test_env)
  if(EMSCRIPTEN)
    # Under node: the host's own files (fonts, test data, temporary folders), and
    # the exit status of main() as the process's.
    target_link_options(${name} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1)
  endif()
  # Each test's name starts with its executable's ("test_play.Spawning.…"), so
  # ctest -R test_play runs one folder's tests. One variable only: CTest's
  # list property keeps just the first of several.
  gtest_discover_tests(${name} TEST_PREFIX "${name}." DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0")
endfunction()
