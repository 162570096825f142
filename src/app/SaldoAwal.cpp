#include "app/Dmodul.h"
#include "app/Umum.h"

#include "platform/db/Error.h"
#include "platform/db/Query.h"

#include <QDate>
#include <QStringList>

// The balance routines are a fixed sequence of statements because the
// statements and ledgers that call them read the intermediate state: which
// work amounts stay NULL (not computed, or an unknown opening balance) and
// which become 0 is part of what they rely on. So the steps run in order,
// and NULL is only turned into 0 where a step says so.

namespace app {

namespace {

// The report dates arrive as text from forms; only a real calendar date in
// the one accepted form goes on, so nothing malformed reaches a statement.
QDate checkedDate(const QString &text)
{
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (text.size() != 10 || !date.isValid())
        throw db::Error::usage(QStringLiteral("Tanggal '%1' tidak valid (yyyy-mm-dd)").arg(text));
    return date;
}

QString quoted(const QString &text)
{
    return Dmodul->dbMydac.quote(text);
}

QString quotedDate(const QDate &date)
{
    return quoted(date.toString(QStringLiteral("yyyy-MM-dd")));
}

// The code lengths of the company row, read as the first step of a run.
// A missing row or value counts as 0: no code then has a parent by length.
QList<int> readCodeLengths(const QStringList &columns)
{
    db::Query &q = Dmodul->QryUmum;
    q.close();
    q.open(QStringLiteral("SELECT %1 FROM mKonfigurasi WHERE idKonfigurasi = 1").arg(columns.join(QStringLiteral(", "))));
    QList<int> lengths;
    for (const QString &column : columns)
        lengths.append(q.isEmpty() || q.field(column).isNull() ? 0 : int(q.field(column).asInteger()));
    q.close();
    return lengths;
}

// Journal lines counted for a balance: those of validated journals whose
// date lies in [from, to) or [from, to], optionally of one division or of
// the accounts from one code to another. Unvalidated journals are dated
// 0000-00-00 and so fall outside every such range.
struct Range {
    QDate from;
    QDate to;
    bool throughTo;    // true: up to and including `to`
    QString division;  // quoted division name, or empty for every division
    QString codeFrom;  // quoted codes of the accounts, or both empty for all
    QString codeTo;
};

QString codesOf(const Range &r, const QString &column)
{
    return column + QStringLiteral(" BETWEEN ") + r.codeFrom + QStringLiteral(" AND ") + r.codeTo;
}

// The lines of [from, to) or [from, to] (of r's division and accounts) by
// account. They are read by their own date (a line carries its header's
// Tgl_validasi, and a validated header's Tanggal is its Tgl_validasi), each
// checked against its header's date index: both indexes are in the order
// (date, kind, number), so the check walks beside the lines instead of
// looking each header up at random, and only the range's lines are read. The
// join keeps the meaning of `tjurnal`: a line counts only when its header is
// validated on the line's date. A range of accounts reads its lines from the
// accounts' own index, (account, date).
QString lineMovements(const Range &r, const QDate &from, const QDate &to, bool throughTo)
{
    QString where = QStringLiteral("d.Tanggal >= %1 AND d.Tanggal %2 %3")
                        .arg(quotedDate(from), throughTo ? QStringLiteral("<=") : QStringLiteral("<"), quotedDate(to));
    if (!r.division.isEmpty())
        where += QStringLiteral(" AND d.Divisi = %1").arg(r.division);
    const bool byAccount = !r.codeFrom.isEmpty();
    if (byAccount)
        where = codesOf(r, QStringLiteral("d.Kode_perk")) + QStringLiteral(" AND ") + where;
    return QStringLiteral("SELECT STRAIGHT_JOIN d.Kode_perk, SUM(d.Debet) AS debet, SUM(d.Kredit) AS kredit "
                          "FROM tjurnal_d d FORCE INDEX (%1) "
                          "JOIN tjurnal_m jm FORCE INDEX (ix_tjurnal_m_tanggal) ON jm.Tanggal = d.Tanggal "
                          "AND jm.Jns_jurnal = d.Jns_jurnal AND jm.No_bukti = d.No_bukti AND jm.Tgl_validasi = d.Tanggal "
                          "WHERE %2 GROUP BY d.Kode_perk")
        .arg(byAccount ? QStringLiteral("ix_tjurnal_d_perk_tanggal") : QStringLiteral("ix_tjurnal_d_tanggal"), where);
}

// The movements of a range by account: a table of Kode_perk, debet and
// kredit. The whole months of the range come from the kept monthly
// movements (tjurnal_bulan, which the triggers on the journal tables keep
// equal to the counted lines); of the range's last month only the lines of
// its days in the range are read, or, when fewer days of it lie after the
// range, its kept movement less the lines of those days. A statement at a
// date so reads at most half a month of lines however large its year. A
// range that starts on another day than the first of a month, spans two
// years or names a division (the kept months hold none) reads all its lines.
QString movementsOf(const Range &r)
{
    if (!r.division.isEmpty() || r.from.day() != 1 || r.from.year() != r.to.year() || r.from > r.to)
        return u'(' + lineMovements(r, r.from, r.to, r.throughTo) + u')';

    // The days of the last month in the range (from its first) and after it.
    const int inRange = r.to.day() - (r.throughTo ? 0 : 1);
    const int after = r.to.daysInMonth() - inRange;
    const QDate monthStart(r.to.year(), r.to.month(), 1);
    const bool lastMonthKept = after < inRange;
    const int lastKept = lastMonthKept ? r.to.month() : r.to.month() - 1;
    QStringList parts;
    if (lastKept >= r.from.month())
        parts << QStringLiteral("SELECT Kode_perk, SUM(Debet) AS debet, SUM(Kredit) AS kredit FROM tjurnal_bulan "
                                "WHERE Tahun = %1 AND Bulan BETWEEN %2 AND %3%4 GROUP BY Kode_perk")
                     .arg(QString::number(r.to.year()), QString::number(r.from.month()), QString::number(lastKept),
                          r.codeFrom.isEmpty() ? QString()
                                               : QStringLiteral(" AND ") + codesOf(r, QStringLiteral("Kode_perk")));
    if (lastMonthKept && after > 0)
        parts << QStringLiteral("SELECT Kode_perk, -debet, -kredit FROM (%1) n")
                     .arg(lineMovements(r, monthStart.addDays(inRange), monthStart.addDays(r.to.daysInMonth()), false));
    else if (!lastMonthKept && inRange > 0)
        parts << lineMovements(r, monthStart, r.to, r.throughTo);
    if (parts.isEmpty())
        return u'(' + lineMovements(r, r.from, r.to, r.throughTo) + u')';
    if (parts.size() == 1)
        return u'(' + parts.front() + u')';
    return QStringLiteral("(SELECT Kode_perk, SUM(debet) AS debet, SUM(kredit) AS kredit FROM (%1) k GROUP BY Kode_perk)")
        .arg(parts.join(QStringLiteral(" UNION ALL ")));
}

enum class Opening { UnknownStaysEmpty, MissingIsZero };

// The two statements that give the rows of `table` a balance in `column`:
// "D" accounts first, then "K" accounts on the rows still empty. Rows of
// other sides stay NULL. `rowFilter` limits the rows (a level), or is empty.
// `movements` is a table of Kode_perk, debet and kredit (movementsOf).
void setBalances(const QString &table, const QString &column, const QString &rowFilter, int year,
                 const QString &movements, Opening opening)
{
    const QString saldoAwal =
        opening == Opening::MissingIsZero ? QStringLiteral("IFNULL(m.Saldo_awal, 0)") : QStringLiteral("m.Saldo_awal");
    const QString joined = QStringLiteral("UPDATE %1 a JOIN mperkiraan m ON m.Tahun = %2 AND m.Kode_perk = a.kode_perk "
                                          "LEFT JOIN %3 j ON j.Kode_perk = a.kode_perk ")
                               .arg(table, QString::number(year), movements);
    const QString rows = rowFilter.isEmpty() ? QString() : QStringLiteral(" AND ") + rowFilter;

    ExecSQL(joined
            + QStringLiteral("SET a.%1 = %2 + IFNULL(j.debet, 0) - IFNULL(j.kredit, 0) WHERE m.DK = 'D'%3")
                  .arg(column, saldoAwal, rows));
    ExecSQL(joined
            + QStringLiteral("SET a.%1 = %2 - IFNULL(j.debet, 0) + IFNULL(j.kredit, 0) WHERE m.DK = 'K' AND a.%1 IS NULL%3")
                  .arg(column, saldoAwal, rows));
}

void copyChartToLedgerTable(const QString &year)
{
    ExecSQL(QStringLiteral("INSERT INTO bukubesarawal (kode_perk, nama_perk, neraca, dk) "
                           "SELECT Kode_perk, Nama_perk, Neraca, DK FROM mperkiraan WHERE Tahun = %1")
                .arg(year));
}

void refillWorkTables(int year)
{
    const QString y = QString::number(year);
    freshWorkTable(Dmodul->dbMydac, QStringLiteral("neracaawal"));
    freshWorkTable(Dmodul->dbMydac, QStringLiteral("bukubesarawal"));
    freshWorkTable(Dmodul->dbMydac, QStringLiteral("saldoperkiraan"));
    ExecSQL(QStringLiteral("INSERT INTO neracaawal (kode_perk, neraca) SELECT Kode_perk, Neraca FROM mperkiraan "
                           "WHERE Tahun = %1")
                .arg(y));
    ExecSQL(QStringLiteral("INSERT INTO saldoperkiraan (kode_perk) SELECT Kode_perk FROM mperkiraan WHERE Tahun = %1").arg(y));
    copyChartToLedgerTable(y);
}

// Writes the rows of `rows` into `table` (its columns in the read's order)
// with one INSERT. The rows come from a plain SELECT rather than INSERT ...
// SELECT: inside the caller's transaction the latter would lock every journal
// line it reads.
void insertRowsOf(db::Query &rows, const QString &table, const QString &columns)
{
    if (rows.isEmpty())
        return;
    db::Connection &c = Dmodul->dbMydac;
    QStringList values;
    values.reserve(rows.recordCount());
    for (int r = 0; r < rows.recordCount(); ++r) {
        QStringList row;
        for (int f = 0; f < rows.fieldCount(); ++f)
            row << c.literal(rows.cell(r, f));
        values << u'(' + row.join(QStringLiteral(", ")) + u')';
    }
    ExecSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns) + values.join(QStringLiteral(", ")));
}

// The level-2 balances of the three-level runs from one read: the year's
// chart joined to the window's movements by account (`window`) and to those
// of the window's lines on the report date (`onDate`), which "before the
// date" leaves out; both tables as movementsOf gives them. The
// amounts are those the balance steps of setBalances give (the opening
// balance plus or minus the movements by the account's side; NULL for other
// levels and sides, and before the date for an unknown opening balance).
// The grouped lines are read once for the whole window rather
// than once per account (the optimizer's lateral split of the derived table,
// an index look-up per account, is many times slower on a full year).
void levelTwoBalances(int year, const QString &window, const QString &onDate)
{
    const auto balance = [](const QString &saldoAwal, const QString &debet, const QString &kredit) {
        return QStringLiteral("CAST(CASE WHEN m.Neraca = 2 AND m.DK = 'D' THEN %1 + %2 - %3 "
                              "WHEN m.Neraca = 2 AND m.DK = 'K' THEN %1 - %2 + %3 END AS DECIMAL(19,4))")
            .arg(saldoAwal, debet, kredit);
    };
    db::Query q(Dmodul->dbMydac,
                QStringLiteral("SET STATEMENT optimizer_switch = 'split_materialized=off' FOR "
                               "SELECT m.Kode_perk, m.Neraca, %1 AS saldo_kemarin, %2 AS saldo_hariini "
                               "FROM mperkiraan m LEFT JOIN %3 j ON j.Kode_perk = m.Kode_perk "
                               "LEFT JOIN %4 h ON h.Kode_perk = m.Kode_perk WHERE m.Tahun = %5")
                    .arg(balance(QStringLiteral("m.Saldo_awal"),
                                 QStringLiteral("(IFNULL(j.debet, 0) - IFNULL(h.debet, 0))"),
                                 QStringLiteral("(IFNULL(j.kredit, 0) - IFNULL(h.kredit, 0))")),
                         balance(QStringLiteral("IFNULL(m.Saldo_awal, 0)"), QStringLiteral("IFNULL(j.debet, 0)"),
                                 QStringLiteral("IFNULL(j.kredit, 0)")),
                         window, onDate, QString::number(year)));
    q.open();
    insertRowsOf(q, QStringLiteral("neracaawal"), QStringLiteral("kode_perk, neraca, saldo_kemarin, saldo_hariini"));
}

// The three-level run; `from` opens the journal window, `division` (quoted)
// limits it when not empty.
void threeLevelBalances(const QDate &date, const QDate &from, const QString &division)
{
    const int year = date.year();
    const int mainLength = readCodeLengths({QStringLiteral("PanjangKodePerk")}).at(0);

    freshWorkTable(Dmodul->dbMydac, QStringLiteral("neracaawal"));
    freshWorkTable(Dmodul->dbMydac, QStringLiteral("bukubesarawal"));
    copyChartToLedgerTable(QString::number(year));
    levelTwoBalances(year, movementsOf({from, date, true, division, {}, {}}),
                     movementsOf({date, date, from <= date, division, {}, {}}));

    rollUpBalances(year, mainLength);
}

QDate firstOfYear(const QDate &date)
{
    return QDate(date.year(), 1, 1);
}

// `bukubesarawal` afresh: the year's accounts (those from `from` to `to`
// when both are given, else every one) with their balance before `date`,
// the opening balance plus or minus the movements by the account's side
// (NULL for an unknown opening balance and for other sides), from one read.
void ledgerOpeningBalances(const QDate &date, const QString &from, const QString &to)
{
    const int year = date.year();
    const bool range = !from.isEmpty() && !to.isEmpty();
    Range r{firstOfYear(date), date, false, {}, {}, {}};
    if (range) {
        r.codeFrom = quoted(from);
        r.codeTo = quoted(to);
    }
    freshWorkTable(Dmodul->dbMydac, QStringLiteral("bukubesarawal"));
    const QString movements = movementsOf(r);
    db::Query q(Dmodul->dbMydac,
                QStringLiteral("SET STATEMENT optimizer_switch = 'split_materialized=off' FOR "
                               "SELECT m.Kode_perk, m.Nama_perk, m.Neraca, m.DK, CAST(CASE m.DK "
                               "WHEN 'D' THEN m.Saldo_awal + IFNULL(j.debet, 0) - IFNULL(j.kredit, 0) "
                               "WHEN 'K' THEN m.Saldo_awal - IFNULL(j.debet, 0) + IFNULL(j.kredit, 0) END AS DECIMAL(19,4)) "
                               "FROM mperkiraan m LEFT JOIN %1 j ON j.Kode_perk = m.Kode_perk WHERE m.Tahun = %2%3")
                    .arg(movements, QString::number(year),
                         range ? QStringLiteral(" AND ") + codesOf(r, QStringLiteral("m.Kode_perk")) : QString()));
    q.open();
    insertRowsOf(q, QStringLiteral("bukubesarawal"), QStringLiteral("kode_perk, nama_perk, neraca, dk, saldo_kemarin"));
}

} // namespace

void freshWorkTable(db::Connection &connection, const QString &table)
{
    connection.exec(QStringLiteral("CALL lap_TabelKerja(%1)").arg(connection.quote(table)));
}

void rollUpBalances(int year, int mainLength)
{
    const QString y = QString::number(year);
    const QString l1 = QString::number(mainLength);
    // A main account is the sum of the sub-accounts that start with its code,
    // each counted for or against it by its side; every account without such
    // sub-accounts is left empty for the next step.
    freshWorkTable(Dmodul->dbMydac, QStringLiteral("saldoperkiraan"));
    ExecSQL(QStringLiteral("INSERT INTO saldoperkiraan (kode_perk, saldo) SELECT m.Kode_perk, IF(m.DK = 'K', -n.saldo, n.saldo) "
                           "FROM mperkiraan m LEFT JOIN (SELECT LEFT(a.kode_perk, %2) AS kode, "
                           "SUM(IF(s.DK = 'K', -a.saldo_hariini, a.saldo_hariini)) AS saldo "
                           "FROM neracaawal a JOIN mperkiraan s ON s.Tahun = %1 AND s.Kode_perk = a.kode_perk "
                           "WHERE a.neraca = 2 GROUP BY LEFT(a.kode_perk, %2)) n ON n.kode = m.Kode_perk "
                           "WHERE m.Tahun = %1")
                .arg(y, l1));
    ExecSQL(QStringLiteral("UPDATE saldoperkiraan p LEFT JOIN neracaawal a ON a.kode_perk = p.kode_perk "
                           "SET p.saldo = IFNULL(a.saldo_hariini, 0) WHERE p.saldo IS NULL"));
    ExecSQL(QStringLiteral("UPDATE neracaawal a LEFT JOIN saldoperkiraan p ON p.kode_perk = a.kode_perk "
                           "SET a.saldo1 = IFNULL(p.saldo, 0)"));
    ExecSQL(QStringLiteral("UPDATE saldoperkiraan p JOIN mperkiraan m ON m.Tahun = %1 AND m.Kode_perk = p.kode_perk "
                           "LEFT JOIN (SELECT LEFT(a.kode_perk, 1) AS kelas, "
                           "SUM(IF(s.DK = 'K', -a.saldo1, a.saldo1)) AS saldo "
                           "FROM neracaawal a JOIN mperkiraan s ON s.Tahun = %1 AND s.Kode_perk = a.kode_perk "
                           "WHERE a.neraca = 1 GROUP BY LEFT(a.kode_perk, 1)) n ON n.kelas = LEFT(p.kode_perk, 1) "
                           "SET p.saldo = IF(m.DK = 'K', -n.saldo, n.saldo) WHERE m.Neraca = 0")
                .arg(y));
}

db::Currency yearResult(int year, bool class6Detail)
{
    db::Query q(Dmodul->dbMydac,
                QStringLiteral("SELECT IFNULL(SUM(IF(m.DK = 'K', a.saldo_hariini, -a.saldo_hariini)), 0) "
                               "FROM neracaawal a JOIN mperkiraan m ON m.Tahun = :y AND m.Kode_perk = a.kode_perk "
                               "WHERE LEFT(a.kode_perk, 1) IN ('4', '5', '6') "
                               "AND NOT (:detail AND LEFT(a.kode_perk, 1) = '6' AND CHAR_LENGTH(a.kode_perk) <= 3)"));
    q.bind(QStringLiteral("y"), year);
    q.bind(QStringLiteral("detail"), class6Detail ? 1 : 0);
    q.open();
    return q.field(0).asCurrency();
}

void HitungSaldoAwal(const QString &tanggal)
{
    const QDate date = checkedDate(tanggal);
    threeLevelBalances(date, firstOfYear(date), QString());
}

void HitungSaldoAwalDivisi(const QString &tanggal, const QString &tanggalAwal, const QString &divisi)
{
    const QDate date = checkedDate(tanggal);
    const QDate from = checkedDate(tanggalAwal);
    threeLevelBalances(date, from, divisi.isEmpty() ? QString() : quoted(divisi));
}

void HitungSaldoAwalKomparatif(const QString &tanggal, const QString &tanggalBlnLalu)
{
    const QDate date = checkedDate(tanggal);
    const QDate previous = checkedDate(tanggalBlnLalu);
    const int year = date.year();
    const QString y = QString::number(year);
    const QList<int> lengths = readCodeLengths({QStringLiteral("PanjangKodePerk"), QStringLiteral("PanjangTPKodePerk")});
    const QString l1 = QString::number(lengths.at(0));
    const QString l2 = QString::number(lengths.at(1));

    refillWorkTables(year);
    ExecSQL(QStringLiteral(
        "UPDATE neracaawal SET saldo_kemarin = NULL, saldo_hariini = NULL, saldo1 = NULL, saldo_blnLalu = NULL"));

    const QDate from = firstOfYear(date);
    const QString level3 = QStringLiteral("a.neraca = 3");
    setBalances(QStringLiteral("neracaawal"), QStringLiteral("saldo_kemarin"), level3, year,
                movementsOf({from, date, false, {}, {}, {}}), Opening::UnknownStaysEmpty);
    setBalances(QStringLiteral("neracaawal"), QStringLiteral("saldo_hariini"), level3, year,
                movementsOf({from, date, true, {}, {}, {}}), Opening::MissingIsZero);
    setBalances(QStringLiteral("neracaawal"), QStringLiteral("saldo_blnLalu"), level3, year,
                movementsOf({from, previous, true, {}, {}, {}}), Opening::MissingIsZero);

    // The chart's accounts of the year, each with its balance at the date and
    // at the comparison date: level 2 the sums of its level-3 accounts.
    const QString accounts = QStringLiteral("saldoperkiraan p JOIN mperkiraan m ON m.Tahun = %1 AND m.Kode_perk = p.kode_perk").arg(y);
    ExecSQL(QStringLiteral("UPDATE %1 LEFT JOIN (SELECT LEFT(kode_perk, %2) AS kode, SUM(saldo_hariini) AS saldo, "
                           "SUM(saldo_blnLalu) AS blnlalu FROM neracaawal WHERE neraca = 3 GROUP BY LEFT(kode_perk, %2)) n "
                           "ON n.kode = p.kode_perk SET p.saldo = n.saldo, p.saldo_blnlalu = n.blnlalu "
                           "WHERE m.Neraca = 2")
                .arg(accounts, l2));
    // A subquery rather than a join: two level-2 accounts sharing their first
    // characters would be a broken chart, and must fail instead of one of
    // them being picked.
    ExecSQL(QStringLiteral("UPDATE neracaawal a SET a.saldo_blnLalu = (SELECT p.saldo_blnlalu FROM %1 "
                           "WHERE m.Neraca = 2 AND LEFT(m.Kode_perk, %2) = LEFT(a.kode_perk, %2)) "
                           "WHERE a.neraca = 2")
                .arg(accounts, l2));
    ExecSQL(QStringLiteral("UPDATE %1 LEFT JOIN neracaawal a ON a.kode_perk = p.kode_perk "
                           "SET p.saldo = IFNULL(a.saldo_hariini, 0) WHERE NOT (m.Neraca <=> 2)")
                .arg(accounts));
    ExecSQL(QStringLiteral("UPDATE neracaawal a LEFT JOIN saldoperkiraan p ON p.kode_perk = a.kode_perk "
                           "SET a.saldo1 = IFNULL(p.saldo, 0)"));
    ExecSQL(QStringLiteral("UPDATE %1 LEFT JOIN (SELECT LEFT(kode_perk, %2) AS kode, SUM(saldo1) AS saldo, "
                           "SUM(saldo_blnLalu) AS blnlalu FROM neracaawal WHERE neraca = 2 GROUP BY LEFT(kode_perk, %2)) n "
                           "ON n.kode = LEFT(p.kode_perk, %2) SET p.saldo = n.saldo, p.saldo_blnlalu = n.blnlalu "
                           "WHERE m.Neraca = 1")
                .arg(accounts, l1));
    ExecSQL(QStringLiteral("UPDATE neracaawal a JOIN saldoperkiraan p ON p.kode_perk = a.kode_perk "
                           "SET a.saldo1 = p.saldo, a.saldo_blnLalu = p.saldo_blnlalu WHERE a.neraca = 1"));
    ExecSQL(QStringLiteral("UPDATE %1 LEFT JOIN (SELECT LEFT(kode_perk, 1) AS kelas, SUM(saldo1) AS saldo, "
                           "SUM(saldo_blnLalu) AS blnlalu FROM neracaawal WHERE neraca = 1 GROUP BY LEFT(kode_perk, 1)) n "
                           "ON n.kelas = LEFT(p.kode_perk, 1) SET p.saldo = n.saldo, p.saldo_blnlalu = n.blnlalu "
                           "WHERE m.Neraca = 0")
                .arg(accounts));
}

void HitungSaldoBukuBesar(const QString &tanggal)
{
    ledgerOpeningBalances(checkedDate(tanggal), {}, {});
}

void HitungSaldoBukuBesar(const QString &tanggal, const QString &kodeAwal, const QString &kodeAkhir)
{
    ledgerOpeningBalances(checkedDate(tanggal), kodeAwal, kodeAkhir);
}

} // namespace app
