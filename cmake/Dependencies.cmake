# Every third-party library comes from Debian's packages (scripts/install-deps).
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Network PrintSupport Test)
find_package(PkgConfig REQUIRED)
pkg_check_modules(MARIADB REQUIRED IMPORTED_TARGET libmariadb)
# The program loads the database client and the workbook libraries when it
# first needs them (platform/LateLibrary.h): it builds on their headers only.
# The benches' bare client and the tests that make workbooks link them.
add_library(velmora_mariadb_headers INTERFACE)
target_include_directories(velmora_mariadb_headers INTERFACE ${MARIADB_INCLUDE_DIRS})
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
# libzip's CMake package names tools Debian ships apart; pkg-config is enough.
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
add_library(velmora_xlsx_headers INTERFACE)
target_include_directories(velmora_xlsx_headers INTERFACE ${XLSXWRITER_INCLUDE_DIRS} ${LIBZIP_INCLUDE_DIRS})
find_package(pugixml REQUIRED)
find_package(ZLIB REQUIRED)
find_package(JPEG REQUIRED)
# The program reads the fonts' configuration ahead of Qt (src/main/StartAhead.h);
# Qt Gui loads the same library.
find_package(Fontconfig REQUIRED)

# libzint is loaded when the first barcode is drawn (platform/report/Barcode.cpp):
# only its header at build time, and the name it is loaded by (its soname).
find_path(ZINT_INCLUDE_DIR zint.h REQUIRED)
find_library(ZINT_LIBRARY zint REQUIRED)
set(ZINT_SONAME ${ZINT_LIBRARY})
if(IS_SYMLINK ${ZINT_LIBRARY})
  file(READ_SYMLINK ${ZINT_LIBRARY} ZINT_SONAME)
endif()
get_filename_component(ZINT_SONAME ${ZINT_SONAME} NAME)
add_library(Zint::Headers INTERFACE IMPORTED)
set_target_properties(Zint::Headers PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${ZINT_INCLUDE_DIR}
  INTERFACE_COMPILE_DEFINITIONS "VELMORA_ZINT_SONAME=\"${ZINT_SONAME}\"")

# CUPS is loaded when the first job goes to a print queue (platform/print/Cups.cpp):
# only its headers at build time.
find_path(CUPS_INCLUDE_DIR cups/cups.h REQUIRED)
add_library(Cups::Headers INTERFACE IMPORTED)
set_target_properties(Cups::Headers PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${CUPS_INCLUDE_DIR})

if(VELMORA_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
find_package(benchmark QUIET)
