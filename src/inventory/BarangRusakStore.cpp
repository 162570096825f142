/*
 * Stores and deletes damaged-goods documents and keeps the matching journal in step with them. A
 * save checks its input without touching the database, then writes header, lines and journal in
 * one bracket, and any refusal inside it rolls back the whole. Both the save and the delete pass
 * through writeJournal, whose empty answer means success. Line values all come from
 * BarangRusakLine::total(), so form, document total and journal agree. Stored lines are matched to
 * the screen by position and not by item.
 */
#include "inventory/BarangRusakStore.h"
#include "app/Umum.h"

#include "app/DocumentQuestions.h"
#include "app/DocumentStore.h"
#include "app/SharedRows.h"
#include "platform/db/AutocommitBracket.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RecordTableDescription.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"
#include "platform/db/Transaction.h"

#include <set>

using namespace Qt::StringLiterals;

namespace inventory {

namespace {

const QString kCode = u"BR"_s;

// The stored date of a header; invalid when there is none.
const StockDocumentTable kBarangRusakAt{u"tr_buanggd_m"_s, u"NoBuangGd"_s, u"TglBuangGd"_s};

// The caller needs found as well as the date, since the delete treats a missing header differently
// from an existing one.
QDate storedDate(db::Connection &connection, const QString &number, bool &found)
{
    const StockDocumentTable &at = kBarangRusakAt;
    return storedDocumentDate(connection, at.table, at.numberColumn, at.dateColumn, number, found);
}

// Treats a missing factor as 1, so that a line without one keeps its value instead of being worth
// 0.
double factor(double konv)
{
    return konv == 0 ? 1.0 : konv;
}

// Writes the journal for `action`; empty when done, else the refusal.
QString writeJournal(db::Connection &connection, ledger::JournalWriter::Action action, const QString &number,
                     const QDate &date, db::Currency total, const BarangRusakSettings &settings)
{
    // With journals switched off this counts as done, and the callers go on to commit without one.
    if (!settings.autojurnal)
        return {};
    const ledger::JournalWriter writer(connection);
    const ledger::JournalWriter::Document document = barangRusakJournalDocument(number, date, settings.userName);
    try {
        // A journal already posted is reported as a returned value, other refusals as an
        // exception. Both become a text here, so callers have a single test. Any other exception
        // passes through to them.
        if (writer.write(action, document, barangRusakJournal(total, settings)) == ledger::JournalWriter::Posted)
            return ledger::JournalWriter::postedMessage(document);
    } catch (const ledger::JournalWriter::Refusal &e) {
        return e.message() + u" ..!"_s;
    }
    return {};
}

} // namespace

// TglBatal has no member in the header struct and is read-only, so saving a header does not write
// it.
VELMORA_RECORD_TABLE(BuangGdM, BarangRusakHeader, u"tr_buanggd_m"_s, {
    {u"NoBuangGd"_s, &Row::NoBuangGd, 11, Column::Key},
    {u"TglBuangGd"_s, &Row::TglBuangGd},
    {u"Keterangan"_s, &Row::Keterangan, 200},
    {u"TglBatal"_s, db::FieldType::DateTime, 0, Column::ReadOnly},
});

// The document number is a key without a struct member, so each store call must supply it beside
// the line. NamaBrg and TotHarga are display columns: the first comes from the item table, the
// second is calculated.
VELMORA_RECORD_TABLE(BuangGdD, BarangRusakLine, u"tr_buanggd_d"_s, {
    {u"NoBuangGd"_s, FieldType::String, 11, Column::Key},
    {u"ItemDet"_s, &Row::ItemDet, 0, Column::Key},
    {u"KodeBrg"_s, &Row::KodeBrg, 20},
    {u"KodeGdAsal"_s, &Row::KodeGdAsal, 5},
    {u"Jumlah"_s, &Row::Jumlah},
    {u"Satuan"_s, &Row::Satuan, 10},
    {u"Konv"_s, &Row::Konv},
    {u"Harga"_s, &Row::Harga},
    {u"Hpp"_s, FieldType::Float, 0, Column::ReadOnly},
    // The form's working fields beside the stored ones.
    {u"NamaBrg"_s, &Row::NamaBrg, 0, Column::Display},
    {u"TotHarga"_s, FieldType::Currency, 0, Column::Display},
});

// Quantity 2 with factor 12 and a base-unit cost of 500 gives 500 * (2 * 12) = 12000. A factor of
// 0 counts as 1 and gives 1000.
db::Currency BarangRusakLine::total() const
{
    return Harga * (Jumlah * factor(Konv));
}

db::Currency barangRusakTotal(const std::vector<BarangRusakLine> &lines)
{
    db::Currency sum;
    for (const BarangRusakLine &l : lines)
        sum += l.total();
    return sum;
}

// The same amount stands once as debit and once as credit, so the two rows balance for any total,
// including the zero left when the last line is deleted.
std::vector<ledger::JournalWriter::Line> barangRusakJournal(db::Currency total, const BarangRusakSettings &settings)
{
    return {{settings.akunBeban, total, db::Currency(), u"BebanBarangRusak"_s},
            {settings.akunPersediaan, db::Currency(), total, u"PersediaanBarang"_s}};
}

// Only the description uses the prefixed form; the document number itself is passed on unchanged,
// since the journal is found by it. A number "123" is described as "BR-123", while "br123" is left
// alone because the comparison ignores case.
ledger::JournalWriter::Document barangRusakJournalDocument(const QString &number, const QDate &date,
                                                        const QString &userName)
{
    // The numbers drawn for this document carry the code already ("BR26000001");
    // only a number without it gets the code in front.
    const QString named = number.startsWith(kCode, Qt::CaseInsensitive) ? number : kCode + u'-' + number;
    return {kCode, number, date, u"Beban Atas Kerusakan Persediaan Barang No: "_s + named, userName, false,
            u"No Barang Rusak : "_s + number};
}

std::vector<BarangRusakLine> storedBarangRusakLines(db::Connection &connection, const QString &number)
{
    // The outer join keeps lines whose item is no longer in tm_barang, with an empty name. An
    // inner join would hide them, and the next save from the form would then drop them.
    db::Query q(connection, u"SELECT d.*, b.NamaBrg FROM tr_buanggd_d d LEFT JOIN tm_barang b ON b.KodeBrg = d.KodeBrg"
                            u" WHERE d.NoBuangGd = :no ORDER BY d.ItemDet"_s);
    q.bind(u"no"_s, number);
    q.open();
    std::vector<BarangRusakLine> lines = BuangGdD().readAll(q);
    // Factors are normalised on reading too, so the form shows the same value the delete
    // calculates from these lines.
    for (BarangRusakLine &l : lines)
        l.Konv = factor(l.Konv);
    return lines;
}

// Takes the lines by value because numbering and factors are filled into them, while header is a
// reference and comes back with its trimmed or newly drawn number.
StockSaveResult saveBarangRusak(db::Connection &connection, BarangRusakHeader &header,
                                std::vector<BarangRusakLine> lines, const BarangRusakSettings &settings,
                                const Confirm &confirm, app::DrawnNumber *kept)
{
    StockSaveResult result;
    header.NoBuangGd = header.NoBuangGd.trimmed();
    // In edit mode the number must be known, as it selects the document to replace; in a new
    // document it is still empty at this point.
    if (settings.editMode && header.NoBuangGd.isEmpty()) {
        result.message = u"Pengisian Data Tidak Lengkap* ..!"_s;
        result.focus = StockSaveResult::Focus::Number;
        return result;
    }
    if (lines.empty()) {
        result.message = u"Rincian Barang Belum Diisi, Proses Simpan Tidak Dapat Dilanjutkan ..!"_s;
        result.focus = StockSaveResult::Focus::Grid;
        return result;
    }
    // A line without a warehouse would be written off warehouse "".
    for (const BarangRusakLine &l : lines)
        if (l.KodeGdAsal.trimmed().isEmpty()) {
            result.message = u"Kode Gudang Asal Barang : "_s + l.KodeBrg + u" Belum Diisi ..!"_s;
            result.focus = StockSaveResult::Focus::Warehouse;
            return result;
        }

    // A caller without its own holder gets one that lives for this call only. It still keeps the
    // number across deadlock runs, but not for a later call.
    app::DrawnNumber local;
    app::DrawnNumber &drawn = kept ? *kept : local;
    StoredDocument storedDoc;
    // A value returned here ends the save with that result; otherwise storedDoc tells whether the
    // header exists and under which date.
    if (auto before = beforeStockSave(
            connection, kBarangRusakAt, settings.editMode, drawn,
            [](const QString &n) { return u"No Barang Rusak : "_s + n; }, header.NoBuangGd, confirm, storedDoc))
        return *before;
    const bool stored = storedDoc.found;
    const QDate oldDate = storedDoc.date;

    // A deadlock runs the save again, with the number of its first run; so
    // does the user after an outcome that was not known (see app::DrawnNumber).
    StockSaveResult r = db::retryDeadlocks([&] {
        // Each run opens its own bracket, so a run repeated after a deadlock starts its writes
        // from the beginning.
        db::AutocommitBracket bracket(connection);
        QStringList items;
        for (const BarangRusakLine &l : lines)
            items << l.KodeBrg;
        app::SharedRows::Stored storedRows;
        // Only a stored document has rows of its own to lock; for a new one the description stays
        // empty.
        if (stored)
            storedRows = {u"tr_buanggd_m"_s, u"tr_buanggd_d"_s, u"NoBuangGd"_s, header.NoBuangGd};
        // Runs before a number is drawn or a row is written, so a refusal raised here leaves
        // nothing to undo.
        lockStockDocument(connection, items, storedRows, header.TglBuangGd, oldDate);

        if (!settings.editMode) {
            // The function runs only when the holder has no number yet, so a repeated save reuses
            // the first one.
            header.NoBuangGd = drawn.take([&] {
                db::Query no(connection, u"SELECT BuatNo('tr_buanggd', 'BR', :tgl, '', '07000001') AS NoBuangGd"_s);
                no.bind(u"tgl"_s, header.TglBuangGd.toString(u"yyyy-MM-dd"_s));
                no.open();
                return no.field(u"NoBuangGd"_s).asString();
            });
        }
        const QString number = header.NoBuangGd;
        BuangGdM().store(connection, BuangGdM().valuesOf(header), stored);

        // The stored lines beyond the screen's go first, so the stock they held
        // counts for the lines written below. A new document has none: a
        // delete of none would lock the gap after the last number, where
        // every other PC's new document inserts its lines too.
        if (stored)
            BuangGdD().removeLinesAfter(connection, {number}, qint64(lines.size()));
        const std::set<qint64> storedItems = stored ? BuangGdD().lineNumbers(connection, {number}) : std::set<qint64>{};

        int n = 0;
        for (BarangRusakLine &line : lines) {
            // Numbering restarts at 1 in each run and closes gaps left by deleted lines, so it
            // depends only on the order on the screen.
            line.ItemDet = ++n;
            line.Konv = factor(line.Konv);
            BuangGdD().store(connection, BuangGdD().valuesOf(line, {{u"NoBuangGd"_s, number}}), storedItems.count(n) > 0);
            // The small margin lets rounding noise in the quantities pass: a stock of
            // -0.000000000001 counts as zero, while -0.5 is refused.
            if (stockOf(connection, line.KodeBrg, line.KodeGdAsal) < -1e-9) {
                bracket.rollback();
                return StockSaveResult::refused(u"Stock Kode Barang : "_s + line.KodeBrg + u", Di Gudang : "_s
                                                + line.KodeGdAsal + u", Tidak Mencukupi ..!"_s);
            }
        }

        // Written after the lines because only then are their factors settled, and inside the
        // bracket so that a refused journal takes the document back with it.
        const QString journal = writeJournal(connection,
                                             stored ? ledger::JournalWriter::Action::Update : ledger::JournalWriter::Action::Insert,
                                             number, header.TglBuangGd, barangRusakTotal(lines), settings);
        if (!journal.isEmpty()) {
            bracket.rollback();
            return StockSaveResult::refused(journal);
        }
        bracket.commit();
        result.outcome = StockSaveResult::Saved;
        result.number = number;
        result.isNew = !stored;
        return result;
    });
    // The number is given up only once the document is stored. After a refusal the holder keeps
    // it, and the next attempt of the same document uses it again.
    if (r.outcome == StockSaveResult::Saved)
        drawn.forget();
    return r;
}

// Works in two stages: while lines exist one call deletes one line, even the last, and leaves the
// header. A further call finds no lines and deletes the header.
StockDeleteResult deleteBarangRusak(db::Connection &connection, const QString &number, int itemDet,
                                    const BarangRusakSettings &settings, const Confirm &confirm)
{
    StockDeleteResult result;
    bool found = false;
    const QDate date = storedDate(connection, number, found);
    // Read before the delete, because the lines left over are summed from this list afterwards.
    const std::vector<BarangRusakLine> stored = storedBarangRusakLines(connection, number);
    const bool whole = stored.empty();
    const QString question = whole ? u"Yakin Hapus Transaksi Barang Rusak, No Mutasi : '"_s + number + u"'..?"_s
                                   : u"Yakin Hapus Detil Barang Rusak, No Mutasi : '"_s + number + u"', No Item : '"_s
                                         + QString::number(itemDet) + u"'..?"_s;
    if (!confirm(question))
        return result;
    // Nothing is stored under this number, so the unchanged result is returned without opening a
    // bracket.
    if (whole && !found)
        return result;

    db::AutocommitBracket bracket(connection);
    // Checks the stored date and not one from the screen, before the first row is removed.
    app::cekTglPosting(connection, date);
    db::Currency rest;
    if (whole) {
        BuangGdM().remove(connection, {number});
    } else {
        BuangGdD().remove(connection, {number, itemDet});
        // The journal gets the value of what remains: of lines worth 12000 and 4500, deleting the
        // first leaves 4500. For a whole document rest stays at its initial value.
        for (const BarangRusakLine &l : stored)
            if (l.ItemDet != itemDet)
                rest += l.total();
    }
    const QString journal = writeJournal(connection,
                                         whole ? ledger::JournalWriter::Action::DeleteMaster
                                               : ledger::JournalWriter::Action::DeleteDetail,
                                         number, date, rest, settings);
    // Given the journal's answer together with the bracket, since a refusal must still undo the
    // rows removed above.
    return app::finishDelete(bracket, journal, whole);
}

} // namespace inventory
