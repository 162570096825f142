#pragma once

// The rebuild of the automatic journals ("JK") of three kinds of documents
// over a date range: retail sales (one journal per day and cashier, the
// rows of ledger/RetailDayJournal.h), purchases and supplier payments (one
// journal per document, as the database's own SimpanJurnal_Pembelian and
// SimpanJurnal_BayarBeli write them, making a supplier's own account).
//
// A run works on the source rows the list last displayed. It first looks
// for posted journals among them and, finding any, stops before writing,
// naming them; a run whose earliest row lies in a closed posting period is
// refused with CekTglPosting's message. Otherwise the server writes every
// row's journal in one set of statements per kind (jrn_BangunUlang, giving
// the journals the single-document writers give), in one transaction. Two
// runs on one branch database wait for each other on a lock row of the branch.
//
// `TFUpdateAutoJurnal` ("Update Auto Jurnal"): range, cashier and kind; the
// source list, the journals of the kind in the range and the lines of the
// current journal.

#include "app/DocumentStore.h"
#include "ledger/RetailDayJournal.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QDate>
#include <QString>

#include <vector>

class QComboBox;
class QPushButton;
class QRadioButton;

namespace db {
class Connection;
class Dataset;
}
namespace ui {
class DateEdit;
class DbGrid;
}

namespace ledger {

enum class RebuildKind { Retail, Purchase, Payment };

struct RebuildFilter {
    QDate from;
    QDate to;
    QString cashier;   // retail sales only; empty: every cashier
};

// One row of the source list.
struct RebuildRow {
    QDate date;
    QString partner;   // the cashier, or the supplier code
    QString number;    // the purchase or payment number; empty for retail sales
    QString nota;
    db::Currency beli;
    db::Currency jual;
    db::Currency diskon;
};

// The settings a run reads: the transaction code of each kind and the
// retail accounts.
struct RebuildSettings {
    QString retailCode;    // "Trans Jual Retail" / "TrJualR1"
    QString purchaseCode;  // "Trans Beli" / "TrBeli1"
    QString paymentCode;   // "Trans Bayar Beli" / "TrBayarBeli1"
    RetailDayAccounts accounts;

    QString code(RebuildKind kind) const;
};
RebuildSettings readRebuildSettings(db::Connection &connection);

// An empty or reversed range refused ("… ..!"), or empty.
QString checkRebuildRange(const RebuildFilter &filter);

// The source list of a kind: TANGGAL, KASIR, NOTRANS, NONOTA, BELI, JUAL,
// DISCKON with :Awal, :Akhir and (retail) :Kasir bound by bindRebuildSource.
QString rebuildSourceSql(RebuildKind kind);
void bindRebuildSource(db::Query &query, RebuildKind kind, const RebuildFilter &filter);
// The rows of a source list as loaded.
std::vector<RebuildRow> rebuildRows(const db::Dataset &list);

// The journals of a kind's code with their validation date in the range:
// Tgl_validasi, No_bukti, Sandi_Trans_Id, Nobukti_Rtl, Keterangan.
QString rebuildJournalsSql();
// The lines of one journal with their account names in the chart of its year.
QString rebuildLinesSql();

// The run: no rows refused, the question, then the posted check and the
// rows written in one transaction under the lock (Refused names the posted
// journals; nothing is written). `user` is the logged-in user's name, the
// retail journals' is their cashier. A run waits up to `lockWaitSeconds` for
// another run on the branch database to end, then refuses (db::Error).
app::DocumentSaveResult rebuildJournals(db::Connection &connection, RebuildKind kind,
                                        const std::vector<RebuildRow> &rows, const RebuildSettings &settings,
                                        const app::Confirm &confirm, int lockWaitSeconds = 600);

class TFUpdateAutoJurnal : public ui::MdiForm {
    Q_OBJECT
public:
    explicit TFUpdateAutoJurnal(QWidget *parent = nullptr);
    ~TFUpdateAutoJurnal() override;

    void FormShow() override;
    void btnDisplayClick();
    // The lines of the journal current in the journal list.
    void RefreshDtlGrid();
    void btnSimpanClick();

    ui::DateEdit *dbTanggal, *dbTanggal1;
    QComboBox *dbKasir;
    QRadioButton *rbJual, *rbBeli, *rbBayarBeli;
    ui::DbGrid *GJual, *GJurnal, *GDetil;
    // btnFilter: the grid's filter dialog over the source list, on screen only.
    QPushButton *btnDisplay, *btnFilter, *btnSimpan, *btnKeluar;

    db::Query QJual, QJurnal, QDetil;

private:
    RebuildKind chosenKind() const;

    RebuildSettings m_settings;
    // The kind of the last display: "F9 - &Simpan" works on its list.
    RebuildKind m_shownKind = RebuildKind::Retail;
    bool m_displayed = false;
};

} // namespace ledger
