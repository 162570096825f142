/*
 * Supplies the ledger reports with their signatory, the contents of their filter boxes, the
 * accounts they list and the checks on their range. The boxes keep the value a query needs as item
 * data and show a longer text, so callers read the data and not the text. A report would test its
 * range with ledgerRangeRefusal before opening readLedgerAccounts, since a reversed range simply
 * yields no accounts. Nothing is cached here; each call reads the database afresh.
 */
#include "statements/LedgerCommon.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"

#include <QComboBox>

using namespace Qt::StringLiterals;

namespace statements {

Signatory readSignatory(db::Connection &connection, SignatoryKind kind)
{
    // The column names come from this switch, never from the caller.
    const QString stem = kind == SignatoryKind::BukuBesar ? u"BukuBesar"_s : u"Jurnal"_s;
    // Both %1 take the stem, so Jurnal reads NmJurnal and JbtJurnal. Without the row the
    // signatory's three texts are empty.
    db::Query q(connection, u"SELECT Kotatdtgn, Nm%1, Jbt%1 FROM mKonfigurasi WHERE idKonfigurasi = 1"_s.arg(stem));
    q.open();
    if (q.isEmpty())
        return {};
    return {q.field(0).asString().trimmed(), q.field(1).asString().trimmed(), q.field(2).asString().trimmed()};
}

// fillAccounts puts back an earlier choice, so both code boxes are set to their first item
// afterwards.
void fillLedgerBoxes(QComboBox *code1, QComboBox *code2, QComboBox *user, db::Connection &connection, int year)
{
    fillAccounts(code1, connection, year);
    fillAccounts(code2, connection, year);
    code1->setCurrentIndex(0);
    code2->setCurrentIndex(0);
    fillUsers(user, connection);
}

// Returned already open and owned by the caller. The code must stay the first column, because
// LedgerRows::load matches rows to accounts by column 0. BETWEEN includes both end codes.
std::unique_ptr<db::Query> readLedgerAccounts(db::Connection &connection, const QString &code1, const QString &code2)
{
    auto q = std::make_unique<db::Query>(
        connection, u"SELECT kode_perk, nama_perk, dk, IFNULL(saldo_kemarin, 0) AS saldo_kemarin FROM bukubesarawal"
                    u" WHERE neraca = 2 AND kode_perk BETWEEN :Perk1 AND :Perk2 ORDER BY kode_perk"_s);
    q->bind(u"Perk1"_s, code1);
    q->bind(u"Perk2"_s, code2);
    q->open();
    return q;
}

void fillAccounts(QComboBox *box, db::Connection &connection, int year, int length, bool emptyFirst)
{
    // Remembered before the box is cleared, so that a refill for another year keeps the chosen
    // code if that year still has it.
    const QString chosen = box->currentData().toString();
    box->clear();
    if (emptyFirst)
        box->addItem(QString(), QString());
    db::Query q(connection, length > 0
                                ? u"SELECT Kode_perk, Nama_perk FROM mperkiraan WHERE Tahun = :tahun"
                                  u" AND CHAR_LENGTH(Kode_perk) = :panjang ORDER BY Kode_perk"_s
                                : u"SELECT Kode_perk, Nama_perk FROM mperkiraan WHERE Tahun = :tahun"
                                  u" AND Sub_perk = 'True' ORDER BY Kode_perk"_s);
    q.bind(u"tahun"_s, year);
    // Only the statement by length has this placeholder; with length 0 the sub-account flag
    // selects instead.
    if (length > 0)
        q.bind(u"panjang"_s, length);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const QString code = q.field(0).asString();
        box->addItem(code + u" - "_s + q.field(1).asString(), code);
    }
    const int again = box->findData(chosen);
    if (again >= 0)
        box->setCurrentIndex(again);
}

void fillUsers(QComboBox *box, db::Connection &connection)
{
    box->clear();
    box->addItem(QString(), QString());
    db::Query q(connection, u"SELECT Userid, UserName FROM tuser ORDER BY Userid"_s);
    q.open();
    for (q.first(); !q.eof(); q.next())
        box->addItem(q.field(0).asString() + u" - "_s + q.field(1).asString(), q.field(1).asString());
}

QString ledgerPeriodText(const QDate &from, const QDate &to)
{
    return u"Tanggal "_s + report::formatValue(from, u"dd-mm-yyyy"_s) + u" s/d "_s
           + report::formatValue(to, u"dd-mm-yyyy"_s);
}

// Returns the first refusal that applies. Codes are compared as text, so "10" comes before "9";
// equal codes pass and give a single account. The year check is skipped while either date is
// invalid; 31-12-2023 to 01-01-2024 is refused.
QString ledgerRangeRefusal(const QString &code1, const QString &code2, const QDate &from, const QDate &to)
{
    if (code1.trimmed().isEmpty() || code2.trimmed().isEmpty())
        return u"Kode Perkiraan belum dipilih ..!"_s;
    if (code1.trimmed() > code2.trimmed())
        return u"Kode Perkiraan awal lebih besar dari Kode Perkiraan akhir ..!"_s;
    if (from.isValid() && to.isValid() && from.year() != to.year())
        return u"Tanggal Awal dan Tanggal Akhir harus dalam satu tahun ..!"_s;
    return {};
}

} // namespace statements
