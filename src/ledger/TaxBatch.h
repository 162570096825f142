#pragma once

// Tax batches: which purchases, purchase returns, supplier payments,
// invoices, sales returns and customer payments of a division take part in
// a tax processing run, kept in the shared database (`tr_prosespajak_m/_d`).
// The documents are read from the division's own database, whose name
// (`tm_cabang.DatabaseName`) is checked against the server's databases and
// quoted as an identifier before it prefixes a table.
//
// A save stores every ticked document under the batch (numbered by the
// shared database's GenerateNo at its first save) and the unticked ones
// already stored with "Tidak"; a processing run copies `Proses` into `Aktif`
// and counts `ProcessCount` up for the stored lines the list shows. A
// transaction found open on the connection at the start of either is
// committed first and logged with the statement that opened it.
//
// `TfProsesPajak` ("Proses Pajak", shown to the user "admin" only).

#include "platform/db/Currency.h"
#include "platform/db/MemTable.h"
#include "platform/ui/Form.h"

#include <QDate>
#include <QString>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace db {
class Connection;
}
namespace ui {
class DbGrid;
}

namespace ledger {

constexpr int kTaxKinds = 6;
// "BT", "RB", "YB", "JT", "RJ", "YJ" in list order.
const std::array<QString, kTaxKinds> &taxKindCodes();
// "Pembelian", "Retur Beli", "Bayar Beli", "Penjualan", "Retur Jual", "Bayar Jual".
const std::array<QString, kTaxKinds> &taxKindLabels();

struct TaxRow {
    int kind = 0;            // index into taxKindCodes()
    QDate date;              // TglTransaksi
    QString number;          // NoAsal
    QString partner;         // "code:name"
    db::Currency value;      // Nilai
    QString refKind;         // TransRefAsal of a return, else empty
    QString refNumber;       // NoRefAsal of a return, else empty
    QString uid;             // the stored line's UID; empty when not stored
    QString active;          // Aktif of the stored line ("Tidak" when none)
    QString ticked;          // Proses: "Ya" or "Tidak"

    QString noTransaksi() const;   // kind + "-" + number
};

// The division's database name quoted as an identifier once the server
// lists it; anything else refused with "Database Divisi '<name>' Tidak
// Dikenal ..!" (db::Error).
QString checkedDivisionDatabase(db::Connection &connection, const QString &databaseName);

// The documents of the division's database since `year`, with their lines
// of batch `number` (none for an empty number), in kind and date order.
std::vector<TaxRow> loadTaxDocuments(db::Connection &connection, const QString &databaseName,
                                     const QString &number, int year);

// True when the shared database holds batch `number`.
bool taxBatchExists(db::Connection &connection, const QString &number);

struct TaxFilter {
    std::array<bool, kTaxKinds> kinds{true, false, false, false, false, false};
    bool tickedOnly = false;          // "Proses"
    bool storedOnly = false;          // lines of the batch only (a processing run)
    QString column = QStringLiteral("NoTransaksi");
    QString search;
};
bool taxRowShown(const TaxRow &row, const TaxFilter &filter);
// "Jumlah Record : n\tPembelian : 1.234,00\t..." over every row looked at:
// each counts once, its value adds to its kind's total when the kind's box
// is checked, shown or not.
QString taxInfoText(const std::vector<TaxRow> &rows, const TaxFilter &filter);

// Commits a transaction left open on the connection, logging the statement
// that opened it.
void commitLeftOpenTransaction(db::Connection &connection, const QString &run);

// Saves the batch (a new one takes its number from GenerateNo) in one
// transaction: the header "BelumProses", every ticked row and every stored
// row as lines. Returns the batch number.
QString saveTaxBatch(db::Connection &connection, const QString &number, const QString &division,
                     const std::vector<TaxRow> &rows);
// The processing run over the stored lines `filter` shows with its
// stored-only switch on and "Proses" off.
void processTaxBatch(db::Connection &connection, const QString &number, const std::vector<TaxRow> &rows,
                     TaxFilter filter);

class TfProsesPajak : public ui::MdiForm {
    Q_OBJECT
public:
    explicit TfProsesPajak(QWidget *parent = nullptr);
    ~TfProsesPajak() override;

    void FormShow() override;
    void btnDisplayClick();
    void btnSimpanClick();
    void btnProsesClick();
    // A title click: the search column, or on "Proses" every shown row
    // ticked and unticked in turn after the question.
    void gridPajakTitleButtonClick(int column);

    QLineEdit *vtNomorNoProses;
    QComboBox *QMasterDivisi;
    QSpinBox *vtNomorTahun;
    std::array<QCheckBox *, kTaxKinds> cbKind{};
    QCheckBox *cbProses;
    QLabel *lblCari;
    QLineEdit *edCari;
    QPushButton *btnDisplay;
    QLabel *lblInfo;
    ui::DbGrid *gridPajak;
    QPushButton *btnSimpan, *btnKeluar, *btnProses;

    db::MemTable QDetail;
    // Every document listed, shown by the filter or not.
    std::vector<TaxRow> rows;
    bool modified = false;

private:
    void reload();
    void applyFilter();
    TaxFilter filter() const;
    QString divisionDatabase() const;
    bool leaveUnsaved();

    QString m_number;            // the batch loaded; empty for a new one
    QString m_searchColumn = QStringLiteral("NoTransaksi");
    bool m_checkAll = true;
    bool m_loaded = false;
    bool m_storedOnly = false;
    int m_year = 2021;
    int m_division = -1;
};

} // namespace ledger
