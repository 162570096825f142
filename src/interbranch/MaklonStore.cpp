/*
 * Builds, runs and reads back the SQL behind dispatches sent out, receipts taken in against them,
 * and payments of those receipts. A save checks the document, finds or draws its number, composes
 * a script that rewrites the rows inside one transaction, and copies the result into the caller's
 * document only after the script has run. Dispatch and receipt headers and lines live in the
 * shared database and are tied by a UID, while payment rows live in the branch's own. Receipts
 * depend on dispatched quantities, and payments write the open amount and settlement date back
 * onto receipts, so statement order inside each script matters.
 */
#include "interbranch/MaklonStore.h"

#include "interbranch/MutasiCabangStore.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RecordTableDescription.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"

#include <QSet>
#include <QUuid>

#include <cmath>
#include <functional>
#include <map>

using namespace Qt::StringLiterals;

namespace interbranch {

namespace {

using Save = app::DocumentSaveResult;
using Delete = app::DocumentDeleteResult;

// A quantity beyond another by more than the four decimals a quantity keeps.
bool above(double a, double b)
{
    // Both sides are scaled and rounded to whole ten-thousandths before comparing, so
    // floating-point residue in a running sum doesn't count as an excess. With b = 10, a value of
    // 10.00004 becomes 100000 and is not above, while 10.0001 becomes 100001 and is.
    return std::round(a * 10000) > std::round(b * 10000);
}

// Adds the asError flag to a plain refusal. Callers pass line as the zero-based index of the
// offending row, and -1 when the refusal concerns the document as a whole.
Save invalid(const QString &message, Save::Focus focus = Save::Focus::None, int line = -1, bool asError = false)
{
    Save r = Save::invalid(message, focus, line);
    r.asError = asError;
    return r;
}

// The UID comes from the database server rather than from QUuid. The same value goes to the number
// routine and into the document's header and lines, which lets a later save recognise what was
// stored.
QString drawUid(db::Connection &connection)
{
    db::Query q(connection, u"SELECT UUID() AS UID"_s);
    q.open();
    return q.field(u"UID"_s).asString();
}

QString drawSharedNumber(db::Connection &connection, const QString &code, const QDate &date,
                         const QString &description, const QString &uid)
{
    // Only the routine's qualified name is pasted into the text; the values are bound, with the
    // date sent as an ISO string so that it doesn't depend on the locale.
    db::Query q(connection, u"SELECT %1(:Kode, :Tgl, :Ket, :UID) AS NoBaru"_s.arg(shared(u"NoBaru"_s)));
    q.bind(u"Kode"_s, code);
    q.bind(u"Tgl"_s, date.toString(u"yyyy-MM-dd"_s));
    q.bind(u"Ket"_s, description);
    q.bind(u"UID"_s, uid);
    q.open();
    return q.field(u"NoBaru"_s).asString();
}

// A new toll document's number and UID (`drawn`), drawn once for the
// document on the screen: a failed save leaves the number unused, and a
// save again finds by the number and its UID whether the one before was
// stored (tollSavedBefore).
void drawTollNumber(db::Connection &connection, app::DrawnNumber &drawn, const QString &code, const QDate &date,
                    const QString &description)
{
    // A number already held from an earlier attempt is kept, so retrying the same document doesn't
    // use up another one.
    if (!drawn.isEmpty())
        return;
    // The UID has to exist first because the number routine takes it as an argument; both are then
    // kept as a pair.
    const QString uid = drawUid(connection);
    drawn.keep(drawSharedNumber(connection, code, date, description, uid), uid);
}

// The toll document of `table` (keyed by `key`) that a save before stored
// under the number and UID `drawn` holds, named "<word> <code>-<number>".
std::optional<app::DocumentSaveResult> tollSavedBefore(db::Connection &connection, bool isNew, app::DrawnNumber &drawn,
                                                       const QString &table, const QString &key, const QString &code,
                                                       const QString &word, QString &number)
{
    // The lookup goes by UID, not by number. The lambda only shapes how the found document is
    // named to the user, for example "No Jual Maklon JM-000123" for the stored number 000123.
    return app::savedBefore(
        isNew, drawn, app::storedIn(connection, shared(table), key, u"UID = :UID"_s, {{u"UID"_s, drawn.token()}}),
        [&](const QString &n) { return word + u" "_s + tollNumber(code, n); }, &number);
}

// The script's run: the database's refusal comes back with what was entered
// kept, under the save's own heading.
template<class Result>
bool runScript(app::DocumentScript &script, Result &result, const QString &heading)
{
    // Works for save and delete results alike, since both have an outcome, a message and a Refused
    // value. On success the result is left untouched and the caller fills it in; exceptions other
    // than db::Error pass through to the caller.
    try {
        script.run(app::DocumentScript::Opening::LoneCommit);
        return true;
    } catch (const db::Error &e) {
        result.outcome = Result::Refused;
        result.message = heading + e.message();
        return false;
    }
}

const QString kSaveError = u"Proses simpan error\n"_s;
const QString kDeleteError = u"Error saat hapus barang : \n"_s;

// The unit's mark on a dispatch, read under a lock of its row, so that the
// unit's receipt waits for this save or this save for it.
void refuseReceived(app::DocumentScript &s, const QString &number, const QString &what = u"diubah"_s)
{
    // Cleared first because SELECT ... INTO leaves a user variable unchanged when no row matches.
    // Without this, a mark read for another document on the same connection could refuse a new
    // one.
    s.add(u"SET @maklon_diterima = NULL;"_s);
    // The row lock lasts until the transaction ends, so this has to come after startTransaction
    // and before the rows are changed.
    s.add(u"SELECT Diterima INTO @maklon_diterima FROM %1 WHERE NoJualMaklon = %2 FOR UPDATE;"_s.arg(
        shared(u"tr_jualmaklon_m"_s), s.text(number)));
    // The second argument is the SQL condition under which the script stops. A document not stored
    // yet leaves the variable NULL, which IFNULL turns into an empty text, so it passes.
    s.showError(u"NoJualMaklon : %1 sudah diterima oleh DSV dan tidak dapat %2."_s.arg(number, what),
                u"IFNULL(@maklon_diterima, '') = 'Ya'"_s);
}

// Recomputes the money from the stored rows. Line totals come first because the header's sum reads
// them: lines of 3 at 1000 and 2 at 500 give 3000 and 1000, then a Nilai of 4000. With no lines
// left the sum is NULL, and IFNULL makes it 0.
void jualMaklonTotals(app::DocumentScript &s, const QString &number)
{
    const QString no = s.text(number);
    s.add(u"UPDATE %1 SET Total = IFNULL(Harga, 0) * IFNULL(Jml, 0) WHERE NoJualMaklon = %2;"_s.arg(
        shared(u"tr_jualmaklon_d"_s), no));
    s.add(u"UPDATE %1 a SET Nilai = IFNULL((SELECT SUM(IFNULL(Total, 0)) FROM %2 WHERE NoJualMaklon = a.NoJualMaklon), 0)"
          u" WHERE NoJualMaklon = %3;"_s.arg(shared(u"tr_jualmaklon_m"_s), shared(u"tr_jualmaklon_d"_s), no));
}

// The posting period of the date a toll document is stored under (not
// stored yet: `otherwise`, the date it is saved with; a delete of nothing: today).
void cekStoredDate(app::DocumentScript &s, const QString &table, const QString &dateColumn, const QString &keyColumn,
                   const QString &number, const QDate &otherwise = {})
{
    // The subquery yields NULL when the document has no row, and only then does the fallback date
    // apply. It therefore has to run before the script deletes or rewrites the header, or the
    // stored date would be lost to the check.
    s.add(u"CALL CekTglPosting(IFNULL((SELECT %1 FROM %2 WHERE %3 = %4), %5));"_s.arg(
        dateColumn, shared(table), keyColumn, s.text(number),
        otherwise.isValid() ? app::DocumentScript::date(otherwise) : u"CURDATE()"_s));
}

} // namespace

// --- the tables ---------------------------------------------------------------------

namespace {

using db::Column;
using db::FieldType;

// A payment's supplier's name, address or city, read with the payment and
// shown only.
db::MappedColumn<BayarBeliMaklon> supplierField(const QString &name, QString BayarBeliMaklon::*member)
{
    // The subquery refers to the payment table by its full name, so it resolves only in a query
    // that reads that table without an alias. The lambda holds its own copy of the column name
    // because it outlives this call.
    return db::MappedColumn<BayarBeliMaklon>(name, member, 0, Column::Display)
        .with({}, [name](const db::Connection &, const QString &) {
            return u"(SELECT s.%1 FROM tm_supplier s WHERE s.KodeSupp = tr_bayarbelimaklon_m.KodeSupp)"_s.arg(name);
        });
}

} // namespace

// Entries that give a type in place of a member have no field in the row. Nilai, UserIDPengirim
// and KodeGD reach the insert by name, through the extra values that jualMaklonScript hands to
// valuesOf.
VELMORA_RECORD_TABLE(JualMaklonM, JualMaklon, u"tr_jualmaklon_m"_s, sharedDatabaseName, {
    {u"NoJualMaklon"_s, &Row::NoJualMaklon, 12, Column::Key},
    {u"CabangAsal"_s, &Row::CabangAsal, 20},
    {u"CabangTujuan"_s, &Row::CabangTujuan, 20},
    {u"NoPOMaklon"_s, &Row::NoPOMaklon, 12},
    {u"TglJualMaklon"_s, &Row::TglJualMaklon},
    // The server's time on the first save (trigger), written back after.
    Mapped(u"TglEntry"_s, &Row::TglEntry).nullWhenEmpty(),
    {u"Nilai"_s, FieldType::Currency},
    {u"Keterangan"_s, &Row::Keterangan, 255},
    // The unit's mark: a header written by the branch takes the default.
    Mapped(u"Diterima"_s, &Row::Diterima, 5).nullWhenEmpty(),
    {u"UID"_s, &Row::UID, 36},
    {u"UserIDPengirim"_s, FieldType::String, 50},
    {u"UserIDPenerima"_s, FieldType::String, 50},
    {u"NoPol"_s, &Row::NoPol, 10},
    {u"Alamat"_s, &Row::Alamat, 200},
    {u"Kota"_s, &Row::Kota, 100},
    {u"KodeGD"_s, FieldType::String, 10},
    Mapped(u"DivisiDSV"_s, &Row::DivisiDSV, 15).nullWhenEmpty(),
});

// The key is number plus item, yet a document's lines are loaded by the UID they share with the
// header, so each inserted line must carry that UID. NoJualMaklon, Total, UID and KodeGD have no
// member and are supplied by the script.
VELMORA_RECORD_TABLE(JualMaklonD, JualMaklonLine, u"tr_jualmaklon_d"_s, sharedDatabaseName, {
    {u"NoJualMaklon"_s, FieldType::String, 12, Column::Key},
    {u"ItemJualMaklon"_s, &Row::ItemJualMaklon, 0, Column::Key},
    {u"NoPOMaklon"_s, &Row::NoPOMaklon, 12},
    {u"KodeBrg"_s, &Row::KodeBrg, 20},
    {u"NamaBrg"_s, &Row::NamaBrg, 200},
    {u"KodeBrgJadi"_s, &Row::KodeBrgJadi, 20},
    {u"NamaBrgJadi"_s, &Row::NamaBrgJadi, 200},
    {u"HargaAvg"_s, &Row::HargaAvg},
    {u"Harga"_s, &Row::Harga},
    {u"HargaJual"_s, &Row::HargaJual},
    {u"Jml"_s, FieldType::Currency, &Row::Jml},
    {u"Satuan"_s, &Row::Satuan, 20},
    {u"Total"_s, FieldType::Currency},
    {u"UID"_s, FieldType::String, 36},
    {u"KodeGD"_s, FieldType::String, 10},
    // The form's: stored by an earlier save.
    {u"Saved"_s, &Row::saved, 0, Column::Display},
});

// Sisa and TglLunas are read-only here because separate UPDATE statements maintain them:
// beliMaklonTotals for the first, settleReceipts for both. KodeSupp is what a supplier's payment
// is matched against.
VELMORA_RECORD_TABLE(BeliMaklonM, BeliMaklon, u"tr_belimaklon_m"_s, sharedDatabaseName, {
    {u"NoBeliMaklon"_s, &Row::NoBeliMaklon, 12, Column::Key},
    {u"CabangAsal"_s, &Row::CabangAsal, 20},
    {u"CabangTujuan"_s, &Row::CabangTujuan, 20},
    {u"NoPOMaklon"_s, &Row::NoPOMaklon, 12},
    {u"TglBeliMaklon"_s, &Row::TglBeliMaklon},
    {u"TglEntry"_s, FieldType::DateTime},
    {u"Nilai"_s, FieldType::Currency},
    {u"Keterangan"_s, &Row::Keterangan, 255},
    {u"UID"_s, &Row::UID, 36},
    {u"UserID"_s, FieldType::String, 50},
    {u"TransUIDBeli"_s, FieldType::Integer},
    {u"KodeGD"_s, FieldType::String, 10},
    {u"NilaiAVG"_s, FieldType::Currency},
    {u"NoJualMaklonTerima"_s, &Row::NoJualMaklonTerima, 15},
    {u"SudahTerimaCabang"_s, FieldType::String, 5},
    // Kept by the payments and by the unit's system.
    {u"Sisa"_s, FieldType::Currency, 0, Column::ReadOnly},
    {u"TglLunas"_s, FieldType::Date, 0, Column::ReadOnly},
    {u"KodeSupp"_s, FieldType::String, 10, Column::ReadOnly},
    {u"SelesaiProduksi"_s, FieldType::String, 5, Column::ReadOnly},
});

// KodeBrg is the finished item and KodeBrgMentah the raw one it was made from, the reverse of a
// dispatch line, where KodeBrg is the raw item. The displayed Sisa is filled in by openQuantity
// and is a quantity, unlike the header's Sisa, which is money.
VELMORA_RECORD_TABLE(BeliMaklonD, BeliMaklonLine, u"tr_belimaklon_d"_s, sharedDatabaseName, {
    {u"NoBeliMaklon"_s, FieldType::String, 12, Column::Key},
    {u"ItemBeliMaklon"_s, &Row::ItemBeliMaklon, 0, Column::Key},
    {u"KodeBrg"_s, &Row::KodeBrg, 20},
    {u"NamaBrg"_s, &Row::NamaBrg, 200},
    {u"KodeBrgMentah"_s, &Row::KodeBrgMentah, 12},
    {u"NamaBrgMentah"_s, &Row::NamaBrgMentah, 200},
    {u"Harga"_s, &Row::Harga},
    {u"HargaAvg"_s, &Row::HargaAvg},
    {u"HargaJual"_s, &Row::HargaJual},
    {u"Jml"_s, FieldType::Currency, &Row::Jml},
    {u"Satuan"_s, &Row::Satuan, 20},
    {u"Total"_s, FieldType::Currency},
    {u"NoPOMaklon"_s, FieldType::String, 12},
    {u"UID"_s, FieldType::String, 36},
    {u"KodeGD"_s, FieldType::String, 10},
    // The form's: still open on the unit's dispatch, and
    // stored by an earlier save.
    {u"Sisa"_s, FieldType::Float, &Row::Sisa, 0, Column::Display},
    {u"Saved"_s, &Row::saved, 0, Column::Display},
});

// No shared database name is given, so this table and the two below it are looked up in the
// connection's own database. A stored payment has either KodeSupp or Divisi, the other being
// written as NULL.
VELMORA_RECORD_TABLE(BayarBeliMaklonM, BayarBeliMaklon, u"tr_bayarbelimaklon_m"_s, {
    {u"NoBayarB"_s, &Row::NoBayarB, 11, Column::Key},
    {u"TglBayarB"_s, &Row::TglBayarB},
    {u"KodeSupp"_s, &Row::KodeSupp, 10},
    {u"Divisi"_s, &Row::Divisi, 50},
    {u"Keterangan"_s, &Row::Keterangan, 200},
    // The payer as the form chooses it; a stored payment's
    // is its supplier's code, given or not.
    {u"bySupplier"_s, &Row::bySupplier, 0, Column::Display},
    supplierField(u"NamaSupp"_s, &Row::NamaSupp),
    supplierField(u"Alamat"_s, &Row::Alamat),
    supplierField(u"Kota"_s, &Row::Kota),
});

// The table description is a function-local static, built on the first call and shared afterwards.
// SisaNota is computed for each note on reading and is display-only, so the amount shown follows
// the receipt and not the time the payment was saved.
const db::RecordTable<BayarNota> &ScrBayarBeliMaklon()
{
    using N = BayarNota;
    // The receipt's open amount now, from the shared database.
    const auto openAmount = [](const db::Connection &, const QString &) {
        // Correlates on the note table's full name, so the table must not be given an alias in the
        // query that uses this column.
        return u"(SELECT b.Sisa FROM "_s + shared(u"tr_belimaklon_m"_s)
            + u" b WHERE b.NoBeliMaklon = tr_scrbayarbelimaklon.NoBeliMaklon)"_s;
    };
    static const db::RecordTable<N> t(u"tr_scrbayarbelimaklon"_s,
                                      {
                                          {u"NoBayarB"_s, FieldType::String, 11, Column::Key},
                                          {u"ItemSBayarB"_s, &N::ItemSBayarB, 0, Column::Key},
                                          {u"TransBeli"_s, FieldType::String, 2},
                                          {u"NoBeliMaklon"_s, &N::NoBeliMaklon, 12},
                                          {u"Nilai"_s, &N::Nilai},
                                          {u"Valas"_s, FieldType::String, 10},
                                          {u"ExRate"_s, FieldType::Currency},
                                          db::MappedColumn<N>(u"SisaNota"_s, &N::Sisa, 0, Column::Display)
                                              .with({}, openAmount),
                                      });
    return t;
}
VELMORA_TABLE(ScrBayarBeliMaklon);

// TglJT is stored as NULL when no date was entered. Valas and ExRate have no member because
// bayarBeliMaklonScript writes the same currency and rate on each row.
VELMORA_RECORD_TABLE(BayarBeliMaklonD, BayarCara, u"tr_bayarbelimaklon_d"_s, {
    {u"NoBayarB"_s, FieldType::String, 11, Column::Key},
    {u"ItemDBayarB"_s, &Row::ItemDBayarB, 0, Column::Key},
    {u"KodeByr"_s, &Row::KodeByr, 10},
    {u"Nilai"_s, &Row::Nilai},
    {u"NoBG"_s, &Row::NoBG, 20},
    {u"Bank"_s, &Row::Bank, 20},
    db::MappedColumn<Row>(u"TglJT"_s, &Row::TglJT).nullWhenEmpty(),
    {u"Valas"_s, FieldType::String, 10},
    {u"ExRate"_s, FieldType::Currency},
});

// Puts the document code in front of a bare number: "JM" and "000123" give "JM-000123". A number
// that already starts with the code, in either letter case, comes back unchanged, so applying it
// twice doesn't double the prefix.
QString tollNumber(const QString &code, const QString &number)
{
    return number.startsWith(code, Qt::CaseInsensitive) ? number : code + u"-"_s + number;
}

QString tollBranch()
{
    return ownBranch(app::Dmodul->dbMydac, app::mainFields().NamaCabang);
}

const QStringList &divisiDSVChoices()
{
    // The longer label has 15 characters, exactly the width declared for DivisiDSV, so a wider
    // choice would need that column checked first. The returned reference stays valid because the
    // list is static.
    static const QStringList choices{u"Larvoseta (Q7V)"_s, u"Ventok (WUJ)"_s};
    return choices;
}

// --- the dispatch ------------------------------------------------------------------

db::Currency JualMaklon::nilai() const
{
    // Sums the lines in memory. The script writes this value with the header and then lets
    // jualMaklonTotals compute it again from the stored rows.
    db::Currency sum;
    for (const JualMaklonLine &l : lines)
        sum += l.total();
    return sum;
}

// A dispatch sent by another branch is reported as not found, the same as a number that doesn't
// exist, so callers need to handle just one empty result.
std::optional<JualMaklon> loadJualMaklon(db::Connection &connection, const QString &number, const QString &namaCabang)
{
    JualMaklon d;
    // The load has to come first in the condition because it fills d, whose sender is compared
    // next, without regard to letter case.
    if (!JualMaklonM().load(connection, {number}, d) || d.CabangAsal.compare(namaCabang, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // Lines are found by the header's UID rather than by the number, then marked as stored,
    // because the saved field isn't kept in the database.
    d.lines = JualMaklonD().loadAllWhere(connection, u"UID"_s, d.UID);
    for (JualMaklonLine &l : d.lines)
        l.saved = true;
    return d;
}

// Prepares a line for an item being entered: the average cost becomes the proposed price and the
// quantity starts at 1. An unknown item code gives nullopt, not a blank line.
std::optional<JualMaklonLine> jualMaklonItem(db::Connection &connection, const QString &kodeBrg)
{
    db::Query q(connection, u"SELECT KodeBrg, NamaBrg, HargaAvg, Satuan FROM tm_barang WHERE KodeBrg = :Kode"_s);
    q.bind(u"Kode"_s, kodeBrg);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    // The selected columns bear the names used in the line table's description, which is how read
    // finds the members to fill.
    JualMaklonLine l = JualMaklonD().read(q);
    l.Harga = l.HargaAvg;
    l.Jml = 1;
    return l;
}

// Composes the whole save without running it. An existing dispatch is replaced outright, header
// included, so whatever is not in doc or set here is lost on an edit. The caller must already have
// given doc its number and UID, and at least one line.
app::DocumentScript jualMaklonScript(db::Connection &connection, const JualMaklon &doc, const QString &namaCabang,
                                     const app::ScriptEnvironment &environment, bool stockMinus)
{
    app::DocumentScript s(connection, u"simpan_jualmaklon.sql"_s, environment);
    const QString no = s.text(doc.NoJualMaklon);
    const QString m = shared(u"tr_jualmaklon_m"_s), d = shared(u"tr_jualmaklon_d"_s);
    s.startTransaction();
    // Has to precede the deletes: the header is written again with an empty Diterima, so a mark
    // set by the receiver would otherwise be wiped instead of refusing the save.
    refuseReceived(s, doc.NoJualMaklon);
    // The period of the date stored before this save, then of the new one.
    cekStoredDate(s, u"tr_jualmaklon_m"_s, u"TglJualMaklon"_s, u"NoJualMaklon"_s, doc.NoJualMaklon, doc.TglJualMaklon);
    // An edit must pass the period check twice, for the old date and for the new one. Moving a
    // dispatch from a closed month into an open one is therefore refused as well.
    s.cekTglPosting(doc.TglJualMaklon);
    s.add(u"DELETE FROM %1 WHERE NoJualMaklon = %2;"_s.arg(d, no));
    s.add(u"DELETE FROM %1 WHERE NoJualMaklon = %2;"_s.arg(m, no));
    JualMaklon header = doc;
    // Sender and receiver are fixed here whatever the caller's document says, and the order number
    // is blanked, so openQuantity, which counts dispatches sent by DSV, leaves this one out.
    header.CabangAsal = namaCabang;
    header.CabangTujuan = kDSV;
    header.NoPOMaklon.clear();
    header.Diterima.clear();
    // The branch's address and town as the shared branch table holds them now.
    db::Query branch(connection, u"SELECT Alamat, Kota FROM %1 WHERE Cabang = :Cabang"_s.arg(shared(u"tm_cabang"_s)));
    branch.bind(u"Cabang"_s, namaCabang);
    branch.open();
    // Reading the branch row into the header replaces its Alamat and Kota before the insert text
    // is made. The query runs now, while the script is being composed, and not as part of its
    // transaction.
    JualMaklonM().read(branch, header);
    s.add(JualMaklonM().insertSql(connection, JualMaklonM().valuesOf(header, {{u"Nilai"_s, QVariant::fromValue(doc.nilai())},
                                                                            {u"UserIDPengirim"_s, environment.UserId},
                                                                            {u"KodeGD"_s, environment.KodeGD}}))
          + u';');
    std::vector<JualMaklonLine> lines = doc.lines;
    std::vector<db::Table::ValueOf> rows;
    for (size_t i = 0; i < lines.size(); ++i) {
        JualMaklonLine &l = lines[i];
        // Items are numbered again from 1 on each save. If item 2 of three was removed, the
        // remaining 1 and 3 are stored as 1 and 2.
        l.ItemJualMaklon = int(i + 1);
        // Order number, finished item and sale price are blanked on the stored copy, whatever the
        // line held before; the total below rests on l.total().
        l.NoPOMaklon = l.KodeBrgJadi = l.NamaBrgJadi = QString();
        l.HargaJual = db::Currency();
        rows.push_back(JualMaklonD().valuesOf(l, {{u"NoJualMaklon"_s, doc.NoJualMaklon},
                                                  {u"Total"_s, QVariant::fromValue(l.total())},
                                                  {u"UID"_s, doc.UID},
                                                  {u"KodeGD"_s, environment.KodeGD}}));
    }
    // All lines go into one INSERT, which needs at least one row; saveJualMaklon has refused an
    // empty document before reaching this point.
    s.add(JualMaklonD().insertSql(connection, rows) + u';');
    jualMaklonTotals(s, doc.NoJualMaklon);
    // The routine is told only the document number, so the rows and their totals have to be in
    // place before the call.
    s.call(u"SimpanJurnal_JualMaklon"_s, {no});
    // The stock read back after the dispatch took it, as every document that
    // takes stock out refuses a shortage; unless the branch allows negative stock.
    if (!stockMinus) {
        QSet<QString> checked;
        for (const JualMaklonLine &l : lines) {
            // One check per item code and letter case ignored, since the check reads the item's
            // final stock and repeating it would tell nothing new.
            if (checked.contains(l.KodeBrg.toUpper()))
                continue;
            checked.insert(l.KodeBrg.toUpper());
            // The condition looks for a balance already below zero. With 5 in stock, a dispatch of
            // 7 leaves -2 and stops the script, while one of 5 leaves 0 and passes. An item with
            // no stock row counts as 0 and passes too.
            s.showError(u"Stock Kode Barang : "_s + l.KodeBrg + u", Di Gudang : "_s + environment.KodeGD
                            + u", Tidak Mencukupi ..!"_s,
                        u"IFNULL((SELECT StockAkhir FROM tm_stockbrg WHERE KodeBrg = %1 AND KodeGd = %2), 0) < 0"_s.arg(
                            s.text(l.KodeBrg), s.text(environment.KodeGD)));
        }
    }
    return s;
}

// Checks the input, asks whether an earlier attempt was in fact stored, and only then draws a
// number and runs the script. `kept` is the caller's memory of a drawn number between attempts and
// may be null.
app::DocumentSaveResult saveJualMaklon(db::Connection &connection, JualMaklon &doc, const QString &namaCabang,
                                       bool editMode, const app::ScriptEnvironment &environment, bool stockMinus,
                                       app::DrawnNumber *kept)
{
    if (!doc.TglJualMaklon.isValid())
        return invalid(u"Tgl Jual harus diisi!"_s, Save::Focus::Date);
    if (doc.lines.empty())
        return invalid(u"Rincian barang harus diisi!"_s, Save::Focus::Grid);
    // Only an edit needs a number from the caller; a new dispatch gets its own further down.
    if (editMode && doc.NoJualMaklon.trimmed().isEmpty())
        return invalid(u"No Jual harus diisi!"_s, Save::Focus::Number, -1, true);
    QSet<QString> seen;
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        const JualMaklonLine &l = doc.lines[i];
        if (!(l.Jml > 0))
            return invalid(u"Jumlah %1 : %2 harus lebih dari 0 ..!"_s.arg(l.KodeBrg, l.NamaBrg), Save::Focus::Grid,
                           int(i));
        // A price of zero is accepted; only a negative one is refused.
        if (l.Harga < db::Currency())
            return invalid(u"Harga %1 : %2 tidak boleh minus ..!"_s.arg(l.KodeBrg, l.NamaBrg), Save::Focus::Grid,
                           int(i));
        // An item may appear once per dispatch, letter case ignored, so "ab1" and "AB1" count as
        // the same code. The index points the user to the second occurrence.
        if (seen.contains(l.KodeBrg.toUpper()))
            return invalid(u"Kode Barang %1 : %2 sudah diinput!"_s.arg(l.KodeBrg, l.NamaBrg), Save::Focus::Grid,
                           int(i));
        seen.insert(l.KodeBrg.toUpper());
    }

    app::DrawnNumber local;
    // Without the caller's object a local one is used, which ends with this call, so a later retry
    // could not recognise this attempt and would draw a fresh number.
    app::DrawnNumber &drawn = kept ? *kept : local;
    // Must come before a number is drawn and the script runs: if the previous attempt did reach
    // the database, its result is returned and the document isn't stored a second time.
    if (auto before = tollSavedBefore(connection, !editMode, drawn, u"tr_jualmaklon_m"_s, u"NoJualMaklon"_s, u"JM"_s,
                                      u"No Jual Maklon"_s, doc.NoJualMaklon))
        return *before;

    Save result;
    // Number and UID are put on a copy. If the script is refused, the caller's document doesn't
    // end up with a number under which nothing was stored.
    JualMaklon written = doc;
    if (!editMode) {
        drawTollNumber(connection, drawn, u"JM"_s, doc.TglJualMaklon, u"No Jual Maklon dari cabang"_s);
        written.UID = drawn.token();
        written.NoJualMaklon = drawn.number();
        // An empty entry time is stored as NULL, leaving it to the server to set on a first save.
        // An edit keeps the loaded time, which must be written back because the row is deleted and
        // inserted again.
        written.TglEntry = {};
    }
    app::DocumentScript s = jualMaklonScript(connection, written, namaCabang, environment, stockMinus);
    if (!runScript(s, result, kSaveError))
        return result;
    // The number now belongs to a stored document. Dropping it makes the next new dispatch draw
    // its own instead of being taken for this one.
    drawn.forget();
    doc = written;
    result.outcome = Save::Saved;
    result.number = doc.NoJualMaklon;
    result.isNew = !editMode;
    result.message = editMode ? u"Proses simpan berhasil!"_s
                              : u"Proses simpan berhasil : %1\rCetak Surat Jalan?"_s.arg(
                                    tollNumber(u"JM"_s, doc.NoJualMaklon));
    return result;
}

// --- the receipt -------------------------------------------------------------------

db::Currency BeliMaklon::nilai() const
{
    db::Currency sum;
    for (const BeliMaklonLine &l : lines)
        sum += l.total();
    return sum;
}

// What DSV has dispatched of a finished item against an order, less what receipts have taken. With
// 100 dispatched and receipts of 30 and 20, 50 is open; if the receipt of 20 is the one excepted,
// 70 is. The result can be negative, so callers compare it rather than assume a remainder.
double openQuantity(db::Connection &connection, const QString &noPO, const QString &kodeBrg,
                    const QString &exceptReceipt)
{
    db::Query q(connection,
                u"SELECT IFNULL((SELECT SUM(d.Jml) FROM %1 d JOIN %2 m ON m.UID = d.UID"
                u" WHERE m.CabangAsal = 'DSV' AND d.NoPOMaklon = :PO AND d.KodeBrgJadi = :Kode), 0)"
                u" - IFNULL((SELECT SUM(d.Jml) FROM %3 d JOIN %4 m ON m.NoBeliMaklon = d.NoBeliMaklon"
                u" WHERE m.CabangAsal = 'DSV' AND d.NoPOMaklon = :PO AND d.KodeBrg = :Kode AND d.NoBeliMaklon <> :Except), 0)"
                u" AS Sisa"_s.arg(shared(u"tr_jualmaklon_d"_s), shared(u"tr_jualmaklon_m"_s),
                                  shared(u"tr_belimaklon_d"_s), shared(u"tr_belimaklon_m"_s)));
    q.bind(u"PO"_s, noPO);
    q.bind(u"Kode"_s, kodeBrg);
    q.bind(u"Except"_s, exceptReceipt);
    q.open();
    return q.field(u"Sisa"_s).asFloat();
}

std::optional<BeliMaklon> receiptFromDispatch(db::Connection &connection, const QString &noJualMaklon,
                                              const QString &namaCabang)
{
    JualMaklon sent;
    // The dispatch must come from DSV and be addressed to this branch; one meant for another
    // branch is treated as not found.
    if (!JualMaklonM().load(connection, {noJualMaklon}, sent) || sent.CabangAsal.compare(kDSV, Qt::CaseInsensitive) != 0
        || sent.CabangTujuan.compare(namaCabang, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    BeliMaklon r;
    r.CabangAsal = sent.CabangAsal;
    r.CabangTujuan = sent.CabangTujuan;
    r.NoPOMaklon = sent.NoPOMaklon;
    // The dispatch's number stays on the receipt. beliMaklonScript uses it to refuse a second
    // receipt for the same dispatch.
    r.NoJualMaklonTerima = sent.NoJualMaklon;
    for (const JualMaklonLine &l : JualMaklonD().loadAllWhere(connection, u"UID"_s, sent.UID)) {
        BeliMaklonLine line;
        // The roles change over here: the dispatch's KodeBrgJadi becomes the item received, and
        // its KodeBrg becomes the raw item it came from.
        line.KodeBrg = l.KodeBrgJadi;
        line.NamaBrg = l.NamaBrgJadi;
        line.KodeBrgMentah = l.KodeBrg;
        line.NamaBrgMentah = l.NamaBrg;
        line.Harga = l.Harga;
        line.HargaAvg = l.HargaAvg;
        line.HargaJual = l.HargaJual;
        line.Jml = l.Jml;
        line.Satuan = l.Satuan;
        // Depends on the order number copied above. No receipt is left out, because the one being
        // prepared has not been stored.
        line.Sisa = openQuantity(connection, r.NoPOMaklon, line.KodeBrg, {});
        // Lines whose item has nothing open on the order are dropped. The receipt may thus come
        // back with no lines at all, which saveBeliMaklon refuses.
        if (line.Sisa > 0)
            r.lines.push_back(line);
    }
    return r;
}

std::optional<BeliMaklon> loadBeliMaklon(db::Connection &connection, const QString &number)
{
    BeliMaklon r;
    if (!BeliMaklonM().load(connection, {number}, r) || r.CabangAsal.compare(kDSV, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    r.lines = BeliMaklonD().loadAllWhere(connection, u"UID"_s, r.UID);
    for (BeliMaklonLine &line : r.lines) {
        // The receipt's own stored quantity is left out of the count, so it remains available to
        // itself. If 100 were dispatched and this receipt took 40 as the only one, Sisa shows 100
        // and not 60.
        line.Sisa = openQuantity(connection, r.NoPOMaklon, line.KodeBrg, r.NoBeliMaklon);
        line.saved = true;
    }
    return r;
}

namespace {

// Each update builds on stored results, so the order counts: line totals, then Nilai from them,
// then NilaiAVG at average cost, and last Sisa, which subtracts this branch's payments from the
// new Nilai. A Nilai of 1000 with 400 paid gives 600.
void beliMaklonTotals(app::DocumentScript &s, const QString &number)
{
    const QString no = s.text(number);
    const QString m = shared(u"tr_belimaklon_m"_s), d = shared(u"tr_belimaklon_d"_s);
    // A receipt is valued at HargaJual, whereas jualMaklonTotals values a dispatch at Harga.
    s.add(u"UPDATE %1 SET Total = IFNULL(HargaJual, 0) * IFNULL(Jml, 0) WHERE NoBeliMaklon = %2;"_s.arg(d, no));
    s.add(u"UPDATE %1 a SET Nilai = IFNULL((SELECT SUM(IFNULL(Total, 0)) FROM %2 WHERE NoBeliMaklon = a.NoBeliMaklon), 0)"
          u" WHERE NoBeliMaklon = %3;"_s.arg(m, d, no));
    s.add(u"UPDATE %1 a SET NilaiAVG = IFNULL((SELECT SUM(IFNULL(HargaAvg, 0) * IFNULL(Jml, 0)) FROM %2"
          u" WHERE NoBeliMaklon = a.NoBeliMaklon), 0) WHERE NoBeliMaklon = %3;"_s.arg(m, d, no));
    // What is still owed on it, from its first save on (the payments keep it after).
    s.add(u"UPDATE %1 a SET Sisa = a.Nilai - IFNULL((SELECT SUM(IFNULL(Nilai, 0)) FROM tr_scrbayarbelimaklon"
          u" WHERE NoBeliMaklon = a.NoBeliMaklon), 0) WHERE NoBeliMaklon = %2;"_s.arg(m, no));
}

// A receipt this branch has paid (wholly or in part) keeps its value.
void refusePaid(app::DocumentScript &s, const QString &number, const QString &what)
{
    // One payment row for the receipt is enough to refuse, whatever its amount. `what` completes
    // the sentence shown to the user.
    s.showError(u"Terima Maklon %1 sudah dibayar, %2 ..!"_s.arg(tollNumber(u"BM"_s, number), what),
                u"EXISTS (SELECT 1 FROM tr_scrbayarbelimaklon WHERE NoBeliMaklon = %1)"_s.arg(s.text(number)));
}

} // namespace

// Composes the receipt's save. Unlike a dispatch, its header isn't deleted but inserted or updated
// in place, so settlement date, supplier and the other columns kept elsewhere survive an edit;
// only the lines are replaced.
app::DocumentScript beliMaklonScript(db::Connection &connection, const BeliMaklon &doc, bool editMode,
                                     const app::ScriptEnvironment &environment)
{
    app::DocumentScript s(connection, u"simpan_belimaklon.sql"_s, environment);
    const QString no = s.text(doc.NoBeliMaklon);
    const QString m = shared(u"tr_belimaklon_m"_s), d = shared(u"tr_belimaklon_d"_s);
    s.startTransaction();
    // One receipt per dispatch of the unit: a second one is refused before
    // the header's upsert could meet the first one's row.
    s.showError(u"Kiriman DSV %1 sudah diterima di nota beli maklon lain ..!"_s.arg(
                    tollNumber(u"JM"_s, doc.NoJualMaklonTerima)),
                u"EXISTS (SELECT 1 FROM %1 WHERE NoJualMaklonTerima = %2 AND NoBeliMaklon <> %3)"_s.arg(
                    m, s.text(doc.NoJualMaklonTerima), no));
    cekStoredDate(s, u"tr_belimaklon_m"_s, u"TglBeliMaklon"_s, u"NoBeliMaklon"_s, doc.NoBeliMaklon, doc.TglBeliMaklon);
    // Follows the check of the stored date, so both the old and the new period have to be open.
    s.cekTglPosting(doc.TglBeliMaklon);
    s.add(u"DELETE FROM %1 WHERE NoBeliMaklon = %2;"_s.arg(d, no));
    // The closing list names the columns an existing header takes over. The remaining values, such
    // as UID, dispatch number and the initial "Tidak", matter only when the row is inserted.
    // NilaiAVG goes in as zero and gets its figure from beliMaklonTotals.
    s.add(BeliMaklonM().upsertSql(connection,
                                  BeliMaklonM().valuesOf(doc, {{u"Nilai"_s, QVariant::fromValue(doc.nilai())},
                                                               {u"UserID"_s, environment.UserId},
                                                               {u"KodeGD"_s, environment.KodeGD},
                                                               {u"NilaiAVG"_s, QVariant::fromValue(db::Currency())},
                                                               {u"SudahTerimaCabang"_s, u"Tidak"_s}}),
                                  {u"TglBeliMaklon"_s, u"NoPOMaklon"_s, u"Nilai"_s, u"Keterangan"_s, u"UserID"_s})
          + u';');
    // Only a header still without a TransUIDBeli gets one, so an edit keeps the value assigned at
    // the first save.
    s.add(u"UPDATE %1 SET TransUIDBeli = (SELECT GetTransUID(CONCAT('BM-', %2))) WHERE NoBeliMaklon = %2"
          u" AND TransUIDBeli IS NULL;"_s.arg(m, no));
    std::vector<BeliMaklonLine> lines = doc.lines;
    std::vector<db::Table::ValueOf> rows;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Numbers the lines from 1 again on a copy; the old rows are already deleted by then, so
        // the new item numbers cannot collide with them.
        lines[i].ItemBeliMaklon = int(i + 1);
        rows.push_back(BeliMaklonD().valuesOf(lines[i], {{u"NoBeliMaklon"_s, doc.NoBeliMaklon},
                                                         {u"Total"_s, QVariant::fromValue(lines[i].total())},
                                                         {u"NoPOMaklon"_s, doc.NoPOMaklon},
                                                         {u"UID"_s, doc.UID},
                                                         {u"KodeGD"_s, environment.KodeGD}}));
    }
    s.add(BeliMaklonD().insertSql(connection, rows) + u';');
    // Needs the new lines in place, and has to finish before the journal routine, which receives
    // nothing but the number.
    beliMaklonTotals(s, doc.NoBeliMaklon);
    // Set only after lines and totals are stored. A new header starts as "Tidak" and changes
    // within the same transaction; on an edit the value is already "Ya".
    s.add(u"UPDATE %1 a SET a.SudahTerimaCabang = 'Ya' WHERE NoBeliMaklon = %2;"_s.arg(m, no));
    s.call(u"SimpanJurnal_BeliMaklon"_s, {no});
    s.audit((editMode ? u": Transaksi Edit Terima Maklon, No Beli: %1, Nilai: %2"_s
                      : u": Transaksi Terima Maklon Baru, No Beli: %1, Nilai: %2"_s)
                .arg(doc.NoBeliMaklon, doc.nilai().toDisplay(2)));
    return s;
}

// Follows the same course as saveJualMaklon, with one more check: the quantities must fit what is
// still open on the order. The caller's document takes the new number and UID only after the
// script has run.
app::DocumentSaveResult saveBeliMaklon(db::Connection &connection, BeliMaklon &doc, bool editMode,
                                       const app::ScriptEnvironment &environment, app::DrawnNumber *kept)
{
    if (!doc.TglBeliMaklon.isValid())
        return invalid(u"Tgl Beli harus diisi!"_s, Save::Focus::Date);
    if (doc.lines.empty())
        return invalid(u"Rincian barang harus diisi!"_s, Save::Focus::Grid);
    if (editMode && doc.NoBeliMaklon.trimmed().isEmpty())
        return invalid(u"No Beli harus diisi!"_s, Save::Focus::Number, -1, true);
    // Asked before the open quantities: a receipt stored before took them.
    app::DrawnNumber local;
    // A caller that passes `kept` can repeat a failed save under the same number; the local object
    // is gone when this call returns.
    app::DrawnNumber &drawn = kept ? *kept : local;
    if (auto before = tollSavedBefore(connection, !editMode, drawn, u"tr_belimaklon_m"_s, u"NoBeliMaklon"_s, u"BM"_s,
                                      u"No Beli Maklon"_s, doc.NoBeliMaklon))
        return *before;
    // The open quantity of each finished item against the lines of it together.
    std::map<QString, double> taken;
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        const BeliMaklonLine &l = doc.lines[i];
        if (!(l.Jml > 0))
            return invalid(u"Jumlah %1 : %2 harus lebih dari 0 ..!"_s.arg(l.KodeBrg, l.NamaBrg), Save::Focus::Grid,
                           int(i));
        // The same finished item may stand on several lines, for instance from different raw
        // items, so the sum is checked and not the single line. With 60 open, lines of 30 and 40
        // pass at 30 and are refused at 70, pointing to the second line.
        taken[l.KodeBrg] += l.Jml;
        // Passing the receipt's own number keeps an edit from counting its stored quantity against
        // itself.
        if (above(taken[l.KodeBrg], openQuantity(connection, doc.NoPOMaklon, l.KodeBrg, doc.NoBeliMaklon)))
            return invalid(u"Jumlah input melebihi sisa PO!"_s, Save::Focus::Grid, int(i));
    }
    Save result;
    BeliMaklon written = doc;
    if (!editMode) {
        drawTollNumber(connection, drawn, u"BM"_s, doc.TglBeliMaklon, u"No Beli Maklon dari DSV"_s);
        written.UID = drawn.token();
        written.NoBeliMaklon = drawn.number();
    }
    app::DocumentScript s = beliMaklonScript(connection, written, editMode, environment);
    if (!runScript(s, result, kSaveError))
        return result;
    drawn.forget();
    doc = written;
    result.outcome = Save::Saved;
    result.number = doc.NoBeliMaklon;
    result.isNew = !editMode;
    result.message = u"Proses simpan berhasil : %1!"_s.arg(tollNumber(u"BM"_s, doc.NoBeliMaklon));
    return result;
}

// --- the deletes of both ------------------------------------------------------------

namespace {

// What tells the two toll documents' deletes apart.
struct TollKind {
    // These names are pasted into SQL as identifiers, not bound as values, so they must remain
    // constants such as the two kinds below supply.
    QString header, lines, key, item, date;
    QString journal;   // the routines' word: SimpanJurnal_<journal>, DeleteJurnal_<journal>
    // The refusal of a document that may no longer change (`whole`: its delete).
    std::function<void(app::DocumentScript &, const QString &number, bool whole)> guard;
    // Used after a single line is removed, to bring the header's sums back in step with the lines
    // that remain.
    std::function<void(app::DocumentScript &, const QString &number)> totals;
};

const TollKind &jualKind()
{
    static const TollKind k{u"tr_jualmaklon_m"_s, u"tr_jualmaklon_d"_s, u"NoJualMaklon"_s, u"ItemJualMaklon"_s,
                            u"TglJualMaklon"_s, u"JualMaklon"_s,
                            [](app::DocumentScript &s, const QString &no, bool) { refuseReceived(s, no, u"dihapus"_s); },
                            jualMaklonTotals};
    return k;
}

const TollKind &beliKind()
{
    static const TollKind k{u"tr_belimaklon_m"_s, u"tr_belimaklon_d"_s, u"NoBeliMaklon"_s, u"ItemBeliMaklon"_s,
                            u"TglBeliMaklon"_s, u"BeliMaklon"_s,
                            [](app::DocumentScript &s, const QString &no, bool whole) {
                                // A paid receipt is refused in both cases; the flag changes only
                                // the wording of the message.
                                refusePaid(s, no, whole ? u"tidak dapat dihapus"_s : u"barangnya tidak dapat dihapus"_s);
                            },
                            beliMaklonTotals};
    return k;
}

// The whole document, or (`item`) one stored line with the totals and the
// journal written again; the stored date's period is checked first.
Delete deleteToll(db::Connection &connection, const TollKind &kind, const QString &number, std::optional<int> item,
                  const app::ScriptEnvironment &environment)
{
    // Both kinds and both extents of delete share this sequence. The guard and the period check
    // come before the deletes, because each reads rows that the deletes would remove.
    app::DocumentScript s(connection, {}, environment);
    const QString no = s.text(number);
    s.startTransaction();
    kind.guard(s, number, !item);
    // No fallback date is passed, so a number that is no longer stored is checked against today's
    // period.
    cekStoredDate(s, kind.header, kind.date, kind.key, number);
    // An empty optional means the whole document; a given item, even 0, means just that line.
    if (item) {
        s.add(u"DELETE FROM %1 WHERE %2 = %3 AND %4 = %5;"_s.arg(shared(kind.lines), kind.key, no, kind.item,
                                                                 QString::number(*item)));
        // The header stays when a line goes, even the last one, and its Nilai then becomes 0. The
        // journal is saved again after the totals because the document still exists.
        kind.totals(s, number);
        s.call(u"SimpanJurnal_"_s + kind.journal, {no});
    } else {
        s.add(u"DELETE FROM %1 WHERE %2 = %3;"_s.arg(shared(kind.lines), kind.key, no));
        s.add(u"DELETE FROM %1 WHERE %2 = %3;"_s.arg(shared(kind.header), kind.key, no));
        // Called with the number alone, after the rows are gone but inside the same transaction,
        // so a refusal here brings the rows back too.
        s.call(u"DeleteJurnal_"_s + kind.journal, {no});
    }
    Delete result;
    if (!runScript(s, result, kDeleteError))
        return result;
    result.outcome = Delete::Deleted;
    // Tells the caller whether the document is gone or has merely lost a line and is still there
    // to be shown.
    result.headerDeleted = !item;
    result.message = u"Proses hapus berhasil"_s;
    return result;
}

} // namespace

app::DocumentDeleteResult deleteJualMaklon(db::Connection &connection, const QString &number,
                                           const app::ScriptEnvironment &environment)
{
    return deleteToll(connection, jualKind(), number, std::nullopt, environment);
}

// `item` is the number stored with the line, not its position in the grid. Each save numbers the
// lines anew, so it has to come from the document as last stored.
app::DocumentDeleteResult deleteJualMaklonLine(db::Connection &connection, const QString &number, int item,
                                               const app::ScriptEnvironment &environment)
{
    return deleteToll(connection, jualKind(), number, item, environment);
}

app::DocumentDeleteResult deleteBeliMaklon(db::Connection &connection, const QString &number,
                                           const app::ScriptEnvironment &environment)
{
    return deleteToll(connection, beliKind(), number, std::nullopt, environment);
}

app::DocumentDeleteResult deleteBeliMaklonLine(db::Connection &connection, const QString &number, int item,
                                               const app::ScriptEnvironment &environment)
{
    return deleteToll(connection, beliKind(), number, item, environment);
}

// --- the payment -------------------------------------------------------------------

db::Currency BayarBeliMaklon::totalScr() const
{
    db::Currency sum;
    for (const BayarNota &n : notes)
        sum += n.Nilai;
    return sum;
}

// The paying side of the document: totalScr adds up what goes to the receipts, this adds up the
// means it is paid by. The script compares the same two sums again on the stored rows.
db::Currency BayarBeliMaklon::totalDetail() const
{
    db::Currency sum;
    for (const BayarCara &c : means)
        sum += c.Nilai;
    return sum;
}

// Returns the message to show, or an empty string when the amount is acceptable.
QString checkNota(const BayarNota &nota)
{
    if (nota.Nilai <= db::Currency())
        return u"Nilai pembayaran nota %1 harus lebih dari 0 ..!"_s.arg(tollNumber(u"BM"_s, nota.NoBeliMaklon));
    // The receipt's Sisa is already reduced by what this payment stored before, so only the
    // increase has to fit. With 400 saved and 600 open, 900 passes (500 more) and 1100 is refused
    // (700 more). A new note has nothing saved, so its full amount counts.
    if (nota.Nilai - nota.saved.value_or(db::Currency()) > nota.Sisa)
        return u"Nilai pembayaran tidak boleh lebih dari sisa pembelian (%1)"_s.arg(nota.Sisa.toDisplay(2));
    return {};
}

// Offers a means row for a note just entered, unless the payment already balances. The row takes
// the note's full amount and not the remaining difference.
std::optional<BayarCara> automaticMeans(const BayarBeliMaklon &payment, const BayarNota &posted, const QString &kodeByr)
{
    if (payment.selisih().isZero())
        return std::nullopt;
    BayarCara c;
    c.KodeByr = kodeByr;
    c.Nilai = posted.Nilai;
    return c;
}

db::Currency sisaBeliMaklon(db::Connection &connection, const QString &noBeliMaklon)
{
    db::Query q(connection, u"SELECT GetSisaBeliMaklon(:No) AS Sisa"_s);
    q.bind(u"No"_s, noBeliMaklon);
    q.open();
    return q.field(u"Sisa"_s).asCurrency();
}

// Loads the payment and fills in what the tables don't hold: who pays, and which notes and means
// were already stored.
std::optional<BayarBeliMaklon> loadBayarBeliMaklon(db::Connection &connection, const QString &number)
{
    BayarBeliMaklon p;
    if (!BayarBeliMaklonM().load(connection, {number}, p))
        return std::nullopt;
    // The choice of payer isn't a stored column; it is recovered from whether a supplier code is
    // present.
    p.bySupplier = !p.KodeSupp.isEmpty();
    p.notes = ScrBayarBeliMaklon().loadAll(connection, {number});
    // Remembers each stored amount, which checkNota subtracts to find the increase during an edit.
    for (BayarNota &n : p.notes)
        n.saved = n.Nilai;
    p.means = BayarBeliMaklonD().loadAll(connection, {number});
    for (BayarCara &c : p.means)
        c.saved = true;
    return p;
}

namespace {

// The open amount and settlement date of the receipts a payment settles,
// from every payment of this branch; `leaveOut`: but this one (its delete),
// and a receipt still settled then keeps the latest date of the others.
void settleReceipts(app::DocumentScript &s, const QString &number, const QString &date, bool leaveOut)
{
    const QString no = s.text(number);
    const QString m = shared(u"tr_belimaklon_m"_s);
    // The receipts are found through this payment's own note rows, so those rows must exist when
    // it runs: a save calls it after inserting them, a delete before removing them. With leaveOut
    // the payment's amounts are excluded from the sum while its rows still select the receipts.
    s.add(u"UPDATE %1 a SET a.Sisa = a.Nilai - IFNULL((SELECT SUM(IFNULL(Nilai, 0)) FROM tr_scrbayarbelimaklon"
          u" WHERE NoBeliMaklon = a.NoBeliMaklon%2), 0)"
          u" WHERE NoBeliMaklon IN (SELECT NoBeliMaklon FROM tr_scrbayarbelimaklon WHERE NoBayarB = %3);"_s.arg(
              m, leaveOut ? u" AND NoBayarB <> "_s + no : QString(), no));
    // Overpaying by up to 2 is tolerated: a Sisa of -1.5 passes, -3 stops the script. A delete
    // only raises the open amount, so it skips the check.
    if (!leaveOut)
        s.showError(u"Pembayaran tidak boleh lebih besar dari nilai nota"_s,
                    u"(SELECT COUNT(*) FROM %1 WHERE IFNULL(Sisa, 0) < -2 AND NoBeliMaklon IN"
                    u" (SELECT NoBeliMaklon FROM tr_scrbayarbelimaklon WHERE NoBayarB = %2)) > 0"_s.arg(m, no));
    // Runs on the Sisa just written. A receipt of 1000 with 999 paid has 1 open and counts as
    // settled; with 998 paid, 2 are open and the date is cleared. `date` is inserted as an SQL
    // expression and may refer to the receipt as `a`.
    s.add(u"UPDATE %1 a SET a.TglLunas = IF(a.Sisa < 2, %2, NULL)"
          u" WHERE NoBeliMaklon IN (SELECT NoBeliMaklon FROM tr_scrbayarbelimaklon WHERE NoBayarB = %3);"_s.arg(
              m, date, no));
}

} // namespace

// Composes the payment's save: old rows out, new rows in, then the comparison of sums, the
// receipts' balances and the journal. A new payment passes through the same statements, its
// deletes simply matching nothing.
app::DocumentScript bayarBeliMaklonScript(db::Connection &connection, const BayarBeliMaklon &p, bool editMode,
                                          const app::ScriptEnvironment &environment)
{
    app::DocumentScript s(connection, u"simpan_bayarbelimaklon.sql"_s, environment);
    const QString no = s.text(p.NoBayarB);
    const QString date = app::DocumentScript::date(p.TglBayarB);
    s.startTransaction();
    // The date stored before (an edit moving the payment out of a closed
    // period is refused too), then the new one.
    s.add(u"CALL CekTglPosting(IFNULL((SELECT DATE(TglBayarB) FROM tr_bayarbelimaklon_m WHERE NoBayarB = %1), %2));"_s.arg(
        no, date));
    s.cekTglPosting(p.TglBayarB);
    // HutangBefore and HutangAfter enclose the change of rows. The first must run while the old
    // payment is still stored, the second once the new one is complete.
    s.call(u"HutangBefore"_s, {s.text(u"PembayaranMaklon"_s), no});
    s.add(u"DELETE FROM tr_scrbayarbelimaklon WHERE NoBayarB = %1;"_s.arg(no));
    s.add(u"DELETE FROM tr_bayarbelimaklon_d WHERE NoBayarB = %1;"_s.arg(no));
    s.add(u"DELETE FROM tr_bayarbelimaklon_m WHERE NoBayarB = %1;"_s.arg(no));
    // Exactly one payer is written, the supplier or the division, and the other column is set to
    // NULL even if the form still holds a value for it.
    s.add(BayarBeliMaklonM().insertSql(connection, BayarBeliMaklonM().valuesOf(
                                                       p, {{u"KodeSupp"_s, p.bySupplier ? QVariant(p.KodeSupp) : QVariant()},
                                                           {u"Divisi"_s, p.bySupplier ? QVariant() : QVariant(p.Divisi)}}))
          + u';');
    // Shared starting values for notes and means: each amount is in rupiah at a rate of 1. Every
    // row extends its own copy.
    const QVariantMap currency{{u"Valas"_s, u"IDR"_s}, {u"ExRate"_s, QVariant::fromValue(db::Currency::fromInteger(1))}};
    std::vector<BayarNota> notes = p.notes;
    std::vector<db::Table::ValueOf> noteRows;
    for (size_t i = 0; i < notes.size(); ++i) {
        // Notes are numbered from 1 again, which is possible because the old rows have been
        // deleted just before.
        notes[i].ItemSBayarB = int(i + 1);
        QVariantMap given = currency;
        given.insert(u"NoBayarB"_s, p.NoBayarB);
        given.insert(u"TransBeli"_s, u"BM"_s);
        noteRows.push_back(ScrBayarBeliMaklon().valuesOf(notes[i], given));
    }
    s.add(ScrBayarBeliMaklon().insertSql(connection, noteRows) + u';');
    std::vector<BayarCara> means = p.means;
    std::vector<db::Table::ValueOf> meansRows;
    for (size_t i = 0; i < means.size(); ++i) {
        means[i].ItemDBayarB = int(i + 1);
        QVariantMap given = currency;
        given.insert(u"NoBayarB"_s, p.NoBayarB);
        meansRows.push_back(BayarBeliMaklonD().valuesOf(means[i], given));
    }
    s.add(BayarBeliMaklonD().insertSql(connection, meansRows) + u';');
    // The two sums to the cent (the payment's own check compared them first).
    s.showError(u"Jumlah Bayar dan Jumlah Detail tidak sama!"_s,
                u"IFNULL((SELECT SUM(ROUND(IFNULL(Nilai, 0), 2)) FROM tr_scrbayarbelimaklon WHERE NoBayarB = %1), 0)"
                u" <> IFNULL((SELECT SUM(ROUND(IFNULL(Nilai, 0), 2)) FROM tr_bayarbelimaklon_d WHERE NoBayarB = %1), 0)"_s
                    .arg(no));
    s.call(u"HutangAfter"_s, {s.text(u"PembayaranMaklon"_s), no});
    // Comes after the notes are inserted, because both the receipts concerned and the amounts paid
    // are read from those rows.
    settleReceipts(s, p.NoBayarB, date, false);
    s.call(u"SimpanJurnal_BayarBeliMaklon"_s, {no});
    s.audit((editMode ? u" Transaksi Edit Pembayaran Maklon, NoBayar: YM-%1, Nilai: %2, Supp: %3"_s
                      : u" Transaksi Buat Pembayaran Maklon, NoBayar: YM-%1, Nilai: %2, Supp: %3"_s)
                .arg(p.NoBayarB, p.totalScr().toDisplay(2), p.KodeSupp),
            false);
    return s;
}

// Runs the checks that need no database first, then looks up each receipt, then asks the user. The
// number is drawn last, so a refused or declined save uses none up.
app::DocumentSaveResult saveBayarBeliMaklon(db::Connection &connection, BayarBeliMaklon &p, bool editMode,
                                            const QString &transCode, app::DrawnNumber &drawn,
                                            const app::ScriptEnvironment &environment, const app::Confirm &confirm)
{
    if (editMode && p.NoBayarB.trimmed().isEmpty())
        return invalid(u"Pengisian Data Tidak Lengkap* ..!"_s, Save::Focus::Number);
    if (!p.TglBayarB.isValid())
        return invalid(u"Tanggal pembayaran harus diisi ..!"_s, Save::Focus::Date);
    if (p.notes.empty())
        return invalid(u"Nota Pembelian Maklon Belum Diisi ..!"_s, Save::Focus::Grid);
    // To the cent, whatever the PC's separators.
    if (!p.selisih().rounded(2).isZero())
        return invalid(u"Jumlah Nota Pembelian Dengan Pembayaran Harus Sama ..!"_s, Save::Focus::Grid);
    if (p.means.empty())
        return invalid(u"Rincian Pembayaran Belum Diisi, Proses Simpan Tidak Dapat Dilanjutkan ..!"_s,
                       Save::Focus::Field);
    // A receipt may appear once per payment. Its whole amount belongs on one note, so a second one
    // is refused with its position.
    QSet<QString> seen;
    for (size_t i = 0; i < p.notes.size(); ++i) {
        const BayarNota &n = p.notes[i];
        if (seen.contains(n.NoBeliMaklon))
            return invalid(u"Nomor Beli Maklon : %1 sudah ada!\rProses simpan gagal!. \r"
                           u"Tidak boleh input nota dobel dalam 1 pembayaran"_s.arg(
                               tollNumber(u"BM"_s, n.NoBeliMaklon)),
                           Save::Focus::Grid, int(i), true);
        seen.insert(n.NoBeliMaklon);
        // checkNota is used here for its message on amounts of zero or less. Paying more than is
        // open is caught later, by settleReceipts, against the balance recomputed in the
        // transaction.
        if (n.Nilai <= db::Currency())
            return invalid(checkNota(n), Save::Focus::Grid, int(i));
    }
    // Each means needs both a positive amount and a payment code; the message counts rows from 1.
    for (size_t i = 0; i < p.means.size(); ++i)
        if (p.means[i].Nilai <= db::Currency() || p.means[i].KodeByr.trimmed().isEmpty())
            return invalid(u"Rincian pembayaran baris %1 belum lengkap ..!"_s.arg(i + 1), Save::Focus::Field);
    // Each receipt must exist and belong to the payer.
    for (size_t i = 0; i < p.notes.size(); ++i) {
        // Read from the database at save time, not from the note, so a receipt removed after it
        // was entered is noticed.
        db::Query q(connection, u"SELECT KodeSupp, CabangTujuan FROM %1 WHERE NoBeliMaklon = :No LIMIT 1"_s.arg(
                                    shared(u"tr_belimaklon_m"_s)));
        q.bind(u"No"_s, p.notes[i].NoBeliMaklon);
        q.open();
        if (q.isEmpty())
            return invalid(u"Error! Proses simpan gagal! Nota pembelian tidak valid ..!"_s, Save::Focus::Grid, int(i),
                           true);
        // A supplier's payment may cover only receipts with that supplier's code; a division's
        // payment only receipts addressed to that division. Either comparison respects letter
        // case.
        const bool same = p.bySupplier ? q.field(u"KodeSupp"_s).asString() == p.KodeSupp
                                       : q.field(u"CabangTujuan"_s).asString() == p.Divisi;
        if (!same)
            return invalid(u"ERROR! Proses simpan gagal!. Supplier yg diatas tidak sama dgn Supplier yg ada di nota"
                           u" pembelian* ..!"_s,
                           Save::Focus::Grid, int(i), true);
    }
    // An unset confirm asks nothing and the save goes on.
    if (confirm && !confirm(editMode ? u"Simpan Edit Data No : %1 ..?"_s.arg(p.NoBayarB) : u"Simpan Data Baru..?"_s))
        return Save::declined();
    BayarBeliMaklon written = p;
    // The number goes through `drawn`, which belongs to the caller and is reset only after a
    // successful save. It is put on the copy, so a refused script leaves p without it.
    if (!editMode)
        written.NoBayarB = drawn.take([&] {
            db::Query q(connection, u"SELECT BuatNo('Tr_BayarBeliMaklon', 'YM', :Tgl, :Kode, '07000001') AS noBayarB"_s);
            q.bind(u"Tgl"_s, p.TglBayarB.toString(u"yyyy-MM-dd"_s));
            q.bind(u"Kode"_s, transCode);
            q.open();
            return q.field(u"noBayarB"_s).asString();
        });
    app::DocumentScript s = bayarBeliMaklonScript(connection, written, editMode, environment);
    Save result;
    // The empty heading means the user sees the database's message by itself.
    if (!runScript(s, result, QString()))
        return result;
    p = written;
    // Cleared only now that the payment is stored, so the next new payment starts without a
    // number.
    if (!editMode)
        drawn = app::DrawnNumber();
    result.outcome = Save::Saved;
    result.number = p.NoBayarB;
    result.isNew = !editMode;
    result.message = editMode ? u"Simpan Edit Data No : %1, Berhasil .."_s.arg(p.NoBayarB)
                              : u"Simpan Data Baru No : %1, Berhasil .."_s.arg(p.NoBayarB);
    return result;
}

// Refuses a payment whose journal is posted, asks for confirmation, then restores the receipts'
// balances and removes the rows in one transaction.
app::DocumentDeleteResult deleteBayarBeliMaklon(db::Connection &connection, const QString &number,
                                                const QString &transCode, const app::ScriptEnvironment &environment,
                                                const app::Confirm &confirm)
{
    Delete result;
    db::Query posted(connection, u"SELECT Pst FROM tjurnal WHERE Sandi_Trans_Id = 'YM' AND Nobukti_Rtl = :No LIMIT 1"_s);
    posted.bind(u"No"_s, number);
    posted.open();
    // A payment without a journal row is not considered posted and may be deleted.
    if (!posted.isEmpty() && posted.field(u"Pst"_s).asString() == u"1") {
        result.outcome = Delete::Refused;
        result.message = u"No Pembayaran Pembelian Maklon : %1-%2, di Jurnal Sudah Diposting, Data Tidak Dapat Di"
                         u" Delete ..!"_s.arg(transCode, number);
        return result;
    }
    // Declining returns the result without a message and before a script has been composed.
    if (confirm && !confirm(u"Yakin Hapus Semua Pembayaran Pembelian, No Pembayaran : '%1'..?"_s.arg(number)))
        return result;
    app::DocumentScript s(connection, u"hapus_bayarbelimaklon.sql"_s, environment);
    const QString no = s.text(number);
    s.startTransaction();
    s.add(u"CALL CekTglPosting(IFNULL((SELECT DATE(TglBayarB) FROM tr_bayarbelimaklon_m WHERE NoBayarB = %1),"
          u" CURDATE()));"_s.arg(no));
    s.call(u"HutangBefore"_s, {s.text(u"PembayaranMaklon"_s), no});
    // Must precede the deletes, since the receipts are found through the payment's notes. Take a
    // receipt of 1000 paid with 999 on 3 May and 1 on 10 May: deleting the later payment leaves 1
    // open, so it stays settled, dated 3 May. Deleting the earlier one leaves 999 open and clears
    // the date.
    settleReceipts(s, number,
                   u"(SELECT MAX(DATE(o.TglBayarB)) FROM tr_bayarbelimaklon_m o JOIN tr_scrbayarbelimaklon r"
                   u" ON r.NoBayarB = o.NoBayarB WHERE r.NoBeliMaklon = a.NoBeliMaklon AND o.NoBayarB <> %1)"_s.arg(no),
                   true);
    // Safe to remove only after the balances were rewritten without this payment; notes and means
    // go before the header they belong to.
    s.add(u"DELETE FROM tr_scrbayarbelimaklon WHERE NoBayarB = %1;"_s.arg(no));
    s.add(u"DELETE FROM tr_bayarbelimaklon_d WHERE NoBayarB = %1;"_s.arg(no));
    s.add(u"DELETE FROM tr_bayarbelimaklon_m WHERE NoBayarB = %1;"_s.arg(no));
    s.call(u"DeleteJurnal_BayarBeliMaklon"_s, {no});
    s.audit(u" Hapus Pembayaran Pembelian Maklon, No Bayar: %1"_s.arg(number), false);
    if (!runScript(s, result, QString()))
        return result;
    result.outcome = Delete::Deleted;
    result.headerDeleted = true;
    result.message = u"Proses hapus berhasil"_s;
    return result;
}

} // namespace interbranch
