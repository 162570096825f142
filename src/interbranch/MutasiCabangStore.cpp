/*
 * Saves, loads and locks branch transfers in the shared database, working on the connection its
 * caller hands in. Two table descriptions tie the header and line structs to their columns, and
 * the loads and the save's statements are built from them. A save first asks whether the same
 * transfer was stored already, then checks the input, fills in parties, numbering and totals, and
 * checks the posting periods. Only then does one transaction write the rows and let the database
 * judge them before the commit. The lock is a separate, later step that repeats that judgement.
 * Expected refusals of a save come back as results, while other database errors are thrown.
 */
#include "interbranch/MutasiCabangStore.h"
#include "app/Umum.h"

#include "app/Dmodul.h"
#include "platform/Error.h"
#include "platform/db/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RecordTableDescription.h"
#include "platform/db/SqlText.h"
#include "platform/db/TableRegistry.h"
#include "platform/db/Transaction.h"

#include <algorithm>
#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace interbranch {

namespace {

// Gives the date as year-month-day text, such as 2024-05-17, the form in which the server's
// DATE_FORMAT takes a date in drawNumber.
QString dateText(const QDate &date)
{
    return date.toString(u"yyyy-MM-dd"_s);
}

// Quantities compare as stored (four decimals are more than a quantity holds).
bool sameQuantity(double a, double b)
{
    // 2.5 and 2.50004 count as equal (0.00004 apart), 2.5 and 2.5001 do not.
    return std::fabs(a - b) < 0.00005;
}

// The engine's refusal of the stored transfer's lines: a quantity, price or
// value beyond what a branch's books hold would fail the receiving branch's
// stock queue after the lock, so it is refused in the writer's transaction.
void checkLimits(db::Connection &connection, const QString &number)
{
    // No result is read: a refusal arrives as an error of this call. It must run on the connection
    // that wrote the lines, before the commit, or it would not see them.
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
        // 45000 is the SQLSTATE for conditions raised by a SIGNAL in SQL code. A deadlock carries
        // another state, so it is thrown on and reaches retryDeadlocks in saveMutasi instead of
        // being shown as a refusal.
        if (e.sqlState() != u"45000")
            throw;
        return e.message();
    }
    return {};
}

// A "Ya"/"Tidak" column kept in a flag.
template <class T>
db::MappedColumn<T> yesColumn(QString name, bool T::*member)
{
    // Any text other than exactly "Ya" is read as false, and false is written as "Tidak".
    db::MappedColumn<T> c(std::move(name), db::FieldType::String, 5);
    c.get = [member](const T &row) { return QVariant(row.*member ? kYa : kTidak); };
    c.set = [member](T &row, const QVariant &v) { row.*member = db::values::toString(v) == kYa; };
    return c;
}

// A float column that may hold no value.
db::MappedColumn<MutasiLine> optionalFloat(QString name, std::optional<double> MutasiLine::*member, int flags)
{
    // Null and 0 stay apart in both directions: a null column gives an empty optional, while a
    // stored 0 gives an optional holding 0.
    db::MappedColumn<MutasiLine> c(std::move(name), db::FieldType::Float, 0, flags);
    c.get = [member](const MutasiLine &l) { return l.*member ? QVariant(*(l.*member)) : QVariant(); };
    c.set = [member](MutasiLine &l, const QVariant &v) {
        l.*member = v.isNull() ? std::nullopt : std::optional<double>(db::values::toFloat(v));
    };
    return c;
}

// A column computed from the line's figures.
db::MappedColumn<MutasiLine> lineFigure(QString name, double (MutasiLine::*figure)() const)
{
    // Only a getter is given, since the line has no member for the figure: it is worked out from
    // the quantity and the unit value each time it is asked for.
    db::MappedColumn<MutasiLine> c(std::move(name), db::FieldType::Float);
    c.get = [figure](const MutasiLine &l) { return QVariant((l.*figure)()); };
    return c;
}

} // namespace

QString sharedDatabaseName()
{
    // Falls back to the default name while there is no data module, so the table descriptions can
    // be used without one.
    return app::Dmodul ? app::Dmodul->sharedDatabase : app::TDmodul::defaultSharedDatabase();
}

// loadHeader and headerSql both go through this description, so a new header member reaches the
// database only when it gets a column here, and an update writes it only when headerSql lists it
// too.
VELMORA_RECORD_TABLE(MutasiCabangM, MutasiHeader, u"tr_mutasicabang_m"_s, sharedDatabaseName, db::exactly<Row>({
    {u"NoMutasi"_s, &Row::NoMutasi, 10, Column::Key},
    {u"TglKirim"_s, &Row::TglKirim},
    // Stamped by the database.
    {u"TglEntry"_s, FieldType::DateTime, 0, Column::ReadOnly},
    {u"TglEdit"_s, FieldType::DateTime, 0, Column::ReadOnly},
    {u"AdminPengirim"_s, &Row::AdminPengirim, 50},
    // An ENUM, which no field type is: read by name, never
    // inserted (the database starts it), written by the
    // receiver's save.
    db::MappedColumn<Row>(u"StatusMutasi"_s, &Row::StatusMutasi, 0, Column::Display)
        .with({}, [](const db::Connection &, const QString &) {
            return u"StatusMutasi"_s;
        }),
    {u"CabangAsal"_s, &Row::CabangAsal, 20},
    {u"CabangTujuan"_s, &Row::CabangTujuan, 20},
    {u"Keterangan"_s, &Row::Keterangan, 500},
    // The receiver's, none before it receives.
    db::MappedColumn<Row>(u"AdminPenerima"_s, &Row::AdminPenerima, 50).nullWhenEmpty(),
    {u"TglTerima"_s, &Row::TglTerima},
    {u"NoPol"_s, &Row::NoPol, 15},
    {u"TotalBerat"_s, &Row::TotalBerat},
    {u"TotalJual"_s, &Row::TotalJual},
    {u"TotalAvg"_s, &Row::TotalAvg},
    {u"TransUIDKirim"_s, FieldType::Integer, 0, Column::ReadOnly},
    {u"TransUIDTerima"_s, FieldType::Integer, 0, Column::ReadOnly},
}));

// The key has two parts, the transfer's number and the line's NoItem. The number has no member in
// the line, so lineUpserts supplies it for each row; giving the number alone to a load selects the
// whole transfer.
const db::RecordTable<MutasiLine> &MutasiCabangD()
{
    using L = MutasiLine;
    using db::Column;
    using db::FieldType;
    // A line typed in without a factor has the base unit's.
    db::MappedColumn<L> konv(u"Konv"_s, FieldType::Float);
    konv.get = [](const L &l) { return QVariant(l.Konv); };
    konv.set = [](L &l, const QVariant &v) { l.Konv = v.isNull() ? 1.0 : db::values::toFloat(v); };
    // Built on the first call and shared by later ones, so the factor column above is moved into
    // it just once.
    static const db::RecordTable<L> t(
        u"tr_mutasicabang_d"_s, sharedDatabaseName,
        db::exactly<L>({
            {u"NoMutasi"_s, FieldType::String, 10, Column::Key},  // the header's, given at the save
            {u"NoItem"_s, &L::NoItem, 0, Column::Key},
            {u"KodeBrg"_s, &L::KodeBrg, 20},
            {u"KodeGol"_s, &L::KodeGol, 50},
            {u"NamaGol"_s, &L::NamaGol, 100},
            {u"NamaBrg"_s, &L::NamaBrg, 250},
            {u"HargaAvg"_s, &L::HargaAvg},
            {u"Harga"_s, &L::Harga},
            {u"Jml"_s, &L::Jml},
            {u"Satuan"_s, &L::Satuan, 20},
            std::move(konv),
            {u"BeratSatuan"_s, &L::BeratSatuan},
            lineFigure(u"BeratSubTotal"_s, &L::beratSubTotal),
            lineFigure(u"TotalAvg"_s, &L::totalAvg),
            lineFigure(u"Total"_s, &L::total),
            {u"Pengirim"_s, &L::Pengirim, 50},
            {u"Penerima"_s, &L::Penerima, 50},
            {u"ParafPengirim"_s, &L::ParafPengirim, 5},
            {u"ParafPenerima"_s, &L::ParafPenerima, 5},
            // The approval, the first and the approved price are the database's.
            {u"Approved"_s, &L::Approved, 5, Column::ReadOnly},
            {u"ChangedBy"_s, &L::ChangedBy, 50},
            {u"ChangedAt"_s, FieldType::DateTime, 0, Column::ReadOnly},
            optionalFloat(u"HargaAwal"_s, &L::HargaAwal, Column::ReadOnly),
            optionalFloat(u"HargaApproved"_s, &L::HargaApproved, Column::ReadOnly),
            // The form's: the quantity as stored, and this side's initials.
            optionalFloat(u"StoredJml"_s, &L::storedJml, Column::Display)
                .with({}, [](const db::Connection &, const QString &) { return u"Jml"_s; }),
            {u"Paraf"_s, FieldType::Integer, 0, Column::Display},
        }));
    return t;
}
VELMORA_TABLE(MutasiCabangD);

QString shared(const QString &table)
{
    // The fallback quotes the database name but appends the table name as it is, so `table` must
    // be a plain identifier; the callers here pass literals.
    return app::Dmodul ? app::Dmodul->sharedTable(table)
                       : db::quoteIdentifier(app::TDmodul::defaultSharedDatabase()) + u'.' + table;
}

std::optional<Branch> findBranch(db::Connection &connection, const QString &cabang)
{
    // Columns are matched by name, so the select below has to return each one mapped here.
    static const db::Mapping<Branch> m({
        {u"Cabang"_s, &Branch::Cabang},
        yesColumn(u"Produksi"_s, &Branch::produksi),
        yesColumn(u"Aktif"_s, &Branch::aktif),
        {u"DatabaseName"_s, &Branch::DatabaseName},
    });
    db::Query q(connection, u"SELECT Cabang, Produksi, Aktif, DatabaseName FROM %1 WHERE Cabang = :c"_s.arg(
                                shared(u"tm_cabang"_s)));
    q.bind(u"c"_s, cabang);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return m.read(q);
}

namespace {

// `condition` becomes part of the statement's text, so it must be a fixed text of this code; a
// value from outside goes in through :c. Branches with the same Urut are ordered by name.
QStringList branchNames(db::Connection &connection, const QString &condition, const QString &except)
{
    db::Query q(connection, u"SELECT Cabang FROM %1 WHERE %2 ORDER BY Urut, Cabang"_s.arg(shared(u"tm_cabang"_s),
                                                                                         condition));
    // The condition of activeBranches has the parameter :c, the "TRUE" of allBranches has none, so
    // there is nothing to bind for it.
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
    // The name is looked up as a bound value first, because an identifier cannot be bound and the
    // callers have to put it into the text of their statements.
    db::Query q(connection, u"SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = :n"_s);
    q.bind(u"n"_s, databaseName);
    q.open();
    // The server's comparison may ignore case, so the name it returns is compared again here,
    // where a difference in case is refused. The empty result is tested before the field is read.
    if (databaseName.isEmpty() || q.isEmpty() || q.field(0).asString() != databaseName)
        throw platform::Error(u"Database cabang "_s + cabang + u" tidak dikenal ..!"_s);
    return db::quoteIdentifier(databaseName);
}

QString MutasiLine::paraf(Side side, const QString &cabang) const
{
    // saveMutasi stamps ChangedBy with the saving branch. After branch A saves as sender, A sees
    // its own ParafPengirim; once branch B has saved the line, A sees Approved instead.
    if (ChangedBy == cabang)
        return side == Side::Sender ? ParafPengirim : ParafPenerima;
    return Approved;
}

QString checkLine(const MutasiLine &line)
{
    // The first failed check decides the message. A quantity of 0 passes, and so does a price
    // equal to the cost: cost 100 with price 100 is accepted, with price 99 it is refused.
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
    // `database` goes into the statement unchanged, so it must already be quoted, as
    // checkedDatabase returns it. tm_golongan stays unqualified and is read from this branch; the
    // left join keeps an item whose group is not known here, with no group name.
    const QString items = database.isEmpty() ? u"tm_barang"_s : database + u".tm_barang"_s;
    db::Query q(connection, u"SELECT b.KodeBrg, b.NamaBrg, b.KodeGol, g.NamaGol, b.Satuan, b.HargaAvg,"
                            u" b.HargaAVGProd, b.Berat FROM %1 b LEFT JOIN tm_golongan g ON g.KodeGol = b.KodeGol"
                            u" WHERE b.KodeBrg = :k"_s.arg(items));
    q.bind(u"k"_s, code);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    static const db::Mapping<ItemForLine> m({
        {u"KodeBrg"_s, &ItemForLine::KodeBrg},
        {u"NamaBrg"_s, &ItemForLine::NamaBrg},
        {u"KodeGol"_s, &ItemForLine::KodeGol},
        {u"NamaGol"_s, &ItemForLine::NamaGol},
        {u"Satuan"_s, &ItemForLine::Satuan},
        {u"HargaAvg"_s, &ItemForLine::HargaAvg},
        {u"HargaAVGProd"_s, &ItemForLine::HargaAvgProd},
        {u"Berat"_s, &ItemForLine::Berat},
    });
    const ItemForLine item = m.read(q);
    return item;
}

namespace {

MutasiLine lineOf(const ItemForLine &item)
{
    // The part both sides share: one base unit, priced at the average cost. Cost and weight stay 0
    // here, and checkLine refuses a cost of 0, so each caller has to set HargaAvg itself.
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
    // The price of 0 fails checkLine, so a production branch cannot save the line until a price is
    // typed in.
    if (produksi) {
        line.HargaAvg = item.HargaAvgProd;
        line.Harga = 0;
    } else {
        // Cost and price are then both the average cost, which satisfies the rule that the price
        // is not below the cost.
        line.HargaAvg = item.HargaAvg;
    }
    return line;
}

MutasiLine receiverLine(const ItemForLine &item, const QString &pcWarehouse)
{
    MutasiLine line = lineOf(item);
    // The price stays the average cost from lineOf. With an average of 100 and a production cost
    // of 120, checkLine refuses the line until its price is raised to at least 120.
    line.HargaAvg = pcWarehouse != u"GD" ? item.HargaAvgProd : item.HargaAvg;
    return line;
}

QString drawNumber(db::Connection &connection, const QDate &date)
{
    // The row and its read go to the server in one round trip.
    connection.post(u"SET @UID = UUID()"_s);
    // @UID belongs to the database session, so the insert and the select after it must use the
    // same connection. The UUID marks this call's own row, so a number drawn by another station at
    // the same moment is not picked up. The row's ID is left to the database.
    db::Query insert(connection, u"INSERT INTO %1 (NoTrans, Tgl) VALUES (@UID, DATE_FORMAT(:Tgl, '%y'))"_s.arg(
                                     shared(u"tb_urut"_s)));
    insert.bind(u"Tgl"_s, dateText(date));
    insert.post();
    // For 17 May 2024 and ID 1234 this gives "24" and "0001234", so "240001234": nine characters,
    // within the ten of the NoMutasi column.
    db::Query q(connection, u"SELECT CONCAT(DATE_FORMAT(:Tgl, '%y'), LPAD(ID, 7, '0')) AS GeneratedNo FROM %1"
                            u" WHERE NoTrans = @UID"_s.arg(shared(u"tb_urut"_s)));
    q.bind(u"Tgl"_s, dateText(date));
    q.open();
    return q.field(0).asString();
}

std::optional<MutasiHeader> loadHeader(db::Connection &connection, const QString &number)
{
    MutasiHeader h;
    if (!MutasiCabangM().load(connection, {number}, h))
        return std::nullopt;
    return h;
}

std::vector<MutasiLine> loadLines(db::Connection &connection, const QString &number)
{
    // Just the first part of the key is given, so all lines of the transfer are returned.
    return MutasiCabangD().loadAll(connection, {number});
}

namespace {

// The refusal of openRefusal() for the header `h` stored under `number`.
QString refusalOf(const std::optional<MutasiHeader> &h, Side side, const QString &cabang, const QString &number,
                  bool forSave)
{
    // Must come first, as the checks below read the header. Taking a header already loaded lets
    // saveMutasi use the same one for its later steps without a second read.
    if (!h)
        return u"No Mutasi "_s + number + u" tidak ada!"_s;
    // The sender is held to CabangAsal and the receiver to CabangTujuan; `forSave` changes the
    // wording for the sender, not the decision.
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

// The header's statement of this save: a new transfer's insert, or the
// columns that each side keeps. The destination stays as it is once the
// transfer was received.
QString headerSql(db::Connection &connection, const MutasiHeader &h, const SaveContext &context,
                  const std::optional<MutasiHeader> &stored)
{
    const auto &t = MutasiCabangM();
    // No stored header means a new transfer here, because saveMutasi has already refused an edit
    // whose number does not exist.
    if (!stored)
        return t.insertSql(connection, t.valuesOf(h));
    // The status and the receiver's columns are left out, so a sender's edit does not overwrite a
    // receipt. The IF is evaluated by the server on the row as it is at that moment, so a receipt
    // made after `stored` was read still keeps the destination.
    if (context.side == Side::Sender)
        return t.updateColumnsSql(connection, t.valuesOf(h),
                              {u"TglKirim"_s, u"CabangTujuan"_s, u"Keterangan"_s, u"NoPol"_s, u"TotalBerat"_s,
                               u"TotalJual"_s, u"TotalAvg"_s},
                              {{u"CabangTujuan"_s, u"IF(StatusMutasi = 'Belum Terima', %1, CabangTujuan)"_s}});
    // The destination, the vehicle number and the sender's user are not the receiver's to change.
    // TglKirim is written from `h`, so the header handed in has to carry the sending date.
    return t.updateColumnsSql(connection, t.valuesOf(h),
                              {u"TglKirim"_s, u"TglTerima"_s, u"StatusMutasi"_s, u"AdminPenerima"_s, u"Keterangan"_s,
                               u"TotalBerat"_s, u"TotalJual"_s, u"TotalAvg"_s});
}

// The upserts of the lines: a stored line keeps its name, group, cost,
// factor and parties as first saved. Many lines go in one statement, which
// the server parses and runs once, rather than a statement each; a
// statement ends past kLineStatementChars characters, far below the
// server's packet limit whatever the lines' texts hold.
constexpr qsizetype kLineStatementChars = 256 * 1024;

QStringList lineUpserts(db::Connection &connection, const QString &number, const std::vector<MutasiLine> &lines)
{
    const auto &t = MutasiCabangD();
    static const QStringList updated{u"KodeBrg"_s,    u"Harga"_s, u"Jml"_s,           u"BeratSatuan"_s,
                                     u"BeratSubTotal"_s, u"Satuan"_s, u"Total"_s,      u"ParafPengirim"_s,
                                     u"ParafPenerima"_s, u"ChangedBy"_s};
    std::vector<db::Table::ValueOf> rows;
    rows.reserve(lines.size());
    for (const MutasiLine &l : lines)
        rows.push_back(t.valuesOf(l, {{u"NoMutasi"_s, number}}));
    // Rows totalling about 600,000 characters go out as roughly three statements, since each one
    // is closed once it has passed 262,144.
    return t.upsertSql(connection, rows, updated, kLineStatementChars);
}

} // namespace

app::DocumentSaveResult saveMutasi(db::Connection &connection, MutasiHeader header, std::vector<MutasiLine> lines,
                                   const SaveContext &context, app::DrawnNumber *kept)
{
    using SaveResult = app::DocumentSaveResult;
    using Focus = SaveResult::Focus;
    const bool sender = context.side == Side::Sender;
    std::optional<MutasiHeader> stored;
    app::DrawnNumber local;
    // Without the caller's holder the number lives only as long as this call, and a later save
    // could not recognise a transfer whose outcome was left unknown.
    app::DrawnNumber &drawn = kept ? *kept : local;
    // Comes before the other checks: a new transfer whose drawn number is found stored already was
    // saved by an earlier attempt, and saving it again would store it twice.
    if (auto before = app::savedBefore(
            context.isNew, drawn, [&](const QString &n) { return loadHeader(connection, n).has_value(); },
            [](const QString &n) { return u"Mutasi "_s + shownNumber(n); }))
        return *before;
    if (!context.isNew) {
        header.NoMutasi = header.NoMutasi.trimmed();
        if (header.NoMutasi.isEmpty())
            return SaveResult::invalid(u"Nomor mutasi tidak valid"_s, Focus::Number);
        // Read once, ahead of the transaction, and used for the ownership check, the lock check,
        // the earlier date and the choice between insert and update.
        stored = loadHeader(connection, header.NoMutasi);
        const QString refusal = refusalOf(stored, context.side, context.cabang, header.NoMutasi, true);
        if (!refusal.isEmpty())
            return SaveResult::invalid(refusal, Focus::Number);
    }
    if (lines.empty())
        return SaveResult::invalid(u"Rincian barang belum diisi!"_s, Focus::Grid);
    if (sender && header.CabangTujuan.trimmed().isEmpty())
        return SaveResult::invalid(u"Cabang tujuan belum diisi!"_s, Focus::Field);
    if (sender && !header.TglKirim.isValid())
        return SaveResult::invalid(u"Tanggal kirim belum diisi!"_s, Focus::Date);
    if (!sender && !header.TglTerima.isValid())
        return SaveResult::invalid(u"Tanggal terima belum diisi!"_s, Focus::Date);
    // The same day is allowed: sent on 10 May, a receipt on 10 May passes and one on 9 May is
    // refused. Without a valid sending date there is nothing to compare.
    if (!sender && header.TglKirim.isValid() && header.TglTerima < header.TglKirim)
        return SaveResult::invalid(u"Tanggal terima mutasi "_s + shownNumber(header.NoMutasi)
                                       + u" tidak boleh sebelum tanggal kirim ..!"_s,
                                   Focus::Date);
    // Stops at the first bad line and returns its index, so that the form can go to that row.
    for (size_t i = 0; i < lines.size(); ++i) {
        const QString refusal = checkLine(lines[i]);
        if (!refusal.isEmpty())
            return SaveResult::invalid(refusal, Focus::Grid, int(i));
    }
    // A locked transfer's stock has moved: its quantities stay.
    if (stored && stored->StatusMutasi == kTerkunci) {
        // Lines are compared by position, so swapping two different items counts as a change.
        // Prices are not compared here. A differing line count ends the comparison before an index
        // could run past the shorter list.
        const std::vector<MutasiLine> locked = loadLines(connection, header.NoMutasi);
        bool same = locked.size() == lines.size();
        for (size_t i = 0; same && i < lines.size(); ++i)
            same = locked[i].KodeBrg == lines[i].KodeBrg && sameQuantity(locked[i].Jml, lines[i].Jml);
        if (!same)
            return SaveResult::invalid(u"Mutasi "_s + shownNumber(header.NoMutasi)
                                           + u" sudah terkunci, jumlah barangnya tidak dapat diubah ..!"_s,
                                       Focus::Grid);
    }

    // The totals are rebuilt from the lines; whatever the caller had in them is dropped.
    header.TotalBerat = header.TotalJual = header.TotalAvg = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        MutasiLine &l = lines[i];
        l.NoItem = int(i + 1);
        l.ChangedBy = context.cabang;
        if (sender) {
            l.Pengirim = context.cabang;
            l.Penerima = header.CabangTujuan;
            // An edit leaves the initials as they came in with the line.
            if (context.isNew) {
                l.ParafPengirim = kYa;
                l.ParafPenerima = kTidak;
            }
        } else {
            l.Penerima = context.cabang;
            // A line the receiver added has no sender yet and gets the transfer's origin; a loaded
            // line keeps the one it has.
            if (l.Pengirim.isEmpty())
                l.Pengirim = header.CabangAsal;
        }
        // 3 units of weight 2.5, price 1000 and cost 800 add 7.5, 3000 and 2400 to the three
        // totals.
        header.TotalBerat += l.beratSubTotal();
        header.TotalJual += l.total();
        header.TotalAvg += l.totalAvg();
    }

    // What the header's statement writes of this side.
    if (context.isNew) {
        header.AdminPengirim = context.userId;
        header.CabangAsal = context.cabang;
        header.AdminPenerima.clear();
        header.TglTerima = QDate();
    } else if (!sender) {
        // The receiver's save is what marks the transfer as received.
        header.StatusMutasi = kSudahTerima;
        header.AdminPenerima = context.userId;
    }

    // This side's date, and the date stored before, must lie in open periods.
    const QDate own = sender ? header.TglKirim : header.TglTerima;
    app::cekTglPosting(connection, own);
    if (stored) {
        // Moving a date from April to May needs both months open, since the change touches both.
        // At a first receipt there is no earlier date, and an unchanged date is not checked twice.
        const QDate before = sender ? stored->TglKirim : stored->TglTerima;
        if (before.isValid() && before != own)
            app::cekTglPosting(connection, before);
    }

    // Declared outside the lambda because a return in there ends just the attempt; the refusal has
    // to outlive it to be reported below.
    QString beyondLimits;
    db::retryDeadlocks([&] {
        // The body may run again after a deadlock, and a text from an earlier attempt must not
        // survive into this one.
        beyondLimits.clear();
        // A deadlock rolls back the whole transaction, and a rerun repeats only this body, so work
        // begun earlier by a caller would be lost.
        connection.refuseOpenTransaction();
        db::Transaction tx(connection);
        // Taken through the holder, so a second run after a deadlock uses the number already
        // drawn.
        if (context.isNew)
            header.NoMutasi = drawn.take([&] { return drawNumber(connection, header.TglKirim); });
        // One order for every save: the header, then the lines by number;
        // each is posted, sent with the removal of the lines beyond them.
        connection.post(headerSql(connection, header, context, stored));
        for (const QString &upsert : lineUpserts(connection, header.NoMutasi, lines))
            connection.post(upsert);
        MutasiCabangD().removeLinesAfter(connection, {header.NoMutasi}, qint64(lines.size()));
        // Errors of posted statements come out here. Left until the check, a refusal signalled by
        // one of the writes would be caught by engineRefusal and reported as the check's.
        connection.finishPosted(); // the lines' own errors are not the check's
        beyondLimits = engineRefusal([&] { checkLimits(connection, header.NoMutasi); });
        if (!beyondLimits.isEmpty())
            return; // rolled back: nothing of the transfer is stored
        tx.commit();
    });
    // The drawn number is kept on this path, so the corrected transfer is saved under the same
    // one.
    if (!beyondLimits.isEmpty())
        return app::DocumentSaveResult::refused(beyondLimits, Focus::Grid);
    // Only after the commit: forgotten earlier, a failed save would lose the number by which a
    // repeat is recognised.
    drawn.forget();
    app::DocumentSaveResult r = app::DocumentSaveResult::saved(header.NoMutasi, context.isNew);
    r.message = u"Proses simpan berhasil. No Transaksi : "_s + shownNumber(header.NoMutasi);
    return r;
}

bool lockOffered(db::Connection &connection, const QString &number)
{
    // The status and the count of unapproved lines come from one statement, so they describe the
    // same moment.
    db::Query q(connection, u"SELECT m.StatusMutasi, (SELECT COUNT(*) FROM %2 d WHERE d.NoMutasi = m.NoMutasi"
                            u" AND d.Approved <> 'Ya') AS Terbuka FROM %1 m WHERE m.NoMutasi = :n"_s.arg(
                                shared(u"tr_mutasicabang_m"_s), shared(u"tr_mutasicabang_d"_s)));
    q.bind(u"n"_s, number);
    q.open();
    // The empty result is tested first, since an unknown number gives no row to read the fields
    // from.
    return !q.isEmpty() && q.field(0).asString() != kTerkunci && q.field(1).asInteger() == 0;
}

void lockMutasi(db::Connection &connection, const QString &number, const QDate &date)
{
    // Checked before the transaction begins, so a closed period leaves the transfer untouched.
    app::cekTglPosting(connection, date);
    db::retryDeadlocks([&] {
        connection.refuseOpenTransaction();
        db::Transaction tx(connection);
        db::Query q(connection, u"UPDATE %1 SET StatusMutasi = 'Terkunci' WHERE NoMutasi = :n"_s.arg(
                                    shared(u"tr_mutasicabang_m"_s)));
        q.bind(u"n"_s, number);
        q.exec();
        // Not wrapped in engineRefusal: the refusal is thrown to the caller, and as the commit is
        // then skipped, the new status is not kept.
        checkLimits(connection, number);
        tx.commit();
    });
}

} // namespace interbranch
