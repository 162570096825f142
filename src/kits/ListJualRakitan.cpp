/*
 * Lists stored kit sales, each with its lines below, and hands the chosen one to the caller
 * through public fields. A description gives the document list its SQL, columns and result names,
 * and the constructor ties those names to the fields. The filter fields KodeCust, HanyaSisa and
 * HanyaBisaRetur become extra WHERE conditions with their bound value. The figures that are
 * neither text nor amount are read from the current row in the two overrides at the end.
 */
#include "kits/ListJualRakitan.h"

#include "platform/db/Values.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"
#include "trade/SaleLists.h"

using namespace Qt::StringLiterals;

namespace kits {

namespace {

// Quantity not yet returned over the sale's lines.
const QString kJmlSisa = trade::unreturnedQuantity(u"tr_jualrakitan_d"_s, u"transJual"_s, u"noJual"_s);

// The quantity expression is selected as `jmlsisa` here and repeated in full by conditions(),
// since a WHERE clause cannot use a select alias. A line's total takes Disc per unit: 2 pieces at
// 10,000 with Disc 500 give 20,000 - 1,000 = 19,000. `results` and `amounts` may name fields
// without a grid column, such as Tambahan, because the statement selects a.*.
masterdata::DocumentListDescription jualRakitanList()
{
    using C = ui::Column;
    return {
        .objectName = u"FlistJualRakitan"_s,
        .caption = u"List Jual Rakitan"_s,
        .filterTitle = u"FILTER TGL. JUAL RAKITAN"_s,
        .filterSetting = u"ListJualRakitan"_s,
        .statement = u"Select a.*,"_s + kJmlSisa + u" as jmlsisa from tr_jualrakitan_m a"_s,
        .dateColumn = u"a.TglJual"_s,
        .keyField = u"NoJual"_s,
        .columns = {C(u"NoJual"_s, u"No Jual"_s, 12),
                    C(u"TglJual"_s, u"Tgl Jual"_s, 11, u"dd/mm/yyyy"_s),
                    C(u"Nilai"_s, u"Nilai"_s, 12, u"#,##0"_s),
                    C(u"Sisa"_s, u"Sisa"_s, 12, u"#,##0"_s),
                    C(u"KodeRakitan"_s, u"Kode"_s, 12).grouped(u"Rakitan"_s),
                    C(u"NamaRakitan"_s, u"Nama"_s, 20).grouped(u"Rakitan"_s),
                    C(u"JmlRakitan"_s, u"Jumlah"_s, 6, u"#,##0"_s).grouped(u"Rakitan"_s),
                    C(u"ReturRakitan"_s, u"Diretur"_s, 6, u"#,##0"_s).grouped(u"Rakitan"_s),
                    C(u"StatusCash"_s, u"Cash"_s, 4),
                    C(u"KodeCust"_s, u"Kode"_s, 10).grouped(u"Customer"_s),
                    C(u"NamaCust"_s, u"Nama"_s, 18).grouped(u"Customer"_s),
                    C(u"Alamat"_s, u"Alamat"_s, 18).grouped(u"Customer"_s),
                    C(u"Kota"_s, u"kota"_s, 12).grouped(u"Customer"_s),
                    C(u"KodeSales"_s, u"Kode Sales"_s, 10),
                    C(u"Keterangan"_s, u"Keterangan"_s, 20),
                    C(u"Valas"_s, u"Mata Uang"_s, 8).grouped(u"Valas"_s),
                    C(u"ExRate"_s, u"Exrate"_s, 8, u"#,##0"_s).grouped(u"Valas"_s),
                    C(u"DiscRp"_s, u"Disc Rp"_s, 10, u"#,##0"_s),
                    C(u"PPN"_s, u"PPN"_s, 6, u"#,##0.00"_s),
                    C(u"Kendaraan"_s, u"Kendaraan"_s, 15),
                    C(u"NoPol"_s, u"NoPol"_s, 10)},
        .frozenColumns = 1,
        // The lines belong to the sale by code and number.
        .detailStatement = u"select a.*, ((Jml*Harga)-(Disc*Jml)) as total,"
                           " (select namabrg from tm_barang where kodebrg=a.kodebrg) as namabrgm"
                           " from tr_jualrakitan_d a where a.TransJual=:TransJual and a.NoJual=:NoJual"
                           " order by a.itemjual"_s,
        .detailKeys = {u"TransJual"_s, u"NoJual"_s},
        .detailColumns = {C(u"ItemJual"_s, u"No"_s, 4),
                          C(u"NoJual"_s, u"NoJual"_s, 11),
                          C(u"KodeBrg"_s, u"Kode Barang"_s, 14),
                          C(u"namabrgm"_s, u"Nama Brg"_s, 28),
                          C(u"Jml"_s, u"Jumlah"_s, 9, u"#,##0.00"_s),
                          C(u"Satuan"_s, u"Satuan"_s, 7),
                          C(u"Harga"_s, u"Harga"_s, 12, u"#,##0"_s),
                          C(u"Disc"_s, u"Diskon"_s, 9, u"#,##0"_s),
                          C(u"total"_s, u"Total"_s, 12, u"#,##0"_s),
                          C(u"Diretur"_s, u"Diretur"_s, 8, u"#,##0.00"_s)},
        .results = {u"NoJual"_s, u"TransJual"_s, u"Valas"_s, u"Keterangan"_s, u"KodeCust"_s, u"NamaCust"_s,
                    u"Alamat"_s, u"Kota"_s, u"KodeRakitan"_s, u"NamaRakitan"_s},
        .amounts = {u"Sisa"_s, u"ExRate"_s, u"Tambahan"_s, u"DiscRp"_s},
    };
}

} // namespace

TFlistJualRakitan::TFlistJualRakitan(QWidget *parent) : masterdata::DocumentList(parent, jualRakitanList())
{
    // Same order as `results` in the description: the fifth name, KodeCust, goes to
    // KodeCustTerpilih, because the member KodeCust holds the customer to filter by. Change both
    // lists together.
    bindResults({&NoJual, &TransJual, &Valas, &Keterangan, &KodeCustTerpilih, &NamaCust, &Alamat, &Kota, &KodeRakitan,
                 &NamaRakitan});
    // Same order as `amounts` in the description.
    bindAmounts({&Sisa, &ExRate, &Tambahan, &DiscRp});
    bindLineChoice(DariDetil, ItemJual, u"ItemJual"_s);
    // Cash sales in light yellow, their text blue while highlighted.
    Gridlist->setRowStyle([](const db::Dataset &rows, int row) {
        ui::RowStyle style;
        const int cash = rows.fieldIndex(u"StatusCash"_s);
        // Rows keep the default style when the result has no StatusCash column.
        if (cash >= 0 && db::values::toString(rows.cell(row, cash)) == u"Y") {
            // The value is in blue-green-red order: blue B3, green FF, red FF.
            style.background = ui::colorFromBgr(0xB3FFFF);
            style.selectedForeground = Qt::blue;
        }
        return style;
    });
}

TFlistJualRakitan::~TFlistJualRakitan() = default;

// The conditions narrow the list independently of each other; with no filter field set the list of
// conditions is empty.
QStringList TFlistJualRakitan::conditions() const
{
    QStringList where;
    if (HanyaBisaRetur)
        where << kJmlSisa + u" > 0"_s;
    // A code of blanks only counts as no customer filter.
    if (!KodeCust.trimmed().isEmpty())
        where << u"a.KodeCust=:KondisiKodeCust"_s;
    if (HanyaSisa)
        where << u"a.Sisa > 0"_s;
    return where;
}

// Tests KodeCust exactly as conditions() does, so the parameter is bound only when the statement
// contains its placeholder.
void TFlistJualRakitan::bindConditions(db::Query &query) const
{
    if (!KodeCust.trimmed().isEmpty())
        query.bind(u"KondisiKodeCust"_s, KodeCust.trimmed());
}

// Extends the base step with two numbers: PPN stays a double to keep its decimals, JmlRakitan is a
// whole count of kits.
void TFlistJualRakitan::takeChoice()
{
    DocumentList::takeChoice();
    PPN = rowValue(u"PPN"_s).toDouble();
    JmlRakitan = rowValue(u"JmlRakitan"_s).toInt();
}

void TFlistJualRakitan::documentChosen()
{
    StatusCash = rowText(u"StatusCash"_s);
    ReturRakitan = rowValue(u"ReturRakitan"_s).toInt();
}

} // namespace kits
