#pragma once

// The half-letter invoices' page rule: an invoice with more lines than its
// "JmlBrsCetakGrafik" rows per page leaves the footer off its first page and
// the header off its last, so that a long invoice reads as one document.

namespace report {
struct Layout;
}

namespace output {

// More rows than rowsPerPage (0: no setting, no limit).
bool suppressHeaderAndFooter(int rows, int rowsPerPage);
// The same on the layout of a graphic invoice.
void applyPageRule(report::Layout &layout, int rows, int rowsPerPage);

} // namespace output
