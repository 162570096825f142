/*
 * Reads journals with two nested queries: one over the headers, and one over the rows that is
 * bound and opened again for each header. Amounts are turned into text by the server, and whether
 * a journal balances is settled during the read. The formatting methods then work from the stored
 * lines alone, with no further query.
 */
#include "support/Journal.h"

#include "platform/db/Query.h"

namespace testsupport {

QString Journal::rows(const QString &pattern, const QString &separator) const
{
    QStringList texts;
    for (const JournalRow &r : lines) {
        QString text = pattern;
        // The placeholders are filled one after another in the same text: "{row}:{account}"
        // becomes "2:{account}", then "2:111". Unknown placeholders stay as they are.
        text.replace(QStringLiteral("{row}"), QString::number(r.row))
            .replace(QStringLiteral("{account}"), r.account)
            .replace(QStringLiteral("{debit}"), r.debit)
            .replace(QStringLiteral("{credit}"), r.credit)
            .replace(QStringLiteral("{side}"), r.side)
            .replace(QStringLiteral("{amount}"), r.amount);
        texts << text;
    }
    return texts.join(separator);
}

QString Journal::postings() const
{
    return rows(QStringLiteral("{account} {side} {amount}"), QStringLiteral("; "));
}

QString Journal::balance() const
{
    return balanced ? QStringLiteral("seimbang") : QStringLiteral("TIDAK");
}

std::vector<Journal> journals(db::Connection &connection, const QString &condition, const QVariantMap &values)
{
    // The condition goes into the SQL as written, right after WHERE, so it can't be empty; its
    // values are bound by name. CONCAT has the server return the dates as text, the form in which
    // the date is bound again for the rows.
    db::Query heads(connection, QStringLiteral("SELECT m.Jns_jurnal, m.No_bukti, CONCAT(m.Tgl_validasi),"
                                               " CONCAT(m.Tanggal), m.Status_Val, m.Pst, m.Nobukti_Rtl"
                                               " FROM tjurnal_m m WHERE ")
                                    + condition + QStringLiteral(" ORDER BY m.No_bukti, m.Tgl_validasi"));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        heads.bind(it.key(), it.value());
    heads.open();
    db::Query rows(connection, QStringLiteral(
        "SELECT d.Row_id, d.Kode_perk, ROUND(d.Debet), ROUND(d.Kredit), IF(d.Debet <> 0, 'D', 'K'),"
        " TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM d.Debet + d.Kredit)), d.Debet, d.Kredit"
        " FROM tjurnal_d d WHERE d.Jns_jurnal = :type AND d.No_bukti = :number AND d.Tanggal = :date"
        " ORDER BY d.Row_id"));
    std::vector<Journal> out;
    for (heads.first(); !heads.eof(); heads.next()) {
        Journal j;
        j.number = heads.field(1).asString();
        j.date = heads.field(2).asString();
        j.entered = heads.field(3).asString();
        j.status = heads.field(4).asString();
        j.pst = heads.field(5).asString();
        j.reference = heads.field(6).asString();
        rows.bind(QStringLiteral("type"), heads.field(0).asString());
        rows.bind(QStringLiteral("number"), j.number);
        rows.bind(QStringLiteral("date"), j.date);
        rows.open();
        db::Currency debits, credits;
        for (rows.first(); !rows.eof(); rows.next()) {
            j.lines.push_back({int(rows.field(0).asInteger()), rows.field(1).asString(), rows.field(2).asString(),
                               rows.field(3).asString(), rows.field(4).asString(), rows.field(5).asString()});
            // The sums take the unrounded columns: a debit of 0.4 against no credit shows 0 on
            // both sides, yet does not balance.
            debits += rows.field(6).asCurrency();
            credits += rows.field(7).asCurrency();
        }
        // Without rows both sums would be equal, so an empty journal is ruled out explicitly.
        j.balanced = !j.lines.empty() && debits == credits;
        out.push_back(std::move(j));
    }
    return out;
}

} // namespace testsupport
