/*
 * Collects a document's SQL as text lines and sends them to the database as one unit. The building
 * methods only append to m_lines, so the order of the calls is the order in which the server runs
 * the statements. run() adds no START TRANSACTION of its own, so the caller has to put it first.
 * It then joins the lines, sends them with a COMMIT under strict mode, and rolls back on an error.
 * The environment is copied in at construction, so the user, warehouse and debug settings of a
 * script stay fixed even if the program's values change later.
 */
#include "app/DocumentScript.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/Umum.h"
#include "app/Utama.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/export/StrictMode.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLoggingCategory>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace app {

Q_LOGGING_CATEGORY(lcScript, "velmora.script")

namespace {

// The installed source lives in a function-local static, so it exists from the first use on. An
// empty function means that current() gathers the values from the running program.
std::function<ScriptEnvironment()> &currentSource()
{
    static std::function<ScriptEnvironment()> source;
    return source;
}

// Top-level widgets exist only under a QApplication, so a console program or a test gets null
// here. FUtama is compared with the window's MainFields part, because a cast to that base may
// change the address.
TFUtama *mainWindow()
{
    if (!FUtama || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *main = qobject_cast<TFUtama *>(w); main && static_cast<MainFields *>(main) == FUtama)
            return main;
    }
    return nullptr;
}

// The refusal the user reads for a value the strict mode would not store;
// empty for any other error.
QString strictRefusal(const db::Error &e)
{
    enum : int { OutOfRange = 1264, TooLong = 1406, Truncated = 1265, WrongValue = 1366, WrongDate = 1292 };
    const QString &m = e.message();
    QString column;
    // "... for column 'Jumlah' at row 1" gives Jumlah: skip the 7 characters of "column ", cut
    // before " at row", keep what follows the last dot of a qualified name, drop the quotes.
    // Without " at row" the whole rest is kept, as left(-1) returns the full string.
    if (const qsizetype at = m.indexOf(u"column "_s); at >= 0) {
        column = m.mid(at + 7);
        column = column.left(column.indexOf(u" at row"_s));
        column = column.section(u'.', -1).remove(u'`').remove(u'\'');
    }
    // The leading space belongs to the column part, so the sentence reads correctly with a column
    // and without one.
    const QString what = column.isEmpty() ? QString() : u" Kolom "_s + column;
    switch (e.code()) {
    case OutOfRange:
        return u"Nilai%1 Melebihi Batas, Transaksi Tidak Dapat Disimpan ..!"_s.arg(what);
    case TooLong:
        return u"Isi%1 Terlalu Panjang, Transaksi Tidak Dapat Disimpan ..!"_s.arg(what);
    case Truncated:
    case WrongValue:
    case WrongDate:
        return u"Isi%1 Tidak Dikenal, Transaksi Tidak Dapat Disimpan ..!"_s.arg(what);
    default:
        return {};
    }
}

} // namespace

ScriptEnvironment ScriptEnvironment::current()
{
    // An installed source replaces the gathering completely; nothing from the program is mixed in.
    if (currentSource())
        return currentSource()();
    ScriptEnvironment env;
    if (Dmodul) {
        env.UserId = Dmodul->UserId;
        env.IPAddress = Dmodul->IPAddress;
    }
    if (FUtama) {
        env.KodeGD = FUtama->KodeGD;
        env.debugFolder = FUtama->PathAplikasi;
    }
    if (TFUtama *main = mainWindow()) {
        if (main->lblVer)
            env.versionCaption = main->lblVer->text();
        if (db::Query *q = main->QPecahGudang(); q && q->isActive()) {
            // The window's own query is walked here, so its position is saved first and put back
            // afterwards. Otherwise whatever else uses it would find it at the end.
            const int saved = q->recNo();
            for (q->first(); !q->eof(); q->next())
                env.divisions.push_back({q->field(u"KodeGD"_s).asString(), q->field(u"NamaGD"_s).asString()});
            q->moveTo(saved);
        }
    }
    const QStringList args = QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
    // mid(1) drops the program's name, so that "debug" is looked for in the first real argument.
    env.debugCopy = debugRequested(args.mid(1)) || debuggerAttached();
    return env;
}

void ScriptEnvironment::setCurrentSource(std::function<ScriptEnvironment()> source)
{
    currentSource() = std::move(source);
}

bool ScriptEnvironment::debugRequested(const QStringList &argumentsAfterProgram)
{
    return !argumentsAfterProgram.isEmpty() && argumentsAfterProgram.first() == u"debug"_s;
}

bool ScriptEnvironment::debuggerAttached()
{
    // The Linux kernel reports the tracing process here: "TracerPid:" is 10 characters long, and
    // the number after it is 0 when no debugger is attached. Where the file cannot be opened the
    // answer is false.
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    while (!status.atEnd()) {
        const QByteArray line = status.readLine();
        if (line.startsWith("TracerPid:"))
            return line.mid(10).trimmed().toLongLong() != 0;
    }
    return false;
}

// The first matching division wins. With divisions G1 and G2, "g2" gives Division with G2's name,
// while "G9" gives None, so the document then gets no journal call at all.
JournalChoice chooseJournal(const std::vector<ScriptEnvironment::Warehouse> &divisions, const QString &KodeGD)
{
    if (divisions.empty())
        return {JournalChoice::Plain, {}};
    for (const auto &w : divisions) {
        if (w.KodeGD.compare(KodeGD, Qt::CaseInsensitive) == 0)
            return {JournalChoice::Division, w.NamaGD};
    }
    return {JournalChoice::None, {}};
}

DocumentScript::DocumentScript(db::Connection &connection, QString debugFileName, ScriptEnvironment environment)
    : m_connection(connection), m_debugFileName(std::move(debugFileName)), m_environment(std::move(environment))
{
}

QString DocumentScript::text(const QString &value) const
{
    return m_connection.quote(value);
}

QString DocumentScript::date(const QDate &value)
{
    return u'\'' + value.toString(u"yyyy-MM-dd"_s) + u'\'';
}

QString DocumentScript::dateTime(const QDateTime &value)
{
    return u'\'' + value.toString(u"yyyy-MM-dd HH:mm:ss"_s) + u'\'';
}

QString DocumentScript::amount(db::Currency value)
{
    return CurrToStrDot(value);
}

QString DocumentScript::amount(double value)
{
    return CurrToStrDot(value);
}

void DocumentScript::add(const QString &statement)
{
    m_lines.append(statement);
}

void DocumentScript::add(const QStringList &statements)
{
    m_lines.append(statements);
}

void DocumentScript::startTransaction()
{
    add(u"START TRANSACTION;"_s);
}

void DocumentScript::lockShared(const SharedRows &rows)
{
    add(lockStatements(m_connection, rows));
}

void DocumentScript::cekTglPosting(const QDate &value)
{
    // A date that cannot be read is sent as none, which the database refuses.
    call(u"CekTglPosting"_s, {value.isValid() ? date(value) : u"NULL"_s});
}

void DocumentScript::cekTglPostingStored(const QString &headerTable, const QString &number)
{
    call(u"jrn_CekTglPostingDokumen"_s, {text(headerTable), text(number)});
}

void DocumentScript::call(const QString &routine, const QStringList &literalArguments)
{
    // Both texts go into one arg() call, which replaces the markers in a single pass. With chained
    // calls, a "%2" typed by the user inside an argument would be taken for a marker.
    add(u"CALL %1(%2);"_s.arg(routine, literalArguments.join(u", "_s)));
}

void DocumentScript::showError(const QString &message, const QString &condition)
{
    call(u"ShowError"_s, {text(message), condition});
}

JournalChoice DocumentScript::journal(const QString &routineWord, const QString &number)
{
    const JournalChoice choice = chooseJournal(m_environment.divisions, m_environment.KodeGD);
    switch (choice.kind) {
    case JournalChoice::Plain:
        call(u"SimpanJurnal_"_s + routineWord, {text(number)});
        break;
    case JournalChoice::Division:
        call(u"SimpanJurnal_"_s + routineWord + u"_Divisi"_s, {text(number), text(choice.NamaGD)});
        break;
    case JournalChoice::None:
        break;
    }
    return choice;
}

// The three literals are filled in by a single arg() call here too, so a percent sign in the
// message stays as it is.
void DocumentScript::audit(const QString &message, bool versionPrefix)
{
    const QString full = versionPrefix ? m_environment.versionCaption + message : message;
    add(u"INSERT INTO userlog VALUES (curdate(), curtime(), %1, %2, %3, 'localhost');"_s.arg(
        text(full), text(m_environment.UserId), text(m_environment.IPAddress)));
}

QString DocumentScript::scriptText() const
{
    return m_lines.join(u'\n') + u'\n';
}

QString DocumentScript::debugFilePath() const
{
    const QString folder = m_environment.debugFolder.isEmpty() ? QDir::currentPath() : m_environment.debugFolder;
    return QDir(folder).filePath(m_debugFileName);
}

void DocumentScript::writeDebugCopy() const
{
    // QSaveFile replaces the old copy only at commit(), so a failed write leaves the previous file
    // whole. A failure is only logged and never stops the save.
    QSaveFile file(debugFilePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        qCWarning(lcScript) << "debug copy not written:" << file.fileName() << file.errorString();
        return;
    }
    file.write(scriptText().toUtf8());
    if (!file.commit())
        qCWarning(lcScript) << "debug copy not written:" << file.fileName() << file.errorString();
}

// The hook hears the text before it is executed, so it also learns of statements that fail.
void DocumentScript::send(const QString &sql)
{
    if (m_sent)
        m_sent(sql);
    try {
        m_connection.exec(sql);
    } catch (const db::Error &e) {
        throwRefusal(e);
    }
}

void DocumentScript::throwRefusal(const db::Error &e) const
{
    const QString refusal = strictRefusal(e);
    if (refusal.isEmpty())
        throw e;
    qCWarning(lcScript).noquote() << m_debugFileName << "refused by the server:" << e.message();
    // Only the text changes; code, SQL state and statement stay, so callers can still decide by
    // the code. A deadlock is not among the reworded codes and reaches the retry unchanged.
    throw db::Error(e.code(), refusal, e.sqlState(), e.statement());
}

void DocumentScript::open(Opening opening, const std::function<void(const QString &)> &openingFailed)
{
    // Another's open transaction is neither committed with this script nor
    // rolled back by it: the save is refused before anything is sent.
    m_connection.refuseOpenTransaction();
    if (opening != Opening::LoneCommit)
        return;
    try {
        send(u"COMMIT;"_s);
    } catch (const db::Error &e) {
        // If this ROLLBACK fails as well, its error leaves run() before the script is sent. If it
        // succeeds, the failed COMMIT is only reported and the save goes on.
        send(u"ROLLBACK;"_s);
        if (openingFailed)
            openingFailed(e.message());
    }
}

void DocumentScript::run(Opening opening, const std::function<void(const QString &)> &openingFailed)
{
    // The copy is written before the database is touched, so it is there to read even when the
    // save fails.
    if (m_environment.debugCopy && !m_debugFileName.isEmpty())
        writeDebugCopy();
    // The script's own statements store a value too long or too large for
    // its column not cut or clamped but refused (the routines it calls check
    // their own amounts).
    dataexport::StrictMode strict(m_connection);
    open(opening, openingFailed);
    // Joined once outside the retry, so each run sends exactly the same text, including the
    // numbers in it.
    const QString batch = m_lines.join(u'\n');
    db::retryDeadlocks([&] {
        try {
            // The script goes with its COMMIT, and the session's mode goes
            // back in the same batch: the save waits for the server once.
            if (m_sent)
                m_sent(batch);
            m_connection.post(batch);
            if (m_sent)
                m_sent(u"COMMIT;"_s);
            try {
                // The guard is told that the mode is back only after commitThen() has returned.
                // When it throws, that step is skipped and the mode still counts as changed.
                // Errors raised here are reworded, then pass through the outer handler, which
                // rolls back.
                m_connection.commitThen(strict.restoreStatement());
                strict.restored();
            } catch (const db::Error &e) {
                throwRefusal(e);
            }
        } catch (const db::Error &e) {
            // The server rolled a deadlocked transaction back already; the
            // ROLLBACK makes sure of it (and reopens a lost session).
            try {
                // This has to come before a rerun: the script's START TRANSACTION would implicitly
                // commit whatever an unfinished transaction still held, and half of a failed save
                // would be stored.
                send(u"ROLLBACK;"_s);
            } catch (const db::Error &r) {
                qCWarning(lcScript).noquote() << "ROLLBACK failed after" << m_debugFileName << ":" << r.message();
                // The first error is thrown by name, since a bare throw here would pass on the
                // ROLLBACK's error and hide the real cause.
                throw e;
            }
            // Rethrowing hands the error to retryDeadlocks, which either runs the block again or
            // lets it reach the caller.
            throw;
        }
    });
}

} // namespace app
