/*
 * Turns the rows a save left in the database into SQL that leaves them again, checks the two sides
 * row for row, and times and prints the result. A SavedDocument says which tables and rows belong
 * to the save; writtenByHand and savedRows both read through it, so the save must still be stored
 * when either runs. checkByHand goes through that order once and returns the statements. They can
 * be sent again after each removal, since they draw their own numbers into @no and @jn0, @jn1 and
 * so on each time.
 */
#include "HandWritten.h"

#include "BareClient.h"
#include "BenchDialogs.h"
#include "BenchFill.h"
#include "BenchOptions.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QRegularExpression>

#include <cstdio>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace bench {

namespace {

// `sql` with "%1" standing for the number, if it holds one.
QString ofNumber(const QString &sql, const QString &number)
{
    // Conditions from allTables already have their number filled in, so they pass through here a
    // second time; QString::arg would warn about the missing place marker.
    return sql.contains(u"%1"_s) ? sql.arg(number) : sql;
}

// The columns of `table` the save writes, in their order: those the server
// fills (an auto-increment id, an invisible or generated column) left out.
QStringList writtenColumns(db::Connection &c, const QString &table)
{
    // ORDINAL_POSITION fixes the order, so the callers can pair value i of a row with column i of
    // this list.
    db::Query q(c, u"SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=DATABASE()"
                   u" AND TABLE_NAME=:t AND EXTRA NOT LIKE '%auto_increment%' AND EXTRA NOT LIKE '%INVISIBLE%'"
                   u" AND EXTRA NOT LIKE '%GENERATED%' ORDER BY ORDINAL_POSITION"_s);
    q.bind(u"t"_s, table);
    q.open();
    QStringList columns;
    for (q.first(); !q.eof(); q.next())
        columns << q.field(0).asString();
    // Without a column to name, the callers would build a SELECT with nothing between SELECT and
    // FROM; a misspelt table name stops here instead.
    if (columns.isEmpty())
        throw std::runtime_error("no table " + table.toStdString());
    return columns;
}

// The journals of the document: (Jns_jurnal, No_bukti, Tgl_validasi) of each.
QString journalCondition(const SavedDocument &doc)
{
    return ofNumber(doc.journalWhere, doc.number);
}

// Sorted by No_bukti, so that position i stands for the same journal in the draw of @jn0, @jn1 and
// in the replacing of its number.
QStringList journalNumbers(db::Connection &c, const SavedDocument &doc)
{
    if (doc.journalWhere.isEmpty())
        return {};
    return rowsOf(c, {u"SELECT No_bukti FROM tjurnal_m WHERE "_s + journalCondition(doc) + u" ORDER BY No_bukti"_s});
}

std::vector<SavedTable> allTables(const SavedDocument &doc)
{
    std::vector<SavedTable> tables = doc.tables;
    // The journals come after the document's own tables, header before detail, and writtenByHand
    // keeps this order in its inserts.
    if (!doc.journalWhere.isEmpty()) {
        tables.push_back({u"tjurnal_m"_s, journalCondition(doc), u"No_bukti"_s});
        // A detail row is matched on type, number and date together (Tanggal against the header's
        // Tgl_validasi), so a journal of another type or day with the same No_bukti is not drawn
        // in.
        tables.push_back({u"tjurnal_d"_s,
                          u"(Jns_jurnal, No_bukti, Tanggal) IN (SELECT Jns_jurnal, No_bukti, Tgl_validasi FROM tjurnal_m"
                          u" WHERE "_s + journalCondition(doc) + u")"_s,
                          u"No_bukti, Row_id"_s});
    }
    return tables;
}

// A quoted literal with the numbers in it written as their variables.
QString withNumbers(const QString &literal, const std::vector<std::pair<QString, QString>> &numbers)
{
    // The literal comes with its quotes, so a number inside it is cut out by closing and reopening
    // them: with number JR01 as @no, 'Sale JR01 paid' becomes CONCAT('Sale ', @no, ' paid'). A
    // literal holding no number stays as it is.
    QString out = literal;
    bool replaced = false;
    for (const auto &[number, variable] : numbers) {
        if (number.isEmpty() || !out.contains(number))
            continue;
        out.replace(number, u"', "_s + variable + u", '"_s);
        replaced = true;
    }
    return replaced ? u"CONCAT("_s + out + u")"_s : out;
}

// The tables the statements insert into, update or delete from, in the
// order first met (a CALL named as such).
QString writtenTables(const QStringList &statements)
{
    // The look-behind skips the UPDATE of ON DUPLICATE KEY UPDATE, which would otherwise report
    // the word after it as a table.
    static const QRegularExpression write(
        u"\\b(?:insert\\s+(?:ignore\\s+)?into|(?<!key\\s)update|delete\\s+from|replace\\s+into|call)\\s+`?(\\w+)"_s,
        QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    for (const QString &sql : statements) {
        // One string may hold several writes, so every match is taken, not just the first.
        for (auto it = write.globalMatch(sql); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString name = m.captured(0).startsWith(u"call"_s, Qt::CaseInsensitive) ? u"call "_s + m.captured(1)
                                                                                            : m.captured(1).toLower();
            if (!tables.contains(name))
                tables << name;
        }
    }
    return tables.join(u", "_s);
}

} // namespace

SavedDocument retailSale(const QString &journalWhere)
{
    // The userlog condition is 1, which takes the whole table: its rows belong to this sale only
    // if the table was emptied before the save.
    SavedDocument sale;
    sale.numberExpression = u"SELECT BuatNo('Tr_JualR', 'JR', CURDATE(), 'JR', '07000001')"_s;
    sale.journalWhere = journalWhere;
    sale.tables = {{u"tr_jualr_m"_s, u"TransRetail='JR' AND NoJualR='%1'"_s, {}},
                   {u"tr_jualr_d"_s, u"TransRetail='JR' AND NoJualR='%1'"_s, u"ItemJual"_s},
                   {u"userlog"_s, u"1"_s, u"idlog"_s}};
    // QUOTE and GROUP_CONCAT give a list such as 'BNC0000001','BNC0000002', which can stand inside
    // an IN (...) as it is.
    sale.itemsOf = u"SELECT GROUP_CONCAT(DISTINCT QUOTE(KodeBrg)) FROM tr_jualr_d WHERE TransRetail='JR'"
                   u" AND NoJualR='%1'"_s;
    return sale;
}

SavedDocument scriptedDocument(const QString &header, const QString &lines, const QString &where,
                               const QString &lineOrder, const QString &partnerTable, const QString &partner)
{
    // numberExpression stays empty here; the caller has to set it before writtenByHand, which puts
    // it between the brackets of SET @no = (...).
    SavedDocument doc;
    doc.journalWhere = u"Nobukti_Rtl='%1'"_s;
    const QString itemsOf = u"SELECT KodeBrg FROM "_s + lines + u" WHERE "_s + where;
    // The stock, item and partner rows follow the lines, so their final values are written last
    // and stand over whatever inserting the lines did to them. Their conditions find the items
    // through the stored lines, so the lines must still be there when these rows are read.
    doc.tables = {{header, where, {}},
                  {lines, where, lineOrder},
                  {u"tr_kartustock_new"_s, u"NoTrans='%1'"_s, u"KodeBrg, KodeGD, TransID, NoItemTrans, Urut"_s},
                  {u"tm_stockbrg"_s, u"KodeGd='GD' AND KodeBrg IN ("_s + itemsOf + u")"_s, u"KodeBrg"_s, true},
                  {u"tm_barang"_s, u"KodeBrg IN ("_s + itemsOf + u")"_s, u"KodeBrg"_s, true},
                  {partnerTable, partner, {}, true},
                  {u"userlog"_s, u"1"_s, u"idlog"_s}};
    doc.itemsOf = u"SELECT GROUP_CONCAT(DISTINCT QUOTE(KodeBrg)) FROM "_s + lines + u" WHERE "_s + where;
    return doc;
}

QStringList writtenByHand(db::Connection &c, const SavedDocument &doc)
{
    // The numbers are read from the stored save, then tied to variables: the statements hold @no
    // and @jn0 in place of the old numbers, and a later run gets fresh ones.
    const QStringList journals = journalNumbers(c, doc);
    std::vector<std::pair<QString, QString>> numbers;
    QString draw = u"SET @no = ("_s + doc.numberExpression + u")"_s;
    // Longer numbers first: a journal number may hold the document's.
    for (int i = 0; i < journals.size(); ++i) {
        numbers.push_back({journals[i], u"@jn%1"_s.arg(i)});
        // All numbers are drawn in one SET before the first insert, because header, lines and
        // journals refer to each other by them. The first eight characters of the stored journal
        // number are the argument for drawing its successor.
        draw += u", @jn%1 = gennobuktijurnal('%2')"_s.arg(i).arg(journals[i].left(8));
    }
    numbers.push_back({doc.number, u"@no"_s});
    QStringList statements{u"START TRANSACTION"_s, draw};
    for (const SavedTable &t : allTables(doc)) {
        const QStringList columns = writtenColumns(c, t.table);
        QStringList quoted;
        for (const QString &column : columns)
            quoted << u"QUOTE(`"_s + column + u"`)"_s;
        // QUOTE makes the server return each value as an SQL literal, already escaped, so it can
        // be pasted into the insert without knowing the column's type.
        db::Query q(c, u"SELECT "_s + quoted.join(u", "_s) + u" FROM "_s + t.table + u" WHERE "_s + ofNumber(t.where, doc.number)
                           + (t.order.isEmpty() ? QString() : u" ORDER BY "_s + t.order));
        q.open();
        QStringList rows;
        for (q.first(); !q.eof(); q.next()) {
            QStringList values;
            // Rows standing before the save and the columns in keep are copied literally: a number
            // there that reads like this document's belongs to something else and must not become
            // @no.
            for (int i = 0; i < q.fieldCount(); ++i)
                values << (q.field(i).isNull()                       ? u"NULL"_s
                           : t.replace || t.keep.contains(columns[i]) ? q.field(i).asString()
                                                                      : withNumbers(q.field(i).asString(), numbers));
            rows << u"("_s + values.join(u", "_s) + u")"_s;
        }
        // A table the save left empty for this document gets no statement, as VALUES with no row
        // after it is a syntax error.
        if (rows.isEmpty())
            continue;
        QStringList names;
        for (const QString &column : columns)
            names << u"`"_s + column + u"`"_s;
        QString sql = u"INSERT INTO "_s + t.table + u" ("_s + names.join(u", "_s) + u") VALUES "_s + rows.join(u", "_s);
        // These rows still stand when the statements run, so a plain insert would fail on their
        // key. VALUES(column) is the value the insert offered, which sets each written column to
        // what the save left rather than adding to it.
        if (t.replace) {
            QStringList set;
            for (const QString &name : names)
                set << name + u"=VALUES("_s + name + u")"_s;
            sql += u" ON DUPLICATE KEY UPDATE "_s + set.join(u", "_s);
        }
        statements << sql;
    }
    // Placed before COMMIT so that these updates belong to the same transaction as the rows, and
    // after the inserts because they may change them.
    statements << doc.after;
    statements << u"COMMIT"_s;
    return statements;
}

QStringList savedRows(db::Connection &c, const SavedDocument &doc)
{
    // Read while the lines are stored; if the query returns no row, value(0) gives an empty
    // string.
    const QString items = rowsOf(c, {ofNumber(doc.itemsOf, doc.number)}).value(0);
    QStringList numbers = journalNumbers(c, doc);
    numbers << doc.number;
    const auto numbered = [&](QString text) {
        // The document's number comes last in the list, so a journal number that contains it is
        // replaced whole first and both sides end up with the same single "#".
        for (const QString &n : numbers)
            if (!n.isEmpty())
                text.replace(n, u"#"_s);
        return text;
    };
    // The document's own rows, its numbers standing as "#" except in the
    // columns that name another document and in the rows standing before.
    QStringList rows;
    for (const SavedTable &t : doc.tables) {
        const QStringList columns = writtenColumns(c, t.table);
        for (const QString &row : rowsOf(c, {u"SELECT `"_s + columns.join(u"`, `"_s) + u"` FROM "_s + t.table + u" WHERE "_s
                                             + ofNumber(t.where, doc.number)
                                             + (t.order.isEmpty() ? QString() : u" ORDER BY "_s + t.order)})) {
            QStringList values = row.split(u'\t');
            // Numbers are masked value by value, not over the whole row, so that the replace rows
            // and the keep columns are compared as they stand.
            for (int i = 0; i < values.size() && i < columns.size(); ++i)
                if (!t.replace && !t.keep.contains(columns[i]))
                    values[i] = numbered(values[i]);
            rows << values.join(u'\t');
        }
    }
    // Without journals the condition is 0, which matches no row, so the same selects serve both
    // kinds of document.
    const QString journal = doc.journalWhere.isEmpty()
                                ? u"0"_s
                                : u"(m.Jns_jurnal, m.No_bukti, m.Tgl_validasi) IN (SELECT Jns_jurnal, No_bukti,"
                                  u" Tgl_validasi FROM tjurnal_m WHERE "_s + journalCondition(doc) + u")"_s;
    for (const QString &row : rowsOf(c, stockAndJournalSelects(doc.number, items, journal)))
        rows << numbered(row);
    return rows;
}

QStringList checkByHand(db::Connection &c, MYSQL *bare, SavedDocument doc, const QString &what,
                        const QStringList &programStatements, const std::function<QString()> &savedNumber,
                        const std::function<void()> &takeOut)
{
    // Both reads need the program's save in place, so they come before takeOut. The removal must
    // in turn come before the replay, or the stock would be posted twice and savedNumber would
    // meet two documents.
    const QStringList programRows = savedRows(c, doc);
    const QStringList statements = writtenByHand(c, doc);
    takeOut();
    replayBare(bare, statements);
    // The replay drew its own number, which may differ from the program's; doc is a copy, so the
    // caller's number stays untouched.
    doc.number = savedNumber();
    const QStringList handRows = savedRows(c, doc);
    takeOut();
    requireSameRows(what, programRows, handRows);
    std::printf("%s written by hand (%lld statements) leaves the program's %lld rows, row for row\n", qPrintable(what),
                qlonglong(statements.size()), qlonglong(programRows.size()));
    std::printf("  tables the program's %lld statements write: %s\n  tables written by hand: %s\n",
                qlonglong(programStatements.size()), qPrintable(writtenTables(programStatements)),
                qPrintable(writtenTables(statements)));
    return statements;
}

double timeByHand(db::Connection &c, MYSQL *bare, const QStringList &statements, const std::function<void()> &takeOut)
{
    // The untimed pass is taken out before the timed one, so both start from the same rows; settle
    // comes after that removal so its work is not part of the time. replayBare's nanoseconds are
    // divided by 1e6 to give milliseconds.
    replayBare(bare, statements);
    takeOut();
    settle(c);
    const double ms = double(replayBare(bare, statements)) / 1e6;
    takeOut();
    return ms;
}

void printByHand(const QString &what, const std::vector<double> &program, const std::vector<double> &plain,
                 const std::vector<double> &byHand)
{
    if (program.empty() || byHand.empty() || plain.empty())
        return;
    // The first run is shown by itself and left out of the warm median. With a single run there is
    // nothing else to take, so the offset is 0 and the median is that run.
    std::printf("%s written by hand: first %.2f ms (program %.2f, its statements bare %.2f), warm median %.2f ms\n",
                qPrintable(what), byHand.front(), program.front(), plain.front(),
                median(std::vector<double>(byHand.begin() + (byHand.size() > 1 ? 1 : 0), byHand.end())));
    std::printf("medians of the warm runs' ratios: program / by hand %5.3f, program / its statements bare %5.3f"
                " (%zu runs)\n",
                medianRatio(program, byHand, 1), medianRatio(program, plain, 1), program.size() - 1);
}

void printWaits(const char *indent, const std::vector<SaveWaits> &waits, const std::vector<double> &plain)
{
    // At least two saves are needed, as the first is left out of the medians, and each save needs
    // a replay time at the same index for its ratio.
    if (waits.size() < 2 || plain.size() < waits.size())
        return;
    std::vector<double> before, wait, after;
    for (size_t i = 1; i < waits.size(); ++i) {
        before.push_back(waits[i].beforeMs);
        wait.push_back(waits[i].waitMs);
        after.push_back(waits[i].afterMs);
    }
    // Unlike wait, this keeps the first save, so that index i still means the same run here and in
    // plain.
    std::vector<double> all;
    for (const SaveWaits &w : waits)
        all.push_back(w.waitMs);
    std::printf("%swhat the user waits for, from the answer to the last question to the box telling the outcome:"
                " first %.2f ms, warm median %.2f ms; ratio to its statements bare %5.3f (median of the warm runs'"
                " ratios)\n",
                indent, waits.front().waitMs, median(wait), medianRatio(all, plain, 1));
    std::printf("%s  the form's work before that answer %.3f ms, after that box %.3f ms (warm medians)\n", indent,
                median(before), median(after));
}

} // namespace bench
