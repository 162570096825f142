#pragma once

// The middle mouse button on a report form's print button opens the layout
// designer of that report for super users, as its "Design Report" button does:
//
//   output::designOnMiddleButton(*this, addPrintButton(u"F8 - Print"_s, u"btnPrint"_s, report), report);

class QPushButton;

namespace output {

class ReportForm;

void designOnMiddleButton(ReportForm &form, QPushButton *printButton, int report);

} // namespace output
