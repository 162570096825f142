#pragma once

// The cashier closing: the opening float and the takings of the user's
// unclosed retail sales; "F9 - Closing" stamps those sales with a new closing
// number, stores the figures in the company row and prints "LAPORAN KASIR".
// The cash desk opens it modally with the date of the sale on screen:
//
//   pos::TFTransJualRtlClosing closing(this);
//   closing.Tanggal = saleDate;
//   closing.showModal();
//
// The closing logic (pos::Closing) is GUI-free; the dialog reads its entries
// into it and shows its answers.

#include "app/DocumentStore.h"
#include "platform/db/Currency.h"
#include "platform/db/MemTable.h"
#include "platform/ui/Form.h"
#include "platform/ui/RecordBinder.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

class QLineEdit;
class QPushButton;

namespace db {
class Connection;
}

namespace pos {

// What a cashier took in: cash kept (never more than was due after card and
// voucher), card, voucher, and their sum.
struct Takings {
    db::Currency sumTunai, sumCard, sumVoucher, sumDiscRp, sumTambahan, sumTotal;
};

namespace Closing {

// The settings row that names the cashier a sale without cashier (NULL
// `kasir`) belongs to: "Penjualan Retail" / "KasirDefault". Empty or missing:
// such a sale belongs to no cashier.
inline constexpr char16_t kDefaultKasirGroup[] = u"Penjualan Retail";
inline constexpr char16_t kDefaultKasirSubgroup[] = u"KasirDefault";
QString defaultKasir(db::Connection &connection);

// The valid (not cancelled) unclosed sales of `userId`.
Takings takings(db::Connection &connection, const QString &userId);

struct Result {
    QString noClose;
    Takings takings;      // of exactly the sales stamped
    db::Currency saldoAwal, saldoAkhir;
    // Stored by the closing before, whose answer to COMMIT was lost: this
    // one wrote nothing, and `message` tells the user so.
    bool storedBefore = false;
    QString message;
};
// One transaction: draws the closing number for `date`, stamps every unclosed
// sale of the user (cancelled ones too), counts the takings of exactly the
// sales it stamped, and stores the closing in the company row (next opening
// float = saldoAwal + sumTotal). Nothing is kept when any step fails.
// `drawn` (the dialog's) keeps the number drawn until the closing is known
// stored: a closing again after an outcome that was not known finds it
// stored (the company row names it) and answers it with its takings, or
// stores it under that number.
Result close(db::Connection &connection, const QDate &date, const QString &userId, db::Currency saldoAwal,
             app::DrawnNumber *drawn = nullptr);

// The layout rows of group "Set Cetak Closing".
struct Layout {
    int MarginAtas = 0, MarginBawah = 0, MarginKiri = 0, MarginKanan = 0, SpasiHederKeDetail = 0;
    int MaxChar = 0, MaxBaris = 0;
    QString GantiKertas, CetakSampaiMaxBaris;
    int width() const { return MaxChar - MarginKiri - MarginKanan; }
};
Layout readLayout(db::Connection &connection);

// What the report prints: the last closing of the company row.
struct Figures {
    QString company;     // NmNeraca
    QString noClose;
    QDateTime firstSale, lastSale;  // invalid: none
    QString userId;
    db::Currency saldoAwalKasir, uangMasukKasir;
};
Figures lastClosing(db::Connection &connection, const QString &userId);

// The report's lines for mode "Cetak" or "Lihat". A line "\f" is the form
// feed, which goes to the file only. Padding widths below zero pad nothing.
QStringList reportLines(const Layout &layout, const Figures &figures, const QString &mode);

} // namespace Closing

class TFTransJualRtlClosing : public ui::ModalForm {
    Q_OBJECT
public:
    explicit TFTransJualRtlClosing(QWidget *parent = nullptr);

    // The date handed by the caller (the closing number's date).
    QDate Tanggal;
    // Set when a closing was saved and printed.
    bool Hasil = false;
    // "Cetak" or "Lihat".
    QString ModeCetak;

    // Password, SaldoAwal, SaldoAkhir.
    db::MemTable dmdData;
    Takings takings;

    void FormShow();
    void dbPasswordExit();
    void dbSaldoAwalExit();
    void btnSaldoClick();
    void btnClosingClick();
    void btnCloseClick();
    // "F8 - &Reprint": prints the last closing again.
    void btnCetakClick();
    // Prints the last closing; false when the printing stopped.
    bool CetakClosing();

    QLineEdit *dbSaldoAwal, *dbBayarTunai, *dbSaldoAkhir, *dbPassword;
    QPushButton *btnClosing, *btnSaldo, *btnClose, *btnCetak;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setUnlocked(bool on);
    ui::RecordBinder m_binder{dmdData, this};
    app::DrawnNumber m_drawn; // the number of the closing on the screen, until it is stored
};

} // namespace pos
