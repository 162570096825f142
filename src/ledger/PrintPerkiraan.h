#pragma once

// `TFPrintPerkiraan`, "Cetak Perkiraan": the chart of accounts of one year
// printed on the statement layout `TFQrPerkiraan` (F8), or exported to a
// workbook (the right mouse button released over "F8 - &Cetak").

#include "output/MasterPrint.h"
#include "output/QrMasterPrint.h"
#include "platform/db/Query.h"

class QDateEdit;

namespace ledger {

// The rows of the chart of `:tahun` as the print and the export show them,
// in code order: kode_perk, nama_perk (a sub-account's after " - "),
// saldo_awal.
QString chartPrintSql();

// "MASTER PERKIRAAN": the code, name and opening balance of every account
// between vertical lines, negative balances in brackets; no period and no
// signatures.
class TFQrPerkiraan : public output::TFQrMasterPrint {
public:
    TFQrPerkiraan();
    explicit TFQrPerkiraan(db::Connection &connection);
    ~TFQrPerkiraan() override;

private:
    void buildBands();
};

class TFPrintPerkiraan : public output::TFMasterPrint {
    Q_OBJECT
public:
    explicit TFPrintPerkiraan(QWidget *parent = nullptr);
    ~TFPrintPerkiraan() override;

    void FormShow();
    void btnCetakClick();
    // The right button released over the print button: the workbook.
    void btnCetakMouseUp();

    // The year printed is the year of its date.
    QDateEdit *dbTanggal;
    db::Query QCetak;

protected:
    void showEvent(QShowEvent *event) override;

private:
    int year() const;
    bool m_shown = false;
};

} // namespace ledger
