/*
 * Prices recipe materials and moves recipes between memory and the tables tm_produk_m and
 * tm_produk_d. Two record tables map the structs to columns, and load, save and delete all go
 * through them, with plain SQL where a whole set of lines is counted, summed or removed. Saving
 * and deleting put their question through the caller's callback and write in one transaction,
 * keeping the header's Nilai equal to the sum of its lines. readItem and unitPrice stand apart:
 * they give the price and factor a line is filled with.
 */
#include "production/Recipe.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RecordTableDescription.h"
#include "platform/db/TableRegistry.h"
#include "platform/db/Transaction.h"
#include "platform/export/StrictMode.h"

#include <cmath>
#include <set>

using namespace Qt::StringLiterals;

namespace production {

// Disc is an amount per unit, not a percentage: 3 units at 1000 with Disc 50 give 3000 - 150 =
// 2850. deleteRecipeLine and the recipe list repeat this formula in SQL, so a change here must be
// made there too.
db::Currency RecipeLine::total() const
{
    return Harga * Jml - db::Currency::fromDouble(Disc) * Jml;
}

VELMORA_RECORD_TABLE(ProdukM, RecipeHeader, u"tm_produk_m"_s, {
    {u"KodeMaster"_s, &Row::KodeMaster, 15, Column::Key},
    {u"KodeProduk"_s, &Row::KodeProduk, 20},
    {u"KodeGol"_s, &Row::KodeGol, 10},
    {u"TglBuat"_s, &Row::TglBuat},
    {u"NamaProduk"_s, &Row::NamaProduk, 50},
    {u"Keterangan"_s, &Row::Keterangan, 60},
    {u"JenisProduksi"_s, &Row::JenisProduksi, 5},
    {u"Aktif"_s, &Row::Aktif, 2},
    {u"Jml"_s, FieldType::Currency, &Row::Jml},
    {u"Nilai"_s, &Row::Nilai},
});

// KodeProduk here is the recipe code, as wide as KodeMaster, and has no member in RecipeLine, so
// whoever stores a line must supply it. The key order, recipe code then line number, is the order
// in which remove is given its values.
VELMORA_RECORD_TABLE(ProdukD, RecipeLine, u"tm_produk_d"_s, {
    {u"KodeProduk"_s, FieldType::String, 15, Column::Key},
    {u"ItemBrg"_s, &Row::ItemBrg, 0, Column::Key},
    {u"KodeBrg"_s, &Row::KodeBrg, 20},
    {u"NamaBrg"_s, &Row::NamaBrg, 40},
    {u"KodeGd"_s, &Row::KodeGd, 10},
    {u"Harga"_s, &Row::Harga},
    {u"Disc"_s, FieldType::Currency, &Row::Disc},
    {u"Jml"_s, FieldType::Currency, &Row::Jml},
    {u"Satuan"_s, &Row::Satuan, 15},
    {u"Konv"_s, FieldType::Currency, &Row::Konv},
});

QStringList ItemUnits::units() const
{
    // The base unit comes first and is listed even when blank; blank larger units are left out.
    // PCS with BOX and two blanks gives PCS, BOX.
    QStringList all{Satuan};
    for (const QString &u : {Satuan1, Satuan2, Satuan3})
        if (!u.trimmed().isEmpty())
            all << u;
    return all;
}

namespace {

const db::Mapping<ItemUnits> &itemUnits()
{
    using I = ItemUnits;
    // Built once, on the first call, and shared afterwards. A field added here must also be added
    // to the select in readItem.
    static const db::Mapping<ItemUnits> m({
        {u"KodeBrg"_s, &I::KodeBrg},
        {u"NamaBrg"_s, &I::NamaBrg},
        {u"KodeGol"_s, &I::KodeGol},
        {u"Satuan"_s, &I::Satuan},
        {u"Satuan1"_s, &I::Satuan1},
        {u"Satuan2"_s, &I::Satuan2},
        {u"Satuan3"_s, &I::Satuan3},
        {u"Konv1"_s, &I::Konv1},
        {u"Konv2"_s, &I::Konv2},
        {u"Konv3"_s, &I::Konv3},
        {u"HargaAvg"_s, &I::HargaAvg},
        {u"HargaAVGProd"_s, &I::HargaAVGProd},
        {u"JenisBrg"_s, &I::JenisBrg},
    });
    return m;
}

} // namespace

std::optional<ItemUnits> readItem(db::Connection &connection, const QString &kodeBrg)
{
    db::Query q(connection, u"select KodeBrg, NamaBrg, KodeGol, Satuan, Satuan1, Satuan2, Satuan3, Konv1, Konv2, Konv3,"
                            u" HargaAvg, HargaAVGProd, JenisBrg from tm_barang where KodeBrg=:kode"_s);
    q.bind(u"kode"_s, kodeBrg);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return itemUnits().read(q);
}

std::optional<UnitPrice> unitPrice(const ItemUnits &item, const QString &satuan)
{
    // Tested first, so a larger unit bearing the base unit's name cannot change its factor of 1.
    if (satuan == item.Satuan)
        return UnitPrice{item.HargaAvg, 1};
    const std::pair<const QString *, double> larger[] = {
        {&item.Satuan1, item.Konv1}, {&item.Satuan2, item.Konv2}, {&item.Satuan3, item.Konv3}};
    for (const auto &[unit, konv] : larger) {
        // An unused slot is skipped, otherwise an empty `satuan` would match it.
        if (unit->isEmpty() || satuan != *unit)
            continue;
        // The factor counts whole base units.
        const int whole = int(std::trunc(konv));
        // Price and factor both use the truncated number, so they agree: HargaAvg 500 with a
        // factor of 12.5 gives 6000 and 12.
        return UnitPrice{item.HargaAvg * std::int64_t(whole), whole};
    }
    return std::nullopt;
}

bool loadRecipe(db::Connection &connection, const QString &code, RecipeHeader &header, std::vector<RecipeLine> &lines)
{
    // Loaded into a local first, so the caller's header and lines stay as they were when the code
    // is not found.
    RecipeHeader h;
    if (!ProdukM().load(connection, {code}, h))
        return false;
    header = h;
    lines = ProdukD().loadAll(connection, {code});
    return true;
}

namespace {

app::DocumentSaveResult invalid(const QString &message, app::DocumentSaveResult::Focus focus,
                                const QString &field = {})
{
    // The outcome is left at its default; only the message and the place to correct are set.
    app::DocumentSaveResult r;
    r.message = message;
    r.focus = focus;
    r.field = field;
    return r;
}

} // namespace

app::DocumentSaveResult saveRecipe(db::Connection &connection, RecipeHeader &header, std::vector<RecipeLine> &lines,
                                   const app::Confirm &confirm)
{
    using Focus = app::DocumentSaveResult::Focus;
    const QString incomplete = u"Pengisian Data Tidak Lengkap* ..!"_s;
    // A recipe is found again by its code only.
    if (header.KodeMaster.trimmed().isEmpty())
        return invalid(incomplete, Focus::Number);
    if (header.KodeProduk.trimmed().isEmpty())
        return invalid(incomplete, Focus::Field, u"KodeProduk"_s);
    // Written as a negated comparison so that NaN is refused along with zero and negative numbers;
    // the line check below does the same.
    if (!(header.Jml > 0))
        return invalid(incomplete, Focus::Field, u"Jml"_s);
    if (lines.empty())
        return invalid(u"Rincian Barang Belum Diisi, Proses Simpan Tidak Dapat Dilanjutkan ..!"_s, Focus::Grid);
    for (size_t i = 0; i < lines.size(); ++i)
        if (!(lines[i].Jml > 0)) {
            app::DocumentSaveResult r = invalid(u"Jumlah Kode Barang : "_s + lines[i].KodeBrg
                                                    + u" Di Master Produksi "_s + header.KodeMaster
                                                    + u" Harus Lebih Dari 0 ..!"_s,
                                                Focus::Grid);
            // The position in `lines`, counted from 0, not the line's ItemBrg.
            r.line = int(i);
            return r;
        }

    // From here the caller's header is changed, before the question, so these values remain even
    // if the save is declined. Any Aktif other than exactly "Y" becomes "N".
    header.JenisProduksi = kRecipeKind;
    header.Aktif = header.Aktif == u"Y" ? u"Y"_s : u"N"_s;
    // Cleared first because a loaded header still carries its old value. Lines of 2 x 1000 and 3 x
    // 500 without discount give 3500.
    header.Nilai = db::Currency();
    for (const RecipeLine &l : lines)
        header.Nilai += l.total();

    // Decides the wording of the question, isNew and, through the last argument of store, how the
    // header is written.
    const bool exists = ProdukM().exists(connection, {header.KodeMaster});
    app::DocumentSaveResult r;
    r.isNew = !exists;
    r.number = header.KodeMaster;
    if (!confirm((exists ? u"Simpan Edit Data No : "_s : u"Simpan Data Baru No : "_s) + header.KodeMaster
                 + u" ..?"_s)) {
        r.outcome = app::DocumentSaveResult::Declined;
        return r;
    }

    // A value a column cannot hold is refused, not stored cut.
    const dataexport::StrictMode strict(connection);
    db::Transaction tx(connection);
    ProdukM().store(connection, ProdukM().valuesOf(header), exists);
    // The numbers already stored tell, line by line, whether store meets an existing row. With 1
    // to 5 stored and three lines now, 1 to 3 are written over and 4 and 5 removed.
    const std::set<qint64> storedItems = ProdukD().lineNumbers(connection, {header.KodeMaster});
    int n = 0;
    for (RecipeLine &l : lines) {
        // The order in the vector becomes the stored order, and gaps close: 1, 3, 4 become 1, 2,
        // 3.
        l.ItemBrg = ++n;
        ProdukD().store(connection, ProdukD().valuesOf(l, {{u"KodeProduk"_s, header.KodeMaster}}),
                        storedItems.count(n) > 0);
    }
    // Lines stored under numbers beyond the new count are no longer the recipe's.
    ProdukD().removeLinesAfter(connection, {header.KodeMaster}, n);
    tx.commit();
    r.outcome = app::DocumentSaveResult::Saved;
    return r;
}

app::DocumentDeleteResult deleteRecipeLine(db::Connection &connection, const QString &code, int item,
                                           const app::Confirm &confirm)
{
    app::DocumentDeleteResult result;
    db::Transaction tx(connection);
    db::Query stored(connection, u"select count(*) from tm_produk_d where KodeProduk=:kode"_s);
    stored.bind(u"kode"_s, code);
    stored.open();
    // The stored lines, not those on screen, choose the branch. Deleting the last line leaves the
    // header in place; the next call finds none, ignores `item` and removes the header.
    if (stored.field(0).asInteger() == 0) {
        if (!confirm(u"Yakin Hapus Transaksi MasterProduksi, No MasterProduksi : '"_s + code + u"'..?"_s))
            return result;
        ProdukM().remove(connection, {code});
        result.headerDeleted = true;
    } else {
        if (!confirm(u"Yakin Hapus Detil MasterProduksi, Kode Produksi : '"_s + code + u"', No Item : "_s
                     + QString::number(item) + u"..?"_s))
            return result;
        // The other lines keep their numbers: removing 2 from 1, 2, 3 leaves 1 and 3 until the
        // next save renumbers them.
        ProdukD().remove(connection, {code, item});
        // Must follow the removal, or the deleted line would still be counted. A sum over no rows
        // is NULL, which coalesce turns into 0.
        db::Query nilai(connection, u"update tm_produk_m set Nilai=(select coalesce(sum(Jml*Harga-Disc*Jml),0)"
                                    u" from tm_produk_d where KodeProduk=:kode) where KodeMaster=:kode"_s);
        nilai.bind(u"kode"_s, code);
        nilai.exec();
    }
    tx.commit();
    result.outcome = app::DocumentDeleteResult::Deleted;
    return result;
}

app::DocumentDeleteResult deleteRecipe(db::Connection &connection, const QString &code, const app::Confirm &confirm)
{
    app::DocumentDeleteResult result;
    if (!confirm(u"Yakin Hapus MasterProduksi, No MasterProduksi : '"_s + code + u"'..?"_s))
        return result;
    db::Transaction tx(connection);
    // All lines go in one statement, whatever their numbers, ahead of the header they belong to.
    db::Query lines(connection, u"delete from tm_produk_d where KodeProduk=:kode"_s);
    lines.bind(u"kode"_s, code);
    lines.exec();
    ProdukM().remove(connection, {code});
    tx.commit();
    result.outcome = app::DocumentDeleteResult::Deleted;
    result.headerDeleted = true;
    return result;
}

} // namespace production
