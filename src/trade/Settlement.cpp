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

QString openAmountStatement(const Settlement &s, const QString &where, const QString &withoutPayment)
{
    const QString without = withoutPayment.isEmpty() ? QString() : u" AND %1 <> %2"_s.arg(s.paymentNumber, withoutPayment);
    return u"UPDATE %1 a SET a.Sisa=a.Nilai - IFNULL((SELECT IFNULL(SUM(IFNULL(Nilai,0)),0) FROM %2 WHERE %3=a.%3%4),0)"
           u" - IFNULL((SELECT IFNULL(SUM(IFNULL(Nilai,0)),0) FROM %5 WHERE %3=a.%3),0) WHERE %6;"_s
        .arg(s.documentTable, s.allocationTable, s.documentNumber, without, s.returnTable, where);
}

QString paidDateStatement(const Settlement &s, const QString &where, const QString &withoutPayment)
{
    const QString without =
        withoutPayment.isEmpty() ? QString() : u" AND p.%1 <> %2"_s.arg(s.paymentNumber, withoutPayment);
    return u"UPDATE %1 a SET a.TglLunas = IF(a.Sisa < 2, IFNULL((SELECT MAX(b.%2) FROM %3 p JOIN %4 b ON b.%5=p.%5"
           u" WHERE p.%6=a.%6 AND IFNULL(p.Nilai,0) <> 0%7), (SELECT MAX(r.%8) FROM %9 r WHERE r.%6=a.%6)), NULL)"
           u" WHERE "_s
        .arg(s.documentTable, s.paymentDate, s.allocationTable, s.paymentTable, s.paymentNumber, s.documentNumber,
             without, s.returnDate, s.returnTable)
        + where + u";"_s;
}

} // namespace trade
