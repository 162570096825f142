#pragma once

// Laporan > Akuntansi > Jurnal: the journals of a period with all their
// lines, one heading per journal, the grand totals and whether they balance
// (to the cent). The journals may be limited to a kind (the manual journal,
// a cash or bank voucher, or the automatic journals of a document code) and
// to those that touch an account. A journal not yet validated is listed by
// its document date: this report lists journals, it is no statement.

#include "statements/StatementForm.h"

class QComboBox;

namespace statements {

struct JournalReportFilter {
    QDate from;
    QDate to;
    QString kind;    // "", "JU", "BKM", "BKK", "BBM", "BBK" or a document code ("JT", "BT", ...)
    QString account; // empty: every journal
};

// The kinds of the "Kategori" list: code and name, the empty one first.
struct JournalKind {
    QString code;
    QString name;
};
const std::vector<JournalKind> &journalKinds();
// "Semua Jurnal", a kind's caption ("Bukti Bank Kelar" for BBK), or the code itself.
QString journalKindCaption(const QString &kind);

// The lines (tanggal, no_bukti, keterangan, kode_perk, nama_perk, debet,
// kredit, pst) in date, number and line order.
output::ReportConditions journalReportStatement(const JournalReportFilter &f);

// "[ Balance ]" when the sums agree to the cent, else "[ Tidak Balance ]".
QString balanceLabel(db::Currency debit, db::Currency credit);

class TFPrintJurnal : public StatementForm {
    Q_OBJECT
public:
    explicit TFPrintJurnal(QWidget *parent = nullptr);
    void FormShow() override;

    QComboBox *dbJenis = nullptr;
    QComboBox *dbKodePerk = nullptr;

protected:
    void openResults() override;
    QString periodText(const QDate &from, const QDate &to) const override;
};

} // namespace statements
