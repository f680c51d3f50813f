# Helpers that give every target of ours the same flags: warnings are errors on our own code.

function(station_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# station_library(name SOURCES ... DEPS ...): a static library of one subsystem folder.
function(station_library name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
  endif()
  station_warnings(${name})
endfunction()

# station_test(name SOURCES ... DEPS ... [PLATFORM offscreen:...]): one GoogleTest program
# registered with CTest. Qt widget tests run on the offscreen platform so they need no display
# (PLATFORM gives it options, such as a screen setup); a build without Qt leaves them out.
function(station_test name)
  cmake_parse_arguments(ARG "QT" "PLATFORM" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_PLATFORM)
    set(ARG_PLATFORM offscreen)
  endif()
  if(ARG_QT AND NOT STATION_BUILD_QT)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} station_test_support GTest::gtest GTest::gmock)
  if(ARG_QT)
    # Widget tests need a QApplication before the first test runs.
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE station_qt_test_main Qt6::Widgets Qt6::Test)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  station_warnings(${name})
  if(CMAKE_CROSSCOMPILING)
    station_emulated_test(${name})
    return()
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=${ARG_PLATFORM}" TIMEOUT 120)
endfunction()

# A cross-built test program is one CTest test run whole under the emulator (Wine in the
# build's own prefix): listing each case first would start the emulator once per program at
# build time for nothing.
function(station_emulated_test name)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300
    ENVIRONMENT "WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix;WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=")
endfunction()

# station_bench(name SOURCES ... DEPS ...): a Google Benchmark program (never run by CTest).
function(station_bench name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  station_warnings(${name})
endfunction()
