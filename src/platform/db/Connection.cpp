#include "platform/db/Connection.h"

#include "platform/db/Currency.h"
#include "platform/db/Error.h"
#include "platform/db/SessionCharset.h"

#include <mysql.h>

#include <QDebug>
#include <QHostAddress>
#include <QUuid>

#include <sys/socket.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace db {

namespace {

constexpr int kNoSuchTable = 1146;

// The session's mode (kSessionSqlMode) whatever the server's global mode is.
const QByteArray kSessionSetup = QByteArrayLiteral("SET SESSION sql_mode='") + kSessionSqlMode + "'";

QString manualEscape(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case 0: out += QStringLiteral("\\0"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\'': out += QStringLiteral("\\'"); break;
        case '"': out += QStringLiteral("\\\""); break;
        case 0x1a: out += QStringLiteral("\\Z"); break;
        default: out += c;
        }
    }
    return out;
}

bool needsEscape(QChar c)
{
    switch (c.unicode()) {
    case 0:
    case '\n':
    case '\r':
    case '\\':
    case '\'':
    case '"':
    case 0x1a:
        return true;
    default:
        return false;
    }
}

QByteArray variableStatement(const QString &name, const QString &value)
{
    const QString text = value.isEmpty() ? QStringLiteral("NULL") : u'\'' + manualEscape(value) + u'\'';
    return (QStringLiteral("SET @") + name + u'=' + text).toUtf8();
}

bool isVariableName(const QString &name)
{
    if (name.isEmpty() || name.size() > 64 || name.front().isDigit())
        return false;
    for (const QChar c : name) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_')
            return false;
    }
    return true;
}

// A double as QString::number(value, 'g', 15) writes it, the form the
// statements have always carried ("NULL" when it is not finite). Qt finds
// the 15 digits by a slow general method; a value whose shortest exact
// digits number 15 or fewer has those digits as its 15-digit rounding, so
// they are written here in Qt's decimal form (exponents -4 to 14). Every
// other value is left to Qt.
void appendNumber(QString &out, double value)
{
    if (!std::isfinite(value)) {
        out += QLatin1String("NULL");
        return;
    }
    if (value == 0) {
        out += u'0'; // Qt writes -0 without its sign too
        return;
    }
    // A whole number below 10^15 is its own digits (most prices and quantities).
    char text[32]; // "-d.dddddddddddddddde-308" at most
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
        const char *const end = std::to_chars(text, text + sizeof text, qint64(value)).ptr;
        out += QLatin1String(text, end - text);
        return;
    }
    const char *const end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
    const char *p = text;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    char digits[20];
    int count = 0;
    for (; p < end && *p != 'e'; ++p) {
        if (*p != '.' && count < int(sizeof digits))
            digits[count++] = *p;
    }
    int exponent = 0;
    if (p + 1 < end)
        std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exponent);
    if (count > 15 || exponent < -4 || exponent >= 15) {
        out += QString::number(value, 'g', 15);
        return;
    }
    const int point = exponent + 1; // digits before the decimal point
    if (negative)
        out += u'-';
    if (point <= 0) {
        out += QLatin1String("0.");
        for (int i = point; i < 0; ++i)
            out += u'0';
        out += QLatin1String(digits, count);
    } else if (point >= count) {
        out += QLatin1String(digits, count);
        for (int i = count; i < point; ++i)
            out += u'0';
    } else {
        out += QLatin1String(digits, point);
        out += u'.';
        out += QLatin1String(digits + point, count - point);
    }
}

} // namespace

QByteArray sessionCharset(const ConnectionParams &params)
{
    const QString n = params.charset.trimmed().toLower();
    if (n.isEmpty() || n == u"utf8" || n == u"utf8mb3")
        return "utf8mb4";
    return n.toLatin1();
}

Connection::Connection() = default;

Connection::Connection(ConnectionParams params) : m_params(std::move(params)) {}

Connection::~Connection()
{
    close();
}

void Connection::setParams(const ConnectionParams &params)
{
    m_params = params;
}

void Connection::connect()
{
    if (m_mysql)
        return;
    m_transactionLost = false;
    open();
}

void Connection::disconnect()
{
    m_transactionLost = false;
    close();
}

void Connection::open()
{
    MYSQL *m = mysql_init(nullptr);
    if (!m)
        throw Error(Error::NotConnected, QStringLiteral("Tidak cukup memori untuk koneksi database"));
    const unsigned int timeout = unsigned(std::max(1, m_params.connectTimeoutSeconds));
    mysql_optionsv(m, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    const QByteArray charset = sessionCharset(m_params);
    mysql_optionsv(m, MYSQL_SET_CHARSET_NAME, charset.constData());
    mysql_optionsv(m, MYSQL_INIT_COMMAND, kSessionSetup.constData());
    std::vector<QByteArray> variables;
    variables.reserve(m_sessionVariables.size());
    for (const auto &[name, value] : m_sessionVariables) {
        variables.push_back(variableStatement(name, value));
        mysql_optionsv(m, MYSQL_INIT_COMMAND, variables.back().constData());
    }

    const QByteArray host = m_params.host.toUtf8();
    const QByteArray user = m_params.user.toUtf8();
    const QByteArray password = m_params.password.toUtf8();
    const QByteArray database = m_params.database.toUtf8();
    const QByteArray socket = m_params.socket.toUtf8();
    const unsigned long flags = CLIENT_MULTI_STATEMENTS | CLIENT_MULTI_RESULTS;
    if (!mysql_real_connect(m, socket.isEmpty() ? host.constData() : "localhost", user.constData(),
                            password.constData(), database.isEmpty() ? nullptr : database.constData(),
                            unsigned(m_params.port), socket.isEmpty() ? nullptr : socket.constData(), flags)) {
        Error e(int(mysql_errno(m)), QString::fromUtf8(mysql_error(m)), QString::fromLatin1(mysql_sqlstate(m)));
        mysql_close(m);
        throw e;
    }
    m_mysql = m;
    noteStatus();
}

void Connection::setSessionVariable(const QString &name, const QString &value)
{
    if (!isVariableName(name))
        throw Error(Error::NotConnected, QStringLiteral("Nama variabel sesi tidak sah: ") + name);
    bool known = false;
    for (auto &[n, v] : m_sessionVariables) {
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            v = value;
            known = true;
        }
    }
    if (!known)
        m_sessionVariables.emplace_back(name, value);
    if (m_mysql)
        exec(QString::fromUtf8(variableStatement(name, value)));
}

QString Connection::sessionVariable(const QString &name) const
{
    for (const auto &[n, v] : m_sessionVariables) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    }
    return {};
}

void Connection::close()
{
    m_posted = false;
    if (m_mysql) {
        mysql_close(m_mysql);
        m_mysql = nullptr;
    }
    m_serverStatus = 0;
}

std::uint64_t Connection::threadId() const
{
    return m_mysql ? mysql_thread_id(m_mysql) : 0;
}

QString Connection::localAddress() const
{
    if (!m_mysql)
        return {};
    const my_socket fd = mysql_get_socket(m_mysql);
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    if (fd < 0 || getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return {};
    if (address.ss_family != AF_INET && address.ss_family != AF_INET6)
        return {};
    QHostAddress host(reinterpret_cast<const sockaddr *>(&address));
    bool isV4 = false;
    const quint32 v4 = host.toIPv4Address(&isV4); // an IPv4 address mapped into IPv6
    return isV4 ? QHostAddress(v4).toString() : host.toString();
}

void Connection::noteStatus()
{
    if (!m_mysql)
        return;
    unsigned int status = 0;
    if (mariadb_get_infov(m_mysql, MARIADB_CONNECTION_SERVER_STATUS, &status) == 0) {
        const bool was = inTransaction();
        m_serverStatus = status;
        if (!inTransaction())
            m_transactionOpener.clear();
        else if (!was)
            m_transactionOpener = m_currentStatement;
    }
}

bool Connection::inTransaction() const
{
    if (m_transactionLost)
        return true;
    if (!m_mysql)
        return false;
    return (m_serverStatus & SERVER_STATUS_IN_TRANS) || !(m_serverStatus & SERVER_STATUS_AUTOCOMMIT);
}

static Error transactionLostError(const QString &detail, const QString &sql = {})
{
    return Error(Error::TransactionLost,
                 QStringLiteral("Koneksi ke server database terputus di tengah transaksi. "
                                "Transaksi dibatalkan oleh server; simpan ulang data Anda.")
                     + (detail.isEmpty() ? QString() : QStringLiteral(" (") + detail + u')'),
                 QString(), sql);
}

void Connection::ping()
{
    finishPosted();
    if (m_transactionLost)
        throw transactionLostError({});
    if (!m_mysql) {
        open();
        return;
    }
    if (mysql_ping(m_mysql) == 0) {
        noteStatus();
        return;
    }
    const QString detail = QString::fromUtf8(mysql_error(m_mysql));
    const bool wasInTransaction = inTransaction();
    close();
    if (wasInTransaction) {
        m_transactionLost = true;
        throw transactionLostError(detail);
    }
    open();
}

void Connection::refuseOpenTransaction(const QString &refusal) const
{
    if (!inTransaction())
        return;
    qWarning().noquote() << "refused:" << refusal << "; a transaction is open, it began with:" << m_transactionOpener;
    throw Error::usage(refusal);
}

void Connection::begin()
{
    refuseOpenTransaction();
    exec(QStringLiteral("START TRANSACTION"));
}

void Connection::commit()
{
    const QString sql = QStringLiteral("COMMIT");
    // A posted statement's error is its own, never the commit's.
    finishPosted();
    if (m_transactionLost)
        throw transactionLostError({}, sql); // never sent: the server rolled the transaction back
    QString mark;
    m_commitText = sql;
    if (!m_commitMark.isEmpty() && inTransaction()) {
        mark = QUuid::createUuid().toString(QUuid::Id128);
        QString marking;
        if (!m_lastMark.isEmpty())
            marking = QStringLiteral("DELETE FROM %1 WHERE Tanda='%2';\n").arg(m_commitMark, m_lastMark);
        marking += QStringLiteral("INSERT INTO %1 (Tanda, Waktu) VALUES ('%2', NOW());\n").arg(m_commitMark, mark);
        m_commitText = marking + sql;
    }
    if (m_beforeCommit)
        m_beforeCommit();
    try {
        try {
            exec(m_commitText);
        } catch (const Error &e) {
            // A database without the marks' table commits as one without marks.
            if (mark.isEmpty() || e.code() != kNoSuchTable)
                throw;
            m_commitMark.clear();
            mark.clear();
            m_commitText = sql;
            exec(sql);
        }
    } catch (const Error &e) {
        if (!e.isConnectionLost())
            throw;
        // The COMMIT may have been carried out before the session dropped.
        // Either way the server holds no transaction of ours any more.
        m_transactionLost = false;
        close();
        const Error unknown(Error::CommitUnknown,
                            QStringLiteral("Koneksi ke server database terputus saat transaksi disimpan; belum dapat "
                                           "dipastikan apakah data sudah tersimpan. Periksa datanya sebelum menyimpan "
                                           "ulang."),
                            QString(), sql);
        if (mark.isEmpty())
            throw unknown;
        bool stored = false;
        try {
            stored = markStored(mark);
        } catch (const Error &) {
            throw unknown; // the server cannot be asked: the outcome stays unknown
        }
        if (!stored)
            throw transactionLostError({}, sql);
    }
    if (!mark.isEmpty())
        m_lastMark = mark;
}

bool Connection::markStored(const QString &mark)
{
    // A new session: what it sees is what the server kept.
    return exec(QStringLiteral("SELECT Tanda FROM %1 WHERE Tanda='%2'").arg(m_commitMark, mark)) > 0;
}

void Connection::commit(const std::function<bool()> &isStored)
{
    try {
        commit();
    } catch (const Error &e) {
        if (e.code() != Error::CommitUnknown)
            throw;
        bool stored = false;
        try {
            stored = isStored();
        } catch (const Error &) {
            throw e; // the server cannot be asked: the outcome stays unknown
        }
        if (!stored)
            throw transactionLostError({}, e.statement());
    }
}

void Connection::rollback()
{
    dropPosted();
    if (m_transactionLost) {
        recoverAfterRollback();
        return;
    }
    if (m_mysql)
        exec(QStringLiteral("ROLLBACK"));
}

bool Connection::isRollbackStatement(const QString &sql) const
{
    QString s = sql.trimmed();
    while (s.endsWith(u';'))
        s.chop(1);
    return s.trimmed().compare(u"rollback", Qt::CaseInsensitive) == 0;
}

void Connection::recoverAfterRollback()
{
    // The server rolled the lost session back when it dropped it; start afresh.
    m_transactionLost = false;
    close();
    open();
}

st_mysql *Connection::handle()
{
    return m_mysql;
}

void Connection::send(const QString &sql)
{
    if (m_posted) {
        if (isRollbackStatement(sql))
            dropPosted();
        else
            finishPosted();
    }
    if (m_transactionLost) {
        if (!isRollbackStatement(sql))
            throw transactionLostError({}, sql);
        recoverAfterRollback();
    }
    const QByteArray text = startStatement(sql);
    if (mysql_real_query(m_mysql, text.constData(), static_cast<unsigned long>(text.size())) != 0)
        raise(sql);
}

QByteArray Connection::startStatement(const QString &sql)
{
    if (!m_mysql)
        open();
    if (m_statementHook)
        m_statementHook(sql);
    m_currentStatement = sql;
    m_lastInsertId = 0;
    return sql.toUtf8();
}

void Connection::post(const QString &sql)
{
    finishPosted();
    if (m_transactionLost)
        throw transactionLostError({}, sql);
    const QByteArray text = startStatement(sql);
    if (mysql_send_query(m_mysql, text.constData(), static_cast<unsigned long>(text.size())) != 0)
        raise(sql);
    m_posted = true;
}

void Connection::finishPosted()
{
    if (!m_posted)
        return;
    m_posted = false;
    const QString sql = m_currentStatement;
    if (mysql_read_query_result(m_mysql) != 0)
        raise(sql);
    drainResults(sql);
    m_lastInsertId = 0;
}

void Connection::dropPosted()
{
    // What the statement did is about to be undone: its error (a failed
    // line the caller never heard of) goes with it. A session lost on the
    // way is noted by raise() as for any statement.
    try {
        finishPosted();
    } catch (const Error &) {
    }
}

void Connection::raise(const QString &sql)
{
    Error error(int(mysql_errno(m_mysql)), QString::fromUtf8(mysql_error(m_mysql)),
                QString::fromLatin1(mysql_sqlstate(m_mysql)), sql);
    if (error.isConnectionLost()) {
        const bool wasInTransaction = inTransaction();
        close();
        if (wasInTransaction) {
            m_transactionLost = true;
            throw transactionLostError(error.message(), sql);
        }
        throw error;
    }
    // Some errors (a deadlock) end the transaction on the server: read the
    // state again so that inTransaction() stays true to it.
    if (mysql_ping(m_mysql) == 0)
        noteStatus();
    throw error;
}

std::int64_t Connection::drainResults(const QString &sql)
{
    std::int64_t affected = 0;
    for (;;) {
        MYSQL_RES *result = mysql_store_result(m_mysql);
        if (result) {
            affected = std::int64_t(mysql_num_rows(result));
            mysql_free_result(result);
        } else if (mysql_field_count(m_mysql) != 0) {
            raise(sql);
        } else {
            affected = std::int64_t(mysql_affected_rows(m_mysql));
            if (const auto id = mysql_insert_id(m_mysql))
                m_lastInsertId = std::int64_t(id);
        }
        noteStatus();
        const int more = mysql_next_result(m_mysql);
        if (more < 0)
            break;
        if (more > 0)
            raise(sql);
    }
    return affected;
}

std::int64_t Connection::exec(const QString &sql)
{
    send(sql);
    return drainResults(sql);
}

QString Connection::escape(const QString &text) const
{
    // The server's escaping changes only these characters, whatever the
    // character set: a text without them (most codes, names and dates) is
    // its own escape.
    if (std::none_of(text.cbegin(), text.cend(), needsEscape))
        return text;
    return escapeAlways(text);
}

QString Connection::escapeAlways(const QString &text) const
{
    if (!m_mysql)
        return manualEscape(text);
    const QByteArray in = text.toUtf8();
    QByteArray out(in.size() * 2 + 1, Qt::Uninitialized);
    const unsigned long n = mysql_real_escape_string(m_mysql, out.data(), in.constData(),
                                                     static_cast<unsigned long>(in.size()));
    out.truncate(qsizetype(n));
    return QString::fromUtf8(out);
}

QString Connection::quote(const QString &text) const
{
    QString out;
    appendQuoted(out, text);
    return out;
}

void Connection::appendQuoted(QString &out, const QString &text) const
{
    out += u'\'';
    if (std::none_of(text.cbegin(), text.cend(), needsEscape))
        out += text;
    else
        out += escapeAlways(text);
    out += u'\'';
}

QString Connection::literal(const QVariant &value) const
{
    QString out;
    appendLiteral(out, value);
    return out;
}

void Connection::appendLiteral(QString &out, const QVariant &value) const
{
    // The kinds statements bind most, first (none of them is ever null).
    switch (value.typeId()) {
    case QMetaType::Double:
        appendNumber(out, *static_cast<const double *>(value.constData()));
        return;
    case QMetaType::QString:
        appendQuoted(out, *static_cast<const QString *>(value.constData()));
        return;
    case QMetaType::Int: {
        char text[16];
        const char *const end = std::to_chars(text, text + sizeof text, *static_cast<const int *>(value.constData())).ptr;
        out += QLatin1String(text, end - text);
        return;
    }
    default:
        break;
    }
    if (value.isNull()) {
        out += QLatin1String("NULL");
        return;
    }
    if (value.metaType() == QMetaType::fromType<Currency>()) {
        out += value.value<Currency>().toSql();
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        out += value.toBool() ? u'1' : u'0';
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        out += value.toString();
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        appendNumber(out, value.toDouble());
        return;
    case QMetaType::QDate:
        if (value.toDate().isValid())
            appendQuoted(out, value.toDate().toString(u"yyyy-MM-dd"));
        else
            out += QLatin1String("NULL");
        return;
    case QMetaType::QDateTime:
        if (value.toDateTime().isValid())
            appendQuoted(out, value.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"));
        else
            out += QLatin1String("NULL");
        return;
    case QMetaType::QTime:
        if (value.toTime().isValid())
            appendQuoted(out, value.toTime().toString(u"HH:mm:ss"));
        else
            out += QLatin1String("NULL");
        return;
    case QMetaType::QByteArray:
        out += QLatin1String("X'") + QString::fromLatin1(value.toByteArray().toHex()) + u'\'';
        return;
    default:
        appendQuoted(out, value.toString());
    }
}

} // namespace db
