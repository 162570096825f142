/*
 * Prints one sale as a fixed-width invoice: CetakInvoice() builds an Invoice, whose base class
 * loads the layout and opens the sale, and runs its print(). Header fields repeat on each joined
 * row, so print() walks the rows for the item lines and then returns to the first one for the
 * totals. m_counter holds the lines counted on the current page and m_page its number; page
 * changes, padding and the choice between printer and file rest on them. The rows stay on the data
 * module's shared query, so nothing else may use that query until print() returns.
 */
#include "output/DocumentPrinter.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/Umum.h"
#include "output/DocumentPrinterText.h"
#include "platform/db/Query.h"

#include <QDateTime>

namespace output {

using namespace doctext;

namespace {

// The 85-column invoice: the header once, the lines continued on further
// pages without a header, then totals with the amount in words, signatures
// and footers.
class Invoice : public PagedPrint {
public:
    Invoice(int firstPage, int lastPage, QString mode, const QString &layoutGroup, QString code, QString number,
            QString kind)
        : PagedPrint(firstPage, lastPage, std::move(mode), layoutGroup, std::move(code), std::move(number),
                     std::move(kind), QStringLiteral("CetakInvoice"),
                     [](const QString &kind, const QString &code, const QString &number) -> db::Query & {
                         return openSale(kind, code, number, false);
                     })
    {
    }

    int print()
    {
        m_out.openFile();
        m_page = 0;
        m_counter = 0;
        m_multiPage = false;
        header();
        if (m_kind == u"Rakitan")
            kitLine();
        int n = 0;
        for (m_q.first(); !m_q.eof(); m_q.next()) {
            ++m_counter;
            item(++n);
            // Worked with MaxBaris 33, MarginAtas 1, MarginBawah 2, SpasiHederKeDetail 1 and
            // MarginBwhDipindahkan 3: the header leaves m_counter at 10 and the limit here is 33 -
            // 1 - 2 - 1 - 11 = 18, so the ninth retail line (19) marks the document as multi-page
            // and the twentieth (30) changes the page. The mark stays set for the rest of the
            // document.
            if (m_counter > m_maxBaris - m_l.MarginAtas - m_l.MarginBawah - m_l.SpasiHederKeDetail - 11)
                m_multiPage = true;
            if (m_multiPage && m_counter >= m_maxBaris - m_l.MarginBwhDipindahkan)
                pageChange();
        }
        // The loop has left the query past its last row, while totals() reads the amounts and the
        // due date from the current row.
        m_q.first();
        // A document without the multi-page mark keeps its totals on the page; with MarginBawah 2
        // a marked one moves them once more than 18 lines are counted.
        if (m_multiPage && m_counter > 20 - m_l.MarginBawah)
            totalsToNewPage();
        // Counted ahead, because totals(), signatures() and footers() leave m_counter alone and
        // the padding in end() needs it. For a retail sale the 12 are 5 lines of totals, 5 of
        // signatures and 2 footers.
        m_counter += 12;
        totals();
        signatures();
        footers();
        end();
        m_out.close();
        if (m_mode == u"Lihat")
            preview(m_out.fileName(), QStringLiteral("CetakInvoice"));
        return m_page;
    }

private:
    bool printed() const { return m_mode == u"Cetak" && m_page >= m_first && m_page <= m_last; }
    bool retail() const { return m_kind == u"Retail"; }

    // Pages of the range go to the printer, the others to the file.
    void placeOutput()
    {
        // In mode "Lihat" neither branch applies and the output stays the file. Going back to the
        // file empties it, so it then holds just what was written since that switch.
        if (printed() && !m_out.onPrinter())
            m_out.switchToPrinter(setupLine(DC2));
        else if (m_mode == u"Cetak" && !printed() && m_out.onPrinter())
            m_out.switchToFile();
    }

    void header()
    {
        // The number goes up first: placeOutput() and the bold codes around the title both test it
        // through printed().
        ++m_page;
        m_counter = 0;
        placeOutput();
        emptyLines(m_l.MarginAtas, true);
        m_counter += 6;
        const app::MainFields &main = app::mainFields();
        line(m_ML + L(main.NamaPerusahaan, 50) + R(nowText(QStringLiteral("dd/mm/yyyy hh:mm:ss")), 35));
        line(m_ML + L(main.AlamatPerusahaan, 50) + R(QStringLiteral("Sales :") + app::Dmodul->UserId, 35));
        const QString title = QStringLiteral("I N V O I C E");
        QString titleLine = m_ML + L(Cut(main.TeleponPerusahaan, 35), 35) + B(5)
            + (printed() ? ESC + QStringLiteral("E") + title + ESC + QStringLiteral("F") : title);
        if (!retail() && money(value("ExRate")) > db::Currency::fromInteger(10000))
            titleLine += R(text("Valas") + u' ' + A0(money(value("ExRate"))), 32);
        line(titleLine);
        line(m_ML + R(QStringLiteral("Nomor: ") + m_code, 9) + u' ' + R(m_number, 9) + B(3) + B(6)
             + QStringLiteral("Kepada Yth : ") + text("NamaCust"));
        line(m_ML + L(QStringLiteral("Tgl  : ") + fmtDate(value("TglJual"), QStringLiteral("dd mmm yyyy")), 23) + B(5)
             + QStringLiteral("Alamat     : ") + text("Alamat").trimmed() + B(2) + L(text("Kota"), 16));
        m_counter += m_l.SpasiHederKeDetail;
        m_counter += 2;
        line(m_ML + QStringLiteral("NO") + u' ' + L(QStringLiteral("NAMA BARANG"), 30) + u' ' + QStringLiteral("QTY")
             + u' ' + R(QStringLiteral("SATUAN"), 8) + u' ' + R(QStringLiteral("HARGA"), 14) + u' '
             + R(QStringLiteral("DISC"), 7) + u' ' + R(QStringLiteral("TOT HARGA"), 14));
        rule();
    }

    void rule()
    {
        line(m_ML + QStringLiteral("---") + u'-' + D(45) + u'-' + D(14) + u'-' + D(5) + u'-' + D(14));
    }

    void kitLine()
    {
        ++m_counter;
        const db::Currency nilai = money(value("nilai"));
        const double kits = number(value("jmlrakitan"));
        // A kit sale stored without a kit count has no unit price to show.
        const db::Currency unitPrice = kits != 0 ? db::Currency::fromLongDouble(nilai.toLongDouble() / kits)
                                                 : db::Currency();
        line(m_ML + R(QStringLiteral("1"), 2) + u' ' + nameAndQuantity(text("namarakitan").toUpper(), 40, value("jmlrakitan"))
             + u' ' + R(A1(unitPrice), 14) + u' ' + B(7)
             + u' ' + R(A1(nilai), 14) + B(2));
    }

    void item(int n)
    {
        if (m_kind == u"Rakitan") {
            // A kit's components show their name and two zero amounts, the price being on the kit
            // line. Cutting the name to 43 puts the first amount after 48 characters, where
            // kitLine() has it.
            line(m_ML + B(2) + u' ' + L(Cut(text("namabrg"), 43), 43) + B(2) + R(A1(db::Currency()), 14) + u' ' + B(7)
                 + u' ' + R(A1(db::Currency()), 14) + B(2));
            return;
        }
        line(m_ML + R(QString::number(n), 2) + u' ' + nameAndQuantity(text("namabrg"), 30, value("jml")) + u' '
             + R(Cut(text("satuan"), 14), 8) + u' '
             + R(A1(money(value("harga"))), 14) + u' ' + R(fmtNumber(value("disc"), QStringLiteral("#,##0")), 7)
             + u' ' + R(A1(money(value("Total"))), 14) + B(2));
    }

    // A continuation page has no header: the next line follows its top margin.
    void pageChange()
    {
        const bool shown = printed() || m_mode == u"Lihat";
        if (shown && m_l.GantiKertas != u"Y") {
            // Written before m_page rises, while the output is still that of the page being left.
            emptyLines(m_l.MarginBwhDipindahkan, true);
            if (m_l.CetakSampaiMaxBaris == u"Y")
                padToMaxBaris();
            m_counter = 0;
            emptyLines(m_l.MarginAtasPemindahan, true);
        } else {
            if (shown && printed())
                line(QString(FF));
            // Every page counts afresh, also when nothing was written for
            // the change; otherwise each later line would change the page.
            m_counter = 0;
        }
        ++m_page;
        placeOutput();
    }

    void totalsToNewPage()
    {
        emptyLines(m_maxBaris - m_l.MarginBwhDipindahkan - m_counter, false);
        emptyLines(m_l.MarginBwhDipindahkan, false);
        m_counter = 0;
        // The totals stand on a page of their own, which the page count
        // includes; the output stays where it is.
        ++m_page;
        emptyLines(m_l.MarginAtasPemindahan, true);
    }

    void totals()
    {
        const db::Currency nilai = money(value("Nilai"));
        const db::Currency tunai = money(value("BayarTunai"));
        const db::Currency card = money(value("BayarCard"));
        const db::Currency voucher = money(value("BayarVoucher"));
        const db::Currency paid = tunai + card + voucher;
        // The words are taken as three slices of 49 that stand beside the three amounts; text
        // beyond 147 characters is not printed.
        const QString words = app::SplitToLines(app::Terbilang(nilai.toDouble()) + QStringLiteral("Rupiah"), 49);
        const QString t[3] = {words.mid(0, 49), words.mid(49, 49), words.mid(98, 49)};
        rule();
        if (!retail()) {
            const QString remark = app::SplitToLines(text("Keterangan"), 80);
            line(m_ML + L(QStringLiteral("Jatuh Tempo : ") + dueDate(), 29)
                 + L(QStringLiteral("Keterangan : ") + remark.mid(0, 80), 80) + u' ');
            line(m_ML + L(remark.mid(80, 80), 80) + u' ');
        }
        line(m_ML + L(QStringLiteral("Terbilang : "), 59) + R(QStringLiteral("PPN       :"), 11) + u' '
             + R(A1(money(value("PpnRps"))), 14) + B(2));
        const QString labels[3] = {
            QStringLiteral("TOTAL     :"),
            retail() ? QStringLiteral("Bayar     :") : QStringLiteral("Uang Muka :"),
            retail() ? QStringLiteral("Kembali   :") : QStringLiteral("Sisa      :"),
        };
        // The third amount is the change of a retail sale (50000 paid on 47500 gives 2500) and the
        // rest still owed for the other kinds (100000 less 40000 paid gives 60000).
        const db::Currency amounts[3] = {nilai, paid, retail() ? paid - nilai : nilai - tunai - voucher - card};
        for (int i = 0; i < 3; ++i) {
            // Padded before the italic codes are added, as L() would count them as characters.
            const QString part = L(t[i], 49);
            const QString framed = printed() ? ESC + QStringLiteral("4") + part + ESC + QStringLiteral("5") : part;
            line(m_ML + framed + B(10) + R(labels[i], 11) + u' ' + R(A1(amounts[i]), 14) + B(2));
        }
    }

    // The due date as the database gives it as text: the date alone when it
    // carries no time of day.
    QString dueDate()
    {
        const QVariant v = value("tgljt");
        if (v.isNull())
            return {};
        const QDateTime when = v.toDateTime();
        if (!when.isValid())
            return v.toString();
        return when.time() == QTime(0, 0) ? when.date().toString(QStringLiteral("yyyy-MM-dd"))
                                          : when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }

    void signatures()
    {
        line({});
        // Captions and the dashes below them share their widths and gaps, 11 + 13 + 9 + 15 + 9 +
        // 16 + 12 = 85, so both lines have to change together.
        line(m_ML + L(QStringLiteral("Mengetahui,"), 11) + B(13) + L(QStringLiteral("Pengirim,"), 9) + B(15)
             + L(QStringLiteral("Penerima,"), 9) + B(16) + L(QStringLiteral("Hormat Kami,"), 12));
        line({});
        line({});
        line(m_ML + D(11) + B(13) + D(9) + B(15) + D(9) + B(16) + D(12));
    }

    void footers()
    {
        const QChar NUL(0);
        // Each footer takes one line even when empty, which the count of 12 in print() relies on.
        // The printer sets it in condensed type (SI) until DC2; the file gets no codes and at most
        // 100 characters of it.
        for (const QString &footer : {m_l.KeteranganFooter1, m_l.KeteranganFooter2}) {
            if (printed())
                line(m_ML + ESC + u'M' + ESC + u'W' + NUL + SI + L(footer, 121) + u' ' + ESC + u'M' + ESC + u'W' + NUL
                     + DC2);
            else
                line(m_ML + L(Cut(footer, 100), 100) + u' ');
        }
    }

    void end()
    {
        if (!(printed() || m_mode == u"Lihat"))
            return;
        // With m_counter 27, MarginBawah 2 and MaxBaris 33, four lines of padding follow the
        // margin. With "Y" a form feed ends the page instead, on the printer but not in the
        // preview file.
        if (m_l.GantiKertas != u"Y") {
            emptyLines(m_l.MarginBawah, true);
            if (m_l.CetakSampaiMaxBaris == u"Y")
                padToMaxBaris();
        } else if (printed()) {
            line(QString(FF));
        }
    }
};

} // namespace

int TDocumentPrinter::CetakInvoice(int firstPage, int lastPage, const QString &mode, const QString &layoutGroup,
                                   const QString &code, const QString &number, const QString &kind)
{
    // The constructor runs before pagesPrinted() enters its try block, so a database error from
    // opening the sale reaches the caller, while PrintFailed from print() becomes 0.
    return pagesPrinted(Invoice(firstPage, lastPage, mode, layoutGroup, code, number, kind));
}

} // namespace output
