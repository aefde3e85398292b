# Common compile options for every Arena target.
add_library(arena_options INTERFACE)
# -Wrestrict: GCC 12 reports false positives inside std::string at -O3 (GCC bug 105329).
target_compile_options(arena_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers -Wno-restrict)
if(ARENA_WERROR)
  target_compile_options(arena_options INTERFACE -Werror)
endif()
if(ARENA_SANITIZE)
  target_compile_options(arena_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=undefined
                                                 -fno-omit-frame-pointer)
  target_link_options(arena_options INTERFACE -fsanitize=address,undefined)
endif()
target_include_directories(arena_options INTERFACE ${PROJECT_SOURCE_DIR})
