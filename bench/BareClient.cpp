#include "BareClient.h"

#include <QByteArray>
#include <QElapsedTimer>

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

qint64 replayBare(MYSQL *bare, const QStringList &statements, std::vector<qint64> *each)
{
    QElapsedTimer t;
    t.start();
    if (each)
        each->clear();
    for (const QString &sql : statements) {
        if (each)
            each->push_back(t.nsecsElapsed());
        const QByteArray text = sql.toUtf8();
        if (mysql_real_query(bare, text.constData(), static_cast<unsigned long>(text.size())) != 0)
            throw std::runtime_error(std::string("bare client: ") + mysql_error(bare) + " in " + text.toStdString());
        // A batch's later statements fail through mysql_next_result: a
        // replay that skipped part of a batch would not be the same work.
        for (;;) {
            if (MYSQL_RES *res = mysql_store_result(bare))
                mysql_free_result(res);
            const int more = mysql_next_result(bare);
            if (more < 0)
                break;
            if (more > 0)
                throw std::runtime_error(std::string("bare client: ") + mysql_error(bare) + " in " + text.toStdString());
        }
    }
    return t.nsecsElapsed();
}

} // namespace bench
