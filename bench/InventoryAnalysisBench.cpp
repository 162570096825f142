// The inventory analyses on a branch with 100,000 items and a year of
// 2,000,000 document lines, each timed the first time (cold) and warm
// (median of the runs), beside its statements sent through a bare client
// (libmariadb, every result read whole and dropped) in the same run:
//   - "Mutasi Persediaan" of December 2025, the busiest month, over every
//     warehouse and division, from the Display button to the filled grid;
//     also the part spent before the first row was built (the statements
//     and reading their results) and the unit alone;
//   - "Laporan Umur Barang" over every stock row, no filter, no "Umur >=";
//   - "Persediaan Awal": the form opened and its grid filled (Display).
//
//   QT_QPA_PLATFORM=offscreen build/bench/velmora_bench_inventory_analysis
//       [--host H] [--port P] [--socket S] [--user U] [--database NAME]
//       [--runs N] [--only analysis|ageing|opening]
//
// The password comes from VELMORA_DB_PASSWORD. The branch database (default
// "velmora_bench_analysis", with "<name>_shared" and "<name>_kons") is
// loaded with the whole db/ folder by scripts/db-load and filled by
// bench::fillStockDocuments unless it holds the documents already; a fill
// that stopped half-way is thrown away and started again. Needs an account
// that may create and drop databases.

#include "BareClient.h"
#include "BenchFill.h"
#include "BenchOptions.h"

#include "inventory/AnalisaMutasi.h"
#include "inventory/AnalisaMutasiForm.h"
#include "inventory/LapUmurBarang.h"
#include "inventory/PersediaanAwal.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/Secrets.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <mysql.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int kItems = 100000;
const QString kCabang = u"BENCH"_s;

// The database loaded and filled; returns the fill's seconds (0: reused).
double prepare(const db::ConnectionParams &p)
{
    db::ConnectionParams server = p;
    server.database.clear();
    {
        db::Connection c(server);
        const bool loaded = bench::count(c, u"SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = %1"
                                            " AND TABLE_NAME = 'tr_kartustock_new'"_s.arg(c.quote(p.database))) > 0;
        bool complete = false, started = false;
        if (loaded) {
            db::Connection b(p);
            complete = bench::count(b, u"SELECT COUNT(*) FROM tr_beli_m WHERE NoBeli LIKE 'AB%'"_s) >= 42000;
            started = bench::count(b, u"SELECT COUNT(*) FROM tb_saldoawal WHERE KodeBrg LIKE 'BNP%'"_s) > 0;
        }
        if (loaded && !complete && started) {
            std::fprintf(stderr, "bench: %s holds a fill that stopped half-way; loading it afresh\n",
                         qPrintable(p.database));
            c.exec(u"DROP DATABASE IF EXISTS `%1_shared`; DROP DATABASE IF EXISTS `%1_kons`"_s.arg(p.database));
            bench::loadBranch(p, true);
        } else if (!loaded) {
            bench::loadBranch(p);
        }
    }
    db::Connection c(p);
    c.exec(u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, KetNilai, Visible)"
           " SELECT 'UmurBarang', CONCAT('Umur', v.seq), ELT(v.seq, 30, 60, 90, 180, 270, 365),"
           " 'Batas umur barang (hari)', 'Y' FROM seq_1_to_6 v WHERE NOT EXISTS (SELECT 1 FROM tm_setupall t"
           " WHERE t.Groups = 'UmurBarang' AND t.SubGroups = CONCAT('Umur', v.seq))"_s);
    return bench::fillStockDocuments(c, p.database + u"_shared"_s, kCabang, kItems);
}

struct Timing {
    double first = 0;
    std::vector<double> warm;
    void add(int run, double ms)
    {
        if (run == 0)
            first = ms;
        else
            warm.push_back(ms);
    }
    double median() const { return bench::median(warm); }
};

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

void show(const char *what, const Timing &program, const Timing &bare, double goalMs)
{
    const double a = program.median(), b = bare.median();
    std::printf("%-52s first %8.0f ms (bare %8.0f)   warm %8.0f ms (bare %8.0f)   ratio %5.2f   goal %6.0f ms\n",
                what, program.first, bare.first, a, b, b > 0 ? a / b : 0.0, goalMs);
    std::fflush(stdout);
}

void showPart(const char *what, const Timing &part)
{
    std::printf("  %-50s first %8.0f ms                 warm %8.0f ms\n", what, part.first, part.median());
    std::fflush(stdout);
}

// The statements `action` sends through the program's connection.
QStringList sentBy(db::Connection &c, const std::function<void()> &action)
{
    QStringList sent;
    c.setStatementHook([&sent](const QString &sql) { sent << sql; });
    action();
    c.setStatementHook({});
    return sent;
}

// The statements the bare client took longest over, with their share.
void showSlowest(MYSQL *bare, const QStringList &statements, int shown)
{
    std::vector<qint64> each;
    const qint64 total = bench::replayBare(bare, statements, &each);
    std::vector<std::pair<double, int>> took;
    for (size_t i = 0; i < each.size(); ++i)
        took.push_back({double((i + 1 < each.size() ? each[i + 1] : total) - each[i]) / 1e6, int(i)});
    std::sort(took.begin(), took.end(), std::greater<>());
    for (int i = 0; i < shown && i < int(took.size()); ++i) {
        QString sql = statements[took[size_t(i)].second].simplified();
        const int from = sql.indexOf(u" FROM "_s);
        std::printf("    bare %7.0f ms  %s\n", took[size_t(i)].first, qPrintable(sql.mid(from, 110)));
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    // The program's own application object, as the program runs the forms.
    ui::Application application(argc, argv);
    const bench::Options options(application.arguments(), {.database = u"velmora_bench_analysis"_s, .runs = 5});
    db::ConnectionParams params = options.params;
    const int runs = options.runs;
    const QString only = options.text(u"--only"_s); // analysis, ageing or opening
    const auto wanted = [&](const char *part) { return only.isEmpty() || only == QLatin1StringView(part); };
    const QString shared = params.database + u"_shared"_s;

    app::MainFields fields;
    fields.TglKerja = QDate(2025, 12, 31);
    fields.NamaCabang = kCabang;
    fields.KodeGD = u"GD"_s;
    app::TDmodul module(fields, app::Secrets{});
    module.sharedDatabase = shared;
    app::FUtama = &fields;
    app::Dmodul = &module;
    int status = 0;
    try {
        const double fill = prepare(params);
        db::Connection c(params);
        module.dbMydac.setParams(params);
        module.dbMydac.connect();
        MYSQL *bare = mysql_init(nullptr);
        bench::connectBare(bare, params);

        const auto lines = [&](const QString &table) { return bench::count(c, u"SELECT COUNT(*) FROM "_s + table); };
        const qint64 documentLines = lines(u"tr_beli_d"_s) + lines(u"tr_retbeli_d"_s) + lines(u"tr_jual_d"_s) +
                                     lines(u"tr_retjual_d"_s) + lines(u"tr_jualr_d"_s) + lines(u"tr_retjualr_d"_s) +
                                     lines(u"tr_pindahgd_d"_s) + lines(u"tr_koreksistc_d"_s) +
                                     lines(u"tr_hasilproduksi_d"_s) + lines(u"`"_s + shared + u"`.tr_mutasicabang_d"_s) +
                                     lines(u"`"_s + shared + u"`.tr_belimaklon_d"_s) +
                                     lines(u"`"_s + shared + u"`.tr_jualmaklon_d"_s) +
                                     lines(u"`"_s + shared + u"`.tr_returmaklon_d"_s);
        const auto december = [&](const QString &lines, const QString &header, const QString &key,
                                  const QString &date) {
            return bench::count(c, u"SELECT COUNT(*) FROM %1 d JOIN %2 m USING (%3) WHERE m.%4 >= '2025-12-01'"_s.arg(
                                       lines, header, key, date));
        };
        const qint64 inDecember =
            december(u"tr_beli_d"_s, u"tr_beli_m"_s, u"TransBeli, NoBeli"_s, u"TglBeli"_s) +
            december(u"tr_retbeli_d"_s, u"tr_retbeli_m"_s, u"TransRetB, NoRetB"_s, u"TglRetB"_s) +
            december(u"tr_jual_d"_s, u"tr_jual_m"_s, u"TransJual, NoJual"_s, u"TglJual"_s) +
            december(u"tr_retjual_d"_s, u"tr_retjual_m"_s, u"TransRetJ, NoRetJ"_s, u"TglRetJ"_s) +
            december(u"tr_jualr_d"_s, u"tr_jualr_m"_s, u"TransRetail, NoJualR"_s, u"TglJual"_s) +
            december(u"tr_retjualr_d"_s, u"tr_retjualr_m"_s, u"TransRetJ, NoRetJ"_s, u"TglRetJ"_s) +
            december(u"tr_pindahgd_d"_s, u"tr_pindahgd_m"_s, u"NoPindahGd"_s, u"TglPindahGd"_s) +
            december(u"tr_koreksistc_d"_s, u"tr_koreksistc_m"_s, u"NoKoreksi"_s, u"TglKoreksi"_s) +
            december(u"tr_hasilproduksi_d"_s, u"tr_hasilproduksi_m"_s, u"TransProd, NoProduksi"_s, u"TglProduksi"_s) +
            december(u"`"_s + shared + u"`.tr_mutasicabang_d"_s, u"`"_s + shared + u"`.tr_mutasicabang_m"_s,
                     u"NoMutasi"_s, u"TglKirim"_s);
        std::printf("bench: %lld items, %lld document lines (%lld of the branch's and transfers' in December 2025),"
                    " %lld stock rows above 0, %lld opening rows; %s\n",
                    lines(u"tm_barang"_s), documentLines, inDecember,
                    bench::count(c, u"SELECT COUNT(*) FROM tm_stockbrg WHERE StockAkhir > 0"_s),
                    lines(u"tb_saldoawal"_s),
                    fill > 0 ? qPrintable(u"filled in %1 s"_s.arg(fill, 0, 'f', 0)) : "fixture reused");
        std::fflush(stdout);

        // --- stock movement analysis, December, every warehouse and division ----------
        if (wanted("analysis")) {
            Timing form, statements, unit, plain;
            QStringList sent;
            for (int run = 0; run <= runs; ++run) {
                inventory::TFAnalisaMutasi f;
                f.show();
                f.dtAwal->setValue(QDate(2025, 12, 1));
                f.dtAkhir->setValue(QDate(2025, 12, 31));
                f.dbCabang->clear();                // "Semua" warehouses
                f.dbDivisiJual->setCurrentIndex(0); // every division
                f.chkSaldo0->setChecked(true);
                QElapsedTimer t;
                double firstRow = 0;
                const auto connection =
                    QObject::connect(f.pg, &QProgressBar::valueChanged, [&](int v) {
                        if (v > 0 && firstRow == 0)
                            firstRow = msSince(t);
                    });
                c.setStatementHook({});
                t.start();
                sent = sentBy(module.dbMydac, [&] { f.btnDisplayClick(); });
                QApplication::processEvents(); // the grid painted
                const double ms = msSince(t);
                QObject::disconnect(connection);
                if (f.dmdDisplay.recordCount() != kItems)
                    throw std::runtime_error("the analysis lists other than 100,000 items");
                form.add(run, ms);
                statements.add(run, firstRow);
                plain.add(run, double(bench::replayBare(bare, sent.filter(u"SELECT"_s))) / 1e6);
                if (run == 0)
                    std::printf("bench: the analysis sends %lld statements\n", qint64(sent.filter(u"SELECT"_s).size()));
            }
            // The unit alone, without the form's grid.
            for (int run = 0; run <= runs; ++run) {
                inventory::MutasiFilter filter;
                filter.tgl1 = QDate(2025, 12, 1);
                filter.tgl2 = QDate(2025, 12, 31);
                filter.Cabang = kCabang;
                QElapsedTimer t;
                t.start();
                const auto rows = inventory::analisaMutasi(module.dbMydac, filter, shared);
                unit.add(run, msSince(t));
            }
            show("stock movement analysis, December, Semua", form, plain, 15000);
            showPart("of which until the first row is built", statements);
            showPart("the analysis unit alone (no grid)", unit);
            std::printf("  the slowest statements:\n");
            showSlowest(bare, sent.filter(u"SELECT"_s), 8);
        }

        // --- stock ageing over every stock row ------------------------------------------
        if (wanted("ageing")) {
            Timing form, plain;
            for (int run = 0; run <= runs; ++run) {
                inventory::TfLapUmurBarang f;
                f.show();
                f.cbKondisi->setCurrentIndex(0); // "Semua"
                QElapsedTimer t;
                t.start();
                const QStringList sent = sentBy(module.dbMydac, [&] { f.btnDisplayClick(); });
                QApplication::processEvents(); // the grid painted
                form.add(run, msSince(t));
                if (run == 0)
                    std::printf("bench: the ageing lists %lld rows\n", qint64(f.QRows.recordCount()));
                plain.add(run, double(bench::replayBare(bare, sent.filter(u"SELECT"_s))) / 1e6);
            }
            show("stock ageing, every stock row, no filter", form, plain, 5000);
        }

        // --- opening stock grid ------------------------------------------------------------
        if (wanted("opening")) {
            Timing form, plain;
            for (int run = 0; run <= runs; ++run) {
                QElapsedTimer t;
                t.start();
                QStringList sent;
                {
                    inventory::TFPersediaanAwal f;
                    f.show();
                    sent = sentBy(module.dbMydac, [&] { f.btnDisplay->click(); });
                    QApplication::processEvents(); // the grid painted
                    form.add(run, msSince(t));
                    if (run == 0)
                        std::printf("bench: the opening stock grid lists %lld rows\n", qint64(f.QGrid.recordCount()));
                }
                plain.add(run, double(bench::replayBare(bare, sent.filter(u"SELECT"_s))) / 1e6);
            }
            show("opening stock: form opened, grid filled", form, plain, 1000);
        }
        mysql_close(bare);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        status = 1;
    }
    app::Dmodul = nullptr;
    app::FUtama = nullptr;
    return status;
}
