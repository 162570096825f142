// A branch backed up by the program's backup and restored by its restore
// works as before: every kind of document the program saves is saved on it
// through the save path its form uses, as the program's own account, and
// the branch keeps the engine's rules afterwards.
//
// The branch is the demo branch as the loader makes it, with the busy-branch
// rows beside it (bench/BusyBranch.h: customer BZC, supplier BZS, items
// BZ01..BZ06), whose invoice, payment, purchase and cash-desk sale are saved
// as those sessions save them.

#include "BusyBranch.h"

#include "admin/BackupRestore.h"
#include "app/DocumentScript.h"
#include "inventory/BarangRusakStore.h"
#include "inventory/KoreksiScript.h"
#include "inventory/PindahGudangStore.h"
#include "platform/db/Connection.h"
#include "pos/ReturnStore.h"
#include "pos/SwalayanStore.h"
#include "purchasing/PurchaseOrderScript.h"
#include "purchasing/PurchaseReturnScript.h"
#include "purchasing/SupplierPaymentScript.h"
#include "trade/PaymentScript.h"
#include "trade/ReturnScript.h"
#include "wholesale/SalesOrderStore.h"

#include "support/AppSession.h"
#include "support/Money.h"
#include "support/TestDatabase.h"

#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using bench::busy::Kind;
using testsupport::rp;

namespace {

// The one user for the script environment, the store settings and the session, so that a save
// finds the same name whichever way it is handed over.
const QString kUser = u"ADMIN"_s;

QDate today()
{
    return QDate::currentDate();
}

// For the saves that take their user and warehouse as an argument. KodeGD has to name the
// warehouse the test also sets in the session's fields, or the documents would be saved under two
// different ones.
app::ScriptEnvironment environment()
{
    app::ScriptEnvironment env;
    env.UserId = kUser;
    env.IPAddress = u"127.0.0.1"_s;
    env.KodeGD = u"GD"_s;
    return env;
}

// Answers for the user where a save function takes a question callback: true whatever the text, so
// no question can stop the transfer, the damaged goods or the retail return.
bool yes(const QString &)
{
    return true;
}

// Takes no connection because the store's save has no parameter for one. The test calls it only
// after its AppSession is set up.
QString salesOrder()
{
    wholesale::SalesOrderHeader h;
    h.TglPo = today();
    h.KodeCust = u"BZC"_s;
    h.KodeSales = u"S01"_s;
    h.Valas = u"IDR"_s;
    wholesale::SalesOrderLine l;
    l.KodeBrg = u"BZ01"_s;
    l.Jml = 2;
    l.Harga = 1500;
    l.Satuan = u"PCS"_s;
    return wholesale::SalesOrderStore::save(h, {l}, u"SO"_s);
}

QString purchaseOrder(db::Connection &c)
{
    purchasing::PurchaseOrder o;
    o.TglPO = today();
    o.KodeSupp = u"BZS"_s;
    purchasing::PurchaseOrderLine l;
    l.KodeBrg = u"BZ02"_s;
    l.NamaBrg = u"Barang Ramai"_s;
    l.Jml = 1;
    l.Satuan = u"DUS"_s;
    l.Konv = 12;
    l.Harga = rp(1000);
    o.lines = {l};
    // The number is drawn first and handed to prepareForSave together with the order. This
    // function never sets NoPO itself: it reads it back from o at the end, so the script has to be
    // built from this same prepared object.
    purchasing::prepareForSave(o, purchasing::drawPurchaseOrderNumber(c));
    app::DocumentScript script = purchasing::purchaseOrderScript(c, environment());
    purchasing::buildSaveScript(script, o, true);
    purchasing::runPurchaseOrderScript(script, environment());
    return o.NoPO;
}

// A return of one of the first line of `source` (an invoice or a purchase).
QString goodsReturn(db::Connection &c, const trade::ReturnSide &side, const QString &code, const QString &source)
{
    const trade::ReturnSource from = trade::loadReturnSource(c, side, source);
    // Checked before lines.front() is used below, which is undefined on an empty vector. The
    // exception ends this case only; the loop in the test reports its text.
    if (from.lines.empty())
        throw std::runtime_error("nothing to return from " + source.toStdString());
    trade::ReturnHeader h = from.header;
    // Both sides share one header type with sales-side names. For a purchase return NoRetJ carries
    // the number that the test then looks up as NoRetB in tr_retbeli_m.
    h.TransRetJ = code;
    h.NoRetJ = trade::drawReturnNumber(c, side, code, today());
    h.TglRetJ = QDateTime(today(), QTime(0, 0));
    std::vector<trade::ReturnLine> lines{from.lines.front()};
    // The quantity is cut to 1 before the totals are computed. The other way round, the header
    // would hold the totals of the full source line while the line returns a single unit.
    lines.front().Jml = 1;
    trade::computeReturnTotals(side, h, lines, from);
    app::DocumentScript script(c, side.saveDebugFile, environment());
    trade::buildReturnSave(script, side, h, lines, false);
    script.run();
    return h.NoRetJ;
}

// The payment types are shared with the customer side, so here KodeCust holds the supplier and
// NoJual the purchase number. One amount, rp(1000), stands in three places: allocated to the
// purchase, paid in cash (TUNAI) and passed as the total. Change them together, or the payment no
// longer adds up.
QString supplierPayment(db::Connection &c, const QString &purchase)
{
    const trade::PaymentSide &side = purchasing::supplierPayment();
    const QString number = trade::drawPaymentNumber(c, side, u"YB"_s, today());
    trade::PaymentDocument doc;
    doc.header = {.TglBayarJ = QDateTime(today(), QTime(0, 0)), .KodeCust = u"BZS"_s};
    doc.allocations.push_back({.TransJual = u"BT"_s, .NoJual = purchase, .Nilai = rp(1000)});
    doc.means.push_back({.KodeByr = u"TUNAI"_s, .Nilai = rp(1000)});
    app::DocumentScript script(c, side.saveDebugFile, environment());
    trade::buildPaymentSave(script, side, doc, number, today(), false, rp(1000));
    script.run(app::DocumentScript::Opening::LoneCommit);
    return number;
}

QString stockCorrection(db::Connection &c)
{
    inventory::KoreksiHeader h;
    h.TglKoreksi = today();
    h.KodePerk = u"311002"_s;
    h.KodeGDKoreksi = u"GD"_s;
    h.JenisKoreksi = u"Tambah"_s;
    h.Keterangan = u"Selisih opname"_s;
    inventory::KoreksiLine l;
    l.KodeBrg = u"BZ03"_s;
    l.NamaBrg = u"Barang Ramai"_s;
    // Adds 2 of BZ03 in GD. The transfer and the damaged goods, which run later, each take 1 of
    // that item out of the same warehouse: 2 - 1 - 1 = 0, so together they use no more than this
    // correction brought in.
    l.SelisihLebih = 2;
    l.Harga = rp(1000);
    std::vector<inventory::KoreksiLine> lines{l};
    inventory::saveKoreksi(c, environment(), h, lines, false);
    // NoKoreksi is not set before the call. It is read from h afterwards, so h must stay a
    // variable that the save can fill in.
    return h.NoKoreksi;
}

// A stock document's outcome: its number when saved, else what stopped it.
QString saved(const inventory::StockSaveResult &r)
{
    // Any outcome but Saved becomes an exception carrying the store's message, so a refusal
    // reaches the test's loop in the same way as a database error.
    if (r.outcome != inventory::StockSaveResult::Saved)
        throw std::runtime_error("refused: " + r.message.toStdString());
    return r.number;
}

QString transfer(db::Connection &c)
{
    inventory::PindahGudangHeader h;
    h.TglPindahGd = today();
    h.KodeGDAsal = u"GD"_s;
    h.KodeGDTujuan = u"GD2"_s;
    inventory::PindahGudangLine l;
    l.KodeBrg = u"BZ03"_s;
    l.KodeGdAsal = u"GD"_s;
    l.KodeGdTujuan = u"GD2"_s;
    l.Jumlah = 1;
    l.Satuan = u"PCS"_s;
    l.HargaAVG = rp(1000);
    l.HargaJual = rp(1000);
    inventory::PindahGudangSettings s;
    s.userId = kUser;
    return saved(inventory::savePindahGudang(c, h, {l}, s, yes));
}

QString damagedGoods(db::Connection &c)
{
    inventory::BarangRusakHeader h;
    h.TglBuangGd = today();
    h.Keterangan = u"Pecah"_s;
    inventory::BarangRusakLine l;
    l.KodeBrg = u"BZ03"_s;
    l.KodeGdAsal = u"GD"_s;
    l.Jumlah = 1;
    l.Satuan = u"PCS"_s;
    l.Harga = rp(1000);
    inventory::BarangRusakSettings s;
    s.autojurnal = true;
    s.userName = kUser;
    s.akunBeban = u"611003"_s;
    s.akunPersediaan = u"114001"_s;
    return saved(inventory::saveBarangRusak(c, h, {l}, s, yes));
}

// Filled by position, so the strings must keep the member order of pos::JournalAccounts; two of
// them swapped would still compile. The checkout sale and the retail return share the set, so both
// post to the same accounts.
const pos::JournalAccounts kAccounts{u"512001"_s, u"111001"_s, u"412002"_s, u"114001"_s, u"412001"_s, u"413001"_s};

// A second way into tr_jualr_m, beside the cash-desk sale of the busy branch. The retail return is
// made from that other sale, so no later case depends on this one.
QString checkoutSale(db::Connection &c)
{
    pos::SaleHeader h;
    h.TransRetail = u"JR"_s;
    h.TglJual = today();
    h.NamaCust = u"Umum"_s;
    pos::SaleLine l;
    l.KodeBrg = u"BZ04"_s;
    l.NamaBrg = u"Barang Ramai"_s;
    l.KodeGd = u"GD"_s;
    l.Satuan = u"PCS"_s;
    l.Jml = 2;
    l.Harga = rp(1500);
    l.HargaAvg = rp(1000);
    // Set by hand to match the line: 2 x 1500 = 3000. The header's value and the cash paid are
    // both copied from it, so the sale is paid in full and exactly.
    l.Total = rp(3000);
    h.Nilai = l.Total;
    h.BayarTunai = l.Total;
    pos::Swalayan::Settings s;
    s.stockMinus = true;
    s.autojurnal = true;
    s.dayJournal = true;
    s.userId = kUser;
    s.userName = kUser;
    s.accounts = kAccounts;
    const pos::Swalayan::Result r = pos::Swalayan::ApplyData(c, h, {l}, s);
    if (r.outcome != pos::Swalayan::Result::Saved)
        throw std::runtime_error("refused: " + r.message.toStdString());
    return r.noJualR;
}

QString retailReturn(db::Connection &c, const QString &sale)
{
    std::vector<pos::ReturnLine> lines = pos::saleLinesToReturn(c, u"JR"_s, sale, 1);
    if (lines.empty())
        throw std::runtime_error("nothing to return from " + sale.toStdString());
    lines.front().Jml = 1;
    // Unlike goodsReturn, nothing is copied from a source header. The code JR and the sale's
    // number must therefore be the pair that the lines were loaded with above.
    pos::ReturnHeader h;
    h.TransRetJ = u"RR"_s;
    h.TglRetJ = today();
    h.NamaCust = u"Umum"_s;
    h.TransJual = u"JR"_s;
    h.NoJual = sale;
    h.Valas = u"IDR"_s;
    h.ExRate = rp(1);
    pos::ReturnSettings s;
    s.autojurnal = true;
    s.userName = kUser;
    s.accounts = kAccounts;
    const pos::ReturnSaveResult r = pos::saveReturn(c, h, lines, s, yes);
    if (r.outcome != pos::ReturnSaveResult::Saved)
        throw std::runtime_error("refused: " + r.message.toStdString());
    return r.noRetJ;
}

// Backup, restore and saves run under different accounts: objects writes the file; maintenance,
// load and objects restore it; program saves the documents. A right or a database object that
// program needs and the restore did not bring back would show up as a failing case.
TEST(RestoredBranchSavesTest, AfterTheProgramsBackupAndRestoreEveryKindOfDocumentSavesAsTheProgramsAccount)
{
    const QString branch = testsupport::createScratchDatabase(u"rstsave"_s);
    const testsupport::ScriptRun load = testsupport::loadDemo(branch);
    ASSERT_EQ(load.exitCode, 0) << load.output.toStdString();
    {
        // The block closes this connection before the backup starts, so the test holds no session
        // of its own on the branch while it is being restored.
        db::Connection c(testsupport::paramsFor(branch));
        bench::busy::prepare(c);
    }
    QTemporaryDir folder;
    const QString file = folder.filePath(u"cabang.sql"_s);
    const db::ConnectionParams objects = testsupport::accountFor(branch, u"objects"_s);
    admin::backupDatabase(objects, file, QString());
    // The file goes back into the database it was taken from: every account here names the same
    // branch.
    admin::restoreDatabase(
        {testsupport::accountFor(branch, u"maintenance"_s), testsupport::accountFor(branch, u"load"_s), objects}, file,
        QString());

    testsupport::AppSession session(testsupport::accountFor(branch, u"program"_s));
    session.dm().UserId = kUser;
    session.dm().UserName = kUser;
    session.fields().TglKerja = today();
    session.fields().KodeGD = u"GD"_s;
    // A reference to the session's own connection, not a second one. The transaction check in the
    // loop therefore looks at the connection the saves were given.
    db::Connection &c = session.dm().dbMydac;

    const auto busy = [&c](Kind kind, const QString &invoice = {}) {
        return bench::busy::saveDocument(c, kind, kUser, 0, 0, invoice);
    };
    // Filled while the loop runs, as a side effect of the lambdas that capture them by reference;
    // building the array saves nothing. The purchase number feeds the purchase return and the
    // supplier payment, the invoice number the customer payment and the sales return, the sale
    // number the retail return. If one of those three saves fails, its string stays empty and the
    // cases that need it are affected too.
    QString invoice, purchase, sale;
    struct Case {
        const char *kind, *table, *key;
        std::function<QString()> save;
    };
    // In an order where a document that needs another finds it saved.
    const Case cases[] = {
        {"purchase", "tr_beli_m", "NoBeli", [&] { return purchase = busy(Kind::Purchase); }},
        {"invoice", "tr_jual_m", "NoJual", [&] { return invoice = busy(Kind::Invoice); }},
        {"customer payment", "tr_bayarjual_m", "NoBayarJ", [&] { return busy(Kind::Payment, invoice); }},
        {"cash-desk sale", "tr_jualr_m", "NoJualR", [&] { return sale = busy(Kind::Sale); }},
        {"sales order", "tr_pojual_m", "NoPO", [] { return salesOrder(); }},
        {"sales return", "tr_retjual_m", "NoRetJ",
         [&] { return goodsReturn(c, trade::customerReturn(), u"RJ"_s, invoice); }},
        {"purchase order", "tr_pobeli_m", "NoPO", [&] { return purchaseOrder(c); }},
        {"purchase return", "tr_retbeli_m", "NoRetB",
         [&] { return goodsReturn(c, purchasing::supplierReturn(), u"RB"_s, purchase); }},
        {"supplier payment", "tr_bayarbeli_m", "NoBayarB", [&] { return supplierPayment(c, purchase); }},
        {"stock correction", "tr_koreksistc_m", "NoKoreksi", [&] { return stockCorrection(c); }},
        {"warehouse transfer", "tr_pindahgd_m", "NoPindahGd", [&] { return transfer(c); }},
        {"damaged goods", "tr_buanggd_m", "NoBuangGd", [&] { return damagedGoods(c); }},
        {"checkout sale", "tr_jualr_m", "NoJualR", [&] { return checkoutSale(c); }},
        {"retail return", "tr_retjualr_m", "NoRetJ", [&] { return retailReturn(c, sale); }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.kind);
        QString number;
        try {
            // ADD_FAILURE records the error without leaving the test, so one run reports on every
            // kind of document. After an exception, number is still empty when the checks below
            // use it.
            number = k.save();
        } catch (const std::exception &e) { // a database error too: its message
            ADD_FAILURE() << e.what();
        }
        // Needed beside the count below: a connection sees its own uncommitted rows, so a save
        // that forgot to commit would still be counted as 1.
        EXPECT_FALSE(c.inTransaction());
        // Table and column names cannot be bound as parameters, so they are put into the text from
        // the fixed list above; the number itself is bound.
        EXPECT_EQ(testsupport::scalar(c, u"SELECT COUNT(*) FROM %1 WHERE %2 = :n"_s.arg(QLatin1String(k.table),
                                                                                       QLatin1String(k.key)),
                                      {{u"n"_s, number}}),
                  u"1"_s)
            << number.toStdString();
    }
    // Runs once, after the last save, so it judges all the documents together.
    EXPECT_EQ(testsupport::consistencyBreaks(c), QStringList());
}

} // namespace
