# Compile settings shared by every target of the project's own code.
add_library(scramble_options INTERFACE)
target_compile_options(scramble_options INTERFACE
  -Wall -Wextra -Wpedantic -Wno-unused-parameter
  # GCC 12 reports false -Wrestrict overlaps inside std::string concatenation.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>
  # Fused multiply-adds in inline maths (ours and Bullet's) would make runs differ bit for bit.
  -ffp-contract=off)
if(SCRAMBLE_WERROR)
  target_compile_options(scramble_options INTERFACE -Werror)
endif()
target_include_directories(scramble_options INTERFACE ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(scramble_options INTERFACE
  SCRAMBLE_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets")

# scramble_add_module(NAME SOURCES ... LINKS ...): one static library of the platform layer.
function(scramble_add_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC scramble_options ${ARG_LINKS})
endfunction()

# scramble_add_test(NAME SOURCES ... LINKS ...): a GoogleTest program registered with CTest.
function(scramble_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE scramble_options scramble_testing ${ARG_LINKS} GTest::gtest GTest::gtest_main GTest::gmock)
  # Cases are named by their suites' name generators; the raw bytes of a parameter say nothing.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT 120
    ENVIRONMENT "SCRAMBLE_ASSETS=${CMAKE_SOURCE_DIR}/assets")
endfunction()

function(scramble_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE scramble_options ${ARG_LINKS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
