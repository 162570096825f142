#include "trade/Settlement.h"

using namespace Qt::StringLiterals;

namespace trade {

const Settlement &invoiceSettlement()
{
    static const Settlement s{
        .documentTable = u"tr_jual_m"_s,
        .documentNumber = u"NoJual"_s,
        .allocationTable = u"tr_scrbayarjual"_s,
        .paymentTable = u"tr_bayarjual_m"_s,
        .paymentNumber = u"NoBayarJ"_s,
        .paymentDate = u"TglBayarJ"_s,
        .returnTable = u"tr_retjual_m"_s,
        .returnDate = u"TglRetJ"_s,
    };
    return s;
}

QString paymentSettlementStatement(const Settlement &s, const QString &payment, const QString &withoutPayment)
{
    const QString documents = u"SELECT %1 FROM %2 WHERE %3=%4"_s.arg(s.documentNumber, s.allocationTable,
                                                                     s.paymentNumber, payment);
    const QString without =
        withoutPayment.isEmpty() ? QString() : u" AND x.%1 <> %2"_s.arg(s.paymentNumber, withoutPayment);
    // The allocations with their payment's date (an allocation whose payment
    // header is missing still counts in the amount, not in the date).
    const QString paid = u"SELECT x.%1, SUM(IFNULL(x.Nilai,0)) AS Dibayar, MAX(IF(IFNULL(x.Nilai,0) <> 0, p.%2, NULL))"
                         u" AS TglBayar FROM %3 x LEFT JOIN %4 p ON p.%5=x.%5 WHERE x.%1 IN (%6)%7 GROUP BY x.%1"_s
                             .arg(s.documentNumber, s.paymentDate, s.allocationTable, s.paymentTable, s.paymentNumber,
                                  documents, without);
    const QString returned = u"SELECT %1, SUM(IFNULL(Nilai,0)) AS Diretur, MAX(%2) AS TglRetur FROM %3"
                             u" WHERE %1 IN (%4) GROUP BY %1"_s.arg(s.documentNumber, s.returnDate, s.returnTable,
                                                                    documents);
    const QString open = u"a.Nilai - IFNULL(b.Dibayar,0) - IFNULL(r.Diretur,0)"_s;
    QString sql = u"UPDATE %1 a JOIN (SELECT DISTINCT %2 FROM %3 WHERE %4=%5) k ON k.%2=a.%2"
                  u" LEFT JOIN (%6) b ON b.%2=a.%2 LEFT JOIN (%7) r ON r.%2=a.%2 SET a.Sisa=%8"_s
                      .arg(s.documentTable, s.documentNumber, s.allocationTable, s.paymentNumber, payment, paid,
                           returned, open);
    if (s.paidDate)
        sql += u", a.TglLunas = IF(%1 < 2, IFNULL(b.TglBayar, r.TglRetur), NULL)"_s.arg(open);
    return sql + u";"_s;
}

QStringList openAmountStatements(const Settlement &s, const QString &number)
{
    return {u"SELECT IFNULL(SUM(IFNULL(Nilai,0)),0) INTO @sisa_bayar FROM %1 WHERE %2=%3;"_s.arg(
                s.allocationTable, s.documentNumber, number),
            u"SELECT IFNULL(SUM(IFNULL(Nilai,0)),0) INTO @sisa_retur FROM %1 WHERE %2=%3;"_s.arg(
                s.returnTable, s.documentNumber, number),
            u"UPDATE %1 a SET a.Sisa=a.Nilai - @sisa_bayar - @sisa_retur WHERE a.%2=%3;"_s.arg(
                s.documentTable, s.documentNumber, number)};
}

QStringList paidDateStatements(const Settlement &s, const QString &number)
{
    return {u"SELECT MAX(b.%1) INTO @lunas_bayar FROM %2 p JOIN %3 b ON b.%4=p.%4"
            u" WHERE p.%5=%6 AND IFNULL(p.Nilai,0) <> 0;"_s.arg(s.paymentDate, s.allocationTable, s.paymentTable,
                                                              s.paymentNumber, s.documentNumber, number),
            u"SELECT MAX(r.%1) INTO @lunas_retur FROM %2 r WHERE r.%3=%4;"_s.arg(s.returnDate, s.returnTable,
                                                                                s.documentNumber, number),
            u"UPDATE %1 a SET a.TglLunas = IF(a.Sisa < 2, CAST(IFNULL(@lunas_bayar, @lunas_retur) AS DATETIME), NULL)"
            u" WHERE a.%2=%3;"_s.arg(s.documentTable, s.documentNumber, number)};
}

} // namespace trade
