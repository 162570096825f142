#pragma once

// The hand-written side of the save benches: the least statements that
// leave the rows a save of the program left. The document's number is drawn
// as the program draws it (an SQL expression kept in @no), each journal's
// from the journal's own counter (@jn0, @jn1, ...), then every table's rows
// go in one insert of many rows (the lines' triggers post the stock as they
// do for the program's rows), all in one transaction. It leaves out what
// only checks or locks: the rows locked in key order, the posting period,
// the stock read back after each line, the posted test. The values are the
// rows the save left (read with the server's QUOTE, so each is its exact
// literal), the number and journal numbers in them written as @no and @jn
// (not in the rows standing before the save, nor in the columns `keep`
// names).

#include <QString>
#include <QStringList>

#include <mysql.h>

#include <functional>
#include <vector>

namespace db {
class Connection;
}

namespace bench {

// A table the save writes: its rows of the document are those `where`
// selects ("%1" the document's number), written in `order`. Columns the
// server fills (an auto-increment id, an invisible or generated one) are
// left to it. Rows that stand before the save and that it changes (the
// stock and cost of its items, the partner's balance: `replace`) are
// written as the save left them, by one insert that updates the rows
// standing (ON DUPLICATE KEY UPDATE).
struct SavedTable {
    QString table, where, order;
    bool replace = false;
    // Columns naming another document, whose number may read as this one's.
    QStringList keep = {};
};

struct SavedDocument {
    QString number;           // what the program's save drew
    QString numberExpression; // SQL giving the next number as the program draws it
    // Its journals: a condition on tjurnal_m ("%1" the number); empty: none.
    QString journalWhere;
    std::vector<SavedTable> tables; // in the order the save writes them
    // Statements the rows cannot give (a stored row the save updates), run
    // after the rows, "@no" standing for the number.
    QStringList after;
    // SQL giving the quoted codes of the lines' items, comma-separated ("%1"
    // the number): whose stock and item rows the comparison reads.
    QString itemsOf;
};

// The cash desk's sale "JR" with its lines and audit rows, numbered as
// both cash-desk forms number it, with the journals `journalWhere` selects.
SavedDocument retailSale(const QString &journalWhere);

// A stock document its save script posts through the routines (the stock
// ledger, the partner's balance): its header and lines (`where`, "%1" the
// number; the lines in `lineOrder`), its stock-card rows, the stock rows in
// GD and the item rows of its items and the partner's row (`partner`, a
// condition on `partnerTable`) as the save left them, the audit rows, and
// its journals (by the number).
SavedDocument scriptedDocument(const QString &header, const QString &lines, const QString &where,
                               const QString &lineOrder, const QString &partnerTable, const QString &partner);

// The statements, from the rows of `doc` as they stand on `c`.
QStringList writtenByHand(db::Connection &c, const SavedDocument &doc);

// What a save of `doc` left, for comparing the two sides: its tables' rows
// (columns the server fills left out), the stock-card rows, the stock and
// item rows of the lines' items, and the journals; the document's and
// journals' numbers stand as "#".
QStringList savedRows(db::Connection &c, const SavedDocument &doc);

// The check before the runs: with the program's save of doc.number still
// on the branch, writes its statements by hand, takes the save out, sends
// them through the bare client, finds their document (`savedNumber`) and
// takes it out too; throws naming the first row that differs between the
// two sides. Prints the tables the program's `statements` write beside
// the hand-written side's (a table only the program writes is a row the
// comparison does not read). Returns the statements.
QStringList checkByHand(db::Connection &c, MYSQL *bare, SavedDocument doc, const QString &what,
                        const QStringList &statements, const std::function<QString()> &savedNumber,
                        const std::function<void()> &takeOut);

// The hand-written side's turn: the statements once untimed (as the
// program's session saved the same document before its timed save), taken
// out, then sent from a settled server, timed, and taken out; returns the
// milliseconds.
double timeByHand(db::Connection &c, MYSQL *bare, const QStringList &statements, const std::function<void()> &takeOut);

// The hand-written side's figures beside the program's and its replayed
// statements': first use and warm apart, and the medians of the runs'
// ratios, program / by hand and program / its statements bare.
void printByHand(const QString &what, const std::vector<double> &program, const std::vector<double> &plain,
                 const std::vector<double> &byHand);

struct SaveWaits;

// What the user waits for in each save (SaveWaits: from the answer to the
// form's last question to the box telling the outcome) beside its
// statements bare, warm runs' medians and the median of the runs' ratios,
// with the form's work before the question and after the box.
void printWaits(const char *indent, const std::vector<SaveWaits> &waits, const std::vector<double> &plain);

} // namespace bench
