# arena_check_includes(<target> KIND <engine|game|test> [MODULE <name>] [USES <modules...>]
#                      [PUBLIC_USES <modules...>] DIRS <folders...>)
# Before <target> builds, every .cpp and .hpp under the folders is read by CheckIncludes.cmake with the
# given rule kind, and a refused include fails the build. USES, when given, lists the engine modules the
# target may include (what it links); PUBLIC_USES the ones an engine module's public headers may include.
# A target that does not exist (yet) gets only the check target <target>_includes.
function(arena_check_includes target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "KIND;MODULE" "USES;PUBLIC_USES;DIRS")
  set(files)
  foreach(dir ${arg_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.hpp)
    list(APPEND files ${found})
  endforeach()
  list(SORT files)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}.includes.txt)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.includes.stamp)
  list(JOIN files "\n" lines)
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${lines}\n")
  # Lists travel comma-separated: a ';' would split the command's arguments.
  set(uses "*")
  if(DEFINED arg_USES OR "USES" IN_LIST arg_KEYWORDS_MISSING_VALUES)
    list(JOIN arg_USES "," uses)
  endif()
  list(JOIN arg_PUBLIC_USES "," public_uses)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DKIND=${arg_KIND} -DMODULE=${arg_MODULE}
            "-DUSES=${uses}" "-DPUBLIC_USES=${public_uses}" -DTARGET_NAME=${target}
            -DLIST=${list_file} -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    DEPENDS ${files} ${list_file} ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking ${target}'s includes" VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
  if(TARGET ${target})
    add_dependencies(${target} ${target}_includes)
  endif()
endfunction()
