#pragma once

// `TFlistJualRetail`, "List Penjualan Retail": the modal list of stored
// retail sales, a member of the document list (masterdata/DocumentList.h).
// The cash desk picks the sale to edit, the retail return the sale goods
// come back from (ModeRetur: only sales with something left to return), the
// retail report the first and last number of a range:
//
//   pos::TFlistJualRetail list(this);
//   list.ModeRetur = true;
//   list.showModal();
//   if (!list.PilihNoJualR.isEmpty()) ...   // list.PilihDetil: a line was chosen
//
// `TFlistJualRtlSwalayan` is the same list for the supermarket checkout,
// which differs in the columns of its line grid only.

#include "masterdata/DocumentList.h"
#include "platform/db/Currency.h"

#include <QString>

#include <functional>

namespace ui {
class MdiHost;
}

namespace pos {

class TFlistJualRetail : public masterdata::DocumentList {
    Q_OBJECT
public:
    // The line grid: the cash desk's, or the checkout's (quantity, unit and
    // returned quantity before the prices).
    enum class LineColumns { Desk, Checkout };

    explicit TFlistJualRetail(QWidget *parent = nullptr, LineColumns lineColumns = LineColumns::Desk);

    // Input.
    bool ModeRetur = false;

    // Results: an empty number means nothing was chosen.
    QString PilihNoJualR;
    QString PilihTransRetail;
    db::Currency PilihNilai;
    db::Currency PilihPpn;
    db::Currency PilihDiscRp;
    db::Currency PilihTambahan;
    QString PilihNamaCust, PilihAlamat, PilihKota;
    QString PilihKasir;
    int PilihItemJual = 0;
    bool PilihDetil = false;
    QString PilihValas, PilihKeterangan;
    db::Currency PilihExRate;

    // Opens a chosen sale in the cash desk for editing (transaction code,
    // number) in the main window's MDI area; the program sets it once the
    // cash desk is registered. Unset, a choice opens nothing.
    using OpenSale = std::function<void(ui::MdiHost &host, const QString &transRetail, const QString &noJualR)>;
    static void setOpenSale(OpenSale open);
    // Shows the list and opens the chosen sale through the hook; false when
    // nothing was chosen or no hook is set.
    static bool pickAndOpen(ui::MdiHost &host, QWidget *owner = nullptr);

protected:
    QStringList conditions() const override;
};

// "List Penjualan Retail" of the supermarket checkout (Edit mode, F1).
class TFlistJualRtlSwalayan : public TFlistJualRetail {
    Q_OBJECT
public:
    explicit TFlistJualRtlSwalayan(QWidget *parent = nullptr) : TFlistJualRetail(parent, LineColumns::Checkout) {}
};

} // namespace pos
