#pragma once

// `TDocumentPrinter`: one saved sale (kind "Retail", "Grosir" or "Rakitan")
// as plain text for continuous-form dot-matrix printers, laid out by the
// rows of `tm_setupall` in a layout group ("Set Cetak " + the sale kind's
// FormatCetak). Holds no state between calls: the sale comes from the
// database over the data module's shared query, the settings-file values,
// the company and the user from app::mainFields() and app::Dmodul, the time from
// ui::Clock.
//
// Output: the printer named by the settings-file value `printer` (a CUPS
// queue, or a device or file path; "lpt1" is /dev/lp0), the raw spooler job
// of `RawPrinter` (the default printer), and the text files "CetakStruk.txt",
// "CetakStruk.prn" and "CetakInvoice.txt" in the Report folder, which mode
// "Lihat" shows in the preview. Text is Windows-1252.
//
// "Printer GAGAL!" (a warning) when the text file cannot be created or the
// printer cannot be opened or written; the document stops there. Database
// errors propagate as db::Error; `CetakStrukRawPrint` lets errors of the raw
// printer propagate as ERAWPrinterError after aborting its job.

#include <QString>

#include <functional>

namespace output {

class TDocumentPrinter {
public:
    // Pages are numbered from 1 in each call; a page goes to the printer
    // when its number lies in [firstPage, lastPage] and the mode is "Cetak".
    // The program passes 1 and 999.

    // The item lines and column heads of the receipt to the printer of the
    // `printer` setting. Desk: the cash desk's and back office's. Checkout:
    // the supermarket checkout's, everything else alike: quantities with
    // their decimals ("1,5"), the unit's first 8 characters, and in the
    // two-line layout with discounts the discount per unit as an amount
    // (column "DISC ") instead of the percentage.
    enum class ReceiptStyle { Desk, Checkout };

    // Receipt to the printer of the `printer` setting, or in mode "Lihat"
    // to "CetakStruk.txt" and the preview. The checkout passes 1, 999, the
    // mode and layout group of its settings, the code, the number, "Retail"
    // and ReceiptStyle::Checkout.
    void CetakStruk(int firstPage, int lastPage, const QString &mode, const QString &layoutGroup,
                    const QString &code, const QString &number, const QString &kind,
                    ReceiptStyle style = ReceiptStyle::Desk);
    // Receipt as a raw job on the default printer, in both modes, with a
    // copy in "CetakStruk.prn" (previewed in mode "Lihat"). Returns the
    // number of pages.
    int CetakStrukRawPrint(int firstPage, int lastPage, const QString &mode, const QString &layoutGroup,
                           const QString &code, const QString &number, const QString &kind);
    // The 85-column invoice, to the printer of the `printer` setting or in
    // mode "Lihat" to "CetakInvoice.txt" and the preview. Returns the number
    // of pages.
    int CetakInvoice(int firstPage, int lastPage, const QString &mode, const QString &layoutGroup,
                     const QString &code, const QString &number, const QString &kind);

    // Shows a text file of the Report folder ("CetakStruk.txt") with a
    // caption ("CetakStruk"); NotepadView unless replaced (tests record it).
    using PreviewFunction = std::function<void(const QString &fileName, const QString &caption)>;
    // Returns the function it replaces; an empty one restores the default.
    static PreviewFunction setPreview(PreviewFunction preview);
};

} // namespace output
