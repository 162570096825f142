#include "trade/KartuPiutangData.h"

#include "app/Dmodul.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QRegularExpression>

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

QString cardMoney(const QString &column)
{
    // In ten-thousandths: a half goes to the even neighbour, as the client's
    // reading of an amount does. An amount of four decimals or fewer (nearly
    // every one) is itself.
    const QString v = u"IFNULL(%1, 0)"_s.arg(column);
    const QString y = u"(%1 * 10000)"_s.arg(v);
    return u"CAST(IF(%1 = ROUND(%1, 4), %1, IF(%2 - FLOOR(%2) = 0.5, FLOOR(%2) + (MOD(FLOOR(%2), 2) <> 0), ROUND(%2))"
           " / 10000) AS DECIMAL(38,4))"_s.arg(v, y);
}

QString runningCard(const QString &rows, const QString &order, const QString &columns, const QString &extra,
                    const std::vector<WindowedColumn> &windowed)
{
    // One level over y: the columns' window figures are computed where they
    // are named (a derived table of every row and figure, sorted once more
    // by place, cost more than the figures themselves), and the rows come in
    // their window's order.
    std::vector<WindowedColumn> named = windowed;
    named.push_back({u"Run"_s, u"FIRST_VALUE(y.S0) OVER w + SUM(y.D - y.K) OVER w"_s});
    QString list = columns;
    for (const WindowedColumn &c : named)
        list.replace(QRegularExpression(u"\\bz\\."_s + c.name + u"\\b"_s), u'(' + c.expression + u')');
    list.replace(QRegularExpression(u"\\bz\\."_s), u"y."_s);
    return u"SELECT "_s + list + u" FROM (SELECT x.*, "_s + cardMoney(u"x.Debet"_s) + u" AS D, "_s
        + cardMoney(u"x.Kredit"_s) + u" AS K, "_s + cardMoney(u"x.Saldo"_s) + u" AS S0"_s
        + (extra.isEmpty() ? QString() : u", "_s + extra) + u" FROM ("_s + rows + u") x) y WINDOW o AS (ORDER BY "_s
        + order + u"), w AS (o ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW) ORDER BY ROW_NUMBER() OVER o"_s;
}

output::ReportConditions cardStatement(const QString &kodeCust, const QString &divisi, const CardOptions &options,
                                       const QDate &start)
{
    output::ReportConditions c;
    const QString limits = u"c.CreditLimit, c.CreditLimitDivisi1, c.CreditLimitDivisi2"_s;
    const QString rows = u"SELECT k.*, 0 AS Saldo, "_s + limits + u" FROM ("_s
        + documentKinds(u" AND %1 >= :TglAwal"_s)
        + u") k JOIN tm_customer c ON c.KodeCust = :KodeCust"
          " UNION ALL SELECT 'AAX', 'SALDO AWAL', :TglAwal - INTERVAL 1 DAY, 0, 0, '', '', '', 0, NULL,"
          " SUM(k.Debet - k.Kredit), "_s
        + limits + u" FROM ("_s + documentKinds(u" AND %1 < :TglAwal"_s)
        + u") k JOIN tm_customer c ON c.KodeCust = :KodeCust GROUP BY "_s + limits;
    c.values = {{u"KodeCust"_s, kodeCust}, {u"Divisi"_s, divisi.trimmed()}, {u"TglAwal"_s, start},
                {u"Sekarang"_s, options.now}};

    const QString dayOrder = u"DATE(y.Tanggal), y.Urut, y.NoBukti, y.Ref, y.Tanggal, y.Debet, y.Kredit, y.Divisi"_s;
    const QString money = cardMoney(u"x.CreditLimit"_s) + u" AS L, "_s + cardMoney(u"x.CreditLimitDivisi1"_s)
        + u" AS L1, "_s + cardMoney(u"x.CreditLimitDivisi2"_s) + u" AS L2, CAST(x.Tanggal AS DATETIME) AS Tgl"_s;
    // The age in whole days of an invoice still open at `now`.
    const auto age = [](const QString &open) {
        return u"IF(%1 z.Kode = 'JUAL GROSIR' AND z.D > 0, TIMESTAMPDIFF(SECOND, z.Tgl, :Sekarang) DIV 86400, NULL)"
               " AS UmurNotaKhusus"_s.arg(open);
    };
    if (!options.orderBy.isEmpty()) {
        c.sql = runningCard(rows, u"y."_s + options.orderBy + u", "_s + dayOrder,
                            u"z.Tgl AS Tanggal, z.Kode, z.Ref, z.NoBukti, 0 AS Termin, CAST(NULL AS CHAR) AS Divisi,"
                            " CAST(NULL AS CHAR) AS UmurLunas, "_s
                                + age({})
                                + u", z.D AS Debet, z.K AS Kredit, z.Run AS Saldo, z.L AS PlafonLimit, z.Free AS"
                                  " SaldoPlafon, CAST(0 AS DECIMAL(19,4)) AS PlafonLimitSekarang, z.Urut"_s,
                            money, {{u"Free"_s, u"FIRST_VALUE(y.L) OVER w + SUM(y.K - y.D) OVER w"_s}});
        return c;
    }

    // The division of each row (its place among the branch's divisions),
    // and whether a row of the first / of another division came before: a
    // count, since the server takes MAX over a growing frame again for each
    // row.
    QString place = u"NULL"_s;
    if (!options.divisions.empty()) {
        place = u"CASE"_s;
        for (size_t i = 0; i < options.divisions.size(); ++i) {
            const QString name = u"Div%1"_s.arg(i), urut = u"UrutDiv%1"_s.arg(i);
            place += u" WHEN TRIM(x.Divisi) = :%1 THEN :%2"_s.arg(name, urut);
            c.values.insert(name, options.divisions[i].cabang);
            c.values.insert(urut, options.divisions[i].urut);
        }
        place += u" END"_s;
    }
    const bool split = options.divisions.size() >= 2;
    QString limit = u"z.L"_s, current = u"z.L"_s;
    if (split && options.divisionChosen) {
        limit = u"IF(z.Place IS NULL, z.L, IF(z.Place = 1, IF(z.Seen1, z.L, 0), IF(z.Seen2, z.L, 0)))"_s;
        current = u"IF(z.Place IS NULL, z.L, IF(z.Place = 1, z.L1, z.L2))"_s;
    } else if (split) {
        limit = u"IF(z.Place IS NULL, z.L, IF(z.Seen1, z.L, 0) + IF(z.Seen2, z.L, 0))"_s;
        current = u"z.L1 + z.L2"_s;
    }
    c.sql = runningCard(rows, dayOrder,
                        u"z.Tgl AS Tanggal, z.Kode, z.Ref, z.NoBukti, z.Termin, NULLIF(z.Divisi, '') AS Divisi,"
                        " NULLIF(z.UmurLunas, '') AS UmurLunas, "_s
                            + age(u"TRIM(IFNULL(z.UmurLunas, '')) = '' AND"_s)
                            + u", z.D AS Debet, z.K AS Kredit, z.Run AS Saldo, %1 AS PlafonLimit, %1 - z.Run AS"
                              " SaldoPlafon, %2 AS PlafonLimitSekarang, z.Urut"_s.arg(limit, current),
                        money + u", "_s + place + u" AS Place"_s,
                        {{u"Seen1"_s, u"IFNULL(SUM(y.Place = 1) OVER w, 0) > 0"_s},
                         {u"Seen2"_s, u"IFNULL(SUM(y.Place <> 1) OVER w, 0) > 0"_s}});
    return c;
}

void recountReceivables(db::Connection &connection, const QStringList &customers)
{
    db::Transaction t(connection);
    if (customers.size() == 1) {
        db::Query call(connection, u"CALL mtr_TulisPiutang(:KodeCust, NULL, NULL)"_s);
        call.bind(u"KodeCust"_s, customers.first());
        call.exec();
    } else if (!customers.isEmpty()) {
        // Every customer recounted at once, written for the listed ones. The
        // list is a heap table, as the recount's own tmp_piutang: emptied for
        // every recount of the session, an InnoDB temporary table would keep
        // the deleted rows (purge never visits temporary tables).
        connection.exec(u"CREATE TEMPORARY TABLE IF NOT EXISTS tmp_piutang_daftar (KodeCust VARCHAR(10) NOT NULL"
                        " PRIMARY KEY) ENGINE=MEMORY DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci"_s);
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
