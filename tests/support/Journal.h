#pragma once

// The journals a test reads back, as text it compares: the headers of
// tjurnal_m a condition chooses, each with its rows of tjurnal_d.
//
//   const auto j = testsupport::journals(c, u"m.Sandi_Trans_Id = 'JR' AND m.Nobukti_Rtl = :no"_s, {{u"no"_s, n}});
//   EXPECT_EQ(j.at(0).rows(u"{row}:{account}:{debit}:{credit}"_s), u"1:511:4400:0,2:111:0:4400"_s);

#include "platform/db/Connection.h"

#include <QString>
#include <QVariantMap>

#include <vector>

namespace testsupport {

struct JournalRow {
    int row = 0;         // Row_id
    QString account;     // Kode_perk
    QString debit;       // Debet in whole rupiah
    QString credit;      // Kredit in whole rupiah
    QString side;        // "D" for a debit row, "K" for a credit row
    QString amount;      // the row's amount without trailing zeros ("12.5")
};

struct Journal {
    QString number;      // No_bukti
    QString date;        // Tgl_validasi, yyyy-MM-dd
    QString entered;     // Tanggal, yyyy-MM-dd
    QString status;      // Status_Val
    QString pst;         // Pst
    QString reference;   // Nobukti_Rtl
    std::vector<JournalRow> lines; // in Row_id order
    bool balanced = false;         // it has rows, and the debits make the credits

    // Each row as `pattern` with {row}, {account}, {debit}, {credit}, {side}
    // and {amount} filled in, joined by `separator`.
    QString rows(const QString &pattern, const QString &separator = QStringLiteral(",")) const;
    // "account D|K amount; ...", the form the routine tests compare.
    QString postings() const;
    // "seimbang" or "TIDAK".
    QString balance() const;
};

// The journals (tjurnal_m as m) that `condition` chooses, by number and
// date, each with the rows of its type, number and date.
std::vector<Journal> journals(db::Connection &connection, const QString &condition, const QVariantMap &values = {});

} // namespace testsupport
