/*
 * Decides how a wholesale invoice is printed and supplies the print with its rows, labels and
 * logos. The route is chosen first; a graphic layout then has its elements shown, hidden or filled
 * by name, while the SQL built here selects the document's rows. The invoice rows and the delivery
 * header share the same column builders and openWithCompany, so bank, company and virtual-account
 * columns have the same names in both. countedPrint runs the steps of one print in a fixed order
 * and raises the counter in tr_jual_m last.
 */
#include "wholesale/InvoicePrint.h"

#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/report/Engine.h"
#include "platform/report/Format.h"
#include "platform/report/Layout.h"
#include "platform/report/Output.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace wholesale {

// The order of the tests is the order of precedence: text mode wins over every graphic choice,
// then the receipt format, then the virtual account, then invoiceBesar. A customer with a virtual
// account so gets LapInvoiceGrosirVA even when invoiceBesar is on.
InvoicePrintChoice invoicePrintChoice(const QString &modeCetakInvoice, const QString &formatCetak,
                                      const QString &rawPrinter, const QString &invoiceBesar, bool hasVirtualAccount)
{
    InvoicePrintChoice c;
    const bool struk = formatCetak == u"Struk";
    if (modeCetakInvoice.trimmed().toLower() == u"dotmatriks") {
        if (!struk)
            c.path = InvoicePrintPath::TextInvoice;
        else
            c.path = rawPrinter == u"N" ? InvoicePrintPath::TextReceiptRaw : InvoicePrintPath::TextReceiptPort;
        return c;
    }
    c.path = InvoicePrintPath::Graphic;
    c.builtIn = u"LapInvoiceGrosir"_s;
    if (struk) {
        c.layoutName = u"LapStrukGrosir"_s;
        c.folder = u"Report"_s;
        c.builtIn = c.layoutName;
    } else if (hasVirtualAccount) {
        c.layoutName = u"LapInvoiceGrosirVA"_s;
        c.folder = u"ReportNew"_s;
        c.builtIn = c.layoutName;
    } else if (app::isOn(invoiceBesar)) {
        // builtIn is left alone here, so this layout falls back on LapInvoiceGrosir from above.
        c.layoutName = u"LapInvoiceGrosirAll"_s;
        c.folder = u"ReportNew"_s;
    } else {
        // No file is named for this case: the built-in invoice.
        c.layoutName = u"LapInvoiceGrosir"_s;
        c.folder = u"ReportNew"_s;
    }
    return c;
}

bool hasVirtualAccount(const QString &va)
{
    // companyColumns writes bank, colon, space and number. Without a number "BANK: " is trimmed to
    // "BANK:" and gives false, while "BANK: 123" gives true.
    return !va.trimmed().endsWith(u':');
}

void showNamed(report::Layout &layout, const QString &list, bool visible)
{
    report::forEachElement(layout, [&](report::BandKind, report::Element &e) {
        // Every string contains the empty one, so without the first test all unnamed elements
        // would be switched too.
        if (!e.name.isEmpty() && list.contains(e.name))
            e.visible = visible;
    });
}

void setLabel(report::Layout &layout, const QString &name, const QString &text)
{
    report::forEachElement(layout, [&](report::BandKind, report::Element &e) {
        if (e.kind == report::ElementKind::Text && e.name == name)
            e.text = text;
    });
}

namespace {

void showElement(report::Layout &layout, const QString &name, bool visible)
{
    report::forEachElement(layout, [&](report::BandKind, report::Element &e) {
        if (e.name == name)
            e.visible = visible;
    });
}

} // namespace

void applyLoadingOrderRules(report::Layout &layout, const QString &branch, bool hasLines, double nilai, double ppnRps,
                            int gridLines)
{
    // The list calls must come before the single ones, which override them: on a plain-tax branch
    // lblPPN1 and lblDPP1 are shown here and hidden again below when there are lines.
    const bool plainTax = branch != u"Drevanholt" && branch != u"QDZ";
    showNamed(layout, u"#lblPPN1, lblDPP1, lblRPDPP1, lblRPPPN1, lblKolonDPP1, lblKolonPPN1"_s, plainTax);
    showNamed(layout, u"#dbPPN1, dbDPP1"_s, plainTax);
    showNamed(layout, u"#ppShpNoDPPPPN"_s, !plainTax);
    showElement(layout, u"shpDPP"_s, !plainTax);
    if (hasLines) {
        for (const QString &name : {u"lblPPN1"_s, u"lblDPP1"_s, u"lblNilai1"_s})
            showElement(layout, name, false);
    } else {
        if (!plainTax) {
            showElement(layout, u"lblPPN1"_s, false);
            showElement(layout, u"lblDPP1"_s, false);
        }
        const QString money = u"#,##0.00"_s;
        setLabel(layout, u"lblNilai1"_s, report::formatValue(nilai, money));
        setLabel(layout, u"lblPPN1"_s, report::formatValue(ppnRps, money));
        // nilai includes the VAT: 111000 with a ppnRps of 11000 leaves a tax base of 100000.
        setLabel(layout, u"lblDPP1"_s, report::formatValue(nilai - ppnRps, money));
    }
    // Whole-number division: 11 grid lines allow 1 page, 12 allow 2 and 24 allow 3. A negative
    // count is taken as 0, so the limit is at least 1.
    layout.pageLimit = std::max(gridLines, 0) / 12 + 1;
}

void showImagesNamed(report::Layout &layout, const std::vector<report::BandKind> &bands, const QString &name)
{
    if (name.isEmpty())
        return;
    // Nothing is hidden here: a logo shown by an earlier call on the same layout stays visible.
    report::forEachElement(layout, [&](report::BandKind kind, report::Element &e) {
        if (e.kind == report::ElementKind::Image && e.name == name && std::find(bands.begin(), bands.end(), kind) != bands.end())
            e.visible = true;
    });
}

void fillLogoSlot(report::Layout &layout, const QString &key, const QString &imagesFolder)
{
    if (key.isEmpty())
        return;
    const QString file = QDir(imagesFolder).filePath(key + u".jpeg"_s);
    if (!QFileInfo::exists(file))
        return;
    // A file that exists but cannot be decoded leaves the image null, and the slot then stays as
    // it was.
    const QImage picture(file);
    if (picture.isNull())
        return;
    report::forEachElement(layout, [&](report::BandKind, report::Element &e) {
        // A slot that already holds a picture is passed over, so on repeated calls the first key
        // with a readable file keeps it.
        if (e.kind == report::ElementKind::Image && e.name == u"Logo" && e.image.isNull()) {
            e.image = picture;
            e.visible = true;
        }
    });
}

std::optional<int> bankSet(int divisionOrder, const QString &pecahGudang, const QString &kodeGD)
{
    if (divisionOrder > 0)
        return divisionOrder == 1 ? 1 : 2;
    if (divisionOrder < 0)
        return std::nullopt;
    // Any text but "Tidak", an empty one included, lets kodeGD decide.
    if (pecahGudang != u"Tidak")
        return kodeGD == u"GD" ? 1 : 2;
    return 1;
}

PrintCounts printCounts(db::Connection &connection, const QString &noJual)
{
    db::Query q(connection, u"SELECT JmlCetak, JmlCetakSJ FROM tr_jual_m WHERE NoJual=:NoJual"_s);
    q.bind(u"NoJual"_s, noJual);
    q.open();
    // An unknown number reads as never printed, so countedPrint asks for no reprint approval.
    if (q.isEmpty())
        return {};
    return {int(q.field(u"JmlCetak"_s).asInteger()), int(q.field(u"JmlCetakSJ"_s).asInteger())};
}

bool countedPrint(db::Connection &connection, const QString &noJual, PrintCounter counter, const CountedPrint &steps,
                  std::optional<int> counted)
{
    int before = 0;
    // A count handed in skips the approval, but it still decides below whether a reprint request
    // gets finished.
    if (counted) {
        before = *counted;
    } else {
        const PrintCounts counts = printCounts(connection, noJual);
        before = counter == PrintCounter::Invoice ? counts.JmlCetak : counts.JmlCetakSJ;
        if (before > 0 && !(steps.reprintApproved && steps.reprintApproved()))
            return false;
    }
    if (steps.preview)
        steps.preview();
    // An unset callback counts as a no, here as for reprintApproved, so nothing prints or is
    // counted without an explicit yes.
    if (!steps.printerConfirmed || !steps.printerConfirmed())
        return false;
    if (steps.print)
        steps.print();
    if (before > 0 && steps.finishReprint)
        steps.finishReprint();
    // A column name cannot be a bound value, hence the choice between two fixed names. The
    // addition is done in SQL on the stored count, not on `before`, so prints counted by another
    // session in the meantime are not lost.
    const QString column = counter == PrintCounter::Invoice ? u"JmlCetak"_s : u"JmlCetakSJ"_s;
    db::Transaction tx(connection);
    db::Query raise(connection, u"UPDATE tr_jual_m SET %1=IFNULL(%1,0) + 1 WHERE NoJual = :NoJual"_s.arg(column));
    raise.bind(u"NoJual"_s, noJual);
    raise.exec();
    tx.commit();
    return true;
}

PrintTarget printTargetOf(const QPrinter &printer)
{
    // PDF output without a file name is treated as a print to the named printer.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return {{}, printer.outputFileName()};
    return {printer.printerName(), {}};
}

void printTo(const report::Layout &layout, const report::Data &data, const PrintTarget &target)
{
    if (!target.pdfFile.isEmpty())
        report::Output::exportPdf(layout, data, target.pdfFile);
    else
        report::Output::print(layout, data, target.printerName);
}

namespace {

// The chosen bank set's texts, each empty when bank and account both are.
QString bankColumns(const InvoiceRows &rows)
{
    QString banks;
    for (const char *bank : {"Bank1", "Bank2", "Bank3", "BankTransfer", "BankGiro"}) {
        const QString b = QString::fromLatin1(bank);
        // Without a set the columns are still selected, as empty texts, so the column names stay
        // the same.
        if (!rows.bankSet) {
            banks += u"'' AS %1, "_s.arg(b);
            continue;
        }
        // Column names of the chosen set: D1Bank1 with D1NoRek1, D2BankGiro with D2NoRekGiro ...
        const QString set = u"D%1"_s.arg(*rows.bankSet);
        const QString account = set + u"NoRek"_s + b.mid(4);
        // With both parts empty the text is exactly ' : ', which the IF below turns into ''. One
        // filled part is enough to keep the separator.
        const QString text = u"CONCAT(IFNULL(k.%1%2,''),' : ',IFNULL(k.%3,''))"_s.arg(set, b, account);
        banks += u"IF(%1=' : ','',%1) AS %2, "_s.arg(text, b);
    }
    return banks;
}

// The company, division, logo and virtual-account columns (customer `c`).
QString companyColumns(const InvoiceRows &rows)
{
    // Order 0 reads BankVA and NoVA, order 1 reads BankVA1 and NoVA1. Without the IFNULLs a single
    // NULL would make the whole CONCAT NULL.
    const QString va = rows.vaOrder == 0 ? u"TRIM(CONCAT(IFNULL(c.BankVA,''), ': ', IFNULL(c.NoVA,'')))"_s
                                         : u"TRIM(CONCAT(IFNULL(c.BankVA%1,''), ': ', IFNULL(c.NoVA%1,'')))"_s.arg(rows.vaOrder);
    return u":NamaPerusahaan AS NamaPerusahaan, :NamaRekening AS NamaRekening, :NamaDivisi AS NamaDivisi,"
           " :Logo AS Logo, "_s
           + va + u" AS VA"_s;
}

// ON TRUE puts the one settings row beside every row of the document. The LEFT JOIN keeps those
// rows when mKonfigurasi is empty.
const QString kConfiguration = u" LEFT JOIN (SELECT * FROM mKonfigurasi ORDER BY idKonfigurasi LIMIT 1) k ON TRUE"_s;

// Opens `sql` (over bankColumns, companyColumns and kConfiguration) with the
// company's values and its own.
void openWithCompany(db::Query &query, const QString &sql, const InvoiceRows &rows, const QVariantMap &values,
                     ReadRows read)
{
    query.setSql(sql);
    query.bind({{u"NamaPerusahaan"_s, rows.NamaPerusahaan},
                {u"NamaRekening"_s, rows.NamaRekening},
                {u"NamaDivisi"_s, rows.NamaDivisi},
                {u"Logo"_s, rows.Logo}});
    query.bind(values);
    read == ReadRows::Posted ? query.postOpen() : query.open();
}

} // namespace

// The VAT is what remains after the rounded base, so the two add up to the value again: 100000 at
// 11 percent gives 90090 and 9910. The lines are an inner join, so an invoice without lines gives
// no row; a missing customer or salesman only leaves its columns NULL.
void openInvoiceRows(db::Query &query, const InvoiceRows &rows, ReadRows read)
{
    openWithCompany(
        query,
        u"SELECT (ROW_NUMBER() OVER (ORDER BY d.ItemJual)) DIV %1 AS GroupCetak, m.*, "_s.arg(rows.groupSize)
            + bankColumns(rows) + companyColumns(rows)
            + u", (SELECT UserName FROM tuser WHERE UserId=m.Kasir LIMIT 1) AS NamaUser, c.Telp AS NoTelp,"
              " s.Area AS AREA, ROUND(m.Nilai / ((100 + :Ppn) / 100)) AS sHitungDPP,"
              " ROUND(m.Nilai - ROUND(m.Nilai / ((100 + :Ppn) / 100))) AS sHitungPPn,"
              " d.kodebrg, d.disc, d.jml, d.itemjual, d.harga, d.namabrg, d.satuan, d.Jml*(d.Harga-d.Disc) AS Total"
              " FROM tr_jual_m m JOIN tr_jual_d d ON d.NoJual=m.NoJual"
              " LEFT JOIN tm_sales s ON s.KodeSales=m.KodeSales LEFT JOIN tm_customer c ON c.KodeCust=m.KodeCust"_s
            + kConfiguration + u" WHERE m.TransJual=:TransJual AND m.NoJual=:NoJual ORDER BY d.ItemJual"_s,
        rows, {{u"Ppn"_s, rows.ppnPercent}, {u"TransJual"_s, rows.transJual}, {u"NoJual"_s, rows.noJual}}, read);
}

// The values of the screen are selected as bound constants beside the customer's columns, so an
// unknown kodeCust gives no row at all, not a row with those values alone.
void openDeliveryHeader(db::Query &query, const InvoiceRows &rows, const DeliveryHeader &header, ReadRows read)
{
    const QString day = rows.vaOrder == 1 ? u"c.Hari1"_s : rows.vaOrder > 1 ? u"c.Hari2"_s : u"c.Hari"_s;
    openWithCompany(query,
                    u"SELECT c.*, "_s + day + u" AS HariRKS, "_s + bankColumns(rows) + companyColumns(rows)
                        + u", :Kasir AS Kasir, CAST(:Nilai AS DECIMAL(15,2)) AS Nilai, :TglJual AS TglJual,"
                          " :KodeSalesNota AS KodeSalesNota FROM tm_customer c"_s
                        + kConfiguration + u" WHERE c.KodeCust=:KodeCust"_s,
                    rows,
                    {{u"Kasir"_s, header.kasir},
                     {u"Nilai"_s, QVariant::fromValue(header.nilai)},
                     {u"TglJual"_s, header.tglJual},
                     {u"KodeSalesNota"_s, header.kodeSales},
                     {u"KodeCust"_s, header.kodeCust}},
                    read);
}

void setHeaderParameters(report::Data &data, db::Query &header)
{
    // With no row, each parameter is still set, to a null value, and no field is read.
    for (int i = 0; i < header.fieldCount(); ++i)
        data.setParameter(header.fieldName(i), header.isEmpty() ? QVariant() : header.field(i).value());
}

} // namespace wholesale
