/*
 * Supplies SQL text and list settings; nothing here runs a query. The description comes in by
 * value and goes back completed: the filter, key and frozen-column settings replace whatever the
 * caller set, while the line statement and line columns are filled in only when empty.
 */
#include "trade/SaleLists.h"

using namespace Qt::StringLiterals;

namespace trade {

QString unreturnedQuantity(const QString &lines, const QString &code, const QString &number)
{
    // The unqualified %2 and %3 bind to the line table inside the subquery. Lines of 10 with 3
    // returned and 5 with a null diretur give 12; a document without lines gives NULL, not 0.
    return u"(select sum(ifnull(jml,0)-ifnull(diretur,0)) from %1 where %2=a.%2 and %3=a.%3)"_s.arg(lines, code,
                                                                                                   number);
}

masterdata::DocumentListDescription saleReturnList(masterdata::DocumentListDescription own, const QString &lines)
{
    using C = ui::Column;
    own.filterTitle = u"FILTER TGL. RETUR JUAL"_s;
    own.filterSetting = u"ListReturJual"_s;
    own.dateColumn = u"a.TglRetJ"_s;
    own.keyField = u"NoRetJ"_s;
    own.columns.insert(own.columns.begin(), {C(u"NoRetJ"_s, u"No Retur"_s, 12),
                                             C(u"TglRetJ"_s, u"Tgl Retur"_s, 11, u"dd/mm/yyyy"_s),
                                             C(u"NoJual"_s, u"NoJual"_s, 12),
                                             C(u"Nilai"_s, u"Nilai Retur"_s, 12, u"#,##0"_s)});
    own.frozenColumns = 2;
    // Keys are set only along with this statement, because their names must match its :TransRetJ
    // and :NoRetJ placeholders.
    if (own.detailStatement.isEmpty()) {
        own.detailStatement = u"select a.*, a.Jml*(a.Harga-a.Disc) as total,"
                              " (select namabrg from tm_barang where kodebrg=a.kodebrg) as namabrg"
                              " from %1 a where a.TransRetJ=:TransRetJ and a.NoRetJ=:NoRetJ"
                              " order by a.itemretj"_s.arg(lines);
        own.detailKeys = {u"TransRetJ"_s, u"NoRetJ"_s};
    }
    // Tested separately from the statement, so a caller's own statement without columns must still
    // yield these fields, namabrg and total included.
    if (own.detailColumns.empty())
        own.detailColumns = {C(u"ItemRetJ"_s, u"No"_s, 4),
                             C(u"NoJual"_s, u"No Jual"_s, 12),
                             C(u"KodeBrg"_s, u"Kode Brg"_s, 15),
                             C(u"namabrg"_s, u"Nama Brg"_s, 30),
                             C(u"Jml"_s, u"Jumlah"_s, 9, u"#,##0.00"_s),
                             C(u"Satuan"_s, u"Satuan"_s, 7),
                             C(u"Harga"_s, u"Harga"_s, 11, u"#,##0"_s),
                             C(u"Disc"_s, u"Diskon"_s, 8, u"#,##0"_s),
                             C(u"total"_s, u"Total"_s, 12, u"#,##0"_s),
                             C(u"KodeGd"_s, u"Kode Gd"_s, 6)};
    return own;
}

} // namespace trade
