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
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()
