#pragma once

// The output-tax file for the tax office's e-Faktur import: four fixed
// heading lines, then per invoice one FK record and one OF record per line,
// ";" between exactly 20 fields, CR LF after every line, Windows-1252.
//
// A run is one transaction on the branch connection: each exported invoice
// keeps the tax number already stored on it (`NoFPajak`); the invoices
// without one get the next numbers all at once (`GenNoFakturBanyak`, the
// numbers `GenNoFaktur()` would draw for them one by one), stored with
// `TglFPajak`; the file is written before the commit, and a failed commit
// removes it. A run that stops
// (numbers used up, an error) stores no number. Cancelled invoices and
// invoices without VAT are not exported; the invoice's DPP and VAT use its
// own rate, and its OF records share them out so that they add up to it.

#include "platform/db/Currency.h"
#include "platform/ui/Progress.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace db {
class Connection;
}

namespace wholesale {

// The selection of a run: the period ('first alone: that day'), the number
// and customer pairs (first alone: that code; both: the range).
struct EFakturFilter {
    QDate tgl1, tgl2;
    QString nomer1, nomer2;
    QString customer1, customer2;
};

// A number as the file writes it: "." before at most four decimals, no
// trailing zeros, no thousands separator, "-" in front of a negative.
QString efakturNumber(db::Currency value);
// A text field as written: a ";" inside it becomes ",", line breaks blanks.
QString efakturText(const QString &value);

// The four heading lines (without their CR LF).
QStringList efakturHeadings();

struct EFakturInvoice {
    QString noJual;
    QDate tglJual;
    QString npwp, npwpNama, npwpAlamat;
    QString nik, namaPemilik, alamatPemilik;
    db::Currency dpp, ppn;
};
// One invoice line: its price before VAT, its quantity, `total` = price x
// quantity and `netto` = quantity x (price - discount per unit); `diskon`,
// `dpp` and `ppn` are its shares of the invoice (efakturShareOut).
struct EFakturLine {
    QString kodeBrg, namaBrg;
    db::Currency harga, jml, total, netto;
    db::Currency diskon, dpp, ppn;
};
QString efakturFkRecord(const EFakturInvoice &invoice, const QString &taxNumber);
QString efakturOfRecord(const EFakturLine &line);

// Shares `amount` over `weights` in proportion, in whole rupiah, so that
// the shares add up to the amount exactly (a fraction of a rupiah in the
// amount goes to the last share). Without any weight the shares are equal.
std::vector<db::Currency> efakturShares(db::Currency amount, const std::vector<db::Currency> &weights);
// The invoice's DPP and VAT over its lines: each line's DPP is its share of
// the invoice's DPP by its value after the line discount (the header
// discount and the surcharge follow in proportion), its discount what
// separates that from price x quantity, its VAT its share of the invoice's
// VAT by its DPP. The lines add up to the FK record.
void efakturShareOut(const EFakturInvoice &invoice, std::vector<EFakturLine> &lines);

// The proposed file name: "Faktur 01 Maret 2026 - 31 Maret 2026".
QString efakturFileName(const QDate &from, const QDate &to);

struct EFakturResult {
    // False when the numbers ran out or the run was stopped: nothing was
    // stored or written.
    bool written = false;
    bool cancelled = false; // stopped by `progress`
    int invoices = 0;
};

// Runs the export into `path` (see above). Throws db::Error on a database
// error and platform::Error when the file cannot be written; the
// transaction is rolled back either way. `progress` hears of each stage
// (the invoices read, their numbers drawn, their lines read, every 500
// records, the file written) and may stop the run before the file is
// written: the transaction is rolled back, as for numbers used up.
EFakturResult writeEFaktur(db::Connection &connection, const EFakturFilter &filter, const QString &path,
                           const ui::ProgressStep &progress = {});

inline const QString kEFakturPenuh = QStringLiteral("Nomer Faktur Penuh! Silahkan Setting Ulang Nomer Faktur");

} // namespace wholesale
