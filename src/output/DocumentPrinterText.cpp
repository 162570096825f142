/*
 * Holds the shared groundwork of the paged prints: readLayout() and openSale() fetch settings and
 * rows, the short helpers turn values into text of fixed width, and TextOutput carries the
 * finished lines. PagedPrint joins these for one document and counts the lines of a page.
 * TextOutput has one switch, m_job: while it holds a job, lines go to the printer, otherwise to
 * the file, so openFile() or switchToPrinter() must come before the first line(). Failures of
 * either output end in failPrinting(), which shows the warning and throws PrintFailed for
 * pagesPrinted() to catch.
 */
#include "output/DocumentPrinterText.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/SetupTable.h"
#include "app/Umum.h"
#include "output/DocumentPrinter.h"
#include "output/ViewFile.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Values.h"
#include "platform/print/RawJob.h"
#include "platform/print/Windows1252.h"
#include "platform/report/Format.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QSet>

#include <cmath>

namespace output::doctext {

using namespace Qt::StringLiterals;

Layout readLayout(const QString &group)
{
    static const QString receiptGroup = u"Set Cetak Struk"_s;
    Layout l;
    // The first row of a (group, subgroup) counts, as every settings lookup
    // of the program takes the first match.
    QSet<QString> seen;
    for (const app::SetupTable::Row &row : app::SetupTable(app::Dmodul->dbMydac).rows({group, receiptGroup})) {
        const QString sub = row.subgroup.toLower();
        // Both parts are folded to lower case, so rows differing just in case count as one; the
        // line feed keeps group and subgroup apart.
        const QString key = row.group.toLower() + u'\n' + sub;
        if (seen.contains(key))
            continue;
        seen.insert(key);
        // Rounded, not cut: 2.6 becomes 3.
        const int num = int(std::lround(row.number.toDouble()));
        const QString &text = row.text;
        // Two separate tests rather than an else, because a caller may ask for "Set Cetak Struk"
        // itself, whose rows then serve both sets of fields.
        if (row.group.compare(receiptGroup, Qt::CaseInsensitive) == 0) {
            if (sub == u"marginkanan")
                l.MarginKanan = num;
            else if (sub == u"maxchar")
                l.MaxChar = num;
        }
        if (row.group.compare(group, Qt::CaseInsensitive) != 0)
            continue;
        // Names match in any case, but the texts are kept as stored: the invoice compares
        // GantiKertas and CetakSampaiMaxBaris with a capital "Y", so "y" counts as no.
        if (sub == u"marginatas")
            l.MarginAtas = num;
        else if (sub == u"marginbawah")
            l.MarginBawah = num;
        else if (sub == u"marginkiri")
            l.MarginKiri = num;
        else if (sub == u"spasihederkedetail")
            l.SpasiHederKeDetail = num;
        else if (sub == u"maxbaris")
            l.MaxBaris = num;
        else if (sub == u"maxbarisrakitan")
            l.MaxBarisRakitan = num;
        else if (sub == u"marginataspemindahan")
            l.MarginAtasPemindahan = num;
        else if (sub == u"marginbwhdipindahkan")
            l.MarginBwhDipindahkan = num;
        else if (sub == u"keteranganfooter1")
            l.KeteranganFooter1 = text;
        else if (sub == u"keteranganfooter2")
            l.KeteranganFooter2 = text;
        else if (sub == u"gantikertas")
            l.GantiKertas = text;
        else if (sub == u"cetaksampaimaxbaris")
            l.CetakSampaiMaxBaris = text;
    }
    return l;
}

// The kind selects tables and key columns from fixed names; code and number are bound as
// parameters. The returned reference is the shared query itself, so its rows last until the next
// user reopens it. A sale without lines gives no rows, because of the inner join.
db::Query &openSale(const QString &kind, const QString &code, const QString &number, bool receiptColumns)
{
    QString header, lines, codeColumn, numberColumn;
    QString headerColumns = QStringLiteral("a.*");
    QString lineOrder = QStringLiteral("b.ItemJual");
    if (kind == u"Produksi") {
        // A production result (kind "Produksi"): its finished item where a
        // sale has its customer, no payments, no tax.
        header = QStringLiteral("tr_hasilproduksi_m");
        lines = QStringLiteral("tr_hasilproduksi_d");
        codeColumn = QStringLiteral("TransProd");
        numberColumn = QStringLiteral("NoProduksi");
        // The aliases give a production result the field names of a sale, so that a print can read
        // both through the same names.
        headerColumns = QStringLiteral(
            "a.*, a.NoProduksi AS NoJual, a.TglProduksi AS TglJual, a.TglProduksi AS TglJt, a.NamaProduk AS NamaCust,"
            " '' AS Alamat, '' AS Kota, '' AS Valas, 1 AS ExRate, 0 AS PpnRps, 0 AS BayarTunai, 0 AS BayarVoucher,"
            " 0 AS BayarCard");
        lineOrder = QStringLiteral("b.ItemBrg");
    } else if (kind == u"Retail") {
        header = QStringLiteral("tr_jualr_m");
        lines = QStringLiteral("tr_jualr_d");
        codeColumn = QStringLiteral("TransRetail");
        numberColumn = QStringLiteral("NoJualR");
    } else if (kind == u"Grosir" || kind == u"Rakitan") {
        header = kind == u"Grosir" ? QStringLiteral("tr_jual_m") : QStringLiteral("tr_jualrakitan_m");
        lines = kind == u"Grosir" ? QStringLiteral("tr_jual_d") : QStringLiteral("tr_jualrakitan_d");
        codeColumn = QStringLiteral("TransJual");
        numberColumn = QStringLiteral("NoJual");
    } else {
        // Thrown before the shared query is touched, so an earlier result on it stays open. Kinds
        // are matched in their exact case.
        throw db::Error(db::Error::Usage, QStringLiteral("Jenis penjualan tidak dikenal: %1").arg(kind));
    }
    const QString columns = receiptColumns
        ? QStringLiteral("b.kodebrg, b.disc, b.discpersen, b.jml, b.harga, b.namabrg, b.satuan, "
                         "b.Jml * b.Harga - b.Jml * b.Disc AS Total")
        : QStringLiteral("b.kodebrg, b.disc, b.jml, b.harga, b.namabrg, b.satuan, "
                         "b.Jml * (b.Harga - b.Disc) AS Total");
    // The lines belong to the header by code and number (its key), so that
    // a number used under two codes does not mix two sales; they come in
    // their line order.
    db::Query &q = app::Dmodul->QryUmum;
    q.close();
    q.setSql(QStringLiteral("SELECT %6, %1 FROM %2 a INNER JOIN %3 b ON a.%4 = b.%4 AND a.%5 = b.%5 "
                            "WHERE a.%4 = :code AND a.%5 = :number ORDER BY %7")
                 .arg(columns, header, lines, codeColumn, numberColumn, headerColumns, lineOrder));
    q.bind(QStringLiteral("code"), code);
    q.bind(QStringLiteral("number"), number);
    q.open();
    q.first();
    return q;
}

QString B(int n)
{
    return n > 0 ? QString(n, u' ') : QString();
}

QString S(int n)
{
    return QString(qMax(1, n), u' ');
}

QString D(int n)
{
    return app::ReplicateStr(QStringLiteral("-"), n);
}

QString R(const QString &text, int width)
{
    return app::PadLeft(text, width);
}

QString L(const QString &text, int width)
{
    return app::PadRight(text, width);
}

QString C(const QString &text, int width)
{
    return app::CenterText(text, width);
}

QString Cut(const QString &text, int n)
{
    // left() returns the whole text for a negative count, which a name's width can reach beside a
    // very long quantity.
    return n > 0 ? text.left(n) : QString();
}

db::Currency money(const QVariant &value)
{
    return value.isNull() ? db::Currency() : db::values::toCurrency(value);
}

double number(const QVariant &value)
{
    return value.isNull() ? 0.0 : db::values::toFloat(value);
}

QString fmtNumber(const QVariant &value, const QString &mask)
{
    return report::formatValue(value.isNull() ? QVariant(0.0) : value, mask);
}

QString fmtDate(const QVariant &value, const QString &mask)
{
    if (value.isNull())
        return {};
    return report::formatValue(db::values::toDateTime(value), mask);
}

QString nowText(const QString &mask)
{
    return report::formatValue(ui::Clock::now(), mask);
}

QString quantity(const QVariant &value)
{
    const double n = number(value);
    // 2 takes the first mask and prints "2"; 2.5 differs from its whole part and prints "2,5".
    return fmtNumber(value, n == std::trunc(n) ? QStringLiteral("##0") : QStringLiteral("##0.##"));
}

namespace {

// The name's width beside a quantity text wider than its column.
int nameWidthBeside(const QString &quantityText, int nameWidth, int qtyWidth)
{
    // "12,25" is 5 characters in a column of 3, so a name of 30 shrinks to 28: 28 + 1 + 5 is again
    // 34. A shorter quantity gives no extra room to the name.
    return nameWidth - std::max(0, int(quantityText.size()) - qtyWidth);
}

} // namespace

QString nameAndQuantity(const QString &name, int nameWidth, const QVariant &qty, int qtyWidth)
{
    const QString q = quantity(qty);
    const int width = nameWidthBeside(q, nameWidth, qtyWidth);
    return L(Cut(name, width), width) + u' ' + R(q, qtyWidth);
}

QString quantityAndName(const QVariant &qty, int qtyWidth, const QString &name, int nameWidth)
{
    const QString q = quantity(qty);
    const int width = nameWidthBeside(q, nameWidth, qtyWidth);
    return R(q, qtyWidth) + u' ' + L(Cut(name, width), width);
}

QString plain(const QVariant &value)
{
    return app::FloatToStrDot(number(value)).replace(u'.', u',');
}

QString A0(db::Currency amount)
{
    return app::FormatAmount(0, amount);
}

QString A1(db::Currency amount)
{
    return app::FormatAmount(1, amount);
}

QString setupLine(QChar pitch)
{
    const QChar NUL(0);
    QString s;
    // A printer keeps its modes from one job to the next, so line spacing, draft quality and
    // character width are set anew and bold, double strike, underline, italics and super- or
    // subscript are switched off. The caller's pitch follows ESC "M"; the invoice passes DC2,
    // which cancels condensed type.
    s += ESC + QStringLiteral("2");
    s += ESC + QStringLiteral("p") + NUL;
    s += ESC + QStringLiteral("x") + NUL;
    s += ESC + QStringLiteral("M");
    s += ESC + QStringLiteral("W") + NUL;
    s += pitch;
    s += ESC + QStringLiteral("$") + QChar(0x20) + QChar(0x01);
    s += ESC + QStringLiteral("F");
    s += ESC + QStringLiteral("H");
    s += ESC + QStringLiteral("-") + NUL;
    s += ESC + QStringLiteral("5");
    s += ESC + QStringLiteral("T");
    s += ESC + QStringLiteral("T");
    return s;
}

void failPrinting()
{
    // The warning is shown here, so whoever catches PrintFailed need not report it again.
    ui::Dialogs::warning(QStringLiteral("Printer GAGAL!"));
    throw PrintFailed{};
}

namespace {

QString reportPath(const QString &fileName)
{
    return app::runFolder() + QStringLiteral("/Report/") + fileName;
}

TDocumentPrinter::PreviewFunction &previewFunction()
{
    static TDocumentPrinter::PreviewFunction f;
    return f;
}

} // namespace

TextOutput::TextOutput(QString fileName, QString jobName)
    : m_fileName(std::move(fileName)), m_jobName(std::move(jobName))
{
}

// Defined here because the header just declares print::Job, and the unique_ptr needs the complete
// type to delete it.
TextOutput::~TextOutput() = default;

void TextOutput::openFile()
{
    // A QFile must be closed before its name is set. Truncating means that text of an earlier
    // stretch in the file is lost when the output returns to it.
    m_file.close();
    m_file.setFileName(reportPath(m_fileName));
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        failPrinting();
}

void TextOutput::switchToPrinter(const QString &firstLine)
{
    m_file.close();
    auto job = std::make_unique<print::Job>(app::mainFields().printer);
    // The job becomes m_job after begin() has succeeded, so on failure onPrinter() stays false.
    // The first line has to follow that move, since line() picks the printer by m_job.
    try {
        job->begin(m_jobName);
    } catch (const print::Error &) {
        failPrinting();
    }
    m_job = std::move(job);
    line(firstLine);
}

// Members are initialised in the order the class declares them: m_code, m_number and m_kind are
// filled before m_q, and open() gets these members because the parameters have been moved from.
// That order in the header must be kept.
PagedPrint::PagedPrint(int firstPage, int lastPage, QString mode, const QString &layoutGroup, QString code,
                       QString number, QString kind, const QString &name, Open open)
    : m_first(firstPage), m_last(lastPage), m_mode(std::move(mode)), m_code(std::move(code)),
      m_number(std::move(number)), m_kind(std::move(kind)), m_out(name + u".txt"_s, name),
      m_l(readLayout(layoutGroup)), m_q(open(m_kind, m_code, m_number))
{
    m_ML = B(m_l.MarginKiri);
    m_maxBaris = m_kind == u"Rakitan" ? m_l.MaxBarisRakitan : m_l.MaxBaris;
}

QVariant PagedPrint::value(const char *field) const
{
    return m_q.field(QString::fromLatin1(field)).value();
}

QString PagedPrint::text(const char *field) const
{
    return m_q.field(QString::fromLatin1(field)).asString();
}

// A count of zero or less writes nothing, which the invoice relies on where it computes the count
// as a difference.
void PagedPrint::emptyLines(int count, bool counted)
{
    for (int i = 0; i < count; ++i) {
        line({});
        if (counted)
            ++m_counter;
    }
}

void PagedPrint::padToMaxBaris()
{
    // With 29 lines counted and a maximum of 33, four lines follow; a page already at or past the
    // maximum gets none.
    while (m_counter < m_maxBaris) {
        line({});
        ++m_counter;
    }
}

void TextOutput::endJob()
{
    if (!m_job)
        return;
    try {
        m_job->end();
    } catch (const print::Error &) {
        // Dropped before the exception, so that no later close() tries to end the failed job
        // again.
        m_job.reset();
        failPrinting();
    }
    m_job.reset();
}

void TextOutput::switchToFile()
{
    // The job must be gone before lines can reach the file, because line() prefers it.
    endJob();
    openFile();
}

void TextOutput::line(const QString &text)
{
    const QByteArray bytes = print::toWindows1252(text) + QByteArrayLiteral("\r\n");
    if (m_job) {
        try {
            m_job->write(bytes);
        } catch (const print::Error &) {
            m_job.reset();
            failPrinting();
        }
        return;
    }
    // write() gives -1 or a smaller count on failure. QFile buffers, so a full disk may show up no
    // earlier than the flush in close().
    if (m_file.write(bytes) != bytes.size())
        failPrinting();
}

void TextOutput::close()
{
    endJob();
    // QFile::close() returns nothing, so the explicit flush is what reveals a failed write.
    if (m_file.isOpen() && !m_file.flush())
        failPrinting();
    m_file.close();
}

void preview(const QString &fileName, const QString &caption)
{
    if (const auto &f = previewFunction())
        f(fileName, caption);
    else
        NotepadView(fileName, caption);
}

} // namespace output::doctext

namespace output {

TDocumentPrinter::PreviewFunction TDocumentPrinter::setPreview(PreviewFunction preview)
{
    // Taken out before the new function is stored, so the caller can put it back later.
    PreviewFunction previous = std::move(doctext::previewFunction());
    doctext::previewFunction() = std::move(preview);
    return previous;
}

} // namespace output
