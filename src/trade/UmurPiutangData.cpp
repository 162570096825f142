#include "trade/UmurPiutangData.h"

#include "platform/db/SqlText.h"

using namespace Qt::StringLiterals;

namespace trade {

const AgeingSide &customerAgeing()
{
    static const AgeingSide side{
        u"tr_jual_m"_s, u"TransJual"_s, u"NoJual"_s, u"TglJual"_s, u"KodeCust"_s,
        u"IFNULL(d.Nilai, 0) - IFNULL(d.BayarTunai, 0) - IFNULL(d.BayarCard, 0) - IFNULL(d.BayarVoucher, 0)"_s,
        u"tr_retjual_m"_s, u"TglRetJ"_s, u"TransJual"_s,
        u"tr_bayarjual_m"_s, u"NoBayarJ"_s, u"TglBayarJ"_s, u"tr_scrbayarjual"_s,
        // The ageing lists what is still open on standing documents: an
        // invoice, return or payment cancelled by the cut-off drops out,
        // where the customer's balance keeps counting it.
        true, false};
    return side;
}

QString openAmountsSql(const AgeingSide &side)
{
    const auto rate = [&side](const QString &alias) {
        return side.atRate ? u" * IF(IFNULL(%1.ExRate, 0) = 0, 1, %1.ExRate)"_s.arg(alias) : QString();
    };
    const auto standing = [&side](const QString &alias) {
        return side.countCancelled ? QString()
                                   : u" AND NOT ("_s + db::cancelledSql(alias + u".TglBatal"_s)
                                         + u" AND %1.TglBatal < :Batas)"_s.arg(alias);
    };
    const QString code = side.codeField, number = side.numberField;
    // The returned or settled document, found by number and by its code
    // when the row names one.
    const auto named = [&](const QString &alias, const QString &codeColumn) {
        return u" LEFT JOIN %1 d ON d.%2 = %3.%2 AND d.%4 = IFNULL(NULLIF(%3.%5, ''), d.%4)"_s.arg(
            side.table, number, alias, code, codeColumn);
    };
    const QString documents =
        u"SELECT d.%1 AS Partner, d.%2 AS Trans, d.%3 AS NoDok, (%4)%5 AS Nilai FROM %6 d WHERE d.%7 < :Batas"_s.arg(
            side.partnerField, code, number, side.value, rate(u"d"_s), side.table, side.dateField)
        + standing(u"d"_s);
    const QString returns =
        u"SELECT r.%1, IFNULL(d.%2, r.%3), r.%4, -IFNULL(r.Nilai, 0)%5 FROM %6 r"_s.arg(
            side.partnerField, code, side.returnCodeField, number, rate(u"r"_s), side.returnTable)
        + named(u"r"_s, side.returnCodeField) + u" WHERE r.%1 < :Batas"_s.arg(side.returnDate) + standing(u"r"_s);
    const QString settlements =
        u"SELECT p.%1, IFNULL(d.%2, s.%2), s.%3, -IFNULL(s.Nilai, 0)%4 FROM %5 p JOIN %6 s ON s.%7 = p.%7"_s.arg(
            side.partnerField, code, number, rate(u"s"_s), side.paymentTable, side.settlementTable, side.paymentKey)
        + named(u"s"_s, code) + u" WHERE p.%1 < :Batas"_s.arg(side.paymentDate) + standing(u"p"_s);
    return u"SELECT Partner, Trans, NoDok, SUM(Nilai) AS Nilai FROM ("_s + documents + u" UNION ALL "_s + returns
        + u" UNION ALL "_s + settlements
        + u") u WHERE IFNULL(Partner, '') <> '' GROUP BY Partner, Trans, NoDok"
          " HAVING SUM(Nilai) >= 1 OR SUM(Nilai) <= -1"_s;
}

} // namespace trade
