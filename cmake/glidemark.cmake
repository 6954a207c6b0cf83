include(GoogleTest)

# glidemark_library(<folder> SOURCES <files...> [DEPS <targets...>])
# Declares the static library glidemark_<folder>. Headers are included by their path
# below src/ ("store/database.h").
function(glidemark_library folder)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(glidemark_${folder} STATIC ${ARG_SOURCES})
  target_include_directories(glidemark_${folder} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(glidemark_${folder} PUBLIC ${ARG_DEPS})
endfunction()

# glidemark_tests(<folder> SOURCES <test files...> [DEPS <extra targets...>])
# One GoogleTest binary per library, glidemark_<folder>_test; every test in it is a ctest entry.
function(glidemark_tests folder)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  set(target glidemark_${folder}_test)
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE glidemark_${folder} ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  # The folder's name is the label of its tests, so a build can run a few folders only
  # (ctest -L '^(store|actions)$').
  set(properties TIMEOUT 120 LABELS ${folder})
  if(GLIDEMARK_SANITIZE)
    list(APPEND properties ENVIRONMENT
         "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0")
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

# glidemark_fuzzer(<name> SOURCES <files...> [DEPS <targets...>])
# A libFuzzer target, glidemark_<name>_fuzzer, built only with GLIDEMARK_FUZZ (with clang) and
# part of the target glidemark_fuzzers. Its seed corpus is fuzz/corpus/<name>/; scripts/fuzz
# builds and runs every such target.
function(glidemark_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  set(target glidemark_${name}_fuzzer)
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS})
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  add_dependencies(glidemark_fuzzers ${target})
endfunction()

# glidemark_embedded_files(<target> FUNCTION <qualified name> FOLDER <folder> [DEPENDS <files...>])
# A static library defining `<qualified name>()`, the files below <folder> as a
# shell::WebAssetTable, compressed at build time by tools/embed_assets. The files are read when
# the library is built; DEPENDS names what must be rebuilt first (a stamp of the page build).
function(glidemark_embedded_files target)
  cmake_parse_arguments(ARG "" "FUNCTION;FOLDER" "DEPENDS" ${ARGN})
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp)
  add_custom_command(
    OUTPUT ${source}
    COMMAND glidemark_embed_assets ${source} ${ARG_FUNCTION} ${ARG_FOLDER}
    DEPENDS glidemark_embed_assets ${ARG_DEPENDS}
    COMMENT "Embedding ${ARG_FOLDER}"
    VERBATIM)
  add_library(${target} STATIC ${source})
  target_link_libraries(${target} PUBLIC glidemark_shell_assets)
endfunction()
