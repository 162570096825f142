// How long the user waits: from creating the main window to a window that
// takes a login (data module created, company loaded, connection tested),
// and a login itself (the dialog's check and the level's rights).
//
//   scripts/db setup
//   build/bench/velmora_bench_startup [--runs N] [--database NAME] [--grab FILE.png]
//       [--minimum-stock Y|N] [--items N]
//
// With --minimum-stock Y (the LapStockMinim setting) the login also
// schedules the minimum-stock check, which runs after the login returned on
// a session of its own: the login is timed up to a usable main window (the
// login's events handled), and the check up to its rows, beside one plain
// aggregate over the same rows through a bare client (libmariadb). With
// --items N the branch gets N items "BNM0000001"... first (a stock row in
// each of three warehouses, a minimum on every tenth item), unless it holds
// them already.
// Runs against the branch database of the local server named in the secrets
// file, without a display (offscreen) unless QT_QPA_PLATFORM says otherwise.
// For the login it adds a user of its own to tuser and removes it (and its
// audit rows) at the end.

#include "BareClient.h"
#include "BenchDialogs.h"
#include "BenchFill.h"
#include "BenchOptions.h"

#include "app/Dmodul.h"
#include "app/Login.h"
#include "app/Menu.h"
#include "app/Secrets.h"
#include "app/Utama.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Figures {
    std::vector<double> ms;
    void add(qint64 ns) { ms.push_back(double(ns) / 1e6); }
    void print(const char *what)
    {
        if (ms.empty())
            return;
        std::sort(ms.begin(), ms.end());
        std::printf("%-34s runs %3zu   min %8.2f ms   median %8.2f ms   max %8.2f ms\n", what, ms.size(), ms.front(),
                    ms[ms.size() / 2], ms.back());
    }
};

void waitForActivation(QWidget &window)
{
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    ui::applyStyle(application);

    // The server and its account come from the secrets file, not from here.
    const bench::Options options(QApplication::arguments(), {.database = QStringLiteral("retail"), .runs = 20});
    const int runs = options.runs;
    const QString database = options.params.database;
    const QString grab = options.text(QStringLiteral("--grab"));
    const QString minimumStock = options.text(QStringLiteral("--minimum-stock"), QStringLiteral("N"));

    app::Secrets secrets;
    try {
        secrets = app::loadSecrets(app::secretsPath());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        return 1;
    }
    if (secrets.HostedUser.isEmpty()) {
        std::fprintf(stderr, "bench: no secrets file at %s; run scripts/db setup first\n", qPrintable(app::secretsPath()));
        return 1;
    }

    auto *dialogs = new bench::UnattendedDialogs;
    ui::Dialogs::setBackend(std::unique_ptr<ui::DialogBackend>(dialogs));

    QTemporaryDir folder;
    {
        QFile ini(folder.path() + QStringLiteral("/configuration.ini"));
        if (!ini.open(QIODevice::WriteOnly))
            return 1;
        QTextStream(&ini) << "[KONFIGURASI]\ndatabase=" << database << "\nKodeGD=GD\nLapStockMinim=" << minimumStock << "\n";
    }
    QDir::setCurrent(folder.path());

    // A user of the bench's own, with a password it knows.
    db::ConnectionParams params;
    params.host = secrets.HostedServer2;
    params.port = secrets.HostedPort;
    params.user = secrets.HostedUser;
    params.password = secrets.HostedPassword;
    params.database = database;
    db::Connection setup(params);
    const QString benchUser = QStringLiteral("velbench");
    const QString benchPassword = QStringLiteral("bench%1").arg(QCoreApplication::applicationPid());
    try {
        db::Query q(setup);
        q.setSql(QStringLiteral(
            "INSERT INTO tuser (Userid, UserName, Password, HakAkses, SuperUser, Area, IpLogin, GroupArea) "
            "VALUES (:u, 'Bench', AES_ENCRYPT(:p, :k), '01', 'Y', '', '*', '') "
            "ON DUPLICATE KEY UPDATE Password = AES_ENCRYPT(:p, :k), HakAkses = '01', IpLogin = '*'"));
        q.bind(QStringLiteral("u"), benchUser);
        q.bind(QStringLiteral("p"), benchPassword);
        q.bind(QStringLiteral("k"), secrets.UserPasswordKey);
        q.exec();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench: cannot reach the demo branch '%s': %s\n", qPrintable(database), e.what());
        return 1;
    }

    const int items = options.integer(QStringLiteral("--items"), 0, 0);
    if (items > 0
        && bench::count(setup, QStringLiteral("SELECT COUNT(*) FROM tm_barang WHERE KodeBrg LIKE 'BNM%'")) < items) {
        std::printf("generating %d items with 3 stock rows each...\n", items);
        std::fflush(stdout);
        setup.exec(QStringLiteral(
            "INSERT IGNORE INTO tm_barang (KodeBrg, NamaBrg, Satuan, DefaultGdJual, Aktif, StockMin) "
            "SELECT CONCAT('BNM', LPAD(seq, 7, '0')), CONCAT('BARANG ', seq), 'PCS', ELT(1 + seq % 3, 'GD', 'G2', 'G3'), "
            "'Y', IF(seq % 10 = 0, 5 + seq % 20, 0) FROM seq_1_to_%1")
                       .arg(items));
        for (const char *w : {"GD", "G2", "G3"})
            setup.exec(QStringLiteral("INSERT IGNORE INTO tm_stockbrg (KodeBrg, KodeGd, NamaBrg, StockAkhir) "
                                      "SELECT KodeBrg, '%1', NamaBrg, CAST(CRC32(CONCAT(KodeBrg, '%1')) % 60 AS SIGNED) - 15 "
                                      "FROM tm_barang WHERE KodeBrg LIKE 'BNM%'")
                           .arg(QString::fromLatin1(w)));
        setup.exec(QStringLiteral("ANALYZE TABLE tm_barang, tm_stockbrg"));
    }
    // The items under their minimum counted by hand: every stock row of an
    // item's sales warehouse against the item's minimum, grouped once.
    const QString byHand = QStringLiteral(
        "SELECT COUNT(*), MIN(s.KodeBrg) FROM tm_stockbrg s JOIN tm_barang i ON i.KodeBrg = s.KodeBrg "
        "WHERE s.KodeGd = i.DefaultGdJual AND i.StockMin <> 0 AND s.StockAkhir < i.StockMin");
    MYSQL *bare = mysql_init(nullptr);
    try {
        bench::connectBare(bare, params);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        return 1;
    }

    Figures startUp;
    Figures usable;
    Figures rowsRead;
    Figures checkOwn; // from the login's return (the check starts after it) to the rows
    Figures aggregate;
    Figures login;
    Figures check;
    Figures rights;
    int failedLogins = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        auto window = std::make_unique<app::TFUtama>(secrets, QStringList{QStringLiteral("-skipupdatecheck")});
        window->resize(1280, 800);
        window->show();
        waitForActivation(*window);
        startUp.add(timer.nsecsElapsed());

        timer.restart();
        {
            app::TFLogin dialog(window.get());
            dialog.dbTanggal->setValue(QDate::currentDate()); // as the shown dialog fills it
            dialog.dbNama->setText(benchUser);
            dialog.dbPassword->setText(benchPassword);
            dialog.XPButton1Click();
        }
        const qint64 checked = timer.nsecsElapsed();
        if (window->LoginSukses) {
            try {
                window->mainMenu()->ApplyUserRights();
            } catch (const std::exception &e) {
                std::fprintf(stderr, "bench: rights: %s\n", e.what());
            }
        } else {
            ++failedLogins;
        }
        const qint64 total = timer.nsecsElapsed();
        check.add(checked);
        rights.add(total - checked);
        login.add(total);
        // The events the login left behind (the minimum-stock check's start):
        // then the window takes the user's input.
        QApplication::processEvents();
        usable.add(timer.nsecsElapsed());
        if (minimumStock == u"Y") {
            window->mainMenu()->waitForMinimumStockCheck();
            rowsRead.add(timer.nsecsElapsed());
            checkOwn.add(timer.nsecsElapsed() - total);
            aggregate.add(bench::replayBare(bare, {byHand}));
        }

        if (run == runs - 1 && !grab.isEmpty()) {
            QApplication::processEvents();
            std::printf("screenshot: %s %s\n", qPrintable(grab), window->grab().save(grab) ? "written" : "NOT written");
        }
        window.reset();
        QApplication::processEvents();
    }

    try {
        setup.exec(QStringLiteral("DELETE FROM userlog WHERE user LIKE %1; DELETE FROM tuser WHERE Userid = %2")
                       .arg(setup.quote(QStringLiteral("% - ") + benchUser), setup.quote(benchUser)));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench: cleaning up: %s\n", e.what());
    }

    std::printf("database %s on %s:%d\n", qPrintable(database), qPrintable(params.host), params.port);
    // The first run, before the figures are sorted.
    if (!usable.ms.empty())
        std::printf("first run: usable %.2f ms, rows %.2f ms, the check alone %.2f ms, by hand %.2f ms\n",
                    usable.ms.front(), rowsRead.ms.empty() ? 0.0 : rowsRead.ms.front(),
                    checkOwn.ms.empty() ? 0.0 : checkOwn.ms.front(), aggregate.ms.empty() ? 0.0 : aggregate.ms.front());
    startUp.print("main window to login-ready");
    check.print("login: TFLogin check");
    rights.print("login: ApplyUserRights");
    login.print("login: total");
    usable.print("login: to a usable window");
    rowsRead.print("login: to the minimum-stock rows");
    checkOwn.print("minimum-stock check alone");
    aggregate.print("minimum stock by hand (bare)");
    mysql_close(bare);
    if (failedLogins)
        std::printf("logins that failed: %d of %d\n", failedLogins, runs);
    if (dialogs->messages)
        std::printf("messages shown: %d (see above)\n", dialogs->messages);
    return 0;
}
