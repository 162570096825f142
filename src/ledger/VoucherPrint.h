#pragma once

// The printed cash or bank voucher: a half-letter page with the voucher's
// cash or bank account at the top (its first line), the lines on the
// counter side with their amounts, the total in figures and in words, and
// four signature boxes. Each member has a built-in layout (LapBKM ...
// LapBBK) that the file of the same name in the Report folder replaces.
//
// It prints from the store: the voucher saved last, by its date and number,
// with the account names of the chart of the voucher's year.

#include "ledger/JournalEntry.h"

#include "platform/db/Query.h"
#include "platform/report/Engine.h"

#include <QDate>
#include <QString>

class QWidget;

namespace ledger {

// What the form hands the print: the voucher saved, its party and the total
// it stood at when the save was asked for (credit on a receipt, debit on a
// payment).
struct VoucherPrintValues {
    QDate date;
    QString number;
    QString party;
    db::Currency total;
};

// "<words> Rupiah".
QString voucherWords(db::Currency total);

class VoucherPrint {
public:
    VoucherPrint(db::Connection &connection, const VoucherMember &member);

    // Reads the voucher and sets what the layout shows.
    void fill(const VoucherPrintValues &values, report::Data &data);
    // The member's layout: its file in `reportFolder`, else the built-in one.
    report::Layout layout(const QString &reportFolder) const;
    // Reads, lays out and shows the voucher in the preview.
    void preview(const VoucherPrintValues &values, const QString &reportFolder);
    // The report designer on the member's layout and its file.
    void design(const VoucherPrintValues &values, const QString &reportFolder, QWidget *parent);

    // The counter-side lines, one row per printed line.
    db::Query lines;

private:
    const VoucherMember &m_member;
};

} // namespace ledger
