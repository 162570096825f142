/*
 * Supplies shared routines for saves and prints: calls to the branch server, audit rows, and
 * conversions of numbers and text. The posting check and the audit row each come in two forms, one
 * that runs at once and one that is posted and answered with the connection's next statement.
 * ExecSQL and WriteUserLog both run on the data module's QryUmum, so either one discards a result
 * still held there, and they need Dmodul to be set. The text routines keep no state: Terbilang
 * recurses over IntDiv, ModF and DigitWord, and SplitToLines combines takeLine with PadRight.
 */
#include "app/Umum.h"

#include "app/Dmodul.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/net/HostAddress.h"

#include <QSysInfo>

#include <cmath>

using namespace Qt::StringLiterals;

namespace app {

void cekTglPosting(db::Connection &connection, const QDate &date)
{
    db::Query q(connection, u"CALL CekTglPosting(:tgl)"_s);
    q.bind(u"tgl"_s, date);
    q.exec();
}

void postCekTglPosting(db::Connection &connection, const QDate &date)
{
    db::Query q(connection, u"CALL CekTglPosting(:tgl)"_s);
    q.bind(u"tgl"_s, date);
    q.post();
}

QString ownBranch(db::Connection &connection, const QString &namaCabang)
{
    // Without a data module the table is looked up in the default shared database, so Dmodul may
    // still be null here.
    const QString table = Dmodul ? Dmodul->sharedTable(u"tm_cabang"_s)
                                 : db::quoteIdentifier(TDmodul::defaultSharedDatabase()) + u".tm_cabang"_s;
    // Both kinds of match are fetched at once and the sort decides: a row named :c comes first,
    // then the rows of this database, those with PecahDivisi 'Tidak' ahead of the divisions. LIMIT
    // 1 keeps the winner.
    db::Query q(connection, u"SELECT Cabang FROM %1 WHERE Cabang = :c OR DatabaseName = DATABASE()"
                            u" ORDER BY Cabang = :c DESC, PecahDivisi <> 'Tidak', UrutDivisi, Urut, Cabang LIMIT 1"_s.arg(table));
    q.bind(u"c"_s, namaCabang);
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asString();
}

void ExecSQL(const QString &sql)
{
    Dmodul->QryUmum.close();
    Dmodul->QryUmum.exec(sql);
}

namespace {

QString auditRow(db::Connection &c, const QString &event, const QString &user)
{
    QString sql;
    sql.reserve(80 + event.size() + user.size() + Dmodul->IPAddress.size());
    // The insert names no columns, so the order of the values must stay that of the userlog table.
    // The variable texts go through appendQuoted because they may contain quotes.
    sql += QStringLiteral("insert into userlog values (CURDATE(), CURTIME(), ");
    c.appendQuoted(sql, event);
    sql += u", ";
    c.appendQuoted(sql, user);
    sql += u", ";
    c.appendQuoted(sql, Dmodul->IPAddress);
    sql += u", 'localhost')";
    return sql;
}

} // namespace

void WriteUserLog(const QString &message)
{
    Dmodul->QryUmum.close();
    Dmodul->QryUmum.exec(auditRow(Dmodul->dbMydac, message, Dmodul->UserId));
    Dmodul->QryUmum.close();
}

void PostUserLog(const QString &message)
{
    Dmodul->dbMydac.post(auditRow(Dmodul->dbMydac, message, Dmodul->UserId));
}

void WriteUserLog2(const QString &event, const QString &user)
{
    // Runs on qryLog, so a result open in QryUmum survives this call, unlike with WriteUserLog.
    Dmodul->qryLog.exec(auditRow(Dmodul->dbMydac, event, user));
}

QString CurrToStrDot(db::Currency amount)
{
    return amount.toSql();
}

QString CurrToStrDot(double amount)
{
    return db::Currency::fromDouble(amount).toSql();
}

QString FloatToStrDot(double value)
{
    if (value == 0.0 || !std::isfinite(value))
        return std::isfinite(value) ? QStringLiteral("0") : QString::number(value);
    // Round to 15 significant digits first; the exponent of that decides the form.
    const QString scientific = QString::number(value, 'e', 14); // "-1.23450000000000e+20"
    const qsizetype e = scientific.indexOf(u'e');
    const int exponent = scientific.mid(e + 1).toInt();
    const double magnitude = std::fabs(scientific.left(e).toDouble() * std::pow(10.0, exponent));
    if (exponent >= 15 || magnitude < 0.00001) {
        QString mantissa = scientific.left(e);
        if (mantissa.contains(u'.')) {
            while (mantissa.endsWith(u'0'))
                mantissa.chop(1);
            if (mantissa.endsWith(u'.'))
                mantissa.chop(1);
        }
        return mantissa + u'E' + QString::number(exponent);
    }
    // The decimals fill up to 15 significant digits: 1234.5 has exponent 3, so 11 decimals give
    // "1234.50000000000", trimmed below to "1234.5".
    QString fixed = QString::number(value, 'f', std::max(0, 14 - exponent));
    // Zeros are cut only behind a point; a whole number printed without decimals would otherwise
    // lose its own zeros.
    if (fixed.contains(u'.')) {
        while (fixed.endsWith(u'0'))
            fixed.chop(1);
        if (fixed.endsWith(u'.'))
            fixed.chop(1);
    }
    return fixed == u"-0" ? QStringLiteral("0") : fixed;
}

QString FormatAmount(int mode, db::Currency amount)
{
    // Any other mode lets zero fall through and print as an ordinary amount with two decimals.
    if (amount.isZero()) {
        if (mode == 1)
            return QStringLiteral("-  ");
        if (mode == 0)
            return QString();
    }
    if (amount < db::Currency())
        return u'(' + (-amount).toDisplay(2) + u')';
    return amount.toDisplay(2);
}

double IntDiv(double x, double y)
{
    return std::trunc(x / y);
}

// The remainder takes the sign of x, because IntDiv cuts toward zero: ModF(-7, 3) is -7 + 6 = -1.
double ModF(double x, double y)
{
    return x - y * IntDiv(x, y);
}

// Matches only the exact values 1 to 9. Zero gives an empty text, which Terbilang relies on to
// leave an empty place unspoken.
QString DigitWord(double value)
{
    static const char *const words[] = {"Satu", "Dua", "Tiga", "Empat", "Lima", "Enam", "Tujuh", "Delapan", "Sembilan"};
    for (int i = 1; i <= 9; ++i) {
        if (value == double(i))
            return QString::fromLatin1(words[i - 1]);
    }
    return {};
}

// Splits off the highest unit, words its count and recurses on the remainder. 1500 gives "Seribu "
// and then Terbilang(500), "Lima Ratus ", while 12000000 gives "Dua Belas" and " Juta ". A single
// hundred or thousand has its own word, but a single million is "Satu Juta ". Zero, negative
// numbers and anything from 1e12 up give an empty text.
QString Terbilang(double x)
{
    if (x < 10)
        return DigitWord(x);
    if (x < 20) {
        if (x == 11)
            return QStringLiteral("Sebelas");
        if (x == 10)
            return QStringLiteral("Sepuluh");
        return DigitWord(ModF(x, 10)) + QStringLiteral(" Belas");
    }
    if (x < 100)
        return DigitWord(IntDiv(x, 10)) + QStringLiteral(" Puluh ") + DigitWord(ModF(x, 10));
    if (x < 1000) {
        if (IntDiv(x, 100) == 1)
            return QStringLiteral("Seratus ") + Terbilang(ModF(x, 100));
        return DigitWord(IntDiv(x, 100)) + QStringLiteral(" Ratus ") + Terbilang(ModF(x, 100));
    }
    if (x < 1e6) {
        if (IntDiv(x, 1000) == 1)
            return QStringLiteral("Seribu ") + Terbilang(ModF(x, 1000));
        return Terbilang(IntDiv(x, 1000)) + QStringLiteral(" Ribu ") + Terbilang(ModF(x, 1000));
    }
    const auto large = [&x](double unit, const char *word) {
        const double q = IntDiv(x, unit);
        return (q >= 10 ? Terbilang(q) : DigitWord(q)) + QString::fromLatin1(word) + Terbilang(ModF(x, unit));
    };
    if (x < 1e9)
        return large(1e6, " Juta ");
    if (x < 1e12)
        return large(1e9, " Milyar ");
    return {};
}

// Raises only the first letter of the whole text, not of each word: "BUDI SANTOSO" becomes "Budi
// santoso".
QString ProperCase(const QString &text)
{
    QString out = text.toLower();
    if (!out.isEmpty())
        out[0] = out[0].toUpper();
    return out;
}

QString TrimTrailingSpaces(const QString &text)
{
    // Control characters count as blank only in this test, so a text of tabs and line breaks
    // becomes empty. Behind visible text only plain spaces are removed, and "A" followed by a line
    // break stays as it is.
    bool onlyBlanks = true;
    for (const QChar c : text) {
        if (c.unicode() > u' ') {
            onlyBlanks = false;
            break;
        }
    }
    if (onlyBlanks)
        return {};
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return text.left(end);
}

QString ReplicateStr(const QString &text, int count)
{
    if (text.size() > count)
        return text;
    // The count is a number of repeats, not a width: "ab" with 3 gives six characters.
    return text.repeated(count);
}

QString CenterText(const QString &text, int width)
{
    if (text.size() >= width)
        return text;
    // An odd blank goes to the right: "abc" in width 6 gets one blank before it and two after.
    const qsizetype left = (width - text.size()) / 2;
    return QString(left, u' ') + text + QString(width - text.size() - left, u' ');
}

QString PadRight(const QString &text, int width)
{
    return text.size() >= width ? text : text + QString(width - text.size(), u' ');
}

QString PadLeft(const QString &text, int width)
{
    return text.size() >= width ? text : QString(width - text.size(), u' ') + text;
}

namespace {

bool isBreak(QChar c)
{
    return c == u' ' || c == u',' || c == u'.';
}

// Takes one line of at most `width` characters from the front of `text`
// and leaves the rest in `text`.
QString takeLine(QString &text, int width)
{
    QString piece;
    // The size test must come first, since it keeps text[width] inside the text. A blank just
    // behind the line is dropped with the break.
    if (text.size() <= width || text[width] == u' ') {
        piece = text.left(width);
        text = text.mid(width + 1);
    } else if (text[width] == u',' || text[width] == u'.') {
        piece = text.left(width);
        text = text.mid(width);
    } else {
        qsizetype breakAt = -1;
        // Index 0 is not tried: breaking there would give a line of one character. The break
        // character stays on this line, so "Dua Belas Juta" at width 10 yields "Dua Belas " and
        // leaves "Juta".
        for (qsizetype i = width - 1; i >= 1; --i) {
            if (isBreak(text[i])) {
                breakAt = i;
                break;
            }
        }
        if (breakAt >= 0) {
            piece = text.left(breakAt + 1);
            text = text.mid(breakAt + 1);
        } else {
            piece = text.left(width);
            text = text.mid(text.startsWith(u' ') ? width + 1 : width);
        }
    }
    return piece;
}

} // namespace

// Three lines are broken at words and the fourth is a plain cut. The rest is limited to 110
// characters after the first and the second line, and what exceeds the fourth line is dropped
// without notice, so a caller must choose a width that fits its longest text.
QString SplitToLines(const QString &text, int width)
{
    if (width <= 0)
        return {};
    QString rest = text;
    QString out;
    for (int line = 0; line < 3; ++line) {
        out += PadRight(takeLine(rest, width), width);
        if (line < 2)
            rest = rest.left(110);
    }
    out += PadRight(rest.left(width), width);
    return out;
}

bool GetLocalHostAndIP(QString &hostName, QString &ip, QString &error, const db::Connection *branch)
{
    // The host name is filled in even when the call fails; error is written only on failure. A
    // connection that reports no local address falls back to the search for a LAN address.
    hostName = QSysInfo::machineHostName();
    if (branch) {
        const QString address = branch->localAddress();
        if (!address.isEmpty()) {
            ip = address;
            return true;
        }
    }
    ip = net::firstLanAddress();
    if (!ip.isEmpty())
        return true;
    error = QStringLiteral("Alamat IP komputer ini tidak ditemukan");
    return false;
}

} // namespace app
