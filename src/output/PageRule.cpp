/*
 * Compares rows with the limit and sets both layout flags either way: at limit 10, 10 rows keep
 * both bands, 11 suppress them.
 */
#include "output/PageRule.h"

#include "platform/report/Layout.h"

namespace output {

bool suppressHeaderAndFooter(int rows, int rowsPerPage)
{
    return rowsPerPage > 0 && rows > rowsPerPage;
}

void applyPageRule(report::Layout &layout, int rows, int rowsPerPage)
{
    const bool suppress = suppressHeaderAndFooter(rows, rowsPerPage);
    layout.pageFooterOnFirstPage = !suppress;
    layout.pageHeaderOnLastPage = !suppress;
}

} // namespace output
