#include "admin/BackupRestore.h"

#include "app/Secrets.h"
#include "platform/db/Query.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <zlib.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace admin {

namespace {

// An option-file value in double quotes.
QByteArray optionValue(const QString &value)
{
    QByteArray out = value.toUtf8();
    out.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + out + '"';
}

// The account's user and password in a file of mode 0600, removed when the
// object goes; the client reads it through --defaults-extra-file.
std::unique_ptr<QTemporaryFile> optionFile(const db::ConnectionParams &account)
{
    auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + u"/velmora-client-XXXXXX.cnf"_s);
    if (!file->open())
        throw BackupError(u"File sementara untuk program database tidak dapat dibuat: %1 ..!"_s.arg(file->errorString()));
    file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray text = "[client]\nuser=" + optionValue(account.user) + '\n';
    if (!account.password.isEmpty())
        text += "password=" + optionValue(account.password) + '\n';
    if (file->write(text) != text.size() || !file->flush())
        throw BackupError(u"File sementara untuk program database tidak dapat ditulis: %1 ..!"_s.arg(file->errorString()));
    return file;
}

// The arguments every run starts with: the option file (it must come first)
// and where the server is.
QStringList connectionArguments(const db::ConnectionParams &account, const QTemporaryFile &options)
{
    QStringList args{u"--defaults-extra-file=%1"_s.arg(options.fileName())};
    if (!account.socket.isEmpty())
        args << u"--protocol=socket"_s << u"--socket=%1"_s.arg(account.socket);
    else
        args << u"--protocol=tcp"_s << u"--host=%1"_s.arg(account.host) << u"--port=%1"_s.arg(account.port);
    return args;
}

QString toolMessage(QProcess &process)
{
    const QString text = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    if (!text.isEmpty())
        return text;
    if (process.error() != QProcess::UnknownError)
        return process.errorString();
    return u"kode keluar %1"_s.arg(process.exitCode());
}

bool failed(const QProcess &process)
{
    return process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0;
}

bool identifierByte(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

// The end of a user or host name starting at `i`: quoted with ` or ', or bare.
qsizetype nameEnd(const QByteArray &line, qsizetype i, bool host)
{
    if (i >= line.size())
        return -1;
    const char quote = line[i];
    if (quote == '`' || quote == '\'' || quote == '"') {
        for (qsizetype j = i + 1; j < line.size(); ++j) {
            if (line[j] == quote) {
                if (j + 1 < line.size() && line[j + 1] == quote) {
                    ++j;
                    continue;
                }
                return j + 1;
            }
        }
        return -1;
    }
    qsizetype j = i;
    while (j < line.size() && (identifierByte(line[j]) || line[j] == '.' || line[j] == '-' || line[j] == '%'
                               || (host && line[j] == ':')))
        ++j;
    return j > i ? j : -1;
}

QByteArray lineWithoutDefiners(QByteArray line)
{
    qsizetype from = 0;
    while ((from = line.indexOf("DEFINER", from)) >= 0) {
        qsizetype i = from + 7;
        if (from > 0 && identifierByte(line[from - 1])) {
            from = i;
            continue;
        }
        while (i < line.size() && line[i] == ' ')
            ++i;
        if (i >= line.size() || line[i] != '=') {
            from = i;
            continue;
        }
        ++i;
        while (i < line.size() && line[i] == ' ')
            ++i;
        qsizetype end = nameEnd(line, i, false);
        if (end < 0 || end >= line.size() || line[end] != '@') {
            // CURRENT_USER and the like name no one else.
            from = i;
            continue;
        }
        end = nameEnd(line, end + 1, true);
        if (end < 0) {
            from = i;
            continue;
        }
        line.remove(from, end - from);
    }
    return line;
}

} // namespace

db::ConnectionParams maintenanceAccount(const db::ConnectionParams &branch, const app::Secrets &secrets)
{
    db::ConnectionParams account = branch;
    if (!secrets.MaintenanceUser.isEmpty()) {
        account.user = secrets.MaintenanceUser;
        account.password = secrets.MaintenancePassword;
    }
    return account;
}

QString findClientTool(const QString &name, const QString &repairFolder)
{
    if (!repairFolder.isEmpty()) {
        const QFileInfo inFolder(QDir(repairFolder).filePath(name));
        if (inFolder.isFile() && inFolder.isExecutable())
            return inFolder.absoluteFilePath();
    }
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(name, {u"/usr/bin"_s, u"/usr/local/bin"_s, u"/usr/sbin"_s});
    if (found.isEmpty())
        throw BackupError(u"Program %1 tidak ditemukan di folder Repair maupun di PATH ..!"_s.arg(name));
    return found;
}

ToolRun backupDatabase(const db::ConnectionParams &account, const QString &file, const QString &repairFolder)
{
    ToolRun run;
    run.program = findClientTool(u"mariadb-dump"_s, repairFolder);
    const std::unique_ptr<QTemporaryFile> options = optionFile(account);
    // The dump goes to a file of its own beside the chosen one and takes the
    // chosen name only when it is whole: a failed backup leaves no file that
    // looks like one.
    QTemporaryFile written(QFileInfo(file).absolutePath() + u"/.velmora-backup-XXXXXX"_s);
    if (!written.open())
        throw BackupError(u"Error! Backup Gagal\nFile %1 tidak dapat dibuat: %2"_s.arg(file, written.errorString()));
    written.close();
    run.arguments = connectionArguments(account, *options);
    run.arguments << u"--routines"_s << u"--events"_s << u"--triggers"_s << u"--single-transaction"_s
                  << u"--result-file=%1"_s.arg(written.fileName()) << account.database;

    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    // The window keeps painting while the dump runs.
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop, &process](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart || process.state() == QProcess::NotRunning)
            loop.quit();
    });
    process.start(run.program, run.arguments);
    if (process.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (process.error() == QProcess::FailedToStart || failed(process))
        throw BackupError(u"Error! Backup Gagal\n%1"_s.arg(toolMessage(process)));
    if (QFile::exists(file) && !QFile::remove(file))
        throw BackupError(u"Error! Backup Gagal\nFile %1 tidak dapat ditimpa"_s.arg(file));
    if (!QFile::rename(written.fileName(), file))
        throw BackupError(u"Error! Backup Gagal\nFile %1 tidak dapat ditulis"_s.arg(file));
    written.setAutoRemove(false);
    return run;
}

QByteArray withoutDefiners(const QByteArray &line)
{
    // Rows are data: a text in them that looks like a clause stays.
    if (line.startsWith("INSERT INTO") || line.startsWith('(') || !line.contains("DEFINER"))
        return line;
    return lineWithoutDefiners(line);
}

db::ConnectionParams definerAccount(const db::ConnectionParams &branch, const app::Secrets &secrets)
{
    db::ConnectionParams account = branch;
    account.user = secrets.DefinerUser;
    account.password = secrets.DefinerPassword;
    return account;
}

QString restoreScratchDatabase(const QString &branch)
{
    return branch + u"_pulih"_s;
}

QString restoreOldDatabase(const QString &branch)
{
    return branch + u"_lama"_s;
}

namespace {

// The lines of a backup file, decompressed on the way when it is a zlib or
// gzip stream; never more than a few megabytes of it in memory.
class DumpReader {
public:
    explicit DumpReader(const QString &path) : m_file(path)
    {
        if (!m_file.open(QIODevice::ReadOnly))
            throw BackupError(u"File %1 tidak dapat dibaca: %2 ..!"_s.arg(path, m_file.errorString()));
        const QByteArray head = m_file.peek(2);
        const auto b0 = head.size() > 0 ? static_cast<unsigned char>(head[0]) : 0u;
        const auto b1 = head.size() > 1 ? static_cast<unsigned char>(head[1]) : 0u;
        m_compressed = (b0 == 0x1f && b1 == 0x8b) || ((b0 & 0x0f) == 8 && ((b0 << 8) | b1) % 31 == 0);
        if (m_compressed && inflateInit2(&m_zs, 15 + 32) != Z_OK)
            throw BackupError(u"File %1 tidak dapat didekompresi ..!"_s.arg(path));
    }
    ~DumpReader()
    {
        if (m_compressed)
            inflateEnd(&m_zs);
    }
    DumpReader(const DumpReader &) = delete;
    DumpReader &operator=(const DumpReader &) = delete;

    bool compressed() const { return m_compressed; }
    qint64 size() const { return m_file.size(); }
    qint64 consumed() const { return m_file.pos(); }

    // The next line without its line break; false after the last one.
    bool next(QByteArray &line)
    {
        for (;;) {
            const qsizetype end = m_buffer.indexOf('\n', m_pos);
            if (end >= 0) {
                line = m_buffer.mid(m_pos, end - m_pos);
                m_pos = end + 1;
                return true;
            }
            if (m_pos > 0) {
                m_buffer.remove(0, m_pos);
                m_pos = 0;
            }
            if (!fill()) {
                if (m_buffer.isEmpty())
                    return false;
                line = m_buffer;
                m_buffer.clear();
                return true;
            }
        }
    }

private:
    static constexpr qint64 kChunk = 1 << 20;

    bool fill()
    {
        if (!m_compressed) {
            const QByteArray chunk = m_file.read(kChunk);
            if (chunk.isEmpty())
                return false;
            m_buffer += chunk;
            return true;
        }
        if (m_ended)
            return false;
        char out[1 << 16];
        for (;;) {
            if (m_zs.avail_in == 0) {
                m_input = m_file.read(kChunk);
                if (m_input.isEmpty())
                    throw BackupError(u"File backup terpotong (data terkompresi tidak lengkap)"_s);
                m_zs.next_in = reinterpret_cast<Bytef *>(m_input.data());
                m_zs.avail_in = static_cast<uInt>(m_input.size());
            }
            m_zs.next_out = reinterpret_cast<Bytef *>(out);
            m_zs.avail_out = sizeof out;
            const int rc = inflate(&m_zs, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
                throw BackupError(u"File backup rusak (data terkompresi tidak terbaca)"_s);
            const auto produced = static_cast<qsizetype>(sizeof out - m_zs.avail_out);
            m_buffer.append(out, produced);
            if (rc == Z_STREAM_END) {
                m_ended = true;
                return true;
            }
            if (produced > 0)
                return true;
        }
    }

    QFile m_file;
    bool m_compressed = false;
    bool m_ended = false;
    z_stream m_zs{};
    QByteArray m_input;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
};

bool isDumpHeader(const QByteArray &line)
{
    return line.startsWith("-- MariaDB dump") || line.startsWith("-- MySQL dump");
}

bool isCompletionLine(const QByteArray &line)
{
    return line.startsWith("-- Dump completed");
}

// Refuses, before anything is touched, a file that is not a whole dump: it
// starts with the dump program's heading and ends with its closing line.
// A plain file is read at both ends only; a compressed one through.
void checkWholeDump(const QString &path)
{
    QString missing;
    {
        DumpReader reader(path);
        QByteArray line, last;
        bool header = false;
        for (int n = 0; n < 5 && reader.next(line); ++n)
            header = header || isDumpHeader(line);
        if (!header) {
            missing = reader.size() == 0 ? u"file kosong"_s : u"bukan file hasil Back Up"_s;
        } else if (reader.compressed()) {
            while (reader.next(line))
                if (!line.trimmed().isEmpty())
                    last = line;
            if (!isCompletionLine(last))
                missing = u"baris penutup backup tidak ada, file terpotong"_s;
        }
    }
    if (missing.isEmpty() && !DumpReader(path).compressed()) {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            throw BackupError(u"File %1 tidak dapat dibaca: %2 ..!"_s.arg(path, in.errorString()));
        in.seek(std::max<qint64>(0, in.size() - 4096));
        const QList<QByteArray> lines = in.readAll().split('\n');
        QByteArray last;
        for (const QByteArray &line : lines)
            if (!line.trimmed().isEmpty())
                last = line;
        if (!isCompletionLine(last))
            missing = u"baris penutup backup tidak ada, file terpotong"_s;
    }
    if (!missing.isEmpty())
        throw QString(missing);
}

// A client program run whose standard input the caller writes.
class ClientRun {
public:
    ClientRun(const db::ConnectionParams &account, const QString &database, const QString &repairFolder)
        : m_options(optionFile(account))
    {
        QStringList args = connectionArguments(account, *m_options);
        args << u"--batch"_s << u"--default-character-set=utf8mb4"_s << u"--database=%1"_s.arg(database);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(findClientTool(u"mariadb"_s, repairFolder), args);
        if (!m_process.waitForStarted(-1))
            throw BackupError(toolMessage(m_process));
    }
    ~ClientRun() { kill(); }
    ClientRun(const ClientRun &) = delete;
    ClientRun &operator=(const ClientRun &) = delete;

    // Hands text over; waits while much of it is still pending, so that the
    // program's memory stays small. Throws when the client has stopped.
    void write(const QByteArray &text)
    {
        if (m_process.state() != QProcess::Running)
            fail();
        m_process.write(text);
        while (m_process.bytesToWrite() > (4 << 20)) {
            if (!m_process.waitForBytesWritten(-1) && m_process.state() != QProcess::Running)
                fail();
        }
    }

    void finish()
    {
        m_process.closeWriteChannel();
        while (m_process.state() != QProcess::NotRunning)
            m_process.waitForFinished(-1);
        if (failed(m_process))
            fail();
    }

    void kill()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(-1);
        }
    }

private:
    [[noreturn]] void fail()
    {
        m_process.waitForFinished(-1);
        throw BackupError(toolMessage(m_process));
    }

    std::unique_ptr<QTemporaryFile> m_options;
    QProcess m_process;
};

// Runs a whole script with the client; throws BackupError with its message.
void runScript(const db::ConnectionParams &account, const QString &database, const QString &repairFolder,
               const QByteArray &script)
{
    ClientRun run(account, database, repairFolder);
    run.write(script);
    run.finish();
}

QString ident(const QString &name)
{
    return u'`' + QString(name).replace(u'`', u"``"_s) + u'`';
}

QStringList column(db::Connection &c, const QString &sql, const QString &database)
{
    db::Query q(c, sql);
    q.bind(u"d"_s, database);
    q.open();
    QStringList out;
    for (int r = 0; r < q.recordCount(); ++r)
        out << q.cell(r, 0).toString();
    return out;
}

QStringList baseTables(db::Connection &c, const QString &database)
{
    return column(c,
                  u"SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = :d "
                  "AND TABLE_TYPE = 'BASE TABLE' ORDER BY TABLE_NAME"_s,
                  database);
}

bool databaseExists(db::Connection &c, const QString &database)
{
    return !column(c, u"SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = :d"_s, database)
                .isEmpty();
}

// The routines, triggers, events and views of a database: each as a
// statement that creates it again (its definer dropped) and one that
// drops it.
struct Objects {
    QByteArray create; // a client script
    QStringList drop;  // statements
    QStringList routines;
};

Objects objectsOf(db::Connection &c, const QString &database)
{
    Objects out;
    out.create = "SET NAMES utf8mb4;\n";
    const QString db = ident(database);
    const auto add = [&out](const QString &sqlMode, const QString &timeZone, const QString &text) {
        out.create += "SET SESSION sql_mode = '" + sqlMode.toUtf8() + "';\n";
        if (!timeZone.isEmpty())
            out.create += "SET SESSION time_zone = '" + timeZone.toUtf8() + "';\n";
        out.create += "DELIMITER ;;\n" + withoutDefiners(text.toUtf8()) + "\n;;\nDELIMITER ;\n";
    };
    db::Query routines(c, u"SELECT ROUTINE_TYPE, ROUTINE_NAME FROM information_schema.ROUTINES "
                          "WHERE ROUTINE_SCHEMA = :d ORDER BY ROUTINE_NAME"_s);
    routines.bind(u"d"_s, database);
    routines.open();
    for (int r = 0; r < routines.recordCount(); ++r) {
        const QString type = routines.cell(r, 0).toString(), name = db + u'.' + ident(routines.cell(r, 1).toString());
        db::Query show(c, u"SHOW CREATE %1 %2"_s.arg(type, name));
        show.open();
        if (show.isEmpty() || show.cell(0, 2).isNull())
            throw BackupError(u"Isi routine %1 tidak dapat dibaca"_s.arg(name));
        add(show.cell(0, 1).toString(), {}, show.cell(0, 2).toString());
        out.drop << u"DROP %1 %2"_s.arg(type, name);
        out.routines << routines.cell(r, 1).toString();
    }
    // Which column of SHOW CREATE holds the sql_mode, the time zone and the
    // statement (-1: none). Triggers of one table and moment in their order.
    struct Kind {
        const char *word;
        QString names;
        int sqlMode, timeZone, text;
    };
    const Kind kinds[] = {
        {"TRIGGER",
         u"SELECT TRIGGER_NAME FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = :d "
         "ORDER BY EVENT_OBJECT_TABLE, ACTION_TIMING, EVENT_MANIPULATION, ACTION_ORDER"_s,
         1, -1, 2},
        {"EVENT", u"SELECT EVENT_NAME FROM information_schema.EVENTS WHERE EVENT_SCHEMA = :d ORDER BY EVENT_NAME"_s, 1, 2,
         3},
        {"VIEW", u"SELECT TABLE_NAME FROM information_schema.VIEWS WHERE TABLE_SCHEMA = :d ORDER BY TABLE_NAME"_s, -1, -1,
         1},
    };
    for (const Kind &k : kinds) {
        for (const QString &name : column(c, k.names, database)) {
            const QString object = u"%1 %2.%3"_s.arg(QLatin1String(k.word), db, ident(name));
            db::Query show(c, u"SHOW CREATE "_s + object);
            show.open();
            add(k.sqlMode < 0 ? u"NO_ENGINE_SUBSTITUTION"_s : show.cell(0, k.sqlMode).toString(),
                k.timeZone < 0 ? QString() : show.cell(0, k.timeZone).toString(), show.cell(0, k.text).toString());
            out.drop << u"DROP "_s + object;
        }
    }
    return out;
}

void dropAll(db::Connection &c, const QStringList &statements)
{
    for (const QString &sql : statements)
        c.exec(sql);
}

// One RENAME TABLE: every table of `from` into `to`, and every table of
// `in` into `from`. The server does it all or nothing.
void swapTables(db::Connection &c, const QString &from, const QStringList &fromTables, const QString &to,
                const QString &in, const QStringList &inTables)
{
    QStringList parts;
    for (const QString &t : fromTables)
        parts << u"%1.%2 TO %3.%2"_s.arg(ident(from), ident(t), ident(to));
    for (const QString &t : inTables)
        parts << u"%1.%2 TO %3.%2"_s.arg(ident(in), ident(t), ident(from));
    if (!parts.isEmpty())
        c.exec(u"RENAME TABLE "_s + parts.join(u", "_s));
}

// What a dump holds, sorted into the part the maintenance account loads
// (tables and rows) and the part the definer creates (routines, triggers,
// events, views), by the dump program's section headings.
class DumpSplitter {
public:
    enum class To { Both, Tables, Objects, Nowhere };

    // Where `line` goes; throws a refusal text for a statement that would
    // reach beyond the database it is run in.
    To route(const QByteArray &line)
    {
        if (line.startsWith("-- ")) {
            if (line.startsWith("-- Table structure for table") || line.startsWith("-- Dumping data for table"))
                m_section = Section::Tables;
            else if (line.startsWith("-- Temporary table structure for view"))
                m_section = Section::StandIn;
            else if (line.startsWith("-- Dumping events for database") || line.startsWith("-- Dumping routines for database")
                     || line.startsWith("-- Final view structure for view"))
                m_section = Section::Objects;
        }
        const bool start = m_atStart;
        const QByteArray trimmed = line.trimmed();
        // The client's sandbox command, first line of a newer dump: no statement.
        if (start && trimmed.startsWith("/*M!999999\\- enable the sandbox mode"))
            return To::Both;
        // Between statements a blank line or a comment goes nowhere; inside
        // one (a routine's body) it is part of it.
        if (start && (trimmed.isEmpty() || trimmed.startsWith("--")))
            return To::Nowhere;
        if (trimmed.isEmpty())
            return m_inBlock ? To::Objects : m_section == Section::Tables ? To::Tables : m_section == Section::Objects ? To::Objects : To::Nowhere;
        m_atStart = trimmed.endsWith(m_inBlock ? ";;" : ";");
        if (start)
            checkStatement(trimmed);

        if (trimmed.startsWith("DELIMITER")) {
            m_inBlock = trimmed != "DELIMITER ;";
            m_atStart = true;
            return m_section == Section::StandIn ? To::Nowhere : To::Objects;
        }
        if (m_inBlock) {
            // The dump's drops: what they would drop is gone by then.
            if (start && (trimmed.startsWith("/*!50003 DROP") || trimmed.startsWith("/*!50106 DROP")))
                return To::Nowhere;
            return To::Objects;
        }
        if (start && (trimmed.startsWith("/*!50003 SET") || trimmed.startsWith("/*!50106 SET")
                      || trimmed.startsWith("/*!50001 SET")))
            return m_section == Section::StandIn ? To::Nowhere : To::Both;
        switch (m_section) {
        case Section::Header:
            return To::Both;
        case Section::Tables:
            if (start && trimmed.startsWith("CREATE TABLE")) {
                const qsizetype a = trimmed.indexOf('`'), b = trimmed.indexOf('`', a + 1);
                if (a > 0 && b > a)
                    tables << QString::fromUtf8(trimmed.mid(a + 1, b - a - 1));
            }
            return To::Tables;
        case Section::StandIn:
            return To::Nowhere;
        case Section::Objects:
            if (m_inDrop || (start && (trimmed.startsWith("/*!50003 DROP") || trimmed.startsWith("/*!50106 DROP")
                                        || trimmed.startsWith("/*!50001 DROP")))) {
                m_inDrop = !m_atStart;
                return To::Nowhere;
            }
            return To::Objects;
        }
        return To::Nowhere;
    }

    // A routine a line of the objects part creates.
    void noteRoutine(const QByteArray &line)
    {
        static const QRegularExpression create(uR"(^(?:/\*!\d+ )?CREATE\b.*?\b(?:FUNCTION|PROCEDURE)\s+`([^`]+)`)"_s);
        const auto m = create.match(QString::fromUtf8(line.left(400)));
        if (m.hasMatch())
            routines << m.captured(1);
    }

    QStringList tables, routines;

private:
    enum class Section { Header, Tables, StandIn, Objects };

    static void checkStatement(const QByteArray &s)
    {
        const QByteArray upper = s.left(40).toUpper();
        static const char *const refused[] = {"USE ",       "USE`",   "CREATE DATABASE", "DROP DATABASE",
                                              "/*!40000 DROP DATABASE", "/*!40000 CREATE DATABASE",
                                              "SOURCE",     "SYSTEM", "CONNECT",         "\\"};
        for (const char *word : refused)
            if (upper.startsWith(word))
                throw QString(u"perintah di luar database: %1"_s.arg(QString::fromUtf8(s.left(60))));
    }

    Section m_section = Section::Header;
    bool m_atStart = true;
    bool m_inBlock = false;
    bool m_inDrop = false;
};

// What a branch holds at least, whatever its age.
const QStringList kCoreTables{u"tb_basisdata"_s, u"tm_barang"_s, u"tm_setupall"_s, u"tuser"_s, u"tuserlevel"_s};
const QStringList kCoreRoutines{u"BuatNo"_s, u"stk_Catat"_s};

QString missingFrom(const QStringList &have, const QStringList &want)
{
    QSet<QString> lower;
    for (const QString &n : have)
        lower.insert(n.toLower());
    QStringList missing;
    for (const QString &n : want)
        if (!lower.contains(n.toLower()))
            missing << n;
    missing.removeDuplicates();
    return missing.join(u", "_s);
}

} // namespace

void restoreDatabase(const RestoreAccounts &accounts, const QString &file, const QString &repairFolder,
                     const std::function<bool(int percent)> &progress)
{
    using Outcome = RestoreError::Outcome;
    const QString branch = accounts.maintenance.database;
    const QString scratch = restoreScratchDatabase(branch), old = restoreOldDatabase(branch);
    const QString untouched = u"Database %1 tidak diubah ..!"_s.arg(branch);
    const auto refuse = [&](const QString &why) {
        return RestoreError(Outcome::Refused, u"File %1 bukan backup lengkap database dari program ini (%2). %3"_s.arg(
                                                  QFileInfo(file).fileName(), why, untouched));
    };
    const auto rolledBack = [&](const QString &why) {
        return RestoreError(Outcome::RolledBack,
                            u"Restore Database gagal: %1\nDatabase %2 tetap seperti sebelum restore ..!"_s.arg(why, branch));
    };
    if (accounts.definer.user.isEmpty())
        throw RestoreError(Outcome::Refused, u"Akun pemilik routine (DefinerUser) tidak ada di file secrets; "
                                             "jalankan scripts/db setup. %1"_s.arg(untouched));

    // 1. The file: a whole dump, or nothing happens.
    try {
        checkWholeDump(file);
    } catch (const QString &why) {
        throw refuse(why);
    } catch (const BackupError &e) {
        throw refuse(e.message());
    }

    db::ConnectionParams params = accounts.maintenance;
    params.charset = u"utf8mb4"_s;
    std::unique_ptr<db::Connection> c;
    QStringList wantTables = kCoreTables, wantRoutines = kCoreRoutines;
    try {
        c = std::make_unique<db::Connection>(params);
        c->exec(u"SET SESSION lock_wait_timeout = 30"_s);
        if (databaseExists(*c, old) && !baseTables(*c, old).isEmpty())
            throw BackupError(u"Database %1 masih berisi tabel dari restore sebelumnya; periksa lalu hapus dulu"_s.arg(old));
        wantTables += baseTables(*c, branch);
        wantRoutines += column(*c, u"SELECT ROUTINE_NAME FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = :d"_s,
                               branch);
        c->exec(u"DROP DATABASE IF EXISTS %1"_s.arg(ident(scratch)));
        c->exec(u"CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"_s.arg(ident(scratch)));
    } catch (const platform::Error &e) {
        throw rolledBack(e.message());
    }
    const auto dropScratch = [&] {
        try {
            c->exec(u"DROP DATABASE IF EXISTS %1"_s.arg(ident(scratch)));
        } catch (const platform::Error &) {
            // Left for the next restore, which drops it first.
        }
    };

    // 2. Its tables and rows into the scratch database, its objects aside.
    DumpSplitter split;
    QByteArray objects;
    try {
        DumpReader reader(file);
        ClientRun tables(accounts.maintenance, scratch, repairFolder);
        QByteArray line, pending;
        int shown = -1;
        while (reader.next(line)) {
            switch (split.route(line)) {
            case DumpSplitter::To::Both:
                pending += line + '\n';
                objects += line + '\n';
                break;
            case DumpSplitter::To::Tables:
                pending += line + '\n';
                break;
            case DumpSplitter::To::Objects:
                objects += withoutDefiners(line) + '\n';
                split.noteRoutine(line);
                break;
            case DumpSplitter::To::Nowhere:
                break;
            }
            if (pending.size() >= (1 << 20)) {
                tables.write(pending);
                pending.clear();
                const int percent = reader.size() > 0 ? static_cast<int>(reader.consumed() * 95 / reader.size()) : 95;
                if (percent != shown && progress) {
                    shown = percent;
                    if (!progress(percent)) {
                        tables.kill();
                        dropScratch();
                        throw RestoreError(Outcome::Cancelled, u"Restore dibatalkan. %1"_s.arg(untouched));
                    }
                }
            }
        }
        tables.write(pending);
        tables.finish();
    } catch (const QString &why) {
        dropScratch();
        throw refuse(why);
    } catch (const RestoreError &) {
        throw;
    } catch (const BackupError &e) {
        dropScratch();
        throw rolledBack(e.message());
    }
    const QString lacking = missingFrom(split.tables, wantTables);
    const QString lackingRoutines = missingFrom(split.routines, wantRoutines);
    if (!lacking.isEmpty() || !lackingRoutines.isEmpty()) {
        dropScratch();
        throw refuse(lacking.isEmpty() ? u"routine tidak ada: %1"_s.arg(lackingRoutines)
                                       : u"tabel tidak ada: %1"_s.arg(lacking));
    }
    if (progress && !progress(96)) {
        dropScratch();
        throw RestoreError(Outcome::Cancelled, u"Restore dibatalkan. %1"_s.arg(untouched));
    }

    // 3. The swap. The branch's objects are kept as text to put back.
    Objects before;
    QStringList oldTables, newTables;
    try {
        before = objectsOf(*c, branch);
        oldTables = baseTables(*c, branch);
        newTables = baseTables(*c, scratch);
        c->exec(u"CREATE DATABASE IF NOT EXISTS %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"_s.arg(ident(old)));
    } catch (const platform::Error &e) {
        dropScratch();
        throw rolledBack(e.message());
    }
    const auto putBack = [&](const QString &why, bool tablesSwapped) {
        try {
            dropAll(*c, objectsOf(*c, branch).drop);
            if (tablesSwapped)
                swapTables(*c, branch, newTables, scratch, old, oldTables);
            runScript(accounts.definer, branch, repairFolder, before.create);
        } catch (const platform::Error &e) {
            return RestoreError(Outcome::Broken,
                                u"Restore Database gagal: %1\nDatabase %2 juga tidak dapat dikembalikan (%3); tabel "
                                "lamanya ada di database %4, routine lamanya tidak ..!"_s.arg(why, branch, e.message(), old));
        }
        dropScratch();
        try {
            c->exec(u"DROP DATABASE IF EXISTS %1"_s.arg(ident(old)));
        } catch (const platform::Error &) {
        }
        return rolledBack(why);
    };
    try {
        // A table with triggers cannot move to another database.
        dropAll(*c, before.drop.filter(u"DROP TRIGGER "_s));
        swapTables(*c, branch, oldTables, old, scratch, newTables);
    } catch (const platform::Error &e) {
        throw putBack(e.message(), false);
    }
    try {
        dropAll(*c, before.drop.filter(QRegularExpression(u"^DROP (PROCEDURE|FUNCTION|EVENT|VIEW) "_s)));
        runScript(accounts.definer, branch, repairFolder, objects);
    } catch (const platform::Error &e) {
        throw putBack(e.message(), true);
    }
    for (const QString &gone : {old, scratch}) {
        try {
            c->exec(u"DROP DATABASE IF EXISTS %1"_s.arg(ident(gone)));
        } catch (const platform::Error &) {
            // The branch is whole; an empty database beside it is dropped next time.
        }
    }
    if (progress)
        progress(100);
}

} // namespace admin
