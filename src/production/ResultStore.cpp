/*
 * Reads, saves and deletes production results in tr_hasilproduksi_m and tr_hasilproduksi_d, and
 * has the journal follow through two stored procedures. A save runs checkResult() and then, under
 * app::saveNumbered(), saveOnce(), which locks the items, settles the number, writes header and
 * lines, judges the stock and calls the journal. The deletes first ask whether the journal is
 * posted, then remove rows and adjust the journal in one transaction. Saves and deletes check the
 * period of the result's date as the last step before the commit, so a closed period stops changes
 * that are written but not yet final.
 */
#include "production/ResultStore.h"

#include "app/DocumentQuestions.h"
#include "app/SharedRows.h"
#include "app/Umum.h"
#include "ledger/JournalWriter.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/PostedReads.h"
#include "platform/db/Query.h"
#include "platform/db/RecordTableDescription.h"
#include "platform/db/TableRegistry.h"
#include "platform/db/Transaction.h"
#include "trade/LineStock.h"

#include <algorithm>
#include <memory>
#include <set>

using namespace Qt::StringLiterals;

namespace production {

VELMORA_RECORD_TABLE(HasilProduksiM, ResultHeader, u"tr_hasilproduksi_m"_s, {
    {u"TransProd"_s, &Row::TransProd, 5, Column::Key},
    {u"NoProduksi"_s, &Row::NoProduksi, 25, Column::Key},
    {u"TglProduksi"_s, &Row::TglProduksi},
    {u"KodeMaster"_s, &Row::KodeMaster, 15},
    {u"KodeProduk"_s, &Row::KodeProduk, 15},
    {u"NamaProduk"_s, &Row::NamaProduk, 40},
    {u"Nilai"_s, &Row::Nilai},
    {u"JmlProsesProduksi"_s, FieldType::Currency, &Row::JmlProsesProduksi},
    {u"JmlProduksi"_s, FieldType::Currency, &Row::JmlProduksi},
    {u"hslProduksi"_s, FieldType::Currency, &Row::hslProduksi},
    {u"nilaiselisih"_s, FieldType::Currency, &Row::nilaiselisih},
    {u"tukang"_s, &Row::tukang, 50},
    {u"kodegol"_s, &Row::kodegol, 10},
    {u"JenisProduksi"_s, &Row::JenisProduksi, 5},
    {u"Keterangan"_s, &Row::Keterangan, 100},
    {u"satuan"_s, &Row::satuan, 10},
    {u"KodeGD"_s, &Row::KodeGD, 10},
    {u"BeratBrg"_s, FieldType::Currency, &Row::BeratBrg},
    {u"TotalBerat"_s, FieldType::Currency, &Row::TotalBerat},
});

// TransProd and NoProduksi have no member in ResultLine, so the save passes them to valuesOf() and
// a loaded line does not carry them.
VELMORA_RECORD_TABLE(HasilProduksiD, ResultLine, u"tr_hasilproduksi_d"_s, {
    {u"TransProd"_s, FieldType::String, 5, Column::Key},
    {u"NoProduksi"_s, FieldType::String, 20, Column::Key},
    {u"ItemBrg"_s, &Row::ItemBrg, 0, Column::Key},
    {u"KodeProduk"_s, &Row::KodeProduk, 15},
    {u"KodeBrg"_s, &Row::KodeBrg, 20},
    {u"NamaBrg"_s, &Row::NamaBrg, 50},
    {u"Satuan"_s, &Row::Satuan, 10},
    {u"KodeGd"_s, &Row::KodeGd, 10},
    {u"Harga"_s, &Row::Harga},
    {u"Konv"_s, FieldType::Currency, &Row::Konv},
    {u"Disc"_s, &Row::Disc},
    {u"DiscPersen"_s, FieldType::Currency, &Row::DiscPersen},
    {u"Total"_s, &Row::Total},
    {u"JmlSebelum"_s, FieldType::Currency, &Row::JmlSebelum},
    {u"Jml"_s, FieldType::Currency, &Row::Jml},
    // The form's working field beside the stored ones.
    {u"JenisBrg"_s, &Row::JenisBrg, 0, Column::Display},
});

// Takes the recipe's header, then its materials with the item table's present average cost. The
// left joins keep a recipe or material whose item is missing from tm_barang; its name and cost are
// then null in the row.
std::optional<RecipeForResult> readRecipeForResult(db::Connection &connection, const QString &kodeMaster)
{
    db::Query head(connection, u"select m.KodeProduk, m.Jml, b.NamaBrg, b.KodeGol from tm_produk_m m"
                               u" left join tm_barang b on b.KodeBrg=m.KodeProduk where m.KodeMaster=:kode"_s);
    head.bind(u"kode"_s, kodeMaster);
    head.open();
    if (head.isEmpty())
        return std::nullopt;
    static const db::Mapping<RecipeForResult> recipe({
        {u"KodeProduk"_s, &RecipeForResult::KodeProduk},
        {u"NamaBrg"_s, &RecipeForResult::NamaProduk},
        {u"KodeGol"_s, &RecipeForResult::KodeGol},
        {u"Jml"_s, &RecipeForResult::perBatch},
    });
    using M = RecipeMaterial;
    static const db::Mapping<RecipeMaterial> material({
        {u"ItemBrg"_s, &M::ItemBrg},
        {u"KodeBrg"_s, &M::KodeBrg},
        {u"NamaBrg"_s, &M::NamaBrg},
        {u"Satuan"_s, &M::Satuan},
        {u"JenisBrg"_s, &M::JenisBrg},
        {u"Jml"_s, &M::Jml},
        {u"Konv"_s, &M::Konv},
        {u"HargaAvg"_s, &M::HargaAvg},
    });
    RecipeForResult r = recipe.read(head);
    // A line without a factor counts one base unit.
    db::Query q(connection, u"select d.ItemBrg, d.KodeBrg, d.Satuan, d.Jml, coalesce(d.Konv, 1) as Konv, b.NamaBrg,"
                            u" b.JenisBrg, b.HargaAvg"
                            u" from tm_produk_d d left join tm_barang b on b.KodeBrg=d.KodeBrg"
                            u" where d.KodeProduk=:kode order by d.ItemBrg"_s);
    q.bind(u"kode"_s, kodeMaster);
    q.open();
    r.materials = material.readAll(q);
    return r;
}

// Counts within the day and within code HP, with four digits; an empty result means the day has no
// number left, which the save turns into its refusal.
std::optional<QString> nextNumber(db::Connection &connection, const QDate &date)
{
    return app::nextDayNumber(connection, u"tr_hasilproduksi_m"_s, u"NoProduksi"_s, date, 4, u"TransProd=:code"_s,
                              {{u"code"_s, kResultCode}});
}

namespace {

using SaveResult = app::DocumentSaveResult;
using DeleteResult = app::DocumentDeleteResult;
using Focus = SaveResult::Focus;

// The procedure gets only the number, so the header and lines have to be written before this call
// and on the same connection.
void callJournal(db::Connection &c, const QString &number)
{
    db::Query q(c, u"CALL SimpanJurnal_Produksi(:no)"_s);
    q.bind(u"no"_s, number);
    q.exec();
}

void deleteJournal(db::Connection &c, const QString &number, const QDate &date)
{
    db::Query q(c, u"CALL DeleteJurnal_Produksi(:no, :tgl)"_s);
    q.bind(u"no"_s, number);
    q.bind(u"tgl"_s, date.toString(u"yyyy-MM-dd"_s));
    q.exec();
}

// One attempt at saving, which app::saveNumbered() can run again. A new result gets its number
// here; an edited one is updated when its header is found and inserted under its number when it is
// not. Declined and refused attempts return without a commit.
SaveResult saveOnce(db::Connection &connection, ProductionResult &result, const ResultSettings &settings,
                    const app::Confirm &confirm, app::DrawnNumber &drawn)
{
    ResultHeader &h = result.header;
    std::optional<ResultHeader> stored;
    if (settings.editMode) {
        ResultHeader s;
        if (HasilProduksiM().load(connection, {kResultCode, h.NoProduksi}, s))
            stored = s;
    }
    // Asked before the transaction begins, so no item rows are locked while the user decides.
    if (!confirm(app::saveQuestion(settings.editMode, stored.has_value(), h.NoProduksi))) {
        SaveResult r;
        r.outcome = SaveResult::Declined;
        return r;
    }

    db::Transaction tx(connection);
    // The items first, in key order, as every document's save takes them:
    // the materials, the finished item, and those of the stored result.
    app::SharedRows shared;
    for (const ResultLine &l : result.lines())
        shared.items << l.KodeBrg;
    shared.items << h.KodeProduk;
    if (stored) {
        shared.items << stored->KodeProduk;
        shared.stored = {u"tr_hasilproduksi_m"_s, u"tr_hasilproduksi_d"_s, u"NoProduksi"_s, h.NoProduksi};
    }
    app::lockShared(connection, shared);
    if (!settings.editMode) {
        // Drawn after the items are locked and inside the transaction. Four digits end at 9999,
        // the limit the message names.
        const std::optional<QString> number = drawn.tryTake([&] { return nextNumber(connection, h.TglProduksi); });
        if (!number)
            return SaveResult::refused(app::dayFullMessage(u"No Produksi"_s, h.TglProduksi, 9999));
        h.NoProduksi = *number;
    }
    h.TransProd = kResultCode;
    h.JenisProduksi = kResultKind;
    // The header takes the warehouse of the settings passed in, also on an edit; the lines keep
    // their own KodeGd.
    h.KodeGD = settings.kodeGD;
    result.recompute();
    // The line numbers the stored result holds, read once.
    const std::set<qint64> storedItems =
        stored ? HasilProduksiD().lineNumbers(connection, {kResultCode, h.NoProduksi}) : std::set<qint64>{};
    // The header, the lines with their audit rows and each line's stock
    // read go to the server together with the journal's call, one round
    // trip for all of them; the reads are judged in line order after it.
    connection.post(HasilProduksiM().writeSql(connection, HasilProduksiM().valuesOf(h), stored.has_value()));
    db::PostedReads stockReads;
    int n = 0;
    for (const ResultLine &line : result.lines()) {
        ++n;
        ResultLine l = line;
        l.KodeProduk = h.KodeProduk;
        // The position replaces ItemBrg: lines held as 1 and 3 are stored as 1 and 2, so the
        // numbers run without gaps.
        const auto values = HasilProduksiD().valuesOf(
            l, {{u"TransProd"_s, kResultCode}, {u"NoProduksi"_s, h.NoProduksi}, {u"ItemBrg"_s, n}});
        const bool update = storedItems.count(n) > 0;
        app::PostUserLog(update ? u"Transaksi Update Proses Produksi (NoJual="_s + h.NoProduksi + u")"_s
                                : u"Transaksi Proses Produksi Baru (NoJual="_s + h.NoProduksi + u")"_s);
        connection.post(HasilProduksiD().writeSql(connection, values, update));
        // Either every line adds a read or none does, so a read's index is also its line's index.
        // With stockMinus set, nothing is read and no shortage can refuse the save.
        if (!settings.stockMinus)
            stockReads.add(trade::postLineStock(connection, l.KodeBrg, l.KodeGd));
    }
    if (const int i = stockReads.first(connection, [](db::Query &read) { return trade::lineStock(read).shortage(); }); i >= 0) {
        const ResultLine &l = result.lines()[size_t(i)];
        // The header and lines are already written at this point, so they are taken back before
        // the refusal is returned.
        tx.rollback();
        return SaveResult::refused(u"Stock Kode Barang : "_s + l.KodeBrg + u", Di Gudang : "_s + l.KodeGd
                                   + u", Tidak Mencukupi ..!"_s);
    }
    // Lines stored under numbers beyond the new count were removed from the result.
    if (stored)
        HasilProduksiD().removeLinesAfter(connection, {kResultCode, h.NoProduksi}, n);
    // Comes after the surplus lines are gone, so the procedure finds the final rows.
    callJournal(connection, h.NoProduksi);
    // A closed period refuses the result's date, and a stored result's old date.
    app::cekTglPosting(connection, h.TglProduksi);
    // Moving a result from 31 January to 1 February touches both months, so both dates are
    // checked; an unchanged date is checked once.
    if (stored && stored->TglProduksi.isValid() && stored->TglProduksi != h.TglProduksi)
        app::cekTglPosting(connection, stored->TglProduksi);
    tx.commit();
    return SaveResult::saved(h.NoProduksi, !stored);
}

} // namespace

// Checks without touching the database and stops at the first problem, from the warehouse through
// the header to the lines. Saved with an empty number stands for a result that may go on; nothing
// has been stored then.
SaveResult checkResult(const ProductionResult &result, const ResultSettings &settings)
{
    const ResultHeader &h = result.header;
    if (settings.kodeGD.trimmed().compare(u"GD"_s, Qt::CaseInsensitive) == 0)
        // Which PC produces is its settings file's choice: say where it is made.
        return SaveResult::invalid(u"Gudang Penjualan Tidak Bisa Melakukan Produksi!\nGudang PC ini : "_s
                                       + settings.kodeGD.trimmed() + u" (KodeGD di configuration.ini),"_s
                                       + u" produksi dari PC dengan gudang produksi ..!"_s,
                                   Focus::None);
    if (settings.kodeGD.trimmed().isEmpty())
        return SaveResult::invalid(u"Gudang PC Ini Belum Diisi, Tidak Bisa Melakukan Produksi ..!"_s, Focus::None);
    if (settings.editMode && h.NoProduksi.trimmed().isEmpty())
        return SaveResult::invalid(u"Edit Produksi, Harus Ada No Produksi yg diedit* ..!"_s, Focus::Number);
    if (h.KodeProduk.trimmed().isEmpty())
        return SaveResult::invalidField(u"Kode Produksi Kosong"_s, u"KodeProduk"_s);
    if (!(h.JmlProduksi > 0))
        return SaveResult::invalidField(u"Hasil Produksi masih kosong, mohon di isi !!!."_s, u"JmlProduksi"_s);
    if (result.lines().empty())
        return SaveResult::invalid(u"Rincian Barang Belum Diisi, Proses Simpan Tidak Dapat Dilanjutkan ..!"_s,
                                   Focus::Grid);
    for (size_t i = 0; i < result.lines().size(); ++i) {
        const ResultLine &l = result.lines()[i];
        if (!(l.Jml > 0) || l.Harga < db::Currency()) {
            SaveResult r = SaveResult::invalid(u"Jumlah dan Harga Kode Barang : "_s + l.KodeBrg
                                                   + u" Di Hasil Produksi Tidak Boleh Kosong atau Negatif ..!"_s,
                                               Focus::Grid);
            r.line = int(i);
            return r;
        }
    }
    return SaveResult::saved({}, false);
}

// Gives app::saveNumbered() what it needs around saveOnce(): whether a number exists, how to show
// it and what to say when it is taken. An invalid result comes back before any question is put or
// number drawn.
SaveResult saveResult(db::Connection &connection, ProductionResult &result, const ResultSettings &settings,
                      const app::Confirm &confirm, app::DrawnNumber *kept)
{
    const SaveResult checked = checkResult(result, settings);
    if (checked.outcome != SaveResult::Saved)
        return checked;
    // saveOnce() overwrites NoProduksi on a new result, so the entered value is remembered and put
    // back before each run.
    const QString typed = result.header.NoProduksi;
    return app::saveNumbered(
        {!settings.editMode, kept, &result.header.NoProduksi,
         [&](const QString &n) { return HasilProduksiM().exists(connection, {kResultCode, n}); },
         [](const QString &n) { return u"No Produksi : "_s + kResultCode + u" "_s + n; },
         app::numberTakenMessage(u"No Produksi"_s, result.header.TglProduksi)},
        confirm, [&](const app::Confirm &ask, app::DrawnNumber &drawn) {
            // A run that stored nothing leaves no drawn number behind.
            result.header.NoProduksi = typed;
            return saveOnce(connection, result, settings, ask, drawn);
        });
}

// Returns false with `result` untouched when the header does not exist. Otherwise setStored()
// recomputes, so Nilai, hslProduksi and the loss come from the loaded lines, not from the stored
// header.
bool loadResult(db::Connection &connection, const QString &number, ProductionResult &result)
{
    ResultHeader h;
    if (!HasilProduksiM().load(connection, {kResultCode, number}, h))
        return false;
    result.setStored(h, HasilProduksiD().loadAll(connection, {kResultCode, number}));
    return true;
}

namespace {

// The posted check before any delete: the refusal, or empty.
QString postedRefusal(db::Connection &connection, const QString &number)
{
    if (ledger::JournalWriter(connection).isPosted(kResultCode, number))
        return ledger::JournalWriter::postedDeleteMessage(u"No Produksi : "_s, kResultCode, number);
    return {};
}

DeleteResult deleteRefused(const QString &message)
{
    return DeleteResult::refused(message);
}

QString shownNumber(const QString &number)
{
    return kResultCode + u"-"_s + number;
}

} // namespace

// Deletes one line by its stored number. A result without lines has nothing to match, so its
// header is deleted instead and `item` is not looked at. Removing the last line therefore leaves
// an empty header, which a further call removes.
DeleteResult deleteResultLine(db::Connection &connection, const QString &number, int item,
                              const app::Confirm &confirm)
{
    if (const QString posted = postedRefusal(connection, number); !posted.isEmpty())
        return deleteRefused(posted);
    DeleteResult result;
    db::Transaction tx(connection);
    ProductionResult stored;
    if (!loadResult(connection, number, stored))
        return result;
    const QDate date = stored.header.TglProduksi;
    const std::vector<ResultLine> &lines = stored.lines();
    if (lines.empty()) {
        if (!confirm(u"Yakin Hapus Transaksi Hasil Produksi, No Produksi : "_s + shownNumber(number) + u"..?"_s))
            return result;
        app::WriteUserLog(u"Transaksi Hapus Hasil Produksi (NoJual="_s + number + u")"_s);
        HasilProduksiM().remove(connection, {kResultCode, number});
        deleteJournal(connection, number, date);
        result.headerDeleted = true;
    } else {
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const ResultLine &l) { return l.ItemBrg == item; });
        if (line == lines.end())
            return result;
        if (!confirm(u"Yakin Hapus Detil Hasil Produksi, No Produksi : "_s + shownNumber(number) + u", No Item : "_s
                     + QString::number(item) + u"..?"_s))
            return result;
        app::WriteUserLog(u"Transaksi Hapus Detail Hasil Produksi (NoJual="_s + number + u", KodeBrg="_s
                          + line->KodeBrg + u")"_s);
        // The remaining lines keep their numbers until the next save closes the gap. With 1 and 3
        // left, saving two lines updates 1, inserts 2 and removes 3.
        HasilProduksiD().remove(connection, {kResultCode, number, item});
        // The stored figures follow the lines left.
        db::Query upd(connection,
                      u"update tr_hasilproduksi_m m set"
                      u" Nilai=(select coalesce(sum(Total),0) from tr_hasilproduksi_d d"
                      u" where d.TransProd=m.TransProd and d.NoProduksi=m.NoProduksi),"
                      u" hslProduksi=(select coalesce(sum(Jml),0) from tr_hasilproduksi_d d"
                      u" where d.TransProd=m.TransProd and d.NoProduksi=m.NoProduksi)"
                      u" where m.TransProd=:code and m.NoProduksi=:no"_s);
        // After the last line both sums find no rows; coalesce makes them 0 where sum alone would
        // give null.
        upd.bind(u"code"_s, kResultCode);
        upd.bind(u"no"_s, number);
        upd.exec();
        // The result still exists, so the saving procedure is called and not the deleting one, and
        // only after the header's sums are corrected.
        callJournal(connection, number);
    }
    app::cekTglPosting(connection, date);
    tx.commit();
    result.outcome = DeleteResult::Deleted;
    return result;
}

// Deletes the header and all its lines together. The question comes before the transaction and the
// header is looked up after it, so a result removed in the meantime ends the call without a
// deletion.
DeleteResult deleteResult(db::Connection &connection, const QString &number, const app::Confirm &confirm)
{
    if (const QString posted = postedRefusal(connection, number); !posted.isEmpty())
        return deleteRefused(posted);
    DeleteResult result;
    if (!confirm(u"Yakin Hapus Transaksi Hasil Produksi, No Produksi : "_s + shownNumber(number) + u"..?"_s))
        return result;
    db::Transaction tx(connection);
    ResultHeader h;
    // The header is read for its date too: the journal call and the period check need it after the
    // row is deleted.
    if (!HasilProduksiM().load(connection, {kResultCode, number}, h))
        return result;
    db::Query lines(connection, u"delete from tr_hasilproduksi_d where TransProd=:code and NoProduksi=:no"_s);
    lines.bind(u"code"_s, kResultCode);
    lines.bind(u"no"_s, number);
    lines.exec();
    app::WriteUserLog(u"Transaksi Hapus Hasil Produksi (NoJual="_s + number + u")"_s);
    HasilProduksiM().remove(connection, {kResultCode, number});
    deleteJournal(connection, number, h.TglProduksi);
    app::cekTglPosting(connection, h.TglProduksi);
    tx.commit();
    result.outcome = DeleteResult::Deleted;
    result.headerDeleted = true;
    return result;
}

} // namespace production
