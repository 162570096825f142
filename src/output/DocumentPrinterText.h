#pragma once

// Pieces the receipt and the invoice layouts of TDocumentPrinter share: the
// layout settings, the sale query, fixed-width text and the output that
// moves between the text file and the printer. The dot-matrix print of the
// sales orders and kit sales orders (output/CetakSalesOrder) uses them too.

#include "platform/db/Currency.h"

#include <QFile>
#include <QString>
#include <QVariant>

#include <memory>

namespace db {
class Query;
}
namespace print {
class Job;
}

namespace output::doctext {

// Rows of tm_setupall of one layout group; a missing row or an empty value
// reads as 0 or as an empty text.
struct Layout {
    int MarginAtas = 0;
    int MarginBawah = 0;
    int MarginKiri = 0;
    int SpasiHederKeDetail = 0;
    int MaxBaris = 0;
    int MaxBarisRakitan = 0;
    int MarginAtasPemindahan = 0;
    int MarginBwhDipindahkan = 0;
    QString KeteranganFooter1;
    QString KeteranganFooter2;
    QString GantiKertas;
    QString CetakSampaiMaxBaris;
    // Always of group "Set Cetak Struk", whatever group is asked for.
    int MarginKanan = 0;
    int MaxChar = 0;
};
Layout readLayout(const QString &group);

// Opens the sale's header-and-line rows on the data module's shared query
// and returns it, lines in their order. The receipts' columns add the
// lines' discpersen and take Total as Jml x Harga - Jml x Disc; the
// invoice's take Jml x (Harga - Disc). An unknown kind throws db::Error.
db::Query &openSale(const QString &kind, const QString &code, const QString &number, bool receiptColumns);

// Fixed-width text. None of R, L, C cuts; a width of zero or less leaves the
// text as it is.
QString B(int n);                           // n blanks, nothing for n <= 0
QString S(int n);                           // n blanks, at least one
QString D(int n);                           // n dashes (one dash for n <= 1)
QString R(const QString &text, int width);  // right-aligned
QString L(const QString &text, int width);  // left-aligned
QString C(const QString &text, int width);  // centred, the odd blank to the right
QString Cut(const QString &text, int n);    // the first n characters

// A value through a format mask ("#,##0", "##0.00", "dd mmm yyyy") with
// Indonesian separators and month names; a NULL number counts as 0.
QString fmtNumber(const QVariant &value, const QString &mask);
QString fmtDate(const QVariant &value, const QString &mask);
QString nowText(const QString &mask);
// A quantity as the prints show it: whole through "##0"; with a fraction,
// its decimals (up to two, trailing zeros dropped: "2,5", "1,25"), which
// that mask would round away.
QString quantity(const QVariant &value);
// The name column of `nameWidth` and, after a blank, the quantity right-
// aligned in `qtyWidth`. A quantity wider than its column ("12,25") takes
// the characters it needs from the end of the name, so that the line keeps
// its width and the columns after it their place.
QString nameAndQuantity(const QString &name, int nameWidth, const QVariant &qty, int qtyWidth = 3);
// The same with the quantity first: the quantity right-aligned in
// `qtyWidth`, a blank, the name column of `nameWidth` less what a wider
// quantity took.
QString quantityAndName(const QVariant &qty, int qtyWidth, const QString &name, int nameWidth);
// A number as its plain text ("15000", "12,5"), as a field without a mask prints.
QString plain(const QVariant &value);
// FormatAmount of modes 0 and 1: "#,##0.00;(#,##0.00)", zero empty or "-  ".
QString A0(db::Currency amount);
QString A1(db::Currency amount);

db::Currency money(const QVariant &value);
double number(const QVariant &value);

// ESC "2", ESC "p" NUL, ESC "x" NUL, ESC "M", ESC "W" NUL, `pitch`,
// ESC "$" 20h 01h, ESC "F", ESC "H", ESC "-" NUL, ESC "5", ESC "T", ESC "T".
QString setupLine(QChar pitch);
inline const QChar ESC = QChar(27);
inline const QChar SI = QChar(15);
inline const QChar DC2 = QChar(18);
inline const QChar FF = QChar(12);

// Thrown to stop a document after "Printer GAGAL!" was shown.
struct PrintFailed {};
[[noreturn]] void failPrinting();

// Lines ending in CR LF, Windows-1252, into the text file of the Report
// folder or into a job on the printer of the `printer` setting.
class TextOutput {
public:
    TextOutput(QString fileName, QString jobName);
    ~TextOutput();

    // Creates (empties) the file; failPrinting() when it cannot.
    void openFile();
    // From here on lines go to the printer, starting with `firstLine`;
    // failPrinting() when the printer cannot be opened.
    void switchToPrinter(const QString &firstLine);
    // Ends the printer's job and starts the file anew.
    void switchToFile();
    bool onPrinter() const { return m_job != nullptr; }

    void line(const QString &text);
    // Ends the printer's job or closes the file.
    void close();

    const QString &fileName() const { return m_fileName; }

private:
    // Ends the printer's job, if one is open; failPrinting() when it cannot.
    void endJob();

    QString m_fileName;
    QString m_jobName;
    QFile m_file;
    std::unique_ptr<print::Job> m_job;
};

// What the paged dot-matrix prints of one document share: the pages to
// print and the mode ("Cetak" or "Lihat"), the document's code, number and
// kind, the output into `<name>.txt` or the job `<name>`, the layout of its
// settings group, the document's rows (opened by `open` from kind, code and
// number) and the counters of lines and pages.
class PagedPrint {
public:
    using Open = db::Query &(*)(const QString &kind, const QString &code, const QString &number);

protected:
    PagedPrint(int firstPage, int lastPage, QString mode, const QString &layoutGroup, QString code, QString number,
               QString kind, const QString &name, Open open);

    QVariant value(const char *field) const;
    QString text(const char *field) const;

    void line(const QString &text) { m_out.line(text); }
    // `count` empty lines, counted as lines of the page when `counted`.
    void emptyLines(int count, bool counted);
    // Empty lines until the page holds MaxBaris (MaxBarisRakitan of a kit) lines.
    void padToMaxBaris();

    const int m_first;
    const int m_last;
    const QString m_mode;
    const QString m_code;
    const QString m_number;
    const QString m_kind;
    TextOutput m_out;
    Layout m_l;
    db::Query &m_q;
    QString m_ML;
    int m_maxBaris = 0;
    int m_page = 0;
    int m_counter = 0;
    bool m_multiPage = false;
};

// The pages a print printed, 0 when it stopped after "Printer GAGAL!".
template <class Print>
int pagesPrinted(Print &&print)
{
    try {
        return print.print();
    } catch (const PrintFailed &) {
        return 0;
    }
}

// Shows a file of the Report folder in the preview.
void preview(const QString &fileName, const QString &caption);

} // namespace output::doctext
