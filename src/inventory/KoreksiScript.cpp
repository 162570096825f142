/*
 * Turns a stock correction into SQL scripts and runs them. saveKoreksi settles the number,
 * prepares the lines, reads the stored date and hands all of it to buildKoreksiSave; the two
 * deletes go straight from their build function to the run. The build functions keep one order:
 * transaction, locks, period checks, StockBefore, the row changes, then the journal. StockBefore
 * has to meet the rows as stored and StockAfter the rows as changed, so no row change may move
 * outside that pair.
 */
#include "inventory/KoreksiScript.h"

#include "app/DocumentScript.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RecordTableDescription.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"

using namespace Qt::StringLiterals;

namespace inventory {

namespace {

// "UPDATE ... SET Nilai = <sum of the kind's difference x Harga>"; the kind
// is an SQL expression (a literal or @JenisKoreksi).
QString nilaiStatement(const app::DocumentScript &script, const QString &number, const QString &kind)
{
    return u"UPDATE tr_koreksistc_m SET Nilai = (SELECT IFNULL(SUM(IF(%2 = 'Kurang', IFNULL(SelisihKurang, 0),"
           u" IFNULL(SelisihLebih, 0)) * IFNULL(Harga, 0)), 0) FROM tr_koreksistc_d WHERE NoKoreksi = %1)"
           u" WHERE NoKoreksi = %1;"_s.arg(script.text(number), kind);
}

} // namespace

VELMORA_RECORD_TABLE(KoreksiM, KoreksiHeader, u"tr_koreksistc_m"_s, {
    {u"NoKoreksi"_s, &KoreksiHeader::NoKoreksi, 15, db::Column::Key},
    {u"TglKoreksi"_s, &KoreksiHeader::TglKoreksi},
    {u"KodePerk"_s, &KoreksiHeader::KodePerk, 10},
    {u"KodeGDKoreksi"_s, &KoreksiHeader::KodeGDKoreksi, 10},
    {u"JenisKoreksi"_s, &KoreksiHeader::JenisKoreksi, 6},
    {u"Keterangan"_s, &KoreksiHeader::Keterangan, 255},
    {u"Nilai"_s, db::FieldType::Currency, 0, db::Column::ReadOnly},
    {u"TransUIDKoreksi"_s, db::FieldType::Integer, 0, db::Column::ReadOnly},
});

VELMORA_RECORD_TABLE(KoreksiD, KoreksiLine, u"tr_koreksistc_d"_s, {
    {u"NoKoreksi"_s, db::FieldType::String, 15, db::Column::Key},
    {u"ItemDet"_s, &KoreksiLine::ItemDet, 0, db::Column::Key},
    {u"KodeBrg"_s, &KoreksiLine::KodeBrg, 20},
    {u"NamaBrg"_s, &KoreksiLine::NamaBrg, 0, db::Column::Display},
    {u"JmlSebelum"_s, &KoreksiLine::JmlSebelum},
    {u"SelisihLebih"_s, &KoreksiLine::SelisihLebih},
    {u"SelisihKurang"_s, &KoreksiLine::SelisihKurang},
    {u"JmlSesudah"_s, &KoreksiLine::JmlSesudah},
    {u"Harga"_s, &KoreksiLine::Harga},
    {u"Konv"_s, db::FieldType::Float},
    {u"Satuan"_s, db::FieldType::String, 10},
    {u"KodeGd"_s, db::FieldType::String, 15},
    {u"SavedItemDet"_s, &KoreksiLine::SavedItemDet, 0, db::Column::Display},
});

// Spaces around the kind are ignored but case is not: "tambah" does not match. Together with
// isKurang this leaves a third outcome, neither, which callers have to handle.
bool isTambah(const QString &jenis)
{
    return jenis.trimmed() == u"Tambah";
}

bool isKurang(const QString &jenis)
{
    return jenis.trimmed() == u"Kurang";
}

// Every kind but "Tambah" counts SelisihKurang, an empty one too. With Harga 5000 and SelisihLebih
// 3 a "Tambah" line is worth 15000.
db::Currency KoreksiLine::total(const QString &jenis) const
{
    return Harga * (isTambah(jenis) ? SelisihLebih : SelisihKurang);
}

// Must run before buildKoreksiSave, which relies on numbers 1..n without gaps. The other kind's
// difference is zeroed because switching the kind on the form leaves the typed values in the
// lines. A "Kurang" line with JmlSebelum 10 and SelisihKurang 3 ends with JmlSesudah 7; for a kind
// that is neither, the lines are numbered and their quantities left alone.
void prepareKoreksiLines(const QString &jenis, std::vector<KoreksiLine> &lines)
{
    int n = 0;
    for (KoreksiLine &l : lines) {
        l.ItemDet = ++n;
        if (isKurang(jenis)) {
            l.SelisihLebih = 0;
            l.JmlSesudah = l.JmlSebelum - l.SelisihKurang;
        } else if (isTambah(jenis)) {
            l.SelisihKurang = 0;
            l.JmlSesudah = l.JmlSebelum + l.SelisihLebih;
        }
    }
}

namespace {

// The items the correction shares with other documents, with the stored
// correction's.
app::SharedRows sharedRows(const QString &number, const QStringList &items)
{
    app::SharedRows rows;
    rows.items = items;
    rows.stored = {u"tr_koreksistc_m"_s, u"tr_koreksistc_d"_s, u"NoKoreksi"_s, number};
    return rows;
}

} // namespace

// Expects lines already through prepareKoreksiLines. With five stored and three on screen, rows 1
// to 3 are upserted and the DELETE takes ItemDet 4 and 5; lines numbered otherwise could be
// deleted right after being written.
void buildKoreksiSave(app::DocumentScript &script, const KoreksiHeader &header,
                      const std::vector<KoreksiLine> &lines, bool editMode, const QDate &storedDate)
{
    db::Connection &c = script.connection();
    const QString number = header.NoKoreksi;
    const QString no = script.text(number);
    script.startTransaction();
    QStringList items;
    for (const KoreksiLine &line : lines)
        items << line.KodeBrg;
    script.lockShared(sharedRows(number, items));
    script.cekTglPosting(header.TglKoreksi);
    // A document moved to another date touches two periods, so the one it leaves is checked as
    // well as the one it enters; a new document has no stored date and skips this.
    if (storedDate.isValid() && storedDate != header.TglKoreksi)
        script.cekTglPosting(storedDate);
    script.call(u"StockBefore"_s, {script.text(u"Koreksi"_s), no});
    script.add(KoreksiM().upsertSql(c, KoreksiM().valuesOf(header), {u"TglKoreksi"_s, u"KodePerk"_s,
                                                                    u"KodeGDKoreksi"_s, u"JenisKoreksi"_s,
                                                                    u"Keterangan"_s}) + u';');
    const QVariantMap given{{u"NoKoreksi"_s, number}, {u"Konv"_s, 1.0}, {u"KodeGd"_s, header.KodeGDKoreksi}};
    for (const KoreksiLine &line : lines)
        script.add(KoreksiD().upsertSql(c, KoreksiD().valuesOf(line, given),
                                        {u"ItemDet"_s, u"KodeBrg"_s, u"JmlSebelum"_s, u"JmlSesudah"_s, u"Konv"_s,
                                         u"SelisihLebih"_s, u"SelisihKurang"_s, u"Harga"_s, u"KodeGd"_s})
                   + u';');
    // The document keeps exactly the lines on screen: a stored line numbered
    // beyond them (the screen lost lines since it was loaded) goes.
    script.add(u"DELETE FROM tr_koreksistc_d WHERE NoKoreksi = %1 AND ItemDet > %2;"_s.arg(no).arg(lines.size()));
    // nilaiStatement would count an unknown kind as an increase, so for a kind that is neither,
    // Nilai is not written at all. It comes after the upserts and the DELETE because it sums the
    // stored lines.
    if (isKurang(header.JenisKoreksi) || isTambah(header.JenisKoreksi))
        script.add(nilaiStatement(script, number, script.text(header.JenisKoreksi.trimmed())));
    script.call(u"StockAfter"_s, {script.text(u"Koreksi"_s), no});
    script.call(u"SimpanJurnal_Koreksi"_s, {no, script.text(header.KodePerk), script.text(header.JenisKoreksi)});
    script.audit((editMode ? u": Transaksi Koreksi Edit, No Koreksi: "_s : u": Transaksi Koreksi Baru, No Koreksi: "_s)
                 + number);
}

void buildKoreksiDeleteItem(app::DocumentScript &script, const KoreksiHeader &header, int itemDet,
                            const QString &kodeBrg)
{
    const QString no = script.text(header.NoKoreksi);
    script.startTransaction();
    script.lockShared(sharedRows(header.NoKoreksi, {kodeBrg}));
    script.cekTglPosting(header.TglKoreksi);
    // The date on the form may have been changed without a save, so the stored date's period is
    // checked too.
    script.cekTglPostingStored(u"tr_koreksistc_m"_s, header.NoKoreksi);
    // The kind is read while the line still exists: the join goes through the row deleted below
    // and would find nothing afterwards, yet Nilai and the journal need the kind.
    script.add(u"SELECT m.JenisKoreksi INTO @JenisKoreksi FROM tr_koreksistc_d d JOIN tr_koreksistc_m m"
               u" ON m.NoKoreksi = d.NoKoreksi WHERE d.NoKoreksi = %1 AND d.ItemDet = %2;"_s.arg(no).arg(itemDet));
    script.call(u"StockBefore"_s, {script.text(u"Koreksi"_s), no});
    script.add(u"DELETE FROM tr_koreksistc_d WHERE NoKoreksi = %1 AND ItemDet = %2;"_s.arg(no).arg(itemDet));
    script.add(nilaiStatement(script, header.NoKoreksi, u"@JenisKoreksi"_s));
    script.call(u"StockAfter"_s, {script.text(u"Koreksi"_s), no});
    script.call(u"SimpanJurnal_Koreksi"_s, {no, script.text(header.KodePerk), u"@JenisKoreksi"_s});
    script.audit(u": Hapus Item Koreksi, No Koreksi: "_s + header.NoKoreksi + u", Item No : "_s
                 + QString::number(itemDet) + u", KodeBrg: "_s + kodeBrg);
}

// `withLines` false leaves out the DELETE of the lines, for a document shown without any.
void buildKoreksiDeleteAll(app::DocumentScript &script, const KoreksiHeader &header, bool withLines)
{
    const QString no = script.text(header.NoKoreksi);
    script.startTransaction();
    script.lockShared(sharedRows(header.NoKoreksi, {}));
    script.cekTglPosting(header.TglKoreksi);
    script.cekTglPostingStored(u"tr_koreksistc_m"_s, header.NoKoreksi);
    script.call(u"StockBefore"_s, {script.text(u"Koreksi"_s), no});
    if (withLines)
        script.add(u"DELETE FROM tr_koreksistc_d WHERE NoKoreksi = %1;"_s.arg(no));
    script.add(u"DELETE FROM tr_koreksistc_m WHERE NoKoreksi = %1;"_s.arg(no));
    script.call(u"DeleteJurnal_Koreksi"_s, {no});
    script.audit(u": Hapus Transaksi Koreksi, No Koreksi: "_s + header.NoKoreksi);
}

void saveKoreksi(db::Connection &connection, const app::ScriptEnvironment &environment, KoreksiHeader &header,
                 std::vector<KoreksiLine> &lines, bool editMode, app::DrawnNumber *drawn)
{
    // Here a number already in the header is kept and an empty one is drawn. When editing, or
    // without a `drawn` holder, a number is still drawn if the header has none.
    if (!editMode && drawn) {
        header.NoKoreksi = drawn->take([&] {
            return header.NoKoreksi.trimmed().isEmpty() ? drawKoreksiNumber(connection, header.TglKoreksi)
                                                        : header.NoKoreksi;
        });
    } else if (header.NoKoreksi.trimmed().isEmpty()) {
        header.NoKoreksi = drawKoreksiNumber(connection, header.TglKoreksi);
    }
    prepareKoreksiLines(header.JenisKoreksi, lines);
    // Read before the script runs, since the header upsert overwrites TglKoreksi.
    const QDate stored = storedKoreksiDate(connection, header.NoKoreksi);
    app::DocumentScript script(connection, u"simpan_koreksi.sql"_s, environment);
    buildKoreksiSave(script, header, lines, editMode, stored);
    script.run();
    // An exception from run skips this, so the number stays in `drawn` for koreksiSavedBefore to
    // look up.
    if (drawn)
        drawn->forget();
}

std::optional<app::DocumentSaveResult> koreksiSavedBefore(db::Connection &connection, app::DrawnNumber &drawn)
{
    return app::savedBefore(
        drawn, [&](const QString &n) { return storedKoreksiDate(connection, n).isValid(); },
        [](const QString &n) { return u"Koreksi Stock No : "_s + n; });
}

void deleteKoreksiItem(db::Connection &connection, const app::ScriptEnvironment &environment,
                       const KoreksiHeader &header, int itemDet, const QString &kodeBrg)
{
    app::DocumentScript script(connection, u"hapus_koreksi_item.sql"_s, environment);
    buildKoreksiDeleteItem(script, header, itemDet, kodeBrg);
    script.run(app::DocumentScript::Opening::LoneCommit);
}

void deleteKoreksi(db::Connection &connection, const app::ScriptEnvironment &environment,
                   const KoreksiHeader &header, bool withLines)
{
    app::DocumentScript script(connection, u"hapus_koreksi_all.sql"_s, environment);
    buildKoreksiDeleteAll(script, header, withLines);
    script.run(app::DocumentScript::Opening::LoneCommit);
}

// An invalid date would be bound as empty text, so the caller must have a valid one; the form
// turns an empty date away before it saves.
QString drawKoreksiNumber(db::Connection &connection, const QDate &date)
{
    db::Query q(connection, u"SELECT BuatNo('Tr_koreksi', 'KR', :tgl, 'KR', '07000001') AS NoKoreksi"_s);
    q.bind(u"tgl"_s, date.toString(u"yyyy-MM-dd"_s));
    q.open();
    return q.field(u"NoKoreksi"_s).asString();
}

QDate storedKoreksiDate(db::Connection &connection, const QString &number)
{
    db::Query q(connection, u"SELECT TglKoreksi FROM tr_koreksistc_m WHERE NoKoreksi = :no"_s);
    q.bind(u"no"_s, number);
    q.open();
    return q.isEmpty() ? QDate() : q.field(u"TglKoreksi"_s).asDate();
}

} // namespace inventory
