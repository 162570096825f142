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

QByteArray lineWithoutDefiners(QByteArray line, const QByteArray &definer)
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
        line.replace(from, end - from, definer);
        from += definer.size();
    }
    return line;
}

} // namespace

db::ConnectionParams maintenanceAccount(const db::ConnectionParams &branch, const app::Secrets &secrets)
{
    db::ConnectionParams account = branch;
    account.user = secrets.MaintenanceUser.isEmpty() ? u"velmora_maint"_s : secrets.MaintenanceUser;
    account.password = secrets.MaintenancePassword;
    return account;
}

db::ConnectionParams loadAccount(const db::ConnectionParams &maintenance)
{
    db::ConnectionParams account = maintenance;
    account.user += u"_pulih"_s;
    return account;
}

db::ConnectionParams objectsAccount(const db::ConnectionParams &maintenance)
{
    db::ConnectionParams account = maintenance;
    account.user += u"_objek"_s;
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

QByteArray withoutDefiners(const QByteArray &line, const QByteArray &definer)
{
    // Rows are data: a text in them that looks like a clause stays.
    if (line.startsWith("INSERT INTO") || line.startsWith('(') || !line.contains("DEFINER"))
        return line;
    return lineWithoutDefiners(line, definer);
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

// The completion record a backup writes after the dump program's closing
// line: where the dump came from and what each table held, as the server
// counted and summed it while the dump was read.
constexpr char kRecordPrefix[] = "-- Velmora ";
constexpr char kRecordEnd[] = "-- Velmora backup complete";

struct TableRecord {
    QString name;
    qint64 rows = 0;
    QString checksum;
};

struct BackupRecord {
    bool present = false;
    QString database;
    QString company;
    QList<TableRecord> tables;
};

QByteArray recordText(const BackupRecord &r)
{
    QByteArray out = "\n";
    out += kRecordPrefix + QByteArray("database `") + r.database.toUtf8() + "`\n";
    out += kRecordPrefix + QByteArray("company ") + r.company.toUtf8().toHex() + '\n';
    for (const TableRecord &t : r.tables)
        out += kRecordPrefix + QByteArray("table `") + t.name.toUtf8() + "` rows " + QByteArray::number(t.rows)
               + " checksum " + t.checksum.toUtf8() + '\n';
    out += kRecordEnd + QByteArray(" (") + QByteArray::number(r.tables.size()) + " tables)\n";
    return out;
}

// Reads one line of the record into `r`; false when it is none.
bool readRecordLine(const QByteArray &line, BackupRecord &r)
{
    static const QRegularExpression database(uR"(^-- Velmora database `([A-Za-z0-9_]+)`$)"_s);
    static const QRegularExpression company(uR"(^-- Velmora company ?([0-9a-f]*)$)"_s);
    static const QRegularExpression table(uR"(^-- Velmora table `([^`]+)` rows (\d+) checksum (\d+|NULL)$)"_s);
    static const QRegularExpression end(uR"(^-- Velmora backup complete \((\d+) tables\)$)"_s);
    const QString text = QString::fromUtf8(line.trimmed());
    if (const auto m = database.match(text); m.hasMatch()) {
        r.database = m.captured(1);
    } else if (const auto m = company.match(text); m.hasMatch()) {
        r.company = QString::fromUtf8(QByteArray::fromHex(m.captured(1).toLatin1()));
    } else if (const auto m = table.match(text); m.hasMatch()) {
        r.tables << TableRecord{m.captured(1), m.captured(2).toLongLong(), m.captured(3)};
    } else if (const auto m = end.match(text); m.hasMatch()) {
        r.present = !r.database.isEmpty() && m.captured(1).toLongLong() == r.tables.size();
    } else {
        return false;
    }
    return true;
}

// What a statement of a dump is, by its first words as the server reads them.
enum class Kind { Set, Table, Rows, Object, ObjectDrop, StandIn };

// The statements mariadb-dump writes for a database with its routines,
// events and triggers, each as the server reads it (comments gone, the
// dump's versioned comments opened, text literals emptied). Anything else
// is not a backup of this program.
struct StatementForm {
    QRegularExpression pattern;
    Kind kind;
};

const std::vector<StatementForm> &statementForms()
{
    static const auto ci = QRegularExpression::CaseInsensitiveOption;
    static const QString name = u"`[^`]+`"_s, definer = u"(?:DEFINER\\s*=\\s*\\S+\\s+)?"_s;
    static const std::vector<StatementForm> forms{
        {QRegularExpression(u"^SET\\s"_s, ci), Kind::Set},
        {QRegularExpression(u"^DROP\\s+TABLE\\s+IF\\s+EXISTS\\s+%1$"_s.arg(name), ci), Kind::Table},
        {QRegularExpression(u"^CREATE\\s+TABLE\\s+%1\\s*\\("_s.arg(name), ci), Kind::Table},
        {QRegularExpression(u"^LOCK\\s+TABLES\\s+%1\\s+WRITE$"_s.arg(name), ci), Kind::Rows},
        {QRegularExpression(u"^UNLOCK\\s+TABLES$"_s, ci), Kind::Rows},
        {QRegularExpression(u"^ALTER\\s+TABLE\\s+%1\\s+(?:DISABLE|ENABLE)\\s+KEYS$"_s.arg(name), ci), Kind::Rows},
        {QRegularExpression(u"^INSERT\\s+INTO\\s+%1\\s+VALUES\\s*\\("_s.arg(name), ci), Kind::Rows},
        {QRegularExpression(u"^DROP\\s+(?:VIEW|FUNCTION|PROCEDURE|EVENT|TRIGGER)\\s+IF\\s+EXISTS\\s+%1$"_s.arg(name), ci),
         Kind::ObjectDrop},
        {QRegularExpression(u"^CREATE\\s+VIEW\\s+%1\\s+AS\\s"_s.arg(name), ci), Kind::StandIn},
        {QRegularExpression(u"^CREATE\\s+ALGORITHM\\s*=\\s*\\w+\\s+%2(?:SQL\\s+SECURITY\\s+\\w+\\s+)?VIEW\\s+%1\\s+AS\\s"_s
                                .arg(name, definer),
                            ci),
         Kind::Object},
        {QRegularExpression(u"^CREATE\\s+%2(?:FUNCTION|PROCEDURE)\\s+(?:%1|\\w+)\\s*\\("_s.arg(name, definer), ci),
         Kind::Object},
        {QRegularExpression(u"^CREATE\\s+%1TRIGGER\\s+(?:`[^`]+`|\\w+)\\s+(?:BEFORE|AFTER)\\s"_s.arg(definer), ci),
         Kind::Object},
        {QRegularExpression(u"^CREATE\\s+%2EVENT\\s+(?:%1|\\w+)\\s+ON\\s+SCHEDULE\\s"_s.arg(name, definer), ci),
         Kind::Object},
    };
    return forms;
}

// The session settings a dump sets, and to what: a literal, a variable, a
// character set's name.
bool isDumpSetting(const QString &code)
{
    static const QSet<QString> names{u"character_set_client"_s, u"character_set_results"_s, u"collation_connection"_s,
                                     u"time_zone"_s,           u"unique_checks"_s,         u"foreign_key_checks"_s,
                                     u"sql_mode"_s,            u"sql_notes"_s,             u"note_verbosity"_s};
    static const QRegularExpression names_(uR"(^NAMES\s+\w+(\s+COLLATE\s+\w+)?$)"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression assignment(uR"(^(@?@?)(?:SESSION\.)?(\w+)\s*=\s*(@@\w+|@\w+|''|\w+)$)"_s,
                                               QRegularExpression::CaseInsensitiveOption);
    for (const QString &part : code.mid(4).split(u',')) {
        const QString p = part.trimmed();
        if (names_.match(p).hasMatch())
            continue;
        const auto m = assignment.match(p);
        if (!m.hasMatch())
            return false;
        // A user variable (@saved_sql_mode) or a setting of this session.
        if (m.captured(1) != u"@"_s && !names.contains(m.captured(2).toLower()))
            return false;
    }
    return true;
}

// A statement as the client sends it, read with the client's rules for
// quotes, comments and the delimiter.
struct Statement {
    QByteArray text;      // as in the file, without its delimiter
    QByteArray code;      // as the server reads it: see statementForms
    QByteArray delimiter; // ";" or ";;"
};

// The refusal of a file: why it is not a backup of this program.
struct NotADump {
    QString why;
};

// Reads a dump statement by statement. Between statements: comment lines
// (the dump's section headings, its closing line and the completion record)
// and the client's DELIMITER lines.
class StatementReader {
public:
    explicit StatementReader(DumpReader &reader) : m_reader(reader) {}

    enum class Item { Statement, Comment, End };

    Item next(Statement &s, QByteArray &comment)
    {
        QByteArray line;
        for (;;) {
            if (!m_rest.isEmpty()) {
                line = std::exchange(m_rest, {});
            } else if (!m_reader.next(line)) {
                return Item::End;
            }
            ++m_lines;
            const QByteArray trimmed = line.trimmed();
            if (m_lines == 1 && trimmed.startsWith("/*M!999999\\- enable the sandbox mode")) {
                sandbox = line;
                continue;
            }
            if (trimmed.isEmpty())
                continue;
            if (trimmed.startsWith("--") || trimmed.startsWith('#')) {
                comment = trimmed;
                return Item::Comment;
            }
            if (trimmed.left(10).toUpper() == "DELIMITER ") {
                const QByteArray d = trimmed.mid(10).trimmed();
                if (d != ";" && d != ";;")
                    throw NotADump{u"DELIMITER %1"_s.arg(QString::fromUtf8(d.left(20)))};
                m_delimiter = d;
                continue;
            }
            s = Statement{{}, {}, m_delimiter};
            if (readStatement(line, s))
                return Item::Statement;
            throw NotADump{u"baris penutup backup tidak ada, file terpotong"_s};
        }
    }

    QByteArray sandbox;

private:
    enum class State { Code, Single, Double, Backtick, Comment, LineComment };

    // Reads from `line` on until the delimiter; the rest of its line waits
    // for the next call.
    bool readStatement(QByteArray line, Statement &s)
    {
        State state = State::Code;
        bool versioned = false;
        for (;;) {
            const qsizetype n = line.size();
            for (qsizetype i = 0; i < n; ++i) {
                const char ch = line[i];
                const char after = i + 1 < n ? line[i + 1] : '\0';
                switch (state) {
                case State::Code:
                    if (line.mid(i, m_delimiter.size()) == m_delimiter) {
                        s.text += line.left(i);
                        m_rest = line.mid(i + m_delimiter.size());
                        if (m_rest.trimmed().isEmpty())
                            m_rest.clear();
                        else
                            --m_lines;
                        s.code = s.code.simplified();
                        return true;
                    }
                    if (ch == '\'') {
                        state = State::Single;
                    } else if (ch == '"') {
                        state = State::Double;
                    } else if (ch == '`') {
                        state = State::Backtick;
                        s.code += ch;
                    } else if (ch == '\\') {
                        // The client's own commands (\! and the like): never in a dump.
                        throw NotADump{u"perintah program database: %1"_s.arg(QString::fromUtf8(line.mid(i, 20)))};
                    } else if (ch == '/' && after == '*') {
                        const qsizetype open = i;
                        i += 2;
                        if (i < n && (line[i] == '!' || (line[i] == 'M' && i + 1 < n && line[i + 1] == '!'))) {
                            i += line[i] == 'M' ? 2 : 1;
                            while (i < n && line[i] >= '0' && line[i] <= '9')
                                ++i;
                            --i;
                            if (versioned)
                                throw NotADump{u"komentar bersarang: %1"_s.arg(QString::fromUtf8(line.mid(open, 20)))};
                            versioned = true;
                            s.code += ' ';
                        } else {
                            --i;
                            state = State::Comment;
                        }
                    } else if (ch == '*' && after == '/' && versioned) {
                        versioned = false;
                        ++i;
                        s.code += ' ';
                    } else if (ch == '#' || (ch == '-' && after == '-' && (i + 2 >= n || line[i + 2] == ' ' || line[i + 2] == '\t'))) {
                        state = State::LineComment;
                    } else {
                        s.code += ch;
                    }
                    break;
                case State::Single:
                case State::Double:
                    if (ch == '\\') {
                        ++i;
                    } else if (ch == (state == State::Single ? '\'' : '"')) {
                        if (after == ch) {
                            ++i;
                        } else {
                            state = State::Code;
                            s.code += "''";
                        }
                    }
                    break;
                case State::Backtick:
                    s.code += ch;
                    if (ch == '`') {
                        if (after == '`') {
                            s.code += after;
                            ++i;
                        } else {
                            state = State::Code;
                        }
                    }
                    break;
                case State::Comment:
                    if (ch == '*' && after == '/') {
                        ++i;
                        state = State::Code;
                        s.code += ' ';
                    }
                    break;
                case State::LineComment:
                    break;
                }
            }
            s.text += line + '\n';
            s.code += state == State::Backtick ? "\n" : " ";
            if (state == State::LineComment)
                state = State::Code;
            if (!m_reader.next(line))
                return false;
            ++m_lines;
        }
    }

    DumpReader &m_reader;
    QByteArray m_rest;
    QByteArray m_delimiter = ";";
    qint64 m_lines = 0;
};

// The databases a name in a statement is qualified with (`db`.`table`,
// db.table), lower case.
QStringList qualifiers(const QByteArray &code)
{
    QStringList out;
    const qsizetype n = code.size();
    qsizetype i = 0;
    while (i < n) {
        const char ch = code[i];
        QString name;
        qsizetype end = i;
        if (ch == '`') {
            QByteArray raw;
            end = i + 1;
            while (end < n) {
                if (code[end] == '`') {
                    if (end + 1 < n && code[end + 1] == '`') {
                        raw += '`';
                        end += 2;
                        continue;
                    }
                    break;
                }
                raw += code[end++];
            }
            ++end;
            name = QString::fromUtf8(raw);
        } else if (identifierByte(ch)) {
            while (end < n && identifierByte(code[end]))
                ++end;
            const QByteArray word = code.mid(i, end - i);
            bool digits = true;
            for (char c : word)
                digits = digits && c >= '0' && c <= '9';
            if (!digits)
                name = QString::fromUtf8(word);
        } else {
            ++i;
            continue;
        }
        qsizetype j = end;
        while (j < n && code[j] == ' ')
            ++j;
        if (!name.isEmpty() && j < n && code[j] == '.') {
            qsizetype k = j + 1;
            while (k < n && code[k] == ' ')
                ++k;
            if (k < n && (code[k] == '`' || code[k] == '*' || identifierByte(code[k])))
                out << name.toLower();
        }
        i = std::max(end, i + 1);
    }
    return out;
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
// statement that creates it again (with its definer) and one that drops it.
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
        out.create += "DELIMITER ;;\n" + text.toUtf8() + "\n;;\nDELIMITER ;\n";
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
    // statement (-1: none). Triggers of one table and moment in their order,
    // found by their table's database (the same as theirs): the server then
    // opens the tables of this database only, where by TRIGGER_SCHEMA it
    // opens every table of every database, and on a cluster node any
    // database's DDL meanwhile ends the listing as a deadlock's victim.
    struct Kind {
        const char *word;
        QString names;
        int sqlMode, timeZone, text;
    };
    const Kind kinds[] = {
        {"TRIGGER",
         u"SELECT TRIGGER_NAME FROM information_schema.TRIGGERS WHERE EVENT_OBJECT_SCHEMA = :d "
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

// Views go with the maintenance account (dropping one is a table right),
// the rest with the objects account.
void dropAll(db::Connection &maintenance, db::Connection &objects, const QStringList &statements)
{
    for (const QString &sql : statements)
        (sql.startsWith(u"DROP VIEW "_s) ? maintenance : objects).exec(sql);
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

// What a dump holds, read and checked statement by statement: the part the
// load account loads into the staging database (tables and rows), and the
// part created in the branch after the swap (routines, triggers, events,
// views), each with the session settings before it. The dump's view
// stand-ins and its drops of objects go nowhere: the restore drops what it
// replaces itself.
class DumpSplitter {
public:
    enum class To { Both, Tables, Objects, Nowhere };

    // `foreign`: the databases no statement may name (lower case).
    explicit DumpSplitter(QSet<QString> foreign) : m_foreign(std::move(foreign)) {}

    // A comment line: the dump's section headings, its closing line, the
    // completion record.
    void comment(const QByteArray &line)
    {
        if (m_completed) {
            if (!line.startsWith(kRecordPrefix) || !readRecordLine(line, record))
                throw NotADump{u"baris setelah baris penutup backup: %1"_s.arg(QString::fromUtf8(line.left(60)))};
            return;
        }
        if (isCompletionLine(line)) {
            m_completed = true;
            return;
        }
        if (line.startsWith("-- Table structure for table") || line.startsWith("-- Dumping data for table")
            || line.startsWith("-- Dumping events for database") || line.startsWith("-- Dumping routines for database")
            || line.startsWith("-- Final view structure for view"))
            m_standIn = false;
        else if (line.startsWith("-- Temporary table structure for view"))
            m_standIn = true;
    }

    // Where a statement goes; throws NotADump for one a backup of this
    // program does not hold.
    To route(const Statement &s)
    {
        if (m_completed || record.present)
            throw NotADump{u"perintah setelah baris penutup backup: %1"_s.arg(QString::fromUtf8(s.text.left(60)))};
        const QString head = QString::fromUtf8(s.code.left(400)).trimmed();
        const StatementForm *form = nullptr;
        for (const StatementForm &f : statementForms()) {
            if (f.pattern.match(head).hasMatch()) {
                form = &f;
                break;
            }
        }
        if (!form || (form->kind == Kind::Set && !isDumpSetting(QString::fromUtf8(s.code).trimmed())))
            throw NotADump{u"perintah yang tidak ditulis Back Up: %1"_s.arg(QString::fromUtf8(s.code.left(60)).trimmed())};
        for (const QString &q : qualifiers(s.code))
            if (m_foreign.contains(q))
                throw NotADump{u"perintah untuk database %1: %2"_s.arg(q, QString::fromUtf8(s.code.left(60)).trimmed())};
        if (m_standIn)
            return To::Nowhere;
        switch (form->kind) {
        case Kind::Set:
            return To::Both;
        case Kind::Table:
            if (head.startsWith(u"CREATE"_s, Qt::CaseInsensitive))
                tables << nameIn(s.code);
            return To::Tables;
        case Kind::Rows:
            return To::Tables;
        case Kind::Object: {
            static const QRegularExpression routine(u"^CREATE\\s+(?:DEFINER\\s*=\\s*\\S+\\s+)?(?:FUNCTION|PROCEDURE)\\s"_s,
                                                    QRegularExpression::CaseInsensitiveOption);
            if (routine.match(head).hasMatch())
                routines << nameIn(s.code);
            return To::Objects;
        }
        case Kind::ObjectDrop:
        case Kind::StandIn:
            return To::Nowhere;
        }
        return To::Nowhere;
    }

    bool completed() const { return m_completed; }

    QStringList tables, routines;
    BackupRecord record;

private:
    // The name of the table or routine a CREATE makes.
    static QString nameIn(const QByteArray &code)
    {
        static const QRegularExpression named(uR"(\b(?:TABLE|FUNCTION|PROCEDURE)\s+(?:`((?:[^`]|``)+)`|(\w+)))"_s,
                                              QRegularExpression::CaseInsensitiveOption);
        const auto m = named.match(QString::fromUtf8(code.left(400)));
        return m.hasMatch() ? (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1).replace(u"``"_s, u"`"_s))
                            : QString();
    }

    QSet<QString> m_foreign;
    bool m_standIn = false;
    bool m_completed = false;
};

// An object statement of a backup as it is created again: owned by the
// definer account whatever the file names (a statement that names none
// gets it too), so that it runs as the branch's objects always do and
// never as an account of the file's choosing.
Statement ownedByDefiner(const Statement &s)
{
    static const QRegularExpression named(u"\\bDEFINER\\s*="_s, QRegularExpression::CaseInsensitiveOption);
    Statement owned = s;
    if (named.match(QString::fromUtf8(s.code.left(400))).hasMatch()) {
        QList<QByteArray> lines = s.text.split('\n');
        for (QByteArray &line : lines)
            line = withoutDefiners(line, kDefinerClause);
        owned.text = lines.join('\n');
    } else {
        const qsizetype create = s.text.toUpper().indexOf("CREATE");
        owned.text.insert(create + 6, QByteArray(" ") + kDefinerClause);
    }
    return owned;
}

// A client run fed statement by statement, each with the delimiter it was
// read with.
class StatementSink {
public:
    explicit StatementSink(QByteArray &out) : m_out(out) {}
    void add(const Statement &s)
    {
        if (s.delimiter != m_delimiter) {
            m_out += "DELIMITER " + s.delimiter + '\n';
            m_delimiter = s.delimiter;
        }
        m_out += s.text + s.delimiter + '\n';
    }
    void close()
    {
        if (m_delimiter != ";")
            m_out += "DELIMITER ;\n";
        m_delimiter = ";";
    }

private:
    QByteArray &m_out;
    QByteArray m_delimiter = ";";
};

// Reads the whole file as a backup of this program: its heading first, only
// the statements a dump holds, the dump program's closing line, then the
// completion record (absent in backups from before the record). Throws
// NotADump.
DumpSplitter checkDump(const QString &file, const QSet<QString> &foreign,
                       const std::function<void(DumpSplitter::To, const Statement &)> &take = {},
                       const std::function<void(qint64 consumed, qint64 size)> &progress = {})
{
    DumpReader reader(file);
    DumpSplitter split(foreign);
    StatementReader statements(reader);
    Statement s;
    QByteArray comment;
    bool first = true;
    for (;;) {
        const StatementReader::Item item = statements.next(s, comment);
        if (item == StatementReader::Item::End)
            break;
        if (first && (item != StatementReader::Item::Comment || !isDumpHeader(comment)))
            throw NotADump{reader.size() == 0 ? u"file kosong"_s : u"bukan file hasil Back Up"_s};
        first = false;
        if (item == StatementReader::Item::Comment) {
            split.comment(comment);
            continue;
        }
        const DumpSplitter::To to = split.route(s);
        if (take)
            take(to, s);
        if (progress)
            progress(reader.consumed(), reader.size());
    }
    if (first)
        throw NotADump{reader.size() == 0 ? u"file kosong"_s : u"bukan file hasil Back Up"_s};
    if (!split.completed())
        throw NotADump{u"baris penutup backup tidak ada, file terpotong"_s};
    if (!split.record.database.isEmpty() && !split.record.present)
        throw NotADump{u"catatan isi backup tidak lengkap"_s};
    return split;
}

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

// The company a branch's statements head with (its first company row).
QString companyOf(db::Connection &c, const QString &database)
{
    db::Query q(c, u"SELECT NmNeraca FROM %1.mKonfigurasi ORDER BY idKonfigurasi LIMIT 1"_s.arg(ident(database)));
    q.open();
    return q.isEmpty() ? QString() : q.cell(0, 0).toString();
}

// Each table's row count and the server's checksum of its rows.
QList<TableRecord> tableRecords(db::Connection &c, const QString &database, const QStringList &tables)
{
    QList<TableRecord> out;
    if (tables.isEmpty())
        return out;
    QStringList counts, names;
    for (const QString &t : tables) {
        counts << u"SELECT %1, COUNT(*) FROM %2.%3"_s.arg(c.quote(t), ident(database), ident(t));
        names << ident(database) + u'.' + ident(t);
    }
    db::Query count(c, counts.join(u" UNION ALL "_s));
    count.open();
    db::Query sum(c, u"CHECKSUM TABLE "_s + names.join(u", "_s));
    sum.open();
    for (int r = 0; r < count.recordCount(); ++r) {
        const QVariant checksum = sum.cell(r, 1);
        out << TableRecord{count.cell(r, 0).toString(), count.cell(r, 1).toLongLong(),
                           checksum.isNull() ? u"NULL"_s : checksum.toString()};
    }
    return out;
}

// How the loaded copy differs from what the record says the backup held;
// empty when it holds the same.
QString differenceFromRecord(db::Connection &c, const QString &scratch, const BackupRecord &record)
{
    const QStringList loaded = baseTables(c, scratch);
    QMap<QString, TableRecord> want;
    for (const TableRecord &t : record.tables)
        want.insert(t.name.toLower(), t);
    QStringList extra;
    for (const QString &t : loaded)
        if (!want.contains(t.toLower()))
            extra << t;
    if (!extra.isEmpty())
        return u"tabel di luar catatan backup: %1"_s.arg(extra.join(u", "_s));
    if (loaded.size() != want.size()) {
        QSet<QString> have;
        for (const QString &t : loaded)
            have.insert(t.toLower());
        QStringList gone;
        for (const TableRecord &t : record.tables)
            if (!have.contains(t.name.toLower()))
                gone << t.name;
        return u"tabel tidak ada: %1"_s.arg(gone.join(u", "_s));
    }
    for (const TableRecord &got : tableRecords(c, scratch, loaded)) {
        const TableRecord &w = want[got.name.toLower()];
        if (got.rows != w.rows)
            return u"tabel %1 berisi %2 baris, backup mencatat %3"_s.arg(w.name).arg(got.rows).arg(w.rows);
        if (got.checksum != w.checksum)
            return u"isi tabel %1 tidak sama dengan yang dicatat backup"_s.arg(w.name);
    }
    if (companyOf(c, scratch) != record.company)
        return u"data perusahaan tidak sama dengan yang dicatat backup"_s;
    return {};
}

} // namespace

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

    // The tables stay as they are while the dump reads them (reading goes
    // on, writing waits), so that what the record counts and sums is what
    // the dump holds.
    BackupRecord record;
    std::unique_ptr<db::Connection> c;
    try {
        db::ConnectionParams params = account;
        params.charset = u"utf8mb4"_s;
        c = std::make_unique<db::Connection>(params);
        c->exec(u"SET SESSION lock_wait_timeout = 60"_s);
        const QStringList tables = baseTables(*c, account.database);
        if (!tables.isEmpty()) {
            QStringList locks;
            for (const QString &t : tables)
                locks << ident(account.database) + u'.' + ident(t) + u" READ"_s;
            c->exec(u"LOCK TABLES "_s + locks.join(u", "_s));
        }
        record.database = account.database;
        record.company = companyOf(*c, account.database);
        record.tables = tableRecords(*c, account.database, tables);
    } catch (const platform::Error &e) {
        throw BackupError(u"Error! Backup Gagal\n%1"_s.arg(e.message()));
    }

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
    c.reset(); // the tables are free again
    if (process.error() == QProcess::FailedToStart || failed(process))
        throw BackupError(u"Error! Backup Gagal\n%1"_s.arg(toolMessage(process)));

    // The record comes last: a file that has it was written to its end.
    QFile out(written.fileName());
    const QByteArray text = recordText(record);
    if (!out.open(QIODevice::Append) || out.write(text) != text.size() || !out.flush())
        throw BackupError(u"Error! Backup Gagal\nFile %1 tidak dapat ditulis: %2"_s.arg(file, out.errorString()));
    out.close();
    if (QFile::exists(file) && !QFile::remove(file))
        throw BackupError(u"Error! Backup Gagal\nFile %1 tidak dapat ditimpa"_s.arg(file));
    if (!QFile::rename(written.fileName(), file))
        throw BackupError(u"Error! Backup Gagal\nFile %1 tidak dapat ditulis"_s.arg(file));
    written.setAutoRemove(false);
    return run;
}

namespace {

// The databases no statement of a restored file may name: every one this
// account sees on the server, the branch's own shared and consolidation
// databases, and the server's own. (information_schema stays readable:
// routines look up tables there.)
QSet<QString> foreignDatabases(db::Connection &c, const QString &branch)
{
    QSet<QString> out{u"mysql"_s, u"performance_schema"_s, u"sys"_s, u"dbmutasicabang"_s, u"dbpayroll"_s,
                      branch.toLower()};
    db::Query all(c, u"SELECT SCHEMA_NAME FROM information_schema.SCHEMATA"_s);
    all.open();
    for (int r = 0; r < all.recordCount(); ++r)
        out.insert(all.cell(r, 0).toString().toLower());
    db::Query named(c, u"SELECT NamaDatabase FROM %1.tb_basisdata"_s.arg(ident(branch)));
    named.open();
    for (int r = 0; r < named.recordCount(); ++r)
        out.insert(named.cell(r, 0).toString().toLower());
    out.remove(u"information_schema"_s);
    out.remove(QString());
    return out;
}

} // namespace

void restoreDatabase(const RestoreAccounts &accounts, const QString &file, const QString &repairFolder,
                     const std::function<bool(int percent)> &progress, const std::function<bool(const QString &)> &ask)
{
    using Outcome = RestoreError::Outcome;
    const QString branch = accounts.maintenance.database;
    const QString scratch = restoreScratchDatabase(branch), old = restoreOldDatabase(branch);
    const QString fileName = QFileInfo(file).fileName();
    const QString untouched = u"Database %1 tidak diubah ..!"_s.arg(branch);
    const auto refuse = [&](const QString &why) {
        return RestoreError(Outcome::Refused, u"File %1 bukan backup lengkap database dari program ini (%2). %3"_s.arg(
                                                  fileName, why, untouched));
    };
    const auto rolledBack = [&](const QString &why) {
        return RestoreError(Outcome::RolledBack,
                            u"Restore Database gagal: %1\nDatabase %2 tetap seperti sebelum restore ..!"_s.arg(why, branch));
    };
    const auto cancelled = [&] { return RestoreError(Outcome::Cancelled, u"Restore dibatalkan. %1"_s.arg(untouched)); };

    db::ConnectionParams params = accounts.maintenance;
    params.charset = u"utf8mb4"_s;
    std::unique_ptr<db::Connection> c, o;
    QStringList wantTables = kCoreTables, wantRoutines = kCoreRoutines;
    QSet<QString> foreign;
    QString company;
    try {
        c = std::make_unique<db::Connection>(params);
        db::ConnectionParams objectsParams = accounts.objects;
        objectsParams.charset = u"utf8mb4"_s;
        o = std::make_unique<db::Connection>(objectsParams);
        c->exec(u"SET SESSION lock_wait_timeout = 30"_s);
        if (databaseExists(*c, old) && !baseTables(*c, old).isEmpty())
            throw BackupError(u"Database %1 masih berisi tabel dari restore sebelumnya; periksa lalu hapus dulu"_s.arg(old));
        wantTables += baseTables(*c, branch);
        wantRoutines += column(*o, u"SELECT ROUTINE_NAME FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = :d"_s,
                               branch);
        foreign = foreignDatabases(*c, branch);
        company = companyOf(*c, branch);
    } catch (const platform::Error &e) {
        throw rolledBack(e.message());
    }

    // 1. The whole file, read before anything is touched: only what a
    // backup of this program holds, to its closing line and record.
    BackupRecord record;
    try {
        const DumpSplitter checked = checkDump(file, foreign);
        const QString lacking = missingFrom(checked.tables, wantTables);
        const QString lackingRoutines = missingFrom(checked.routines, wantRoutines);
        if (!lacking.isEmpty() || !lackingRoutines.isEmpty())
            throw NotADump{lacking.isEmpty() ? u"routine tidak ada: %1"_s.arg(lackingRoutines)
                                             : u"tabel tidak ada: %1"_s.arg(lacking)};
        record = checked.record;
    } catch (const NotADump &e) {
        throw refuse(e.why);
    } catch (const BackupError &e) {
        throw refuse(e.message());
    }

    // 2. What the record cannot vouch for is asked before it is loaded.
    QString question;
    if (!record.present)
        question = u"File %1 dibuat sebelum Back Up mencatat isi tabelnya: jumlah baris dan isinya tidak dapat "
                   "diperiksa. Tetap restore ke database %2..?"_s.arg(fileName, branch);
    else if (record.database.compare(branch, Qt::CaseInsensitive) != 0 || record.company != company)
        question = u"File %1 adalah backup database %2 (%3), bukan database %4 (%5). Isi database %4 akan diganti "
                   "dengan isi database %2. Lanjutkan restore..?"_s.arg(fileName, record.database, record.company,
                                                                         branch, company);
    if (!question.isEmpty() && !(ask && ask(question)))
        throw cancelled();

    try {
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

    // 3. Its tables and rows into the scratch database, as the load account,
    // which may touch nothing else; its objects aside.
    QByteArray objects;
    try {
        ClientRun tables(accounts.load, scratch, repairFolder);
        QByteArray pending;
        StatementSink toTables(pending), toObjects(objects);
        int shown = -1;
        checkDump(
            file, foreign,
            [&](DumpSplitter::To to, const Statement &s) {
                switch (to) {
                case DumpSplitter::To::Both:
                    toTables.add(s);
                    toObjects.add(s);
                    break;
                case DumpSplitter::To::Tables:
                    toTables.add(s);
                    break;
                case DumpSplitter::To::Objects:
                    toObjects.add(ownedByDefiner(s));
                    break;
                case DumpSplitter::To::Nowhere:
                    break;
                }
            },
            [&](qint64 consumed, qint64 size) {
                if (pending.size() < (1 << 20))
                    return;
                tables.write(pending);
                pending.clear();
                const int percent = size > 0 ? static_cast<int>(consumed * 95 / size) : 95;
                if (percent != shown && progress) {
                    shown = percent;
                    if (!progress(percent)) {
                        tables.kill();
                        dropScratch();
                        throw cancelled();
                    }
                }
            });
        toTables.close();
        toObjects.close();
        tables.write(pending);
        tables.finish();
    } catch (const NotADump &e) {
        dropScratch();
        throw refuse(e.why);
    } catch (const RestoreError &) {
        throw;
    } catch (const BackupError &e) {
        dropScratch();
        throw rolledBack(e.message());
    }

    // 4. The loaded copy against the record, before the swap.
    if (record.present) {
        QString difference;
        try {
            difference = differenceFromRecord(*c, scratch, record);
        } catch (const platform::Error &e) {
            dropScratch();
            throw rolledBack(e.message());
        }
        if (!difference.isEmpty()) {
            dropScratch();
            throw refuse(difference);
        }
    }
    if (progress && !progress(96)) {
        dropScratch();
        throw cancelled();
    }

    // 5. The swap. The branch's objects are kept as text to put back.
    Objects before;
    QStringList oldTables, newTables;
    try {
        before = objectsOf(*o, branch);
        oldTables = baseTables(*c, branch);
        newTables = baseTables(*c, scratch);
        c->exec(u"CREATE DATABASE IF NOT EXISTS %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"_s.arg(ident(old)));
    } catch (const platform::Error &e) {
        dropScratch();
        throw rolledBack(e.message());
    }
    const auto putBack = [&](const QString &why, bool tablesSwapped) {
        try {
            dropAll(*c, *o, objectsOf(*o, branch).drop);
            if (tablesSwapped)
                swapTables(*c, branch, newTables, scratch, old, oldTables);
            runScript(accounts.objects, branch, repairFolder, before.create);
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
        dropAll(*c, *o, before.drop.filter(u"DROP TRIGGER "_s));
        swapTables(*c, branch, oldTables, old, scratch, newTables);
    } catch (const platform::Error &e) {
        throw putBack(e.message(), false);
    }
    try {
        dropAll(*c, *o, before.drop.filter(QRegularExpression(u"^DROP (PROCEDURE|FUNCTION|EVENT|VIEW) "_s)));
        runScript(accounts.objects, branch, repairFolder, objects);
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
