// The journal store against the real server: a document's journal counts in
// the balances only once validated, then on its date; the divisions offered
// and the numbers drawn for manual journals, vouchers and documents.

#include "ledger/JournalStates.h"
#include "ledger/JournalStore.h"
#include "ledger/JournalWriter.h"

#include "LedgerFixture.h"

#include "app/Dmodul.h"
#include "app/Umum.h"

#include "support/AppSession.h"
#include "support/TestDatabase.h"

using namespace Qt::StringLiterals;
using ledger::Division;
using ledger::JournalStore;
using ledger::ValidationStep;
using ledger::changeValidation;
using ledger::kAutomaticJournal;
using testsupport::scalar;

namespace {

class JournalStoreTest : public ledgertest::LedgerFixture {
protected:
    // Cash's balance at the end of `date` as HitungSaldoAwal leaves it.
    QString cashAt(const char *date)
    {
        app::HitungSaldoAwal(QString::fromLatin1(date));
        return scalar(app::Dmodul->dbMydac, u"SELECT ROUND(saldo_hariini) FROM neracaawal WHERE kode_perk = '111001'"_s);
    }

    QString state(const QString &number)
    {
        db::Query q(connection, u"SELECT Tanggal, Pst FROM tjurnal_m WHERE No_bukti = :no"_s);
        q.bind(u"no"_s, number);
        q.open();
        switch (ledger::journalState(q.field(u"Tanggal"_s).asDate(), int(q.field(u"Pst"_s).asInteger()))) {
        case ledger::JournalState::Unvalidated: return u"unvalidated"_s;
        case ledger::JournalState::Validated: return u"validated"_s;
        case ledger::JournalState::Posted: return u"posted"_s;
        }
        return {};
    }
};

// A document's journal of 15 January is born unvalidated and counts in no
// balance; validated it counts from its date on, not before; its undo takes
// it out again, and a posted journal is not undone.
TEST_F(JournalStoreTest, AnUnvalidatedJournalCountsInTheBalancesOnlyOnceValidatedThenOnItsDate)
{
    testsupport::AppSession session(params());
    const QDate date(2024, 1, 15);
    ledger::JournalWriter::Document doc{u"BR"_s, u"BR24000001"_s, date, u"Beban Atas Kerusakan"_s, u"admin"_s,
                                           false, {}, {}};
    ASSERT_EQ(ledger::JournalWriter(connection).write(ledger::JournalWriter::Action::Insert, doc,
                                                      {{u"111001"_s, db::Currency::fromInteger(250), {}, {}},
                                                       {u"411001"_s, {}, db::Currency::fromInteger(250), {}}}),
              ledger::JournalWriter::Written);
    const QString number = scalar(connection, u"SELECT No_bukti FROM tjurnal_m WHERE Nobukti_Rtl = 'BR24000001'"_s);
    EXPECT_EQ(number, u"BR150124001"_s);
    EXPECT_EQ(state(number), u"unvalidated"_s);
    EXPECT_EQ(cashAt("2024-01-31"), u"0"_s);

    const auto turn = [&](ValidationStep step) { return changeValidation(connection, step, {{kAutomaticJournal, number, date}}); };
    EXPECT_EQ(turn(ValidationStep::Validate), 1);
    EXPECT_EQ(state(number), u"validated"_s);
    EXPECT_EQ(cashAt("2024-01-14"), u"0"_s);
    EXPECT_EQ(cashAt("2024-01-15"), u"250"_s);
    EXPECT_EQ(cashAt("2024-01-31"), u"250"_s);

    EXPECT_EQ(turn(ValidationStep::Undo), 1);
    EXPECT_EQ(state(number), u"unvalidated"_s);
    EXPECT_EQ(cashAt("2024-01-31"), u"0"_s);

    turn(ValidationStep::Validate);
    connection.exec(u"UPDATE tjurnal SET Pst = 1 WHERE Tanggal BETWEEN '2024-01-01' AND '2024-01-31' AND Pst = 0"_s);
    EXPECT_EQ(state(number), u"posted"_s);
    EXPECT_EQ(turn(ValidationStep::Undo), 0);
    EXPECT_EQ(cashAt("2024-01-31"), u"250"_s);
}

TEST(JournalDivisionsTest, ProduksiIsOfferedOnlyInDbvesko)
{
    const std::vector<Division> rows{{u"Toko"_s, u"TK"_s, true, u"GD"_s},
                                     {u"Produksi"_s, u"PR"_s, true, u"GD01"_s},
                                     {u"Gudang"_s, u"GG"_s, false, u"gd2"_s}};
    const auto names = [](const std::vector<Division> &divisions) {
        QStringList out;
        for (const Division &d : divisions)
            out << d.name;
        return out.join(u',');
    };
    EXPECT_EQ(names(ledger::offeredDivisions(rows, u"dbcabang1"_s)), u"Toko,Gudang"_s);
    EXPECT_EQ(names(ledger::offeredDivisions(rows, u"dbvesko"_s)), u"Toko,Produksi,Gudang"_s);

    // A PC gets the division of its warehouse, letter case ignored; else the first.
    EXPECT_EQ(ledger::divisionOfWarehouse(rows, u"GD2"_s)->name, u"Gudang"_s);
    EXPECT_EQ(ledger::divisionOfWarehouse(rows, u"GD9"_s)->name, u"Toko"_s);
    EXPECT_EQ(ledger::divisionOfWarehouse({}, u"GD"_s), nullptr);
    EXPECT_TRUE(ledger::divisionsInUse(rows));
    EXPECT_FALSE(ledger::divisionsInUse({rows[2]}));
    EXPECT_FALSE(ledger::divisionsInUse({}));
}

// The numbers of 15 January 2024: manual journals with and without their
// division's own numbering, a cash receipt, an invoice's journal.
TEST_F(JournalStoreTest, NumbersBeginWithTheirPrefix)
{
    connection.exec(u"DELETE FROM tm_setupall WHERE Groups = 'Divisi';"
                    "INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, NilaiChar, KetNilai) VALUES"
                    " ('Divisi', 'Bangunan', 1, 'AB', 'GD'), ('Divisi', 'Produksi', 1, 'PR', 'GD01'),"
                    " ('Divisi', 'Umum', NULL, 'UM', 'GD2')"_s);
    const JournalStore store(connection);
    const std::vector<Division> divisions = store.divisions();
    ASSERT_EQ(divisions.size(), 2u); // this database is not dbvesko
    EXPECT_TRUE(ledger::divisionsInUse(divisions));
    EXPECT_FALSE(divisions[1].numbered);

    const QDate day(2024, 1, 15);
    const struct {
        const char *name;
        QString number;
        const char *expected;
    } cases[] = {
        {"manual, division AB", store.drawManualNumber(day, &divisions[0]), "JUAB240115001"},
        {"manual, a division without its own numbers", store.drawManualNumber(day, &divisions[1]), "JU240115001"},
        {"manual, no divisions", store.drawManualNumber(day, nullptr), "JU240115002"},
        {"cash receipt voucher", store.drawNumber(ledger::voucherPrefix(u"BKM"_s, day)), "BKM240115001"},
        {"wholesale invoice", store.drawNumber(ledger::documentPrefix(u"JT"_s, day)), "JT150124001"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.number, QString::fromLatin1(c.expected)) << c.name;
    connection.exec(u"DELETE FROM tm_setupall WHERE Groups = 'Divisi'"_s);
}

} // namespace
