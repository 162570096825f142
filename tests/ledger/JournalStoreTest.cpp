// The journal store against the real server: a document's journal counts in
// the balances only once validated, then on its date; the divisions offered
// and the numbers drawn for manual journals, vouchers and documents.

#include "ledger/JournalEntry.h"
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
using testsupport::consistencyBreaks;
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

// The kept monthly movements follow every change of the journals (a manual
// journal saved, edited, moved back a month and deleted; a document's
// journal written, validated, moved, its validation undone, deleted) and
// equal the recount of the lines after each; a balance at a date inside a
// month (kept months before it and that month's lines up to the date, or the
// kept month less its lines after the date) is the aggregate of the lines up
// to the date, and so is a ledger's opening balance.
TEST_F(JournalStoreTest, TheKeptMonthsFollowEveryJournalChangeAndABalanceMidMonthIsItsLines)
{
    testsupport::AppSession session(params());
    const auto yes = [](const QString &) { return true; };
    const auto money = [](int amount) { return db::Currency::fromInteger(amount); };
    const auto keptBreaks = [&] { return consistencyBreaks(connection).filter(u"JurnalBulan|"_s); };
    // The kept debit and credit of cash in a month, "<debit>/<credit>".
    const auto keptCash = [&](int month) {
        return scalar(connection, u"SELECT CONCAT(ROUND(IFNULL(SUM(Debet), 0)), '/', ROUND(IFNULL(SUM(Kredit), 0)))"
                                  u" FROM tjurnal_bulan WHERE Tahun = 2024 AND Bulan = %1 AND Kode_perk = '111001'"_s
                                      .arg(month));
    };
    // Cash up to a day ("<=", its end; "<", its start) as the lines add up.
    const auto cashOfLines = [&](const char *date, const char *upTo) {
        return scalar(connection, u"SELECT ROUND(IFNULL(SUM(d.Debet - d.Kredit), 0)) FROM tjurnal_d d JOIN tjurnal_m m"
                                  u" ON m.Jns_jurnal = d.Jns_jurnal AND m.No_bukti = d.No_bukti AND m.Tgl_validasi = d.Tanggal"
                                  u" WHERE d.Kode_perk = '111001' AND m.Tanggal >= '2024-01-01' AND m.Tanggal %1 '%2'"_s
                                      .arg(QLatin1String(upTo), QLatin1String(date)));
    };
    // Cash at the start of a day as the ledgers open it.
    const auto cashBefore = [&](const char *date) {
        app::HitungSaldoBukuBesar(QString::fromLatin1(date));
        // The ledger's opening balances are the program's session's own.
        return scalar(session.dm().dbMydac, u"SELECT ROUND(saldo_kemarin) FROM bukubesarawal WHERE kode_perk = '111001'"_s);
    };
    const auto check = [&](const char *step, const QString &january, const QString &february) {
        EXPECT_EQ(keptBreaks(), QStringList()) << step;
        EXPECT_EQ(keptCash(1), january) << step;
        EXPECT_EQ(keptCash(2), february) << step;
        for (const char *date : {"2024-01-31", "2024-02-01", "2024-02-09", "2024-02-10", "2024-02-14", "2024-02-19",
                                 "2024-02-20", "2024-02-21", "2024-02-29"}) {
            EXPECT_EQ(cashAt(date), cashOfLines(date, "<=")) << step << " " << date;
            EXPECT_EQ(cashBefore(date), cashOfLines(date, "<")) << step << " before " << date;
        }
    };

    // Manual journals of 10 January and 20 February, then 10 February.
    const auto manual = [&](const QDate &date, const QString &number, int amount, const QDate &stored = {}) {
        ledger::JournalHeader h;
        h.date = date;
        h.number = number;
        h.description = u"Kas masuk"_s;
        h.user = u"admin"_s;
        h.loaded = stored.isValid();
        h.storedDate = stored;
        const auto r = ledger::saveJournal(connection, h,
                                           {{u"111001"_s, {}, money(amount), {}, 0}, {u"411002"_s, {}, {}, money(amount), 0}},
                                           yes);
        ASSERT_EQ(r.outcome, app::DocumentSaveResult::Saved) << qPrintable(r.message);
    };
    manual(QDate(2024, 1, 10), u"JU1"_s, 100);
    manual(QDate(2024, 2, 20), u"JU2"_s, 40);
    manual(QDate(2024, 2, 10), u"JU3"_s, 7);
    check("saved", u"100/0"_s, u"47/0"_s);
    manual(QDate(2024, 2, 20), u"JU2"_s, 45, QDate(2024, 2, 20));
    check("edited", u"100/0"_s, u"52/0"_s);
    manual(QDate(2024, 1, 20), u"JU2"_s, 45, QDate(2024, 2, 20));
    check("moved back to January", u"145/0"_s, u"7/0"_s);
    ASSERT_EQ(ledger::deleteJournal(connection, QDate(2024, 1, 10), u"JU1"_s, yes).outcome,
              app::DocumentDeleteResult::Deleted);
    check("deleted", u"45/0"_s, u"7/0"_s);

    // A document's journal of 12 February: unvalidated it is kept nowhere.
    ledger::JournalWriter writer(connection);
    ledger::JournalWriter::Document doc{u"BR"_s, u"BR24000009"_s, QDate(2024, 2, 12), u"Beban Atas Kerusakan"_s,
                                       u"admin"_s, false, {}, {}};
    const auto write = [&](ledger::JournalWriter::Action action, int amount) {
        ASSERT_EQ(writer.write(action, doc, {{u"111001"_s, {}, money(amount), {}}, {u"411001"_s, money(amount), {}, {}}}),
                  ledger::JournalWriter::Written);
    };
    write(ledger::JournalWriter::Action::Insert, 30);
    check("document journal written", u"45/0"_s, u"7/0"_s);
    const auto turn = [&](ValidationStep step) {
        const QString number = scalar(connection, u"SELECT No_bukti FROM tjurnal_m WHERE Nobukti_Rtl = 'BR24000009'"_s);
        return changeValidation(connection, step, {{kAutomaticJournal, number, doc.date}});
    };
    EXPECT_EQ(turn(ValidationStep::Validate), 1);
    check("validated", u"45/0"_s, u"7/30"_s);
    doc.date = QDate(2024, 1, 31);
    write(ledger::JournalWriter::Action::Update, 35);
    check("document back-dated", u"45/35"_s, u"7/0"_s);
    EXPECT_EQ(turn(ValidationStep::Undo), 1);
    check("validation undone", u"45/0"_s, u"7/0"_s);
    turn(ValidationStep::Validate);
    write(ledger::JournalWriter::Action::DeleteMaster, 35);
    check("document deleted", u"45/0"_s, u"7/0"_s);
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
