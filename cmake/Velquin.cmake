# Shared build rules for the program, the plug-ins, the tools and the tests.

function(velquin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # GCC 12 reports std::string assignments as overlapping copies at -O2 (a
  # false positive fixed in GCC 13).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(VELQUIN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A room of the program: the sources of one area, built as an object library
# (velquin_room_<name>) whose objects join the program's core library.
function(velquin_add_room name)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  add_library(velquin_room_${name} OBJECT ${ARG_SOURCES})
  target_link_libraries(velquin_room_${name} PUBLIC velquin_os velquin_plugin_api velquin_module_random)
  target_include_directories(velquin_room_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  velquin_warnings(velquin_room_${name})
  target_link_libraries(velquin_core PRIVATE velquin_room_${name})
endfunction()

# A plug-in library: <Name>.so in the game directory, with hidden symbols except
# its extern "C" exports, bound to its own definitions so that two plug-ins that
# carry the same code never share state.
function(velquin_add_plugin name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  # Each plug-in exports SeedRandom, which seeds its own copy of the generator.
  add_library(${name} MODULE ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/plugins/include/seed_random_export.cpp)
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${name}
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    BUILD_RPATH "$ORIGIN"
    INSTALL_RPATH "$ORIGIN")
  # GCC only: clang makes no unique symbols to begin with.
  target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
  target_link_options(${name} PRIVATE -Wl,-Bsymbolic)
  # In the fuzz build clang links its sanitizer and libFuzzer runtimes into the
  # executable alone, statically, and exports them: a plug-in's calls into them
  # resolve only when it is loaded, so there it links without --no-undefined.
  # (-shared-libsan would give the plug-ins a second runtime beside the
  # executable's.)
  if(NOT VELQUIN_FUZZ)
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
  target_link_libraries(${name} PRIVATE velquin_plugin_api velquin_module_random ${ARG_LIBS})
  velquin_warnings(${name})
endfunction()

# A plug-in that only tests load: built into the test game directory, never
# into the folder a player runs.
function(velquin_add_test_plugin name)
  velquin_add_plugin(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${VELQUIN_TEST_GAME_DIR})
endfunction()

# A GoogleTest executable registered with ctest, one ctest entry per test case.
function(velquin_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    BUILD_RPATH "${VELQUIN_GAME_DIR}")
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE
    VELQUIN_GAME_DIR="${VELQUIN_GAME_DIR}"
    VELQUIN_TEST_GAME_DIR="${VELQUIN_TEST_GAME_DIR}"
    VELQUIN_TEST_DIR="${CMAKE_BINARY_DIR}/tests"
    VELQUIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  velquin_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300)
endfunction()

# A libFuzzer target for a file reader, built only in the fuzzing build
# (clang, VELQUIN_FUZZ=ON). CORPUS is the folder of seed files; scripts/fuzz
# runs every registered target briefly on a copy of its seeds.
function(velquin_add_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(NOT VELQUIN_FUZZ)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz
    BUILD_RPATH "${VELQUIN_GAME_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE VELQUIN_TEST_GAME_DIR="${VELQUIN_TEST_GAME_DIR}")
  add_dependencies(${name} test_game)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY VELQUIN_FUZZERS "${name}=${ARG_CORPUS}")
  add_dependencies(fuzzers ${name})
endfunction()

# A Google Benchmark program in build/<preset>/bench, linked with the program's
# core; it knows the game directory, and DEPENDS names what it reads there.
function(velquin_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE velquin_core benchmark::benchmark ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE VELQUIN_TEST_GAME_DIR="${VELQUIN_TEST_GAME_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  add_dependencies(${name} test_game)
  if(ARG_DEPENDS)
    add_dependencies(${name} ${ARG_DEPENDS})
  endif()
  velquin_warnings(${name})
endfunction()
