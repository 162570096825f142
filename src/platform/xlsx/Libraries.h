#pragma once

// The workbook libraries, loaded the first time a workbook is written
// (libxlsxwriter) or read (libzip) rather than with the program
// (platform/LateLibrary.h). Only Writer.cpp and Reader.cpp call them, each
// call through these tables.

#include "platform/LateLibrary.h"

#include <xlsxwriter.h>
#include <zip.h>

namespace xlsx {

#define VELMORA_XLSXWRITER_CALLS(X)                                                                         \
    X(format_set_align) X(format_set_bg_color) X(format_set_bold) X(format_set_border)                     \
    X(format_set_num_format) X(format_set_pattern) X(lxw_strerror) X(lxw_workbook_free)                    \
    X(workbook_add_format) X(workbook_add_worksheet) X(workbook_close) X(workbook_new)                     \
    X(workbook_validate_sheet_name) X(worksheet_freeze_panes) X(worksheet_set_column)                      \
    X(worksheet_set_footer) X(worksheet_write_blank) X(worksheet_write_boolean)                            \
    X(worksheet_write_datetime) X(worksheet_write_number) X(worksheet_write_string)

#define VELMORA_ZIP_CALLS(X)                                                                                \
    X(zip_discard) X(zip_error_fini) X(zip_error_init_with_code) X(zip_error_strerror) X(zip_fclose)       \
    X(zip_file_get_error) X(zip_fopen_index) X(zip_fread) X(zip_name_locate) X(zip_open)                   \
    X(zip_stat_index) X(zip_stat_init) X(zip_strerror)

struct WriterLibrary {
    VELMORA_XLSXWRITER_CALLS(VELMORA_LATE_MEMBER)
};

struct ZipLibrary {
    VELMORA_ZIP_CALLS(VELMORA_LATE_MEMBER)
};

// The loaded library's calls. Throw xlsx::Error when the library cannot be
// loaded or lacks a call; the next use tries again.
const WriterLibrary &writerLibrary();
const ZipLibrary &zipLibrary();

} // namespace xlsx
