/*
 * Checks, saves, loads and deletes a kit sales order, whose own fields are held by KitOrderHeader
 * while the kit, its count, its lines and its figures are held by a KitSale. A save checks the
 * order, looks for a number kept from an earlier try, asks its question and then writes everything
 * in one bracket that can run again after a deadlock. A delete takes one stored line or, once no
 * line is left, the header. After a line went, the same load that serves the form reads the rest
 * of the order, so that VAT and value are worked out again from it.
 */
#include "kits/KitOrderStore.h"

#include "app/SharedRows.h"
#include "kits/KitSaleStore.h"
#include "platform/db/AutocommitBracket.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RecordTableDescription.h"
#include "platform/db/TableRegistry.h"
#include "platform/db/Transaction.h"

#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace kits {

// The columns given a type but no member have no place in KitOrderHeader. headerValues supplies
// them by name on a save, and loadKitSalesOrder reads those it needs through a mapping of its own,
// so a new kit column has to be added in all three places.
VELMORA_RECORD_TABLE(PoJualRakitanM, KitOrderHeader, u"tr_pojualrakitan_m"_s, {
    {u"NoPo"_s, &Row::NoPo, 11, Column::Key},
    {u"TglPo"_s, &Row::TglPo},
    {u"TglBatal"_s, &Row::TglBatal},
    {u"KodeCust"_s, &Row::KodeCust, 10},
    // The kit, its count and the figures are the KitSale's.
    {u"KodeRakitan"_s, FieldType::String, 20},
    {u"JmlRakitan"_s, FieldType::Integer},
    {u"Valas"_s, &Row::Valas, 10},
    {u"ExRate"_s, &Row::ExRate},
    {u"Keterangan"_s, &Row::Keterangan, 100},
    {u"DiscRp"_s, FieldType::Currency},
    {u"Tambahan"_s, FieldType::Currency},
    {u"KetTambahan"_s, &Row::KetTambahan, 50},
    {u"PPN"_s, FieldType::Float},
    {u"PPNRps"_s, FieldType::Currency},
    {u"Nilai"_s, FieldType::Currency},
    {u"SyaratByr"_s, &Row::SyaratByr},
    {u"KetSyaratByr"_s, &Row::KetSyaratByr, 50},
    // Counted from the kit sales that deliver the order.
    {u"SdhTerima"_s, &Row::SdhTerima, 0, Column::ReadOnly},
});

// NoPo has no member in the line, so the save passes it by name, and with it the line's number as
// counted there. The display columns are not stored: the load gets the item's name and kind from
// its join.
VELMORA_RECORD_TABLE(PoJualRakitanD, KitSaleLine, u"tr_pojualrakitan_d"_s, {
    {u"NoPo"_s, FieldType::String, 11, Column::Key},
    {u"ItemPo"_s, &Row::ItemJual, 0, Column::Key},
    {u"KodeBrg"_s, &Row::KodeBrg, 20},
    // A new line's remark is empty and its finish date the empty date;
    // a stored line keeps both.
    {u"Keterangan"_s, FieldType::String, 100},
    {u"Harga"_s, &Row::Harga},
    {u"Disc"_s, FieldType::Float, &Row::Disc},
    {u"Jml"_s, &Row::Jml},
    {u"Satuan"_s, &Row::Satuan, 10},
    // Counted from the kit sale lines that deliver it.
    {u"SdhTerima"_s, FieldType::Float, 0, Column::ReadOnly},
    {u"TglFinish"_s, FieldType::Date},
    {u"Konv"_s, &Row::Konv},
    {u"NamaBrg"_s, &Row::NamaBrg, 0, Column::Display},
    {u"JenisBrg"_s, &Row::JenisBrg, 0, Column::Display},
    {u"Total"_s, FieldType::Currency, 0, Column::Display},
});

namespace {

using SaveResult = app::DocumentSaveResult;
using DeleteResult = app::DocumentDeleteResult;

// The first check that fails decides the message and where the focus goes. The outcome Saved with
// an empty number means here only that nothing was refused.
SaveResult checkOrder(const KitSalesOrder &order, bool editMode)
{
    const KitOrderHeader &h = order.header;
    // Only an edited order must bring its number; a new one gets its number during the save.
    if (editMode && h.NoPo.trimmed().isEmpty())
        return SaveResult::invalid(u"Pengisian Data Tidak Lengkap* ..!"_s, SaveResult::Focus::Number);
    if (h.KodeCust.trimmed().isEmpty())
        return SaveResult::invalid(u"Pengisian Data Tidak Lengkap* ..!"_s, SaveResult::Focus::Partner);
    if (order.kit.lines().empty())
        return SaveResult::invalid(u"Rincian Barang Belum Diisi, Proses Simpan Tidak Dapat Dilanjutkan ..!"_s,
                       SaveResult::Focus::Grid);
    // A count of 0 passes here, because saveKitOrder turns it into 1 afterwards.
    if (order.kit.header.JmlRakitan < 0)
        return SaveResult::invalid(u"Jumlah Rakitan "_s + order.kit.header.KodeRakitan + u" Tidak Boleh Negatif ..!"_s,
                       SaveResult::Focus::None);
    if (order.kit.header.PPN < 0)
        return SaveResult::invalid(u"PPN Tidak Boleh Negatif ..!"_s, SaveResult::Focus::None);
    // The position is counted from 0 for the grid: a negative price on the third line is reported
    // with 2.
    int at = 0;
    for (const KitSaleLine &l : order.kit.lines()) {
        if (l.Jml < 0 || l.Harga < db::Currency() || l.Disc < db::Currency()) {
            return SaveResult::invalid(u"Jumlah, Harga dan Diskon Kode Barang : "_s + l.KodeBrg + u" Tidak Boleh Negatif ..!"_s,
                           SaveResult::Focus::Grid, at);
        }
        ++at;
    }
    return SaveResult::saved({}, false);
}

// A blank number counts as not stored, without asking the server.
bool orderExists(db::Connection &c, const QString &noPo)
{
    return !noPo.trimmed().isEmpty() && PoJualRakitanM().exists(c, {noPo});
}

// The header's values: the order's own fields and the kit's.
db::Table::ValueOf headerValues(const KitSalesOrder &order)
{
    // The order's own columns come from the mapped members of its header, the kit's columns from
    // the values named here.
    const KitSaleHeader &k = order.kit.header;
    return PoJualRakitanM().valuesOf(order.header, {{u"KodeRakitan"_s, k.KodeRakitan},
                                                    {u"JmlRakitan"_s, k.JmlRakitan},
                                                    {u"DiscRp"_s, QVariant::fromValue(k.DiscRp)},
                                                    {u"Tambahan"_s, QVariant::fromValue(k.Tambahan)},
                                                    {u"PPN"_s, k.PPN},
                                                    {u"PPNRps"_s, QVariant::fromValue(k.PPNRps)},
                                                    {u"Nilai"_s, QVariant::fromValue(k.Nilai)}});
}

// One run of the save, which a deadlock starts again from the top. The number drawn lives in
// `drawn` outside the run, so a second run uses it again and does not draw another.
SaveResult saveOnce(db::Connection &connection, KitSalesOrder &order, bool editMode, bool isNew,
                    const QString &transPo, app::DrawnNumber &drawn)
{
    KitOrderHeader &h = order.header;
    db::AutocommitBracket bracket(connection);
    app::SharedRows shared{u"tm_customer"_s, u"KodeCust"_s, {h.KodeCust}, {}, {}};
    // The customer and the items of all lines are named together before anything is written.
    // Locking them one by one as the lines are stored could leave two saves waiting for each
    // other.
    for (const KitSaleLine &l : order.kit.lines())
        shared.items << l.KodeBrg;
    if (!isNew)
        shared.stored = {u"tr_pojualrakitan_m"_s, u"tr_pojualrakitan_d"_s, u"NoPo"_s, h.NoPo};
    // The locks go with the number drawn, or with the header when none is.
    app::postLockShared(connection, shared);

    if (!editMode) {
        // The query runs only when `drawn` holds no number yet; otherwise the number held is taken
        // as it is.
        h.NoPo = drawn.take([&] {
            db::Query no(connection, u"Select BuatNo('Tr_PoJualRakitan', :code, :tgl, :code, '07000001') as NoPo"_s);
            no.bind(u"code"_s, transPo);
            no.bind(u"tgl"_s, h.TglPo.toString(u"yyyy-MM-dd"_s));
            no.open();
            return no.field(u"NoPo"_s).asString();
        });
    }
    // The header and the lines are posted: each runs on the server while the
    // next statement is written.
    connection.post(PoJualRakitanM().writeSql(connection, headerValues(order), !isNew));

    // The lines as shown, numbered 1..n, in one statement: the server parses
    // and plans it once, whatever the lines. What a stored line was delivered
    // is counted below, its remark and finish date stay.
    std::vector<db::Table::ValueOf> rows;
    rows.reserve(order.kit.lines().size());
    int n = 0;
    for (const KitSaleLine &line : order.kit.lines()) {
        ++n;
        rows.push_back(PoJualRakitanD().valuesOf(line, {{u"NoPo"_s, h.NoPo}, {u"ItemPo"_s, n},
                                                        {u"Keterangan"_s, QString()},
                                                        {u"TglFinish"_s, QDate(1899, 12, 30)}}));
    }
    // Only the six columns listed are overwritten on a line that is stored already. Keterangan and
    // TglFinish are left out of the list, so the empty values given above reach new lines alone.
    for (const QString &sql : PoJualRakitanD().upsertSql(
             connection, rows, {u"KodeBrg"_s, u"Harga"_s, u"Disc"_s, u"Jml"_s, u"Satuan"_s, u"Konv"_s}, 0))
        connection.post(sql);
    // A new order has no older lines that could remain behind the last one.
    if (!isNew)
        connection.post(PoJualRakitanD().deleteLinesAfterSql(connection, {h.NoPo}, n));
    // The delivered quantities counted again, sent with the COMMIT: the
    // whole order costs the server one wait after its number.
    recountKitOrder(connection, h.NoPo);
    bracket.commit();
    return SaveResult::saved(h.NoPo, isNew);
}

} // namespace

app::DocumentSaveResult saveKitOrder(db::Connection &connection, KitSalesOrder &order, bool editMode,
                                     const QString &transPo, const Confirm &confirm, app::DrawnNumber *kept)
{
    const SaveResult checked = checkOrder(order, editMode);
    // A passed check returns Saved, so every other outcome goes back to the caller before anything
    // is asked or changed.
    if (checked.outcome != SaveResult::Saved)
        return checked;
    KitOrderHeader &h = order.header;
    // The count is set in the caller's order, so it stays 1 there even when the question is
    // declined.
    if (order.kit.header.JmlRakitan == 0)
        order.kit.header.JmlRakitan = 1;
    // Whatever the number field still holds on a new order is dropped, so that it cannot pass for
    // a number drawn.
    if (!editMode)
        h.NoPo.clear();
    app::DrawnNumber local;
    // The local number ends with this call. Only with the caller's `kept` can a later save of the
    // same order find the number drawn by this one.
    app::DrawnNumber &drawn = kept ? *kept : local;
    if (auto before = app::savedBefore(
            !editMode, drawn, [&](const QString &n) { return orderExists(connection, n); },
            [](const QString &n) { return u"No SO Rakitan : "_s + n; }, &h.NoPo))
        return *before;
    // `editMode` decides whether a number is drawn, `isNew` whether the header is inserted or
    // updated. They differ when an order is saved in edit mode under a number that is not stored:
    // it becomes a new order with that number.
    const bool isNew = !editMode || !orderExists(connection, h.NoPo);
    const QString question = !editMode ? u"Simpan Data Baru ..?"_s
                             : isNew   ? u"Simpan Data Baru No : "_s + h.NoPo + u" ..?"_s
                                       : u"Simpan Edit Data No : "_s + h.NoPo + u" ..?"_s;
    // The question is put before the bracket opens, so no row is locked while the user makes up
    // his mind.
    if (!confirm(question))
        return SaveResult::declined();
    // A deadlock runs the save again with the number drawn once; so does
    // the user after an outcome that was not known (see app::DrawnNumber).
    const SaveResult r =
        app::saveKeepingNumber(drawn, [&] { return saveOnce(connection, order, editMode, isNew, transPo, drawn); });
    // A new order that was not stored must not show a number. In edit mode the number stays, since
    // it came with the order.
    if (r.outcome != SaveResult::Saved && !editMode)
        h.NoPo.clear();
    return r;
}

bool loadKitSalesOrder(db::Connection &connection, const QString &noPo, KitSalesOrder &order)
{
    // The left join and the subselect keep an order readable when its customer or its kit no
    // longer has a record. The aliases set the customer's columns apart from the columns of the
    // order.
    db::Query head(connection, u"select a.*, (select namarakitan from tm_rakitan_m where koderakitan=a.koderakitan)"
                               u" as namarakitan, c.NamaCust as namacustm, c.Alamat as alamatm, c.Kota as kotam"
                               u" from tr_pojualrakitan_m a left join tm_customer c on c.KodeCust=a.KodeCust"
                               u" where a.NoPo=:po"_s);
    head.bind(u"po"_s, noPo);
    head.open();
    if (head.isEmpty())
        return false;
    // Filled beside the caller's order, which is replaced only at the end. When the order is not
    // found, or a read throws, the caller keeps what it had.
    KitSalesOrder loaded;
    PoJualRakitanM().read(head, loaded.header);
    // The customer's name, address and city as the customer has them now.
    static const db::Mapping<KitOrderHeader> customer({
        {u"namacustm"_s, &KitOrderHeader::NamaCust},
        {u"alamatm"_s, &KitOrderHeader::Alamat},
        {u"kotam"_s, &KitOrderHeader::Kota},
    });
    customer.read(head, loaded.header);
    // The kit ordered, its count and the order's terms.
    using K = KitSaleHeader;
    static const db::Mapping<KitSaleHeader> kit({
        {u"KodeRakitan"_s, &K::KodeRakitan},
        {u"namarakitan"_s, &K::NamaRakitan},
        {u"JmlRakitan"_s, &K::JmlRakitan},
        {u"PPN"_s, &K::PPN},
        {u"DiscRp"_s, &K::DiscRp},
        {u"Tambahan"_s, &K::Tambahan},
    });
    KitSaleHeader &k = loaded.kit.header;
    // PPNRps and Nilai are not taken from the stored header here; the KitSale works them out from
    // its lines.
    kit.read(head, k);

    db::Query q(connection, u"select d.*, b.NamaBrg, b.JenisBrg from tr_pojualrakitan_d d"
                            u" left join tm_barang b on b.KodeBrg=d.KodeBrg where d.NoPo=:po order by d.ItemPo"_s);
    q.bind(u"po"_s, noPo);
    q.open();
    std::vector<KitSaleLine> lines;
    for (q.first(); !q.eof(); q.next()) {
        // A stored line holds the quantity for all kits, and the recipe's quantity for one kit is
        // got back by division: Jml 12 for 4 kits gives a JmlResep of 3. A kit count of 0 gives 0
        // in place of a division by zero.
        KitSaleLine l = PoJualRakitanD().read(q);
        if (l.Konv <= 0)
            l.Konv = 1;
        // A count entered later sets each line to that many kits again.
        l.JmlResep = k.JmlRakitan > 0 ? l.Jml / k.JmlRakitan : 0;
        lines.push_back(l);
    }
    // The lines go in after the kit's count, VAT percent and amounts were read, because the
    // figures depend on both.
    loaded.kit.setLines(std::move(lines));
    order = std::move(loaded);
    return true;
}

namespace {

// The first kit sale that delivered the order's line; empty when none did.
QString deliveringSale(db::Connection &connection, const QString &noPo, int itemPo)
{
    // One sale is enough to refuse the delete and to name it in the message, hence the limit; the
    // ordering makes it the lowest number.
    db::Query q(connection, u"select NoJual from tr_jualrakitan_d where NoPO=:po and ItemPO=:item"
                            u" order by NoJual limit 1"_s);
    q.bind(u"po"_s, noPo);
    q.bind(u"item"_s, itemPo);
    q.open();
    return q.isEmpty() ? QString() : q.field(u"NoJual"_s).asString();
}

// Used before the question and again under the lock, so the user reads the same refusal whichever
// check finds the sale.
DeleteResult deliveredRefusal(const QString &noPo, int itemPo, const QString &sale)
{
    return DeleteResult::refused(u"Detil salesorder No Sales Order : '"_s + noPo + u"', No Item : "_s
                                 + QString::number(itemPo) + u" sudah dikirim oleh Penjualan Rakitan No : '"_s + sale
                                 + u"', tidak bisa dihapus ..!"_s);
}

} // namespace

app::DocumentDeleteResult deleteKitOrderStored(db::Connection &connection, const QString &noPo, int itemPo,
                                               const Confirm &confirm)
{
    // This result is returned as it is for a blank number, a missing line number and a declined
    // question; a refusal or a finished delete replaces or fills it.
    DeleteResult result;
    if (noPo.trimmed().isEmpty())
        return result;
    // A count gives one row even for an unknown order, so the field can be read without a test for
    // an empty result.
    db::Query count(connection, u"select count(*) as n from tr_pojualrakitan_d where NoPo=:po"_s);
    count.bind(u"po"_s, noPo);
    count.open();
    const bool linesLeft = count.field(u"n"_s).asInteger() > 0;
    // While lines are stored the caller has to say which one goes; the header cannot be deleted
    // over them. With no line left the line number plays no part.
    if (linesLeft && itemPo <= 0)
        return result;
    if (linesLeft) {
        // Checked early to spare the user a question whose answer could not be carried out. The
        // check that counts is the one made again under the lock.
        if (const QString sale = deliveringSale(connection, noPo, itemPo); !sale.isEmpty())
            return deliveredRefusal(noPo, itemPo, sale);
    }
    const QString question = linesLeft ? u"Yakin Hapus Detil salesorder, No Sales Order : '"_s + noPo
                                             + u"', No Item : "_s + QString::number(itemPo) + u"..?"_s
                                       : u"Yakin Hapus Transaksi salesorder, No salesorder : '"_s + noPo + u"'..?"_s;
    if (!confirm(question))
        return result;

    // A deadlock runs the whole body again. `result` is set only after the commit or the rollback,
    // so a run that was broken off leaves no trace in it.
    db::retryDeadlocks([&] {
        db::AutocommitBracket bracket(connection);
        if (!linesLeft) {
            PoJualRakitanM().remove(connection, {noPo});
            bracket.commit();
            result.outcome = DeleteResult::Deleted;
            result.headerDeleted = true;
            return;
        }
        // The line held first: a kit sale drawing from it now waits, and one
        // stored meanwhile is seen.
        db::Query hold(connection, u"select ItemPo from tr_pojualrakitan_d where NoPo=:po and ItemPo=:item for update"_s);
        hold.bind(u"po"_s, noPo);
        hold.bind(u"item"_s, itemPo);
        hold.open();
        if (const QString sale = deliveringSale(connection, noPo, itemPo); !sale.isEmpty()) {
            // The rollback gives up the line's lock; nothing has been written at this point.
            bracket.rollback();
            result = deliveredRefusal(noPo, itemPo, sale);
            return;
        }
        PoJualRakitanD().remove(connection, {noPo, itemPo});
        // What is left of the order keeps its VAT and value from its lines.
        KitSalesOrder left;
        // The load uses the same connection, so it sees the order already without the deleted
        // line. When that was the last line, the header stays with figures from no lines until a
        // further delete removes it.
        if (loadKitSalesOrder(connection, noPo, left)) {
            KitSale &kit = left.kit;
            // The three values are handed back unchanged; the call is made so that PPNRps and
            // Nilai are computed again for the lines left.
            kit.setHeaderAmounts(kit.header.DiscRp, kit.header.Tambahan, kit.header.PPN);
            db::Query upd(connection, u"update tr_pojualrakitan_m set PPNRps=:ppn, Nilai=:nilai where NoPo=:po"_s);
            upd.bind(u"ppn"_s, kit.header.PPNRps);
            upd.bind(u"nilai"_s, kit.header.Nilai);
            upd.bind(u"po"_s, noPo);
            upd.exec();
        }
        // The line and the header's new figures become permanent together, so no reader finds the
        // one without the other.
        bracket.commit();
        result.outcome = DeleteResult::Deleted;
    });
    return result;
}

} // namespace kits
