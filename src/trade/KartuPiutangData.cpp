#include "trade/KartuPiutangData.h"

#include "app/Dmodul.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

using namespace Qt::StringLiterals;

namespace trade {

BranchDivisions branchDivisions(db::Connection &connection)
{
    const QString table = app::Dmodul ? app::Dmodul->sharedTable(u"tm_cabang"_s) : u"dbmutasicabang.tm_cabang"_s;
    db::Query q(connection, u"SELECT Cabang, UrutDivisi FROM %1 WHERE PecahDivisi='Ya' AND DatabaseName=DATABASE()"
                            " ORDER BY UrutDivisi ASC"_s.arg(table));
    q.open();
    BranchDivisions divisions;
    for (q.first(); !q.eof(); q.next())
        divisions.push_back({q.field(u"Cabang"_s).asString(), int(q.field(u"UrutDivisi"_s).asInteger())});
    return divisions;
}

std::optional<BranchDivision> findDivision(const BranchDivisions &divisions, const QString &name)
{
    for (const BranchDivision &d : divisions)
        if (d.cabang.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return d;
    return std::nullopt;
}

namespace {

// The three kinds of documents of one customer and division, as rows of
// (Urut, Kode, Tanggal, Debet, Kredit, NoBukti, Ref, Divisi, Termin,
// UmurLunas); `dates` limits them on their own date column. Amounts count
// an empty figure as 0 and carry the exchange rate, as the caches do.
QString documentKinds(const QString &dates)
{
    const QString rate = u"IF(IFNULL(%1.ExRate, 0) = 0, 1, %1.ExRate)"_s;
    return u"SELECT 'AA1' AS Urut, 'JUAL GROSIR' AS Kode, j.TglJual AS Tanggal,"
           " (IFNULL(j.Nilai, 0) - IFNULL(j.BayarTunai, 0) - IFNULL(j.BayarCard, 0) - IFNULL(j.BayarVoucher, 0)) * "_s
        + rate.arg(u"j"_s)
        + u" AS Debet, 0 AS Kredit, CONCAT(j.TransJual, '-', j.NoJual) AS NoBukti,"
          " CONCAT(j.TransJual, '-', j.NoJual) AS Ref, j.DivisiJual AS Divisi, IFNULL(j.Termin, 0) AS Termin,"
          " IF(j.TglLunas IS NULL, NULL, CONCAT(DATEDIFF(j.TglLunas, j.TglJual), ' Hari')) AS UmurLunas"
          " FROM tr_jual_m j WHERE j.KodeCust = :KodeCust AND (IFNULL(:Divisi, '') = '' OR j.DivisiJual = :Divisi)"_s
        + dates.arg(u"j.TglJual"_s)
        + u" UNION ALL SELECT 'BA1', 'RETJUAL GROSIR', r.TglRetJ, 0, IFNULL(r.Nilai, 0) * "_s + rate.arg(u"r"_s)
        + u", CONCAT(r.TransRetJ, '-', r.NoRetJ), CONCAT(IFNULL(j.TransJual, r.TransJual), '-', r.NoJual),"
          " j.DivisiJual, 0, NULL FROM tr_retjual_m r"
          " LEFT JOIN tr_jual_m j ON j.NoJual = r.NoJual AND j.TransJual = IFNULL(NULLIF(r.TransJual, ''), j.TransJual)"
          " WHERE r.KodeCust = :KodeCust AND (IFNULL(:Divisi, '') = '' OR j.DivisiJual = :Divisi)"_s
        + dates.arg(u"r.TglRetJ"_s)
        + u" UNION ALL SELECT 'CA1', 'BAYAR JUAL GROSIR', b.TglBayarJ, 0, IFNULL(s.Nilai, 0) * "_s + rate.arg(u"s"_s)
        + u", b.NoBayarJ, CONCAT(IFNULL(j.TransJual, s.TransJual), '-', s.NoJual), j.DivisiJual, 0, NULL"
          " FROM tr_bayarjual_m b JOIN tr_scrbayarjual s ON s.NoBayarJ = b.NoBayarJ"
          " LEFT JOIN tr_jual_m j ON j.NoJual = s.NoJual AND j.TransJual = IFNULL(NULLIF(s.TransJual, ''), j.TransJual)"
          " WHERE b.KodeCust = :KodeCust AND (IFNULL(:Divisi, '') = '' OR j.DivisiJual = :Divisi)"_s
        + dates.arg(u"b.TglBayarJ"_s);
}

} // namespace

output::ReportConditions cardStatement(const QString &kodeCust, const QString &divisi, const QDate &start)
{
    output::ReportConditions c;
    const QString limits = u"c.CreditLimit, c.CreditLimitDivisi1, c.CreditLimitDivisi2"_s;
    c.sql = u"SELECT * FROM (SELECT k.*, 0 AS Saldo, "_s + limits + u" FROM ("_s
        + documentKinds(u" AND %1 >= :TglAwal"_s)
        + u") k JOIN tm_customer c ON c.KodeCust = :KodeCust"
          " UNION ALL SELECT 'AAX', 'SALDO AWAL', :TglAwal - INTERVAL 1 DAY, 0, 0, '', '', '', 0, NULL,"
          " SUM(k.Debet - k.Kredit), "_s
        + limits + u" FROM ("_s + documentKinds(u" AND %1 < :TglAwal"_s)
        + u") k JOIN tm_customer c ON c.KodeCust = :KodeCust GROUP BY "_s + limits
        + u") x ORDER BY DATE(Tanggal), Urut, NoBukti, Ref"_s;
    c.values = {{u"KodeCust"_s, kodeCust}, {u"Divisi"_s, divisi.trimmed()}, {u"TglAwal"_s, start}};
    return c;
}

namespace {

// The columns every card copies as the statement gives them.
void copyColumns(db::Dataset &r, CardRow &row)
{
    row.urut = r.field(u"Urut"_s).asString();
    row.kode = r.field(u"Kode"_s).asString();
    row.ref = r.field(u"Ref"_s).asString();
    row.tanggal = r.field(u"Tanggal"_s).asDateTime();
    row.debet = r.field(u"Debet"_s).asCurrency();
    row.kredit = r.field(u"Kredit"_s).asCurrency();
    row.noBukti = r.field(u"NoBukti"_s).asString();
}

void copyCommon(db::Dataset &r, CardRow &row, const QDateTime &now)
{
    copyColumns(r, row);
    if (row.umurLunas.trimmed().isEmpty() && row.kode == u"JUAL GROSIR" && row.debet > db::Currency())
        row.umurNota = int(row.tanggal.secsTo(now) / 86400);
}

} // namespace

std::vector<CardRow> computeCard(db::Dataset &r, const BranchDivisions &divisions, bool divisionChosen,
                                 const QDateTime &now)
{
    std::vector<CardRow> rows;
    db::Currency s;
    db::Currency a1, a2;
    r.first();
    if (!r.eof())
        s = r.field(u"Saldo"_s).asCurrency();
    for (; !r.eof(); r.next()) {
        CardRow row;
        const db::Currency l = r.field(u"CreditLimit"_s).asCurrency();
        const db::Currency l1 = r.field(u"CreditLimitDivisi1"_s).asCurrency();
        const db::Currency l2 = r.field(u"CreditLimitDivisi2"_s).asCurrency();
        row.divisi = r.field(u"Divisi"_s).asString();
        const std::optional<BranchDivision> division = findDivision(divisions, row.divisi);
        db::Currency p = l;
        if (divisions.size() >= 2 && division) {
            (division->urut == 1 ? a1 : a2) = l;
            p = a1 + a2;
        }
        s += r.field(u"Debet"_s).asCurrency() - r.field(u"Kredit"_s).asCurrency();
        row.saldo = s;
        if (divisions.size() < 2) {
            row.plafonLimit = p;
            row.plafonLimitSekarang = l;
        } else if (divisionChosen) {
            if (division) {
                row.plafonLimit = division->urut == 1 ? a1 : a2;
                row.plafonLimitSekarang = division->urut == 1 ? l1 : l2;
            } else {
                row.plafonLimit = p;
                row.plafonLimitSekarang = l;
            }
        } else {
            row.plafonLimit = p;
            row.plafonLimitSekarang = l1 + l2;
        }
        row.saldoPlafon = row.plafonLimit - row.saldo;
        row.termin = int(r.field(u"Termin"_s).asInteger());
        row.umurLunas = r.field(u"UmurLunas"_s).asString();
        copyCommon(r, row, now);
        rows.push_back(row);
    }
    return rows;
}

std::vector<CardRow> computeResortedCard(db::Dataset &r, const QDateTime &now)
{
    std::vector<CardRow> rows;
    db::Currency s, free;
    r.first();
    if (!r.eof()) {
        s = r.field(u"Saldo"_s).asCurrency();
        free = r.field(u"CreditLimit"_s).asCurrency();
    }
    for (; !r.eof(); r.next()) {
        CardRow row;
        s += r.field(u"Debet"_s).asCurrency() - r.field(u"Kredit"_s).asCurrency();
        free += r.field(u"Kredit"_s).asCurrency() - r.field(u"Debet"_s).asCurrency();
        row.saldo = s;
        row.plafonLimit = r.field(u"CreditLimit"_s).asCurrency();
        row.saldoPlafon = free;
        copyCommon(r, row, now);
        rows.push_back(row);
    }
    return rows;
}

std::vector<CardRow> computeRunningCard(db::Dataset &r)
{
    std::vector<CardRow> rows;
    db::Currency s;
    r.first();
    if (!r.eof())
        s = r.field(u"Saldo"_s).asCurrency();
    for (; !r.eof(); r.next()) {
        CardRow row;
        s += r.field(u"Debet"_s).asCurrency() - r.field(u"Kredit"_s).asCurrency();
        row.saldo = s;
        copyColumns(r, row);
        rows.push_back(row);
    }
    return rows;
}

void recountReceivables(db::Connection &connection, const QStringList &customers)
{
    db::Transaction t(connection);
    if (customers.size() == 1) {
        db::Query call(connection, u"CALL mtr_TulisPiutang(:KodeCust, NULL, NULL)"_s);
        call.bind(u"KodeCust"_s, customers.first());
        call.exec();
    } else if (!customers.isEmpty()) {
        // Every customer recounted at once, written for the listed ones.
        connection.exec(u"CREATE TEMPORARY TABLE IF NOT EXISTS tmp_piutang_daftar (KodeCust VARCHAR(10) NOT NULL"
                        " PRIMARY KEY) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci"_s);
        connection.exec(u"DELETE FROM tmp_piutang_daftar"_s);
        for (qsizetype i = 0; i < customers.size(); i += 500) {
            QStringList values;
            for (qsizetype k = i; k < std::min(customers.size(), i + 500); ++k)
                values << u'(' + connection.quote(customers.at(k)) + u')';
            connection.exec(u"INSERT IGNORE INTO tmp_piutang_daftar (KodeCust) VALUES "_s + values.join(u','));
        }
        connection.exec(u"SELECT COUNT(*) INTO @mtr_kunci FROM tm_customer c JOIN tmp_piutang_daftar d"
                        " ON d.KodeCust = c.KodeCust FOR UPDATE"_s);
        connection.exec(u"CALL mtr_HitungPiutang(NULL, NULL, NULL, NULL)"_s);
        connection.exec(u"UPDATE tm_customer c JOIN tmp_piutang_daftar d ON d.KodeCust = c.KodeCust"
                        " LEFT JOIN tmp_piutang t ON t.KodeCust = c.KodeCust"
                        " SET c.Piutang = IFNULL(t.Piutang, 0), c.PiutangGalvalum = IFNULL(t.PiutangGalvalum, 0),"
                        " c.PiutangNon = IFNULL(t.PiutangNon, 0), c.PiutangDivisi1 = IFNULL(t.PiutangDivisi1, 0),"
                        " c.PiutangDivisi2 = IFNULL(t.PiutangDivisi2, 0)"_s);
    }
    t.commit();
}

} // namespace trade
