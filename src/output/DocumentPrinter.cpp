/*
 * Prints the receipt of one stored sale, either through a text output that can switch to the
 * printer, or to a file and a raw print job side by side. The Receipt constructor reads the layout
 * and opens the sale; print() then writes header, items, totals and footer, and starts a new page
 * when m_counter nears the layout's MaxBaris. file() and spool() feed the two copies, and spool()
 * does nothing in the port variant. The two public functions choose the variant and turn a
 * PrintFailed into a quiet end.
 */
#include "output/DocumentPrinter.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/Umum.h"
#include "output/DocumentPrinterText.h"
#include "output/RawPrinter.h"
#include "platform/db/Query.h"

#include <algorithm>

namespace output {

using namespace doctext;

namespace {

// One receipt, written to the text file (and the printer in the port
// variant) and, in the spooler variant, line by line to the raw printer as
// well. The two copies differ in small ways that printers and people
// already rely on; each line below says which copy it is for.
class Receipt {
public:
    // The checkout style is dropped when the spooler is on, so m_checkout and m_spooler are not
    // both true and the branches below can test them in either order.
    Receipt(int firstPage, int lastPage, QString mode, const QString &layoutGroup, QString code,
            QString number, const QString &kind, bool spooler, bool checkout = false)
        : m_first(firstPage), m_last(lastPage), m_mode(std::move(mode)), m_code(std::move(code)),
          m_number(std::move(number)), m_spooler(spooler), m_checkout(checkout && !spooler),
          m_out(spooler ? QStringLiteral("CetakStruk.prn") : QStringLiteral("CetakStruk.txt"),
                QStringLiteral("CetakStruk")),
          m_l(readLayout(layoutGroup)), m_q(openSale(kind, m_code, m_number, true))
    {
        // Text width between the margins: MaxChar 42 with margins of 1 and 1 gives 40. The line
        // layouts below subtract up to 46 from it to size their gaps, so check them before
        // allowing a narrower receipt.
        m_W = m_l.MaxChar - m_l.MarginKiri - m_l.MarginKanan;
        m_ML = B(m_l.MarginKiri);
        m_MR = B(m_l.MarginKanan);
        const app::MainFields &main = app::mainFields();
        // The discount setting counts only while StrukSwalayan is on; without it the receipt is in
        // the one-line format whatever StrukCetakDiskon says.
        if (!app::isOn(main.StrukSwalayan))
            m_format = OneLine;
        else
            m_format = app::isOn(main.StrukCetakDiskon) ? TwoLinesDiscount : TwoLines;
    }

    // The order of steps matters: the file is opened before the raw job, header() sets the page
    // and line count that the loop relies on, and both outputs are closed at the end. Returns the
    // number of pages begun, printed or not.
    int print()
    {
        m_out.openFile();
        if (m_spooler) {
            // The left margin is handed to the raw job here, which is why the lines given to
            // spool() do not start with m_ML.
            RawInit(m_l.MaxChar, 999, m_l.MarginKiri, m_l.MarginBawah, false);
            RawBeginDoc();
        }
        m_page = 0;
        m_counter = 0;
        header();
        int n = 0;
        for (m_q.first(); !m_q.eof(); m_q.next()) {
            ++m_counter;
            // The item number runs on across page changes.
            item(++n);
            m_sumTotal += money(value("Total"));
            m_sumQty += number(value("jml"));
            // Tested after the item is written. With MaxBaris 60 and MarginBawah 3 the limit is
            // 47, so the page changes at a count of 48. If the last item causes the change, the
            // new page carries the totals and footer without items.
            if (m_counter > m_l.MaxBaris - m_l.MarginBawah - 10)
                pageChange();
        }
        // The loop ends past the last row, but totals() reads fields of the sale such as Nilai and
        // PpnRps, so the query goes back to a valid row.
        m_q.first();
        m_counter += 8;
        totals();
        footer();
        end();
        m_out.close();
        // Needs the file closed, so that the preview finds the whole receipt.
        if (m_mode == u"Lihat")
            preview(m_out.fileName(), QStringLiteral("CetakStruk"));
        if (m_spooler) {
            RawEndDoc();
            RawClose();
        }
        return m_page;
    }

private:
    enum Format { OneLine, TwoLines, TwoLinesDiscount };

    QVariant value(const char *field) { return m_q.field(QString::fromLatin1(field)).value(); }
    QString text(const char *field) { return m_q.field(QString::fromLatin1(field)).asString(); }

    // Judged for the current m_page, so the answer can change with each header(). With firstPage 2
    // and lastPage 3, page 1 goes to the file and pages 2 and 3 to the printer.
    bool printed() const { return m_mode == u"Cetak" && m_page >= m_first && m_page <= m_last; }
    bool shown() const { return printed() || m_mode == u"Lihat"; }

    void file(const QString &line) { m_out.line(line); }
    void spool(const QString &line)
    {
        if (m_spooler)
            RawWriteLn(line);
    }
    void emptyLine()
    {
        file({});
        spool({});
    }

    void header()
    {
        // Must come before the first printed() or shown() below, which judge the page by this
        // number.
        ++m_page;
        // A start value only: the last statement of header() sets the counter outright from the
        // layout. MarginAtas 2 and SpasiHederKeDetail 1 give 2 + 3 + 1 + 5 = 11.
        m_counter = 0;
        // The port variant moves its single output between printer and file as pages enter and
        // leave the wanted range. Testing onPrinter() keeps it from switching, and sending the
        // setup line, again on consecutive printed pages. The spooler variant leaves its file
        // alone.
        if (!m_spooler) {
            if (printed() && !m_out.onPrinter())
                m_out.switchToPrinter(setupLine(SI));
            else if (m_mode == u"Cetak" && !printed() && m_out.onPrinter())
                m_out.switchToFile();
        }
        for (int i = 0; i < m_l.MarginAtas; ++i)
            emptyLine();
        const app::MainFields &main = app::mainFields();
        const int W = m_W;
        if (shown()) {
            file(m_ML + C(Cut(main.NamaPerusahaan, W), W));
            file(m_ML + C(Cut(main.AlamatPerusahaan, W), W));
            // The third company line differs by variant: the port receipt shows the telephone
            // number, the spooler's file copy the city, as the raw copy does.
            file(m_ML + C(Cut(m_spooler ? main.KotaPerusahaan : main.TeleponPerusahaan, W), W));
            spool(C(Cut(main.NamaPerusahaan, W - 1), W - 1));
            spool(C(Cut(main.AlamatPerusahaan, W), W));
            spool(C(Cut(main.KotaPerusahaan, W), W));
        }
        for (int i = 0; i < m_l.SpasiHederKeDetail; ++i)
            file({});
        const QString user = app::Dmodul->UserId;
        // The parts add up to W: 9 + 1 + 9 + (W - 29) + 10. The date line below does the same with
        // 23 + (W - 37) + 14.
        file(m_ML + R(QStringLiteral("Nomor: ") + m_code, 9) + u' ' + R(m_number, 9) + B(W - 29) + R(user, 10));
        file(m_ML + L(QStringLiteral("Tgl  : ") + fmtDate(value("TglJual"), QStringLiteral("dd mmm yyyy")), 23)
             + B(W - 37) + R(nowText(QStringLiteral("dd/mm/yy hh:mm")), 14));
        file({});
        // The raw copy puts code, number, time and user on one line to save paper length: 2 + 1 +
        // 9 + 1 + 14 + 1 come to 28, and the user gets the rest of W.
        spool(R(m_code, 2) + u' ' + R(m_number, 9) + u' ' + nowText(QStringLiteral("dd/mm/yy-hh:mm")) + u' '
              + R(user, W - 28));
        columnHeads();
        // The company block counts three lines also when it is left out.
        m_counter = m_l.MarginAtas + 3 + m_l.SpasiHederKeDetail + 5;
    }

    void columnHeads()
    {
        const int W = m_W;
        const QString hargaAt = QStringLiteral("    HARGA @");
        switch (m_format) {
        case OneLine: {
            // Adds up to W: 3 + (W - 22) + 1 + 3 + 1 + 14. The rule below joins the number and
            // name columns into one of W - 19. A wider column has to take its room from the name.
            const QString heads = QStringLiteral("NO ") + L(QStringLiteral("NAMA BARANG"), W - 22) + u' '
                + QStringLiteral("QTY") + u' ' + R(QStringLiteral("TOT HARGA"), 14);
            const QString rule = D(W - 19) + u' ' + QStringLiteral("---") + u' ' + D(14);
            file(m_ML + heads);
            file(m_ML + rule);
            spool(heads);
            spool(rule);
            break;
        }
        case TwoLines: {
            const QString heads = L(QStringLiteral("NAMA BARANG"), W - 24) + u' ' + hargaAt + u' '
                + R(QStringLiteral("TOT HARGA"), m_checkout ? 9 : 11);
            // W - 24, 11 and 11 with two separators make W, matching the name, price and total
            // columns.
            const QString rule = D(W - 24) + u' ' + D(11) + u' ' + D(11);
            file(m_ML + D(W));
            file(m_ML + heads);
            file(m_ML + rule);
            spool(heads);
            spool(rule);
            break;
        }
        case TwoLinesDiscount:
            file(m_ML + D(W));
            // The checkout's column is headed DISC because item() prints the discount amount
            // there; the other two copies head it DIS %, for the discount percentage.
            if (m_checkout)
                file(m_ML + L(QStringLiteral("NAMA BARANG"), W - 30) + u' ' + hargaAt + u' ' + QStringLiteral("DISC ")
                     + u' ' + R(QStringLiteral("TOT HARGA"), 9));
            else if (m_spooler)
                file(m_ML + L(QStringLiteral("NAMA BARANG"), W - 30) + u' ' + hargaAt + u' ' + QStringLiteral("DIS %")
                     + u' ' + R(QStringLiteral("TOT HARGA"), 11));
            else
                file(m_ML + L(QStringLiteral("NAMA BARANG"), W - 32) + u' ' + hargaAt + u' ' + QStringLiteral("DIS %")
                     + u' ' + R(QStringLiteral("TOT HARGA"), 7));
            file(m_ML + D(W - 30) + u' ' + D(11) + u' ' + D(5) + u' ' + D(11));
            spool(L(QStringLiteral("NAMA BRG"), W - 33) + u' ' + QStringLiteral("     HARGA @") + u' '
                  + QStringLiteral("DIS %") + u' ' + R(QStringLiteral("TOT HARGA"), 11));
            spool(D(W - 31) + u' ' + D(12) + u' ' + D(5) + u' ' + D(11));
            break;
        }
    }

    void item(int n)
    {
        const int W = m_W;
        const QString nama = text("namabrg");
        const QString satuan = text("satuan");
        const QVariant jml = value("jml");
        const QVariant harga = value("harga");
        const QVariant total = value("Total");
        const QVariant discpersen = value("discpersen");
        const QString mask0 = QStringLiteral("#,##0");
        const QString qty2 = QStringLiteral("##0.00");
        const QString qtyAsIs = QStringLiteral("##0.##");
        if (m_format == OneLine) {
            // A fractional quantity keeps its decimals; a wider one takes
            // its room from the name, so the line keeps its width.
            const QString qty = m_checkout ? fmtNumber(jml, qtyAsIs) : quantity(jml);
            // With W 40 a quantity of up to 3 characters leaves 18 for the name; one of 5
            // characters leaves 16.
            const int nameWidth = W - 22 - std::max(0, int(qty.size()) - 3);
            const QString name = L(Cut(nama, nameWidth).trimmed(), nameWidth);
            file(m_ML + R(QString::number(n), 2) + u' ' + name + u' ' + R(qty, 3) + u' ' + R(A0(money(total)), 14)
                 + B(3));
            spool(R(QString::number(n), 2) + u' ' + name + u' ' + L(qty, 3) + u' ' + R(A0(money(total)), 14));
            return;
        }
        // Both two-line formats give the name a full line of its own; quantity, unit and amounts
        // follow on the second line.
        file(m_ML + L(Cut(nama, W).trimmed(), W));
        spool(Cut(nama, W).trimmed());
        if (m_format == TwoLines) {
            // The file line has three forms, for checkout, spooler and plain port receipt, while
            // the raw line after them has one. A change to a column therefore has to be made in
            // each form it concerns.
            if (m_checkout)
                file(m_ML + R(fmtNumber(jml, qtyAsIs), 3) + B(1) + L(Cut(satuan, 8), 8) + u' ' + B(W - 37)
                     + R(fmtNumber(harga, mask0), 9) + u' ' + R(fmtNumber(total, mask0), 11) + m_MR);
            else if (m_spooler)
                file(m_ML + R(fmtNumber(jml, qty2), 3) + B(2) + L(Cut(satuan, 8), 8) + u' ' + B(W - 37)
                     + R(plain(harga), 11) + u' ' + R(plain(total), 11) + m_MR);
            else
                file(m_ML + R(fmtNumber(jml, qty2), 3) + B(2) + L(Cut(satuan, 6), 5) + u' ' + B(W - 37)
                     + R(fmtNumber(harga, mask0), 11) + u' ' + R(fmtNumber(total, mask0), 11) + m_MR);
            spool(R(fmtNumber(jml, qty2), 2) + B(2) + L(Cut(satuan, 5), 5) + u' ' + S(W - 36)
                  + R(fmtNumber(harga, mask0), 10) + u' ' + R(fmtNumber(total, mask0), 11));
        } else {
            // The checkout takes the discount from disc, an amount; the other copies take
            // discpersen.
            if (m_checkout)
                file(m_ML + R(fmtNumber(jml, qtyAsIs), 3) + B(1) + L(Cut(satuan, 8), 8) + u' ' + B(W - 43)
                     + R(fmtNumber(harga, mask0), 8) + u' ' + R(fmtNumber(value("disc"), mask0), 7) + u' '
                     + R(fmtNumber(total, mask0), 9) + m_MR);
            else if (m_spooler)
                file(m_ML + R(plain(jml), 3) + B(2) + L(Cut(satuan, 7), 7) + u' ' + B(W - 43) + R(plain(harga), 11)
                     + u' ' + R(fmtNumber(discpersen, mask0), 5) + u' ' + R(plain(total), 11) + m_MR);
            else
                file(m_ML + R(fmtNumber(jml, qty2), 3) + B(2) + L(Cut(satuan, 6), 6) + u' ' + B(W - 46)
                     + R(fmtNumber(harga, mask0), 11) + u' ' + R(fmtNumber(discpersen, mask0), 5) + u' '
                     + R(fmtNumber(total, mask0), 9) + m_MR);
            // The percent as a whole number, as the port receipt prints it,
            // so that "12,5" and the like keep the line's width.
            spool(R(fmtNumber(jml, qty2), 2) + B(2) + L(Cut(satuan, 5), 5) + S(W - 38) + R(plain(harga), 11) + u' '
                  + R(fmtNumber(discpersen, mask0), 5) + u' ' + R(plain(total), 11));
        }
    }

    // Bottom margin, then padding up to MaxBaris; the form feed goes to the
    // file or printer only, never to the raw job.
    void pageFoot()
    {
        // The counter grows with the blank lines, so the padding stops at MaxBaris. From a count
        // of 50 with MarginBawah 3 and MaxBaris 60, it writes 3 lines of margin and 7 of padding;
        // a count already at or above MaxBaris gets no padding.
        if (m_l.GantiKertas != u"Y") {
            for (int i = 0; i < m_l.MarginBawah; ++i) {
                emptyLine();
                ++m_counter;
            }
            if (m_l.CetakSampaiMaxBaris == u"Y") {
                while (m_counter < m_l.MaxBaris) {
                    emptyLine();
                    ++m_counter;
                }
            }
        } else if (printed()) {
            file(QString(FF));
        }
    }

    void pageChange()
    {
        if (shown()) {
            file(m_ML + QStringLiteral("...PINDAH STRUK..."));
            spool(QStringLiteral("...PINDAH STRUK..."));
            ++m_counter;
        }
        // A page outside the wanted range gets two blank lines as a divider in the file, without
        // margin, padding or form feed.
        if (m_mode == u"Cetak" && !printed()) {
            emptyLine();
            emptyLine();
        } else {
            pageFoot();
        }
        // Last, because it advances m_page: the marker and the foot above must still be judged by
        // the page they close.
        header();
    }

    void totals()
    {
        const int W = m_W;
        const db::Currency ppn = money(value("PpnRps"));
        const db::Currency nilai = money(value("Nilai"));
        // What the customer handed over, as the sum of cash, card and voucher. nilai comes from
        // the stored sale and is not worked out from the items here.
        const db::Currency paid =
            money(value("BayarTunai")) + money(value("BayarCard")) + money(value("BayarVoucher"));
        const QString mask0 = QStringLiteral("#,##0");
        // A fractional sum keeps its decimals; its label gives up the room.
        const QString sumQty = quantity(m_sumQty);
        // With W 40 a sum of 5 characters gives 2, so the label shrinks from 25 to 23 and the
        // amount stays in its column. This is for the file copy; the raw copy keeps its label
        // width.
        const int sumOver = std::max(0, int(sumQty.size()) - 3);
        const QString sumQtyPlain = plain(m_sumQty);
        const auto money0 = [&mask0](db::Currency c) { return fmtNumber(QVariant::fromValue(c), mask0); };
        const auto moneyPlain = [](db::Currency c) { return plain(c.toDouble()); };

        // The one-line format ends at the grand total and shows neither the payment nor the
        // change.
        if (m_format == OneLine) {
            file(m_ML + B(W - 18) + D(18));
            file(m_ML + R(QStringLiteral("Sub Total   :"), W - 18 - sumOver) + R(sumQty, 3) + u' ' + R(A0(m_sumTotal), 14) + B(3));
            file(m_ML + R(QStringLiteral("PPN         :"), W - 18) + B(4) + R(A0(ppn), 14) + B(3));
            file(m_ML + B(W - 18) + D(18));
            file(m_ML + R(QStringLiteral("Grand Total :"), W - 18) + B(4) + R(A0(nilai), 14) + B(3));
            spool(S(W - 18) + D(18));
            spool(L(QStringLiteral("Sub Total   :"), W - 18) + R(sumQtyPlain, 3) + u' ' + R(A0(m_sumTotal), 14));
            spool(L(QStringLiteral("PPN         :"), W - 18) + B(4) + R(A0(ppn), 14));
            spool(S(W - 18) + D(18));
            spool(L(QStringLiteral("Grand Total :"), W - 18) + B(4) + R(A0(nilai), 14));
            return;
        }
        file(m_ML + D(W - 12) + u' ' + D(11));
        spool(D(W - 12) + u' ' + D(11));
        // Without PPN the subtotal would equal the grand total line in purpose, so subtotal and
        // PPN are left out and the grand total line carries the quantity instead.
        if (ppn > db::Currency()) {
            file(m_ML + R(QStringLiteral("Sub Total   :"), W - 15 - sumOver) + R(sumQty, 3) + u' ' + R(money0(m_sumTotal), 11)
                 + m_MR);
            file(m_ML + R(QStringLiteral("PPN         :"), W - 15) + B(4) + R(money0(ppn), 11) + m_MR);
            file(m_ML + B(W - 11) + D(11));
            file(m_ML + R(QStringLiteral("Grand Total :"), W - 15) + B(4) + R(money0(nilai), 11) + m_MR);
            spool(L(QStringLiteral("Sub Total   :"), W - 15) + L(sumQtyPlain, 3) + u' '
                  + R(moneyPlain(m_sumTotal), 11));
            spool(L(QStringLiteral("PPN         :"), W - 15) + B(4) + R(moneyPlain(ppn), 11));
            spool(S(W - 11) + D(11));
            spool(L(QStringLiteral("Grand Total :"), W - 15) + B(4) + R(moneyPlain(nilai), 11));
        } else {
            file(m_ML + R(QStringLiteral("Grand Total :"), W - 15 - sumOver) + R(sumQty, 3) + u' ' + R(money0(nilai), 11) + m_MR);
            spool(L(QStringLiteral("Grand Total :"), W - 15) + L(sumQtyPlain, 3) + u' ' + R(moneyPlain(nilai), 11));
        }
        file(m_ML + B(W - 11) + D(11));
        file(m_ML + R(QStringLiteral("Dibayar     :"), W - 15) + B(4) + R(money0(paid), 11) + m_MR);
        // The change is what was paid less nilai: 50000 paid on 47500 gives 2500. A payment below
        // nilai gives a negative figure.
        file(m_ML + R(QStringLiteral("Kembali     :"), W - 15) + B(4) + R(money0(paid - nilai), 11) + m_MR);
        spool(S(W - 11) + D(11));
        spool(L(QStringLiteral("Dibayar     :"), W - 15) + B(4) + R(moneyPlain(paid), 11));
        spool(L(QStringLiteral("Kembali     :"), W - 15) + B(4) + R(moneyPlain(paid - nilai), 11));
    }

    void footer()
    {
        const int W = m_W;
        emptyLine();
        file(m_ML + C(m_l.KeteranganFooter1, W));
        spool(C(m_l.KeteranganFooter1, W));
        const QString &footer2 = m_l.KeteranganFooter2;
        // A long second note is split to width W and read back at fixed offsets 0 and W, so at
        // most two lines appear and the remainder is dropped. The first note is not split.
        if (footer2.size() > W) {
            const QString pieces = app::SplitToLines(footer2, W);
            for (int i = 0; i < 2; ++i) {
                const QString piece = C(pieces.mid(i * W, W).trimmed(), W);
                file(m_ML + piece);
                spool(piece);
            }
        } else {
            file(m_ML + C(footer2, W));
            spool(C(footer2, W));
        }
    }

    // Closes the last page as pageChange() closes the others, but without the marker line or a new
    // header.
    void end()
    {
        if (shown()) {
            pageFoot();
        } else {
            emptyLine();
            emptyLine();
        }
    }

    const int m_first;
    const int m_last;
    const QString m_mode;
    // m_code and m_number must stay declared before m_q. Members are initialised in declaration
    // order, and openSale() is given these two because the constructor's parameters have been
    // moved from by then.
    const QString m_code;
    const QString m_number;
    const bool m_spooler;
    const bool m_checkout;  // the checkout's item lines (port receipt only)
    TextOutput m_out;
    Layout m_l;
    // A reference, so the query is not owned here; print() moves its cursor, and the field readers
    // depend on where it stands.
    db::Query &m_q;
    int m_W = 0;
    QString m_ML;
    QString m_MR;
    Format m_format = OneLine;
    int m_page = 0;
    int m_counter = 0;
    // This sum and m_sumQty run over all pages, unlike m_counter, and print() does not reset them;
    // build a new Receipt for each print.
    db::Currency m_sumTotal;
    double m_sumQty = 0;
};

} // namespace

void TDocumentPrinter::CetakStruk(int firstPage, int lastPage, const QString &mode, const QString &layoutGroup,
                                  const QString &code, const QString &number, const QString &kind,
                                  ReceiptStyle style)
{
    // Built outside the try block, so an error while reading the layout or opening the sale goes
    // to the caller. The page count that print() returns is dropped.
    Receipt receipt(firstPage, lastPage, mode, layoutGroup, code, number, kind, false,
                    style == ReceiptStyle::Checkout);
    try {
        receipt.print();
    } catch (const PrintFailed &) {
        // The user was told; the document stops here.
    }
}

int TDocumentPrinter::CetakStrukRawPrint(int firstPage, int lastPage, const QString &mode,
                                         const QString &layoutGroup, const QString &code, const QString &number,
                                         const QString &kind)
{
    // No raw job exists yet while this is built, since RawInit() is called in print(); an error
    // here needs no RawClose().
    Receipt receipt(firstPage, lastPage, mode, layoutGroup, code, number, kind, true);
    try {
        return receipt.print();
    } catch (const PrintFailed &) {
        // Also reached when openFile() fails, which is before RawInit() has run. The result 0
        // tells the caller that the receipt was not completed, though some pages may have been
        // begun.
        RawClose();
        return 0;
    } catch (...) {
        // A job left open would block the next receipt.
        RawClose();
        throw;
    }
}

} // namespace output
