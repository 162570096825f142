// How long the pick lists keep their user waiting on a large branch, each
// figure beside the same SQL through a bare client in the same run:
//   - the first open of each list in a fresh process (one child process per
//     list and run);
//   - a search in the item list for a text that matches often, rarely, late
//     (only items that sort last) and never, and a text typed key by key:
//     the time a key takes in the box and the search after the pause;
//   - a page of the item list at the top and deep down (50,000 rows), for
//     each kind of sort, and the memory after scrolling that far;
//   - the item search and the item basket: the first open and the first
//     search in a fresh process, a warm open, and the search after each key
//     of a text typed key by key (as if the user paused after every key:
//     the most queries typing can cause), with the memory after scrolling
//     the list far down.
//
//   build/bench/velmora_bench_lists [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--items N] [--runs N] [--depth ROWS]
//       [--only-search-basket 1] [--only-stock-sort 1]
//
// The password comes from VELMORA_DB_PASSWORD. The database (default
// "velmora_bench_list") is created when missing, gets the tables the lists
// read from db/schema/branch, and is filled with N generated items (default
// 100,000, 3 stock rows each) with varied names, half of them in a division,
// a stock minimum on every tenth, and customers, suppliers and warehouses,
// unless it already holds them. Needs an account that may create that
// database.

#include "BareClient.h"
#include "BenchDialogs.h"
#include "BenchFill.h"
#include "BenchOptions.h"

#include "masterdata/CariBarang.h"
#include "masterdata/ListBarang.h"
#include "masterdata/ListBarangAmbil.h"
#include "masterdata/ListCustomer.h"
#include "masterdata/ListCustomerEdit.h"
#include "masterdata/ListGolongan.h"
#include "masterdata/ListGudang.h"
#include "masterdata/ListSales.h"
#include "masterdata/ListSupplier.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/PagedQuery.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/TypingPause.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// One line: the figure, its bare baseline and their ratio.
void report(const QString &what, const bench::Figures &program, const bench::Figures &bare)
{
    const double p = program.median();
    const double b = bare.median();
    std::printf("%-46s %8.2f ms (max %8.2f)   bare %8.2f ms   ratio %5.2f\n", qPrintable(what), p, program.max(), b,
                b > 0 ? p / b : 0.0);
}

long residentKiB()
{
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The same statement through a bare client: sent, read whole, dropped.
qint64 bareRun(db::Connection &c, const QString &sql)
{
    QElapsedTimer t;
    t.start();
    db::Query q(c, sql);
    q.open();
    return t.nsecsElapsed();
}

// Names of three to four words from lists of 40, 25 and 997 sizes, spread
// by a hash so that neighbouring codes have unrelated names. "ZINK" is the
// last first word: a search for it finds only items that sort last.
void generate(db::Connection &c, int items)
{
    std::printf("generating %d items with 3 stock rows each, 20,000 customers, 2,000 suppliers...\n", items);
    std::fflush(stdout);
    c.exec(u"DELETE FROM tm_stockbrg; DELETE FROM tm_barang; DELETE FROM tm_customer; DELETE FROM tm_supplier; "
           "DELETE FROM tm_gudang; DELETE FROM tm_golongan; DELETE FROM tm_sales"_s);
    const QString first = u"'AMPLAS','BAUT','BENANG','CAT','DEMPUL','ENGSEL','FITTING','GERGAJI','GEMBOK','GRENDEL',"
                          "'HANDLE','KABEL','KAWAT','KERAN','KLEM','KUAS','KUNCI','LAKBAN','LEM','LAMPU','MATA BOR',"
                          "'MUR','OBENG','PAKU','PALU','PIPA','PINTU','PLAT','RING','RODA','SAKLAR','SEKRUP','SEMEN',"
                          "'SIKU','STOP KONTAK','TANG','TERMINAL','TRIPLEK','WASTAFEL','ZINK'"_s;
    const QString second = u"'ALUMINIUM','BAJA','BESI','BETON','GALVANIS','HITAM','KAYU','KERAMIK','KROM',"
                           "'KUNINGAN','MERAH','NILON','PLASTIK','PUTIH','PVC','STAINLESS','TEMBAGA','HIJAU',"
                           "'BIRU','KUNING','ABU','COKLAT','JATI','MERANTI','GLOSS'"_s;
    c.exec(u"INSERT INTO tm_barang (KodeBrg, NamaBrg, KodeGol, KodeSupp, JenisBrg, Satuan, Satuan1, Konv1, "
           "  HargaGrosir, HargaRetail, HargaAvg, HargaAVGProd, StockPOBeli, DefaultGdBeli, DefaultGdJual, "
           "  DivisiBrg, Aktif, Berat, StockMin) "
           "SELECT CONCAT('B', LPAD(seq, 7, '0')), "
           "  CONCAT(ELT(1 + CRC32(seq) % 40, %2), ' ', ELT(1 + CRC32(seq * 7) % 25, %3), ' ', "
           "         1 + CRC32(seq * 13) % 997, IF(seq % 3 = 0, ' MM', ' INCI')), "
           "  CONCAT('G', seq % 40), CONCAT('S', seq % 2000), ELT(1 + seq % 3, 'Inventory', 'Jasa', 'Rakitan'), "
           "  ELT(1 + CRC32(seq * 3) % 6, 'PCS', 'BOX', 'KG', 'M', 'LBR', 'SET'), 'BOX', 12, "
           "  1000 + CRC32(seq * 5) % 90000, 1200 + CRC32(seq * 5) % 90000, 800 + seq % 9000, 0, seq % 5, 'GD', "
           "  ELT(1 + seq % 3, 'GD', 'G2', 'G3'), IF(seq % 2 = 0, '', ELT(1 + seq % 4, 'HARDWARE', 'KERAMIK', 'CAT', "
           "  'LISTRIK')), IF(seq % 17 = 0, 'N', 'Y'), (CRC32(seq) % 3000) / 100, IF(seq % 10 = 0, 5 + seq % 20, 0) "
           "FROM seq_1_to_%1"_s.arg(items).arg(first, second));
    for (const char *w : {"GD", "G2", "G3"})
        c.exec(u"INSERT INTO tm_stockbrg (KodeBrg, KodeGd, NamaBrg, StockAkhir, StockPO) "
               "SELECT KodeBrg, '%1', NamaBrg, CAST(CRC32(CONCAT(KodeBrg, '%1')) % 60 AS SIGNED) - 15, "
               "  CRC32(KodeBrg) % 3 FROM tm_barang"_s.arg(QString::fromLatin1(w)));
    c.exec(u"INSERT INTO tm_gudang (KodeGd, NamaGd, Aktif) VALUES ('GD', 'GUDANG UTAMA', 'Y'), "
           "('G2', 'GUDANG TOKO', 'Y'), ('G3', 'GUDANG BELAKANG', 'Y');"
           "INSERT INTO tm_golongan (KodeGol, NamaGol, Aktif) SELECT CONCAT('G', seq), CONCAT('GOLONGAN ', seq), 'Y' "
           "FROM seq_0_to_39;"
           "INSERT INTO tm_sales (KodeSales, NamaSales, Area, Aktif) SELECT CONCAT('SL', seq), CONCAT('SALES ', seq), "
           "'', 'Y' FROM seq_1_to_60;"
           "INSERT INTO tm_customer (KodeCust, NamaCust, Alamat, Kota, KodeSales, Aktif) "
           "SELECT CONCAT('C', LPAD(seq, 6, '0')), CONCAT('TOKO ', ELT(1 + CRC32(seq) % 12, 'MAJU', 'JAYA', 'SINAR', "
           "'MAKMUR', 'SENTOSA', 'ABADI', 'BARU', 'MULIA', 'AGUNG', 'LANCAR', 'SUMBER', 'KARYA'), ' ', seq), "
           "CONCAT('JL. PASAR ', seq), 'KOTA', CONCAT('SL', 1 + seq % 60), 'Y' FROM seq_1_to_20000;"
           "INSERT INTO tm_supplier (KodeSupp, NamaSupp, Alamat, Kota, Aktif) "
           "SELECT CONCAT('S', seq), CONCAT('PT PEMASOK ', seq), 'JL. INDUSTRI', 'KOTA', 'Y' FROM seq_0_to_1999;"
           "ANALYZE TABLE tm_barang, tm_stockbrg, tm_customer, tm_supplier, tm_gudang, tm_golongan, tm_sales"_s);
}

struct Setup {
    db::ConnectionParams params;
    QString database;
    int items = 0;
    int runs = 0;
    int depth = 0;
    QString firstOpen; // the child's list
    bool firstSearch = false; // the child also times its first search
    bool skipItemList = false;
};

// A list by the name the bench gives it, made and shown.
std::unique_ptr<masterdata::ListTemplate> makeList(const QString &name)
{
    if (name == u"barang")
        return std::make_unique<masterdata::TFlistBarang>();
    if (name == u"customer")
        return std::make_unique<masterdata::TFlistCustomer>();
    if (name == u"supplier")
        return std::make_unique<masterdata::TFlistSupplier>();
    if (name == u"gudang")
        return std::make_unique<masterdata::TFlistGudang>();
    if (name == u"golongan")
        return std::make_unique<masterdata::TFlistGolongan>();
    if (name == u"sales")
        return std::make_unique<masterdata::TFlistSales>();
    if (name == u"cari")
        return std::make_unique<masterdata::TFCariBarang>();
    if (name == u"basket")
        return std::make_unique<masterdata::TFlistBarangAmbil>();
    if (name == u"customeredit")
        return std::make_unique<masterdata::TFlistCustomerEdit>();
    return nullptr;
}

// The statement behind what the list shows: the page read last, or the
// list's own query.
QString shownStatement(masterdata::ListTemplate &list)
{
    if (auto *paged = dynamic_cast<db::PagedQuery *>(&list.shownRows()))
        return paged->lastStatement();
    return list.QList->expandedSql();
}

// What the bare client runs for what the list shows: its page.
qint64 bareShown(masterdata::ListTemplate &list)
{
    return bareRun(app::Dmodul->dbMydac, shownStatement(list));
}

// The item search's count, which the server gives while the page is shown:
// the page and the count one after the other through the bare client.
qint64 bareCounted(masterdata::ListTemplate &list)
{
    qint64 ns = bareShown(list);
    if (auto *cari = dynamic_cast<masterdata::TFCariBarang *>(&list); cari && !cari->lastCountStatement().isEmpty())
        ns += bareRun(app::Dmodul->dbMydac, cari->lastCountStatement());
    return ns;
}

// Waits for the item search's count; the time until it shows.
void waitForCount(masterdata::ListTemplate &list)
{
    if (auto *cari = dynamic_cast<masterdata::TFCariBarang *>(&list))
        cari->waitForCount();
}

const QString kTyped = u"SEMEN 9"_s;

// The child: one list's first open in this fresh process, then its
// statement through the bare client; with firstSearch, then the first
// search in this process and its statements through the bare client.
int firstOpen(const Setup &setup)
{
    QElapsedTimer timer;
    timer.start();
    auto list = makeList(setup.firstOpen);
    if (!list)
        return 2;
    list->show();
    QApplication::processEvents();
    const qint64 opened = timer.nsecsElapsed();
    const qint64 bare = bareShown(*list);
    if (setup.firstSearch) {
        list->dbcari->setText(kTyped.left(5));
        timer.start();
        ui::TypingPause::flushAll();
        QApplication::processEvents();
        const qint64 searched = timer.nsecsElapsed();
        std::printf("first-open %lld %lld %d\n", searched, bareShown(*list), list->shownRows().recordCount());
        return 0;
    }
    std::printf("first-open %lld %lld %d\n", opened, bare, list->shownRows().recordCount());
    return 0;
}

void firstOpens(const Setup &setup, const QStringList &args, const QStringList &names, bool search = false)
{
    for (const QString &name : names) {
        bench::Figures program, bare;
        int rows = 0;
        for (int run = 0; run < setup.runs; ++run) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            QStringList childArgs = args.mid(1) + QStringList{u"--first-open"_s, name};
            if (search)
                childArgs << u"--first-search"_s << u"1"_s;
            child.start(QCoreApplication::applicationFilePath(), childArgs);
            child.waitForFinished(120000);
            const QStringList parts = QString::fromLatin1(child.readAllStandardOutput()).trimmed().split(u' ');
            if (parts.size() < 4 || parts[0] != u"first-open") {
                std::fprintf(stderr, "bench: the child for %s reported nothing\n", qPrintable(name));
                break;
            }
            program.add(parts[1].toLongLong());
            bare.add(parts[2].toLongLong());
            rows = parts[3].toInt();
        }
        report(u"%1 in a fresh process: %2 (%3 rows)"_s
                   .arg(search ? u"first search \"%1\""_s.arg(kTyped.left(5)) : u"first open"_s, name)
                   .arg(rows),
               program, bare);
    }
}

// The item search and the item basket: a warm open, the search after each
// key typed, and the memory after scrolling far down the list.
void searchAndBasket(const Setup &setup)
{
    for (const QString &name : {u"cari"_s, u"basket"_s}) {
        bench::Figures open, bareOpen, key, bareKey, counted, bareCount, keyCounted, bareKeyCount;
        for (int run = 0; run < setup.runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            auto list = makeList(name);
            list->show();
            QApplication::processEvents();
            open.add(timer.nsecsElapsed());
            waitForCount(*list);
            counted.add(timer.nsecsElapsed());
            bareOpen.add(bareShown(*list));
            bareCount.add(bareCounted(*list));
            for (qsizetype n = 1; n <= kTyped.size(); ++n) {
                list->dbcari->setText(kTyped.left(n));
                timer.start();
                ui::TypingPause::flushAll();
                QApplication::processEvents();
                const qint64 ns = timer.nsecsElapsed();
                waitForCount(*list);
                const qint64 withCount = timer.nsecsElapsed();
                // The item search does not search below three characters.
                if (name == u"cari" && n < 3)
                    continue;
                key.add(ns);
                bareKey.add(bareShown(*list));
                keyCounted.add(withCount);
                bareKeyCount.add(bareCounted(*list));
            }
        }
        report(u"%1: warm open, first page shown"_s.arg(name), open, bareOpen);
        if (name == u"cari")
            report(u"%1: warm open, count shown"_s.arg(name), counted, bareCount);
        report(u"%1: search after a key of \"%2\", page shown"_s.arg(name, kTyped), key, bareKey);
        if (name == u"cari")
            report(u"%1: search after a key of \"%2\", count shown"_s.arg(name, kTyped), keyCounted, bareKeyCount);
    }

    // Memory: scrolling far down keeps only the last pages.
    for (const QString &name : {u"cari"_s, u"basket"_s}) {
        const long before = residentKiB();
        auto list = makeList(name);
        list->show();
        QApplication::processEvents();
        auto &rows = dynamic_cast<db::PagedQuery &>(list->shownRows());
        const long opened = residentKiB();
        while (rows.canFetchMore() && rows.recordCount() < setup.depth)
            rows.fetchMore();
        const long scrolled = residentKiB();
        std::printf("%s: resident memory %ld KiB before, %ld after the open (+%ld), %ld after %d rows (+%ld), "
                    "%d pages in memory\n",
                    qPrintable(name), before, opened, opened - before, scrolled, rows.recordCount(),
                    scrolled - opened, rows.residentPages());
    }
}

void searches(const Setup &setup)
{
    struct Text {
        const char *what;
        QString text;
    };
    const std::vector<Text> texts = {
        {"often", u"BESI"_s},
        {"rarely", u"KUNINGAN 77 "_s},
        {"late (sorts last)", u"ZINK"_s},
        {"never", u"XYZ"_s},
        {"a code", u"B0099"_s},
    };
    for (const char *divisi : {"", "KERAMIK"}) {
        for (const Text &t : texts) {
            bench::Figures program, bare;
            for (int run = 0; run < setup.runs; ++run) {
                masterdata::TFlistBarang list;
                list.Divisi = QString::fromLatin1(divisi);
                list.show();
                QApplication::processEvents();
                list.dbcari->setText(t.text);
                QElapsedTimer timer;
                timer.start();
                ui::TypingPause::flushAll();
                QApplication::processEvents();
                program.add(timer.nsecsElapsed());
                bare.add(bareRun(app::Dmodul->dbMydac, shownStatement(list)));
            }
            report(u"search %1 \"%2\"%3"_s.arg(QString::fromLatin1(t.what), t.text.trimmed(),
                                                *divisi ? u" in %1"_s.arg(QString::fromLatin1(divisi)) : QString()),
                   program, bare);
        }
    }

    // Typing key by key: a key only restarts the pause; one search follows.
    bench::Figures key, pause, bare;
    for (int run = 0; run < setup.runs; ++run) {
        masterdata::TFlistBarang list;
        list.show();
        QApplication::processEvents();
        const QString typed = u"SEMEN 9"_s;
        for (qsizetype n = 1; n <= typed.size(); ++n) {
            QElapsedTimer timer;
            timer.start();
            list.dbcari->setText(typed.left(n));
            QApplication::processEvents();
            key.add(timer.nsecsElapsed());
        }
        QElapsedTimer timer;
        timer.start();
        ui::TypingPause::flushAll();
        QApplication::processEvents();
        pause.add(timer.nsecsElapsed());
        bare.add(bareRun(app::Dmodul->dbMydac, shownStatement(list)));
    }
    report(u"typing \"SEMEN 9\": one key in the box"_s, key, bench::Figures{{0.001}});
    report(u"typing \"SEMEN 9\": the search after the pause"_s, pause, bare);
}

void paging(const Setup &setup)
{
    const long before = residentKiB();
    long deepest = 0;
    for (const QString &column : {u"NamaBrg"_s, u"KodeBrg"_s, u"HargaGrosir"_s, u"Satuan"_s, u"kodegd"_s,
                                  u"StockPlusPO"_s}) {
        masterdata::TFlistBarang list;
        list.show();
        QApplication::processEvents();
        // A click on another column sorts by it ascending; for a stock
        // column it numbers the listed items in that order first.
        auto &rows = dynamic_cast<db::PagedQuery &>(list.shownRows());
        if (column != u"NamaBrg") {
            bench::Figures click, bareClick;
            QElapsedTimer timer;
            timer.start();
            list.GridlistTitleButtonClick(column);
            QApplication::processEvents();
            click.add(timer.nsecsElapsed());
            bareClick.add(bareRun(app::Dmodul->dbMydac, rows.lastStatement()));
            report(u"title click, sort %1 (first page)"_s.arg(column), click, bareClick);
        }
        bench::Figures top, deep, all, bareTop, bareDeep;
        std::map<int, bool> marks;
        while (rows.canFetchMore() && rows.recordCount() < setup.depth) {
            QElapsedTimer timer;
            timer.start();
            rows.fetchMore();
            const qint64 ns = timer.nsecsElapsed();
            all.add(ns);
            const int at = rows.recordCount();
            if (at <= 1000) {
                top.add(ns);
                bareTop.add(bareRun(app::Dmodul->dbMydac, rows.lastStatement()));
            } else if (at > setup.depth - 1000) {
                deep.add(ns);
                bareDeep.add(bareRun(app::Dmodul->dbMydac, rows.lastStatement()));
            }
        }
        report(u"page near the top, sort %1"_s.arg(column), top, bareTop);
        report(u"page at row %1, sort %2"_s.arg(rows.recordCount()).arg(column), deep, bareDeep);
        std::printf("%-46s %8.2f ms over %zu pages\n", "  slowest page on the way", all.max(), all.ms.size());
        // Back to the top: the first page is read again.
        QElapsedTimer timer;
        timer.start();
        const QVariant firstCode = rows.cell(0, 0);
        std::printf("%-46s %8.2f ms (%s)\n", "  back at the first row", double(timer.nsecsElapsed()) / 1e6,
                    firstCode.isValid() ? "read again" : "EMPTY");
        deepest = std::max(deepest, residentKiB());
    }
    std::printf("resident memory: %ld KiB before, %ld KiB at most after scrolling %d rows (+%ld KiB)\n", before,
                deepest, setup.depth, deepest - before);
}

// A title click on a stock column of the item list on its own, each run in
// a new list: the program from the click to the first page, beside every
// statement the click sent (the numbering of a temporary table included)
// replayed through a bare client, and beside one statement written by hand
// for the same first page (the items in their sales warehouse with stock, in
// the column's order). The first run is the first use; the rest are warm.
void stockSort(const Setup &setup)
{
    MYSQL *bare = mysql_init(nullptr);
    bench::connectBare(bare, setup.params);
    const struct {
        QString column;
        QString order; // of the statement written by hand
    } columns[] = {{u"stockakhir"_s, u"s.StockAkhir"_s}, {u"StockPlusPO"_s, u"s.StockAkhir + IFNULL(a.StockPOBeli, 0)"_s}};
    for (const auto &col : columns) {
        bench::Figures click, replayed, byHand;
        for (int r = 0; r < setup.runs; ++r) {
            masterdata::TFlistBarang list;
            list.show();
            QApplication::processEvents();
            const int pageSize = dynamic_cast<db::PagedQuery &>(list.shownRows()).pageSize();
            QStringList sent;
            app::Dmodul->dbMydac.setStatementHook([&](const QString &sql) { sent << sql; });
            QElapsedTimer timer;
            timer.start();
            list.GridlistTitleButtonClick(col.column);
            QApplication::processEvents();
            click.add(timer.nsecsElapsed());
            app::Dmodul->dbMydac.setStatementHook({});
            replayed.add(bench::replayBare(bare, sent));
            byHand.add(bench::replayBare(
                bare, {u"SELECT a.KodeBrg, a.NamaBrg, s.KodeGd, s.StockAkhir FROM tm_barang a JOIN tm_stockbrg s"
                       u" ON s.KodeBrg = a.KodeBrg AND s.KodeGd = a.DefaultGdJual WHERE a.Aktif = 'Y' AND s.StockAkhir > 0"
                       u" ORDER BY %1, a.KodeBrg LIMIT %2"_s.arg(col.order)
                           .arg(pageSize)}));
            if (r == 0)
                std::printf("sort %-12s first: program %8.2f ms   its %lld statements bare %8.2f ms   by hand %8.2f ms\n",
                            qPrintable(col.column), click.ms.front(), static_cast<long long>(sent.size()),
                            replayed.ms.front(), byHand.ms.front());
        }
        if (setup.runs > 1) {
            const auto warm = [](const bench::Figures &f) {
                bench::Figures rest;
                rest.ms.assign(f.ms.begin() + 1, f.ms.end());
                return rest.median();
            };
            const double p = warm(click), b = warm(replayed), h = warm(byHand);
            std::printf("sort %-12s warm:  program %8.2f ms   its statements bare %8.2f ms   by hand %8.2f ms"
                        "   ratio to bare %5.2f, to by hand %5.2f (goal 50 ms)\n",
                        qPrintable(col.column), p, b, h, b > 0 ? p / b : 0.0, h > 0 ? p / h : 0.0);
        }
    }
    mysql_close(bare);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(u"Velmora"_s);
    ui::applyStyle(application);

    const QStringList args = QApplication::arguments();
    const bench::Options options(args, {.database = u"velmora_bench_list"_s, .runs = 5});
    Setup setup;
    // The database is named once it exists: the first connection may create it.
    setup.params = options.params;
    setup.params.database.clear();
    setup.database = options.params.database;
    setup.items = options.integer(u"--items"_s, 100000, 1);
    setup.runs = options.runs;
    setup.depth = options.integer(u"--depth"_s, 50000, 200);
    setup.firstOpen = options.text(u"--first-open"_s);
    setup.firstSearch = options.text(u"--first-search"_s) == u"1";
    setup.skipItemList = options.text(u"--only-search-basket"_s) == u"1";
    const bool onlyStockSort = options.text(u"--only-stock-sort"_s) == u"1";

    ui::Dialogs::setBackend(std::make_unique<bench::UnattendedDialogs>());

    app::MainFields fields;
    fields.KodeGD = u"GD"_s;
    fields.HiddenHrgBeli = u"N"_s;
    app::TDmodul module(fields, app::Secrets{});
    app::FUtama = &fields;
    app::Dmodul = &module;
    const auto done = [](int rc) {
        app::Dmodul = nullptr;
        app::FUtama = nullptr;
        return rc;
    };
    try {
        if (setup.firstOpen.isEmpty()) {
            db::Connection admin(setup.params);
            admin.connect();
            admin.exec(u"CREATE DATABASE IF NOT EXISTS "_s + setup.database
                       + u" CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"_s);
        }
        setup.params.database = setup.database;
        module.dbMydac.setParams(setup.params);
        module.dbMydac.connect();
        if (!setup.firstOpen.isEmpty())
            return done(firstOpen(setup));
        module.dbMydac.exec(u"SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION'"_s);
        bench::loadBranchSchema(module.dbMydac, {u"01_core.sql"_s, u"02_master.sql"_s, u"07_inventory.sql"_s});
        if (bench::count(module.dbMydac, u"SELECT COUNT(*) FROM tm_barang"_s) != setup.items
            || bench::count(module.dbMydac, u"SELECT COUNT(*) FROM tm_customer"_s) == 0)
            generate(module.dbMydac, setup.items);
        module.dbMydac.exec(
            u"DELETE FROM tm_setupall WHERE Groups = 'Default List Order'; "
            "INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('Default List Order', 'ListBarang', "
            "'namabrg'), ('Default List Order', 'ListCustomer', 'namacust'), ('Default List Order', 'ListSupplier', "
            "'namasupp')"_s);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        return done(1);
    }

    std::printf("database %s: %lld items, %lld stock rows, %lld customers; %d runs\n", qPrintable(setup.database),
                bench::count(module.dbMydac, u"SELECT COUNT(*) FROM tm_barang"_s),
                bench::count(module.dbMydac, u"SELECT COUNT(*) FROM tm_stockbrg"_s),
                bench::count(module.dbMydac, u"SELECT COUNT(*) FROM tm_customer"_s), setup.runs);
    std::printf("load at start %s\n", qPrintable(bench::loadAverage()));
    const auto finished = [&] {
        std::printf("load at end %s\n", qPrintable(bench::loadAverage()));
        return done(0);
    };
    try {
        if (onlyStockSort) {
            stockSort(setup);
            return finished();
        }
        if (!setup.skipItemList) {
            firstOpens(setup, args,
                       {u"barang"_s, u"customer"_s, u"supplier"_s, u"gudang"_s, u"golongan"_s, u"sales"_s});
            searches(setup);
            paging(setup);
        }
        firstOpens(setup, args, {u"cari"_s, u"basket"_s, u"customeredit"_s});
        firstOpens(setup, args, {u"cari"_s, u"basket"_s}, true);
        searchAndBasket(setup);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        return done(1);
    }
    return finished();
}
