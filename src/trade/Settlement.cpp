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
        .keptSettled = u"Dilunasi"_s,
        .keptNamed = u"NotaSendiri"_s,
        .documentCode = u"TransJual"_s,
        .partner = u"KodeCust"_s,
    };
    return s;
}

QString paymentSettlementStatement(const Settlement &s, const QString &payment, const QString &withoutPayment)
{
    const QString documents = u"SELECT %1 FROM %2 WHERE %3=%4"_s.arg(s.documentNumber, s.allocationTable,
                                                                     s.paymentNumber, payment);
    const QString without =
        withoutPayment.isEmpty() ? QString() : u" AND x.%1 <> %2"_s.arg(s.paymentNumber, withoutPayment);
    // Where the document keeps what settled it, the sums are per document
    // (its code and number: `j`), and that figure is summed beside them by
    // the rule of tr_jual_dilunasi: the rows of the document's own partner,
    // named by its code or none, not cancelled, with a date, at their rate.
    const bool kept = !s.keptSettled.isEmpty();
    // The document of each row (`alias`), where its code is kept.
    const auto perDocument = [&](const QString &alias) {
        return kept ? u" JOIN %1 j ON j.%2=%3.%2"_s.arg(s.documentTable, s.documentNumber, alias) : QString();
    };
    const QString byCode = kept ? u"j.%1 AS Kode, "_s.arg(s.documentCode) : QString();
    const QString groupByCode = kept ? u"j.%1, "_s.arg(s.documentCode) : QString();
    const auto keptSum = [&](const QString &row, const QString &header, const QString &date) {
        if (!kept)
            return QString();
        return u", SUM(IF(%2.%3=j.%3 AND (IFNULL(%1.%4,'')='' OR %1.%4=j.%4) AND %2.%5 IS NOT NULL"
               u" AND NOT (%2.TglBatal IS NOT NULL AND %2.TglBatal > '1900-01-01'),"
               u" IFNULL(%1.Nilai,0) * IF(IFNULL(%1.ExRate,0)=0, 1, %1.ExRate), 0)) AS Dilunasi"_s.arg(
                   row, header, s.partner, s.documentCode, date);
    };
    // The allocations with their payment's date (an allocation whose payment
    // header is missing still counts in the amount, not in the date). A
    // document that keeps neither a paid date nor what settled it needs
    // nothing of the payments' headers.
    const bool headers = s.paidDate || kept;
    const QString paidOn = headers ? u", MAX(IF(IFNULL(x.Nilai,0) <> 0, p.%1, NULL)) AS TglBayar"_s.arg(s.paymentDate)
                                   : QString();
    const QString withHeaders = headers ? u" LEFT JOIN %1 p ON p.%2=x.%2"_s.arg(s.paymentTable, s.paymentNumber)
                                        : QString();
    const QString paid = u"SELECT %1x.%2, SUM(IFNULL(x.Nilai,0)) AS Dibayar%3%4 FROM %5 x%6%7 WHERE x.%2 IN (%8)"_s
                             .arg(byCode, s.documentNumber, paidOn, keptSum(u"x"_s, u"p"_s, s.paymentDate),
                                  s.allocationTable, withHeaders, perDocument(u"x"_s), documents)
        + without + u" GROUP BY %1x.%2"_s.arg(groupByCode, s.documentNumber);
    const QString returned = u"SELECT %1r.%2, SUM(IFNULL(r.Nilai,0)) AS Diretur, MAX(r.%3) AS TglRetur%4 FROM %5 r%6"
                             u" WHERE r.%2 IN (%7) GROUP BY %8r.%2"_s.arg(byCode, s.documentNumber, s.returnDate,
                                                                      keptSum(u"r"_s, u"r"_s, s.returnDate),
                                                                      s.returnTable, perDocument(u"r"_s), documents,
                                                                      groupByCode);
    const auto onCode = [&](const QString &alias) {
        return kept ? u" AND %1.Kode=a.%2"_s.arg(alias, s.documentCode) : QString();
    };
    const QString open = u"a.Nilai - IFNULL(b.Dibayar,0) - IFNULL(r.Diretur,0)"_s;
    // A save's own allocations name every document it settles, so their
    // sums lead to the documents (read once, not once per document). A
    // payment being deleted is left out of the sums, and a document it alone
    // settled has none: the payment's documents lead then.
    QString sql = withoutPayment.isEmpty()
        ? u"UPDATE %1 a JOIN (%2) b ON b.%3=a.%3"_s.arg(s.documentTable, paid, s.documentNumber)
        : u"UPDATE %1 a JOIN (SELECT DISTINCT %2 FROM %3 WHERE %4=%5) k ON k.%2=a.%2 LEFT JOIN (%6) b ON b.%2=a.%2"_s.arg(
              s.documentTable, s.documentNumber, s.allocationTable, s.paymentNumber, payment, paid);
    sql += onCode(u"b"_s)
        + u" LEFT JOIN (%1) r ON r.%2=a.%2"_s.arg(returned, s.documentNumber) + onCode(u"r"_s)
        + u" SET a.Sisa="_s + open;
    if (s.paidDate)
        sql += u", a.TglLunas = IF(%1 < 2, IFNULL(b.TglBayar, r.TglRetur), NULL)"_s.arg(open);
    if (kept)
        sql += u", a.%1=IFNULL(b.Dilunasi,0) + IFNULL(r.Dilunasi,0)"_s.arg(s.keptSettled);
    sql += u";"_s;
    return sql;
}

QString paymentMarksStatement(const Settlement &s, const QString &payment, const QString &partner)
{
    if (s.keptNamed.isEmpty())
        return {};
    // One joined UPDATE of all the payment's allocations: an allocation
    // that names several documents of the number (no code) is written once,
    // and marked when any of them is the partner's.
    return u"UPDATE %1 x LEFT JOIN %2 j ON j.%3=x.%3 AND j.%4=%5 AND (IFNULL(x.%6,'')='' OR j.%6=x.%6)"
           u" SET x.%7 = j.%3 IS NOT NULL WHERE x.%8=%9;"_s.arg(s.allocationTable, s.documentTable, s.documentNumber,
                                                               s.partner, partner, s.documentCode, s.keptNamed,
                                                               s.paymentNumber, payment);
}

QStringList openAmountStatements(const Settlement &s, const QString &number)
{
    QStringList sql{u"SELECT IFNULL(SUM(IFNULL(Nilai,0)),0) INTO @sisa_bayar FROM %1 WHERE %2=%3;"_s.arg(
                        s.allocationTable, s.documentNumber, number),
                    u"SELECT IFNULL(SUM(IFNULL(Nilai,0)),0) INTO @sisa_retur FROM %1 WHERE %2=%3;"_s.arg(
                        s.returnTable, s.documentNumber, number),
                    u"UPDATE %1 a SET a.Sisa=a.Nilai - @sisa_bayar - @sisa_retur WHERE a.%2=%3;"_s.arg(
                        s.documentTable, s.documentNumber, number)};
    if (!s.keptSettled.isEmpty())
        sql << u"CALL mtr_HitungDilunasi(%1);"_s.arg(number);
    return sql;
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
