// A branch on a slow link: a proxy between the program and the server holds
// every chunk 150 ms each way (300 ms a round trip; --delay sets the one-way
// milliseconds), as a branch reaching its server over a poor WAN. Timed,
// each with the round trips it waited for:
// - a 20-line cash-desk sale saved from the sale form (F9 on a filled form:
//   the save, its journal, the next sale made ready);
// - a 50-line wholesale invoice saved through its save script;
// - the same invoice's whole F9 on its form (a sales order of 50 lines
//   drawn first, untimed): the checks before the save, the save, and the
//   reads after it up to the next empty invoice, the prints declined;
// - the login: the user's check and the session's setup (TFLogin's Login);
// each beside two bare sides over the same delayed link: the least
// statements that leave the same rows, written as one batch (the save's
// inserts between START TRANSACTION and COMMIT; the login's user read), and
// the program's own statement texts replayed through a bare client
// (libmariadb), text by text as the program sent them. The sides take turns
// going first; the figures are medians over the runs (at least 15), with the
// machine's load before and after.
//
//   build-release/bench/velmora_bench_slowlink [--host H] [--port P]
//       [--user U] [--database NAME] [--runs N] [--delay MS] [--items N]
//
// The password comes from VELMORA_DB_PASSWORD. The bench loads db/ into its
// branch database (default "velmora_bench_slowlink") when it is not there
// and fills a few thousand items; every document saved is taken out again
// over a direct link (untimed).
// On a shared 8-core machine under load (1-minute load 29 before, 38 after),
// 15 runs, 300 ms a round trip: the sale 1.34 s in 4 round trips (least
// statements 0.39 s, its texts bare 1.37 s), the invoice's script 0.81 s in
// 2 (0.45 s; 0.78 s), the login 1.27 s in 4 (0.31 s; 1.27 s).
// Quiet (1-minute load 2.2 before, 0.1 after), 15 runs, 300 ms a round trip:
// the sale 1.23 s in 4 round trips (least statements 0.31 s), the invoice's
// whole F9 1.29 s in 4 (0.95 s in 3 for the least statements by hand: the
// checks' reads, the save between START TRANSACTION and COMMIT, the delivery
// note's reads, one batch each), the login 1.21 s in 4 (0.30 s).

#include "BareClient.h"
#include "BenchDialogs.h"
#include "BenchFill.h"
#include "BenchInvoice.h"
#include "BenchOptions.h"

#include "support/FaultProxy.h"

#include "app/DocumentScript.h"
#include "app/Dmodul.h"
#include "app/Login.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "pos/TransJualRetail.h"
#include "wholesale/InvoiceScript.h"
#include "wholesale/TransJualGrosir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>

#include <mysql.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString kUserKey = u"KunciBench"_s;

// One timed side: its times (ms) and round trips.
struct Side {
    const char *name;
    std::vector<double> ms;
    std::vector<double> trips;
};

// The statements of texts sent as batches, one by one (the program joins a
// batch's statements with ";\n", and escapes line breaks inside literals).
QStringList statementsOf(const QStringList &texts)
{
    QStringList out;
    for (const QString &text : texts)
        for (const QString &s : text.split(u";\n"_s)) {
            const QString t = s.trimmed();
            if (!t.isEmpty() && t != u";"_s)
                out << (t.endsWith(u';') ? t.chopped(1) : t);
        }
    return out;
}

// The least statements that leave the rows the texts left: their inserts,
// updates and deletes (not the bookkeeping of the commit marks) in one
// transaction, one batch.
QString leastBatch(const QStringList &texts)
{
    static const QRegularExpression write(u"^(insert|update|delete)\\b"_s, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression mark(u"\\(Tanda, Waktu\\)|WHERE Tanda="_s);
    QStringList kept{u"START TRANSACTION"_s};
    for (const QString &s : statementsOf(texts))
        if (write.match(s).hasMatch() && !mark.match(s).hasMatch())
            kept << s;
    kept << u"COMMIT"_s;
    return kept.join(u";\n"_s);
}

// A save's statements from the texts that `pick` takes, in one transaction,
// one batch: what the program sent around them (its transaction and
// commit, the commit marks, the session's mode kept and put back, the
// posted batch's end marker) left out.
QString saveBatch(const QStringList &texts, const std::function<bool(const QString &)> &pick)
{
    static const QRegularExpression bookkeeping(
        u"^(START TRANSACTION|COMMIT|SELECT 1 AS velmora_posted|SELECT @@SESSION\\.sql_mode)$|^SET .*sql_mode|"
        u"\\(Tanda, Waktu\\)|WHERE Tanda="_s,
        QRegularExpression::CaseInsensitiveOption);
    QStringList picked;
    for (const QString &text : texts)
        if (pick(text))
            picked << text;
    QStringList kept{u"START TRANSACTION"_s};
    for (const QString &s : statementsOf(picked))
        if (!bookkeeping.match(s).hasMatch())
            kept << s;
    kept << u"COMMIT"_s;
    return kept.join(u";\n"_s);
}

void takeOutSale(db::Connection &c)
{
    c.exec(u"DELETE FROM tjurnal_d WHERE No_bukti IN (SELECT No_bukti FROM tjurnal_m WHERE Sandi_Trans_Id='JR');"
           u" DELETE FROM tjurnal_m WHERE Sandi_Trans_Id='JR'; DELETE FROM tr_jualr_d WHERE TransRetail='JR';"
           u" DELETE FROM tr_jualr_m WHERE TransRetail='JR'; DELETE FROM userlog"_s);
}

const QDate kInvoiceDate = QDate::currentDate();

QString load()
{
    QFile f(u"/proc/loadavg"_s);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(u' ', 0, 2) : u"?"_s;
}

void print(const char *what, const std::vector<Side> &sides)
{
    std::printf("%s\n", what);
    const double first = bench::median(sides.front().ms);
    for (const Side &s : sides)
        std::printf("  %-34s median %8.1f ms (min %8.1f, max %8.1f), %4.1f round trips, ratio to it %5.2f\n", s.name,
                    bench::median(s.ms), *std::min_element(s.ms.begin(), s.ms.end()),
                    *std::max_element(s.ms.begin(), s.ms.end()), bench::median(s.trips),
                    first > 0 ? first / std::max(0.001, bench::median(s.ms)) : 0.0);
}

// A bare side: `texts` sent through `bare`, each a round trip; `after`
// takes out what they stored.
void bareSide(Side &side, MYSQL *bare, const QStringList &texts, const std::function<void()> &after)
{
    side.ms.push_back(double(bench::replayBare(bare, texts)) / 1e6);
    side.trips.push_back(double(texts.size()));
    after();
}

// The program's side: `act` timed, with the round trips it waited for; the
// texts it sent on `c` into `texts`.
void programSide(Side &side, db::Connection &c, QStringList &texts, const std::function<void()> &act)
{
    texts.clear();
    c.setStatementHook([&](const QString &sql) { texts << sql; });
    const auto trips = db::Connection::processRoundTrips();
    QElapsedTimer t;
    t.start();
    act();
    side.ms.push_back(double(t.nsecsElapsed()) / 1e6);
    side.trips.push_back(double(db::Connection::processRoundTrips() - trips));
    c.setStatementHook({});
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ui::applyStyle(application);
    const bench::Options options(QApplication::arguments(),
                                 {.database = u"velmora_bench_slowlink"_s, .runs = 15, .fewestRuns = 15});
    const db::ConnectionParams &params = options.params;
    const int runs = options.runs;
    const int delay = options.integer(u"--delay"_s, 150, 0);
    const int items = options.integer(u"--items"_s, 2000, 100);
    std::printf("load before: %s\n", qPrintable(load()));

    bench::loadBranchUnless(params, u"SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = :db"_s);
    ui::Dialogs::setBackend(std::make_unique<bench::UnattendedDialogs>(u"Cetak"_s));
    app::MainFields fields;
    fields.StatusForm = u"Buat"_s;
    fields.autojurnal = u"Y"_s;
    fields.PeringatanStock = u"Y"_s;
    fields.TglKerja = QDate::currentDate();
    fields.KodeGD = u"GD"_s;
    app::TDmodul::setDefaultSharedDatabase(params.database + u"_shared"_s);
    app::Secrets secrets;
    secrets.UserPasswordKey = kUserKey;
    app::TDmodul module(fields, secrets);
    module.UserId = u"BENCH"_s;
    module.UserName = u"Bench"_s;
    module.HakAkses = u"01"_s;
    app::FUtama = &fields;
    app::Dmodul = &module;
    MYSQL *bare = mysql_init(nullptr);
    int rc = 0;
    try {
        db::Connection direct(params);
        direct.exec(u"SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION'"_s);
        bench::prepareCashDesk(direct, items);
        bench::fillItemsAndLedger(direct, items, items);
        bench::prepareInvoiceJournal(direct, kInvoiceDate.year());
        direct.exec(u"DELETE FROM tr_jual_d WHERE NoJual='BSL0000001'; DELETE FROM tr_jual_m WHERE NoJual='BSL0000001';"_s);
        {
            db::Query users(direct, u"DELETE FROM tuser WHERE Userid='bench';"
                                    u"INSERT INTO tuser (Userid, UserName, Password, HakAkses, SuperUser, Area, IpLogin)"
                                    u" VALUES ('bench', 'Bench', AES_ENCRYPT('pw', :k), '01', 'N', '', '*')"_s);
            users.bind(u"k"_s, kUserKey);
            users.exec();
        }
        takeOutSale(direct);

        testsupport::FaultProxy proxy(params);
        proxy.delay(delay);
        module.dbMydac.setParams(proxy.params());
        module.dbMydac.connect();
        bench::connectBare(bare, proxy.params());
        std::printf("database %s, %d ms each way (%d ms a round trip), %d runs, sides taking turns\n",
                    qPrintable(params.database), delay, 2 * delay, runs);

        // The cash desk.
        pos::TFTransJualRetail form;
        form.show();
        form.FormShow();
        QApplication::processEvents();
        const auto fill = [&] {
            for (int n = 0; n < 20; ++n) {
                form.TambahBaris();
                form.kodeBrgEntered(u"BNC%1"_s.arg(1 + n * 37 % items, 7, 10, QLatin1Char('0')));
            }
            QApplication::processEvents();
        };
        QStringList saleTexts;
        std::vector<Side> sale{{"program (F9 on the form)", {}, {}},
                               {"least statements, one batch", {}, {}},
                               {"program's texts replayed bare", {}, {}}};
        const auto saleProgram = [&] {
            fill();
            programSide(sale[0], module.dbMydac, saleTexts, [&] { form.btnSimpanClick(); });
            if (bench::count(direct, u"SELECT COUNT(*) FROM tr_jualr_d WHERE TransRetail='JR'"_s) != 20)
                throw std::runtime_error("the sale was not saved");
            takeOutSale(direct);
        };
        // The first save gives the bare sides their texts.
        saleProgram();
        sale[0].ms.clear();
        sale[0].trips.clear();
        bench::takeTurns(runs, {saleProgram,
                                [&] { bareSide(sale[1], bare, {leastBatch(saleTexts)}, [&] { takeOutSale(direct); }); },
                                [&] { bareSide(sale[2], bare, saleTexts, [&] { takeOutSale(direct); }); }});
        form.close();

        // The invoice.
        app::ScriptEnvironment env;
        env.UserId = u"BENCH"_s;
        env.KodeGD = u"GD"_s;
        const wholesale::InvoiceSave save = bench::invoice(u"BSL0000001"_s, kInvoiceDate, 0, items);
        const auto takeOutInvoice = [&] { bench::removeInvoice(direct, env, save.header.NoJual, kInvoiceDate); };
        QStringList invoiceTexts;
        std::vector<Side> inv{{"program (its save script)", {}, {}},
                              {"least statements, one batch", {}, {}},
                              {"program's texts replayed bare", {}, {}}};
        const auto invoiceProgram = [&] {
            programSide(inv[0], module.dbMydac, invoiceTexts,
                        [&] { wholesale::saveScript(module.dbMydac, env, save).run(); });
            takeOutInvoice();
        };
        invoiceProgram();
        inv[0].ms.clear();
        inv[0].trips.clear();
        // The script's batch and its COMMIT: the routines it calls write the
        // rows, so its text is the least that leaves them.
        const auto invoiceLeast = [&] {
            return saveBatch(invoiceTexts, [](const QString &text) { return text.contains(u"tr_jual_d"_s, Qt::CaseInsensitive); });
        };
        bench::takeTurns(runs, {invoiceProgram,
                                [&] { bareSide(inv[1], bare, {invoiceLeast()}, takeOutInvoice); },
                                [&] { bareSide(inv[2], bare, invoiceTexts, takeOutInvoice); }});

        // The invoice's whole F9 on the form: a 50-line sales order drawn,
        // then the checks before the save, the save and what follows it up
        // to the next empty invoice (the prints declined).
        direct.exec(u"DELETE FROM tr_pojual_d WHERE NoPO='BSO0000001'; DELETE FROM tr_pojual_m WHERE NoPO='BSO0000001';"
                    u"INSERT INTO tr_pojual_m (NoPO, TglPO, TglBatal, KodeCust, KodeSales) VALUES"
                    u" ('BSO0000001', CURDATE(), '1899-12-30', 'BCUST', 'SBN');"
                    u"INSERT INTO tr_pojual_d (NoPO, ItemPO, KodeBrg, Jml, Satuan, Konv, Harga, Disc)"
                    u" SELECT 'BSO0000001', seq, CONCAT('BNP', LPAD(1 + seq * 7 MOD %1, 7, '0')), 2, 'DUS', 12, 15000, 0"
                    u" FROM seq_1_to_50"_s.arg(items));
        const auto takeOutF9 = [&] {
            db::Query stored(direct, u"SELECT IFNULL(MAX(NoJual), '') FROM tr_jual_m WHERE KodeCust='BCUST'"_s);
            stored.open();
            const QString number = stored.field(0).asString();
            if (!number.isEmpty())
                bench::removeInvoice(direct, env, number, kInvoiceDate);
            direct.exec(u"UPDATE tr_pojual_d SET SdhTerima=0 WHERE NoPO='BSO0000001'"_s);
        };
        takeOutF9();
        // On the heap, and no events run: the cash desk form above, closed,
        // waits for its deferred delete.
        auto &invoiceForm = *new wholesale::TFTransJualGrosir;
        invoiceForm.show();
        invoiceForm.FormShow();
        QStringList f9Texts;
        std::vector<Side> f9{{"program (F9 on the form)", {}, {}}, {"least statements, by hand", {}, {}}};
        const auto f9Program = [&] {
            invoiceForm.findChild<QLineEdit *>(u"dbKodeSO"_s)->setText(u"BSO0000001"_s);
            invoiceForm.EditKodeSO();
            if (invoiceForm.dmdDetil.recordCount() != 50)
                throw std::runtime_error("the invoice form did not take the order's 50 lines");
            programSide(f9[0], module.dbMydac, f9Texts, [&] { invoiceForm.btnSimpanClick(); });
            if (bench::count(direct, u"SELECT COUNT(*) FROM tr_jual_m WHERE KodeCust='BCUST'"_s) != 1)
                throw std::runtime_error("the invoice was not saved");
            takeOutF9();
        };
        f9Program();
        f9[0].ms.clear();
        f9[0].trips.clear();
        // By hand: the checks' reads as one batch, the save's statements
        // between START TRANSACTION and COMMIT as one, and the delivery
        // note's reads as one.
        const auto f9Least = [&] {
            const QString save = saveBatch(f9Texts, [](const QString &text) {
                return text.contains(u"tr_jual_d"_s, Qt::CaseInsensitive) && text.contains(u"INSERT"_s);
            });
            return QStringList{f9Texts.front(), save, f9Texts.back()};
        };
        bench::takeTurns(runs, {f9Program, [&] { bareSide(f9[1], bare, f9Least(), takeOutF9); }});
        invoiceForm.close();

        // The login.
        QStringList loginTexts;
        std::vector<Side> login{{"program (Login pressed)", {}, {}},
                                {"least statements, one batch", {}, {}},
                                {"program's texts replayed bare", {}, {}}};
        const auto loginProgram = [&] {
            app::TFLogin dialog;
            dialog.dbNama->setText(u"bench"_s);
            dialog.dbPassword->setText(u"pw"_s);
            programSide(login[0], module.dbMydac, loginTexts, [&] { dialog.XPButton1Click(); });
            if (!fields.LoginSukses)
                throw std::runtime_error("the login was refused");
        };
        loginProgram();
        login[0].ms.clear();
        login[0].trips.clear();
        const QString userRead = u"SELECT UserId, GroupArea, UserName, AES_DECRYPT(Password, '%1') AS Password, HakAkses,"
                                 u" Area, SuperUser, IpLogin FROM tuser WHERE UserId = 'bench'"_s.arg(kUserKey);
        bench::takeTurns(runs, {loginProgram, [&] { bareSide(login[1], bare, {userRead}, [] {}); },
                                [&] { bareSide(login[2], bare, loginTexts, [] {}); }});

        std::printf("\n");
        print("20-line cash-desk sale (goal: 5 round trips, 1.5 s)", sale);
        print("50-line invoice (goal: 5 round trips, 1.5 s)", inv);
        print("50-line invoice, the whole F9 on its form (goal: 5 round trips, 1.5 s)", f9);
        print("login (goal: 3 s)", login);
        std::printf("load after: %s\n", qPrintable(load()));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        rc = 1;
    }
    mysql_close(bare);
    app::Dmodul = nullptr;
    app::FUtama = nullptr;
    return rc;
}
