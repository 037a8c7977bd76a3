#pragma once

#include "dynlib/SharedLibrary.h"

#include <xlsxwriter.h>

// The functions velmo calls of libxlsxwriter: writing .xlsx workbooks.
// The library is opened on first use (see SharedLibrary); a function missing
// from this list does not link, since the library itself is not linked.
#define VELMO_XLSXWRITER_FUNCTIONS(X) \
    X(format_set_align) \
    X(format_set_bg_color) \
    X(format_set_bold) \
    X(format_set_bottom) \
    X(format_set_bottom_color) \
    X(format_set_fg_color) \
    X(format_set_font_color) \
    X(format_set_font_name) \
    X(format_set_font_size) \
    X(format_set_font_strikeout) \
    X(format_set_hidden) \
    X(format_set_italic) \
    X(format_set_left) \
    X(format_set_left_color) \
    X(format_set_num_format) \
    X(format_set_pattern) \
    X(format_set_right) \
    X(format_set_right_color) \
    X(format_set_text_wrap) \
    X(format_set_top) \
    X(format_set_top_color) \
    X(format_set_underline) \
    X(format_set_unlocked) \
    X(lxw_strerror) \
    X(workbook_add_format) \
    X(workbook_add_worksheet) \
    X(workbook_close) \
    X(workbook_define_name) \
    X(workbook_new_opt) \
    X(worksheet_activate) \
    X(worksheet_center_horizontally) \
    X(worksheet_center_vertically) \
    X(worksheet_fit_to_pages) \
    X(worksheet_freeze_panes) \
    X(worksheet_gridlines) \
    X(worksheet_merge_range) \
    X(worksheet_print_across) \
    X(worksheet_print_area) \
    X(worksheet_print_row_col_headers) \
    X(worksheet_protect) \
    X(worksheet_repeat_columns) \
    X(worksheet_repeat_rows) \
    X(worksheet_set_column_opt) \
    X(worksheet_set_default_row) \
    X(worksheet_set_footer_opt) \
    X(worksheet_set_h_pagebreaks) \
    X(worksheet_set_header_opt) \
    X(worksheet_set_landscape) \
    X(worksheet_set_margins) \
    X(worksheet_set_print_scale) \
    X(worksheet_set_row_opt) \
    X(worksheet_set_v_pagebreaks) \
    X(worksheet_write_blank) \
    X(worksheet_write_boolean) \
    X(worksheet_write_formula_num) \
    X(worksheet_write_formula_str) \
    X(worksheet_write_number) \
    X(worksheet_write_string)

namespace dynlib {

struct XlsxWriterApi : LibraryFunctions {
    VELMO_XLSXWRITER_FUNCTIONS(VELMO_DYNLIB_TABLE_FIELD)
};

// Opens libxlsxwriter on the first call. When it cannot be loaded, or lacks one of the
// functions, available() is false and error says why: call none of them then.
const XlsxWriterApi &xlsxWriterApi();

} // namespace dynlib
