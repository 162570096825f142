# Common settings for every library, program and test of the project.
#
# All targets link velmora_common, so they share compile definitions and options,
# which lets them reuse one precompiled header (Qt and the standard library).

add_library(velmora_common INTERFACE)
target_link_libraries(velmora_common INTERFACE
  Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport)
target_include_directories(velmora_common INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(velmora_common INTERFACE -Wall -Wextra -Wno-unused-parameter)
option(VELMORA_UNITY_BUILD "Compile each target's sources in batches (see velmora_unity)" ON)
if(VELMORA_UNITY_BUILD)
  # A type with a member of a file-local type is no fault in a source; in a
  # batch the source is an included file, for which GCC warns of that.
  target_compile_options(velmora_common INTERFACE -Wno-subobject-linkage)
endif()
target_compile_definitions(velmora_common INTERFACE
  QT_NO_CAST_FROM_BYTEARRAY)
# A Release function or object in a section of its own, so that the program's
# link drops what nothing calls (--gc-sections, src/main): a smaller file for
# the first start after an install or an update to read from the disk.
target_compile_options(velmora_common INTERFACE
  $<$<CONFIG:Release>:-ffunction-sections -fdata-sections>)

add_library(velmora_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(velmora_pch PUBLIC velmora_common)
set(VELMORA_PCH_HEADERS
  <algorithm> <functional> <memory> <optional> <stdexcept> <string> <vector>
  <QtCore/QByteArray> <QtCore/QDate> <QtCore/QDateTime> <QtCore/QHash>
  <QtCore/QList> <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QVariant>
  <QtWidgets/QWidget>)
target_precompile_headers(velmora_pch PRIVATE ${VELMORA_PCH_HEADERS})

# Unity (jumbo) builds: a target's sources are compiled a few at a time as
# one translation unit, so that the precompiled header is loaded and the Qt
# and standard-library templates are instantiated once per batch rather than
# once per file. CMake's own unity build names the sources by absolute path,
# which would make every clone at another path miss the compiler cache; the
# batches written here include their sources by a path relative to the batch
# file, and the build folder lies inside the checkout.
#
# Sources keep their file-local helpers and constants in anonymous
# namespaces, and two of them may well use one name. A batch never holds two
# sources that define the same name at file level (a line starting in the
# first column), so that no source has to be written for the batching.
# SKIP_UNITY_BUILD_INCLUSION on a source compiles it alone.
set(VELMORA_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unity batch")

# The names a source defines at file level (types, aliases, functions and
# variables; not members defined out of their class, which are qualified, nor
# macro calls, in capitals, nor the lines of SQL texts), and the types it
# declares inside functions: with -Wshadow a local type that hides a
# file-level name of another source in the batch is an error.
function(velmora_unity_names file out_globals out_locals)
  file(STRINGS ${file} lines REGEX "^([A-Za-z]| +(struct|class) [A-Za-z_0-9]+ *{? *$)")
  set(globals "")
  set(locals "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^ +(struct|class) ([A-Za-z_0-9]+)")
      list(APPEND locals ${CMAKE_MATCH_2})
      continue()
    endif()
    if(line MATCHES "^(namespace|using namespace|template|TEST|typedef|[A-Z][A-Z_]* )")
      continue()
    endif()
    if(line MATCHES "^(struct|class|enum class|enum|union) +([A-Za-z_][A-Za-z0-9_]*)")
      set(name ${CMAKE_MATCH_2})
    elseif(line MATCHES "^using +([A-Za-z_][A-Za-z0-9_]*) *=")
      set(name ${CMAKE_MATCH_1})
    elseif(line MATCHES "^using ")
      continue()
    elseif(line MATCHES "([A-Za-z_:][A-Za-z0-9_:]*) *[(={;[]")
      set(name ${CMAKE_MATCH_1})
    else()
      continue()
    endif()
    string(REGEX REPLACE "^.*::" "" name "${name}")
    if(name MATCHES "^[A-Z0-9_]+$" OR line MATCHES "[A-Za-z0-9_]::${name} *[(={;[]")
      continue()
    endif()
    list(APPEND globals ${name})
  endforeach()
  list(REMOVE_DUPLICATES globals)
  list(REMOVE_DUPLICATES locals)
  set(${out_globals} "${globals}" PARENT_SCOPE)
  set(${out_locals} "${locals}" PARENT_SCOPE)
endfunction()

function(velmora_unity target)
  if(NOT VELMORA_UNITY_BUILD)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(unity_dir ${binary_dir}/unity/${target})
  set(batch_count 0)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    get_source_file_property(skip ${source} SKIP_UNITY_BUILD_INCLUSION)
    if(skip)
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE absolute)
    velmora_unity_names(${absolute} globals locals)
    # The first batch with room where no name meets a file-level one.
    set(chosen -1)
    set(index 0)
    while(index LESS batch_count)
      list(LENGTH batch_${index}_files size)
      if(size LESS VELMORA_UNITY_BATCH_SIZE)
        set(clash FALSE)
        foreach(name IN LISTS globals)
          if(name IN_LIST batch_${index}_globals OR name IN_LIST batch_${index}_locals)
            set(clash TRUE)
            break()
          endif()
        endforeach()
        foreach(name IN LISTS locals)
          if(name IN_LIST batch_${index}_globals)
            set(clash TRUE)
            break()
          endif()
        endforeach()
        if(NOT clash)
          set(chosen ${index})
          break()
        endif()
      endif()
      math(EXPR index "${index} + 1")
    endwhile()
    if(chosen EQUAL -1)
      set(chosen ${batch_count})
      set(batch_${chosen}_files "")
      set(batch_${chosen}_globals "")
      set(batch_${chosen}_locals "")
      math(EXPR batch_count "${batch_count} + 1")
    endif()
    file(RELATIVE_PATH relative ${unity_dir} ${absolute})
    list(APPEND batch_${chosen}_files ${relative})
    list(APPEND batch_${chosen}_globals ${globals})
    list(APPEND batch_${chosen}_locals ${locals})
    set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  endforeach()
  set(batches "")
  set(index 0)
  while(index LESS batch_count)
    set(content "")
    foreach(relative IN LISTS batch_${index}_files)
      string(APPEND content "#include \"${relative}\"\n")
    endforeach()
    file(CONFIGURE OUTPUT ${unity_dir}/unity_${index}.cpp CONTENT "${content}" @ONLY)
    list(APPEND batches ${unity_dir}/unity_${index}.cpp)
    math(EXPR index "${index} + 1")
  endwhile()
  target_sources(${target} PRIVATE ${batches})
endfunction()

# velmora_library(<name> SOURCES ... [DEPS ...])
# One static library per layer or subsystem folder.
function(velmora_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC velmora_common ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_precompile_headers(${name} REUSE_FROM velmora_pch)
  velmora_unity(${name})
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

# velmora_test(<name> [SHARDS <n> [SPLIT <suite>...]] [SECONDS <s>] SOURCES ... [DEPS ...])
# One test program per source folder. Each program gets a shared database of
# its own (see tests/support/TestDatabase.h), so programs running side by
# side never write the same rows.
#
# A long program runs as SHARDS tests side by side, each a share of its test
# suites (tests/support/TestMain.cpp): every suite runs whole, in its own
# order, in one shard, so that its tests share what its fixture set up as
# before; the suites listed after SPLIT, whose tests stand each on its own,
# are shared out test by test. Each shard is a process of its own, so it
# has its own databases, and it runs from a folder of its own, holding a
# hard link to the program, so that what a test writes beside the program
# or in the working folder never meets another shard's files.
# `ctest -R test_db` still selects all shards of test_db.
#
# SECONDS, about how long the whole program runs alone, lets CTest start the
# longest tests first also in a fresh build folder (which has no timings of
# earlier runs): a long test started last would keep the whole run waiting.
function(velmora_test name)
  cmake_parse_arguments(ARG "" "SHARDS;SECONDS" "SPLIT;SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE velmora_testsupport ${ARG_DEPS})
  velmora_test_warnings(${name})
  # Tests declare no QObject classes of their own; running moc over them
  # would cost every cold build a tool run and a compile per program. A test
  # that needs one sets AUTOMOC on its program.
  target_precompile_headers(${name} REUSE_FROM velmora_test_pch)
  velmora_unity(${name})
  if(NOT ARG_SECONDS)
    set(ARG_SECONDS 0)
  endif()
  if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 600 COST ${ARG_SECONDS})
    return()
  endif()
  math(EXPR cost "${ARG_SECONDS} / ${ARG_SHARDS}")
  string(JOIN "," split ${ARG_SPLIT})
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    set(shard ${name}_${number}of${ARG_SHARDS})
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/${shard})
    file(MAKE_DIRECTORY ${folder})
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E create_hardlink $<TARGET_FILE:${name}> ${folder}/${name}
      VERBATIM)
    add_test(NAME ${shard} COMMAND ${folder}/${name} WORKING_DIRECTORY ${folder})
    set_tests_properties(${shard} PROPERTIES TIMEOUT 600 COST ${cost}
      ENVIRONMENT "VELMORA_TEST_SHARD=${index}/${ARG_SHARDS};VELMORA_TEST_SPLIT=${split}")
  endforeach()
endfunction()

# The test-only targets exist only when the tests are built.
if(VELMORA_BUILD_TESTS)
  # Tests add GoogleTest and Qt Test, so they share a precompiled header of their
  # own. Qt Test is linked without its compile definitions, which name each
  # target's own folders and would make every test target's header differ.
  # Qt Network serves the tests' loopback servers (the program loads it only
  # in its HTTP module); the workbook libraries make the tests' fixtures (the
  # program loads them when it first writes or reads a workbook).
  add_library(velmora_test_common INTERFACE)
  target_link_libraries(velmora_test_common INTERFACE
    velmora_common $<LINK_ONLY:Qt6::Test> $<LINK_ONLY:Qt6::Network>
    $<LINK_ONLY:PkgConfig::XLSXWRITER> $<LINK_ONLY:PkgConfig::LIBZIP> GTest::gtest GTest::gmock)
  target_include_directories(velmora_test_common INTERFACE
    $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>
    $<TARGET_PROPERTY:Qt6::Network,INTERFACE_INCLUDE_DIRECTORIES>)

  add_library(velmora_test_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
  target_link_libraries(velmora_test_pch PUBLIC velmora_test_common)
  target_precompile_headers(velmora_test_pch PRIVATE ${VELMORA_PCH_HEADERS} <gtest/gtest.h>)
endif()
