# System packages, installed by scripts/install-deps.sh.
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(CURL REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
find_package(SDL2 REQUIRED)

# Recast/Detour ship no CMake package on Debian: wrap the libraries by hand.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd)
  find_library(${lib}_LIBRARY ${lib} REQUIRED)
endforeach()
add_library(arena_recast INTERFACE)
target_include_directories(arena_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(arena_recast INTERFACE ${DetourCrowd_LIBRARY} ${Detour_LIBRARY} ${Recast_LIBRARY})

find_library(GLESV2_LIBRARY GLESv2 REQUIRED)
find_library(EGL_LIBRARY EGL REQUIRED)

if(ARENA_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(ARENA_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
