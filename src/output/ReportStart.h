#pragma once

// Where a report's filters start: the period boxes on the work date or on
// its month, and a choice box filled from a statement.

#include <QString>

class QComboBox;

namespace output {

class ReportFrame;

// The period boxes show the work date, or the whole month of the work date:
// where most reports open.
void showWorkDay(ReportFrame &report);
void showWorkMonth(ReportFrame &report);

// Fills a filter's box: cleared, the empty entry (no filter) first, then
// the first column of each row `sql` reads on the branch's connection.
void fillChoices(QComboBox *box, const QString &sql);

} // namespace output
