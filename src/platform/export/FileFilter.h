#pragma once

#include <QString>

namespace dataexport {

// Turns a filter written "Caption|*.a|Caption|*.b;*.c" into Qt's form
// "Caption (*.a);;Caption (*.b *.c)". The file dialogs behind ui::Dialogs
// start on the first entry and the seam cannot name another, so the entry
// at `preselected` (0-based) is moved to the front; the others keep their order.
QString qtFileFilter(const QString &pipeFilter, int preselected = 0);

// The filter of the import's file dialog: both workbook kinds preselected,
// and CSV files, which the import reads as well.
QString importFileFilter();

} // namespace dataexport
