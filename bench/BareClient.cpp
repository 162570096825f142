/*
 * Sends recorded SQL statements once more through a plain MySQL client or through the program's
 * own session, times every send, and reports where the sides differ. A recorded statement list
 * goes through replayBare or replaySession; the send moments they fill in go run by run into
 * Spans, and printSpans sets the medians of the sides against each other. Around the timed
 * stretches, settle, warmBare and alternate bring both sides to a like server state and share out
 * who goes first. The row functions at the end compare what two ways of saving left in the
 * database. Client errors and differing rows are thrown as std::runtime_error.
 */
#include "BareClient.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

#include "BenchFill.h"
#include "BenchOptions.h"

#include "platform/db/Query.h"
#include "platform/db/SessionCharset.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <ctime>
#include <string>

using namespace Qt::StringLiterals;

namespace bench {

// The handle must come from mysql_init and not be connected yet; it stays the caller's to close,
// also after a throw.
void connectBare(MYSQL *bare, const db::ConnectionParams &params, bool multiStatements)
{
    // Named byte arrays keep the UTF-8 text alive while the client library reads the raw pointers
    // taken from them below.
    const QByteArray host = params.host.toUtf8(), user = params.user.toUtf8(), password = params.password.toUtf8(),
                     database = params.database.toUtf8(), socket = params.socket.toUtf8();
    const QByteArray charset = db::sessionCharset(params);
    // Options count only when set before mysql_real_connect, so the character set and the timeout
    // come first.
    mysql_options(bare, MYSQL_SET_CHARSET_NAME, charset.constData());
    if (qEnvironmentVariableIsSet("VELMORA_BENCH_BARE_TIMEOUT")) {
        const unsigned int timeout = 10;
        mysql_optionsv(bare, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    }
    // A socket path wins over the host: the host is then passed as null, which makes the library
    // connect locally through that path. The multi-statement flag is what lets one text hold
    // several statements split by semicolons.
    if (!mysql_real_connect(bare, socket.isEmpty() ? host.constData() : nullptr, user.constData(), password.constData(),
                            database.constData(), unsigned(params.port), socket.isEmpty() ? nullptr : socket.constData(),
                            multiStatements ? CLIENT_MULTI_STATEMENTS : 0))
        throw std::runtime_error(std::string("bare client: ") + mysql_error(bare));
    mysql_query(bare, "SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION'");
}

namespace {

// Sends one text, which may hold several statements, and reads all their results before it
// returns. The server's message and the text go into the exception when any of them fails.
void sendBare(MYSQL *bare, const QString &sql)
{
    const QByteArray text = sql.toUtf8();
    if (mysql_real_query(bare, text.constData(), static_cast<unsigned long>(text.size())) != 0)
        throw std::runtime_error(std::string("bare client: ") + mysql_error(bare) + " in " + text.toStdString());
    // The protocol refuses a new query while results are pending, so each one is fetched and
    // freed. A statement without rows, such as an INSERT, gives a null result and the loop just
    // moves on. mysql_next_result gives 0 for another result, -1 for the end and a positive number
    // for an error.
    for (;;) {
        if (MYSQL_RES *res = mysql_store_result(bare))
            mysql_free_result(res);
        const int more = mysql_next_result(bare);
        if (more < 0)
            break;
        // A later statement of the text failed: the rest of it (a COMMIT)
        // never ran.
        if (more > 0)
            throw std::runtime_error(std::string("bare client: ") + mysql_error(bare) + " in " + text.toStdString());
    }
}

// The commit marks a program's commit writes (the save-mark table's unique
// row, "INSERT INTO <table> (Tanda, Waktu) VALUES ('<mark>', ...)"): the
// statements replayed again would write the same mark twice.
QStringList commitMarkRemovals(const QStringList &statements)
{
    // Compiled once and kept. Both captures admit only word characters, so they can be put into
    // the DELETE without quoting. For example, "INSERT INTO tb_x (Tanda, Waktu) VALUES ('a1B',
    // NOW())" yields "DELETE FROM tb_x WHERE Tanda='a1B'".
    static const QRegularExpression mark(
        QStringLiteral("INSERT INTO (\\w+) \\(Tanda, Waktu\\) VALUES \\('([0-9A-Za-z]+)'"));
    QStringList removals;
    for (const QString &sql : statements) {
        // One text can hold several statements, hence a search for every match in it and not just
        // the first.
        for (auto it = mark.globalMatch(sql); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            removals << QStringLiteral("DELETE FROM %1 WHERE Tanda='%2'").arg(m.captured(1), m.captured(2));
        }
    }
    return removals;
}

} // namespace

// Time spent blocked, waiting for the server's answer, does not count here, which is what
// separates client work from round trips. 2 s and 5 ns come out as 2000000005.
qint64 threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// The control streams are opened at the first call and stay open for the life of the process, so a
// change of the environment after that has no effect.
void profileWindow(bool open)
{
    static FILE *control = [] {
        const QByteArray path = qgetenv("VELMORA_PERF_CTL");
        return path.isEmpty() ? nullptr : std::fopen(path.constData(), "w");
    }();
    // Must come after control, which it reads: without a control stream there is no answer to wait
    // for.
    static FILE *ack = [] {
        const QByteArray path = qgetenv("VELMORA_PERF_ACK");
        return path.isEmpty() || !control ? nullptr : std::fopen(path.constData(), "r");
    }();
    if (!control)
        return;
    std::fputs(open ? "enable\n" : "disable\n", control);
    // Without the flush the command would stay in the stdio buffer and the read below would wait
    // for an answer to it.
    std::fflush(control);
    // perf answers once the change holds: a window opened before it does
    // would miss the stretch's first samples.
    char answer[16];
    if (ack)
        std::fgets(answer, sizeof answer, ack);
}

// `eachCpu` ends up one entry longer than `each`, since the CPU time at the end is appended: three
// statements give 3 wall moments and 4 CPU moments. Spans::add wants lists of equal length, so
// that last entry has to be passed to it separately as endCpuNs. A failing statement throws and
// leaves the lists partly filled.
qint64 replayBare(MYSQL *bare, const QStringList &statements, std::vector<qint64> *each, double *cpuMs,
                  std::vector<qint64> *eachCpu)
{
    // A commit mark left by an earlier replay of the same statements goes
    // first, untimed, so that the replay writes it as the program did.
    for (const QString &sql : commitMarkRemovals(statements))
        sendBare(bare, sql);
    if (each)
        each->clear();
    if (eachCpu)
        eachCpu->clear();
    // The parameter hides the function of the same name, so the qualified name is needed here.
    const double cpu = cpuMs ? bench::cpuMs() : 0;
    const qint64 cpuStart = eachCpu ? threadCpuNs() : 0;
    QElapsedTimer t;
    t.start();
    for (const QString &sql : statements) {
        // The moment is taken before the send, so a statement's round trip falls into the span
        // after it.
        if (each)
            each->push_back(t.nsecsElapsed());
        if (eachCpu)
            eachCpu->push_back(threadCpuNs() - cpuStart);
        sendBare(bare, sql);
    }
    // The wall time is read first, so that the CPU readings after it do not lengthen it.
    const qint64 ns = t.nsecsElapsed();
    if (eachCpu)
        eachCpu->push_back(threadCpuNs() - cpuStart);
    if (cpuMs)
        *cpuMs = bench::cpuMs() - cpu;
    return ns;
}

// The loop matches replayBare's step by step, so that both carry the same measuring cost and
// differ in the session alone. `eachCpu` gets the extra end entry here too.
qint64 replaySession(db::Connection &c, const QStringList &statements, std::vector<qint64> *each,
                     std::vector<qint64> *eachCpu)
{
    for (const QString &sql : commitMarkRemovals(statements))
        c.exec(sql);
    if (each)
        each->clear();
    if (eachCpu)
        eachCpu->clear();
    const qint64 cpuStart = eachCpu ? threadCpuNs() : 0;
    QElapsedTimer t;
    t.start();
    for (const QString &sql : statements) {
        if (each)
            each->push_back(t.nsecsElapsed());
        if (eachCpu)
            eachCpu->push_back(threadCpuNs() - cpuStart);
        c.exec(sql);
    }
    const qint64 ns = t.nsecsElapsed();
    if (eachCpu)
        eachCpu->push_back(threadCpuNs() - cpuStart);
    return ns;
}

// The outer index is the span and the inner one the run. Sends at 2 and 5 ms with the end at 9 ms
// add 2, 3 and 4 ms to spans 0, 1 and 2.
void Spans::add(const std::vector<qint64> &sentNs, qint64 endNs, const std::vector<qint64> &sentCpuNs, qint64 endCpuNs)
{
    // The first run fixes the number of spans. A later run with another count is dropped whole,
    // its total included, because its spans would not line up with the others.
    if (!m_ms.empty() && m_ms.size() != sentNs.size() + 1)
        return;
    const auto spread = [](std::vector<std::vector<double>> &into, const std::vector<qint64> &at, qint64 end) {
        into.resize(at.size() + 1);
        qint64 from = 0;
        for (size_t i = 0; i < at.size(); ++i) {
            into[i].push_back(double(at[i] - from) / 1e6);
            from = at[i];
        }
        into.back().push_back(double(end - from) / 1e6);
    };
    spread(m_ms, sentNs, endNs);
    m_total.push_back(double(endNs) / 1e6);
    // CPU times are optional: a run without a matching list still counts for the wall times, so
    // the CPU medians can rest on fewer runs.
    if (sentCpuNs.size() == sentNs.size()) {
        spread(m_cpu, sentCpuNs, endCpuNs);
        m_cpuTotal.push_back(double(endCpuNs) / 1e6);
    }
}

// A span out of range gives 0 rather than an error, as does medianCpu when no CPU times were
// added.
double Spans::median(size_t span) const
{
    return span < m_ms.size() ? bench::median(m_ms[span]) : 0;
}

double Spans::medianCpu(size_t span) const
{
    return span < m_cpu.size() ? bench::median(m_cpu[span]) : 0;
}

double Spans::medianTotal() const
{
    return bench::median(m_total);
}

double Spans::medianCpuTotal() const
{
    return m_cpuTotal.empty() ? 0 : bench::median(m_cpuTotal);
}

namespace {

// A statement's kind: its first words up to the table it names.
QString statementKind(const QString &sql)
{
    // Words are taken until one after the first is not a leading keyword: "INSERT INTO tr_x (A)
    // ..." gives "INSERT INTO tr_x", "UPDATE tr_x SET ..." gives "UPDATE tr_x". Statements that
    // differ only in their values thus fall under one kind.
    const QString s = sql.simplified();
    const QStringList words = s.split(u' ');
    QStringList kind;
    for (const QString &w : words) {
        kind << w;
        const QString u = w.toUpper();
        if (kind.size() >= 2 && u != u"INTO" && u != u"FROM" && u != u"DELETE" && u != u"INSERT" && u != u"IGNORE"
            && u != u"SELECT" && u != u"UPDATE" && u != u"REPLACE")
            break;
        if (kind.size() >= 4)
            break;
    }
    return kind.join(u' ').left(60);
}

} // namespace

void printSpans(const QStringList &statements, const Spans &program, const Spans &bare, const Spans *session, int top)
{
    std::printf("  spans: program %.2f ms (thread CPU %.2f), bare %.2f ms (%.2f)%s", program.medianTotal(),
                program.medianCpuTotal(), bare.medianTotal(), bare.medianCpuTotal(), session ? "" : "\n");
    if (session)
        std::printf(", program's session replaying %.2f ms (%.2f)\n", session->medianTotal(),
                    session->medianCpuTotal());
    // Spans can be paired by index only when both sides have the same number, one more than the
    // statements: 20 statements make 21 spans.
    if (program.size() != bare.size() || program.size() != size_t(statements.size()) + 1) {
        std::printf("  (the sides sent different numbers of statements)\n");
        return;
    }
    struct Row {
        double gap = 0, sessionGap = 0, cpuGap = 0;
        int count = 0;
    };
    std::map<QString, Row> kinds;
    std::vector<std::pair<double, size_t>> gaps;
    double sum = 0, sessionSum = 0;
    for (size_t i = 0; i < program.size(); ++i) {
        const double gap = program.median(i) - bare.median(i);
        const double sessionGap = session ? session->median(i) - bare.median(i) : 0;
        // Medians do not add up, so this sum need not equal the difference of the two total
        // medians printed above.
        sum += gap;
        sessionSum += sessionGap;
        // Span i ends with statement i's send: the client's work before it
        // and the round trip of the statement before.
        const QString kind = i == 0 ? u"(before the first statement)"_s
                                    : statementKind(statements[qsizetype(i - 1)]);
        Row &r = kinds[kind];
        r.gap += gap;
        r.cpuGap += program.medianCpu(i) - bare.medianCpu(i);
        r.sessionGap += sessionGap;
        ++r.count;
        gaps.emplace_back(gap, i);
    }
    std::printf("  sum of the spans' median gaps: program %+.2f ms%s", sum, session ? "" : "\n");
    if (session)
        std::printf(", session replay %+.2f ms\n", sessionSum);
    // The map is ordered by kind, so its entries are copied to be sorted by gap. Kinds where the
    // program was faster have negative gaps and come last.
    std::vector<std::pair<QString, Row>> byKind(kinds.begin(), kinds.end());
    std::sort(byKind.begin(), byKind.end(), [](const auto &a, const auto &b) { return a.second.gap > b.second.gap; });
    std::printf("  gap by the statement that starts the span (program - bare: wall, thread CPU; session - bare):\n");
    for (const auto &[kind, r] : byKind)
        std::printf("    %+7.3f ms (CPU %+7.3f) %+7.3f ms  x%-3d %s\n", r.gap, r.cpuGap, r.sessionGap, r.count,
                    qPrintable(kind));
    std::sort(gaps.begin(), gaps.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::printf("  largest span gaps (span: program / bare%s ms, the statement before the span):\n",
                session ? " / session" : "");
    for (int k = 0; k < top && k < int(gaps.size()); ++k) {
        const size_t i = gaps[size_t(k)].second;
        std::printf("    %3zu: %7.3f (CPU %6.3f) / %7.3f (CPU %6.3f)", i, program.median(i), program.medianCpu(i),
                    bare.median(i), bare.medianCpu(i));
        if (session)
            std::printf(" / %7.3f", session->median(i));
        std::printf("  %s\n", i == 0 ? "(start)" : qPrintable(statements[qsizetype(i - 1)].simplified().left(110)));
    }
}

std::vector<std::pair<QString, qint64>> sessionStatus(MYSQL *session)
{
    std::vector<std::pair<QString, qint64>> out;
    // The SHOW itself moves some counters, so both sides' snapshots have to be taken in the same
    // way for that share to cancel out.
    if (mysql_query(session, "SHOW SESSION STATUS") != 0)
        throw std::runtime_error(std::string("status: ") + mysql_error(session));
    MYSQL_RES *res = mysql_store_result(session);
    if (!res)
        return out;
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
        bool ok = false;
        // Values that are not whole numbers, such as ON or an empty text, are left out, since no
        // difference can be formed from them.
        const qint64 v = QByteArray(row[1] ? row[1] : "").toLongLong(&ok);
        if (ok)
            out.emplace_back(QString::fromUtf8(row[0]), v);
    }
    mysql_free_result(res);
    return out;
}

void printStatusGaps(const std::vector<std::pair<QString, qint64>> &programBefore,
                     const std::vector<std::pair<QString, qint64>> &programAfter,
                     const std::vector<std::pair<QString, qint64>> &bareBefore,
                     const std::vector<std::pair<QString, qint64>> &bareAfter)
{
    // A counter that goes from 100 to 120 gives 20; a name missing from one of the snapshots
    // counts as 0 there.
    const auto delta = [](const auto &before, const auto &after) {
        std::map<QString, qint64> d;
        for (const auto &[n, v] : after)
            d[n] = v;
        for (const auto &[n, v] : before)
            d[n] -= v;
        return d;
    };
    const std::map<QString, qint64> p = delta(programBefore, programAfter), b = delta(bareBefore, bareAfter);
    std::printf("  session counters changed differently over one save (program / bare):\n");
    for (const auto &[name, v] : p) {
        const auto it = b.find(name);
        const qint64 w = it == b.end() ? 0 : it->second;
        // Byte and time counters are skipped even when they differ; times vary from run to run
        // anyway.
        if (v != w && !name.contains(u"Bytes") && !name.contains(u"time", Qt::CaseInsensitive))
            std::printf("    %-40s %10lld %10lld\n", qPrintable(name), v, w);
    }
}

// With 3 runs the order is save; save, replay; replay, save; save, replay. That makes one more
// save than replays, which a callback that collects figures has to allow for.
void alternate(int runs, const std::function<void()> &timedSave, const std::function<void()> &replay,
               const std::function<void(int)> &afterRun)
{
    timedSave();
    for (int run = 0; run < runs; ++run) {
        if (run % 2 == 0) {
            timedSave();
            replay();
        } else {
            replay();
            timedSave();
        }
        if (afterRun)
            afterRun(run);
    }
}

// The rows must be taken out again at the end, or a later replay of the same statements would meet
// them.
void warmBare(db::Connection &c, MYSQL *bare, const QStringList &statements, const std::function<void()> &takeOut)
{
    settle(c);
    replayBare(bare, statements, nullptr);
    takeOut();
}

// Running out of time is no error: the caller goes on without being told. The figure is for the
// whole server, so another session's old open transaction can hold it above zero for the full
// wait.
void settle(db::Connection &c)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 2000) {
        db::Query q(c, QStringLiteral("SHOW GLOBAL STATUS LIKE 'Innodb_history_list_length'"));
        q.open();
        // Field 1 is the value beside the variable's name. A server that does not list the
        // variable gives no row, and then there is nothing to wait for.
        if (q.isEmpty() || q.field(1).asInteger() == 0)
            return;
        QThread::msleep(1);
    }
}

// Rows keep the order the server gives them, and requireSameRows compares by position, so a select
// that can give several rows should fix its order.
QStringList rowsOf(db::Connection &c, const QStringList &selects)
{
    QStringList rows;
    for (const QString &sql : selects) {
        db::Query q(c, sql);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            QStringList row;
            // Null is written out as a word so that it differs from an empty text in the
            // comparison.
            for (int i = 0; i < q.fieldCount(); ++i)
                row << (q.field(i).isNull() ? u"NULL"_s : q.field(i).asString());
            rows << row.join(u'\t');
        }
    }
    return rows;
}

QStringList stockAndJournalSelects(const QString &number, const QString &items, const QString &journal)
{
    // `items` must not be empty, as IN () is a syntax error. Only the first 8 characters of
    // No_bukti are compared, so two saves may differ in the rest of it. `journal` is used in two
    // selects, and both name tjurnal_m as m for its sake.
    return {u"SELECT KodeBrg, KodeGD, Tanggal, Tipe, KodeMutasi, TransID, NoTrans, NoItemTrans, Urut, Keterangan, DK,"
            u" Debet, Kredit, Sumber, HargaSatuan, Batal FROM tr_kartustock_new WHERE NoTrans='%1'"
            u" ORDER BY KodeBrg, KodeGD, TransID, NoItemTrans, Urut"_s.arg(number),
            u"SELECT * FROM tm_stockbrg WHERE KodeBrg IN (%1) ORDER BY KodeBrg, KodeGd"_s.arg(items),
            u"SELECT * FROM tm_barang WHERE KodeBrg IN (%1) ORDER BY KodeBrg"_s.arg(items),
            u"SELECT m.Tanggal, LEFT(m.No_bukti, 8), m.Keterangan, m.Sandi_Trans_Id, m.Status_Val, m.Nobukti_Rtl, m.Pst,"
            u" m.Jns_jurnal, m.Tgl_validasi, m.`User`, m.Penerima, m.JenisBukti FROM tjurnal_m m WHERE "_s
                + journal,
            u"SELECT d.Tahun, d.Tanggal, LEFT(d.No_bukti, 8), d.Row_id, d.Kode_perk, d.Debet, d.Kredit, d.Divisi,"
            u" d.Jns_jurnal FROM tjurnal_d d JOIN tjurnal_m m ON m.Jns_jurnal=d.Jns_jurnal AND m.No_bukti=d.No_bukti"
            u" AND m.Tgl_validasi=d.Tanggal WHERE "_s
                + journal + u" ORDER BY d.Row_id"_s};
}

// Two empty lists count as equal. When one list is shorter, its missing rows read "(none)": 3 rows
// against 2 fail at row 2, as the number in the message counts from 0.
void requireSameRows(const QString &what, const QStringList &program, const QStringList &byHand)
{
    for (qsizetype i = 0; i < std::max(program.size(), byHand.size()); ++i) {
        const QString ours = i < program.size() ? program[i] : u"(none)"_s;
        const QString theirs = i < byHand.size() ? byHand[i] : u"(none)"_s;
        // Both row texts go in through a single arg call, so that a percent sign and digit inside
        // the first is not taken as the place for the second.
        if (ours != theirs)
            throw std::runtime_error(QStringLiteral("%1 written by hand leaves other rows than the program's save:"
                                                    " row %2 is \"%3\" by hand, \"%4\" by the program")
                                         .arg(what)
                                         .arg(i)
                                         .arg(theirs, ours)
                                         .toStdString());
    }
}

} // namespace bench
