/*
 * Lays out one order as lines of text from a query whose rows join the order's header to its
 * lines. SalesOrderPrint::print() writes the page header, a kit line for kit orders, the rows with
 * their page changes, and the footer, in that order. The steps share m_counter, the lines used on
 * the current page, and m_printed, which header() sets and the later steps read. The rows come
 * from the application's shared QryUmum, so nothing else may reopen that query while an order is
 * being printed.
 */
#include "output/CetakSalesOrder.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/Umum.h"
#include "output/DocumentPrinterText.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace output {

using namespace doctext;

namespace {

// The header fields repeat on each row, so the callers can read them from whichever row is
// current. The join is an inner one: an order without lines gives no rows at all. An unknown kind
// throws before the shared query is touched.
db::Query &openOrder(const QString &kind, const QString &number)
{
    QString kit, header, lines;
    if (kind == u"Grosir") {
        header = u"tr_pojual_m"_s;
        lines = u"tr_pojual_d"_s;
    } else if (kind == u"Rakitan") {
        kit = u" (select namarakitan from tm_rakitan_m where koderakitan=a.koderakitan) as namarakitan,"_s;
        header = u"tr_pojualrakitan_m"_s;
        lines = u"tr_pojualrakitan_d"_s;
    } else {
        throw db::Error(db::Error::Usage, u"Jenis sales order tidak dikenal: %1"_s.arg(kind));
    }
    db::Query &q = app::Dmodul->QryUmum;
    q.close();
    // arg() binds tighter than +, so it fills %1 and %2 in the last literal alone. Table names
    // cannot be bound as parameters, hence the text replacement; the order number is bound. Total
    // is net of the discount per unit: 3 pieces at 1000 with a Disc of 100 give 2700.
    q.setSql(u"Select a.*, (select namabrg from tm_barang where kodebrg=b.kodebrg) as namabrg,"
             " (select namacust from tm_customer where kodecust=a.kodecust) as namacust,"
             " (select alamat from tm_customer where kodecust=a.kodecust) as alamat,"
             " (select kota from tm_customer where kodecust=a.kodecust) as kota,"_s
             + kit
             + u" b.kodebrg, b.disc, b.jml, b.harga, b.satuan, b.Jml*(b.Harga-b.Disc) as Total"
               " from %1 a join %2 b on a.nopo=b.nopo where a.NoPo=:NoPo order by b.ItemPo"_s.arg(header, lines));
    q.bind(u"NoPo"_s, number);
    q.open();
    q.first();
    return q;
}

class SalesOrderPrint : public PagedPrint {
public:
    SalesOrderPrint(int firstPage, int lastPage, QString mode, const QString &layoutGroup, QString transCode,
                    QString number, QString kind)
        : PagedPrint(firstPage, lastPage, std::move(mode), layoutGroup, std::move(transCode), std::move(number),
                     std::move(kind), u"CetakSalesOrder"_s,
                     [](const QString &kind, const QString &, const QString &number) -> db::Query & {
                         return openOrder(kind, number);
                     })
    {
    }

    int print()
    {
        // Leaves before openFile(), so an order without rows does not touch the output file or the
        // printer.
        if (m_q.isEmpty())
            return 0;
        m_out.openFile();
        m_counter = 0;
        m_page = 0;
        header();
        if (m_kind == u"Rakitan") {
            ++m_counter;
            kitLine();
        }
        int last = 0;
        for (m_q.first(); !m_q.eof(); m_q.next()) {
            ++m_counter;
            row();
            // Also for a kit order the grand total is the sum of the rows' Total, although row()
            // prints no amounts for the parts and kitLine() shows nilai.
            m_grandTotal += money(value("Total"));
            // Marks the order as too long for one page together with its footer. With m_maxBaris
            // 33, both margins 1 and a spacing of 1, the limit is 33 - 14 = 19, so the 20th
            // counted line sets the flag. It is not cleared again in this loop.
            if (m_counter > m_maxBaris - (m_l.MarginAtas + 11 + m_l.MarginBawah + m_l.SpasiHederKeDetail))
                m_multiPage = true;
            // Must be taken before pageEnd(), which sets m_counter back to zero.
            last = m_counter;
            if (m_multiPage && m_counter >= m_maxBaris - m_l.MarginBwhDipindahkan)
                pageEnd();
        }
        // The loop leaves the query past its last row, while the footer still reads PpnRps from a
        // row.
        m_q.first();
        if (m_multiPage && last > 20 - m_l.MarginBawah)
            footerToNewPage(last);
        // The twelve lines of footer(): a rule, the PPN line, three amounts, a blank, the
        // signature heads, two blanks, the signature rules and two notes. Change this number
        // together with footer().
        m_counter += 12;
        footer();
        end();
        m_out.close();
        // The file is closed first, so the preview reads it complete.
        if (m_mode == u"Lihat")
            preview(m_out.fileName(), u"CetakSalesOrder"_s);
        return m_page;
    }

private:
    bool shown() const { return m_printed || m_mode == u"Lihat"; }

    void header()
    {
        m_counter = 0;
        ++m_page;
        // Decided once, because print() calls header() once: the order goes to the printer with
        // all its pages or not at all, depending on page 1.
        m_printed = m_mode == u"Cetak" && m_first <= 1 && 1 <= m_last;
        if (m_printed)
            m_out.switchToPrinter(setupLine(DC2));
        emptyLines(m_l.MarginAtas, true);
        // The six lines from the company name down to the customer's address; the column heads and
        // the rule are added further down as two more.
        m_counter += 6;
        const app::MainFields &main = app::mainFields();
        line(m_ML + L(main.NamaPerusahaan, 50) + R(nowText(u"dd/mm/yyyy hh:mm:ss"_s), 35));
        line(m_ML + L(main.AlamatPerusahaan, 50) + R(app::Dmodul->UserId, 35));
        const QString title = u"S A L E S  O R D E R"_s;
        // ESC E and ESC F switch bold on and off. They go to the printer copy alone, since a text
        // preview has no use for control codes.
        QString titleLine = m_ML + L(Cut(main.KotaPerusahaan, 35), 35) + B(2)
            + (m_printed ? ESC + u"E"_s + title + ESC + u"F"_s : title);
        const db::Currency rate = money(value("ExRate"));
        // The rate appears for an ExRate above 1; an order at rate 1 leaves the room blank.
        if (rate > db::Currency::fromInteger(1))
            titleLine += R(text("Valas") + u' ' + A0(rate), 28);
        line(titleLine);
        line(m_ML);
        line(m_ML + R(u"Nomor: "_s + m_code, 9) + u' ' + R(m_number, 9) + B(3) + B(6) + u"Nama/Perusahaan : "_s
             + text("namacust"));
        line(m_ML + L(u"Tgl  : "_s + fmtDate(value("TglPo"), u"dd mmm yyyy"_s), 23) + B(5)
             + u"Alamat          : "_s + text("alamat").trimmed() + B(2) + L(text("kota"), 16));
        emptyLines(m_l.SpasiHederKeDetail, true);
        m_counter += 2;
        line(m_ML + u"QTY"_s + u' ' + L(u"NAMA BARANG"_s, 43) + u' ' + R(u"HARGA SATUAN"_s, 14) + u' '
             + R(u"DISC"_s, 7) + u' ' + R(u"TOT HARGA"_s, 14));
        rule();
    }

    // 85 columns: 3 + 45 + 14 + 5 + 14 and four separators.
    void rule() { line(m_ML + u"---"_s + u'-' + D(45) + u'-' + D(14) + u'-' + D(5) + u'-' + D(14)); }

    // Prints the kit as one priced line above its parts, from the header fields of the first row.
    // A nilai of 500000 for 4 kits gives a unit price of 125000.
    void kitLine()
    {
        const db::Currency nilai = money(value("nilai"));
        const double kits = number(value("jmlrakitan"));
        // A kit order without a kit count has no unit price: "-  ".
        const db::Currency unitPrice =
            kits != 0 ? db::Currency::fromLongDouble(nilai.toLongDouble() / kits) : db::Currency();
        line(m_ML + quantityAndName(value("jmlrakitan"), 3, text("namarakitan").toUpper(), 43) + u' ' + R(A1(unitPrice), 14) + u' ' + B(7) + u' '
             + R(A1(nilai), 14) + B(2));
    }

    void row()
    {
        if (m_kind == u"Rakitan") {
            line(m_ML + B(3) + u' ' + L(Cut(text("namabrg"), 43), 43) + u' ' + R(A1(db::Currency()), 14) + u' '
                 + B(7) + u' ' + R(A1(db::Currency()), 14) + B(2));
            return;
        }
        line(m_ML + quantityAndName(value("jml"), 3, text("namabrg"), 43) + u' '
             + R(A1(money(value("harga"))), 14) + u' ' + R(fmtNumber(value("disc"), u"#,##0"_s), 7) + u' '
             + R(A1(money(value("Total"))), 14) + B(2));
    }

    // Continuation pages have no header.
    void pageEnd()
    {
        // A page that is neither printed nor previewed writes nothing here, but is still counted
        // below.
        if (shown()) {
            if (m_l.GantiKertas == u"Y") {
                if (m_printed)
                    line(QString(FF));
            } else {
                emptyLines(m_l.MarginBwhDipindahkan, true);
                if (m_l.CetakSampaiMaxBaris == u"Y")
                    padToMaxBaris();
            }
        }
        // Every page counts its lines afresh, also when nothing was written
        // for the change; otherwise each later line would end a page.
        m_counter = 0;
        // Comes after the reset, because these blank lines open the new page.
        if (shown() && m_l.GantiKertas != u"Y")
            emptyLines(m_l.MarginAtasPemindahan, true);
        ++m_page;
    }

    // The footer stands on a page of its own, which the page count
    // includes; no form feed is written for it.
    void footerToNewPage(int last)
    {
        // Fills up the page that the last row stands on. With m_maxBaris 33, last 25 and
        // MarginBwhDipindahkan 3, it asks for 5 blank lines here and 3 more for the margin.
        emptyLines(m_maxBaris - (last + m_l.MarginBwhDipindahkan), false);
        emptyLines(m_l.MarginBwhDipindahkan, false);
        m_counter = 0;
        ++m_page;
        emptyLines(m_l.MarginAtasPemindahan, true);
    }

    void footer()
    {
        // The amount in words gets three slices of 49 characters, at offsets 0, 49 and 98;
        // whatever lies beyond 147 characters is not printed.
        const QString words = app::SplitToLines(app::Terbilang(m_grandTotal.toDouble()) + u"Rupiah"_s, 49);
        const QString pieces[3] = {words.mid(0, 49), words.mid(49, 49), words.mid(98, 49)};
        rule();
        line(m_ML + L(u"Terbilang : "_s, 59) + u"PPN       :"_s + u' ' + R(A1(money(value("PpnRps"))), 14) + B(2));
        const QString labels[3] = {u"TOTAL     :"_s, u"Uang Muka :"_s, u"Sisa      :"_s};
        const db::Currency amounts[3] = {m_grandTotal, db::Currency(), db::Currency()};
        for (int i = 0; i < 3; ++i) {
            const QString piece = L(pieces[i], 49);
            // ESC 4 and ESC 5 switch italics on and off. They are added after the padding to 49,
            // so they do not take up columns.
            const QString framed = m_printed ? ESC + u"4"_s + piece + ESC + u"5"_s : piece;
            line(m_ML + framed + B(10) + labels[i] + u' ' + R(A1(amounts[i]), 14) + B(2));
        }
        line({});
        line(m_ML + B(11) + B(3) + L(u"Yang memberi order,"_s, 19) + B(15) + L(u"Yang diberi order,"_s, 18) + B(7));
        line({});
        line({});
        line(m_ML + B(14) + D(19) + B(15) + D(18) + B(7));
        const QChar NUL(0);
        for (const QString &f : {m_l.KeteranganFooter1, m_l.KeteranganFooter2}) {
            // The printer gets the notes condensed (SI, ended by DC2) with double width off, which
            // makes room for 121 characters; the file copy is cut at 100.
            if (m_printed)
                line(m_ML + ESC + u'M' + ESC + u'W' + NUL + SI + L(f, 121) + u' ' + ESC + u'M' + ESC + u'W' + NUL
                     + DC2);
            else
                line(m_ML + L(Cut(f, 100), 100) + u' ');
        }
    }

    void end()
    {
        if (!shown())
            return;
        // Closes the last page with MarginBawah, where pageEnd() uses MarginBwhDipindahkan between
        // pages.
        if (m_l.GantiKertas == u"Y") {
            if (m_printed)
                line(QString(FF));
            return;
        }
        emptyLines(m_l.MarginBawah, true);
        if (m_l.CetakSampaiMaxBaris == u"Y")
            padToMaxBaris();
    }

    bool m_printed = false;
    // Added up in print() and not reset there, so one object serves one print.
    db::Currency m_grandTotal;
};

} // namespace

int CetakSalesOrder(int firstPage, int lastPage, const QString &mode, const QString &layoutGroup,
                    const QString &transCode, const QString &number, const QString &kind)
{
    return pagesPrinted(SalesOrderPrint(firstPage, lastPage, mode, layoutGroup, transCode, number, kind));
}

} // namespace output
