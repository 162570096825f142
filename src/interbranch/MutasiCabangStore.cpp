#include "interbranch/MutasiCabangStore.h"
#include "app/Umum.h"

#include "app/Dmodul.h"
#include "platform/Error.h"
#include "platform/db/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transaction.h"

#include <algorithm>
#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace interbranch {

namespace {

QString dateText(const QDate &date)
{
    return date.toString(u"yyyy-MM-dd"_s);
}

app::DocumentSaveResult invalid(const QString &message, app::DocumentSaveResult::Focus focus,
                                int line = -1)
{
    app::DocumentSaveResult r;
    r.outcome = app::DocumentSaveResult::Invalid;
    r.message = message;
    r.focus = focus;
    r.line = line;
    return r;
}

// Quantities compare as stored (four decimals are more than a quantity holds).
bool sameQuantity(double a, double b)
{
    return std::fabs(a - b) < 0.00005;
}

// The engine's refusal of the stored transfer's lines: a quantity, price or
// value beyond what a branch's books hold would fail the receiving branch's
// stock queue after the lock, so it is refused in the writer's transaction.
void checkLimits(db::Connection &connection, const QString &number)
{
    db::Query q(connection, u"CALL stk_PeriksaMutasiCabang(:No)"_s);
    q.bind(u"No"_s, number);
    q.exec();
}

// The message of a refusal the database signals in `attempt`; empty when it
// passes. Other errors go on to the caller.
QString engineRefusal(const std::function<void()> &attempt)
{
    try {
        attempt();
    } catch (const db::Error &e) {
        if (e.sqlState() != u"45000")
            throw;
        return e.message();
    }
    return {};
}

} // namespace

QString shared(const QString &table)
{
    return app::Dmodul ? app::Dmodul->sharedTable(table)
                       : db::quoteIdentifier(app::TDmodul::defaultSharedDatabase()) + u'.' + table;
}

std::optional<Branch> findBranch(db::Connection &connection, const QString &cabang)
{
    db::Query q(connection, u"SELECT Cabang, Produksi, Aktif, DatabaseName FROM %1 WHERE Cabang = :c"_s.arg(
                                shared(u"tm_cabang"_s)));
    q.bind(u"c"_s, cabang);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return Branch{q.field(u"Cabang"_s).asString(), q.field(u"Produksi"_s).asString() == kYa,
                  q.field(u"Aktif"_s).asString() == kYa, q.field(u"DatabaseName"_s).asString()};
}

namespace {

QStringList branchNames(db::Connection &connection, const QString &condition, const QString &except)
{
    db::Query q(connection, u"SELECT Cabang FROM %1 WHERE %2 ORDER BY Urut, Cabang"_s.arg(shared(u"tm_cabang"_s),
                                                                                         condition));
    if (condition.contains(u":c"))
        q.bind(u"c"_s, except);
    q.open();
    QStringList names;
    for (q.first(); !q.eof(); q.next())
        names << q.field(0).asString();
    return names;
}

} // namespace

QStringList activeBranches(db::Connection &connection, const QString &except)
{
    return branchNames(connection, u"Aktif = 'Ya' AND Cabang <> :c"_s, except);
}

QStringList allBranches(db::Connection &connection)
{
    return branchNames(connection, u"TRUE"_s, {});
}

QString checkedDatabase(db::Connection &connection, const QString &cabang, const QString &databaseName)
{
    db::Query q(connection, u"SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = :n"_s);
    q.bind(u"n"_s, databaseName);
    q.open();
    if (databaseName.isEmpty() || q.isEmpty() || q.field(0).asString() != databaseName)
        throw platform::Error(u"Database cabang "_s + cabang + u" tidak dikenal ..!"_s);
    return db::quoteIdentifier(databaseName);
}

QString MutasiLine::paraf(Side side, const QString &cabang) const
{
    if (ChangedBy == cabang)
        return side == Side::Sender ? ParafPengirim : ParafPenerima;
    return Approved;
}

QString checkLine(const MutasiLine &line)
{
    if (line.Harga <= 0)
        return u"Harga tidak boleh <= 0!"_s;
    if (line.HargaAvg <= 0)
        return u"HargaAvg tidak boleh <= 0!"_s;
    if (line.HargaAvg > line.Harga)
        return u"Harga tidak boleh kurang dari HargaAvg!"_s;
    if (line.Jml < 0)
        return u"Jumlah tidak boleh minus!"_s;
    return {};
}

std::optional<ItemForLine> findItem(db::Connection &connection, const QString &code, const QString &database)
{
    const QString items = database.isEmpty() ? u"tm_barang"_s : database + u".tm_barang"_s;
    db::Query q(connection, u"SELECT b.KodeBrg, b.NamaBrg, b.KodeGol, g.NamaGol, b.Satuan, b.HargaAvg,"
                            u" b.HargaAVGProd, b.Berat FROM %1 b LEFT JOIN tm_golongan g ON g.KodeGol = b.KodeGol"
                            u" WHERE b.KodeBrg = :k"_s.arg(items));
    q.bind(u"k"_s, code);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    ItemForLine item;
    item.KodeBrg = q.field(u"KodeBrg"_s).asString();
    item.NamaBrg = q.field(u"NamaBrg"_s).asString();
    item.KodeGol = q.field(u"KodeGol"_s).asString();
    item.NamaGol = q.field(u"NamaGol"_s).asString();
    item.Satuan = q.field(u"Satuan"_s).asString();
    item.HargaAvg = q.field(u"HargaAvg"_s).asFloat();
    item.HargaAvgProd = q.field(u"HargaAVGProd"_s).asFloat();
    item.Berat = q.field(u"Berat"_s).asFloat();
    return item;
}

namespace {

MutasiLine lineOf(const ItemForLine &item)
{
    MutasiLine line;
    line.KodeBrg = item.KodeBrg;
    line.NamaBrg = item.NamaBrg;
    line.KodeGol = item.KodeGol;
    line.NamaGol = item.NamaGol;
    line.Satuan = item.Satuan;
    line.Jml = 1;
    line.Konv = 1;
    line.Harga = item.HargaAvg;
    return line;
}

} // namespace

MutasiLine senderLine(const ItemForLine &item, bool produksi)
{
    MutasiLine line = lineOf(item);
    line.BeratSatuan = item.Berat;
    if (produksi) {
        line.HargaAvg = item.HargaAvgProd;
        line.Harga = 0;
    } else {
        line.HargaAvg = item.HargaAvg;
    }
    return line;
}

MutasiLine receiverLine(const ItemForLine &item, const QString &pcWarehouse)
{
    MutasiLine line = lineOf(item);
    line.HargaAvg = pcWarehouse != u"GD" ? item.HargaAvgProd : item.HargaAvg;
    return line;
}

QString drawNumber(db::Connection &connection, const QDate &date)
{
    // The row and its read go to the server in one round trip.
    connection.post(u"SET @UID = UUID()"_s);
    db::Query insert(connection, u"INSERT INTO %1 (NoTrans, Tgl) VALUES (@UID, DATE_FORMAT(:Tgl, '%y'))"_s.arg(
                                     shared(u"tb_urut"_s)));
    insert.bind(u"Tgl"_s, dateText(date));
    insert.post();
    db::Query q(connection, u"SELECT CONCAT(DATE_FORMAT(:Tgl, '%y'), LPAD(ID, 7, '0')) AS GeneratedNo FROM %1"
                            u" WHERE NoTrans = @UID"_s.arg(shared(u"tb_urut"_s)));
    q.bind(u"Tgl"_s, dateText(date));
    q.open();
    return q.field(0).asString();
}

std::optional<MutasiHeader> loadHeader(db::Connection &connection, const QString &number)
{
    db::Query q(connection, u"SELECT * FROM %1 WHERE NoMutasi = :n"_s.arg(shared(u"tr_mutasicabang_m"_s)));
    q.bind(u"n"_s, number);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    MutasiHeader h;
    h.NoMutasi = q.field(u"NoMutasi"_s).asString();
    h.TglKirim = q.field(u"TglKirim"_s).asDate();
    h.TglTerima = q.field(u"TglTerima"_s).asDate();
    h.CabangAsal = q.field(u"CabangAsal"_s).asString();
    h.CabangTujuan = q.field(u"CabangTujuan"_s).asString();
    h.Keterangan = q.field(u"Keterangan"_s).asString();
    h.NoPol = q.field(u"NoPol"_s).asString();
    h.StatusMutasi = q.field(u"StatusMutasi"_s).asString();
    h.AdminPengirim = q.field(u"AdminPengirim"_s).asString();
    h.AdminPenerima = q.field(u"AdminPenerima"_s).asString();
    h.TotalBerat = q.field(u"TotalBerat"_s).asFloat();
    h.TotalJual = q.field(u"TotalJual"_s).asFloat();
    h.TotalAvg = q.field(u"TotalAvg"_s).asFloat();
    return h;
}

std::vector<MutasiLine> loadLines(db::Connection &connection, const QString &number)
{
    db::Query q(connection,
                u"SELECT * FROM %1 WHERE NoMutasi = :n ORDER BY NoItem"_s.arg(shared(u"tr_mutasicabang_d"_s)));
    q.bind(u"n"_s, number);
    q.open();
    std::vector<MutasiLine> lines;
    for (q.first(); !q.eof(); q.next()) {
        MutasiLine l;
        l.NoItem = int(q.field(u"NoItem"_s).asInteger());
        l.KodeBrg = q.field(u"KodeBrg"_s).asString();
        l.KodeGol = q.field(u"KodeGol"_s).asString();
        l.NamaGol = q.field(u"NamaGol"_s).asString();
        l.NamaBrg = q.field(u"NamaBrg"_s).asString();
        l.HargaAvg = q.field(u"HargaAvg"_s).asFloat();
        l.Harga = q.field(u"Harga"_s).asFloat();
        l.Jml = q.field(u"Jml"_s).asFloat();
        l.storedJml = l.Jml;
        l.Satuan = q.field(u"Satuan"_s).asString();
        l.Konv = q.field(u"Konv"_s).asFloat();
        l.BeratSatuan = q.field(u"BeratSatuan"_s).asFloat();
        l.Pengirim = q.field(u"Pengirim"_s).asString();
        l.Penerima = q.field(u"Penerima"_s).asString();
        l.ParafPengirim = q.field(u"ParafPengirim"_s).asString();
        l.ParafPenerima = q.field(u"ParafPenerima"_s).asString();
        l.Approved = q.field(u"Approved"_s).asString();
        l.ChangedBy = q.field(u"ChangedBy"_s).asString();
        if (!q.field(u"HargaAwal"_s).isNull())
            l.HargaAwal = q.field(u"HargaAwal"_s).asFloat();
        if (!q.field(u"HargaApproved"_s).isNull())
            l.HargaApproved = q.field(u"HargaApproved"_s).asFloat();
        lines.push_back(l);
    }
    return lines;
}

namespace {

// The refusal of openRefusal() for the header `h` stored under `number`.
QString refusalOf(const std::optional<MutasiHeader> &h, Side side, const QString &cabang, const QString &number,
                  bool forSave)
{
    if (!h)
        return u"No Mutasi "_s + number + u" tidak ada!"_s;
    if (side == Side::Sender && h->CabangAsal != cabang)
        return u"No Mutasi "_s + number + (forSave ? u" ini bukan transaksi mutasi kirim dari "_s
                                                   : u" ini bukan transaksi mutasi dari "_s)
               + cabang + u"!"_s;
    if (side == Side::Receiver && h->CabangTujuan != cabang)
        return u"No Mutasi "_s + number + u" ini bukan transaksi mutasi kirim ke "_s + cabang + u"!"_s;
    return {};
}

} // namespace

QString openRefusal(db::Connection &connection, Side side, const QString &cabang, const QString &number,
                    bool forSave)
{
    return refusalOf(loadHeader(connection, number), side, cabang, number, forSave);
}

namespace {

void writeHeader(db::Connection &connection, const MutasiHeader &h, const SaveContext &context,
                 const std::optional<MutasiHeader> &stored)
{
    const QString table = shared(u"tr_mutasicabang_m"_s);
    db::Query q(connection);
    if (!stored) {
        q.setSql(u"INSERT INTO %1 (NoMutasi, TglKirim, AdminPengirim, CabangAsal, CabangTujuan, Keterangan, NoPol,"
                 u" TotalBerat, TotalJual, TotalAvg) VALUES (:No, :TglKirim, :Admin, :Asal, :Tujuan, :Ket, :NoPol,"
                 u" :Berat, :Jual, :Avg)"_s.arg(table));
        q.bind(u"Admin"_s, context.userId);
        q.bind(u"Asal"_s, context.cabang);
        q.bind(u"Tujuan"_s, h.CabangTujuan);
        q.bind(u"NoPol"_s, h.NoPol);
        q.bind(u"TglKirim"_s, dateText(h.TglKirim));
    } else if (context.side == Side::Sender) {
        // The destination stays as it is once the transfer was received.
        q.setSql(u"UPDATE %1 SET TglKirim = :TglKirim, CabangTujuan = IF(StatusMutasi = 'Belum Terima', :Tujuan,"
                 u" CabangTujuan), Keterangan = :Ket, NoPol = :NoPol, TotalBerat = :Berat, TotalJual = :Jual,"
                 u" TotalAvg = :Avg WHERE NoMutasi = :No"_s.arg(table));
        q.bind(u"Tujuan"_s, h.CabangTujuan);
        q.bind(u"NoPol"_s, h.NoPol);
        q.bind(u"TglKirim"_s, dateText(h.TglKirim));
    } else {
        q.setSql(u"UPDATE %1 SET TglKirim = :TglKirim, TglTerima = :TglTerima, StatusMutasi = 'Sudah Terima',"
                 u" AdminPenerima = :Admin, Keterangan = :Ket, TotalBerat = :Berat, TotalJual = :Jual,"
                 u" TotalAvg = :Avg WHERE NoMutasi = :No"_s.arg(table));
        q.bind(u"Admin"_s, context.userId);
        q.bind(u"TglKirim"_s, dateText(h.TglKirim));
        q.bind(u"TglTerima"_s, dateText(h.TglTerima));
    }
    q.bind(u"No"_s, h.NoMutasi);
    q.bind(u"Ket"_s, h.Keterangan);
    q.bind(u"Berat"_s, h.TotalBerat);
    q.bind(u"Jual"_s, h.TotalJual);
    q.bind(u"Avg"_s, h.TotalAvg);
    q.post();
}

// The upserts of the lines: a stored line keeps its name, group, cost,
// factor and parties as first saved. Many lines go in one statement, which
// the server parses and runs once, rather than a statement each; a
// statement ends past kLineStatementChars characters, far below the
// server's packet limit whatever the lines' texts hold.
constexpr qsizetype kLineStatementChars = 256 * 1024;

QStringList lineUpserts(db::Connection &connection, const QString &number, const std::vector<MutasiLine> &lines)
{
    const QString head = u"INSERT INTO %1 (NoMutasi, NoItem, KodeBrg, KodeGol, NamaGol, NamaBrg, HargaAvg, Harga, Jml,"
                         u" BeratSatuan, BeratSubTotal, Satuan, Konv, TotalAvg, Total, Pengirim, Penerima,"
                         u" ParafPengirim, ParafPenerima, ChangedBy) VALUES "_s.arg(shared(u"tr_mutasicabang_d"_s));
    static const QString tail =
        u" ON DUPLICATE KEY UPDATE KodeBrg = VALUES(KodeBrg), Harga = VALUES(Harga), Jml = VALUES(Jml),"
        u" BeratSatuan = VALUES(BeratSatuan), BeratSubTotal = VALUES(BeratSubTotal), Satuan = VALUES(Satuan),"
        u" Total = VALUES(Total), ParafPengirim = VALUES(ParafPengirim), ParafPenerima = VALUES(ParafPenerima),"
        u" ChangedBy = VALUES(ChangedBy)"_s;
    QStringList statements;
    QString sql;
    const auto text = [&](const QString &value) {
        sql += u", "_s;
        connection.appendQuoted(sql, value);
    };
    const auto figure = [&](double value) {
        sql += u", "_s;
        connection.appendLiteral(sql, value);
    };
    for (const MutasiLine &l : lines) {
        if (sql.isEmpty()) {
            sql.reserve(std::min(kLineStatementChars, qsizetype(lines.size()) * 256) + 1024);
            sql += head;
            sql += u'(';
        } else {
            sql += u",\n("_s;
        }
        connection.appendQuoted(sql, number);
        sql += u", "_s + QString::number(l.NoItem);
        text(l.KodeBrg);
        text(l.KodeGol);
        text(l.NamaGol);
        text(l.NamaBrg);
        figure(l.HargaAvg);
        figure(l.Harga);
        figure(l.Jml);
        figure(l.BeratSatuan);
        figure(l.beratSubTotal());
        text(l.Satuan);
        figure(l.Konv);
        figure(l.totalAvg());
        figure(l.total());
        text(l.Pengirim);
        text(l.Penerima);
        text(l.ParafPengirim);
        text(l.ParafPenerima);
        text(l.ChangedBy);
        sql += u')';
        if (sql.size() >= kLineStatementChars) {
            statements << sql + tail;
            sql.clear();
        }
    }
    if (!sql.isEmpty())
        statements << sql + tail;
    return statements;
}

} // namespace

app::DocumentSaveResult saveMutasi(db::Connection &connection, MutasiHeader header, std::vector<MutasiLine> lines,
                                   const SaveContext &context, app::DrawnNumber *kept)
{
    using Focus = app::DocumentSaveResult::Focus;
    const bool sender = context.side == Side::Sender;
    std::optional<MutasiHeader> stored;
    app::DrawnNumber local;
    app::DrawnNumber &drawn = kept ? *kept : local;
    if (auto before = app::savedBefore(
            context.isNew, drawn, [&](const QString &n) { return loadHeader(connection, n).has_value(); },
            [](const QString &n) { return u"Mutasi "_s + shownNumber(n); }))
        return *before;
    if (!context.isNew) {
        header.NoMutasi = header.NoMutasi.trimmed();
        if (header.NoMutasi.isEmpty())
            return invalid(u"Nomor mutasi tidak valid"_s, Focus::Number);
        stored = loadHeader(connection, header.NoMutasi);
        const QString refusal = refusalOf(stored, context.side, context.cabang, header.NoMutasi, true);
        if (!refusal.isEmpty())
            return invalid(refusal, Focus::Number);
    }
    if (lines.empty())
        return invalid(u"Rincian barang belum diisi!"_s, Focus::Grid);
    if (sender && header.CabangTujuan.trimmed().isEmpty())
        return invalid(u"Cabang tujuan belum diisi!"_s, Focus::Field);
    if (sender && !header.TglKirim.isValid())
        return invalid(u"Tanggal kirim belum diisi!"_s, Focus::Date);
    if (!sender && !header.TglTerima.isValid())
        return invalid(u"Tanggal terima belum diisi!"_s, Focus::Date);
    if (!sender && header.TglKirim.isValid() && header.TglTerima < header.TglKirim)
        return invalid(u"Tanggal terima mutasi "_s + shownNumber(header.NoMutasi)
                           + u" tidak boleh sebelum tanggal kirim ..!"_s,
                       Focus::Date);
    for (size_t i = 0; i < lines.size(); ++i) {
        const QString refusal = checkLine(lines[i]);
        if (!refusal.isEmpty())
            return invalid(refusal, Focus::Grid, int(i));
    }
    // A locked transfer's stock has moved: its quantities stay.
    if (stored && stored->StatusMutasi == kTerkunci) {
        const std::vector<MutasiLine> locked = loadLines(connection, header.NoMutasi);
        bool same = locked.size() == lines.size();
        for (size_t i = 0; same && i < lines.size(); ++i)
            same = locked[i].KodeBrg == lines[i].KodeBrg && sameQuantity(locked[i].Jml, lines[i].Jml);
        if (!same)
            return invalid(u"Mutasi "_s + shownNumber(header.NoMutasi)
                               + u" sudah terkunci, jumlah barangnya tidak dapat diubah ..!"_s,
                           Focus::Grid);
    }

    header.TotalBerat = header.TotalJual = header.TotalAvg = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        MutasiLine &l = lines[i];
        l.NoItem = int(i + 1);
        l.ChangedBy = context.cabang;
        if (sender) {
            l.Pengirim = context.cabang;
            l.Penerima = header.CabangTujuan;
            if (context.isNew) {
                l.ParafPengirim = kYa;
                l.ParafPenerima = kTidak;
            }
        } else {
            l.Penerima = context.cabang;
            if (l.Pengirim.isEmpty())
                l.Pengirim = header.CabangAsal;
        }
        header.TotalBerat += l.beratSubTotal();
        header.TotalJual += l.total();
        header.TotalAvg += l.totalAvg();
    }

    // This side's date, and the date stored before, must lie in open periods.
    const QDate own = sender ? header.TglKirim : header.TglTerima;
    app::cekTglPosting(connection, own);
    if (stored) {
        const QDate before = sender ? stored->TglKirim : stored->TglTerima;
        if (before.isValid() && before != own)
            app::cekTglPosting(connection, before);
    }

    QString beyondLimits;
    db::retryDeadlocks([&] {
        beyondLimits.clear();
        connection.refuseOpenTransaction();
        db::Transaction tx(connection);
        if (context.isNew)
            header.NoMutasi = drawn.take([&] { return drawNumber(connection, header.TglKirim); });
        // One order for every save: the header, then the lines by number;
        // each is posted, sent with the removal of the lines beyond them.
        writeHeader(connection, header, context, stored);
        for (const QString &upsert : lineUpserts(connection, header.NoMutasi, lines))
            connection.post(upsert);
        db::Query removed(connection, u"DELETE FROM %1 WHERE NoMutasi = :No AND NoItem > :n"_s.arg(
                                          shared(u"tr_mutasicabang_d"_s)));
        removed.bind(u"No"_s, header.NoMutasi);
        removed.bind(u"n"_s, int(lines.size()));
        removed.exec();
        connection.finishPosted(); // the lines' own errors are not the check's
        beyondLimits = engineRefusal([&] { checkLimits(connection, header.NoMutasi); });
        if (!beyondLimits.isEmpty())
            return; // rolled back: nothing of the transfer is stored
        tx.commit();
    });
    if (!beyondLimits.isEmpty()) {
        app::DocumentSaveResult r;
        r.outcome = app::DocumentSaveResult::Refused;
        r.message = beyondLimits;
        r.focus = Focus::Grid;
        return r;
    }
    drawn.forget();
    app::DocumentSaveResult r;
    r.outcome = app::DocumentSaveResult::Saved;
    r.number = header.NoMutasi;
    r.isNew = context.isNew;
    r.message = u"Proses simpan berhasil. No Transaksi : "_s + shownNumber(header.NoMutasi);
    return r;
}

bool lockOffered(db::Connection &connection, const QString &number)
{
    db::Query q(connection, u"SELECT m.StatusMutasi, (SELECT COUNT(*) FROM %2 d WHERE d.NoMutasi = m.NoMutasi"
                            u" AND d.Approved <> 'Ya') AS Terbuka FROM %1 m WHERE m.NoMutasi = :n"_s.arg(
                                shared(u"tr_mutasicabang_m"_s), shared(u"tr_mutasicabang_d"_s)));
    q.bind(u"n"_s, number);
    q.open();
    return !q.isEmpty() && q.field(0).asString() != kTerkunci && q.field(1).asInteger() == 0;
}

void lockMutasi(db::Connection &connection, const QString &number, const QDate &date)
{
    app::cekTglPosting(connection, date);
    db::retryDeadlocks([&] {
        connection.refuseOpenTransaction();
        db::Transaction tx(connection);
        db::Query q(connection, u"UPDATE %1 SET StatusMutasi = 'Terkunci' WHERE NoMutasi = :n"_s.arg(
                                    shared(u"tr_mutasicabang_m"_s)));
        q.bind(u"n"_s, number);
        q.exec();
        checkLimits(connection, number);
        tx.commit();
    });
}

} // namespace interbranch
