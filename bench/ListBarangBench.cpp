// How long the item pick list keeps its user waiting on a large branch:
// opening it, one keystroke in its search box and one re-sort by a title
// click, with the share spent in the server and the client's memory.
//
//   build/bench/velmora_bench_listbarang [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--items N] [--stock-per-item K] [--runs N]
//
// The password comes from VELMORA_DB_PASSWORD. The database (default
// "velmora_bench_list") is created when missing, gets the tables the list
// reads from db/schema/branch, and is filled with N generated items and
// K stock rows per item (default 100,000 and 3) unless it already holds them.
// Needs an account that may create that database.

#include "masterdata/ListBarang.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Prepares a generated item database, then repeatedly opens the item list off screen and times
// opening, filtering and sorting it. main creates the database over a first connection, points the
// application's globals at a module and fields of its own, and lets loadSchema and generate fill
// the tables. Each run builds a new list, drives it as a user would and then sends the list's
// current SQL again by itself, so the time of a step can be split between program, wire and
// server. Times gather in Figures and are printed at the end. Messages go to stderr and questions
// are answered Yes, so no dialog can stop a run.
class UnattendedDialogs : public ui::DialogBackend {
public:
    void message(ui::MessageKind, const QString &, const QString &text) override
    {
        std::fprintf(stderr, "bench: message: %s\n", qPrintable(text));
    }
    ui::Answer ask(const QString &, const QString &, ui::Buttons) override { return ui::Answer::Yes; }
    int exec(QDialog &) override { return QDialog::Rejected; }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    bool openFile(const QString &) override { return false; }
};

// Collects one time per run. Samples come in as nanoseconds, as QElapsedTimer gives them, and are
// kept as milliseconds: 2,500,000 becomes 2.5.
struct Figures {
    std::vector<double> ms;
    void add(qint64 ns) { ms.push_back(double(ns) / 1e6); }
    double median() const
    {
        std::vector<double> s = ms;
        std::sort(s.begin(), s.end());
        return s.empty() ? 0 : s[s.size() / 2];
    }
    void print(const char *what) const
    {
        if (ms.empty())
            return;
        // Sorts a copy, so ms keeps the order of the runs. For an even count the middle value is
        // the upper of the two: with 10 runs it is s[5], the sixth smallest.
        std::vector<double> s = ms;
        std::sort(s.begin(), s.end());
        std::printf("%-40s min %8.2f ms   median %8.2f ms   max %8.2f ms\n", what, s.front(), s[s.size() / 2],
                    s.back());
    }
};

// Resident memory of this process in KiB.
long residentKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The kernel writes the line as a label, padding, a number and a unit. Cutting the six
    // characters of "VmRSS:" and trimming leaves, say, "51234 kB", whose first part is the figure.
    // -1 means that it could not be read.
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Reads the first column of the first row as a whole number; a result without rows counts as 0.
qint64 scalar(db::Connection &c, const QString &sql)
{
    db::Query q(c, sql);
    q.open();
    return q.isEmpty() ? 0 : q.field(0).asInteger();
}

void loadSchema(db::Connection &c)
{
    // The files run in this order on every start, before the row counts are checked. Each is sent
    // whole in one exec, and the path is fixed at build time, so the source tree must still be
    // there when the bench runs. A file that cannot be opened ends the bench through the catch in
    // main.
    for (const char *file : {"01_core.sql", "02_master.sql", "07_inventory.sql"}) {
        QFile f(QStringLiteral(VELMORA_SOURCE_DIR "/db/schema/branch/") + QString::fromLatin1(file));
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error(std::string("cannot read ") + file);
        c.exec(QString::fromUtf8(f.readAll()));
    }
}

void generate(db::Connection &c, int items, int perItem)
{
    std::printf("generating %d items and %d stock rows...\n", items, items * perItem);
    std::fflush(stdout);
    c.exec(QStringLiteral("DELETE FROM tm_stockbrg; DELETE FROM tm_barang"));
    // Every value derives from seq, so the same N gives the same items again. Item 8 becomes
    // B0000008, "BAUT BAJA 8": 8 % 8 picks the first word of the first list, and 8 DIV 8 = 1 the
    // second word of the other. Multiples of 17 are inactive. The seq_1_to_N table comes from
    // MariaDB's sequence engine.
    c.exec(QStringLiteral(
               "INSERT INTO tm_barang (KodeBrg, NamaBrg, KodeGol, KodeSupp, JenisBrg, Satuan, Satuan1, Konv1, "
               "  HargaGrosir, HargaRetail, HargaAvg, HargaAVGProd, StockPOBeli, DefaultGdBeli, DefaultGdJual, "
               "  DivisiBrg, Aktif, Berat) "
               "SELECT CONCAT('B', LPAD(seq, 7, '0')), "
               "  CONCAT(ELT(1 + seq % 8, 'BAUT', 'MUR', 'PAKU', 'SEKRUP', 'KAWAT', 'ENGSEL', 'CAT', 'SEMEN'), ' ', "
               "         ELT(1 + (seq DIV 8) % 5, 'BESI', 'BAJA', 'KUNINGAN', 'PLASTIK', 'TEMBAGA'), ' ', seq), "
               "  CONCAT('G', seq % 40), CONCAT('S', seq % 200), 'Inventory', 'PCS', 'BOX', 12, "
               "  1000 + seq % 9000, 1200 + seq % 9000, 800 + seq % 9000, 0, seq % 5, 'GD', "
               "  ELT(1 + seq % 3, 'GD', 'G2', 'G3'), '', IF(seq % 17 = 0, 'N', 'Y'), seq % 30 "
               "FROM seq_1_to_%1")
               .arg(items));
    static const char *const warehouses[] = {"GD", "G2", "G3", "G4", "G5", "G6"};
    // One pass per warehouse gives each item one stock row there. The hash modulo 60 is 0 to 59,
    // so stock runs from -15 to 44 and includes negative and zero levels. CRC32 is unsigned;
    // without the cast, a result below zero would be an out of range error.
    for (int w = 0; w < perItem && w < 6; ++w)
        c.exec(QStringLiteral("INSERT INTO tm_stockbrg (KodeBrg, KodeGd, NamaBrg, StockAkhir, StockPO) "
                              "SELECT KodeBrg, '%1', NamaBrg, CAST(CRC32(CONCAT(KodeBrg, '%1')) % 60 AS SIGNED) - 15, "
                              "  CRC32(KodeBrg) % 3 FROM tm_barang")
                   .arg(QString::fromLatin1(warehouses[w])));
    // Refreshes the optimizer's statistics after the bulk change, so that query plans are not
    // chosen from those of the old contents.
    c.exec(QStringLiteral("ANALYZE TABLE tm_barang, tm_stockbrg"));
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt reads this variable while QApplication is constructed, so it must be set before that. A
    // platform the caller has chosen is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    ui::applyStyle(application);

    db::ConnectionParams params;
    params.user = QStringLiteral("root");
    params.password = qEnvironmentVariable("VELMORA_DB_PASSWORD");
    QString database = QStringLiteral("velmora_bench_list");
    int items = 100000;
    int perItem = 3;
    int runs = 10;
    const QStringList args = QApplication::arguments();
    // Options are read as name and value pairs. An unknown name is skipped with its value, and a
    // last name without a value is ignored. Text that is no number reads as 0, which the lower
    // limits turn into 1 for items, stock rows and runs.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString &v = args[i + 1];
        if (args[i] == u"--host")
            params.host = v;
        else if (args[i] == u"--port")
            params.port = v.toInt();
        else if (args[i] == u"--socket")
            params.socket = v;
        else if (args[i] == u"--user")
            params.user = v;
        else if (args[i] == u"--database")
            database = v;
        else if (args[i] == u"--items")
            items = std::max(1, v.toInt());
        else if (args[i] == u"--stock-per-item")
            perItem = std::clamp(v.toInt(), 1, 6);
        else if (args[i] == u"--runs")
            runs = std::max(1, v.toInt());
    }

    ui::Dialogs::setBackend(std::make_unique<UnattendedDialogs>());

    // This connection names no database, because the one wanted may not exist yet. The name goes
    // into params only after the CREATE has succeeded.
    try {
        db::Connection admin(params);
        admin.connect();
        admin.exec(QStringLiteral("CREATE DATABASE IF NOT EXISTS ") + database
                   + QStringLiteral(" CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        return 1;
    }
    params.database = database;

    app::MainFields fields;
    fields.KodeGD = QStringLiteral("GD");
    fields.HiddenHrgBeli = QStringLiteral("N");
    app::TDmodul module(fields, app::Secrets{});
    app::FUtama = &fields;
    app::Dmodul = &module;
    try {
        module.dbMydac.setParams(params);
        module.dbMydac.connect();
        // Replaces the session's whole mode list, so strict mode is off for the schema, the
        // generated rows and the list's own queries, which share this connection.
        module.dbMydac.exec(QStringLiteral("SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION'"));
        loadSchema(module.dbMydac);
        // With the defaults this expects 100,000 items and 300,000 stock rows; a difference in
        // either empties and refills both tables. Only the counts are compared, so changing the
        // formulas in generate does not by itself replace data already there.
        if (scalar(module.dbMydac, QStringLiteral("SELECT COUNT(*) FROM tm_barang")) != items
            || scalar(module.dbMydac, QStringLiteral("SELECT COUNT(*) FROM tm_stockbrg")) != qint64(items) * perItem)
            generate(module.dbMydac, items, perItem);
        // Sets one known starting order, so that an order stored earlier does not change what is
        // measured. Deleting first keeps repeated starts from piling up rows.
        module.dbMydac.exec(QStringLiteral(
            "DELETE FROM tm_setupall WHERE Groups = 'Default List Order' AND SubGroups = 'ListBarang'; "
            "INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('Default List Order', 'ListBarang', 'namabrg')"));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        return 1;
    }

    Figures open, openQuery, openServer;
    Figures key, keyQuery;
    Figures sort, sortQuery, sortServer;
    Figures sortComputed;
    long rssBefore = residentKiB();
    long rssOpen = 0;
    int rowsShown = 0;

    // The list reads its first page; the same page read on its own, and
    // counted on the server so that nothing crosses the wire.
    const auto pageSql = [](const db::Query &list) {
        return list.expandedSql() + QStringLiteral("\nLIMIT 201 OFFSET 0");
    };
    // The timer starts after the SQL has been put together, so only the query is counted. The
    // server still has to work out the page but returns a single number; what timedOpen takes
    // beyond this is roughly the cost of sending and reading the rows.
    const auto serverOnly = [&](const db::Query &list) {
        db::Query q(module.dbMydac, QStringLiteral("SELECT COUNT(*) FROM (") + pageSql(list) + QStringLiteral(") t"));
        QElapsedTimer t;
        t.start();
        q.open();
        return t.nsecsElapsed();
    };
    const auto timedOpen = [&](const db::Query &list) {
        db::Query q(module.dbMydac, pageSql(list));
        QElapsedTimer t;
        t.start();
        q.open();
        return t.nsecsElapsed();
    };

    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        // Building the form is part of the opening time. processEvents then handles the events
        // that show has queued, painting among them, before the clock is read.
        auto list = std::make_unique<masterdata::TFlistBarang>();
        list->show();
        QApplication::processEvents();
        open.add(timer.nsecsElapsed());
        rssOpen = std::max(rssOpen, residentKiB());
        rowsShown = list->shownRows().recordCount();
        // Taken after the opening time is recorded, so these extra queries do not add to it. They
        // follow the list's own read of the page and so may find the server's caches already warm.
        openQuery.add(timedOpen(*list->QList));
        openServer.add(serverOnly(*list->QList));

        timer.restart();
        // In the generated data every eighth name starts with BAUT, 12,500 of 100,000 items, so
        // this is a text that matches often.
        list->dbcari->setText(QStringLiteral("BAUT"));
        QApplication::processEvents();
        key.add(timer.nsecsElapsed());
        keyQuery.add(timedOpen(*list->QList));

        // The search box still holds BAUT here, so both title clicks are timed with that text in
        // place, not on the list as it was opened.
        timer.restart();
        list->GridlistTitleButtonClick(QStringLiteral("HargaGrosir"));
        QApplication::processEvents();
        sort.add(timer.nsecsElapsed());
        sortQuery.add(timedOpen(*list->QList));
        sortServer.add(serverOnly(*list->QList));

        timer.restart();
        list->GridlistTitleButtonClick(QStringLiteral("StockPlusPO"));
        QApplication::processEvents();
        sortComputed.add(timer.nsecsElapsed());

        // The list is destroyed and the events left over are handled outside the timed parts, so
        // this work does not count towards the next opening.
        list.reset();
        QApplication::processEvents();
    }

    std::printf("database %s: %lld items, %lld stock rows; the list holds %d rows after opening\n", qPrintable(database),
                scalar(module.dbMydac, QStringLiteral("SELECT COUNT(*) FROM tm_barang")),
                scalar(module.dbMydac, QStringLiteral("SELECT COUNT(*) FROM tm_stockbrg")), rowsShown);
    open.print("open (show to first paint)");
    openQuery.print("  of which the page query (server+wire)");
    openServer.print("  of which the server alone");
    key.print("keystroke \"BAUT\" (filter re-run)");
    keyQuery.print("  of which the page query (server+wire)");
    sort.print("title click re-sort (HargaGrosir)");
    sortQuery.print("  of which the page query (server+wire)");
    sortServer.print("  of which the server alone");
    sortComputed.print("title click re-sort (StockPlusPO)");
    std::printf("resident memory: %ld KiB before, %ld KiB with the list open (+%ld KiB)\n", rssBefore, rssOpen,
                rssOpen - rssBefore);
    // Both globals point at locals of main, so they are cleared before those locals are destroyed.
    app::Dmodul = nullptr;
    app::FUtama = nullptr;
    return 0;
}
