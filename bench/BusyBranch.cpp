/*
 * Saves invoices, customer payments, purchases and cash-desk sales from several processes at once,
 * all on the same few rows, and adds up how many went through. prepare() writes the shared rows
 * first; runSessions() then starts the processes, each of which works through runSession() and
 * reports with printTally(). Parent and sessions exchange nothing but printed text, so the format
 * written by printTally() and the parsing in runSessions() must change together. Once the sessions
 * are done, invariantFaults() asks the database whether its figures still agree.
 */
#include "BusyBranch.h"

#include "app/Dmodul.h"
#include "app/DocumentScript.h"
#include "app/MainFields.h"
#include "app/Secrets.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "pos/SaleStore.h"
#include "purchasing/PurchaseScript.h"
#include "wholesale/InvoiceScript.h"
#include "trade/PaymentScript.h"

#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

namespace bench::busy {

namespace {

constexpr int kItems = 6;

// Wraps an index round the six codes. The second modulo keeps a negative index in range as well:
// item(6) is BZ01 again and item(-1) is BZ06.
QString item(int i)
{
    return u"BZ0"_s + QString::number(1 + (i % kItems + kItems) % kItems);
}

// The items of a session's document: three of the six, in an order of its
// own (never key order), so that a save that locked them as its lines come
// would meet the others crosswise.
QStringList itemsOf(int session, int n)
{
    // The offsets 0, 3 and 1 differ modulo 6, so a document never holds the same item twice.
    // Session 0 starts with BZ01, BZ04, BZ02 and session 1 with BZ06, BZ03, BZ01. The next
    // document moves one item on (7 modulo 6) and the next session one back (5 modulo 6), so the
    // sessions keep overlapping.
    const int first = session * 5 + n * 7;
    return {item(first), item(first + 3), item(first + 1)};
}

QDate today()
{
    return QDate::currentDate();
}

db::Currency rp(qint64 v)
{
    return db::Currency::fromInteger(v);
}

app::ScriptEnvironment environment(const QString &user)
{
    app::ScriptEnvironment env;
    env.UserId = user;
    env.IPAddress = u"127.0.0.1"_s;
    env.KodeGD = u"GD"_s;
    return env;
}

QString saveInvoice(db::Connection &c, const app::ScriptEnvironment &env, const Goods &goods)
{
    wholesale::InvoiceSave save;
    // `h` refers into `save`, so what is written to it, including the total that grows line by
    // line, is already in place when numberLines() and saveScript() take `save`.
    wholesale::InvoiceHeader &h = save.header;
    h.TglJual = today();
    h.TglJT = today().addDays(30);
    h.NoJual = wholesale::drawNumber(c, QString(), h.TglJual, u"JT"_s);
    h.KodeCust = goods.customer;
    h.NamaCust = u"TB Ramai"_s;
    h.Kota = u"SEMARANG"_s;
    h.KodeSales = u"S01"_s;
    h.IsTransPPN = u"Tidak"_s;
    h.JenisTransaksi = u"Tempo"_s;
    h.Kasir = env.UserId;
    for (const QString &code : goods.items) {
        wholesale::InvoiceLine line;
        line.KodeBrg = code;
        line.NamaBrg = u"Barang Ramai"_s;
        line.Satuan = u"PCS"_s;
        line.Konv = 1;
        line.Jml = 2;
        line.Harga = rp(1500);
        line.HargaAvg = rp(1000);
        line.KodeGd = u"GD"_s;
        save.lines.push_back(line);
        h.Nilai = h.Nilai + line.value();
    }
    wholesale::numberLines(save);
    wholesale::saveScript(c, env, save).run();
    return h.NoJual;
}

// The same 1,000 stands three times: in the allocation to the invoice, in the means of payment and
// in the amount given to buildPaymentSave(). Change them together, so that what is paid stays
// equal to what is allocated.
QString savePayment(db::Connection &c, const app::ScriptEnvironment &env, const QString &customer,
                    const QString &invoice)
{
    const trade::PaymentSide &side = trade::customerPayment();
    const QString number = trade::drawPaymentNumber(c, side, u"YJ"_s, today());
    trade::PaymentDocument doc;
    doc.header = {.TglBayarJ = QDateTime(today(), QTime(0, 0)), .KodeCust = customer};
    doc.allocations.push_back({.TransJual = u"JT"_s, .NoJual = invoice, .Nilai = rp(1000)});
    doc.means.push_back({.KodeByr = u"TUNAI"_s, .Nilai = rp(1000)});
    app::DocumentScript script(c, side.saveDebugFile, env);
    trade::buildPaymentSave(script, side, doc, number, today(), false, rp(1000));
    script.run(app::DocumentScript::Opening::LoneCommit);
    return number;
}

QString savePurchase(db::Connection &c, const app::ScriptEnvironment &env, const Goods &goods)
{
    // buatNoSql() gives only the SQL text; running it here yields the number, which then goes into
    // the header and into each line to tie them together.
    db::Query q(c, purchasing::buatNoSql(c, u"BT"_s, today()));
    q.open();
    const QString number = q.field(0).asString();
    purchasing::Row header{{u"TransBeli"_s, u"BT"_s},    {u"NoBeli"_s, number},
                           {u"TglBeli"_s, today()},      {u"KodeSupp"_s, goods.supplier},
                           {u"NamaSupp"_s, u"PT Ramai Pasok"_s}, {u"NoSJ"_s, u"SJ-"_s + number},
                           {u"Valas"_s, u"IDR"_s},       {u"ExRate"_s, 1}};
    std::vector<purchasing::Row> lines;
    int line = 0;
    // `line` is raised as each row is built, so ItemBeli runs 1, 2, 3. One DUS of 12 at 12,000
    // costs 1,000 a piece, the same cost the invoice and sale lines carry as HargaAvg.
    for (const QString &code : goods.items)
        lines.push_back({{u"TransBeli"_s, u"BT"_s}, {u"NoBeli"_s, number}, {u"ItemBeli"_s, ++line},
                         {u"KodeBrg"_s, code}, {u"NamaBrg"_s, u"Barang Ramai"_s}, {u"KodeGd"_s, u"GD"_s},
                         {u"Jml"_s, 1.0}, {u"Satuan"_s, u"DUS"_s}, {u"Konv"_s, 12.0}, {u"Harga"_s, 12000},
                         {u"Disc"_s, 0.0}});
    purchasing::ScriptOptions o;
    o.pickerDate = today();
    app::DocumentScript script(c, u"simpan_pembelian.sql"_s, env);
    purchasing::buildSave(script, header, lines, o);
    script.run();
    return number;
}

QString saveSale(db::Connection &c, const QString &user, const Goods &goods)
{
    std::vector<pos::SaleLine> lines;
    pos::SaleHeader h;
    h.TransRetail = u"JR"_s;
    h.TglJual = today();
    h.NamaCust = u"Umum"_s;
    for (const QString &code : goods.items) {
        pos::SaleLine l;
        l.KodeBrg = code;
        l.KodeGd = u"GD"_s;
        l.NamaBrg = u"Barang Ramai"_s;
        l.Harga = rp(1500);
        l.Jml = 1;
        l.Satuan = u"PCS"_s;
        l.Konv = 1;
        l.HargaAvg = rp(1000);
        l.Total = rp(1500);
        lines.push_back(l);
        // Three lines give a Nilai of 4,500 and a GtAvg of 3,000. The cost is added without
        // multiplying by the quantity, which holds only while Jml is 1.
        h.Nilai += l.Total;
        h.GtAvg += l.HargaAvg;
    }
    h.BayarTunai = h.Nilai;
    pos::SaleSettings s;
    s.stockMinus = true;
    s.autojurnal = true;
    s.userId = user;
    s.userName = user;
    s.accounts = {u"512001"_s, u"111001"_s, u"412002"_s, u"114001"_s, u"412001"_s, u"413001"_s};
    // The callback answers yes to whatever saveSale() asks, as nobody sits at a session. A refusal
    // comes back as an outcome, so it is turned into an exception here for runSession() to count
    // as failed.
    const pos::SaveResult r = pos::saveSale(c, h, lines, s, [](const QString &) { return true; });
    if (r.outcome != pos::SaveResult::Saved)
        throw std::runtime_error(("cash-desk sale not saved: " + r.message).toStdString());
    return r.noJualR;
}

} // namespace

Goods sharedGoods(int session, int n)
{
    Goods goods;
    goods.items = itemsOf(session, n);
    return goods;
}

QString saveDocument(db::Connection &c, Kind kind, const QString &user, int session, int n, const QString &invoice)
{
    return saveDocument(c, kind, user, sharedGoods(session, n), invoice);
}

// A payment takes only the customer from `goods`, and its `invoice` must be the number of a stored
// invoice of that customer. The other kinds ignore `invoice`.
QString saveDocument(db::Connection &c, Kind kind, const QString &user, const Goods &goods, const QString &invoice)
{
    const app::ScriptEnvironment env = environment(user);
    switch (kind) {
    case Kind::Invoice: return saveInvoice(c, env, goods);
    case Kind::Payment: return savePayment(c, env, goods.customer, invoice);
    case Kind::Purchase: return savePurchase(c, env, goods);
    case Kind::Sale: return saveSale(c, user, goods);
    }
    return {};
}

QString storedCount(db::Connection &c, Kind kind, const QString &number)
{
    // Indexed by the value of Kind, so the rows must follow the enum's order: Kind::Payment is 1
    // and gives tr_bayarjual_m with NoBayarJ. Only these constants are pasted into the SQL;
    // `number` is bound as a parameter, and condition and binding are both left out when it is
    // empty.
    static const char *const tables[][2] = {
        {"tr_jual_m", "NoJual"}, {"tr_bayarjual_m", "NoBayarJ"}, {"tr_beli_m", "NoBeli"}, {"tr_jualr_m", "NoJualR"}};
    const auto &[table, key] = tables[int(kind)];
    QString sql = u"SELECT COUNT(*) FROM %1"_s.arg(QString::fromLatin1(table));
    if (!number.isEmpty())
        sql += u" WHERE %1 = :no"_s.arg(QString::fromLatin1(key));
    db::Query q(c, sql);
    if (!number.isEmpty())
        q.bind(u"no"_s, number);
    q.open();
    return q.field(0).asString();
}

// INSERT IGNORE passes over a row whose key exists, so a second run neither stops at duplicates
// nor resets figures that earlier sessions have changed.
void prepare(db::Connection &c)
{
    c.exec(u"INSERT IGNORE INTO tm_customer (KodeCust, NamaCust, MJatuhTempo, Alamat, Kota, CustType, CreditLimit,"
           " Aktif, KodeSales) VALUES ('BZC', 'TB Ramai', 3650, 'Jl. Pasar 1', 'SEMARANG', 'GROSIR', 1000000000000,"
           " 'Y', 'S01');"
           "INSERT IGNORE INTO tm_supplier (KodeSupp, NamaSupp, Alamat, Kota, Aktif)"
           " VALUES ('BZS', 'PT Ramai Pasok', 'Jl. Gudang 2', 'Semarang', 'Y');"_s);
    QStringList items;
    // The values match the column list of the INSERT below by position. The prices fit together:
    // cost 1,000 plus 50, 40 or 20 per cent is 1,500, 1,400 or 1,200, and a DUS of 12 comes to
    // 12,000 at cost and 18,000 at the selling price.
    for (int i = 0; i < kItems; ++i)
        items << u"('%1', 'BARANG RAMAI %2', 'ATK', 'BZS', 'INVENTORY', 'Bagus', 'RAK A', 0.1, 'PCS', 'DUS', 12,"
                 " 18000, 1000, 12000, 1500, 50, 1400, 40, 1200, 20, 0, 0, 'GD', 'GD', 'Y', '', NOW())"_s.arg(item(i))
                     .arg(i + 1);
    c.exec(u"INSERT IGNORE INTO tm_barang (KodeBrg, NamaBrg, KodeGol, KodeSupp, JenisBrg, Kondisi, GudangBrg, Berat,"
           " Satuan, Satuan1, Konv1, HargaSet1, HargaAvg, HargaAvg1, HargaRetail, PersenRetail, HargaGrosir,"
           " PersenGrosir, HargaMinim, PersenMinim, StockMin, StockMax, DefaultGdBeli, DefaultGdJual, Aktif,"
           " Keterangan, TglRelease) VALUES "_s
           + items.join(u", "_s));
}

Tally runSession(const db::ConnectionParams &params, int session, int saves)
{
    app::MainFields fields;
    fields.TglKerja = today();
    fields.KodeGD = u"GD"_s;
    auto module = std::make_unique<app::TDmodul>(fields, app::Secrets{});
    // The globals point at objects owned by this function, so they are set before the first save
    // and cleared at the end, before `module` and `fields` are destroyed.
    app::FUtama = &fields;
    app::Dmodul = module.get();
    const QString user = u"BZ%1"_s.arg(session);
    module->UserId = user;
    db::Connection &c = module->dbMydac;
    c.setParams(params);
    c.connect();

    Tally tally;
    QElapsedTimer clock;
    clock.start();
    QString lastInvoice;
    for (int n = 0; n < saves; ++n) {
        try {
            // The kinds rotate with n, so 8 saves make two of each and a payment follows directly
            // on an invoice. If that invoice failed, lastInvoice still names the one before it,
            // which is paid again.
            const Kind kind = Kind(n % 4);
            if (kind == Kind::Payment && lastInvoice.isEmpty())
                throw std::runtime_error("no invoice to pay");
            const QString number = saveDocument(c, kind, user, session, n, lastInvoice);
            if (kind == Kind::Invoice)
                lastInvoice = number;
            ++tally.saves;
        } catch (const db::Error &e) {
            ++tally.failed;
            if (tally.errors.size() < 5)
                tally.errors << e.message();
        } catch (const std::exception &e) {
            ++tally.failed;
            if (tally.errors.size() < 5)
                tally.errors << QString::fromUtf8(e.what());
        }
    }
    tally.seconds = double(clock.nsecsElapsed()) / 1e9;
    app::Dmodul = nullptr;
    app::FUtama = nullptr;
    return tally;
}

void printTally(const Tally &tally)
{
    std::printf("tally %d %d %.4f\n", tally.saves, tally.failed, tally.seconds);
    // simplified() folds line breaks into spaces. Without it the reader, which splits on newlines,
    // would take the rest of a message for separate output.
    for (const QString &e : tally.errors)
        std::printf("error %s\n", e.simplified().toUtf8().constData());
    std::fflush(stdout);
}

Tally runSessions(const QString &program, const QStringList &arguments, const QString &sessionArgument,
                  int sessions, int savesPerSession, int timeoutSeconds,
                  const std::function<void(const QString &)> &otherLine)
{
    std::vector<std::unique_ptr<QProcess>> processes;
    // The processes are all started before the first wait; waiting inside this loop would run the
    // sessions one after another.
    for (int k = 0; k < sessions; ++k) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(program, arguments + QStringList{sessionArgument, QString::number(k)});
        processes.push_back(std::move(p));
    }
    Tally sum;
    QElapsedTimer clock;
    clock.start();
    for (auto &p : processes) {
        // One deadline covers all the sessions: with a timeout of 60 s, a first session that took
        // 50 s leaves 10 s for the second. The floor of 1 ms keeps the value from turning
        // negative, as waitForFinished() takes -1 to mean no limit.
        const qint64 left = qint64(timeoutSeconds) * 1000 - clock.elapsed();
        const bool finished = p->waitForFinished(int(std::max<qint64>(left, 1)));
        if (!finished) {
            p->kill();
            p->waitForFinished();
        }
        bool told = false;
        for (const QByteArray &raw : p->readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.startsWith(u"tally "_s)) {
                const QStringList f = line.split(u' ');
                sum.saves += f.value(1).toInt();
                sum.failed += f.value(2).toInt();
                // The sessions run side by side, so the longest time counts and not the sum: 3.2
                // and 4.1 give 4.1.
                sum.seconds = std::max(sum.seconds, f.value(3).toDouble());
                told = true;
            } else if (line.startsWith(u"error "_s)) {
                if (sum.errors.size() < 10)
                    sum.errors << line.mid(6);
            } else if (otherLine && !line.isEmpty()) {
                otherLine(line);
            }
        }
        // Without a tally line nothing is known of the session's saves, so they all count as
        // failed. This message is added even when ten errors are already kept.
        if (!told) {
            sum.failed += savesPerSession;
            sum.errors << (finished ? u"a session printed no tally"_s : u"a session did not finish in time"_s);
        }
    }
    return sum;
}

QStringList invariantFaults(db::Connection &c)
{
    // As scripts/db-check runs it, in read-committed (for this call only)
    // and again after a deadlock: the branch's events (the stock queue, the
    // office-inventory recount) still run once the sessions are done.
    return db::retryDeadlocks([&c] {
        // This form of SET TRANSACTION holds for the next transaction only, so it has to stand
        // inside the retried function. `faults` is local to it for a like reason: a retry starts
        // with an empty list.
        c.exec(u"SET TRANSACTION ISOLATION LEVEL READ COMMITTED"_s);
        db::Query q(c, u"CALL CekKonsistensi()"_s);
        q.open();
        QStringList faults;
        for (q.first(); !q.eof(); q.next()) {
            const auto cell = [&q](int i) { return q.field(i).isNull() ? u"none"_s : q.field(i).asString(); };
            faults << u"%1 %2 %3: recorded %4, recounted %5"_s.arg(cell(0), cell(1), cell(2), cell(3), cell(4));
        }
        return faults;
    });
}

} // namespace bench::busy
