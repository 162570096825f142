# Common settings for every library, program and test of the project.
#
# All targets link velmora_common, so they share compile definitions and options,
# which lets them reuse one precompiled header (Qt and the standard library).

add_library(velmora_common INTERFACE)
target_link_libraries(velmora_common INTERFACE
  Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::PrintSupport)
target_include_directories(velmora_common INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(velmora_common INTERFACE -Wall -Wextra -Wno-unused-parameter)
target_compile_definitions(velmora_common INTERFACE
  QT_NO_CAST_FROM_BYTEARRAY)

add_library(velmora_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(velmora_pch PUBLIC velmora_common)
set(VELMORA_PCH_HEADERS
  <algorithm> <functional> <memory> <optional> <stdexcept> <string> <vector>
  <QtCore/QByteArray> <QtCore/QDate> <QtCore/QDateTime> <QtCore/QHash>
  <QtCore/QList> <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QVariant>
  <QtWidgets/QWidget>)
target_precompile_headers(velmora_pch PRIVATE ${VELMORA_PCH_HEADERS})

# velmora_library(<name> SOURCES ... [DEPS ...])
# One static library per layer or subsystem folder.
function(velmora_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC velmora_common ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_precompile_headers(${name} REUSE_FROM velmora_pch)
endfunction()

# The tests' own code is held to more than the libraries: every warning is
# an error there, and a name hiding another one is a warning. The libraries'
# headers are read as system headers there, so that the libraries' own
# warnings stay warnings of the libraries' builds.
set(VELMORA_TEST_WARNINGS -Werror -Wshadow)
function(velmora_test_warnings target)
  target_compile_options(${target} PRIVATE ${VELMORA_TEST_WARNINGS})
  target_include_directories(${target} SYSTEM PRIVATE ${PROJECT_SOURCE_DIR}/src)
endfunction()

# velmora_test(<name> SOURCES ... [DEPS ...])
# One test program per source folder; CTest runs each program as one test so
# that a program sets up its database fixture once. Each program gets a
# shared database of its own (see tests/support/TestDatabase.h), so programs
# running side by side never write the same rows.
function(velmora_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE velmora_testsupport ${ARG_DEPS})
  velmora_test_warnings(${name})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_precompile_headers(${name} REUSE_FROM velmora_test_pch)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
endfunction()

# The test-only targets exist only when the tests are built.
if(VELMORA_BUILD_TESTS)
  # Tests add GoogleTest and Qt Test, so they share a precompiled header of their
  # own. Qt Test is linked without its compile definitions, which name each
  # target's own folders and would make every test target's header differ.
  add_library(velmora_test_common INTERFACE)
  target_link_libraries(velmora_test_common INTERFACE
    velmora_common $<LINK_ONLY:Qt6::Test> GTest::gtest GTest::gmock)
  target_include_directories(velmora_test_common INTERFACE
    $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)

  add_library(velmora_test_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
  target_link_libraries(velmora_test_pch PUBLIC velmora_test_common)
  target_precompile_headers(velmora_test_pch PRIVATE ${VELMORA_PCH_HEADERS} <gtest/gtest.h>)
endif()
