#pragma once

// Held documents: the lines of an unfinished sale (or raw-material issue)
// parked in tr_savetmp under a key made of the moment of parking, and the
// dialog that lists, loads and deletes them. The cash desk and the
// raw-material issue share one list of held documents: either may load what
// the other parked.
//
// The cash desk parks with HeldSales::park, loads with HeldSales::load after
// the dialog returned a key, and removes the held sale inside the
// transaction of the sale that took it over (the issue leaves it held):
//
//   db::Transaction tx(conn);
//   ... header, lines, journal ...
//   trade::HeldSales::remove(conn, heldKey);        // same transaction
//   tx.commit();

#include "platform/db/Currency.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QDateTime>

#include <vector>

class QPushButton;

namespace db {
class Connection;
}
namespace ui {
class DbGrid;
}

namespace trade {

// One parked line.
struct HeldLine {
    int itemJual = 0;
    QString kodeBrg, namaBrg, kodeGd, satuan, kasir;
    db::Currency harga, hargaAvg;
    double disc = 0, discPersen = 0, konv = 0, jml = 0;
};

namespace HeldSales {

// The key of a parking at `moment`: "MMddhhmmss" (no year).
QString keyAt(const QDateTime &moment);

// Parks the lines (in order, ItemJual 1, 2, 3 ...) under the key of `now`
// with Jam = now and the cashier; returns the key, empty when there were no
// lines (nothing written). A desk parking in the same second as another gets
// the key with a one-character suffix, so two parkings never mix their
// lines. Runs in its own transaction.
QString park(db::Connection &connection, const std::vector<HeldLine> &lines, const QString &kasir,
             const QDateTime &now);
// The same, reading the lines from a line dataset with the fields KodeBrg,
// NamaBrg, KodeGd, Harga, HargaAvg, Satuan, Disc, DiscPersen, Konv, Jml
// (names without regard to case); lines without item code are skipped.
QString park(db::Connection &connection, db::Dataset &lines, const QString &kasir, const QDateTime &now);

// The lines of a parked sale in their parked order; empty for an empty key.
std::vector<HeldLine> load(db::Connection &connection, const QString &key);

// Deletes a parked sale; an empty key deletes nothing. Runs in the caller's
// transaction (it opens none of its own).
void remove(db::Connection &connection, const QString &key);

} // namespace HeldSales

// "Load Pending Penjualan": the parked sales of every desk, their lines,
// choose one ("F3 - &Apply", double click) or delete one ("&Hapus").
class TFRetailSwalayanTmp : public ui::ModalForm, private db::DatasetObserver {
    Q_OBJECT
public:
    explicit TFRetailSwalayanTmp(QWidget *parent = nullptr);
    ~TFRetailSwalayanTmp() override;

    // The chosen key; empty when nothing was chosen.
    QString NoPending;
    // Set when a parked sale was chosen.
    bool Pilih = false;

    void btnApplyClick();
    void XPButton1Click();   // "&Hapus"
    // Reopens both grids.
    void RefreshGrid();

    ui::DbGrid *GridMaster, *GridDetil;
    QPushButton *btnApply, *btnKeluar, *XPButton1;

private:
    void currentRowChanged(int row) override;
    void refreshDetil();
    db::MemTable m_master;
    db::MemTable m_detil;
};

} // namespace trade
