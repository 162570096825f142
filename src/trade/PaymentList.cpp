/*
 * Builds the description from which a pick list of customer payments is shown, without opening a
 * query itself. The two table names go into the SQL text, so one function serves any pair of
 * header and means tables that share these column names. The upper rows come from the header
 * joined to `tm_customer`, and the lower grid follows the current row through its payment number.
 */
#include "trade/PaymentList.h"

using namespace Qt::StringLiterals;

namespace trade {

masterdata::DocumentListDescription customerPaymentList(const QString &objectName, const QString &caption,
                                                        const QString &header, const QString &means)
{
    using C = ui::Column;
    // The join to the customer stands in `condition`, apart from the select, so the statement has
    // no WHERE of its own. The entry in `detailKeys` must match both the placeholder `:NoBayarJ`
    // and a column of the upper rows.
    return {
        .objectName = objectName,
        .caption = caption,
        .filterTitle = u"FILTER TGL. BAYAR"_s,
        .statement = u"select a.* ,b.namacust,b.alamat,b.kota from %1 a, tm_customer b"_s.arg(header),
        .condition = u"a.kodecust=b.kodecust"_s,
        .dateColumn = u"a.tglBayarJ"_s,
        .keyField = u"NoBayarJ"_s,
        .columns = {C(u"NoBayarJ"_s, u"No Bayar J"_s, 12),
                    C(u"TglBayarJ"_s, u"Tgl Bayar J"_s, 11, u"dd/mm/yyyy"_s),
                    C(u"KodeCust"_s, u"Kode"_s, 10).grouped(u"Customer"_s),
                    C(u"namacust"_s, u"Nama"_s, 25).grouped(u"Customer"_s),
                    C(u"alamat"_s, u"Alamat"_s, 25).grouped(u"Customer"_s),
                    C(u"kota"_s, u"Kota"_s, 12).grouped(u"Customer"_s),
                    C(u"Keterangan"_s, u"Keterangan"_s, 25),
                    C(u"TglBatal"_s, u"Tgl Batal"_s, 11, u"dd/mm/yyyy"_s)},
        .frozenColumns = 1,
        .detailStatement = u"select * from %1\nwhere NoBayarJ=:NoBayarJ\norder by itemdbayarj"_s.arg(means),
        .detailKeys = {u"NoBayarJ"_s},
        .detailColumns = {C(u"ItemDBayarJ"_s, u"No"_s, 4),
                          C(u"KodeByr"_s, u"Kode Byr"_s, 8),
                          C(u"Nilai"_s, u"Nilai"_s, 12, u"#,##0"_s),
                          C(u"NoBG"_s, u"No BG"_s, 12).grouped(u"BG"_s),
                          C(u"Bank"_s, u"Bank"_s, 10).grouped(u"BG"_s),
                          C(u"TglJT"_s, u"Tgl JT"_s, 11, u"dd/mm/yyyy"_s).grouped(u"BG"_s),
                          C(u"KodeRek"_s, u"Kode Rek"_s, 10),
                          C(u"Valas"_s, u"Valas"_s, 6).grouped(u"Mata Uang"_s),
                          C(u"ExRate"_s, u"ExRate"_s, 8, u"#,##0"_s).grouped(u"Mata Uang"_s)},
    };
}

} // namespace trade
