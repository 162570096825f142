#include "BareClient.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

#include "BenchOptions.h"

#include "platform/db/Query.h"

#include <stdexcept>
#include <string>

namespace bench {

void connectBare(MYSQL *bare, const db::ConnectionParams &params, bool multiStatements)
{
    const QByteArray host = params.host.toUtf8(), user = params.user.toUtf8(), password = params.password.toUtf8(),
                     database = params.database.toUtf8(), socket = params.socket.toUtf8();
    mysql_options(bare, MYSQL_SET_CHARSET_NAME, "utf8");
    if (qEnvironmentVariableIsSet("VELMORA_BENCH_BARE_TIMEOUT")) {
        const unsigned int timeout = 10;
        mysql_optionsv(bare, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    }
    if (!mysql_real_connect(bare, socket.isEmpty() ? host.constData() : nullptr, user.constData(), password.constData(),
                            database.constData(), unsigned(params.port), socket.isEmpty() ? nullptr : socket.constData(),
                            multiStatements ? CLIENT_MULTI_STATEMENTS : 0))
        throw std::runtime_error(std::string("bare client: ") + mysql_error(bare));
    mysql_query(bare, "SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION'");
}

namespace {

void sendBare(MYSQL *bare, const QString &sql)
{
    const QByteArray text = sql.toUtf8();
    if (mysql_real_query(bare, text.constData(), static_cast<unsigned long>(text.size())) != 0)
        throw std::runtime_error(std::string("bare client: ") + mysql_error(bare) + " in " + text.toStdString());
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
    static const QRegularExpression mark(
        QStringLiteral("INSERT INTO (\\w+) \\(Tanda, Waktu\\) VALUES \\('([0-9A-Za-z]+)'"));
    QStringList removals;
    for (const QString &sql : statements) {
        for (auto it = mark.globalMatch(sql); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            removals << QStringLiteral("DELETE FROM %1 WHERE Tanda='%2'").arg(m.captured(1), m.captured(2));
        }
    }
    return removals;
}

} // namespace

qint64 replayBare(MYSQL *bare, const QStringList &statements, std::vector<qint64> *each, double *cpuMs)
{
    // A commit mark left by an earlier replay of the same statements goes
    // first, untimed, so that the replay writes it as the program did.
    for (const QString &sql : commitMarkRemovals(statements))
        sendBare(bare, sql);
    if (each)
        each->clear();
    const double cpu = cpuMs ? bench::cpuMs() : 0;
    QElapsedTimer t;
    t.start();
    for (const QString &sql : statements) {
        if (each)
            each->push_back(t.nsecsElapsed());
        sendBare(bare, sql);
    }
    const qint64 ns = t.nsecsElapsed();
    if (cpuMs)
        *cpuMs = bench::cpuMs() - cpu;
    return ns;
}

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

void settle(db::Connection &c)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 2000) {
        db::Query q(c, QStringLiteral("SHOW GLOBAL STATUS LIKE 'Innodb_history_list_length'"));
        q.open();
        if (q.isEmpty() || q.field(1).asInteger() == 0)
            return;
        QThread::msleep(1);
    }
}

} // namespace bench
