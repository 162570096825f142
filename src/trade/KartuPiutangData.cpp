#include "trade/KartuPiutangData.h"

#include "app/Dmodul.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/db/Values.h"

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
    // The rows of the customer (on alias `partner`) in the division (of the
    // invoice j) dated as asked (on `date`).
    const auto ofCustomer = [&dates](const QString &partner, const QString &date) {
        return u" WHERE %1.KodeCust = :KodeCust AND (IFNULL(:Divisi, '') = '' OR j.DivisiJual = :Divisi)"_s.arg(partner)
            + dates.arg(date);
    };
    // A return or settlement line (alias `line`, read from `from`) credits its
    // amount and counts for the invoice it names, by number and, when the
    // line carries one, code: its reference and division.
    const auto credit = [&](const QString &urut, const QString &kode, const QString &date, const QString &line,
                            const QString &noBukti, const QString &from, const QString &partner) {
        return u" UNION ALL SELECT '%1', '%2', %3, 0, IFNULL(%4.Nilai, 0) * "_s.arg(urut, kode, date, line)
            + rate.arg(line)
            + u", %1, CONCAT(IFNULL(j.TransJual, %2.TransJual), '-', %2.NoJual), j.DivisiJual, 0, NULL FROM "_s.arg(
                noBukti, line)
            + from
            + u" LEFT JOIN tr_jual_m j ON j.NoJual = %1.NoJual AND j.TransJual = IFNULL(NULLIF(%1.TransJual, ''), j.TransJual)"_s
                  .arg(line)
            + ofCustomer(partner, date);
    };
    return u"SELECT 'AA1' AS Urut, 'JUAL GROSIR' AS Kode, j.TglJual AS Tanggal,"
           " (IFNULL(j.Nilai, 0) - IFNULL(j.BayarTunai, 0) - IFNULL(j.BayarCard, 0) - IFNULL(j.BayarVoucher, 0)) * "_s
        + rate.arg(u"j"_s)
        + u" AS Debet, 0 AS Kredit, CONCAT(j.TransJual, '-', j.NoJual) AS NoBukti,"
          " CONCAT(j.TransJual, '-', j.NoJual) AS Ref, j.DivisiJual AS Divisi, IFNULL(j.Termin, 0) AS Termin,"
          " IF(j.TglLunas IS NULL, NULL, CONCAT(DATEDIFF(j.TglLunas, j.TglJual), ' Hari')) AS UmurLunas"
          " FROM tr_jual_m j"_s
        + ofCustomer(u"j"_s, u"j.TglJual"_s)
        + credit(u"BA1"_s, u"RETJUAL GROSIR"_s, u"r.TglRetJ"_s, u"r"_s, u"CONCAT(r.TransRetJ, '-', r.NoRetJ)"_s,
                 u"tr_retjual_m r"_s, u"r"_s)
        + credit(u"CA1"_s, u"BAYAR JUAL GROSIR"_s, u"b.TglBayarJ"_s, u"s"_s, u"b.NoBayarJ"_s,
                 u"tr_bayarjual_m b JOIN tr_scrbayarjual s ON s.NoBayarJ = b.NoBayarJ"_s, u"b"_s);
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

namespace {

// The card's rows under alias y: x's columns, the amounts as the client
// reads them (D, K, S0) and `extra`.
QString readAmounts(const QString &rows, const QString &extra)
{
    return u"(SELECT x.*, "_s + cardMoney(u"x.Debet"_s) + u" AS D, "_s + cardMoney(u"x.Kredit"_s) + u" AS K, "_s
        + cardMoney(u"x.Saldo"_s) + u" AS S0"_s + (extra.isEmpty() ? QString() : u", "_s + extra) + u" FROM ("_s
        + rows + u") x) y"_s;
}

} // namespace

QString orderedCard(const QString &rows, const QString &order, const QString &columns, const QString &extra)
{
    return u"SELECT "_s + columns + u" FROM "_s + readAmounts(rows, extra) + u" ORDER BY "_s + order;
}

void runBalance(db::Query &card, const QString &debit, const QString &credit, const QString &balance)
{
    const int d = card.fieldIndex(debit), k = card.fieldIndex(credit), b = card.fieldIndex(balance);
    std::vector<QVariant> values;
    values.reserve(size_t(card.recordCount()));
    db::Currency run;
    for (int row = 0; row < card.recordCount(); ++row) {
        if (row == 0)
            run = db::values::toCurrency(card.cell(row, b));
        run += db::values::toCurrency(card.cell(row, d)) - db::values::toCurrency(card.cell(row, k));
        values.push_back(QVariant::fromValue(run));
    }
    card.setColumnValues(b, std::move(values));
}

namespace {

// The card's rows in their order, each with its own figures: the columns the
// card shows but the running ones, and the amounts D, K, S0 and limits L, L1,
// L2 as the client reads them, and the row's division place (NULL: none).
output::ReportConditions cardRows(const QString &kodeCust, const QString &divisi, const CardOptions &options,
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

    // The division of each row (its place among the branch's divisions).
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
    const QString extra = cardMoney(u"x.CreditLimit"_s) + u" AS L, "_s + cardMoney(u"x.CreditLimitDivisi1"_s)
        + u" AS L1, "_s + cardMoney(u"x.CreditLimitDivisi2"_s) + u" AS L2, CAST(x.Tanggal AS DATETIME) AS Tgl, "_s
        + place + u" AS Place"_s;
    const QString dayOrder = u"DATE(y.Tanggal), y.Urut, y.NoBukti, y.Ref, y.Tanggal, y.Debet, y.Kredit, y.Divisi"_s;
    const bool ordered = !options.orderBy.isEmpty();
    // The age in whole days of an invoice still open at `now`.
    const QString open = ordered ? QString() : u"TRIM(IFNULL(y.UmurLunas, '')) = '' AND"_s;
    const QString columns = ordered ? u"y.Tgl AS Tanggal, y.Kode, y.Ref, y.NoBukti, 0 AS Termin,"
                                      " CAST(NULL AS CHAR) AS Divisi, CAST(NULL AS CHAR) AS UmurLunas, "_s
                                    : u"y.Tgl AS Tanggal, y.Kode, y.Ref, y.NoBukti, y.Termin,"
                                      " NULLIF(y.Divisi, '') AS Divisi, NULLIF(y.UmurLunas, '') AS UmurLunas, "_s;
    c.sql = u"SELECT "_s + columns
        + u"IF(%1 y.Kode = 'JUAL GROSIR' AND y.D > 0, TIMESTAMPDIFF(SECOND, y.Tgl, :Sekarang) DIV 86400, NULL)"
          " AS UmurNotaKhusus, y.D, y.K, y.S0, y.L, y.L1, y.L2, y.Place, y.Urut FROM "_s.arg(open)
        + readAmounts(rows, extra) + u" ORDER BY "_s + (ordered ? u"y."_s + options.orderBy + u", "_s : QString())
        + dayOrder;
    return c;
}

} // namespace

void defineCardFields(db::MemTable &card)
{
    card.clearFields();
    card.addField(u"Tanggal"_s, db::FieldType::DateTime);
    for (const QString &f : {u"Kode"_s, u"Ref"_s, u"NoBukti"_s})
        card.addField(f, db::FieldType::String);
    card.addField(u"Termin"_s, db::FieldType::Integer);
    card.addField(u"Divisi"_s, db::FieldType::String);
    card.addField(u"UmurLunas"_s, db::FieldType::String);
    card.addField(u"UmurNotaKhusus"_s, db::FieldType::Integer);
    for (const QString &f : {u"Debet"_s, u"Kredit"_s, u"Saldo"_s, u"PlafonLimit"_s, u"SaldoPlafon"_s,
                             u"PlafonLimitSekarang"_s})
        card.addField(f, db::FieldType::Currency);
    card.addField(u"Urut"_s, db::FieldType::String);
}

void readCard(db::Connection &connection, const QString &kodeCust, const QString &divisi, const CardOptions &options,
              db::MemTable &card, const QDate &start)
{
    const output::ReportConditions s = cardRows(kodeCust, divisi, options, start);
    db::Query q(connection, s.sql);
    s.bindTo(q);
    q.open();

    db::MemTable rows;
    defineCardFields(rows);
    // The columns sent as they are, by position (the first eight).
    constexpr int kSent = 8;
    std::vector<db::Field> from, to;
    for (int i = 0; i < kSent; ++i) {
        from.push_back(q.field(i));
        to.push_back(rows.field(i));
    }
    db::Field d = q.field(u"D"_s), k = q.field(u"K"_s), s0 = q.field(u"S0"_s), l = q.field(u"L"_s),
              l1 = q.field(u"L1"_s), l2 = q.field(u"L2"_s), place = q.field(u"Place"_s), urut = q.field(u"Urut"_s);
    db::Field debet = rows.field(u"Debet"_s), kredit = rows.field(u"Kredit"_s), saldo = rows.field(u"Saldo"_s),
              plafon = rows.field(u"PlafonLimit"_s), saldoPlafon = rows.field(u"SaldoPlafon"_s),
              sekarang = rows.field(u"PlafonLimitSekarang"_s), rowUrut = rows.field(u"Urut"_s);

    const bool ordered = !options.orderBy.isEmpty();
    const bool split = options.divisions.size() >= 2;
    // The balance runs from the first row's opening figure; the free credit
    // of a re-sorted card from the first row's limit. Whether a row of the
    // first division / of another one came before (or is this one).
    db::Currency run, free;
    bool seen1 = false, seen2 = false;
    for (q.first(); !q.eof(); q.next()) {
        const db::Currency debit = d.asCurrency(), credit = k.asCurrency(), limit = l.asCurrency();
        if (rows.isEmpty()) {
            run = s0.asCurrency();
            free = limit;
        }
        run += debit - credit;
        free += credit - debit;
        rows.append();
        for (int i = 0; i < kSent; ++i)
            to[size_t(i)].setValue(from[size_t(i)].value());
        debet.setValue(debit);
        kredit.setValue(credit);
        saldo.setValue(run);
        rowUrut.setValue(urut.value());
        if (ordered) {
            plafon.setValue(limit);
            saldoPlafon.setValue(free);
            sekarang.setValue(db::Currency());
            rows.post();
            continue;
        }
        const QVariant at = place.value();
        const bool none = at.isNull();
        const qint64 division = none ? 0 : place.asInteger();
        seen1 = seen1 || (!none && division == 1);
        seen2 = seen2 || (!none && division != 1);
        db::Currency counted = limit, current = limit;
        if (split && options.divisionChosen && !none) {
            counted = (division == 1 ? seen1 : seen2) ? limit : db::Currency();
            current = division == 1 ? l1.asCurrency() : l2.asCurrency();
        } else if (split && !none) {
            counted = (seen1 ? limit : db::Currency()) + (seen2 ? limit : db::Currency());
        }
        if (split && !options.divisionChosen)
            current = l1.asCurrency() + l2.asCurrency();
        plafon.setValue(counted);
        saldoPlafon.setValue(counted - run);
        sekarang.setValue(current);
        rows.post();
    }
    card.take(rows);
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
