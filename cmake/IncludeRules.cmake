# arena_check_includes(<target> <kind> <module or "-"> <folders...>): before <target> builds, every .cpp
# and .hpp under the folders is read by CheckIncludes.cmake with the given rule kind, and a refused
# include fails the build. A target that does not exist yet gets only the check target <target>_includes.
function(arena_check_includes target kind module)
  set(files)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.hpp)
    list(APPEND files ${found})
  endforeach()
  list(SORT files)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}.includes.txt)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.includes.stamp)
  list(JOIN files "\n" lines)
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${lines}\n")
  set(allowed "")
  if(kind STREQUAL "engine" AND module IN_LIST ARENA_JSON_IN_PUBLIC_HEADERS)
    set(allowed "^nlohmann/")
  endif()
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DKIND=${kind} -DMODULE=${module} "-DPUBLIC_ALLOWED=${allowed}"
            -DLIST=${list_file} -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    DEPENDS ${files} ${list_file} ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking ${target}'s includes" VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
  if(TARGET ${target})
    add_dependencies(${target} ${target}_includes)
  endif()
endfunction()

# Modules whose public headers still hand out nlohmann's json type (the content reader's API, the behaviour
# tree asset, the JSON reader itself). Only these may include it outside detail/.
set(ARENA_JSON_IN_PUBLIC_HEADERS json content ai)
