/*
 * Stores, reads back and deletes warehouse transfers, with a header in tr_pindahgd_m and lines in
 * tr_pindahgd_d, and holds the price rules the form applies to each line. A save checks the input,
 * then in one transaction locks the rows, writes the header, replaces the lines, sums them into
 * the header and calls the journal procedure. The transaction may run again after a deadlock, so
 * what one run builds up must not leak into the next, except the document number, which is kept on
 * purpose. Deleting takes one line at a time and removes the header only when no lines are left.
 */
#include "inventory/PindahGudangStore.h"

#include "app/Dmodul.h"
#include "app/DocumentQuestions.h"
#include "app/DocumentStore.h"
#include "app/SharedRows.h"
#include "app/Umum.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RecordTableDescription.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"
#include "platform/db/Transaction.h"
#include "platform/db/Values.h"

#include <map>

using namespace Qt::StringLiterals;

namespace inventory {

namespace {

// MySQL's error code for a duplicate key.
constexpr int kDuplicateKey = 1062;
// Counts the tries after the first, so up to four numbers are attempted.
constexpr int kRetries = 3;

double factor(double konv)
{
    // A factor of 0 stands for one base unit per unit; multiplying by it would turn quantities and
    // totals into 0.
    return konv == 0 ? 1.0 : konv;
}

QVariant money(db::Currency v)
{
    return QVariant::fromValue(v);
}

// Tells the shared document helpers which table, number column and date column belong to
// transfers.
const StockDocumentTable kPindahGudangAt{u"tr_pindahgd_m"_s, u"NoPindahGd"_s, u"TglPindahGd"_s};

QDate storedDate(db::Connection &connection, const QString &number, bool &found)
{
    const StockDocumentTable &at = kPindahGudangAt;
    return storedDocumentDate(connection, at.table, at.numberColumn, at.dateColumn, number, found);
}

void writeAudit(const QString &text)
{
    // Without Dmodul nothing is logged and the save goes on.
    if (app::Dmodul)
        app::WriteUserLog(text);
}

void refreshTotals(db::Connection &connection, const QString &number)
{
    // Sums the stored lines, so it must run after they are inserted or removed. SUM over no rows
    // is NULL, which IFNULL turns into 0.
    db::Query q(connection, u"UPDATE tr_pindahgd_m SET"
                            u" TotAVG = (SELECT IFNULL(SUM(TotalAVG), 0) FROM tr_pindahgd_d WHERE NoPindahGd = :no),"
                            u" TotJual = (SELECT IFNULL(SUM(TotalJual), 0) FROM tr_pindahgd_d WHERE NoPindahGd = :no)"
                            u" WHERE NoPindahGd = :no"_s);
    q.bind(u"no"_s, number);
    q.exec();
}

void callProcedure(db::Connection &connection, const QString &sql, const QString &number, const QDate &date = {})
{
    db::Query q(connection, sql);
    q.bind(u"no"_s, number);
    // The date is bound only when one is given, so a statement with :tgl needs a valid date and
    // one without it must be called without a date.
    if (date.isValid())
        q.bind(u"tgl"_s, date.toString(u"yyyy-MM-dd"_s));
    q.exec();
}

db::Table::ValueOf headerValues(const PindahGudangHeader &header, const QString &number, const QString &userId,
                                db::Currency totAvg, db::Currency totJual)
{
    // The given number replaces the one in the header, since a new transfer may try several. User
    // and totals are not taken from the header record and must be supplied here.
    return PindahGdM().valuesOf(header, {{u"NoPindahGd"_s, number},
                                         {u"User"_s, userId},
                                         {u"TotAVG"_s, money(totAvg)},
                                         {u"TotJual"_s, money(totJual)}});
}

QString stockKey(const QString &item, const QString &warehouse)
{
    // Upper case makes codes that differ only in case share one stock. The separator keeps pairs
    // apart that would otherwise run together, such as item A1 in warehouse B and item A in
    // warehouse 1B.
    return item.toUpper() + u'\x1f' + warehouse.toUpper();
}

struct ItemStock {
    std::map<QString, double> stock;    // by stockKey, base units
    std::map<QString, double> minimum;  // by upper-case item code
};

// StockAkhir of every warehouse and StockMin of the lines' items.
ItemStock readItemStock(db::Connection &connection, const std::vector<PindahGudangLine> &lines)
{
    ItemStock out;
    QStringList names;
    QVariantMap values;
    QStringList seen;
    for (const PindahGudangLine &l : lines) {
        // Each item is asked for once, whatever its case: lines for A1, a1 and B2 give the list
        // :b0, :b1.
        if (seen.contains(l.KodeBrg, Qt::CaseInsensitive))
            continue;
        seen << l.KodeBrg;
        const QString name = u"b"_s + QString::number(names.size());
        names << u':' + name;
        values.insert(name, l.KodeBrg);
    }
    // An empty IN () is not valid SQL.
    if (names.isEmpty())
        return out;
    const QString in = u" IN ("_s + names.join(u", "_s) + u')';
    db::Query stock(connection, u"SELECT KodeBrg, KodeGd, IFNULL(StockAkhir, 0) AS StockAkhir FROM tm_stockbrg"
                                u" WHERE KodeBrg"_s + in);
    db::Query minimum(connection, u"SELECT KodeBrg, IFNULL(StockMin, 0) AS StockMin FROM tm_barang WHERE KodeBrg"_s + in);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        stock.bind(it.key(), it.value());
        minimum.bind(it.key(), it.value());
    }
    // An item or warehouse without a row gets no entry; savePindahGudang counts it as 0.
    stock.open();
    for (stock.first(); !stock.eof(); stock.next())
        out.stock[stockKey(stock.field(u"KodeBrg"_s).asString(), stock.field(u"KodeGd"_s).asString())] =
            stock.field(u"StockAkhir"_s).asFloat();
    minimum.open();
    for (minimum.first(); !minimum.eof(); minimum.next())
        out.minimum[minimum.field(u"KodeBrg"_s).asString().toUpper()] = minimum.field(u"StockMin"_s).asFloat();
    return out;
}

} // namespace

// Columns given by type instead of a member are not held in PindahGudangHeader: headerValues
// supplies User and the two totals, and TglBatal is never written.
VELMORA_RECORD_TABLE(PindahGdM, PindahGudangHeader, u"tr_pindahgd_m"_s, {
    {u"NoPindahGd"_s, &Row::NoPindahGd, 11, Column::Key},
    {u"TglPindahGd"_s, &Row::TglPindahGd},
    {u"KodeGDAsal"_s, &Row::KodeGDAsal, 15},
    {u"KodeGDTujuan"_s, &Row::KodeGDTujuan, 15},
    {u"Keterangan"_s, &Row::Keterangan, 200},
    {u"User"_s, FieldType::String, 30},
    {u"TotAVG"_s, FieldType::Currency},
    {u"TotJual"_s, FieldType::Currency},
    {u"TglBatal"_s, FieldType::DateTime, 0, Column::ReadOnly},
});

const db::RecordTable<PindahGudangLine> &PindahGdD()
{
    using db::Column;
    using db::FieldType;
    using L = PindahGudangLine;
    // The factor is stored whole; the selling price is empty until priced
    // or typed; the totals follow from the line.
    db::MappedColumn<L> konv(u"Konv"_s, FieldType::Integer);
    konv.get = [](const L &l) { return QVariant(qint64(l.Konv)); };
    konv.set = [](L &l, const QVariant &v) { l.Konv = db::values::toFloat(v); };
    db::MappedColumn<L> hargaJual(u"HargaJual"_s, FieldType::Currency);
    // An unset price is written as 0, while a null that is read leaves the price unset, so code
    // that loads lines has to settle that case itself.
    hargaJual.get = [](const L &l) { return money(l.HargaJual.value_or(db::Currency())); };
    hargaJual.set = [](L &l, const QVariant &v) {
        l.HargaJual = v.isNull() ? std::nullopt : std::optional(db::values::toCurrency(v));
    };
    db::MappedColumn<L> totalAvg(u"TotalAVG"_s, FieldType::Currency);
    // The totals have no setter: a stored total is not read into the line but worked out again
    // from price, quantity and factor.
    totalAvg.get = [](const L &l) { return money(l.totalAvg()); };
    db::MappedColumn<L> totalJual(u"TotalJual"_s, FieldType::Currency);
    totalJual.get = [](const L &l) { return money(l.totalJual()); };
    // Built on the first call and shared from then on. NamaBrg is for display only and comes from
    // the join in storedPindahGudangLines, not from tr_pindahgd_d.
    static const db::RecordTable<PindahGudangLine> t(u"tr_pindahgd_d"_s, {
        {u"NoPindahGd"_s, FieldType::String, 11, Column::Key},
        {u"ItemDet"_s, &L::ItemDet, 0, Column::Key},
        {u"KodeBrg"_s, &L::KodeBrg, 20},
        {u"KodeGdAsal"_s, &L::KodeGdAsal, 5},
        {u"KodeGdTujuan"_s, &L::KodeGdTujuan, 5},
        {u"Jumlah"_s, &L::Jumlah},
        {u"Satuan"_s, &L::Satuan, 10},
        std::move(konv),
        {u"HargaAVG"_s, &L::HargaAVG},
        std::move(hargaJual),
        std::move(totalAvg),
        std::move(totalJual),
        {u"NamaBrg"_s, &L::NamaBrg, 0, Column::Display},
    });
    return t;
}
VELMORA_TABLE(PindahGdD);

db::Currency PindahGudangLine::totalAvg() const
{
    // The price is per base unit, so the quantity is converted first: 3 BOX of 12 at 1,000 is 36
    // times 1,000, or 36,000.
    return HargaAVG * (Jumlah * factor(Konv));
}

db::Currency PindahGudangLine::totalJual() const
{
    // A selling price that is not set counts as 0.
    return HargaJual.value_or(db::Currency()) * (Jumlah * factor(Konv));
}

LinePrice transferPrice(const QString &pcWarehouse, db::Currency hargaAvg, db::Currency hargaAvgProd)
{
    // With an average of 900 and a production average of 1,000, the main warehouse gets 900 and
    // any other gets 1,000, both without a selling price.
    if (pcWarehouse == kGudangUtama)
        return {hargaAvg, std::nullopt};
    if (hargaAvgProd > db::Currency())
        return {hargaAvgProd, std::nullopt};
    // Without a production average above 0, the normal average serves as both cost and selling
    // price.
    return {hargaAvg, hargaAvg};
}

QString postTransferLine(PindahGudangLine &line, const QString &headerAsal, bool jumlahGiven)
{
    // Only the production warehouse needs a selling price of its own. The test is for a missing
    // price, so an entered 0 passes.
    if (!line.HargaJual && headerAsal == kGudangProduksi)
        return u"Harga Jual Tidak Boleh Blank !"_s;
    // For every other source the average price replaces whatever selling price the line had, typed
    // or not.
    if (headerAsal != kGudangProduksi)
        line.HargaJual = line.HargaAVG;
    // Checked last, so the line's price may already have changed when this refuses it. The form
    // writes the line back only after an empty answer.
    if (!jumlahGiven || line.Jumlah < 0)
        return u"Jumlah Tidak Boleh Blank/ Kurang dari 0 !"_s;
    return {};
}

QString nextTransferNumber(db::Connection &connection, const QDate &date)
{
    // Empty when no number can be given for this date; insertTransferHeader reports that as used
    // up.
    return app::nextDayNumber(connection, u"tr_pindahgd_m"_s, u"NoPindahGd"_s, date, 4).value_or(QString());
}

QString insertTransferHeader(db::Connection &connection, const PindahGudangHeader &header, QString candidate,
                             const QString &userId, db::Currency totAvg, db::Currency totJual)
{
    const QString prefix = header.TglPindahGd.toString(u"yyMMdd"_s);
    const auto spent = [&] {
        return TransferNumberError(u"Nomor Mutasi Gudang Tanggal "_s + header.TglPindahGd.toString(u"dd/MM/yyyy"_s)
                                    + u" Sudah Habis, Data Tidak Dapat Disimpan ..!"_s);
    };
    // Tries the candidate and, while another transfer holds it, moves on to the next. It ends by
    // returning the number that was stored or by throwing.
    for (int attempt = 0;; ++attempt) {
        if (candidate.isEmpty())
            throw spent();
        try {
            PindahGdM().insert(connection, headerValues(header, candidate, userId, totAvg, totJual));
            return candidate;
        } catch (const db::Error &e) {
            // Only a taken number is worth another try. MySQL undoes just the failed statement, so
            // the surrounding transaction can go on.
            if (e.code() != kDuplicateKey)
                throw;
            if (attempt + 1 >= kRetries + 1)
                throw TransferNumberError(u"Nomor Mutasi Gudang "_s + candidate
                                                   + u" Sudah Dipakai Transaksi Lain, Silakan Simpan Ulang ..!"_s);
        }
        // Another PC stored this number meanwhile: the next one of the date.
        const int next = candidate.mid(6).toInt() + 1;
        // The first six characters are the date, the last four the counter: 0009 is followed by
        // 0010. After 9999 the candidate becomes empty, and the next turn reports the date as used
        // up.
        candidate = next > 9999 ? QString() : prefix + QString::number(next).rightJustified(4, u'0');
    }
}

StockSaveResult savePindahGudang(db::Connection &connection, PindahGudangHeader &header,
                                 std::vector<PindahGudangLine> lines, const PindahGudangSettings &settings,
                                 const Confirm &confirm, app::DrawnNumber *kept)
{
    StockSaveResult result;
    // The lines come in by value and are changed freely below, but the header belongs to the
    // caller and receives the final number.
    header.NoPindahGd = header.NoPindahGd.trimmed();
    // A new transfer gets its number during the save; an edited one cannot be identified without
    // it.
    if (settings.editMode && header.NoPindahGd.isEmpty()) {
        result.message = u"Pengisian Data Tidak Lengkap* ..!"_s;
        result.focus = StockSaveResult::Focus::Number;
        return result;
    }
    const QString sameWarehouse = u"Kode gudang asal, tidak boleh sama dengan kode gudang tujuan ..!"_s;
    if (header.KodeGDAsal == header.KodeGDTujuan) {
        result.message = sameWarehouse;
        return result;
    }
    if (lines.empty()) {
        result.message = u"Rincian Barang Belum Diisi, Proses Simpan Tidak Dapat Dilanjutkan ..!"_s;
        result.focus = StockSaveResult::Focus::Grid;
        return result;
    }
    for (const PindahGudangLine &l : lines) {
        // A line without a warehouse would move stock from or to warehouse "".
        if (l.KodeGdAsal.trimmed().isEmpty() || l.KodeGdTujuan.trimmed().isEmpty()) {
            result.message = (l.KodeGdAsal.trimmed().isEmpty() ? u"Kode Gudang Asal"_s : u"Kode Gudang Tujuan"_s)
                             + u" Barang : "_s + l.KodeBrg + u" Belum Diisi ..!"_s;
            result.focus = StockSaveResult::Focus::Warehouse;
            return result;
        }
        // The header check above is not enough, because each line carries its own pair of
        // warehouses and the stock moves by those.
        if (l.KodeGdAsal == l.KodeGdTujuan) {
            result.message = sameWarehouse;
            return result;
        }
    }

    app::DrawnNumber local;
    // Without a number holder from the caller, the drawn number lasts only for this call, deadlock
    // reruns included.
    app::DrawnNumber &drawn = kept ? *kept : local;
    StoredDocument storedDoc;
    // A result from this step ends the save before anything is written; otherwise storedDoc says
    // whether the document exists and on which date.
    if (auto before = beforeStockSave(
            connection, kPindahGudangAt, settings.editMode, drawn,
            [](const QString &n) { return u"Mutasi gudang no. "_s + n; }, header.NoPindahGd, confirm, storedDoc))
        return *before;
    const bool stored = storedDoc.found;
    const QDate oldDate = storedDoc.date;

    db::Currency totAvg, totJual;
    for (PindahGudangLine &l : lines) {
        // Replacing a factor of 0 once, before the transaction, makes the totals, the stock
        // figures and the stored lines use the same value.
        l.Konv = factor(l.Konv);
        totAvg += l.totalAvg();
        totJual += l.totalJual();
    }

    // A deadlock runs the transaction again, with the number of its first
    // run; so does the user after an outcome that was not known (see
    // app::DrawnNumber).
    StockSaveResult saved = db::retryDeadlocks([&] {
        // Every run starts from a fresh copy, so warnings collected before a deadlock are not
        // shown twice.
        StockSaveResult run = result;
        db::Transaction tx(connection);
        QStringList items;
        for (const PindahGudangLine &l : lines)
            items << l.KodeBrg;
        app::SharedRows::Stored storedRows;
        // Only an edited document can have rows of its own to lock.
        if (settings.editMode)
            storedRows = {u"tr_pindahgd_m"_s, u"tr_pindahgd_d"_s, u"NoPindahGd"_s, header.NoPindahGd};
        // Takes both the new and the previous date, since an edit can move the document to another
        // day.
        lockStockDocument(connection, items, storedRows, header.TglPindahGd, oldDate);

        QString number = header.NoPindahGd;
        if (!settings.editMode) {
            try {
                // take draws a number only when none is held from an earlier run.
                number = insertTransferHeader(
                    connection, header, drawn.take([&] { return nextTransferNumber(connection, header.TglPindahGd); }),
                    settings.userId, totAvg, totJual);
                // Keeps the number that was really stored, which may be later than the one drawn
                // if others were taken.
                drawn.keep(number);
            } catch (const TransferNumberError &e) {
                // Returning here skips the commit, so nothing of this run is saved.
                run.outcome = StockSaveResult::Refused;
                run.message = e.message();
                return run;
            }
            writeAudit(u"Transaksi Buat Baru Pindah Gudang (NoPindah="_s + number + u")"_s);
        } else if (!stored) {
            // An edited number that is not stored yet is created as it was typed. If it turns out
            // to be taken, the error goes to the caller and no other number is tried.
            PindahGdM().insert(connection, headerValues(header, number, settings.userId, totAvg, totJual));
            writeAudit(u"Transaksi Buat Baru Pindah Gudang (User: "_s + settings.userId + u", NoPindah="_s + number + u")"_s);
        } else {
            PindahGdM().update(connection, headerValues(header, number, settings.userId, totAvg, totJual));
            writeAudit(u"Transaksi Update Pindah Gudang (User: "_s + settings.userId + u", NoPindah="_s + number + u")"_s);
        }
        header.NoPindahGd = number;

        // A new transfer has no lines to clear; a delete of none would lock
        // the gap after the day's last number, where every other PC's new
        // transfer inserts its lines too.
        if (stored) {
            db::Query clear(connection, u"DELETE FROM tr_pindahgd_d WHERE NoPindahGd = :no"_s);
            clear.bind(u"no"_s, number);
            clear.exec();
        }

        // The stock and minimum of the lines' items, read once; the lines then
        // move it in the order they are stored, as the database does.
        const ItemStock before = readItemStock(connection, lines);
        // A working copy that is reduced line by line, so a later line of the same item sees what
        // the earlier ones took. With 10 in stock, a minimum of 5 and two lines of 3, the first
        // leaves 7 and the second leaves 4, which brings the warning.
        std::map<QString, double> stock = before.stock;
        QStringList inserts;
        int n = 0;
        for (PindahGudangLine &line : lines) {
            // Lines are numbered 1, 2, 3 in the order given, which closes gaps left by deleted
            // lines.
            line.ItemDet = ++n;
            // Stock is counted in base units, whatever unit the line uses.
            const double quantity = line.Jumlah * line.Konv;
            const QString from = stockKey(line.KodeBrg, line.KodeGdAsal);
            const double left = stock[from] - quantity;
            stock[from] = left;
            // The target gains at once, so a later line that takes the same item from that
            // warehouse finds it there.
            stock[stockKey(line.KodeBrg, line.KodeGdTujuan)] += quantity;
            const auto minimum = before.minimum.find(line.KodeBrg.toUpper());
            // An item without a minimum never brings the warning, as the remainder cannot be both
            // 0 or more and below 0.
            const double stockMin = minimum == before.minimum.end() ? 0.0 : minimum->second;
            if (left >= 0 && left < stockMin) {
                const QString warning = u"Stock Kode Barang : "_s + line.KodeBrg + u", Di Gudang : "_s + line.KodeGdAsal
                                        + u", sudah atau kurang dari minimal!"_s;
                // The text names only item and warehouse, so several lines of the same pair give
                // one warning.
                if (!run.warnings.contains(warning))
                    run.warnings << warning;
            }
            const auto lv = PindahGdD().valuesOf(line, {{u"NoPindahGd"_s, number}});
            inserts << PindahGdD().insertSql(connection, lv);
        }
        // One batch: each line's trigger posts its two ledger rows.
        connection.exec(inserts.join(u";\n"_s));
        // Comes after the inserts because it reads the stored lines.
        refreshTotals(connection, number);
        // The procedure is given only the number, so header, lines and totals must be in place
        // before it is called.
        callProcedure(connection, u"CALL SimpanJurnal_MutasiGD(:no)"_s, number);
        tx.commit();

        // Set only after the commit: if that throws, the caller never sees a saved result.
        run.outcome = StockSaveResult::Saved;
        run.number = number;
        run.isNew = !stored;
        return run;
    });
    // After a refusal or an exception the number stays held, so that saving again uses it instead
    // of drawing another.
    if (saved.outcome == StockSaveResult::Saved)
        drawn.forget();
    return saved;
}

StockDeleteResult deletePindahGudang(db::Connection &connection, const QString &number, int itemDet,
                                     const Confirm &confirm)
{
    StockDeleteResult result;
    bool found = false;
    // Read before anything is removed, because the posting check and the journal removal both need
    // the date.
    const QDate date = storedDate(connection, number, found);
    db::Query count(connection, u"SELECT COUNT(*) AS n FROM tr_pindahgd_d WHERE NoPindahGd = :no"_s);
    count.bind(u"no"_s, number);
    count.open();
    // The header goes only when no lines are left. A transfer with two lines therefore takes three
    // calls: one for each line and one for the header.
    const bool whole = count.field(u"n"_s).asInteger() == 0;
    const QString question = whole ? u"Yakin Hapus Transaksi Mutasi Gudang, No Mutasi : '"_s + number + u"'..?"_s
                                   : u"Yakin Hapus Detil Mutasi Gudang, No Mutasi : '"_s + number + u"', No Item : '"_s
                                         + QString::number(itemDet) + u"'..?"_s;
    // The question comes before the transaction starts, so no locks are held while the user
    // decides. A number with neither lines nor header leaves nothing to delete.
    if (!confirm(question) || (whole && !found))
        return result;

    db::Transaction tx(connection);
    // Its result is not used, so only an exception can stop the delete. It must stand before the
    // first removal.
    app::cekTglPosting(connection, date);
    if (whole) {
        PindahGdM().remove(connection, {number});
        // The header row is already gone, so the date read earlier is passed along.
        callProcedure(connection, u"CALL DeleteJurnal_MutasiGD(:no, :tgl)"_s, number, date);
    } else {
        PindahGdD().remove(connection, {number, itemDet});
        // The remaining lines give the new totals, and the journal is then saved again for what is
        // left. The lines keep their numbers until the next full save.
        refreshTotals(connection, number);
        callProcedure(connection, u"CALL SimpanJurnal_MutasiGD(:no)"_s, number);
    }
    tx.commit();
    result.outcome = StockDeleteResult::Deleted;
    result.headerDeleted = whole;
    return result;
}

std::vector<PindahGudangLine> storedPindahGudangLines(db::Connection &connection, const QString &number)
{
    // The left join keeps a line whose item is no longer in tm_barang, just without a name.
    db::Query q(connection, u"SELECT d.*, b.NamaBrg FROM tr_pindahgd_d d LEFT JOIN tm_barang b ON b.KodeBrg = d.KodeBrg"
                            u" WHERE d.NoPindahGd = :no ORDER BY d.ItemDet"_s);
    q.bind(u"no"_s, number);
    q.open();
    std::vector<PindahGudangLine> lines = PindahGdD().readAll(q);
    for (PindahGudangLine &l : lines) {
        // The same rule as in the save, so a loaded line shows the factor its totals are worked
        // out with.
        l.Konv = factor(l.Konv);
        // A stored line has its price, 0 when none was stored.
        if (!l.HargaJual)
            l.HargaJual = db::Currency();
    }
    return lines;
}

} // namespace inventory
