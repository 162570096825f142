/*
 * Describes the modal list of stored issues to the shared document list and hands the chosen row
 * back. The statement fills the upper grid, and Transbb and Nobb of its current row are the
 * parameters of the detail statement that shows the lines. The constructor ties the described
 * results and amounts to this class's public fields.
 */
#include "production/ListBBKeluar.h"

#include "platform/ui/DbGrid.h"

using namespace Qt::StringLiterals;

namespace production {

masterdata::DocumentListDescription issueListDescription()
{
    using C = ui::Column;
    return {
        .objectName = u"FListBBKeluar"_s,
        .caption = u"List Pengeluaran Bahan Baku"_s,
        .filterTitle = u"FILTER TGL. BB Keluar"_s,
        .filterSetting = u"ListJualRetail"_s,
        .statement = u"Select a.* from tr_bbKeluar_m a"_s,
        .dateColumn = u"a.Tglbb"_s,
        .keyField = u"Nobb"_s,
        .columns = {C(u"Transbb"_s, u"Transbb"_s, 6), C(u"Nobb"_s, u"Nobb"_s, 14),
                    C(u"Tglbb"_s, u"Tglbb"_s, 18, u"dd/mm/yyyy"_s), C(u"Nilai"_s, u"Total / Bayar"_s, 15, u"#,##0"_s)},
        .frozenColumns = 2,
        .detailStatement = u"select * from tr_bbKeluar_d where transbb=:Transbb and nobb=:Nobb order by itembb"_s,
        .detailKeys = {u"Transbb"_s, u"Nobb"_s},
        .detailColumns = {C(u"Itembb"_s, u"No"_s, 4), C(u"KodeBrg"_s, u"Kode Brg"_s, 15),
                          C(u"NamaBrg"_s, u"Nama Brg"_s, 30), C(u"Jml"_s, u"Jumlah"_s, 10, u"#,##0.00"_s),
                          C(u"Satuan"_s, u"Satuan"_s, 8), C(u"Harga"_s, u"Harga"_s, 12, u"#,##0"_s),
                          C(u"Disc"_s, u"Diskon"_s, 9, u"#,##0"_s), C(u"Total"_s, u"Total"_s, 14, u"#,##0"_s)},
        .results = {u"Nobb"_s, u"Transbb"_s},
        .amounts = {u"Nilai"_s},
    };
}

TFListBBKeluar::TFListBBKeluar(QWidget *parent) : DocumentList(parent, issueListDescription())
{
    // The order must follow `.results`: Nobb goes to NoBB and Transbb to TransBB. Swapping one
    // list alone would swap the values.
    bindResults({&NoBB, &TransBB});
    bindAmounts({&Nilai});
}

} // namespace production
