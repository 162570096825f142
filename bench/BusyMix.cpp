/*
 * Runs a busy branch with many more kinds of documents and times each save. In a session process
 * runSession() sets up the data module and a Desk, which saves the kinds in turn and remembers the
 * documents that later ones build on. Each save is printed as "save KIND RESULT MS", where the
 * result is 1 for saved, 0 for failed and 2 for skipped. In the parent runSessions() reads these
 * lines into figures per kind, from which quantile() can pick a percentile. The rows written by
 * prepare() must exist before a session starts.
 */
#include "BusyMix.h"

#include "BenchDialogs.h"
#include "BenchFill.h"

#include "app/Dmodul.h"
#include "app/DocumentScript.h"
#include "app/MainFields.h"
#include "app/Secrets.h"
#include "app/Umum.h"
#include "assets/InventarisStore.h"
#include "interbranch/MutasiCabangStore.h"
#include "inventory/BarangRusakStore.h"
#include "inventory/KoreksiScript.h"
#include "inventory/PindahGudangStore.h"
#include "kits/KitOrderStore.h"
#include "kits/KitPaymentStore.h"
#include "kits/KitReturnStore.h"
#include "kits/KitSaleStore.h"
#include "ledger/JournalEntry.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/Error.h"
#include "pos/ReturnStore.h"
#include "pos/SwalayanStore.h"
#include "production/IssueStore.h"
#include "production/ResultStore.h"
#include "purchasing/PurchaseOrderScript.h"
#include "purchasing/PurchaseReturnScript.h"
#include "purchasing/SupplierPaymentScript.h"
#include "trade/PaymentScript.h"
#include "trade/ReturnScript.h"
#include "wholesale/SalesOrderStore.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace bench::busy::mix {

namespace {

const QString kReceiver = u"BZ TUJUAN"_s;
const QString kKit = u"BZKIT"_s;
const QString kName = u"Barang Ramai"_s;
// The accounts are matched by position, so their order matters. retailReturn() and checkoutSale()
// share them, and they are the same six that the plain cash-desk sale uses, so that a sale and its
// return post to one set of accounts.
const pos::JournalAccounts kCashDeskAccounts{u"512001"_s, u"111001"_s, u"412002"_s,
                                             u"114001"_s, u"412001"_s, u"413001"_s};

QDate today()
{
    return QDate::currentDate();
}

db::Currency rp(qint64 v)
{
    return db::Currency::fromInteger(v);
}

// Stands in for the user wherever a save asks for confirmation, so that no question can hold up a
// session.
bool yes(const QString &)
{
    return true;
}

// A store's answer: its number when saved, else what stopped it.
QString savedNumber(const app::DocumentSaveResult &r, const QString &number = {})
{
    if (r.outcome != app::DocumentSaveResult::Saved)
        throw std::runtime_error(("not saved: " + r.message).toStdString());
    return r.number.isEmpty() ? number : r.number;
}

// Picks one of three parts in turn: 0 gives BZINV1, 2 gives BZINV3 and 3 gives BZINV1 again.
QString officeItem(int n)
{
    return u"BZINV%1"_s.arg(1 + n % 3);
}

// The k-th item of the branch as often as 1/k: the cumulative weights, drawn
// from by bisection.
class Popularity {
public:
    // Needs at least one item, as draw() reads the last weight. For three items the running sums
    // are 1, 1.5 and 1.833, so the first item is drawn in about 55 of 100 cases, the second in 27
    // and the third in 18.
    explicit Popularity(int items)
    {
        double sum = 0;
        for (int k = 1; k <= items; ++k)
            cumulative_.push_back(sum += 1.0 / k);
    }
    int draw(std::mt19937 &rng) const
    {
        std::uniform_real_distribution<double> u(0, cumulative_.back());
        // Returns an index from 0, to which callers add 1 for the code. With three items a draw of
        // 1.2 lands on the first sum not below it, 1.5, and so on index 1. The draw cannot exceed
        // the last sum, so the index stays within the list.
        return int(std::lower_bound(cumulative_.begin(), cumulative_.end(), u(rng)) - cumulative_.begin());
    }

private:
    std::vector<double> cumulative_;
};

// A document that takes another, when the session has none saved (its
// save failed): not a save, and not a failure of its own.
class Skipped : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One PC saving its documents: the goods of each, and the documents a later
// one takes (a payment its invoice, a return its sale): the last one saved,
// with its own goods, also when a later one of its kind failed.
class Desk {
public:
    // The connection must be open already, since the constructor reads the kit accounts and the
    // branch through it. The seed depends on the session alone (1 for session 0, 7920 for session
    // 1), so sessions draw different goods while a repeated run draws the same ones again.
    Desk(db::Connection &c, const Shape &shape, int session, QString user)
        : c(c), shape(shape), session(session), user(std::move(user)), rng(7919u * unsigned(session) + 1),
          popularity(shape.branch ? shape.items : 1)
    {
        // The parameter `user` hides the member and has been moved from by now, so the member is
        // named through `this`.
        env.UserId = this->user;
        env.IPAddress = u"127.0.0.1"_s;
        env.KodeGD = u"GD"_s;
        kitAccounts = kits::readJournalAccounts(c);
        cabang = app::ownBranch(c, QString());
    }

    // Saves the n-th document, of `kind`, and returns its number.
    QString save(Kind kind, int n);

private:
    Goods goodsOf(int n);
    QString otherItem(const Goods &goods);

    QString retailReturn();
    QString checkoutSale(const Goods &g);
    QString goodsReturn(const trade::ReturnSide &side, const QString &code, const QString &source);
    QString salesOrder(const Goods &g);
    QString supplierPayment();
    QString purchaseOrder(const Goods &g);
    QString warehouseTransfer(const Goods &g);
    QString stockCorrection(const Goods &g, int n);
    QString damagedGoods(const Goods &g);
    QString manualJournal();
    QString kitSale(const Goods &g);
    QString kitPayment();
    QString kitReturn();
    QString kitOrder(const Goods &g);
    QString productionResult(const Goods &g);
    QString materialIssue(const Goods &g);
    QString branchTransfer(const Goods &g);
    QString branchTransferLock();
    QString office(const QString &mode, int n);

    // Borrowed, not owned: the connection belongs to the data module in runSession(), which
    // outlives the Desk.
    db::Connection &c;
    const Shape shape;
    const int session;
    const QString user;
    std::mt19937 rng;
    Popularity popularity;
    app::ScriptEnvironment env;
    kits::JournalAccounts kitAccounts;
    QString cabang;

    // Empty until the first save of that kind succeeds, which is what save() tests before it
    // builds on one. The goods below belong to these numbers and are replaced together with them.
    QString cashSale, invoice, purchase, kitSaleNumber, transfer;
    Goods invoiceGoods, purchaseGoods, kitGoods;
};

// In a branch of its own shape the goods are drawn at random, with the customer and supplier
// spread evenly and the items by popularity. It needs at least one customer, one supplier and
// three items: the loop goes on until it has three different codes. Draws of 0, 0 and 41 give
// BZI00001 once and BZI00042, and then one more draw. The codes are padded with zeros, as in
// BZC007 or BZS03.
Goods Desk::goodsOf(int n)
{
    if (!shape.branch)
        return sharedGoods(session, n);
    Goods g;
    g.customer = u"BZC%1"_s.arg(1 + int(rng() % unsigned(shape.customers)), 3, 10, QLatin1Char('0'));
    g.supplier = u"BZS%1"_s.arg(1 + int(rng() % unsigned(shape.suppliers)), 2, 10, QLatin1Char('0'));
    while (g.items.size() < 3) {
        const QString code = u"BZI%1"_s.arg(1 + popularity.draw(rng), 5, 10, QLatin1Char('0'));
        if (!g.items.contains(code))
            g.items << code;
    }
    return g;
}

// An item the document's lines do not hold (a production's finished item).
QString Desk::otherItem(const Goods &goods)
{
    // The number of tries is bounded because the draws are random and may keep hitting the
    // document's own items. On the six shared items three are free, so each try succeeds in about
    // half the cases.
    for (int tries = 0; tries < 100; ++tries) {
        const QString code = shape.branch ? u"BZI%1"_s.arg(1 + popularity.draw(rng), 5, 10, QLatin1Char('0'))
                                          : u"BZ0%1"_s.arg(1 + int(rng() % 6));
        if (!goods.items.contains(code))
            return code;
    }
    throw std::runtime_error("no item left for the finished goods");
}

QString Desk::save(Kind kind, int n)
{
    // Drawn for every kind, even one that goes on to use the goods of an earlier document or is
    // skipped. The random sequence thus moves on regardless of which saves succeeded, and later
    // documents keep their goods from run to run.
    const Goods g = goodsOf(n);
    const auto need = [](const QString &source, const char *what) {
        if (source.isEmpty())
            throw Skipped(std::string("no ") + what + " of this session to take");
    };
    switch (kind) {
    case Kind::CashDeskSale:
        return cashSale = saveDocument(c, busy::Kind::Sale, user, g);
    case Kind::RetailReturn:
        need(cashSale, "cash-desk sale");
        return retailReturn();
    case Kind::CheckoutSale:
        return checkoutSale(g);
    case Kind::Invoice:
        // The number is assigned only when saveDocument() returns, so a save that throws leaves
        // both the number and the goods of the last good invoice. Payment and return then still
        // find a matching pair. Purchase and kit sale follow the same order.
        invoice = saveDocument(c, busy::Kind::Invoice, user, g);
        invoiceGoods = g;
        return invoice;
    case Kind::CustomerPayment:
        need(invoice, "invoice");
        // Takes invoiceGoods rather than `g`, because the payment must name the customer of the
        // invoice, while `g` holds one drawn afresh for this document.
        return saveDocument(c, busy::Kind::Payment, user, invoiceGoods, invoice);
    case Kind::SalesReturn:
        need(invoice, "invoice");
        return goodsReturn(trade::customerReturn(), u"RJ"_s, invoice);
    case Kind::SalesOrder:
        return salesOrder(g);
    case Kind::Purchase:
        purchase = saveDocument(c, busy::Kind::Purchase, user, g);
        purchaseGoods = g;
        return purchase;
    case Kind::SupplierPayment:
        need(purchase, "purchase");
        return supplierPayment();
    case Kind::PurchaseReturn:
        need(purchase, "purchase");
        return goodsReturn(purchasing::supplierReturn(), u"RB"_s, purchase);
    case Kind::PurchaseOrder:
        return purchaseOrder(g);
    case Kind::WarehouseTransfer:
        return warehouseTransfer(g);
    case Kind::StockCorrection:
        return stockCorrection(g, n);
    case Kind::DamagedGoods:
        return damagedGoods(g);
    case Kind::ManualJournal:
        return manualJournal();
    case Kind::KitSale:
        kitSaleNumber = kitSale(g);
        kitGoods = g;
        return kitSaleNumber;
    case Kind::KitPayment:
        need(kitSaleNumber, "kit sale");
        return kitPayment();
    case Kind::KitReturn:
        need(kitSaleNumber, "kit sale");
        return kitReturn();
    case Kind::KitOrder:
        return kitOrder(g);
    case Kind::ProductionResult:
        return productionResult(g);
    case Kind::MaterialIssue:
        return materialIssue(g);
    case Kind::BranchTransfer:
        return transfer = branchTransfer(g);
    case Kind::BranchTransferLock:
        need(transfer, "branch transfer");
        return branchTransferLock();
    case Kind::OfficeReceipt:
        return office(assets::kMasuk, n);
    case Kind::OfficeIssue:
        return office(assets::kKeluar, n);
    }
    return {};
}

QString Desk::retailReturn()
{
    std::vector<pos::ReturnLine> lines = pos::saleLinesToReturn(c, u"JR"_s, cashSale, 1);
    if (lines.empty())
        throw std::runtime_error("nothing to return from " + cashSale.toStdString());
    // Only the first line is set to one piece; the others go to saveReturn() as
    // saleLinesToReturn() gave them.
    lines.front().Jml = 1;
    pos::ReturnHeader h;
    h.TransRetJ = u"RR"_s;
    h.TglRetJ = today();
    h.NamaCust = u"Umum"_s;
    h.TransJual = u"JR"_s;
    h.NoJual = cashSale;
    h.Valas = u"IDR"_s;
    h.ExRate = rp(1);
    pos::ReturnSettings s;
    s.autojurnal = true;
    s.userName = user;
    s.accounts = kCashDeskAccounts;
    const pos::ReturnSaveResult r = pos::saveReturn(c, h, lines, s, yes);
    return savedNumber(r, r.noRetJ);
}

QString Desk::checkoutSale(const Goods &g)
{
    pos::SaleHeader h;
    h.TransRetail = u"JR"_s;
    h.TglJual = today();
    h.NamaCust = u"Umum"_s;
    std::vector<pos::SaleLine> lines;
    for (const QString &code : g.items) {
        pos::SaleLine l;
        l.KodeBrg = code;
        l.NamaBrg = kName;
        l.KodeGd = u"GD"_s;
        l.Satuan = u"PCS"_s;
        l.Jml = 2;
        l.Harga = rp(1500);
        l.HargaAvg = rp(1000);
        l.Total = rp(3000);
        h.Nilai += l.Total;
        // The cost of the line's two pieces at 1,000. With three lines the header ends at a Nilai
        // of 9,000 and a GtAvg of 6,000, so Jml, Total and this figure have to change together.
        h.GtAvg += rp(2000);
        lines.push_back(l);
    }
    h.BayarTunai = h.Nilai;
    pos::Swalayan::Settings s;
    s.autojurnal = true;
    s.dayJournal = true;
    s.userId = user;
    s.userName = user;
    s.accounts = kCashDeskAccounts;
    const pos::Swalayan::Result r = pos::Swalayan::ApplyData(c, h, lines, s);
    return savedNumber(r, r.noJualR);
}

// A return of one of the first line of `source` (an invoice or a purchase).
QString Desk::goodsReturn(const trade::ReturnSide &side, const QString &code, const QString &source)
{
    const trade::ReturnSource from = trade::loadReturnSource(c, side, source);
    if (from.lines.empty())
        throw std::runtime_error("nothing to return from " + source.toStdString());
    trade::ReturnHeader h = from.header;
    h.TransRetJ = code;
    h.NoRetJ = trade::drawReturnNumber(c, side, code, today());
    h.TglRetJ = QDateTime(today(), QTime(0, 0));
    std::vector<trade::ReturnLine> lines{from.lines.front()};
    lines.front().Jml = 1;
    // Runs after the quantity is cut to one, since the totals have to describe the single line
    // being returned and not the whole source.
    trade::computeReturnTotals(side, h, lines, from);
    return savedNumber(trade::writeReturn(c, env, side, h, lines, false), h.NoRetJ);
}

QString Desk::salesOrder(const Goods &g)
{
    wholesale::SalesOrderHeader h;
    h.TglPo = today();
    h.KodeCust = g.customer;
    h.KodeSales = u"S01"_s;
    h.Valas = u"IDR"_s;
    std::vector<wholesale::SalesOrderLine> lines;
    for (const QString &code : g.items) {
        wholesale::SalesOrderLine l;
        l.KodeBrg = code;
        l.Jml = 2;
        l.Harga = 1500;
        l.Satuan = u"PCS"_s;
        lines.push_back(l);
        // Two pieces at 1,500 make 3,000 a line, and 9,000 for the three lines.
        h.Total += 3000;
    }
    // The code comes from the store, and SO stands in only when that gives an empty text.
    QString code = wholesale::SalesOrderStore::transactionCode();
    if (code.isEmpty())
        code = u"SO"_s;
    return savedNumber(wholesale::SalesOrderStore::saveAsked(h, lines, code, false, yes));
}

QString Desk::supplierPayment()
{
    // Uses the same payment document as a customer payment, so the supplier goes into KodeCust and
    // the purchase into NoJual. `side` makes it a supplier payment. BT is the code under which the
    // purchase was saved, and the amount of 1,000 must agree in all three places.
    const trade::PaymentSide &side = purchasing::supplierPayment();
    const QString number = trade::drawPaymentNumber(c, side, u"YB"_s, today());
    trade::PaymentDocument doc;
    doc.header = {.TglBayarJ = QDateTime(today(), QTime(0, 0)), .KodeCust = purchaseGoods.supplier};
    doc.allocations.push_back({.TransJual = u"BT"_s, .NoJual = purchase, .Nilai = rp(1000)});
    doc.means.push_back({.KodeByr = u"TUNAI"_s, .Nilai = rp(1000)});
    app::DocumentScript script(c, side.saveDebugFile, env);
    trade::buildPaymentSave(script, side, doc, number, today(), false, rp(1000));
    script.run(app::DocumentScript::Opening::LoneCommit);
    return number;
}

QString Desk::purchaseOrder(const Goods &g)
{
    purchasing::PurchaseOrder o;
    o.TglPO = today();
    o.KodeSupp = g.supplier;
    for (const QString &code : g.items) {
        purchasing::PurchaseOrderLine l;
        l.KodeBrg = code;
        l.NamaBrg = kName;
        l.Jml = 1;
        l.Satuan = u"DUS"_s;
        l.Konv = 12;
        l.Harga = rp(1000);
        o.lines.push_back(l);
    }
    return savedNumber(purchasing::savePurchaseOrder(c, o, {}, env, {}, {}));
}

QString Desk::warehouseTransfer(const Goods &g)
{
    inventory::PindahGudangHeader h;
    h.TglPindahGd = today();
    h.KodeGDAsal = u"GD"_s;
    h.KodeGDTujuan = u"GD2"_s;
    std::vector<inventory::PindahGudangLine> lines;
    for (const QString &code : g.items) {
        inventory::PindahGudangLine l;
        l.KodeBrg = code;
        l.NamaBrg = kName;
        // The two warehouses stand in the header and again in each line, so a change of either
        // must be made in both.
        l.KodeGdAsal = u"GD"_s;
        l.KodeGdTujuan = u"GD2"_s;
        l.Jumlah = 1;
        l.Satuan = u"PCS"_s;
        l.HargaAVG = rp(1000);
        l.HargaJual = rp(1000);
        lines.push_back(l);
    }
    inventory::PindahGudangSettings s;
    s.userId = user;
    return savedNumber(inventory::savePindahGudang(c, h, lines, s, yes));
}

// A count found more (even rounds) or less (odd rounds) than the books; the
// book figure is read as the form shows it, before the save.
QString Desk::stockCorrection(const Goods &g, int n)
{
    // n grows by kKinds from one correction of a session to the next, so dividing by it gives the
    // round. Rounds 0, 2 and 4 add and rounds 1, 3 and 5 take away, two pieces an item each time,
    // so the quantities level out over a pair of rounds.
    const bool more = (n / kKinds) % 2 == 0;
    inventory::KoreksiHeader h;
    h.TglKoreksi = today();
    h.KodePerk = u"311002"_s;
    h.KodeGDKoreksi = u"GD"_s;
    h.JenisKoreksi = more ? u"Tambah"_s : u"Kurang"_s;
    h.Keterangan = u"Selisih opname"_s;
    std::vector<inventory::KoreksiLine> lines;
    for (const QString &code : g.items) {
        inventory::KoreksiLine l;
        l.KodeBrg = code;
        l.NamaBrg = kName;
        l.JmlSebelum = inventory::stockOf(c, code, u"GD"_s);
        (more ? l.SelisihLebih : l.SelisihKurang) = 2;
        l.Harga = rp(1000);
        lines.push_back(l);
    }
    inventory::saveKoreksi(c, env, h, lines, false);
    // The number is read from the header after the save, not from a result as with the other
    // stores.
    return h.NoKoreksi;
}

QString Desk::damagedGoods(const Goods &g)
{
    inventory::BarangRusakHeader h;
    h.TglBuangGd = today();
    h.Keterangan = u"Pecah"_s;
    std::vector<inventory::BarangRusakLine> lines;
    for (const QString &code : g.items) {
        inventory::BarangRusakLine l;
        l.KodeBrg = code;
        l.NamaBrg = kName;
        l.KodeGdAsal = u"GD"_s;
        l.Jumlah = 1;
        l.Satuan = u"PCS"_s;
        l.Harga = rp(1000);
        lines.push_back(l);
    }
    inventory::BarangRusakSettings s;
    s.autojurnal = true;
    s.userName = user;
    s.akunBeban = u"611003"_s;
    s.akunPersediaan = u"114001"_s;
    return savedNumber(inventory::saveBarangRusak(c, h, lines, s, yes));
}

QString Desk::manualJournal()
{
    ledger::JournalHeader h;
    h.date = today();
    h.number = ledger::drawJournalNumber(c, nullptr, nullptr, h.date);
    h.description = u"Biaya rupa-rupa"_s;
    h.user = user;
    // The 1,000 stands in one amount column for the first account and in the opposite column for
    // the second, so the journal balances. Change both amounts together.
    const std::vector<ledger::JournalLine> lines{{u"611003"_s, {}, rp(1000), {}, 0},
                                                 {u"111001"_s, {}, {}, rp(1000), 0}};
    return savedNumber(ledger::saveJournal(c, h, lines, yes), h.number);
}

// Shared by kitSale() and kitOrder(), so a new price here changes both, and with it the open
// amount that kitPayment() assumes.
kits::KitSaleLine kitLine(const QString &code)
{
    kits::KitSaleLine l;
    l.KodeBrg = code;
    l.NamaBrg = kName;
    l.Satuan = u"PCS"_s;
    l.KodeGd = u"GD"_s;
    l.JenisBrg = u"Inventory"_s;
    l.Jml = 1;
    l.JmlResep = 1;
    l.Harga = rp(1500);
    l.HargaAvg = rp(1000);
    return l;
}

// A kit of the three items on credit, a third of it paid in cash.
QString Desk::kitSale(const Goods &g)
{
    kits::KitSale s;
    s.header.TransJual = u"RK"_s;
    s.header.TglJual = today();
    s.header.TglJt = today().addDays(30);
    s.header.KodeCust = g.customer;
    s.header.NamaCust = u"TB Ramai"_s;
    s.header.KodeRakitan = kKit;
    s.header.NamaRakitan = u"Paket Ramai"_s;
    s.header.Valas = u"IDR"_s;
    for (const QString &code : g.items)
        s.addLine(kitLine(code));
    // Three lines at 1,500 make 4,500. With 1,500 paid now, 3,000 stays open for kitPayment() to
    // draw on.
    s.setPayments(rp(1500), {}, {});
    kits::SaveSettings settings;
    settings.autojurnal = true;
    settings.userName = user;
    settings.accounts = kitAccounts;
    return savedNumber(kits::saveKitSale(c, s, settings, yes), s.header.NoJual);
}

QString Desk::kitPayment()
{
    kits::KitPayment p;
    p.TglBayarJ = today();
    p.KodeCust = kitGoods.customer;
    p.NamaCust = u"TB Ramai"_s;
    kits::KitPaymentInvoice i;
    i.TransJual = u"RK"_s;
    i.NoJual = kitSaleNumber;
    i.Nilai = rp(1000);
    // Not read from the database but worked out from kitSale(): 4,500 less the 1,500 paid at once.
    // It has to follow when prices or the first payment change there.
    i.Sisa = rp(3000);
    i.Valas = u"IDR"_s;
    i.ExRate = rp(1);
    p.invoices = {i};
    p.means = {kits::automaticMeans(i, u"TUNAI"_s)};
    const kits::KitPaymentSettings settings{false, true, u"BK"_s, kitAccounts.kas, user};
    return savedNumber(kits::saveKitPayment(c, p, settings, yes), p.NoBayarJ);
}

// One piece of the kit sale's first line back.
QString Desk::kitReturn()
{
    kits::KitReturn r;
    r.header.TransRetJ = u"RT"_s;
    r.header.TglRetJ = today();
    if (!kits::returnOfSale(c, u"RK"_s, kitSaleNumber, 0, r) || r.lines().empty())
        throw std::runtime_error("nothing to return from kit sale " + kitSaleNumber.toStdString());
    // Copied out before setLines() replaces the list with this one line. recompute() comes last,
    // so that the figures rest on the one piece and not on the full sale.
    kits::KitReturnLine l = r.lines().front();
    l.Jml = 1;
    r.setLines({l}, true);
    r.recompute();
    kits::ReturnSettings settings;
    settings.autojurnal = true;
    settings.userName = user;
    settings.accounts = kitAccounts;
    return savedNumber(kits::saveKitReturn(c, r, settings, yes), r.header.NoRetJ);
}

QString Desk::kitOrder(const Goods &g)
{
    kits::KitSalesOrder o;
    o.header.TglPo = today();
    o.header.KodeCust = g.customer;
    o.header.NamaCust = u"TB Ramai"_s;
    o.header.Valas = u"IDR"_s;
    o.kit.header.KodeRakitan = kKit;
    o.kit.header.NamaRakitan = u"Paket Ramai"_s;
    for (const QString &code : g.items)
        o.kit.addLine(kitLine(code));
    return savedNumber(kits::saveKitOrder(c, o, false, u"SR"_s, yes), o.header.NoPo);
}

// Another item made in GP from one of each of the three, taken from GD.
QString Desk::productionResult(const Goods &g)
{
    production::ProductionResult r;
    r.header.TglProduksi = today();
    r.header.KodeMaster = u"BZRESEP"_s;
    // The product must not be one of the materials, or the same item would be used up and produced
    // by one document; otherItem() sees to that.
    r.header.KodeProduk = otherItem(g);
    r.header.NamaProduk = kName;
    r.header.KodeGD = u"GP"_s;
    // Three pieces from material worth 3 × 1,000 come to 1,000 each, the cost that the other
    // documents use for an item.
    r.header.JmlProduksi = 3;
    std::vector<production::ResultLine> lines;
    for (const QString &code : g.items) {
        production::ResultLine l;
        l.KodeBrg = code;
        l.NamaBrg = kName;
        l.Satuan = u"PCS"_s;
        l.KodeGd = u"GD"_s;
        l.Jml = 1;
        l.Harga = rp(1000);
        lines.push_back(l);
    }
    r.setLines(std::move(lines));
    r.recompute();
    const production::ResultSettings settings{false, false, u"GP"_s};
    return savedNumber(production::saveResult(c, r, settings, yes), r.header.NoProduksi);
}

QString Desk::materialIssue(const Goods &g)
{
    production::IssueDocument d;
    d.header.Tglbb = today();
    d.header.KodeBeban = u"513001"_s;
    for (const QString &code : g.items) {
        production::IssueLine l;
        l.KodeBrg = code;
        l.NamaBrg = kName;
        l.Satuan = u"PCS"_s;
        l.KodeGd = u"GD"_s;
        l.Jml = 1;
        l.HargaAvg = rp(1000);
        l.Harga = rp(1000);
        // Comes before the line is copied into the document, so that what it works out is stored
        // with the line. The header's value is then taken from the finished lines.
        production::postLine(l, false);
        d.lines.push_back(l);
    }
    d.header.Nilai = production::issueFigures(d.lines, {}).Nilai;
    return savedNumber(production::saveIssue(c, d, {false, false}, yes), d.header.Nobb);
}

QString Desk::branchTransfer(const Goods &g)
{
    interbranch::MutasiHeader h;
    h.TglKirim = today();
    h.CabangTujuan = kReceiver;
    h.Keterangan = u"Kiriman ramai"_s;
    std::vector<interbranch::MutasiLine> lines;
    for (const QString &code : g.items) {
        interbranch::MutasiLine l;
        l.KodeBrg = code;
        l.NamaBrg = kName;
        l.Satuan = u"PCS"_s;
        l.Jml = 1;
        l.Harga = 1000;
        l.HargaAvg = 1000;
        lines.push_back(l);
    }
    // Saved for the sender, this session's own branch. branchTransferLock() later saves the same
    // transfer for the receiving side.
    return savedNumber(interbranch::saveMutasi(c, h, lines, {interbranch::Side::Sender, cabang, user, true}));
}

// The receiver initials every line of the session's last transfer, and the
// transfer is locked (the stock moves).
QString Desk::branchTransferLock()
{
    const std::optional<interbranch::MutasiHeader> stored = interbranch::loadHeader(c, transfer);
    if (!stored)
        throw std::runtime_error("branch transfer " + transfer.toStdString() + " not found");
    interbranch::MutasiHeader h = *stored;
    h.TglTerima = today();
    std::vector<interbranch::MutasiLine> lines = interbranch::loadLines(c, transfer);
    for (interbranch::MutasiLine &l : lines)
        l.ParafPenerima = interbranch::kYa;
    // Called for its check alone: it throws if the receiver's save was refused, so the lock is not
    // tried on such a transfer. The initials must be stored before lockOffered() is asked, as that
    // call is given only the number and looks at the stored transfer.
    savedNumber(interbranch::saveMutasi(c, h, lines, {interbranch::Side::Receiver, kReceiver, user, false}));
    if (!interbranch::lockOffered(c, transfer))
        throw std::runtime_error("branch transfer " + transfer.toStdString() + " not approved for the lock");
    interbranch::lockMutasi(c, transfer, today());
    return transfer;
}

// Two spare parts received at 1,000, or one of the same round's part issued
// at the price of the oldest open receipt.
QString Desk::office(const QString &mode, int n)
{
    assets::InventarisHeader h;
    h.Tipe = mode;
    h.TglTransaksi = today();
    h.Divisi = u"WUJ"_s;
    h.TipeBarang = u"SPAREPART"_s;
    assets::InventarisLine l;
    // Receipt and issue of one round get the same part, as n / kKinds is equal for both. In round
    // 1 session 1 uses officeItem(2), which is BZINV3. Two pieces come in and one goes out, so a
    // round with both saved leaves one more in stock.
    l.KodeBrg = officeItem(session + n / kKinds);
    l.NamaBrg = u"Suku Cadang Ramai"_s;
    l.Kelompok = u"SPAREPART"_s;
    l.Satuan = u"PCS"_s;
    l.TipeBarang = u"SPAREPART"_s;
    if (mode == assets::kMasuk) {
        l.Jml = 2;
        l.Harga = 1000;
    } else {
        l.Jml = 1;
        // Asked for after the line is filled in, because the price depends on the part. When there
        // is none, Harga keeps its default and saveInventaris() decides.
        if (const std::optional<assets::IssuePrice> price = assets::issuePrice(c, l))
            l.Harga = price->Harga;
    }
    return savedNumber(assets::saveInventaris(c, h, {l}, {mode, false}), h.NoTransaksi);
}

} // namespace

const char *kindName(Kind kind)
{
    // Indexed by the value of Kind, so the names must stay in the enum's order and a new kind
    // needs its name at the same place.
    static const char *const names[kKinds] = {
        "cash-desk sale",   "retail return",      "checkout sale",    "wholesale invoice", "customer payment",
        "sales return",     "sales order",        "purchase",         "supplier payment",  "purchase return",
        "purchase order",   "warehouse transfer", "stock correction", "damaged goods",     "manual journal",
        "kit sale",         "kit payment",        "kit return",       "kit order",         "production result",
        "raw-material issue", "branch transfer",  "branch transfer lock", "office receipt", "office issue",
    };
    return names[int(kind)];
}

void prepare(db::Connection &c, const Shape &shape, const QString &sharedDatabase)
{
    // The six items' opening stock, from the list rather than read from
    // tm_barang, which the opening stock's trigger writes.
    QStringList opening;
    for (int i = 1; i <= 6; ++i)
        opening << u"('BZ0%1', 'BARANG RAMAI %1', 'GD', 'PCS', 1, 1000000, 1000)"_s.arg(i);
    // These rows are inserted without IGNORE, so the count guards against entering the opening
    // stock twice. In LIKE the underscore stands for exactly one character, so BZ01 to BZ06 match
    // and BZKIT does not.
    if (bench::count(c, u"SELECT COUNT(*) FROM tb_saldoawal WHERE KodeBrg LIKE 'BZ0_'"_s) == 0)
        c.exec(u"INSERT INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg) VALUES "_s
               + opening.join(u", "_s));
    // The kit, the spare parts and the expense account are what kitSale(), office() and
    // materialIssue() refer to by code. The account belongs to the current year, so a database
    // kept into the next year needs prepare() again.
    c.exec(u"INSERT IGNORE INTO tm_rakitan_m (KodeRakitan, NamaRakitan, Aktif) VALUES ('BZKIT', 'Paket Ramai', 'Y');"
           u"INSERT IGNORE INTO tm_rakitan_d (KodeRakitan, ItemRakitan, KodeBrg, NamaBrg, Jml, Satuan, Harga, Disc)"
           u" VALUES ('BZKIT', 1, 'BZ01', 'Barang Ramai', 1, 'PCS', 1500, 0),"
           u" ('BZKIT', 2, 'BZ02', 'Barang Ramai', 1, 'PCS', 1500, 0),"
           u" ('BZKIT', 3, 'BZ03', 'Barang Ramai', 1, 'PCS', 1500, 0);"
           u"INSERT IGNORE INTO tm_inventaris (KodeBrg, NamaBrg, Kelompok, Satuan, StandarUmur) VALUES"
           u" ('BZINV1', 'Suku Cadang Ramai 1', 'SPAREPART', 'PCS', 90),"
           u" ('BZINV2', 'Suku Cadang Ramai 2', 'SPAREPART', 'PCS', 90),"
           u" ('BZINV3', 'Suku Cadang Ramai 3', 'SPAREPART', 'PCS', 90);"
           u"INSERT IGNORE INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK) VALUES"
           u" (YEAR(CURDATE()), '513001', 'Biaya Bahan Baku', 'True', 2, 'D')"_s);
    // The receiving branch lives in the shared database. A database name cannot be bound as a
    // parameter, so it is quoted as an identifier and put into the text. The name must match
    // kReceiver.
    c.exec(u"INSERT IGNORE INTO %1.tm_cabang (Cabang, Urut, Produksi, Aktif, DatabaseName, Alamat, Kota)"
           u" VALUES ('BZ TUJUAN', 90, 'Tidak', 'Ya', NULL, 'Jl. Tujuan 1', 'Kudus')"_s
               .arg(db::quoteIdentifier(sharedDatabase)));
    // Needed only for the larger shape, whose goods come from goodsOf(); the small shape works on
    // the six shared items.
    if (shape.branch)
        bench::fillBusyPartners(c, shape.items, shape.customers, shape.suppliers);
}

void runSession(const db::ConnectionParams &params, const QString &sharedDatabase, const Shape &shape, int session,
                int saves)
{
    // Replaced before anything else runs, so that a dialog raised during setup or a save does not
    // wait for a user.
    ui::Dialogs::setBackend(std::make_unique<bench::UnattendedDialogs>());
    // Set before the data module is created, so that the default is in place when its constructor
    // runs.
    app::TDmodul::setDefaultSharedDatabase(sharedDatabase);
    app::MainFields fields;
    fields.TglKerja = today();
    fields.KodeGD = u"GD"_s;
    fields.autojurnal = u"Y"_s;
    auto module = std::make_unique<app::TDmodul>(fields, app::Secrets{});
    app::FUtama = &fields;
    app::Dmodul = module.get();
    const QString user = u"BZ%1"_s.arg(session);
    module->UserId = user;
    module->UserName = user;
    db::Connection &c = module->dbMydac;
    c.setParams(params);
    c.connect();
    db::ConnectionParams shared = params;
    // The second connection uses the same parameters with only the database changed, so both reach
    // the same server as the same user.
    shared.database = sharedDatabase;
    module->dbServer.setParams(shared);

    Tally tally;
    // Created after connect(), as its constructor reads from the database, and before the clock
    // starts, so that this reading is not timed.
    Desk desk(c, shape, session, user);
    QElapsedTimer clock;
    clock.start();
    for (int n = 0; n < saves; ++n) {
        const Kind kind = Kind(n % kKinds);
        QString error;
        QElapsedTimer t;
        t.start();
        try {
            desk.save(kind, n);
        } catch (const Skipped &e) {
            std::printf("save %d 2 0 %s\n", int(kind), e.what());
            // A skipped document is reported to the parent but enters neither `saves` nor
            // `failed`, so those two can add up to less than the number asked for.
            continue;
        } catch (const db::Error &e) {
            error = e.message();
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
        const double ms = double(t.nsecsElapsed()) / 1e6;
        // A save that returns normally must have ended its transaction; one left open would keep
        // its locks and draw the next document into it. An earlier error is kept, as it says more
        // about the cause.
        if (c.inTransaction() && error.isEmpty())
            error = u"the save left its transaction open"_s;
        if (error.isEmpty()) {
            ++tally.saves;
            std::printf("save %d 1 %.3f\n", int(kind), ms);
        } else {
            ++tally.failed;
            // The message comes last because it may contain spaces; the parent joins all fields
            // from the fifth on. It travels here and not in the tally, whose error list stays
            // empty in this session.
            std::printf("save %d 0 %.3f %s\n", int(kind), ms, error.simplified().toUtf8().constData());
        }
    }
    tally.seconds = double(clock.nsecsElapsed()) / 1e9;
    printTally(tally);
    app::Dmodul = nullptr;
    app::FUtama = nullptr;
}

Run runSessions(const QString &program, const QStringList &arguments, const QString &sessionArgument, int sessions,
                int savesPerSession, int timeoutSeconds)
{
    Run run;
    // The callback receives each line that is neither a tally nor an error. It may hold `run` by
    // reference, since it is called only while busy::runSessions() is running.
    run.tally = busy::runSessions(program, arguments, sessionArgument, sessions, savesPerSession, timeoutSeconds,
                                  [&run](const QString &line) {
                                      if (!line.startsWith(u"save "_s))
                                          return;
                                      const QStringList f = line.split(u' ');
                                      const int kind = f.value(1).toInt();
                                      // The number indexes run.kinds, so a value outside the enum
                                      // is dropped before it can reach past the array.
                                      if (kind < 0 || kind >= kKinds)
                                          return;
                                      KindFigures &k = run.kinds[size_t(kind)];
                                      if (f.value(2) == u"2"_s) {
                                          ++k.skipped;
                                          return;
                                      }
                                      // Failed saves are timed too, so the quantiles cover every
                                      // attempt except the skipped ones, which returned above.
                                      const double ms = f.value(3).toDouble();
                                      k.ms.push_back(ms);
                                      run.ms.push_back(ms);
                                      if (f.value(2) == u"1"_s) {
                                          ++k.saved;
                                          return;
                                      }
                                      ++k.failed;
                                      // "save 3 0 12.500 lock wait" splits into five fields before
                                      // "wait"; joining from index 4 restores "lock wait". At most
                                      // three different messages are kept for a kind, while
                                      // `failed` counts them all.
                                      const QString message = f.mid(4).join(u' ');
                                      if (k.errors.size() < 3 && !k.errors.contains(message))
                                          k.errors << message;
                                  });
    return run;
}

// Takes the times by value, because it sorts them and the caller's order must stay as it is. No
// times give 0.
double quantile(std::vector<double> ms, double q)
{
    if (ms.empty())
        return 0;
    std::sort(ms.begin(), ms.end());
    // The rank counts from 1: for ten times and q = 0.25 it is 2.5 rounded up, 3, which is index
    // 2. A q of 0 gives the smallest time, and the upper bound keeps a q above 1 at the largest.
    const size_t rank = size_t(std::ceil(q * double(ms.size())));
    return ms[std::min(ms.size() - 1, rank > 0 ? rank - 1 : 0)];
}

} // namespace bench::busy::mix
