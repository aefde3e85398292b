# Common compile options for every Arena target.
add_library(arena_options INTERFACE)
target_compile_options(arena_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 reports false positives inside libstdc++'s std::string once optimising (GCC bugs 105329,
  # 105651, 106199); they would turn every optimised build red.
  target_compile_options(arena_options INTERFACE -Wno-restrict -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
endif()
if(ARENA_WERROR)
  target_compile_options(arena_options INTERFACE -Werror)
endif()
if(ARENA_SANITIZE)
  target_compile_options(arena_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=undefined
                                                 -fno-omit-frame-pointer)
  target_link_options(arena_options INTERFACE -fsanitize=address,undefined)
endif()
target_include_directories(arena_options INTERFACE ${PROJECT_SOURCE_DIR})
