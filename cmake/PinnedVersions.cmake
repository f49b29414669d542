# Two places of the engine lean on internals a library may change in any
# version, so configure stops unless the library is the one they were written
# against (the README's "Pinned internals" says how to move to another):
# - physics/RestingBoxWorld overrides five steps of Bullet's
#   btDiscreteDynamicsWorld (updateAabbs, synchronizeMotionStates,
#   predictUnconstraintMotion, createPredictiveContacts, integrateTransforms),
#   each a copy of that version's own with the game's savings;
# - prefs/web/records.js and records-pre.js call IDBFS's private helpers
#   (getDB, dbs, getLocalSet, getRemoteSet, loadLocalEntry, storeRemoteEntry,
#   removeRemoteEntry, DB_STORE_NAME) as that version of emscripten has them.
set(HUEDROP_PINNED_BULLET 324 CACHE STRING "The Bullet version (BT_BULLET_VERSION) RestingBoxWorld's overrides were written for")
set(HUEDROP_PINNED_EMSCRIPTEN 3.1.6 CACHE STRING "The emscripten version the web records' use of IDBFS's helpers was written for")

# Stops configure unless the Bullet whose headers are in one of the folders is the pinned one.
function(huedrop_check_bullet_version)
  set(found "")
  foreach(dir IN LISTS ARGN)
    if(EXISTS "${dir}/LinearMath/btScalar.h")
      file(STRINGS "${dir}/LinearMath/btScalar.h" line REGEX "^#define[ \t]+BT_BULLET_VERSION[ \t]+[0-9]+")
      string(REGEX REPLACE ".*BT_BULLET_VERSION[ \t]+([0-9]+).*" "\\1" found "${line}")
      break()
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "Bullet's LinearMath/btScalar.h is not in ${ARGN}: its version cannot be checked")
  endif()
  if(NOT found STREQUAL HUEDROP_PINNED_BULLET)
    message(FATAL_ERROR "Bullet is version ${found} (BT_BULLET_VERSION), but src/engine/physics/RestingBoxWorld "
                        "overrides internals of version ${HUEDROP_PINNED_BULLET}. Compare its overrides with that "
                        "Bullet's btDiscreteDynamicsWorld.cpp, run test_engine_physics, then configure with "
                        "-DHUEDROP_PINNED_BULLET=${found} and change the pin in cmake/PinnedVersions.cmake (README: Pinned internals)")
  endif()
endfunction()

# Stops configure unless emscripten is the pinned version.
function(huedrop_check_emscripten_version)
  if(NOT EMSCRIPTEN_VERSION STREQUAL HUEDROP_PINNED_EMSCRIPTEN)
    message(FATAL_ERROR "emscripten is version ${EMSCRIPTEN_VERSION}, but src/engine/prefs/web/records.js "
                        "calls IDBFS's private helpers as version ${HUEDROP_PINNED_EMSCRIPTEN} has them. Compare "
                        "them with that emscripten's src/library_idbfs.js, run the web unit suites and scripts/web-test, "
                        "then configure with -DHUEDROP_PINNED_EMSCRIPTEN=${EMSCRIPTEN_VERSION} and change the pin in "
                        "cmake/PinnedVersions.cmake (README: Pinned internals)")
  endif()
endfunction()
