#pragma once

// The dot-matrix print of a stored sales order (kind "Grosir", tr_pojual_*)
// or kit sales order (kind "Rakitan", tr_pojualrakitan_*): 85 columns of
// ESC/P laid out by the rows of a tm_setupall group (MarginAtas, MaxBaris,
// GantiKertas ...). Mode "Cetak" sends it to the raw printer of the
// `printer` setting when page 1 lies in [firstPage, lastPage]; mode "Lihat"
// writes Report/CetakSalesOrder.txt and shows it in the text preview.
// Needs no order window: the kit sales order calls it with its own group.
// Returns the number of pages begun; 0 when the order has no rows or the
// output could not be opened ("Printer GAGAL!").

#include <QString>

namespace output {

int CetakSalesOrder(int firstPage, int lastPage, const QString &mode, const QString &layoutGroup,
                    const QString &transCode, const QString &number, const QString &kind);

} // namespace output
