/*
 * Describes the list of retail sales for the general document list and lets other code open the
 * sale picked in it. jualRetailList() supplies the statements, columns and result fields; the
 * constructor ties those result fields to the Pilih members. pickAndOpen() shows the list and
 * hands the chosen sale to a hook that setOpenSale() must have set beforehand. In return mode,
 * conditions() narrows the list to sales with something left to return.
 */
#include "pos/ListJualRetail.h"

#include "platform/ui/DbGrid.h"
#include "trade/SaleLists.h"

using namespace Qt::StringLiterals;

namespace pos {

namespace {

// One SQL expression serves both as the column jmlsisa and as the condition in conditions(), so
// the figure shown and the filter can't drift apart. It is built during static initialisation, so
// the function called must not rely on globals of other source files.
const QString kSisa = trade::unreturnedQuantity(u"tr_jualr_d"_s, u"transretail"_s, u"noJualr"_s);

std::vector<ui::Column> lineColumns(TFlistJualRetail::LineColumns kind)
{
    using C = ui::Column;
    // Both layouts show the same nine fields; they differ in widths and titles, and the checkout
    // has Diretur right after the unit instead of last.
    if (kind == TFlistJualRetail::LineColumns::Checkout)
        return {C(u"ItemJual"_s, u"No"_s, 3),
                C(u"KodeBrg"_s, u"Kode Brg"_s, 15),
                C(u"NamaBrg"_s, u"Nama Brg"_s, 37),
                C(u"Jml"_s, u"Jml"_s, 6, u"#,##0.00"_s),
                C(u"Satuan"_s, u"Satuan"_s, 6),
                C(u"Diretur"_s, u"Diretur"_s, 7, u"#,##0.00"_s),
                C(u"Harga"_s, u"Harga"_s, 12, u"#,##0"_s),
                C(u"Disc"_s, u"Disc"_s, 8, u"#,##0"_s),
                C(u"total"_s, u"Total"_s, 14, u"#,##0"_s)};
    return {C(u"ItemJual"_s, u"No"_s, 4),
            C(u"KodeBrg"_s, u"Kode Brg"_s, 15),
            C(u"NamaBrg"_s, u"Nama Brg"_s, 35),
            C(u"Jml"_s, u"Jumlah"_s, 10, u"#,##0.00"_s),
            C(u"Satuan"_s, u"Satuan"_s, 7),
            C(u"Harga"_s, u"Harga"_s, 11, u"#,##0"_s),
            C(u"Disc"_s, u"Diskon"_s, 8, u"#,##0"_s),
            C(u"total"_s, u"Total"_s, 14, u"#,##0"_s),
            C(u"Diretur"_s, u"Diretur"_s, 8, u"#,##0.00"_s)};
}

masterdata::DocumentListDescription jualRetailList(TFlistJualRetail::LineColumns kind)
{
    using C = ui::Column;
    // The object name differs by layout, so the two variants can be told apart by it. The names in
    // detailKeys must match the placeholders of detailStatement. A line's total is the quantity
    // times the price less discount: 2 * (5,000 - 500) = 9,000.
    return {
        .objectName = kind == TFlistJualRetail::LineColumns::Checkout ? u"FlistJualRtlSwalayan"_s
                                                                      : u"FlistJualRetail"_s,
        .caption = u"List Penjualan Retail"_s,
        .filterTitle = u"FILTER TGL. JUAL RETAIL"_s,
        .filterSetting = u"ListJualRetail"_s,
        .statement = u"Select a.*, "_s + kSisa + u" as jmlsisa from tr_jualr_m a"_s,
        .dateColumn = u"a.TglJual"_s,
        .keyField = u"NoJualR"_s,
        .columns = {C(u"NoJualR"_s, u"No Penjualan"_s, 12),
                    C(u"TglJual"_s, u"Tanggal"_s, 12, u"dd/mm/yyyy"_s),
                    C(u"Nilai"_s, u"Total / Bayar"_s, 12, u"#,##0"_s),
                    C(u"BayarTunai"_s, u"Bayar / Tunai"_s, 12, u"#,##0"_s),
                    C(u"NamaCust"_s, u"Nama"_s, 13).grouped(u"Customer"_s),
                    C(u"Alamat"_s, u"Alamat"_s, 17).grouped(u"Customer"_s),
                    C(u"Kota"_s, u"Kota"_s, 11).grouped(u"Customer"_s),
                    C(u"BayarCard"_s, u"Bayar / Card"_s, 9, u"#,##0"_s),
                    C(u"BayarVoucher"_s, u"Bayar / Voucher"_s, 8, u"#,##0"_s),
                    C(u"DiscRp"_s, u"Disc / Rp"_s, 9, u"#,##0"_s),
                    C(u"PPN"_s, u"PPN"_s, 7, u"#,##0.00"_s),
                    C(u"PPNRps"_s, u"PPN / Rp"_s, 10, u"#,##0"_s),
                    C(u"TipeCard"_s, u"Tipe / Card"_s, 14),
                    C(u"NoCard"_s, u"No / Card"_s, 12),
                    C(u"KodeSales"_s, u"Kode / Sales"_s, 9),
                    C(u"kasir"_s, u"Kasir"_s, 8)},
        .frozenColumns = 2,
        // The lines belong to the sale by code and number: a number used
        // under two codes does not show the other sale's lines.
        .detailStatement = u"select *, Jml*(Harga-Disc) as total from tr_jualr_d"
                           " where transretail=:TransRetail and nojualr=:NoJualR order by itemjual"_s,
        .detailKeys = {u"TransRetail"_s, u"NoJualR"_s},
        .detailColumns = lineColumns(kind),
        .results = {u"NoJualR"_s, u"TransRetail"_s, u"NamaCust"_s, u"Alamat"_s, u"Kota"_s, u"kasir"_s},
        .amounts = {u"Nilai"_s, u"PPN"_s, u"Tambahan"_s, u"DiscRp"_s},
    };
}

// The static inside the function makes one hook for the whole program, created on first use and
// empty until setOpenSale() fills it.
TFlistJualRetail::OpenSale &openSaleHook()
{
    static TFlistJualRetail::OpenSale hook;
    return hook;
}

} // namespace

TFlistJualRetail::TFlistJualRetail(QWidget *parent, LineColumns lineColumns)
    : masterdata::DocumentList(parent, jualRetailList(lineColumns))
{
    // Matched by position with results and amounts in jualRetailList(): a field added or moved
    // there needs the same change here, or a value ends up in the wrong member. Tambahan is no
    // column of the grid, but a.* still selects it.
    bindResults({&PilihNoJualR, &PilihTransRetail, &PilihNamaCust, &PilihAlamat, &PilihKota, &PilihKasir});
    bindAmounts({&PilihNilai, &PilihPpn, &PilihTambahan, &PilihDiscRp});
    bindLineChoice(PilihDetil, PilihItemJual, u"ItemJual"_s);
}

void TFlistJualRetail::setOpenSale(OpenSale open)
{
    openSaleHook() = std::move(open);
}

bool TFlistJualRetail::pickAndOpen(ui::MdiHost &host, QWidget *owner)
{
    // Tested before the list is shown, so that the user isn't asked to pick a sale that nothing
    // could open. False therefore means either that no hook is set or that no sale was chosen.
    if (!openSaleHook())
        return false;
    TFlistJualRetail list(owner);
    list.showModal();
    if (list.PilihNoJualR.isEmpty())
        return false;
    // The code goes along with the number because the same number can occur under two codes.
    openSaleHook()(host, list.PilihTransRetail, list.PilihNoJualR);
    return true;
}

QStringList TFlistJualRetail::conditions() const
{
    if (!ModeRetur)
        return {};
    // The whole expression is repeated because a WHERE clause can't refer to the select alias
    // jmlsisa. A sale with a remainder of 3 stays in the list, one with 0 drops out.
    return {kSisa + u" > 0"_s};
}

} // namespace pos
