/*
 * Stores, loads and deletes kit sales, and reads the recipes, orders and items a sale is filled
 * from. A save passes checkSale() and a master data check, asks the user, then runs saveOnce() in
 * one transaction: lock, check again, draw the number, write header and lines, judge stock and
 * order limits, write the journal, commit. Many statements are posted, so the code moves on before
 * their results are in, and their order matters. Deletion likewise asks first, then locks and
 * reads again before it writes. Delivered quantities of orders are recounted from the sales
 * instead of being added to.
 */
#include "kits/KitSaleStore.h"

#include "app/AskedFigures.h"
#include "app/SetupTable.h"
#include "app/SharedRows.h"
#include "app/Umum.h"
#include "platform/db/AutocommitBracket.h"
#include "platform/db/Connection.h"
#include "platform/db/PostedReads.h"
#include "platform/db/Query.h"
#include "platform/db/RecordTableDescription.h"
#include "platform/db/TableRegistry.h"
#include "platform/db/Transaction.h"
#include "trade/LineStock.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <vector>

using namespace Qt::StringLiterals;

namespace kits {

// TransJual and NoJual together identify a sale. SubTotal, GtAvg, GtDiskon and Service have no
// column, so they must be computed again after a load, which loadKitSale() gets from setLines().
VELMORA_RECORD_TABLE(JualRakitanM, KitSaleHeader, u"tr_jualrakitan_m"_s, {
    {u"TransJual"_s, &Row::TransJual, 2, Column::Key},
    {u"NoJual"_s, &Row::NoJual, 11, Column::Key},
    {u"NoPO"_s, &Row::NoPO, 11},
    {u"TglJual"_s, &Row::TglJual},
    {u"KodeCust"_s, &Row::KodeCust, 10},
    {u"NamaCust"_s, &Row::NamaCust, 50},
    {u"Sales"_s, &Row::Sales, 20},
    {u"Teknisi"_s, &Row::Teknisi, 20},
    {u"Alamat"_s, &Row::Alamat, 50},
    {u"Kota"_s, &Row::Kota, 30},
    {u"KodeRakitan"_s, &Row::KodeRakitan, 20},
    {u"NamaRakitan"_s, &Row::NamaRakitan, 50},
    {u"JmlRakitan"_s, &Row::JmlRakitan},
    // Kept by the kit return.
    {u"ReturRakitan"_s, FieldType::Integer, 0, Column::ReadOnly},
    {u"DiscRp"_s, &Row::DiscRp},
    {u"PPN"_s, &Row::PPN},
    {u"PPNRps"_s, &Row::PPNRps},
    {u"TipePPN"_s, &Row::TipePPN, 3},
    {u"Tambahan"_s, &Row::Tambahan},
    {u"KetTambahan"_s, &Row::KetTambahan, 50},
    {u"Nilai"_s, &Row::Nilai},
    {u"Sisa"_s, &Row::Sisa},
    {u"KodeSales"_s, &Row::KodeSales, 10},
    {u"TglJt"_s, &Row::TglJt},
    {u"NPWP"_s, &Row::NPWP, 20},
    {u"BayarTunai"_s, &Row::BayarTunai},
    {u"BayarVoucher"_s, &Row::BayarVoucher},
    {u"BayarCard"_s, &Row::BayarCard},
    {u"TipeCard"_s, &Row::TipeCard, 20},
    {u"NoCard"_s, &Row::NoCard, 20},
    {u"BankCard"_s, &Row::BankCard, 20},
    {u"NamaCard"_s, &Row::NamaCard, 30},
    {u"NoTitip"_s, &Row::NoTitip, 11},
    {u"NilaiTitip"_s, &Row::NilaiTitip},
    {u"Valas"_s, &Row::Valas, 10},
    {u"ExRate"_s, &Row::ExRate},
    {u"NoFPajak"_s, &Row::NoFPajak, 20},
    {u"TglFPajak"_s, &Row::TglFPajak},
    {u"Keterangan"_s, &Row::Keterangan, 100},
    {u"Kendaraan"_s, &Row::Kendaraan, 50},
    {u"NoPol"_s, &Row::NoPol, 15},
    {u"StatusCash"_s, &Row::StatusCash, 1},
    // Read by the number list; no kit-sale form writes them.
    {u"TglBatal"_s, FieldType::Date, 0, Column::ReadOnly},
    {u"ItemKirim"_s, FieldType::Integer, 0, Column::ReadOnly},
});

// TransJual and NoJual have no field in KitSaleLine, so a write has to supply them beside the
// line, as saveOnce() does; ItemJual completes the key. JenisBrg is a display field without a
// stored value, which is why loadKitSale() fills it from tm_barang.
VELMORA_RECORD_TABLE(JualRakitanD, KitSaleLine, u"tr_jualrakitan_d"_s, {
    {u"TransJual"_s, FieldType::String, 2, Column::Key},
    {u"NoJual"_s, FieldType::String, 11, Column::Key},
    {u"ItemJual"_s, &Row::ItemJual, 0, Column::Key},
    {u"NoPO"_s, &Row::NoPO, 11},
    {u"ItemPO"_s, &Row::ItemPO},
    {u"KodeBrg"_s, &Row::KodeBrg, 20},
    {u"NamaBrg"_s, &Row::NamaBrg, 50},
    {u"Satuan"_s, &Row::Satuan, 10},
    {u"KodeGd"_s, &Row::KodeGd, 5},
    {u"Sales"_s, &Row::Sales, 20},
    {u"Teknisi"_s, &Row::Teknisi, 20},
    {u"Harga"_s, &Row::Harga},
    {u"HargaAvg"_s, &Row::HargaAvg},
    {u"Disc"_s, &Row::Disc},
    {u"DiscPersen"_s, FieldType::Currency, &Row::DiscPersen},
    {u"Jml"_s, &Row::Jml},
    {u"Konv"_s, &Row::Konv},
    // Kept by the kit return and the stock ledger.
    {u"Diretur"_s, FieldType::Float, 0, Column::ReadOnly},
    {u"JmlTitip"_s, FieldType::Float, 0, Column::ReadOnly},
    {u"HPP"_s, FieldType::Currency, 0, Column::ReadOnly},
    // The form's working fields beside the stored ones.
    {u"JenisBrg"_s, &Row::JenisBrg, 0, Column::Display},
    {u"JmlResep"_s, &Row::JmlResep, 0, Column::Display},
    {u"Total"_s, FieldType::Currency, 0, Column::Display},
});

JournalAccounts readJournalAccounts(db::Connection &connection)
{
    const app::SetupTable setup(connection);
    JournalAccounts a;
    a.hpp = setup.text(u"AutoJurnal"_s, u"Hpp"_s);
    a.kas = setup.text(u"AutoJurnal"_s, u"Kas"_s);
    a.pendapatanDiskon = setup.text(u"AutoJurnal"_s, u"PendapatanDiskon"_s);
    a.persediaanBarang = setup.text(u"AutoJurnal"_s, u"PersediaanBarang"_s);
    a.pendapatanPenjualan = setup.text(u"AutoJurnal"_s, u"PendapatanPenjualan"_s);
    a.pendapatanLain = setup.text(u"AutoJurnal"_s, u"PendapatanLain"_s);
    a.ppnKeluaran = setup.text(u"AutoJurnal"_s, u"PPNKeluaran"_s);
    if (a.ppnKeluaran.trimmed().isEmpty())
        a.ppnKeluaran = a.pendapatanPenjualan;
    return a;
}

ledger::JournalWriter::Document journalDocument(const KitSaleHeader &h, const QString &userName)
{
    return {h.TransJual, h.NoJual, h.TglJual,
            u"Penjualan Rakitan No: "_s + h.TransJual + u"-"_s + h.NoJual + u" a.n "_s + h.NamaCust, userName, false,
            u"No Penjualan Rakitan : "_s + h.TransJual + u"-"_s + h.NoJual};
}

// Finds the customer's account, lets rows build the journal rows with it, and has the writer carry
// out the action. The result is empty on success; a posted journal or a refusal by the writer
// comes back as text for the user, and the caller must then roll back. Other exceptions pass
// through.
QString writeKitJournal(db::Connection &connection, ledger::JournalWriter::Action action,
                        const ledger::JournalWriter::Document &document, const JournalCustomer &customer,
                        const std::function<std::vector<ledger::JournalWriter::Line>(const QString &)> &rows)
{
    const ledger::JournalWriter writer(connection);
    try {
        // The partner account is looked up when the customer owes a share and the journal is not
        // being deleted whole; otherwise rows receives an empty account. The lookup goes by the
        // document's year, not by today's.
        const QString account = customer.share > db::Currency() && action != ledger::JournalWriter::Action::DeleteMaster
                                    ? writer.partnerAccount(ledger::JournalWriter::Partner::Customer, customer.code,
                                                            customer.name, document.date.year())
                                    : QString();
        if (writer.write(action, document, rows(account)) == ledger::JournalWriter::Posted)
            return ledger::JournalWriter::postedMessage(document);
    } catch (const ledger::JournalWriter::Refusal &e) {
        return e.message() + u" ..!"_s;
    }
    return {};
}

namespace {

// The open amount stored: what the sale leaves open less what payments and
// returns settled; change given leaves nothing open, never less.
db::Currency openAmount(db::Currency sisa, db::Currency settled)
{
    return std::max(sisa - settled, db::Currency());
}

// An order line's delivered quantity: the sum of the kit-sale lines that
// deliver it.
void recountOrderLine(db::Connection &c, const QString &noPO, int itemPO)
{
    // The sum is taken afresh from the sale lines, so running it twice gives the same result and a
    // changed or deleted line needs no difference worked out. With no line left, coalesce makes it
    // 0 in place of null.
    db::Query q(c, u"update tr_pojualrakitan_d set sdhterima=(select coalesce(sum(jml),0) from tr_jualrakitan_d"
                   u" where NoPo=:po and ItemPO=:item) where NoPo=:po and ItemPO=:item"_s);
    q.bind(u"po"_s, noPO);
    q.bind(u"item"_s, itemPO);
    q.exec();
}

// An order's delivered kits: the sum of the kits of its sales; `posted`:
// sent with the connection's next statement (db::Connection::post).
void recountOrder(db::Connection &c, const QString &noPO, bool posted = false)
{
    db::Query q(c, u"update tr_pojualrakitan_m set sdhterima=(select coalesce(sum(jmlrakitan),0)"
                   u" from tr_jualrakitan_m where NoPo=:po) where NoPo=:po"_s);
    q.bind(u"po"_s, noPO);
    if (posted)
        q.post();
    else
        q.exec();
}

// The journal of the sale as it stands; empty, or the refusal to show.
QString writeJournal(db::Connection &c, ledger::JournalWriter::Action action, const KitSaleHeader &h,
                     const SaveSettings &s)
{
    return writeKitJournal(c, action, journalDocument(h, s.userName), {h.KodeCust, h.NamaCust, h.Sisa},
                           [&](const QString &customer) { return saleJournal(h, customer, s.accounts); });
}

QString shortageMessage(const KitSaleLine &l)
{
    return u"Stock Kode Barang : "_s + l.KodeBrg + u", Di Gudang : "_s + l.KodeGd + u", Tidak Mencukupi ..!"_s;
}

// The items and warehouses the sale's lines name, each once, in line order.
struct NamedCodes {
    QStringList items, warehouses;
};

NamedCodes namedCodes(const KitSale &sale)
{
    NamedCodes named;
    for (const KitSaleLine &l : sale.lines()) {
        if (!named.items.contains(l.KodeBrg))
            named.items << l.KodeBrg;
        if (!named.warehouses.contains(l.KodeGd))
            named.warehouses << l.KodeGd;
    }
    return named;
}

// Writes the codes as literals with commas between them, the quoting left to the connection. An
// empty list adds nothing and would leave empty brackets in the SQL, so the sale must have a line;
// checkSale() sees to that before the first call.
void appendCodeList(const db::Connection &c, QString &sql, const QStringList &codes)
{
    for (qsizetype i = 0; i < codes.size(); ++i) {
        if (i > 0)
            sql += u',';
        c.appendQuoted(sql, codes[i]);
    }
}

// The items and warehouses of `named` that the master data holds, in one
// read: "B" rows the items, "G" rows the warehouses.
QString masterDataSql(const db::Connection &c, const NamedCodes &named)
{
    QString sql = u"select 'B' as kind, KodeBrg as code from tm_barang where KodeBrg in ("_s;
    appendCodeList(c, sql, named.items);
    sql += u") union all select 'G', KodeGd from tm_gudang where KodeGd in ("_s;
    appendCodeList(c, sql, named.warehouses);
    sql += u')';
    return sql;
}

// The refusal when a line names an item or a warehouse that the master data
// lacks (the first missing item, else the first missing warehouse); outcome
// Saved when every line names known ones. One read, which takes what is
// posted (the save's locks) with it.
SaveResult checkMasterData(db::Connection &connection, const KitSale &sale)
{
    // Rows come back for known codes, so whatever is named but not returned is missing. Both sides
    // are put in upper case, since a line may spell abc where the master data has ABC.
    const NamedCodes named = namedCodes(sale);
    db::Query q(connection, masterDataSql(connection, named));
    q.open();
    QSet<QString> items, warehouses;
    for (q.first(); !q.eof(); q.next())
        (q.field(0).asString() == u"B" ? items : warehouses).insert(q.field(1).asString().toUpper());
    for (const QString &code : named.items)
        if (!items.contains(code.toUpper()))
            return SaveResult::refused(u"Kode Barang "_s + code + u" Tidak Ada di Master Barang ..!"_s);
    for (const QString &code : named.warehouses)
        if (!warehouses.contains(code.toUpper()))
            return SaveResult::refused(u"Kode Gudang "_s + code + u" Tidak Ada ..!"_s);
    return SaveResult::saved({}, false);
}

// The stored sale's date; none when it is not stored.
std::optional<QDate> storedSaleDate(db::Connection &connection, const QString &code, const QString &number)
{
    db::Query stored(connection, u"select TglJual from tr_jualrakitan_m where TransJual=:code and NoJual=:no"_s);
    stored.bind(u"code"_s, code);
    stored.bind(u"no"_s, number);
    stored.open();
    if (stored.isEmpty())
        return std::nullopt;
    return stored.field(u"TglJual"_s).asDate();
}

QString saleLabel(const QString &code, const QString &number)
{
    return u"No Penjualan : "_s + code + u"-"_s + number;
}

// One run of the save, asked already: `stored` is whether a sale of mode
// Edit was stored when the question was put.
SaveResult saveOnce(db::Connection &connection, KitSale &sale, const SaveSettings &settings,
                    const app::AskedFigures<bool> &stored, app::DrawnNumber &drawn)
{
    KitSaleHeader &h = sale.header;
    const QString code = h.TransJual;
    db::AutocommitBracket bracket(connection);
    app::SharedRows shared;
    if (!h.KodeCust.isEmpty())
        shared = {u"tm_customer"_s, u"KodeCust"_s, {h.KodeCust}, {}, {}};
    for (const KitSaleLine &l : sale.lines())
        shared.items << l.KodeBrg;
    // In edit mode the stored header and lines under the number are held as well, so that they do
    // not change while this run rewrites them.
    if (settings.editMode)
        shared.stored = {u"tr_jualrakitan_m"_s, u"tr_jualrakitan_d"_s, u"NoJual"_s, h.NoJual};
    // Checked before the question, and again once the rows are held: the
    // locks are posted and taken in the read's round trip.
    app::postLockShared(connection, shared);
    if (SaveResult known = checkMasterData(connection, sale); known.outcome != SaveResult::Saved) {
        bracket.rollback();
        return known;
    }
    // The question told the user whether a sale was to be changed or created. If another user
    // stored or deleted the number since then, the answer no longer fits and the save stops before
    // the header is written.
    if (stored.changed()) {
        bracket.rollback();
        return SaveResult::refused(app::changedMeanwhile(saleLabel(code, h.NoJual), u"Simpan"_s));
    }
    // This is not the same as testing editMode: a number typed in edit mode that is not stored is
    // inserted as a new sale under that number.
    const bool isNew = !stored.asked();
    QDate storedDate;
    if (!isNew)
        storedDate = storedSaleDate(connection, code, h.NoJual).value_or(QDate());

    // A closed period refuses the sale's date, and a stored sale's old date;
    // posted, the check runs just before the number is drawn.
    app::postCekTglPosting(connection, h.TglJual);
    // The old date needs its own check when the sale moves to another day; otherwise a sale could
    // be pulled out of a closed period.
    if (storedDate.isValid() && storedDate != h.TglJual)
        app::postCekTglPosting(connection, storedDate);

    if (!settings.editMode) {
        // The number is drawn inside the transaction, after the master data has passed, and kept
        // in drawn; a repeated run can then take the same number again instead of asking BuatNo
        // for another. In edit mode h.NoJual is already set.
        h.NoJual = drawn.take([&] {
            db::Query no(connection, u"Select BuatNo('Tr_JualRakitan', :code, :tgl, :code, '07000001') as NoJual"_s);
            no.bind(u"code"_s, code);
            no.bind(u"tgl"_s, h.TglJual.toString(u"yyyy-MM-dd"_s));
            no.open();
            return no.field(u"NoJual"_s).asString();
        });
    }

    // The line numbers stored under the sale's number (a new sale's: none),
    // read once for all lines, with what payments and returns settled.
    db::Query storedLines(connection, u"select ItemJual from tr_jualrakitan_d where TransJual=:code and NoJual=:no"_s);
    storedLines.bind(u"code"_s, code);
    storedLines.bind(u"no"_s, h.NoJual);
    // Posted here and read further down into storedItems, before the first line is written, so it
    // shows the lines as they stood before this save.
    storedLines.postOpen();
    // The stored open amount is what the payments and returns leave open.
    KitSaleHeader written = h;
    // A copy is changed, because h.Sisa must stay whole for the journal. With Sisa 500 and 200
    // settled, 300 is stored while the journal still works with 500; with 700 settled, 0 is
    // stored.
    written.Sisa = openAmount(h.Sisa, HitungBayar(connection, code, h.NoJual));
    const db::Table::ValueOf values =
        JualRakitanM().valuesOf(written, {{u"KodeCust"_s, h.KodeCust.isEmpty() ? QVariant() : QVariant(h.KodeCust)},
                                          {u"NoPO"_s, h.NoPO}});
    // The header, the lines and their audit rows are posted: each runs on the
    // server while the next statement is written.
    connection.post(JualRakitanM().writeSql(connection, values, !isNew));

    std::set<int> storedItems;
    for (int r = 0; r < storedLines.recordCount(); ++r)
        storedItems.insert(int(db::values::toInteger(storedLines.cell(r, 0))));

    // The lines are numbered 1..n in screen order; stored lines beyond them
    // were removed from the sale.
    int n = 0;
    QStringList orders;
    // The minimum-stock warnings, shown once the sale is committed.
    QStringList warnings, warned;
    // Each line's stock is read after its statement (after the one statement
    // of all the lines, below); the reads are posted with the lines and
    // judged in line order once they came back.
    db::PostedReads stockReads;
    // Lines written in one statement have their stock read in one too.
    std::unique_ptr<trade::LinesStock> allStock;
    // The refusal of the first shortage among the lines read so far, in
    // line order (empty: none); their warnings are gathered on the way.
    const auto shortageSoFar = [&]() -> QString {
        // One result belongs to one line, by position: result 0 to the first line. So the reads
        // must be added in line order, without gaps. When the order check calls this in the middle
        // of the loop, just the lines before the current one are judged.
        stockReads.finish(connection);
        const size_t read = allStock ? allStock->size() : stockReads.size();
        for (size_t i = 0; i < read; ++i) {
            const KitSaleLine &line = sale.lines()[i];
            const trade::LineStock stock = allStock ? (*allStock)[i] : trade::lineStock(stockReads[i]);
            if (!settings.stockMinus && stock.shortage())
                return shortageMessage(line);
            // Whole numbers are compared: minimum 5 warns at stock 5 or below, not at 6, and
            // minimum 0 switches the warning off. The key of item and warehouse keeps two lines of
            // the same item from warning twice.
            if (line.JenisBrg.compare(u"Inventory"_s, Qt::CaseInsensitive) == 0 && stock.minimum > 0
                && qint64(stock.minimum) >= qint64(stock.stock) && !warned.contains(line.KodeBrg + u'/' + line.KodeGd)) {
                warned << line.KodeBrg + u'/' + line.KodeGd;
                warnings << u"Stock barang "_s + line.NamaBrg + u" mendekati stock minim \n(posisi stock="_s
                                + QString::number(qint64(stock.stock)) + u" , stockminimum= "_s
                                + QString::number(qint64(stock.minimum)) + u")\nMohon segera melakukan pengorderan.."_s;
            }
        }
        return {};
    };
    // A sale with no line stored and none from an order writes its lines in
    // one statement, which the server parses once; the lines' stock is then
    // read as all the lines left it, in one statement too. Otherwise each line is written and
    // checked in turn.
    const bool oneStatement = storedItems.empty()
                              && std::none_of(sale.lines().begin(), sale.lines().end(),
                                              [](const KitSaleLine &l) { return !l.NoPO.isEmpty(); });
    std::vector<db::Table::ValueOf> newLines;
    for (const KitSaleLine &line : sale.lines()) {
        ++n;
        // A line that is not from an order gets null in both order columns, so that
        // recountOrderLine() does not count it.
        const db::Table::ValueOf lv =
            JualRakitanD().valuesOf(line, {{u"TransJual"_s, code}, {u"NoJual"_s, h.NoJual}, {u"ItemJual"_s, n},
                                           {u"NoPO"_s, line.NoPO.isEmpty() ? QVariant() : QVariant(line.NoPO)},
                                           {u"ItemPO"_s, line.NoPO.isEmpty() ? QVariant() : QVariant(line.ItemPO)}});
        const bool update = storedItems.count(n) > 0;
        app::PostUserLog(update ? u"Transaksi Update Penjualan Rakitan (NoJual="_s + h.NoJual + u")"_s
                                : u"Transaksi Penjualan Rakitan Baru (NoJual="_s + h.NoJual + u")"_s);
        if (oneStatement) {
            newLines.push_back(lv);
            continue;
        }
        connection.post(JualRakitanD().writeSql(connection, lv, update));
        if (!line.NoPO.isEmpty()) {
            // The recount needs the line just posted to be on the server, and the test below needs
            // the recount, so the three steps must keep this order.
            recountOrderLine(connection, line.NoPO, line.ItemPO);
            if (!orders.contains(line.NoPO))
                orders << line.NoPO;
            // An order line delivers at most what was ordered, over all its sales.
            db::Query over(connection, u"select count(*) as n from tr_pojualrakitan_d where NoPo=:po and ItemPO=:item"
                                       u" and ifnull(sdhterima,0) > ifnull(jml,0) + 0.00001"_s);
            over.bind(u"po"_s, line.NoPO);
            over.bind(u"item"_s, line.ItemPO);
            over.open();
            // The small margin in the query absorbs rounding of fractional quantities: with 6
            // ordered, 6.000001 delivered passes and 6.5 is refused.
            if (over.field(u"n"_s).asInteger() > 0) {
                // Stock results of the earlier lines may still be waiting. A shortage among them
                // is reported first, as if the lines had been judged one by one, so they are
                // collected before the rollback.
                const QString shortage = shortageSoFar();
                bracket.rollback();
                return SaveResult::refused(!shortage.isEmpty()
                                               ? shortage
                                               : u"Jumlah Kode Barang : "_s + line.KodeBrg + u" Melebihi Sisa SO "_s
                                                     + line.NoPO + u" ..!"_s);
            }
        }
        stockReads.add(trade::postLineStock(connection, line.KodeBrg, line.KodeGd));
    }
    if (oneStatement) {
        connection.post(JualRakitanD().insertSql(connection, newLines));
        std::vector<std::pair<QString, QString>> itemWarehouse;
        itemWarehouse.reserve(sale.lines().size());
        // The pairs are built in line order, because shortageSoFar() matches result i with line i.
        for (const KitSaleLine &line : sale.lines())
            itemWarehouse.emplace_back(line.KodeBrg, line.KodeGd);
        allStock = std::make_unique<trade::LinesStock>(connection, std::move(itemWarehouse));
    }
    if (const QString shortage = shortageSoFar(); !shortage.isEmpty()) {
        bracket.rollback();
        return SaveResult::refused(shortage);
    }
    // n is now the number of lines on screen, so rows numbered above it are left over from the
    // stored sale. A new sale has none.
    if (!isNew)
        JualRakitanD().removeLinesAfter(connection, {code, h.NoJual}, n);
    // The header's order is counted even if no line names it, for recountOrder() sums the kits of
    // the sale headers.
    if (!h.NoPO.isEmpty() && !orders.contains(h.NoPO))
        orders << h.NoPO;
    for (const QString &po : orders) {
        recountOrder(connection, po);
        // SdhTerima already includes this sale, so its own kits are added back to tell the user
        // what was open. Ordered 10, sold before 7, this sale 5: delivered is 12, and 10 - 12 + 5
        // gives 3.
        db::Query over(connection, u"select JmlRakitan - ifnull(SdhTerima,0) + :mine as open from tr_pojualrakitan_m"
                                   u" where NoPo=:po and ifnull(SdhTerima,0) > JmlRakitan"_s);
        over.bind(u"po"_s, po);
        over.bind(u"mine"_s, h.NoPO == po ? h.JmlRakitan : 0);
        over.open();
        if (!over.isEmpty()) {
            bracket.rollback();
            return SaveResult::refused(u"Jumlah Rakitan Tidak Boleh Lebih Dari "_s + over.field(u"open"_s).asString()
                                       + u"..!"_s);
        }
    }

    // The journal comes last, when stock and order limits have passed, and a refusal takes the
    // sale with it: either both are stored or neither.
    if (settings.autojurnal) {
        const QString refusal = writeJournal(
            connection, isNew ? ledger::JournalWriter::Action::Insert : ledger::JournalWriter::Action::Update, h,
            settings);
        if (!refusal.isEmpty()) {
            bracket.rollback();
            return SaveResult::refused(refusal);
        }
    }
    bracket.commit();
    SaveResult r = SaveResult::saved(h.NoJual, isNew);
    r.warnings = warnings;
    return r;
}

} // namespace

// Looks at the entered sale alone, without the database, and returns the first objection with the
// place where the form should put the focus. The outcome Saved means just that nothing was
// objected to.
SaveResult checkSale(const KitSale &sale, bool editMode)
{
    const KitSaleHeader &h = sale.header;
    if (editMode && h.NoJual.trimmed().isEmpty())
        return SaveResult::invalid(u"Pengisian Data Tidak Lengkap* ..!"_s, SaveResult::Focus::Number);
    // An open amount needs someone who owes it. Sisa 0, or below 0 when more was paid than due,
    // passes without a customer.
    if (h.KodeCust.trimmed().isEmpty() && h.Sisa > db::Currency())
        return SaveResult::invalid(u"Pembayaran Tidak Cash, Harus Isi Kode Customer* ..!"_s,
                                   SaveResult::Focus::Partner);
    if (sale.lines().empty())
        return SaveResult::invalid(u"Rincian Barang Belum Diisi, Proses Simpan Tidak Dapat Dilanjutkan ..!"_s,
                                   SaveResult::Focus::Grid);
    if (h.JmlRakitan < 0)
        return SaveResult::invalid(u"Jumlah Rakitan "_s + h.KodeRakitan + u" Tidak Boleh Negatif ..!"_s,
                                   SaveResult::Focus::None);
    if (h.DiscRp < db::Currency() || h.Tambahan < db::Currency() || h.PPN < 0)
        return SaveResult::invalid(u"Diskon, Tambahan dan PPN Tidak Boleh Negatif ..!"_s, SaveResult::Focus::None);
    for (const KitSaleLine &l : sale.lines()) {
        if (l.Jml < 0 || l.Harga < db::Currency() || l.Disc < db::Currency())
            return SaveResult::invalid(u"Jumlah, Harga dan Diskon Kode Barang : "_s + l.KodeBrg
                                           + u" Tidak Boleh Negatif ..!"_s,
                                       SaveResult::Focus::Grid);
        if (l.Disc > l.Harga)
            return SaveResult::invalid(u"Diskon Kode Barang : "_s + l.KodeBrg + u" Melebihi Harga ..!"_s,
                                       SaveResult::Focus::Grid);
    }
    return SaveResult::saved({}, false);
}

// Runs the save from check to result. Header fields are filled on the way (customer name, cash
// flag, number), so the caller's sale can change even if the user then declines. The kept argument
// lets the caller carry a drawn number over to the next attempt; without it the number lasts for
// this call.
SaveResult saveKitSale(db::Connection &connection, KitSale &sale, const SaveSettings &settings, const Confirm &confirm,
                       app::DrawnNumber *kept)
{
    const SaveResult checked = checkSale(sale, settings.editMode);
    if (checked.outcome != SaveResult::Saved)
        return checked;
    KitSaleHeader &h = sale.header;
    if (h.KodeCust.trimmed().isEmpty() && h.NamaCust.trimmed().isEmpty())
        h.NamaCust = settings.cashCustomer;
    h.StatusCash = h.KodeCust.trimmed().isEmpty() ? u"Y"_s : u"N"_s;
    // The question comes before the save locks the customer and the items;
    // the master data refuses first, as it always did.
    if (SaveResult known = checkMasterData(connection, sale); known.outcome != SaveResult::Saved)
        return known;
    const QString code = h.TransJual;
    app::DrawnNumber local;
    app::DrawnNumber &drawn = kept ? *kept : local;
    // An earlier attempt may have ended without a known outcome although its sale was stored. If
    // savedBefore() answers for the kept number, that result is returned and nothing is saved a
    // second time.
    if (auto before = app::savedBefore(
            !settings.editMode, drawn, [&](const QString &n) { return storedSaleDate(connection, code, n).has_value(); },
            [&](const QString &n) { return saleLabel(code, n); }, &h.NoJual))
        return *before;
    const QString number = h.NoJual;
    const app::AskedFigures<bool> stored(
        [&] { return settings.editMode && storedSaleDate(connection, code, number).has_value(); });
    // The middle case changes a stored sale; the last is edit mode with a number that does not
    // exist, where the user agrees to create it.
    const QString question = !settings.editMode ? u"Simpan Data Baru ..?"_s
                             : stored.asked()   ? u"Simpan Edit Data No : "_s + number + u" ..?"_s
                                                : u"Simpan Data Baru No : "_s + number + u" ..?"_s;
    if (!confirm(question))
        return SaveResult::declined();
    // A deadlock runs the save again with the number drawn once; so does
    // the user after an outcome that was not known (see app::DrawnNumber).
    const QString typed = h.NoJual;
    const SaveResult r =
        app::saveKeepingNumber(drawn, [&] { return saveOnce(connection, sale, settings, stored, drawn); });
    if (r.outcome != SaveResult::Saved && !settings.editMode)
        h.NoJual = typed; // not stored now: the number stays the entry's, kept in `drawn`
    return r;
}

// Reads the kit's name and its components with the items' present kind, warehouse and average
// cost. An unknown kit gives an empty list and leaves nama as it was; a kit without components
// gives an empty list too, but with nama set.
std::vector<RecipeLine> readRecipe(db::Connection &connection, const QString &kode, QString &nama)
{
    db::Query head(connection, u"select NamaRakitan from tm_rakitan_m where KodeRakitan=:kode"_s);
    head.bind(u"kode"_s, kode);
    head.open();
    std::vector<RecipeLine> lines;
    if (head.isEmpty())
        return lines;
    nama = head.field(u"NamaRakitan"_s).asString();
    // The left join keeps a component whose item is missing from tm_barang; a plain join would
    // drop it silently from the kit. Its warehouse, kind and average come back null.
    db::Query q(connection, u"select d.ItemRakitan, d.KodeBrg, d.NamaBrg, d.Satuan, d.Jml, d.Harga, d.Disc,"
                            u" b.DefaultGdJual as kodegdm, b.JenisBrg as jenis, b.HargaAvg"
                            u" from tm_rakitan_d d left join tm_barang b on b.KodeBrg=d.KodeBrg"
                            u" where d.KodeRakitan=:kode order by d.ItemRakitan"_s);
    q.bind(u"kode"_s, kode);
    q.open();
    static const db::Mapping<RecipeLine> recipeLine({
        {u"ItemRakitan"_s, &RecipeLine::ItemRakitan},
        {u"KodeBrg"_s, &RecipeLine::KodeBrg},
        {u"NamaBrg"_s, &RecipeLine::NamaBrg},
        {u"Satuan"_s, &RecipeLine::Satuan},
        {u"Jml"_s, &RecipeLine::Jml},
        {u"Harga"_s, &RecipeLine::Harga},
        {u"Disc"_s, &RecipeLine::Disc},
        {u"kodegdm"_s, &RecipeLine::KodeGd},
        {u"jenis"_s, &RecipeLine::JenisBrg},
        {u"HargaAvg"_s, &RecipeLine::HargaAvg},
    });
    lines = recipeLine.readAll(q);
    // A component in a larger unit moves its factor in base units and costs
    // the average times that factor.
    for (RecipeLine &r : lines) {
        trade::ItemUnits item;
        int unit = 0;
        if (!readItem(connection, r.KodeBrg, false, item, unit))
            continue;
        const double factor = factorOf(item, r.Satuan);
        // factorOf() answers 0 for a unit the item does not have, and 0 would wipe out the cost,
        // so 1 takes its place. With an average of 100 and a box of 12, Konv is 12 and HargaAvg
        // 1200.
        r.Konv = factor > 0 ? factor : 1;
        r.HargaAvg = item.hargaAvg[0] * r.Konv;
    }
    return lines;
}

// Fills order with the header and the lines that still have something open. An itemPO of 0 takes
// the lines of the whole order, another value the line with that number. False means the order
// does not exist; true may still come with no lines, when everything is delivered.
bool readKitOrder(db::Connection &connection, const QString &noPO, int itemPO, KitOrder &order)
{
    db::Query head(connection, u"select a.*, (select namarakitan from tm_rakitan_m where koderakitan=a.koderakitan)"
                               u" as namarakitan, c.NamaCust, c.Alamat, c.Kota from tr_pojualrakitan_m a"
                               u" left join tm_customer c on c.KodeCust=a.KodeCust where a.NoPo=:po"_s);
    head.bind(u"po"_s, noPO);
    head.open();
    if (head.isEmpty())
        return false;
    static const db::Mapping<KitOrder> orderHeader({
        {u"KodeCust"_s, &KitOrder::KodeCust},
        {u"NamaCust"_s, &KitOrder::NamaCust},
        {u"Alamat"_s, &KitOrder::Alamat},
        {u"Kota"_s, &KitOrder::Kota},
        {u"KodeRakitan"_s, &KitOrder::KodeRakitan},
        {u"namarakitan"_s, &KitOrder::NamaRakitan},
        {u"Valas"_s, &KitOrder::Valas},
        {u"Keterangan"_s, &KitOrder::Keterangan},
        {u"JmlRakitan"_s, &KitOrder::JmlRakitan},
        {u"ExRate"_s, &KitOrder::ExRate},
        {u"DiscRp"_s, &KitOrder::DiscRp},
        {u"Tambahan"_s, &KitOrder::Tambahan},
        {u"PPN"_s, &KitOrder::PPN},
    });
    // The assignment replaces the whole object, lines included, so NoPO and Sisa have to be set
    // after it.
    order = orderHeader.read(head);
    order.NoPO = noPO;
    order.Sisa = order.JmlRakitan - int(head.field(u"SdhTerima"_s).asInteger());
    // A null rate falls back on the default of 1 that a fresh KitOrder has.
    if (head.field(u"ExRate"_s).isNull())
        order.ExRate = KitOrder().ExRate;

    db::Query q(connection, u"select * from tr_pojualrakitan_d where NoPo=:po and (:item=0 or ItemPo=:item)"
                            u" order by ItemPo"_s);
    q.bind(u"po"_s, noPO);
    q.bind(u"item"_s, itemPO);
    q.open();
    static const db::Mapping<KitSaleLine> orderLine({
        {u"ItemPo"_s, &KitSaleLine::ItemPO},
        {u"KodeBrg"_s, &KitSaleLine::KodeBrg},
        {u"Satuan"_s, &KitSaleLine::Satuan},
        {u"Harga"_s, &KitSaleLine::Harga},
        {u"Disc"_s, &KitSaleLine::Disc},
    });
    for (q.first(); !q.eof(); q.next()) {
        KitSaleLine l = orderLine.read(q);
        l.NoPO = noPO;
        l.ItemJual = int(order.lines.size()) + 1;
        // A factor that is null, zero or negative counts as 1, which keeps it from turning the
        // cost below into zero or a negative amount.
        l.Konv = q.field(u"Konv"_s).isNull() || q.field(u"Konv"_s).asFloat() <= 0 ? 1 : q.field(u"Konv"_s).asFloat();
        const double ordered = q.field(u"Jml"_s).asFloat();
        l.Jml = ordered - q.field(u"SdhTerima"_s).asFloat();
        // The share per kit comes from the ordered quantity, not the open one: 20 ordered for 10
        // kits is 2 per kit, even if 8 are delivered and Jml is 12. With no kits ordered it stays
        // 0, and setKitCount() then leaves the line's quantity alone.
        l.JmlResep = order.JmlRakitan > 0 ? ordered / order.JmlRakitan : 0;
        // The lines drawn from an order cost what the item costs now, so
        // that their cost reaches the journal, and know their kind.
        trade::ItemUnits item;
        int unit = 0;
        if (readItem(connection, l.KodeBrg, false, item, unit)) {
            l.NamaBrg = item.namaBrg;
            l.KodeGd = item.kodeGdJual;
            l.JenisBrg = item.jenisBrg;
            l.HargaAvg = item.hargaAvg[0] * l.Konv;
        }
        if (l.Jml > 0)
            order.lines.push_back(l);
    }
    return true;
}

// Finds an item by its code or, with byBarcode, also by one of three further code columns. On
// false, item and unit are not touched. Without byBarcode unit is 0, the base unit; a barcode
// lookup that yields a negative unit ends at 0 too.
bool readItem(db::Connection &connection, const QString &code, bool byBarcode, trade::ItemUnits &item, int &unit)
{
    db::Query q(connection, byBarcode ? u"select * from tm_barang where kodebrg=:kode or ifnull(kodebrg1,'')=:kode"
                                        u" or ifnull(KodeBrg2,'')=:kode or ifnull(kodebrg3,'')=:kode"_s
                                      : u"select * from tm_barang where kodebrg=:kode"_s);
    q.bind(u"kode"_s, code);
    q.open();
    if (q.isEmpty())
        return false;
    item = trade::ItemUnits::fromRecord(q);
    unit = byBarcode ? std::max(0, trade::unitOfBarcode(item, code)) : 0;
    return true;
}

bool warehouseExists(db::Connection &connection, const QString &code)
{
    db::Query q(connection, u"select KodeGd from tm_gudang where KodeGd=:kode"_s);
    q.bind(u"kode"_s, code);
    q.open();
    return !q.isEmpty();
}

// Brings an order's delivered quantities in line with its sales, first the lines in one update,
// then the header. Both statements are posted, so they travel with the caller's next statement on
// the connection. Lines without a sale are set to 0.
void recountKitOrder(db::Connection &connection, const QString &noPO)
{
    db::Query q(connection, u"update tr_pojualrakitan_d p set p.sdhterima=(select coalesce(sum(d.jml),0)"
                            u" from tr_jualrakitan_d d where d.NoPo=p.NoPo and d.ItemPO=p.ItemPo) where p.NoPo=:po"_s);
    q.bind(u"po"_s, noPO);
    q.post();
    recountOrder(connection, noPO, true);
}

// Adds up what payments and returns have settled on a sale. Amounts are converted with the rate of
// their own row and rounded to 4 decimals before they are summed. A sale with neither gives 0.
db::Currency HitungBayar(db::Connection &connection, const QString &code, const QString &number)
{
    db::Query q(connection,
                u"select (select coalesce(sum(round(Nilai*mtr_Kurs(ExRate),4)),0) from tr_scrBayarJualRakitan"
                u" where TransJual=:code and NoJual=:no)"
                u" + (select coalesce(sum(round(Nilai*mtr_Kurs(ExRate),4)),0) from tr_retjualrakitan_m"
                u" where TransJual=:code and NoJual=:no) as bayar"_s);
    q.bind(u"code"_s, code);
    q.bind(u"no"_s, number);
    q.open();
    return q.field(u"bayar"_s).asCurrency();
}

// Reads a stored sale back into sale, which stays unchanged if the number is not found. Sisa then
// comes from the lines and the header's own payment fields, not from the stored column, since
// setLines() recomputes it; what HitungBayar() counts is not taken off.
bool loadKitSale(db::Connection &connection, const QString &code, const QString &number, KitSale &sale)
{
    KitSaleHeader h;
    if (!JualRakitanM().load(connection, {code, number}, h))
        return false;
    std::vector<KitSaleLine> lines = JualRakitanD().loadAll(connection, {code, number});
    db::Query kinds(connection, u"select distinct b.KodeBrg, b.JenisBrg from tr_jualrakitan_d d"
                                u" join tm_barang b on b.KodeBrg=d.KodeBrg where d.TransJual=:code and d.NoJual=:no"_s);
    kinds.bind(u"code"_s, code);
    kinds.bind(u"no"_s, number);
    kinds.open();
    QHash<QString, QString> kindOf;
    for (kinds.first(); !kinds.eof(); kinds.next())
        kindOf.insert(kinds.field(u"KodeBrg"_s).asString(), kinds.field(u"JenisBrg"_s).asString());
    // The kind must be in place before setLines(), which sums the service lines by it. An item
    // missing from tm_barang gives an empty kind and counts as no service.
    for (KitSaleLine &l : lines)
        l.JenisBrg = kindOf.value(l.KodeBrg);
    sale.header = h;
    sale.setLines(std::move(lines));
    return true;
}

// Deletes one line of a stored sale, or the sale itself once it has no lines left. If the sale is
// not stored, the line is not among its lines or the user says no, the default result comes back.
// The steps depend on their order: posted check, question, locks, second reading, writes.
DeleteResult deleteStored(db::Connection &connection, const QString &code, const QString &number, int itemJual,
                          const SaveSettings &settings, const Confirm &confirm)
{
    DeleteResult result;
    const ledger::JournalWriter writer(connection);
    if (writer.isPosted(code, number))
        return DeleteResult::refused(ledger::JournalWriter::postedDeleteMessage(u"No Penjualan : "_s, code, number));
    // The question names what goes: read without a lock, asked, and read
    // again once the sale's customer and items are held.
    struct Figures {
        bool stored = false, linesLeft = false, lineFound = false;
        bool operator==(const Figures &) const = default;
    };
    // The comparison covers three facts: the sale exists, it has lines, the wanted line is there.
    // A changed price or quantity does not stop the deletion; the figures then come from the
    // second reading.
    const auto figuresOf = [itemJual](const std::optional<KitSale> &sale) {
        Figures f;
        if (!sale)
            return f;
        const std::vector<KitSaleLine> &lines = sale->lines();
        f.stored = true;
        f.linesLeft = !lines.empty();
        f.lineFound = std::any_of(lines.begin(), lines.end(), [&](const KitSaleLine &l) { return l.ItemJual == itemJual; });
        return f;
    };
    // The sale as last read: for the question, then under the locks.
    std::optional<KitSale> loaded;
    const app::AskedFigures<Figures> asked([&] {
        KitSale sale;
        loaded.reset();
        if (loadKitSale(connection, code, number, sale))
            loaded = std::move(sale);
        return figuresOf(loaded);
    });
    const Figures &f = asked.asked();
    // A sale without lines passes with any itemJual, because then the sale itself is deleted.
    if (!f.stored || (f.linesLeft && !f.lineFound))
        return result;
    const QString question =
        f.linesLeft ? u"Yakin Hapus Detil Penjualan Rakitan, No Penjualan : "_s + code + u"-"_s + number
                          + u", No Item : "_s + QString::number(itemJual) + u"..?"_s
                    : u"Yakin Hapus Transaksi Penjualan Rakitan, No Penjualan : "_s + code + u"-"_s + number + u"..?"_s;
    if (!confirm(question))
        return result;

    // After a deadlock the whole block runs again. The sale must be read anew each time, as
    // asked.changed() does, because the failed run may already have taken the line out of loaded.
    return db::retryDeadlocks([&]() -> DeleteResult {
        DeleteResult r;
        db::AutocommitBracket bracket(connection);
        app::SharedRows shared;
        shared.stored = {u"tr_jualrakitan_m"_s, u"tr_jualrakitan_d"_s, u"NoJual"_s, number};
        app::lockShared(connection, shared);
        if (asked.changed())
            return app::deleteChangedMeanwhile(bracket, saleLabel(code, number));
        KitSale &sale = *loaded;
        const std::vector<KitSaleLine> &lines = sale.lines();
        const auto line =
            std::find_if(lines.begin(), lines.end(), [&](const KitSaleLine &l) { return l.ItemJual == itemJual; });
        const bool linesLeft = !lines.empty();
        app::cekTglPosting(connection, sale.header.TglJual);

        ledger::JournalWriter::Action action = ledger::JournalWriter::Action::DeleteMaster;
        if (linesLeft) {
            // With linesLeft true, line points at a real element: lineFound was tested before the
            // question and has not changed since.
            const KitSaleLine gone = *line;
            app::WriteUserLog(u"Transaksi Hapus Detail Penjualan Rakitan (NoJual="_s + number + u", KodeBrg="_s
                              + gone.KodeBrg + u")"_s);
            // Just this row goes; the other lines keep their numbers until the next save numbers
            // them anew.
            JualRakitanD().remove(connection, {code, number, itemJual});
            if (!gone.NoPO.isEmpty()) {
                // The recounts run after the row is gone, else the sums would still hold it.
                recountOrderLine(connection, gone.NoPO, gone.ItemPO);
                recountOrder(connection, gone.NoPO);
            }
            // The stored figures follow the lines left, VAT included.
            sale.removeLine(int(line - lines.begin()));
            KitSaleHeader &h = sale.header;
            // These three depend on the lines; discount, charge and payments in the row stay. With
            // lines of 600 and 400, PPN 10 and no discount or charge, deleting the second takes
            // PPNRps from 100 to 60 and Nilai from 1100 to 660.
            db::Query upd(connection, u"update tr_jualrakitan_m set PPNRps=:ppn, Nilai=:nilai, Sisa=:sisa"
                                      u" where TransJual=:code and NoJual=:no"_s);
            upd.bind(u"ppn"_s, h.PPNRps);
            upd.bind(u"nilai"_s, h.Nilai);
            upd.bind(u"sisa"_s, openAmount(h.Sisa, HitungBayar(connection, code, number)));
            upd.bind(u"code"_s, code);
            upd.bind(u"no"_s, number);
            upd.exec();
            // The journal is written again with the reduced figures in sale.header; the
            // DeleteMaster set above is for a sale that goes whole.
            action = ledger::JournalWriter::Action::DeleteDetail;
        } else {
            app::WriteUserLog(u"Transaksi Hapus Penjualan Rakitan (NoJual="_s + number + u")"_s);
            JualRakitanM().remove(connection, {code, number});
        }
        // The journal follows (or goes with) the sale whatever this PC's switch.
        const QString refusal = writeJournal(connection, action, sale.header, settings);
        return app::finishDelete(bracket, refusal, !linesLeft);
    });
}

} // namespace kits
