/*
 * Supplies the rows that tests of journal states start from, and reads those states back as text.
 * A small chart is laid down before the test; automatic() and manualTwin() then add journals and
 * return the JournalId (kind, number, date) that the state readers take. refuseChangesOf() plants
 * a database trigger to make updates fail, which both the setup and the teardown remove.
 */
#pragma once

// Journals in their states for the validation and posting tests: a chart of
// 2026 and automatic journals written as a document's save writes them
// (ledger::JournalWriter, born unvalidated).

#include "app/Dmodul.h"
#include "ledger/JournalStates.h"
#include "ledger/JournalWriter.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include "support/MasterFormTest.h"

#include <QStringList>

namespace ledgertest {

using namespace Qt::StringLiterals;

class JournalStatesFixture : public testsupport::MasterFormTest {
protected:
    explicit JournalStatesFixture(QString prefix) : MasterFormTest(std::move(prefix)) {}

    void prepareBranch() override
    {
        // The trigger goes first in case an interrupted run left it behind. Only the accounts of
        // 2026 are replaced.
        branch->exec(u"DROP TRIGGER IF EXISTS t_jurnal_ditolak; DELETE FROM tjurnal_d; DELETE FROM tjurnal_m;"
                     u" DELETE FROM mperkiraan WHERE Tahun = 2026;"
                     u" INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk) VALUES (2026, '11101', 'Kas Besar'),"
                     u" (2026, '41201', 'Penjualan Retail')"_s);
    }
    void TearDown() override
    {
        // The trigger lives in the database, so it would outlast the test that created it.
        branch->exec(u"DROP TRIGGER IF EXISTS t_jurnal_ditolak"_s);
        MasterFormTest::TearDown();
    }

    // The automatic journal of a document, as its save writes it.
    ledger::JournalId automatic(const QString &code, const QString &document, const QDate &date, double amount = 1000)
    {
        db::Connection &c = dm().dbMydac;
        const db::Currency money = db::Currency::fromDouble(amount);
        db::Transaction tx(c);
        ledger::JournalWriter(c).write(ledger::JournalWriter::Action::Insert,
                                       {code, document, date, u"Penjualan "_s + document, u"admin"_s, false, {}, {}},
                                       {{u"11101"_s, money, {}, u"Kas"_s}, {u"41201"_s, {}, money, u"PendapatanPenjualan"_s}});
        tx.commit();
        // The writer draws the number, so it is looked up by code and document. The date is not
        // part of the lookup, so each pair should be used once per test.
        return {u"JK"_s, value(u"SELECT No_bukti FROM tjurnal_m WHERE Sandi_Trans_Id = :c AND Nobukti_Rtl = :n"_s,
                               {{u"c"_s, code}, {u"n"_s, document}}),
                date};
    }

    // A manual journal ("JU", born validated) under the number and date of
    // another journal.
    ledger::JournalId manualTwin(const ledger::JournalId &of)
    {
        // Only the kind tells the twin from its original, so code selecting by number and date
        // alone would hit both.
        branch->exec(u"INSERT INTO tjurnal_m (Tanggal, No_bukti, Keterangan, Status_Val, Pst, Jns_jurnal, Tgl_validasi)"
                     u" VALUES (%2, %1, 'Jurnal umum', '1', 0, 'JU', %2);"
                     u" INSERT INTO tjurnal_d (Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, Kredit, Jns_jurnal)"
                     u" VALUES (2026, %2, %1, 1, '11101', 500, 0, 'JU'), (2026, %2, %1, 2, '41201', 0, 500, 'JU')"_s
                         .arg(branch->quote(of.number), branch->literal(of.date)));
        return {u"JU"_s, of.number, of.date};
    }

    // "Tanggal|Status_Val|Pst" of a journal.
    QString state(const ledger::JournalId &j)
    {
        // CONCAT_WS skips NULLs: a NULL Tanggal with Status_Val 0 and Pst 0 reads "0|0", without a
        // leading bar.
        return value(u"SELECT CONCAT_WS('|', Tanggal, Status_Val, Pst) FROM tjurnal_m"
                     u" WHERE Jns_jurnal = :k AND No_bukti = :n AND Tgl_validasi = :d"_s,
                     {{u"k"_s, j.kind}, {u"n"_s, j.number}, {u"d"_s, j.date}});
    }
    QStringList states(const std::vector<ledger::JournalId> &js)
    {
        QStringList out;
        for (const ledger::JournalId &j : js)
            out << state(j);
        return out;
    }

    // The server refuses every change of the journal's header from now on.
    void refuseChangesOf(const ledger::JournalId &j)
    {
        // The match is on the number alone, so a manual twin's header is refused too. The fixed
        // trigger name allows one refused number at a time.
        branch->exec(u"CREATE TRIGGER t_jurnal_ditolak BEFORE UPDATE ON tjurnal_m FOR EACH ROW"
                     u" IF OLD.No_bukti = %1 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Jurnal dikunci'; END IF"_s
                         .arg(branch->quote(j.number)));
    }

    // Consecutive days, all within 2026, the year of the chart and of the twin's rows.
    const QDate d0{2026, 3, 9};
    const QDate d1{2026, 3, 10};
    const QDate d2{2026, 3, 11};
    const QDate d3{2026, 3, 12};
};

} // namespace ledgertest
