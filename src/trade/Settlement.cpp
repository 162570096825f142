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

SettledDocuments allocatedDocuments(const Settlement &s, const QString &payment)
{
    return {u"JOIN (SELECT DISTINCT %1 FROM %2 WHERE %3=%4) k ON k.%1=a.%1"_s.arg(s.documentNumber, s.allocationTable,
                                                                                   s.paymentNumber, payment),
            u"1"_s};
}

namespace {

QString updated(const Settlement &s, const SettledDocuments &documents)
{
    return documents.join.isEmpty() ? u"UPDATE %1 a"_s.arg(s.documentTable)
                                    : u"UPDATE %1 a %2"_s.arg(s.documentTable, documents.join);
}

} // namespace

QString openAmountStatement(const Settlement &s, const SettledDocuments &documents, const QString &withoutPayment)
{
    const QString without = withoutPayment.isEmpty() ? QString() : u" AND %1 <> %2"_s.arg(s.paymentNumber, withoutPayment);
    return u"%1 SET a.Sisa=a.Nilai - IFNULL((SELECT IFNULL(SUM(IFNULL(Nilai,0)),0) FROM %2 WHERE %3=a.%3%4),0)"
           u" - IFNULL((SELECT IFNULL(SUM(IFNULL(Nilai,0)),0) FROM %5 WHERE %3=a.%3),0) WHERE %6;"_s
        .arg(updated(s, documents), s.allocationTable, s.documentNumber, without, s.returnTable, documents.where);
}

QString openAmountStatement(const Settlement &s, const QString &where, const QString &withoutPayment)
{
    return openAmountStatement(s, SettledDocuments{{}, where}, withoutPayment);
}

QString paidDateStatement(const Settlement &s, const SettledDocuments &documents, const QString &withoutPayment)
{
    const QString without =
        withoutPayment.isEmpty() ? QString() : u" AND p.%1 <> %2"_s.arg(s.paymentNumber, withoutPayment);
    return u"%1 SET a.TglLunas = IF(a.Sisa < 2, IFNULL((SELECT MAX(b.%2) FROM %3 p JOIN %4 b ON b.%5=p.%5"
           u" WHERE p.%6=a.%6 AND IFNULL(p.Nilai,0) <> 0%7), (SELECT MAX(r.%8) FROM %9 r WHERE r.%6=a.%6)), NULL)"
           u" WHERE "_s
        .arg(updated(s, documents), s.paymentDate, s.allocationTable, s.paymentTable, s.paymentNumber, s.documentNumber,
             without, s.returnDate, s.returnTable)
        + documents.where + u";"_s;
}

QString paidDateStatement(const Settlement &s, const QString &where, const QString &withoutPayment)
{
    return paidDateStatement(s, SettledDocuments{{}, where}, withoutPayment);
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
