#pragma once

// The page rule of the graphic invoices (wholesale invoice, production
// result): a document of more rows than its "JmlBrsCetakGrafik" setting
// prints no page footer on its first page and no page header on its last.

namespace report {
struct Layout;
}

namespace output {

bool suppressHeaderAndFooter(int rows, int rowsPerPage);
void applyPageRule(report::Layout &layout, int rows, int rowsPerPage);

} // namespace output
