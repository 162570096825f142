#pragma once

// Laporan > Akuntansi > Buku Besar: the general ledger of a range of
// accounts over a period as day totals. Each account starts on a page of its
// own, numbered from 1, with its opening balance ("Saldo Awal...", or
// "Pemindahan..." and the figures brought forward on a later page), a line
// per day with the running balance, "Dipindahkan ..." with the sums carried
// at the foot of every page but its last, and "Jumlah..." at its end. The
// carried figures are sums of the report layer (LapRekapBukuBesar.rtm); the
// window only gives the rows.

#include "output/ReportForm.h"
#include "statements/StatementForm.h"

class QComboBox;

namespace db {
class Connection;
}

namespace statements {

struct GeneralLedgerFilter {
    QDate from;
    QDate to;
    QString perk1;
    QString perk2;
    QString user; // the writer's name the journals store; empty: every writer
};

class LedgerRows;

// The ledger rows, read after the opening balances are in `bukubesarawal`:
// one row per sub-account of the range and day it moved (kode_perk,
// nama_perk, dk, saldo_kemarin, tanggal, debet, kredit, row_id, no_bukti,
// keterangan; the number and description those of the day's first line in
// journal-number order), one row with an empty day for an account that did
// not move; in account and day order.
void readGeneralLedger(db::Connection &connection, const GeneralLedgerFilter &f, LedgerRows &into);

class TFPrintRekapBukuBesar : public StatementForm {
    Q_OBJECT
public:
    explicit TFPrintRekapBukuBesar(QWidget *parent = nullptr);
    void FormShow() override;

    QComboBox *dbPerk1 = nullptr;
    QComboBox *dbPerk2 = nullptr;
    QComboBox *dbUser = nullptr;

protected:
    void openResults() override;
    QString periodText(const QDate &from, const QDate &to) const override;
};

} // namespace statements
