#include "admin/BackupRestore.h"

#include "app/Secrets.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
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
    run.arguments = connectionArguments(account, *options);
    run.arguments << u"--routines"_s << u"--events"_s << u"--triggers"_s << u"--single-transaction"_s
                  << u"--result-file=%1"_s.arg(file) << account.database;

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
    return run;
}

QByteArray readBackupFile(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw BackupError(u"File %1 tidak dapat dibaca: %2 ..!"_s.arg(file, in.errorString()));
    const QByteArray raw = in.readAll();

    // zlib or gzip; anything else (the plain script) fails at its first bytes.
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 32) != Z_OK)
        return raw;
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(raw.constData()));
    zs.avail_in = static_cast<uInt>(raw.size());
    QByteArray out;
    char buffer[1 << 16];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef *>(buffer);
        zs.avail_out = sizeof buffer;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc == Z_OK || rc == Z_STREAM_END)
            out.append(buffer, static_cast<qsizetype>(sizeof buffer - zs.avail_out));
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0)
            rc = Z_DATA_ERROR; // cut off
    }
    inflateEnd(&zs);
    return rc == Z_STREAM_END ? out : raw;
}

QByteArray withoutDefiners(const QByteArray &script)
{
    QByteArray out;
    out.reserve(script.size());
    qsizetype start = 0;
    while (start < script.size()) {
        qsizetype end = script.indexOf('\n', start);
        end = end < 0 ? script.size() : end + 1;
        const QByteArray line = script.mid(start, end - start);
        // Rows are data: a text in them that looks like a clause stays.
        if (line.startsWith("INSERT INTO") || !line.contains("DEFINER"))
            out += line;
        else
            out += lineWithoutDefiners(line);
        start = end;
    }
    return out;
}

ToolRun restoreDatabase(const db::ConnectionParams &account, const QByteArray &script, const QString &repairFolder,
                        const std::function<void(int percent)> &progress)
{
    ToolRun run;
    run.program = findClientTool(u"mariadb"_s, repairFolder);
    const std::unique_ptr<QTemporaryFile> options = optionFile(account);
    run.arguments = connectionArguments(account, *options);
    run.arguments << u"--batch"_s << u"--database=%1"_s.arg(account.database);

    const QByteArray text = withoutDefiners(script);
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(run.program, run.arguments);
    if (!process.waitForStarted(-1))
        throw BackupError(u"Restore Database gagal: %1"_s.arg(toolMessage(process)));

    constexpr qsizetype kChunk = 256 * 1024;
    for (qsizetype at = 0; at < text.size() && process.state() == QProcess::Running;) {
        const qsizetype n = std::min(kChunk, text.size() - at);
        process.write(text.constData() + at, n);
        if (!process.waitForBytesWritten(-1))
            break;
        at += n;
        if (progress)
            progress(static_cast<int>(at * 100 / text.size()));
    }
    process.closeWriteChannel();
    process.waitForFinished(-1);
    if (failed(process))
        throw BackupError(u"Restore Database gagal: %1"_s.arg(toolMessage(process)));
    return run;
}

} // namespace admin
