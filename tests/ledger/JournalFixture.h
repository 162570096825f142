#pragma once

// The fixture of the manual journal and voucher tests: a small chart of two
// years, no manual journals, no closed period, no divisions, the work date
// 15 January 2024 and the user "Admin".

#include "ledger/JournalEntry.h"
#include "ledger/JournalForm.h"

#include "platform/ui/DbGrid.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"

#include "support/Journal.h"
#include "support/Money.h"
#include "support/MasterFormTest.h"

#include <QDate>
#include <QString>
#include <QTableView>

namespace ledgertest {

using namespace Qt::StringLiterals;

using testsupport::rp;

inline ledger::JournalLine line(const QString &account, const char *debit, const char *credit, int rowId = 0)
{
    return {account, {}, rp(debit), rp(credit), rowId};
}

class JournalTest : public testsupport::MasterFormTest {
protected:
    explicit JournalTest(QString prefix) : MasterFormTest(std::move(prefix)) {}

    static QDate workDay() { return {2024, 1, 15}; }

    void prepareBranch() override
    {
        branch->exec(u"DELETE FROM tjurnal_d WHERE Jns_jurnal = 'JU';"
                     u"DELETE FROM tjurnal_m WHERE Jns_jurnal = 'JU';"
                     u"DELETE FROM tm_posting;"
                     u"DELETE FROM tm_setupall WHERE Groups IN ('Divisi', 'Default List Order') ;"
                     u"INSERT IGNORE INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, DK) VALUES"
                     u" (2024, '111001', 'Kas', 'True', 'D'), (2024, '111002', 'Bank BCA', 'True', 'D'),"
                     u" (2024, '111003', 'Bank Mandiri', 'True', 'D'), (2024, '411001', 'Penjualan', 'True', 'K'),"
                     u" (2024, '611001', 'Beban Listrik', 'True', 'D'), (2024, '611002', 'Beban Air', 'True', 'D'),"
                     u" (2025, '111001', 'Kas', 'True', 'D'), (2025, '411001', 'Penjualan 2025', 'True', 'K')"_s);
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        fields().TglKerja = workDay();
        dm().UserName = u"Admin"_s;
        dm().UserId = u"admin"_s;
    }

    db::Connection &conn() { return dm().dbMydac; }

    // The stored journal of kind "JU" with that number: "row:account:debit:credit,...".
    QString stored(const QString &number)
    {
        const auto found = testsupport::journals(*branch, u"m.Jns_jurnal = 'JU' AND m.No_bukti = :no"_s,
                                                 {{u"no"_s, number}});
        if (found.empty())
            return u"<none>"_s;
        return found.front().rows(u"{row}:{account}:{debit}:{credit}"_s);
    }

    // A new line (Down on the last one: the form adds it), its code and
    // amounts typed; a null amount is not typed, an empty one clears the cell.
    void enterLine(ledger::JournalForm &form, const QString &code, const QString &debit, const QString &credit)
    {
        form.GridJurnal->setFocus();
        press(Qt::Key_Down);
        if (form.dmdJurnal.recNo() != form.dmdJurnal.recordCount() - 1)
            ADD_FAILURE() << "Down added no line at the end";
        const int row = form.dmdJurnal.recNo();
        QTableView *view = form.GridJurnal->view();
        typeInCell(view, form.GridJurnal->model()->index(row, 0), code);
        if (!debit.isNull())
            typeInCell(view, form.GridJurnal->model()->index(row, 2), debit);
        if (!credit.isNull())
            typeInCell(view, form.GridJurnal->model()->index(row, 3), credit);
    }

    // Closes the books up to `day`.
    void closeUpTo(const QDate &day)
    {
        branch->exec(u"INSERT INTO tm_posting (TglPosting, Keterangan, Aktif) VALUES ('%1', 'tutup', 'Ya')"_s.arg(
            day.toString(u"yyyy-MM-dd"_s)));
    }
};

} // namespace ledgertest
