/*
 * Describes the supplier payment list as data, namely its statement, columns and detail query, and
 * leaves the running of it to the document list base class.
 */
#include "purchasing/ListBayarB.h"

using namespace Qt::StringLiterals;

namespace purchasing {

namespace {

// The statement names two tables without a join clause, so `condition` is what pairs each payment
// with its supplier; without it every payment would be combined with every supplier. The aliases a
// and b are shared by statement, condition and date column and must be changed together. The
// detail statement's :NoBayarB has to match the name in detailKeys.
masterdata::DocumentListDescription bayarBList()
{
    using C = ui::Column;
    return {
        .objectName = u"FlistBayarB"_s,
        .caption = u"List Pembayaran Pembelian"_s,
        .filterTitle = u"FILTER TGL. BAYAR"_s,
        .filterSetting = u"ListBayarBeli"_s,
        .statement = u"select a.* ,b.namasupp,b.alamat,b.kota from tr_bayarbeli_m a, tm_supplier b"_s,
        // Payments whose supplier is missing are not listed.
        .condition = u"a.kodesupp=b.kodesupp"_s,
        .dateColumn = u"a.tglbayarb"_s,
        .keyField = u"NoBayarB"_s,
        .columns = {C(u"NoBayarB"_s, u"No Bayar B"_s, 12),
                    C(u"TglBayarB"_s, u"Tgl. Bayar"_s, 11, u"dd/mm/yyyy"_s),
                    C(u"KodeSupp"_s, u"Kode"_s, 10).grouped(u"Supplier"_s),
                    C(u"namasupp"_s, u"Nama"_s, 25).grouped(u"Supplier"_s),
                    C(u"alamat"_s, u"Alamat"_s, 25).grouped(u"Supplier"_s),
                    C(u"kota"_s, u"Kota"_s, 12).grouped(u"Supplier"_s),
                    C(u"Keterangan"_s, u"Keterangan"_s, 25),
                    C(u"TglBatal"_s, u"Tgl. Batal"_s, 11, u"dd/mm/yyyy"_s)},
        .frozenColumns = 1,
        .detailStatement = u"select * from tr_bayarbeli_d\nwhere nobayarb=:NoBayarB\norder by itemdbayarb"_s,
        .detailKeys = {u"NoBayarB"_s},
        .detailColumns = {C(u"ItemDBayarB"_s, u"No"_s, 4),
                          C(u"KodeByr"_s, u"Kode Bayar"_s, 8),
                          C(u"Nilai"_s, u"Nilai"_s, 12, u"#,##0"_s),
                          C(u"NoBG"_s, u"NoBG"_s, 12).grouped(u"BG"_s),
                          C(u"Bank"_s, u"Bank"_s, 10).grouped(u"BG"_s),
                          C(u"TglJT"_s, u"TglJT"_s, 11, u"dd/mm/yyyy"_s).grouped(u"BG"_s),
                          C(u"Valas"_s, u"Mata Uang"_s, 6).grouped(u"Valas"_s),
                          C(u"ExRate"_s, u"ExRate"_s, 8, u"#,##0"_s).grouped(u"Valas"_s)},
    };
}

} // namespace

// The description is passed by value to the base constructor, before this class's own members
// exist.
TFlistBayarB::TFlistBayarB(QWidget *parent) : masterdata::DocumentList(parent, bayarBList())
{
    // Results are bound in the body, once NoBayarBTerpilih has been constructed.
    bindResults({&NoBayarBTerpilih});
}

} // namespace purchasing
