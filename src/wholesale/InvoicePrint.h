#pragma once

// The prints of a wholesale invoice, without widgets: which path and layout
// an invoice print takes, the bank set of the documents, the page rule of the
// graphic invoice, and the counters, which a print raises only after the
// printer was confirmed (every later print needs an approved reprint
// request, which that confirmed print finishes).

#include "output/PageRule.h"
#include "platform/db/Currency.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>
#include <optional>

namespace db {
class Connection;
class Query;
} // namespace db
class QPrinter;
namespace report {
struct Layout;
class Data;
enum class BandKind;
} // namespace report

namespace wholesale {

// The path of the invoice print.
enum class InvoicePrintPath {
    TextInvoice,        // the document printer's invoice text ("Set Cetak <FormatCetak>")
    TextReceiptRaw,     // the text receipt through the raw spooler (RawPrinter "N")
    TextReceiptPort,    // the text receipt to the printer port
    Graphic,            // the report layer, with layoutName
};

struct InvoicePrintChoice {
    InvoicePrintPath path = InvoicePrintPath::Graphic;
    // The graphic layout: "LapStrukGrosir", "LapInvoiceGrosirAll",
    // "LapInvoiceGrosirVA", or the built-in invoice ("LapInvoiceGrosir")
    // when the settings name no file. A file of that name in the program's
    // Report/ReportNew folder replaces the built-in layout.
    QString layoutName;
    QString folder;     // "Report" or "ReportNew"
    // The layout printed when that file is missing: the receipt, the
    // virtual-account invoice or the invoice.
    QString builtIn;
};

// `modeCetakInvoice`: the settings-file key (only "dotmatriks", any case,
// prints text); `formatCetak`: "Penjualan Grosir"/"FormatCetak"; `rawPrinter`
// and `invoiceBesar`: settings-file keys; `hasVirtualAccount`: the
// customer's VA does not end with ":".
InvoicePrintChoice invoicePrintChoice(const QString &modeCetakInvoice, const QString &formatCetak,
                                      const QString &rawPrinter, const QString &invoiceBesar, bool hasVirtualAccount);

// The customer's virtual account as the invoice prints it ("BANK: 123"), and
// whether there is one (the text does not end with ":").
bool hasVirtualAccount(const QString &va);

// More rows than "JmlBrsCetakGrafik": no footer on the first page and no
// header on the last (the rule every graphic invoice shares).
using output::applyPageRule;
using output::suppressHeaderAndFooter;

// Elements whose name occurs in the list text ("#lblPPN, lblDPP, ..."): so
// "lblDPP" also matches inside "lblRPDPP". Every band of the layout counts.
void showNamed(report::Layout &layout, const QString &list, bool visible);
// The text of the text elements named `name`.
void setLabel(report::Layout &layout, const QString &name, const QString &text);

// The loading order's tax and value elements and its page limit, after its
// logos: `branch` is the short branch caption, `hasLines` whether the line
// query has rows, `nilai` and `ppnRps` the header's values, `gridLines` the
// lines of the invoice grid. Outside "Drevanholt" and "QDZ" the tax labels of
// the summary show and the no-tax shape hides; on those two the reverse.
// `shpDPP` shows on those two only. With lines `lblPPN1`, `lblDPP1` and
// `lblNilai1` hide; without, they show the invoice's value, VAT and tax base
// (hidden tax labels on "Drevanholt" and "QDZ"). At most gridLines / 12 + 1
// pages print.
void applyLoadingOrderRules(report::Layout &layout, const QString &branch, bool hasLines, double nilai, double ppnRps,
                            int gridLines);

// The logos of a print. A layout holds one hidden image per logo key of the
// group's companies, named by that key (footer images of the invoice by the
// key followed by "1"): the images named `name` in `bands` are made visible.
// An empty name shows none.
void showImagesNamed(report::Layout &layout, const std::vector<report::BandKind> &bands, const QString &name);
// The built-in layouts know no logo keys: they hold one hidden image named
// "Logo" without a picture, which takes the picture of the key from the
// program's Images folder ("<key>.jpeg") and is shown when there is one.
void fillLogoSlot(report::Layout &layout, const QString &key, const QString &imagesFolder);

// The bank set of the documents: 1 or 2, or none (a division not found).
// `divisionOrder`: the located division's order (0: the branch has no
// divisions; -1: a division chosen but not found); `pecahGudang` and
// `kodeGD` decide on a branch without divisions.
std::optional<int> bankSet(int divisionOrder, const QString &pecahGudang, const QString &kodeGD);

// The counters of an invoice.
enum class PrintCounter { Invoice, DeliveryNote };
struct PrintCounts {
    int JmlCetak = 0;
    int JmlCetakSJ = 0;
};
PrintCounts printCounts(db::Connection &connection, const QString &noJual);

// One counted print: when the document was printed before, `reprintApproved`
// must pass (the reprint request); then `preview` shows it and
// `printerConfirmed` asks for the printer (false: cancelled, nothing counted,
// the request stays open); on OK `print` prints, the reprint request is
// finished (`finishReprint`) and the counter is raised. Returns whether it
// was printed.
struct CountedPrint {
    std::function<bool()> reprintApproved;
    std::function<void()> preview;
    std::function<bool()> printerConfirmed;
    std::function<void()> print;
    std::function<void()> finishReprint;
};
// Documents that share a counter and print one after the other (the
// delivery note and the loading order) read it once, run the reprint
// control once, and pass what they read as `before`: then it is neither
// read nor controlled again.
bool countedPrint(db::Connection &connection, const QString &noJual, PrintCounter counter, const CountedPrint &steps,
                  std::optional<int> before = std::nullopt);

// Where a confirmed print goes: the printer chosen in the printer dialog,
// or the PDF file the dialog was told to write ("Print to File (PDF)").
struct PrintTarget {
    QString printerName;
    QString pdfFile;
};
PrintTarget printTargetOf(const QPrinter &printer);
void printTo(const report::Layout &layout, const report::Data &data, const PrintTarget &target);

// The rows of the graphic invoice and of the delivery note and loading
// order: one per invoice line with the header's columns, the chosen bank
// set's texts (empty where bank and account both are), the company and
// division values, the customer's virtual account, the user's name, the
// customer's telephone, the salesman's area, the tax base and VAT of the
// stored value at `ppnPercent`, and the line columns with Total.
struct InvoiceRows {
    QString transJual = QStringLiteral("JT");
    QString noJual;
    std::optional<int> bankSet;
    QString NamaPerusahaan, NamaRekening, NamaDivisi, Logo;
    int vaOrder = 0;                     // 0: BankVA/NoVA, 1 or 2: the division's
    double ppnPercent = 11;
    int groupSize = 5;                   // rows per GroupCetak
};
// How the rows are read: now, or posted (db::Query::postOpen): open once
// the connection's next statement is answered, in the same round trip.
enum class ReadRows { Now, Posted };
void openInvoiceRows(db::Query &query, const InvoiceRows &rows, ReadRows read = ReadRows::Now);

// The header row of the delivery note and the loading order: the customer's
// columns, its visiting day (`HariRKS`: `Hari1` for a division of order 1,
// `Hari2` for another order, `Hari` without divisions), the bank, company,
// division, logo and virtual-account columns of `rows`, and what the screen
// shows: the user (`Kasir`), the value (`Nilai`), the date (`TglJual`) and
// the salesman (`KodeSalesNota`).
struct DeliveryHeader {
    QString kodeCust;
    QString kasir;
    db::Currency nilai;
    QDate tglJual;
    QString kodeSales;
};
void openDeliveryHeader(db::Query &query, const InvoiceRows &rows, const DeliveryHeader &header,
                        ReadRows read = ReadRows::Now);
// Each column of the header row as a value of the layout (":HariRKS").
void setHeaderParameters(report::Data &data, db::Query &header);

} // namespace wholesale
