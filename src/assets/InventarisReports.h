#pragma once

// The statements of the office-inventory reports, free of any form: the
// stock card of one item, the stock position, the received and issued
// inventory, the spare parts and tools, and the status history. Each is
// built from its filter values alone; user text is only ever bound. A
// blank filter value does not restrict.

#include "output/ReportForm.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace assets {

// The first column of a statement's rows after a blank entry: the lists of
// the report filters.
QStringList choiceList(db::Connection &connection, const QString &sql);
// The distinct non-blank values of a column of the inventory lines, after a blank.
QStringList lineValues(db::Connection &connection, const QString &column);

// --- stock card --------------------------------------------------------------

struct KartuFilter {
    QString KodeBrg, Divisi;
    QDate TglStart, TglEnd;
};

// "14 Maret 2025 s/d 31 Maret 2025", the months in Indonesian.
QString kartuPeriode(const QDate &from, const QDate &to);

// The card: a "SALDO AWAL" row (Urut 1) with the balance of the lines
// before the start when there are any, then the lines of the period (Urut
// 2) by date and entry time, each with its running balance (Saldo), which
// the server computes; the order is complete, so that a grid can read the
// rows a page at a time.
output::ReportConditions kartuStatement(const KartuFilter &f);

// --- stock position ----------------------------------------------------------

enum class StockChoice { Positive, Zero, ZeroOrBelow, Negative, All };
// "Stock > 0", "Stock = 0", "Stock <= 0", "Stock < 0", "Semua", in that order.
const QStringList &stockChoiceTexts();
StockChoice stockChoiceOf(const QString &text);   // "Stock > 0" for another text

struct PosisiFilter {
    QString Divisi, Lokasi, Kelompok, KodeBrg;
    StockChoice stock = StockChoice::Positive;
    bool groupDivisi = false;
};

// One row per item (and division, when grouped): Stock = Σ PerubahanStock,
// Nilai = Σ Harga × PerubahanStock, HargaAvg the price of one of its lines
// (the highest), kept by the stock choice; the names are the item's.
output::ReportConditions posisiStatement(const PosisiFilter &f);

// --- received, issued, spare parts --------------------------------------------

// "Group 1" / "Group 2" entries and the line or header column each splits by.
QString groupColumn(const QString &entry);

struct InventarisFilter {
    QDate TglStart, TglEnd;
    QString Divisi, Kelompok, Pemberi, Penerima, Lokasi, NoSurat, KodeKendaraan, KodeInventaris, KodeBrg;
    QDate TglPajak;
    QString group1, group2;
    bool aktif = true;    // "Aktif (masih ada stock)": Stock above 0
    bool detail = false;  // spare parts: also per vehicle and serial
};

// Received (Σ Debet) or issued (Σ Kredit) per document and item.
output::ReportConditions receivedStatement(const InventarisFilter &f);
output::ReportConditions issuedStatement(const InventarisFilter &f);
// Spare parts and tools: net stock (Σ PerubahanStock) per division and item.
output::ReportConditions sparepartStatement(const InventarisFilter &f);
// The status history of the pieces with their item and vehicle.
output::ReportConditions statusStatement(const InventarisFilter &f);

// The status report's extra columns by the group of its first row.
QStringList statusColumns(const QString &kelompok);

} // namespace assets
