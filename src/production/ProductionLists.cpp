/*
 * Describes two document lists as data, one of recipes and one of production results, and turns
 * each into a dialog. A description function supplies statements, keys and columns, ofKind adds
 * what both lists share, and the constructor hands the result to DocumentList. The shared
 * condition names :Jenis, which the base constructor binds to FilterJenis, so a caller sets the
 * kind before showing the list.
 */
#include "production/ProductionLists.h"

#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/RowStyles.h"

using namespace Qt::StringLiterals;

namespace production {

namespace {

using C = ui::Column;

// What the recipe and result lists share: the documents of one kind, the
// period preset as the kit recipes' list, the number and date frozen.
masterdata::DocumentListDescription ofKind(masterdata::DocumentListDescription own)
{
    // These assignments replace whatever the passed description holds, so a condition set there
    // would be lost. The condition also needs the header table aliased `a` in each statement.
    own.filterSetting = u"ListMasterRakitan"_s;
    own.conditions = {u"a.JenisProduksi=:Jenis"_s};
    // This covers the number and the date because both descriptions list those two columns first.
    own.frozenColumns = 2;
    return own;
}

// The lines of a recipe or result; a recipe's show the items' average cost
// beside the price.
std::vector<ui::Column> lineColumns(bool averageCost)
{
    std::vector<ui::Column> columns{C(u"KodeBrg"_s, u"Kode Barang"_s, 14), C(u"NamaBrg"_s, u"NamaBrg"_s, 28),
                                    C(u"Jml"_s, u"Jumlah"_s, 10, u"#,##0.00"_s), C(u"Satuan"_s, u"Satuan"_s, 8),
                                    C(u"Harga"_s, u"Harga"_s, 12, u"#,##0.00"_s)};
    // Pushed before the last three columns so that the cost lands next to Harga. The recipe's
    // detail statement gets HargaAvg by its join to tm_barang; the result's has no such join.
    if (averageCost)
        columns.push_back(C(u"HargaAvg"_s, u"Hargaavg"_s, 12, u"#,##0.00"_s));
    columns.insert(columns.end(), {C(u"Disc"_s, u"Diskon"_s, 9, u"#,##0.00"_s),
                                   C(u"total"_s, u"Total"_s, 14, u"#,##0.00"_s), C(u"KodeGd"_s, u"KodeGd"_s, 8)});
    return columns;
}

} // namespace

masterdata::DocumentListDescription recipeListDescription()
{
    // In tm_produk_d KodeProduk holds the recipe code, not the finished item as in tm_produk_m,
    // hence the match with :KodeMaster. The left join keeps a line whose item is gone from
    // tm_barang. Disc is an amount per unit: 10 units at 500 with Disc 20 total 5000 - 200 = 4800.
    return ofKind({
        .objectName = u"FlistMasterProduksi"_s,
        .caption = u"List Master Produksi"_s,
        .filterTitle = u"FILTER TGL. MASTER PRODUKSI"_s,
        .statement = u"Select a.* from tm_produk_m a"_s,
        .dateColumn = u"a.TglBuat"_s,
        .keyField = u"KodeMaster"_s,
        .columns = {C(u"KodeMaster"_s, u"Kode Produksi"_s, 15), C(u"TglBuat"_s, u"Tgl Pembuatan"_s, 12, u"dd/mm/yyyy"_s),
                    C(u"KodeProduk"_s, u"Kode Hasil Prod"_s, 15), C(u"NamaProduk"_s, u"Nama Produk"_s, 30),
                    C(u"Nilai"_s, u"Nilai"_s, 14, u"#,##0.00"_s), C(u"Aktif"_s, u"Aktif"_s, 5)},
        .detailStatement = u"select d.*, b.HargaAvg, (d.Jml*d.Harga)-(d.Disc*d.Jml) as Total from tm_produk_d d"
                           " left join tm_barang b on b.KodeBrg=d.KodeBrg where d.KodeProduk=:KodeMaster"
                           " order by d.ItemBrg"_s,
        .detailKeys = {u"KodeMaster"_s},
        .detailColumns = lineColumns(true),
    });
}

masterdata::DocumentListDescription resultListDescription()
{
    // The detail lines are matched on TransProd and NoProduksi together; a.* brings TransProd
    // although no column shows it. HPP is the value per unit made: Nilai 120000 for 50 units gives
    // 2400.
    return ofKind({
        .objectName = u"FlistHasilProduksi"_s,
        .caption = u"List Hasil Produksi"_s,
        .filterTitle = u"FILTER TGL. PRODUKSI"_s,
        // A result of no quantity has no unit cost: the division gives NULL.
        .statement = u"Select a.*, (a.Nilai / NULLIF(a.JmlProduksi, 0)) HPP from tr_hasilproduksi_m a"_s,
        .dateColumn = u"a.TglProduksi"_s,
        .keyField = u"NoProduksi"_s,
        .columns = {C(u"NoProduksi"_s, u"No Produksi"_s, 12), C(u"TglProduksi"_s, u"TglProduksi"_s, 12, u"dd/mm/yyyy"_s),
                    C(u"KodeMaster"_s, u"Kode Produksi"_s, 15), C(u"KodeProduk"_s, u"Kode Hasil Prod"_s, 15),
                    C(u"NamaProduk"_s, u"Nama Produk"_s, 30), C(u"HPP"_s, u"HPP"_s, 12, u"#,##0.00"_s),
                    C(u"JmlProduksi"_s, u"JmlProduksi"_s, 10, u"#,##0.00"_s), C(u"Nilai"_s, u"Nilai"_s, 14, u"#,##0.00"_s)},
        .detailStatement = u"select *, Jml*(Harga-Disc) as total from tr_hasilproduksi_d"
                           " where TransProd=:TransProd and NoProduksi=:NoProduksi order by ItemBrg"_s,
        .detailKeys = {u"TransProd"_s, u"NoProduksi"_s},
        .detailColumns = lineColumns(false),
        .lineChoice = false,
    });
}

ProductionDocumentList::ProductionDocumentList(QWidget *parent, masterdata::DocumentListDescription description)
    : DocumentList(parent, std::move(description))
{
    // The lambda reads FilterJenis when it is called, so a kind assigned after construction still
    // counts.
    bindValue(u"Jenis"_s, [this] { return FilterJenis; });
}

TFlistMasterProduksi::TFlistMasterProduksi(QWidget *parent) : ProductionDocumentList(parent, recipeListDescription())
{
    bindResults({&KodePilih});
    // Inactive recipes are listed, painted apart.
    Gridlist->setRowStyle(ui::inactiveRows(u"Aktif"_s));
}

TFlistHasilProduksi::TFlistHasilProduksi(QWidget *parent) : ProductionDocumentList(parent, resultListDescription())
{
    bindResults({&NoPilih});
}

} // namespace production
