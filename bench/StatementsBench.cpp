// How long the financial statements and the ledgers take on a large branch:
// 1,500 accounts and 1,000,000 validated journal lines in one year.
//
// --part statements (the default): the balance sheet, the profit and loss by
// its layout file and the two detailed statements at 31 December, from the
// print button to laid-out pages, each beside one plain aggregate of the
// same balances on the server, taking turns; and where the time goes: the
// balance routine, the build with its work table, and the layout.
//
// --part consolidation: five company databases of 200,000 journal lines
// each ("velmora_bench_h4_c1" ... "_c5", the first the branch that runs the
// statements; --members changes the stem); each group routine for a date and
// for a period (--group-runs runs each, by default --runs), the consolidated
// balance sheet from the print button to laid-out pages beside one plain
// aggregate of the same balances over the members, a group of one member,
// and the row locks the gathering holds when it commits, with a member's
// save of a line it read meanwhile. --part consolidation-fill only loads and
// fills the members and sets up the groups.
//
// --part first: the first use of one statement (--statement rincian, the
// detailed balance sheet, or neraca, rugilaba, rinrugilaba; where the time
// goes: rincian-after-balances and rincian-after-build first run the
// balance routine or the build alone, timed) in a process
// that has done nothing else yet: opening its form, then from the print
// button to laid-out pages, its second print, and one plain aggregate of the
// same balances. Run it from a new process each time (a shell loop) for the
// median and the worst of first uses; the fill is not checked, so that
// nothing reads the lines before the print does.
//
// --part years: the four statements at the last year's dates on the branch of
// one year and on a branch holding ten such years (--years; the database
// named after the first with "_years"), the sides taking turns, each beside
// its plain aggregate; the figure is the median of the per-run ratios of ten
// years to one. The earlier years are copies of the year's journals, a year
// earlier each (dates and numbers moved, set-based), their kept months
// recounted by the program's own monthly recount, and each year closed by
// the year-end closing in turn, so that every year opens with the closing
// balances of the one before, as the program's books would.
//
// --part ledgers: the general ledger of 300 accounts over the year (about
// 100,000 day lines) from the print button to every page laid out (as a
// print reads them) and to the preview's first page, beside one plain
// aggregate of the same day figures, with the peak memory above the run's
// start; the subsidiary ledger's Display of about 200,000 lines beside one
// statement of those lines with their running balances (checked row for row
// first) and beside the lines alone in their order, without a balance.
//
//   build-rel/bench/velmora_bench_statements [--host H] [--port P] [--socket S]
//       [--user U] [--database NAME] [--lines N] [--runs N]
//       [--part statements|first|years|ledgers|consolidation|consolidation-fill] [--members STEM]
//       [--group-runs N] [--statement NAME] [--steps display,print,preview,sub]
//       [--date yyyy-mm-dd] [--years N]
//
// --steps runs only those steps of --part ledgers (all when not given).
// --date gives the statements' date, a day of 2024 (31 December when not
// given): the month's kept movements serve a statement at a month's last
// day, a day inside a month reads that month's lines up to it too.
//
// The password comes from VELMORA_DB_PASSWORD. The database (default
// "velmora_bench_statements") is loaded with the whole db/ folder when it
// lacks the lines' indexes, then filled unless it holds the lines of this
// fill already.

#include "BenchDialogs.h"
#include "BenchFill.h"
#include "BenchOptions.h"
#include "PageReader.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/Umum.h"
#include "ledger/YearEnd.h"
#include "platform/db/Connection.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Values.h"
#include "platform/report/Output.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "statements/StatementStore.h"
#include "statements/Statements.h"
#include "statements/BukuBesarFilter.h"
#include "statements/RekapBukuBesar.h"
#include "statements/Consolidation.h"
#include "statements/ConsolidationForms.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>
#include <array>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The statements' date: 31 December unless --date names another day of
// 2024 (a day inside a month reads that month's lines up to it).
QDate reportDate(2024, 12, 31);

// Classes 1 to 6 ("100" ... "600"), ten main accounts a class ("110" ...
// "209" ...), 24 sub-accounts each ("110001" ...): 1,506 accounts; the
// year's journals between sub-accounts, two lines each, in two divisions,
// spread evenly over the days so that every sub-account moves on most days.
void fill(db::Connection &c, int lines)
{
    std::printf("bench: filling %d journal lines ...\n", lines);
    std::fflush(stdout);
    c.exec(u"TRUNCATE TABLE tjurnal_d; TRUNCATE TABLE tjurnal_m; TRUNCATE TABLE tjurnal_bulan;"
           " DELETE FROM mperkiraan WHERE Tahun = 2024;"
           " DELETE FROM mKonfigurasi WHERE idKonfigurasi = 1;"
           " INSERT INTO mKonfigurasi (idKonfigurasi, PanjangKodePerk, PanjangSubKodePerk, PerkiraanSHUThnLalu,"
           " PerkiraanSHUThnBerjalan, PerkiraanTaksiranPajak, KotaTdTgn) VALUES (1, 3, 6, '310001', '310002', '610001', 'Semarang')"_s);
    c.exec(u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Neraca, DK, Sub, Sub_perk, Saldo_awal)"
           " SELECT 2024, CONCAT(seq, '00'), CONCAT('KELAS ', seq), 0, IF(seq IN (2, 3, 4), 'K', 'D'), '', 'False', 0 FROM seq_1_to_6"
           " UNION ALL SELECT 2024, CONCAT(k.seq, m.seq), CONCAT('POKOK ', k.seq, m.seq), 1, IF(k.seq IN (2, 3, 4), 'K', 'D'), '',"
           "   'False', 0 FROM seq_1_to_6 k JOIN seq_10_to_19 m"
           " UNION ALL SELECT 2024, CONCAT(k.seq, m.seq, LPAD(s.seq, 3, '0')), CONCAT('RINCIAN ', k.seq, m.seq, s.seq), 2,"
           "   IF(k.seq IN (2, 3, 4) OR (k.seq = 1 AND m.seq = 19), 'K', 'D'), IF(s.seq MOD 4 = 0, 'S', ''), 'True',"
           "   IF(k.seq = 1, 100000, IF(k.seq IN (2, 3), 50000, 0)) FROM seq_1_to_6 k JOIN seq_10_to_19 m JOIN seq_1_to_24 s"_s);
    // journal j (1 ...) falls on day (j - 1) * 366 / journals of the year
    const QString day = u"DATE_ADD('2024-01-01', INTERVAL (%1 - 1) * 366 DIV %2 DAY)"_s;
    c.exec(u"INSERT INTO tjurnal_m (Tanggal, No_bukti, Status_Val, Jns_jurnal, Tgl_validasi, User)"
           " SELECT %1, CONCAT('BS', seq), '1', 'JU', %1, IF(seq MOD 3 = 0, 'kasir', 'admin') FROM seq_1_to_%2"_s
               .arg(day.arg(u"seq"_s).arg(lines / 2))
               .arg(lines / 2));
    // line r of journal j books to sub-account n of 1,440
    c.exec(u"INSERT INTO tjurnal_d (Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, Kredit, Divisi, Jns_jurnal)"
           " SELECT 2024, %1, CONCAT('BS', j), r,"
           "  CONCAT(1 + n DIV 240, 10 + (n DIV 24) MOD 10, LPAD(1 + n MOD 24, 3, '0')),"
           "  IF(r = 1, 10 + j MOD 90, 0), IF(r = 2, 10 + j MOD 90, 0), IF(j MOD 2 = 0, 'Toko', 'Grosir'), 'JU'"
           " FROM (SELECT seq DIV 2 AS j, 1 + seq MOD 2 AS r, ((seq DIV 2) * 7 + (seq MOD 2) * 13) MOD 1440 AS n"
           "       FROM seq_2_to_%2) x"_s.arg(day.arg(u"j"_s).arg(lines / 2))
               .arg(lines + 1));
}

// Whether the database holds this fill: the account counts, the lines, and
// a sub-account moving on most days.
bool filled(db::Connection &c, int lines)
{
    return bench::count(c, u"SELECT COUNT(*) FROM tjurnal_d"_s) == lines
           && bench::count(c, u"SELECT COUNT(*) FROM mperkiraan WHERE Tahun = 2024"_s) == 1506
           && bench::count(c, u"SELECT COUNT(DISTINCT Tanggal) FROM tjurnal_d WHERE Kode_perk = '110001'"_s)
                  > std::min(300, lines / 2000);
}

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

void printFigure(const char *what, const bench::Figures &f)
{
    const double first = f.ms.front();
    const double warm = bench::median(std::vector<double>(f.ms.begin() + 1, f.ms.end()));
    std::printf("%-44s first %8.0f ms   warm %8.0f ms\n", what, first, warm);
    std::fflush(stdout);
}

using Work = std::vector<std::pair<const char *, std::function<void()>>>;

// Each piece of work beside the plain statement, `turns` runs taking turns;
// per piece its first and warm time and the median of its per-run ratios to
// the plain statement (the runs after the first). `after` reports more of a
// piece.
void besidePlain(db::Connection &c, const QString &plainSql, const Work &work, int turns,
                 const std::function<void(size_t)> &after = {})
{
    bench::Figures plain;
    std::vector<bench::Figures> figures(work.size());
    std::vector<std::function<void()>> sides{[&] { plain.add(bench::timed(c, plainSql)); }};
    for (size_t i = 0; i < work.size(); ++i)
        sides.push_back([&, i] {
            QElapsedTimer t;
            t.start();
            work[i].second();
            figures[i].addMs(msSince(t));
        });
    bench::takeTurns(turns, sides);
    printFigure("plain aggregate", plain);
    for (size_t i = 0; i < work.size(); ++i) {
        const double first = figures[i].ms.front();
        const double warm = bench::median(std::vector<double>(figures[i].ms.begin() + 1, figures[i].ms.end()));
        std::printf("%-44s first %8.0f ms (x%5.2f)   warm %8.0f ms   median ratio %5.2f (%d runs)\n", work[i].first,
                    first, first / plain.ms.front(), warm, bench::medianRatio(figures[i].ms, plain.ms, 1), turns);
        if (after)
            after(i);
        std::fflush(stdout);
    }
}

// The plain aggregate: every account's movement of the year to the date,
// from the lines.
QString plainSql()
{
    return u"SELECT d.Kode_perk, SUM(d.Debet), SUM(d.Kredit) FROM tjurnal_m m JOIN tjurnal_d d"
           " ON d.Jns_jurnal = m.Jns_jurnal AND d.No_bukti = m.No_bukti AND d.Tanggal = m.Tgl_validasi"
           " WHERE m.Tanggal BETWEEN '2024-01-01' AND '%1' GROUP BY d.Kode_perk"_s.arg(reportDate.toString(Qt::ISODate));
}

size_t lastPages(const report::OutputRecorder &recorder)
{
    return recorder.jobs().empty() ? 0 : recorder.jobs().back().document.pages.size();
}

// The four statements, each form on the statements' date.
struct StatementForms {
    statements::TFPrintNeraca neraca;
    statements::TFPrintRugiLaba rugiLaba;
    statements::TFPrintRincianNeraca rincianNeraca;
    statements::TFPrintRinRugiLaba rinRugiLaba;
    const std::vector<statements::StatementForm *> forms{&neraca, &rugiLaba, &rincianNeraca, &rinRugiLaba};

    StatementForms()
    {
        for (statements::StatementForm *form : forms) {
            form->dtAwal->setValue(reportDate);
            form->dtAkhir->setValue(reportDate);
        }
    }
};

void statementsPart(db::Connection &c, int runs)
{
    const QString plain = plainSql();

    // Where the time goes: the balance routine, then each build with its
    // work table.
    db::MemTable print, exported;
    const Work parts{
        {"balance routine (HitungSaldoAwal)", [&] { app::HitungSaldoAwal(reportDate.toString(Qt::ISODate)); }},
        {"build: balance sheet", [&] { statements::runBalanceSheet(reportDate, print, exported); }},
        {"build: profit and loss", [&] { statements::runProfitStatement(reportDate, statements::profitLayoutFile(), print); }},
        {"build: detailed balance sheet", [&] { statements::runDetailedBalanceSheet(reportDate, print, exported); }},
        {"build: detailed profit and loss", [&] { statements::runDetailedProfit({QDate(), reportDate, {}, false}, print, exported); }},
    };
    besidePlain(c, plain, parts, std::max(2, runs / 3));

    // From the button to the laid-out pages, the goal's figure.
    report::OutputRecorder recorder;
    StatementForms statementForms;
    const auto &forms = statementForms.forms;
    std::vector<size_t> pages(forms.size());
    const char *const names[] = {"print: balance sheet", "print: profit and loss", "print: detailed balance sheet",
                                 "print: detailed profit and loss"};
    Work prints;
    for (size_t i = 0; i < forms.size(); ++i) {
        prints.push_back({names[i], [&, i] {
                              recorder.clear();
                              forms[i]->btnCetak->click();
                              pages[i] = lastPages(recorder);
                          }});
    }
    besidePlain(c, plain, prints, runs, [&](size_t i) { std::printf("%44s %zu pages\n", "", pages[i]); });
}

// One statement's first use in this process, then its second print and the
// plain aggregate. `before` runs first when given (a layer of the print on
// its own, to see where a first use spends its time) and is timed.
template <class Form>
void firstUse(db::Connection &c, const std::function<void()> &before = {})
{
    report::OutputRecorder recorder;
    QElapsedTimer t;
    if (before) {
        t.start();
        before();
        std::printf("first use of the layer beneath: %6.0f ms\n", msSince(t));
    }
    t.start();
    Form form;
    form.dtAwal->setValue(reportDate);
    form.dtAkhir->setValue(reportDate);
    const double opened = msSince(t);
    t.restart();
    form.btnCetak->click();
    const double first = msSince(t);
    const size_t pages = lastPages(recorder);
    recorder.clear();
    t.restart();
    form.btnCetak->click();
    const double second = msSince(t);
    const double plain = double(bench::timed(c, plainSql())) / 1e6;
    std::printf("first use: form opened %6.0f ms   first print %6.0f ms (%zu pages)   second print %6.0f ms"
                "   plain aggregate %6.0f ms\n",
                opened, first, pages, second, plain);
}

void firstPart(db::Connection &c, const QString &statement)
{
    db::MemTable print, exported;
    if (statement == u"rincian"_s)
        firstUse<statements::TFPrintRincianNeraca>(c);
    else if (statement == u"rincian-after-balances"_s)
        firstUse<statements::TFPrintRincianNeraca>(c, [] { app::HitungSaldoAwal(reportDate.toString(Qt::ISODate)); });
    else if (statement == u"rincian-after-build"_s)
        firstUse<statements::TFPrintRincianNeraca>(
            c, [&] { statements::runDetailedBalanceSheet(reportDate, print, exported); });
    else if (statement == u"neraca"_s)
        firstUse<statements::TFPrintNeraca>(c);
    else if (statement == u"rugilaba"_s)
        firstUse<statements::TFPrintRugiLaba>(c);
    else if (statement == u"rinrugilaba"_s)
        firstUse<statements::TFPrintRinRugiLaba>(c);
    else
        throw std::runtime_error("unknown --statement " + statement.toStdString());
}

QString quotedName(const QString &name)
{
    return u"`"_s + QString(name).replace(u"`"_s, u"``"_s) + u"`"_s;
}

// The members are loaded and filled; the first one's consolidation database
// gets the standard chart (the members' own, so each account maps to
// itself), the six groups (five members each, "Orvado" only the third) and
// the holding's company row; its shared database lists the members.
void consolidationPart(db::Connection &c, const db::ConnectionParams &p, const QStringList &members, int runs,
                       int groupRuns, bool fillOnly)
{
    const int memberLines = 200000;
    for (const QString &m : members) {
        db::ConnectionParams mp = p;
        mp.database = m;
        db::Connection mc(mp);
        if (!filled(mc, memberLines))
            fill(mc, memberLines);
    }
    const QString kons = quotedName(members.front() + u"_kons"_s);
    const QString shared = quotedName(members.front() + u"_shared"_s);
    c.exec(u"DELETE FROM %1.mperkiraan WHERE Tahun = 2024;"
           " INSERT INTO %1.mperkiraan (Tahun, Kode_perk, Nama_perk, Saldo_awal, Sub_perk, Neraca, DK, Sub)"
           " SELECT Tahun, Kode_perk, Nama_perk, 0, Sub_perk, Neraca, DK, Sub FROM mperkiraan WHERE Tahun = 2024;"
           " DELETE FROM %1.tm_grup_konsolidasi; DELETE FROM %1.mKonfigurasi;"
           " INSERT INTO %1.mKonfigurasi (idKonfigurasi, NamaPerusahaan, NmNeraca, KotaTdTgn) VALUES (1, 'GRUP BENCH', 'Direksi', 'Semarang')"_s
               .arg(kons));
    QStringList groupRows;
    for (const QString &g : {u"All"_s, u"AllTanpaDrevanholt"_s, u"Larvoseta"_s, u"LarvosetaTanpaDrevanholt"_s, u"Ventok"_s})
        for (const QString &m : members)
            groupRows << u"(%1, %2)"_s.arg(c.quote(g), c.quote(m));
    groupRows << u"('Orvado', %1)"_s.arg(c.quote(members.at(2)));
    c.exec(u"INSERT INTO %1.tm_grup_konsolidasi (Grup, DatabaseName) VALUES "_s.arg(kons) + groupRows.join(u", "_s));
    for (int i = 0; i < members.size(); ++i)
        c.exec(u"INSERT IGNORE INTO %1.tm_cabang (Cabang, DatabaseName) VALUES (%2, %3)"_s.arg(
            shared, c.quote(u"H4C%1"_s.arg(i + 1)), c.quote(members.at(i))));
    if (fillOnly)
        return;

    // The plain aggregate: every account's movement of the year over the
    // members, the members' own balances read bare.
    const auto memberSql = [](const QString &m) {
        const QString q = quotedName(m);
        return u"SELECT d.Kode_perk, SUM(d.Debet - d.Kredit) AS n FROM %1.tjurnal_m m JOIN %1.tjurnal_d d"
               " ON d.Jns_jurnal = m.Jns_jurnal AND d.No_bukti = m.No_bukti AND d.Tanggal = m.Tgl_validasi"
               " WHERE m.Tanggal BETWEEN '2024-01-01' AND '2024-12-31' GROUP BY d.Kode_perk"_s.arg(q);
    };
    QStringList perMember;
    for (const QString &m : members)
        perMember << memberSql(m);
    const QString plainSql = u"SELECT Kode_perk, SUM(n) FROM ("_s + perMember.join(u" UNION ALL "_s) + u") x GROUP BY Kode_perk"_s;

    Work routines;
    std::vector<QByteArray> names;
    names.reserve(statements::consolidationGroups().size() * 2);
    for (const statements::ConsolidationGroup &g : statements::consolidationGroups()) {
        names.push_back(g.routine.toUtf8());
        routines.push_back({names.back().constData(), [&c, r = g.routine] { c.exec(u"CALL %1('2024-12-31')"_s.arg(r)); }});
        names.push_back(g.periodRoutine.toUtf8());
        routines.push_back({names.back().constData(),
                            [&c, r = g.periodRoutine] { c.exec(u"CALL %1('2024-07-01', '2024-12-31')"_s.arg(r)); }});
    }
    std::printf("bench: each group routine (\"Orvado\" gathers one member, the others five)\n");
    besidePlain(c, plainSql, routines, groupRuns);

    std::printf("bench: one member's plain aggregate\n");
    for (const QString &m : members) {
        bench::Figures f;
        for (int run = 0; run < 3; ++run)
            f.add(bench::timed(c, memberSql(m)));
        printFigure(m.toUtf8().constData(), f);
    }

    report::OutputRecorder recorder;
    statements::TFPrintNeracaKonsolidasi sheet;
    sheet.dtAwal->setValue(reportDate);
    sheet.dtAkhir->setValue(reportDate);
    sheet.dbLevel->setCurrentText(u"Semua"_s);
    size_t pages = 0;
    const Work print{{"print: consolidated balance sheet", [&] {
                          recorder.clear();
                          sheet.btnCetak->click();
                          pages = lastPages(recorder);
                      }}};
    besidePlain(c, plainSql, print, runs, [&](size_t) { std::printf("%44s %zu pages\n", "", pages); });

    // The locks: just before the gathering commits, what its transaction
    // holds, and a member's change of a line it read.
    db::ConnectionParams other = p;
    other.database = members.at(1);
    db::Connection watcher(other);
    watcher.exec(u"SET SESSION innodb_lock_wait_timeout = 1"_s);
    const std::uint64_t thread = c.threadId();
    QString held, save;
    c.setBeforeCommitHook([&] {
        db::Query q(watcher, u"SELECT trx_isolation_level, trx_lock_structs, trx_rows_locked, trx_tables_locked"
                             " FROM information_schema.INNODB_TRX WHERE trx_mysql_thread_id = :id"_s);
        q.bind(u"id"_s, QVariant::fromValue(qulonglong(thread)));
        q.open();
        held = q.isEmpty() ? u"no transaction"_s
                           : u"%1, %2 lock structs, %3 rows locked, %4 tables locked"_s.arg(
                                 q.field(0).asString(), q.field(1).asString(), q.field(2).asString(), q.field(3).asString());
        watcher.begin();
        QElapsedTimer t;
        t.start();
        try {
            const qint64 changed = watcher.exec(u"UPDATE tjurnal_d SET Debet = Debet + 1 WHERE Jns_jurnal = 'JU'"
                                                " AND No_bukti = 'BS2' AND Row_id = 1"_s);
            save = u"%1 row changed in %2 ms"_s.arg(changed).arg(msSince(t), 0, 'f', 1);
        } catch (const std::exception &e) {
            save = u"failed after %1 ms: %2"_s.arg(msSince(t), 0, 'f', 1).arg(QString::fromUtf8(e.what()));
        }
        watcher.rollback();
    });
    recorder.clear();
    sheet.btnCetak->click();
    c.setBeforeCommitHook({});
    std::printf("gathering before its commit: %s\nmember %s's save of a line it read: %s\n", held.toUtf8().constData(),
                members.at(1).toUtf8().constData(), save.toUtf8().constData());
}

// The triggers that keep the monthly movements; the copy of the earlier
// years goes in without them and recounts its months instead.
const QStringList monthTriggers{u"trg_tjurnal_d_bulan_ai"_s, u"trg_tjurnal_d_bulan_au"_s, u"trg_tjurnal_d_bulan_ad"_s,
                                u"trg_tjurnal_m_bulan_ai"_s, u"trg_tjurnal_m_bulan_au"_s, u"trg_tjurnal_m_bulan_ad"_s};

// Whether the branch of `years` years holds this fill: every year's lines,
// the first year's chart, and the closings done up to the last year.
bool yearsFilled(db::Connection &c, int lines, int years)
{
    const int first = 2024 - years + 1;
    return bench::count(c, u"SELECT COUNT(*) FROM tjurnal_d"_s) == qint64(lines) * years
           && bench::count(c, u"SELECT COUNT(*) FROM tjurnal_d WHERE Tahun = %1"_s.arg(first)) == lines
           && bench::count(c, u"SELECT COUNT(*) FROM mperkiraan WHERE Tahun = %1"_s.arg(first)) == 1506
           && bench::count(c, u"SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE()"
                              " AND TRIGGER_NAME LIKE 'trg_tjurnal\\__\\_bulan\\_%'"_s) == monthTriggers.size()
           && bench::count(c, u"SELECT IFNULL(MAX(tahuntrs), 0) FROM mKonfigurasi WHERE idKonfigurasi = 1"_s) == 2024;
}

// The branch of `years` years in the current database from the one-year
// branch `one` (filled): its chart and company row, and its lines and
// journals once per year, moved back a year at a time (a journal's number
// gets its year's last two digits in front). The lines go in without the
// month triggers (a routine call per journal would take longer than the
// copy); each year's months are then recounted by jrn_HitungBulan, the
// triggers put back as `one` has them, and the years closed in turn. A fill
// cut short goes on where it stopped: a year that holds its lines keeps
// them, one whose twelve months are there keeps them.
void fillYears(db::Connection &c, const QString &one, int lines, int years)
{
    const int first = 2024 - years + 1;
    std::printf("bench: copying %d years of %d journal lines ...\n", years, lines);
    std::fflush(stdout);
    QStringList creates;
    for (const QString &name : monthTriggers) {
        db::Query q(c, u"SHOW CREATE TRIGGER %1.%2"_s.arg(one, name));
        q.open();
        if (q.isEmpty())
            throw std::runtime_error("no trigger " + name.toStdString() + " in the one-year branch");
        creates << q.field(u"SQL Original Statement"_s).asString();
        c.exec(u"DROP TRIGGER IF EXISTS %1"_s.arg(name));
    }
    const QString outside = u"NOT BETWEEN '%1-01-01' AND '2024-12-31'"_s.arg(first);
    c.exec(u"DELETE FROM tjurnal_d WHERE Tanggal %1; DELETE FROM tjurnal_m WHERE Tgl_validasi %1;"
           " DELETE FROM tjurnal_bulan WHERE Tahun NOT BETWEEN %2 AND 2024;"
           " DELETE FROM mKonfigurasi; INSERT INTO mKonfigurasi SELECT * FROM %3.mKonfigurasi"_s.arg(outside)
               .arg(first)
               .arg(one));
    for (int year = first; year <= 2024; ++year) {
        const QString back = QString::number(2024 - year), y = QString::number(year);
        if (bench::count(c, u"SELECT COUNT(*) FROM mperkiraan WHERE Tahun = %1"_s.arg(y)) == 0) {
            c.exec(u"INSERT INTO mperkiraan SELECT * FROM %1.mperkiraan WHERE Tahun = 2024"_s.arg(one));
            c.exec(u"UPDATE mperkiraan SET Tahun = %1 WHERE Tahun = 2024 AND %1 <> 2024"_s.arg(y));
        }
        bool recount = bench::count(c, u"SELECT COUNT(DISTINCT Bulan) FROM tjurnal_bulan WHERE Tahun = %1"_s.arg(y)) != 12;
        if (bench::count(c, u"SELECT COUNT(*) FROM tjurnal_d WHERE Tahun = %1"_s.arg(y)) != lines) {
            c.exec(u"DELETE FROM tjurnal_d WHERE Tahun = %1; DELETE FROM tjurnal_m WHERE Tgl_validasi BETWEEN '%1-01-01'"
                   " AND '%1-12-31'"_s.arg(y));
            c.exec(u"INSERT INTO tjurnal_m (Tanggal, No_bukti, Status_Val, Jns_jurnal, Tgl_validasi, User)"
                   " SELECT Tanggal - INTERVAL %2 YEAR, CONCAT(%3 MOD 100, No_bukti), Status_Val, Jns_jurnal,"
                   " Tgl_validasi - INTERVAL %2 YEAR, User FROM %1.tjurnal_m"_s.arg(one, back, y));
            c.exec(u"INSERT INTO tjurnal_d (Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, Kredit, Divisi, Jns_jurnal)"
                   " SELECT %3, Tanggal - INTERVAL %2 YEAR, CONCAT(%3 MOD 100, No_bukti), Row_id, Kode_perk, Debet, Kredit,"
                   " Divisi, Jns_jurnal FROM %1.tjurnal_d"_s.arg(one, back, y));
            recount = true;
        }
        for (int month = 1; recount && month <= 12; ++month)
            c.exec(u"CALL jrn_HitungBulan(%1, %2)"_s.arg(year).arg(month));
        std::printf("bench: %d copied\n", year);
        std::fflush(stdout);
    }
    for (const QString &create : creates)
        c.exec(u"SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION'; "_s + create);
    for (int year = first; year < 2024; ++year)
        ledger::closeYear(year);
}

// The statements on one year and on ten: each print on the branch of one
// year and on that of ten (switched by USE on the program's connection),
// and their plain aggregates, all taking turns.
void yearsPart(db::Connection &c, const QString &one, const QString &ten, int years, int runs)
{
    const QString plain = plainSql();
    report::OutputRecorder recorder;
    StatementForms statementForms;
    const auto &forms = statementForms.forms;
    const char *const names[] = {"balance sheet", "profit and loss", "detailed balance sheet",
                                 "detailed profit and loss"};
    const QString databases[] = {one, ten};
    // [statement or the plain aggregate][one year, ten years]
    std::vector<std::array<bench::Figures, 2>> figures(forms.size() + 1);
    std::vector<std::function<void()>> sides;
    for (size_t i = 0; i <= forms.size(); ++i)
        for (size_t side = 0; side < 2; ++side)
            sides.push_back([&, i, side] {
                c.exec(u"USE "_s + databases[side]);
                if (i == forms.size()) {
                    figures[i][side].add(bench::timed(c, plain));
                    return;
                }
                recorder.clear();
                QElapsedTimer t;
                t.start();
                forms[i]->btnCetak->click();
                figures[i][side].addMs(msSince(t));
            });
    bench::takeTurns(runs, sides);
    const auto warm = [](const bench::Figures &x) {
        return bench::median(std::vector<double>(x.ms.begin() + 1, x.ms.end()));
    };
    for (size_t i = 0; i <= forms.size(); ++i) {
        const auto &f = figures[i];
        std::printf("%-26s one year: first %6.0f warm %6.0f ms   %d years: first %6.0f warm %6.0f ms"
                    "   median ratio %5.2f (%d runs)\n",
                    i == forms.size() ? "plain aggregate" : names[i], f[0].ms.front(), warm(f[0]), years,
                    f[1].ms.front(), warm(f[1]), bench::medianRatio(f[1].ms, f[0].ms, 1), runs);
    }
    std::fflush(stdout);
}

void chooseCode(QComboBox *box, const QString &code)
{
    const int at = box->findData(code);
    if (at < 0)
        throw std::runtime_error("no account " + code.toStdString() + " in the ledger's list");
    box->setCurrentIndex(at);
}

// A ledger form opened on the year's dates and a range of codes.
template <class Form>
void chooseRange(Form &form, const QDate &from, const QString &first, const QString &last)
{
    form.FormShow();
    form.dtAwal->setValue(from);
    form.dtAkhir->setValue(reportDate);
    chooseCode(form.dbPerk1, first);
    chooseCode(form.dbPerk2, last);
}

void ledgersPart(db::Connection &c, int runs, const QStringList &steps)
{
    const auto step = [&](const QString &name) { return steps.isEmpty() || steps.contains(name); };
    const QDate from(2024, 1, 1);
    // The first 300 sub-accounts: class 1's 240 and 60 of class 2.
    const QString first = u"110001"_s, last = u"212012"_s;
    const QString plainSql = u"SELECT d.Kode_perk, d.Tanggal, SUM(d.Debet), SUM(d.Kredit) FROM tjurnal_m m JOIN tjurnal_d d"
                             " ON d.Jns_jurnal = m.Jns_jurnal AND d.No_bukti = m.No_bukti AND d.Tanggal = m.Tgl_validasi"
                             " WHERE m.Tanggal BETWEEN '2024-01-01' AND '2024-12-31'"
                             " AND d.Kode_perk BETWEEN '%1' AND '%2' GROUP BY d.Kode_perk, d.Tanggal"_s.arg(first, last);
    std::printf("bench: general ledger of %lld accounts, %lld day lines\n",
                bench::count(c, u"SELECT COUNT(*) FROM mperkiraan WHERE Tahun = 2024 AND Neraca = 2"
                                " AND Kode_perk BETWEEN '%1' AND '%2'"_s.arg(first, last)),
                bench::count(c, u"SELECT COUNT(*) FROM (SELECT DISTINCT Kode_perk, Tanggal FROM tjurnal_d"
                                " WHERE Kode_perk BETWEEN '%1' AND '%2') x"_s.arg(first, last)));

    statements::TFPrintRekapBukuBesar ledger;
    chooseRange(ledger, from, first, last);
    // Where the time goes: the display alone (opening balances, the
    // statement, the rows loaded), before the pages.
    const Work shown{{"display: general ledger", [&] { ledger.btnDisplay->click(); }}};
    if (step(u"display"_s))
        besidePlain(c, plainSql, shown, runs);
    {
        // Every page laid out as a print reads them, then the preview's
        // first page, each with the peak memory above the run's start.
        bench::ReadPages reader;
        for (const bool everyPage : {true, false}) {
            if (!step(everyPage ? u"print"_s : u"preview"_s))
                continue;
            reader->everyPage = everyPage;
            double peakMb = 0;
            const Work print{{everyPage ? "print: general ledger, every page" : "preview: general ledger, first page",
                              [&] {
                                  bench::resetPeakKb();
                                  const long before = bench::residentKb();
                                  reader->clock.start();
                                  ledger.btnCetak->click();
                                  peakMb = double(bench::peakKb() - before) / 1024;
                              }}};
            besidePlain(c, plainSql, print, runs, [&](size_t) {
                std::printf("%44s %d pages, %d rows; peak memory above the run's start %.1f MB (last run)\n", "",
                            reader->pages, ledger.print.recordCount(), peakMb);
            });
        }
    }

    // The subsidiary ledger's Display: every line of the range with its
    // running figures, into the grid.
    if (!step(u"sub"_s))
        return;
    const QString subLast = u"211024"_s;
    // Beside it one statement of the same figures: every line of the range
    // (the form shows them all, "Tampilkan Semua") in the ledger's order with
    // its running balance from the account's opening of the year, by the
    // account's side, to the cent; not the header's texts nor the paired
    // account the display shows besides.
    const QString subPlain
        = u"SELECT d.Kode_perk, m.Tanggal, m.No_bukti, d.Row_id, d.Debet, d.Kredit,"
          " ROUND(a.Saldo_awal, 2) + SUM(IF(a.DK = 'D', ROUND(d.Debet, 2) - ROUND(d.Kredit, 2),"
          "  ROUND(d.Kredit, 2) - ROUND(d.Debet, 2))) OVER (PARTITION BY d.Kode_perk ORDER BY m.Tanggal, m.Tgl_Edit,"
          "  m.No_bukti, d.Row_id, m.Jns_jurnal ROWS UNBOUNDED PRECEDING) AS saldo"
          " FROM tjurnal_m m JOIN tjurnal_d d ON d.Jns_jurnal = m.Jns_jurnal AND d.No_bukti = m.No_bukti"
          " AND d.Tanggal = m.Tgl_validasi JOIN mperkiraan a ON a.Tahun = 2024 AND a.Kode_perk = d.Kode_perk"
          " WHERE m.Tanggal BETWEEN '2024-01-01' AND '2024-12-31' AND d.Kode_perk BETWEEN '%1' AND '%2'"
          " ORDER BY d.Kode_perk, m.Tanggal, m.Tgl_Edit, m.No_bukti, d.Row_id, m.Jns_jurnal"_s.arg(first, subLast);
    statements::TFPrintBukuBesarFilter sub;
    chooseRange(sub, from, first, subLast);
    const Work display{{"display: subsidiary ledger", [&] { sub.btnDisplay->click(); }}};
    {
        // Row for row: account, document, line and balance.
        sub.btnDisplay->click();
        db::Query plain(c, subPlain);
        plain.open();
        const auto text = [](const QVariant &v) { return v.toString().trimmed(); };
        const int saldo = sub.QMaster.fieldIndex(u"saldo"_s);
        int differ = 0;
        if (plain.recordCount() != sub.QMaster.recordCount())
            ++differ;
        for (int r = 0; r < std::min(plain.recordCount(), sub.QMaster.recordCount()); ++r) {
            const bool same = text(plain.cell(r, 0)) == text(sub.QMaster.cell(r, 0))
                              && text(plain.cell(r, 2)) == text(sub.QMaster.cell(r, 2))
                              && plain.cell(r, 3).toInt() == sub.QMaster.cell(r, sub.QMaster.fieldIndex(u"row_id"_s)).toInt()
                              && qRound64(db::values::toFloat(plain.cell(r, 6)) * 100)
                                     == qRound64(db::values::toFloat(sub.QMaster.cell(r, saldo)) * 100);
            if (!same && differ++ == 0)
                std::printf("bench: row %d differs: %s %s against %s %s\n", r, qPrintable(text(plain.cell(r, 2))),
                            qPrintable(text(plain.cell(r, 6))), qPrintable(text(sub.QMaster.cell(r, 2))),
                            qPrintable(QString::number(db::values::toFloat(sub.QMaster.cell(r, saldo)), 'f', 2)));
        }
        std::printf("bench: subsidiary ledger %d rows, the statement %d: %s\n", sub.QMaster.recordCount(),
                    plain.recordCount(), differ ? "DIFFER" : "alike row for row");
    }
    std::printf("beside one statement of every line with its running balance:\n");
    besidePlain(c, subPlain, display, std::max(2, runs / 3),
                [&](size_t) { std::printf("%44s %d rows\n", "", sub.QMaster.recordCount()); });
    // And beside the lines alone in the ledger's order, without a balance,
    // the header's texts or the paired account: less than the display shows.
    const QString linesAlone = u"SELECT d.Kode_perk, d.Tanggal, d.No_bukti, d.Row_id, d.Debet, d.Kredit FROM tjurnal_m m"
                               " JOIN tjurnal_d d ON d.Jns_jurnal = m.Jns_jurnal AND d.No_bukti = m.No_bukti"
                               " AND d.Tanggal = m.Tgl_validasi WHERE m.Tanggal BETWEEN '2024-01-01' AND '2024-12-31'"
                               " AND d.Kode_perk BETWEEN '%1' AND '%2' ORDER BY d.Kode_perk, d.Tanggal, d.No_bukti"_s.arg(first, subLast);
    std::printf("beside the lines alone in order, no balance:\n");
    besidePlain(c, linesAlone, display, std::max(2, runs / 3));
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const bench::Options options(QApplication::arguments(),
                                 {.database = u"velmora_bench_statements"_s, .runs = 15, .user = bench::loginUser()});
    db::ConnectionParams p = options.params;
    const QString part = options.text(u"--part"_s, u"statements"_s);
    QStringList members;
    const bool consolidation = part == u"consolidation"_s || part == u"consolidation-fill"_s;
    if (consolidation) {
        for (int i = 1; i <= 5; ++i)
            members << options.text(u"--members"_s, u"velmora_bench_h4_c"_s) + QString::number(i);
        p.database = members.front();
    }
    const int lines = options.integer(u"--lines"_s, 1000000);
    const int runs = std::max(2, options.runs);
    reportDate = QDate::fromString(options.text(u"--date"_s, u"2024-12-31"_s), Qt::ISODate);
    if (reportDate.year() != 2024) {
        std::fprintf(stderr, "bench: --date takes a day of 2024 (yyyy-mm-dd)\n");
        return 2;
    }

    // Loaded again when the database predates the lines' indexes.
    QStringList databases = members.isEmpty() ? QStringList{p.database} : members;
    if (part == u"years"_s)
        databases << p.database + u"_years"_s;
    for (const QString &database : databases) {
        db::ConnectionParams load = p;
        load.database = database;
        bench::loadBranchUnless(load, u"SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = :db"
                                      " AND TABLE_NAME = 'tjurnal_d' AND INDEX_NAME = 'ix_tjurnal_d_perk_tanggal'"_s);
    }
    ui::Dialogs::setBackend(std::make_unique<bench::UnattendedDialogs>());
    QTemporaryDir folder;
    QDir(folder.path()).mkpath(u"Report"_s);
    {
        QFile f(folder.filePath(u"Report/LapRugiLaba.txt"_s));
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write("PENDAPATAN\n");
        for (int m = 10; m < 20; ++m)
            f.write(QStringLiteral("Pokok 4%1#4%1\n").arg(m).toUtf8());
        f.write("JUMLAH PENDAPATAN@\n");
        for (int k = 5; k <= 6; ++k)
            for (int m = 10; m < 20; ++m)
                f.write(QStringLiteral("Pokok %1%2#%1%2\n").arg(k).arg(m).toUtf8());
        f.write("JUMLAH BIAYA@\nLABA (RUGI)$\nLABA BERSIH%\n");
    }
    app::MainFields fields;
    fields.TglKerja = reportDate;
    fields.programFolder = folder.path();
    fields.PathAplikasi = folder.path();
    fields.Pajak = u"N"_s;
    app::TDmodul module(fields, app::Secrets{});
    app::FUtama = &fields;
    app::Dmodul = &module;
    int rc = 0;
    std::printf("bench: load at start %s\n", qPrintable(bench::loadAverage()));
    try {
        module.dbMydac.setParams(p);
        module.dbMydac.connect();
        db::Connection &c = module.dbMydac;
        if (consolidation) {
            consolidationPart(c, p, members, runs, options.integer(u"--group-runs"_s, runs, 2),
                              part == u"consolidation-fill"_s);
        } else if (part == u"years"_s) {
            const int years = options.integer(u"--years"_s, 10, 2);
            const QString ten = p.database + u"_years"_s;
            if (!filled(c, lines))
                fill(c, lines);
            c.exec(u"USE "_s + quotedName(ten));
            if (!yearsFilled(c, lines, years))
                fillYears(c, quotedName(p.database), lines, years);
            std::printf("bench: one year %lld journal lines; %d years %lld journal lines\n",
                        bench::count(c, u"SELECT COUNT(*) FROM %1.tjurnal_d"_s.arg(quotedName(p.database))), years,
                        bench::count(c, u"SELECT COUNT(*) FROM tjurnal_d"_s));
            yearsPart(c, quotedName(p.database), quotedName(ten), years, runs);
        } else if (part == u"first"_s) {
            firstPart(c, options.text(u"--statement"_s, u"rincian"_s));
        } else {
            if (!filled(c, lines))
                fill(c, lines);
            std::printf("bench: %lld accounts, %lld journal lines\n",
                        bench::count(c, u"SELECT COUNT(*) FROM mperkiraan WHERE Tahun = 2024"_s),
                        bench::count(c, u"SELECT COUNT(*) FROM tjurnal_d"_s));
            if (part == u"ledgers"_s)
                ledgersPart(c, runs, options.text(u"--steps"_s).split(u',', Qt::SkipEmptyParts));
            else
                statementsPart(c, runs);
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        rc = 1;
    }
    std::printf("bench: load at end %s\n", qPrintable(bench::loadAverage()));
    app::Dmodul = nullptr;
    app::FUtama = nullptr;
    return rc;
}
