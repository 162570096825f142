// The year-end closing on a small chart of 2024: the journals of the year
// entered as the ledger's saves write them, the closing run from its form
// (F9, the question naming the unvalidated journals), the chart of 2025 read
// back; a second run completes the first; a missing retained-earnings
// account or chart is refused before anything is written.

#include "ledger/YearEnd.h"

#include "JournalFixture.h"

#include "ledger/JournalWriter.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Edits.h"
#include "support/JournalDocuments.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace ledger;
using ledgertest::line;

namespace {

class YearEndTest : public ledgertest::JournalTest {
protected:
    YearEndTest() : JournalTest(u"lyearend"_s) {}

    // Main codes of three characters, sub-accounts of six; 321001 holds the
    // retained earnings and opens 2024 with them.
    void prepareBranch() override
    {
        branch->exec(u"DELETE FROM tjurnal_d; DELETE FROM tjurnal_m; DELETE FROM tm_posting;"
                     u" DELETE FROM tm_setupall WHERE Groups IN ('Divisi', 'Default List Order');"
                     u" DELETE FROM mperkiraan;"
                     u" DELETE FROM mKonfigurasi;"
                     u" INSERT INTO mKonfigurasi (idKonfigurasi, PanjangKodePerk, PanjangSubKodePerk, PerkiraanSHUThnLalu,"
                     u" tahuntrs) VALUES (1, 3, 6, '321001', 2024);"
                     u" INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Saldo_awal, Sub_perk, Neraca, DK) VALUES"
                     u" (2024,'100','AKTIVA',0,'False',0,'D'), (2024,'111','Kas dan Bank',0,'False',1,'D'),"
                     u" (2024,'111001','Kas',1040,'True',2,'D'), (2024,'111002','Bank',500,'True',2,'D'),"
                     u" (2024,'200','KEWAJIBAN',0,'False',0,'K'), (2024,'211','Hutang',0,'False',1,'K'),"
                     u" (2024,'211001','Hutang Dagang',300,'True',2,'K'),"
                     u" (2024,'300','MODAL',0,'False',0,'K'), (2024,'321','Laba Ditahan',0,'False',1,'K'),"
                     u" (2024,'321001','Laba Ditahan',1200,'True',2,'K'),"
                     u" (2024,'400','PENDAPATAN',0,'False',0,'K'), (2024,'411','Penjualan',0,'False',1,'K'),"
                     u" (2024,'411001','Penjualan',40,'True',2,'K'),"
                     u" (2024,'500','HPP',0,'False',0,'D'), (2024,'511','HPP',0,'False',1,'D'),"
                     u" (2024,'511001','HPP',0,'True',2,'D'),"
                     u" (2024,'600','BEBAN',0,'False',0,'D'), (2024,'611','Beban',0,'False',1,'D'),"
                     u" (2024,'611001','Beban Listrik',0,'True',2,'D'),"
                     // Made in 2025 before the closing: one the year has too, one it has not.
                     u" (2025,'111001','Kas 2025',77,'True',2,'D'), (2025,'111009','Kas Kecil',55,'True',2,'D')"_s);
    }

    void journal(const QString &number, const QDate &date, const QString &debit, const QString &credit,
                 const char *amount)
    {
        JournalHeader h;
        h.date = date;
        h.number = number;
        h.description = number;
        h.user = u"Admin"_s;
        ASSERT_EQ(testsupport::savedJournal(conn(), h, {line(debit, amount, "0"), line(credit, "0", amount)}), number);
    }

    // The closing from its form: year, F9, the answer to the question.
    enum Answer { Yes, No, NoQuestion };
    QStringList closeFromTheForm(int year, Answer answer = Yes)
    {
        clearMessages();
        auto form = std::make_unique<TFProsesAkhirtahun>();
        showWindow(form.get());
        form->dbTanggal->setValue(QDate(year, 6, 1));
        form->dbTanggal->setFocus();
        if (answer == Yes)
            answerYes();
        else if (answer == No)
            answerNo();
        press(Qt::Key_F9);
        return messageTexts();
    }

    // "code=Saldo_awal" of the chart of a year, in code order.
    QString opening(int year)
    {
        return value(u"SELECT GROUP_CONCAT(CONCAT(Kode_perk, '=', ROUND(Saldo_awal)) ORDER BY Kode_perk)"
                     u" FROM mperkiraan WHERE Tahun = :y"_s,
                     {{u"y"_s, year}});
    }
};

TEST_F(YearEndTest, TheYearClosesIntoTheNextWithItsResultInRetainedEarningsAndARunAgainCompletesIt)
{
    journal(u"J1"_s, {2024, 3, 1}, u"111001"_s, u"411001"_s, "5000");
    journal(u"J2"_s, {2024, 3, 1}, u"511001"_s, u"111001"_s, "3000");
    journal(u"J3"_s, {2024, 12, 31}, u"611001"_s, u"111001"_s, "500");
    // A document's journal still unvalidated: it does not count.
    {
        db::Transaction tx(conn());
        JournalWriter(conn()).write(JournalWriter::Action::Insert,
                                    {u"JR"_s, u"R1"_s, {2024, 12, 30}, u"Penjualan R1"_s, u"admin"_s, false, {}, {}},
                                    {{u"111001"_s, testsupport::rp("999"), {}, u"Kas"_s},
                                     {u"411001"_s, {}, testsupport::rp("999"), u"PendapatanPenjualan"_s}});
        tx.commit();
    }

    // "No" changes nothing.
    EXPECT_EQ(closeFromTheForm(2024, No),
              QStringList{u"1 Jurnal Tahun 2024 Belum Divalidasi dan Tidak Ikut Dihitung.\nProses Akhir Tahun 2024 ..?"_s});
    EXPECT_EQ(opening(2025), u"111001=77,111009=55"_s);

    EXPECT_EQ(closeFromTheForm(2024), (QStringList{u"1 Jurnal Tahun 2024 Belum Divalidasi dan Tidak Ikut Dihitung.\n"
                                                   u"Proses Akhir Tahun 2024 ..?"_s,
                                                   u"Proses sudah selesai"_s}));
    // Cash 1040 + 5000 - 3000 - 500; the bank and the payables carried as
    // they opened; the result 40 + 5000 - 3000 - 500 = 1540 added to the
    // retained earnings; income and expenses open with 0; an account only in
    // 2025 opens with 0 and keeps its name, as does one both years have.
    EXPECT_EQ(opening(2025), u"100=3040,111=3040,111001=2540,111002=500,111009=0,200=300,211=300,211001=300,"
                             u"300=2740,321=2740,321001=2740,400=0,411=0,411001=0,500=0,511=0,511001=0,600=0,611=0,"
                             u"611001=0"_s);
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', Nama_perk, Sub_perk, Neraca, DK) FROM mperkiraan"
                    u" WHERE Tahun = 2025 AND Kode_perk = '111001'"_s),
              u"Kas 2025|True|2|D"_s);
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', Nama_perk, Sub_perk, Neraca, DK) FROM mperkiraan"
                    u" WHERE Tahun = 2025 AND Kode_perk = '321001'"_s),
              u"Laba Ditahan|True|2|K"_s);
    EXPECT_EQ(value(u"SELECT tahuntrs FROM mKonfigurasi"_s), u"2025"_s);

    // Later: the journal validated, an account added to 2024; the closing
    // run again takes both in.
    branch->exec(u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Saldo_awal, Sub_perk, Neraca, DK)"
                 u" VALUES (2024, '111003', 'Bank Dua', 250, 'True', 2, 'D')"_s);
    journal(u"J4"_s, {2024, 12, 30}, u"111001"_s, u"411001"_s, "999");
    EXPECT_EQ(closeFromTheForm(2024), (QStringList{u"1 Jurnal Tahun 2024 Belum Divalidasi dan Tidak Ikut Dihitung.\n"
                                                   u"Proses Akhir Tahun 2024 ..?"_s,
                                                   u"Proses sudah selesai"_s}));
    EXPECT_EQ(opening(2025), u"100=4289,111=4289,111001=3539,111002=500,111003=250,111009=0,200=300,211=300,"
                             u"211001=300,300=3739,321=3739,321001=3739,400=0,411=0,411001=0,500=0,511=0,511001=0,"
                             u"600=0,611=0,611001=0"_s);
}

TEST_F(YearEndTest, TheLastDayCountsTheResultIsBookedOnceAndAccountsOfTheOtherSideNetSoTheNewYearBalances)
{
    // A vehicle and its accumulated depreciation (kept on the credit side),
    // a sales discount (kept on the debit side) and a second retained-earnings
    // account with a balance of its own.
    branch->exec(u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Saldo_awal, Sub_perk, Neraca, DK) VALUES"
                 u" (2024,'150','Aktiva Tetap',0,'False',1,'D'), (2024,'150001','Kendaraan',500,'True',2,'D'),"
                 u" (2024,'150002','Akumulasi Penyusutan',200,'True',2,'K'),"
                 u" (2024,'321002','Laba Ditahan Lain',300,'True',2,'K'),"
                 u" (2024,'411002','Potongan Penjualan',0,'True',2,'D')"_s);
    journal(u"J1"_s, {2024, 3, 1}, u"111001"_s, u"411001"_s, "5000");
    journal(u"J2"_s, {2024, 6, 1}, u"411002"_s, u"111001"_s, "100");
    // The last day: an entry on the retained earnings and the depreciation.
    journal(u"J3"_s, {2024, 12, 31}, u"111001"_s, u"321001"_s, "250");
    journal(u"J4"_s, {2024, 12, 31}, u"611001"_s, u"150002"_s, "50");

    EXPECT_EQ(closeFromTheForm(2024), (QStringList{u"Proses Akhir Tahun 2024 ..?"_s, u"Proses sudah selesai"_s}));
    // The result 40 + 5000 - 100 - 50 = 4890 goes once onto 321001, beside
    // its 1200 + 250; 321002 keeps its 300. The fixed assets are 500 less
    // 250 of depreciation.
    EXPECT_EQ(opening(2025), u"100=6940,111=6690,111001=6190,111002=500,111009=0,150=250,150001=500,150002=250,"
                             u"200=300,211=300,211001=300,300=6640,321=6640,321001=6340,321002=300,400=0,411=0,"
                             u"411001=0,411002=0,500=0,511=0,511001=0,600=0,611=0,611001=0"_s);
    EXPECT_EQ(value(u"SELECT ROUND(SUM(IF(Kode_perk = '100', Saldo_awal, -Saldo_awal))) FROM mperkiraan"
                    u" WHERE Tahun = 2025 AND Kode_perk IN ('100', '200', '300')"_s),
              u"0"_s);
}

TEST_F(YearEndTest, AYearWithoutItsChartOrRetainedEarningsAccountIsRefusedBeforeAnythingIsWritten)
{
    const struct {
        const char *name;
        QString retained;
        int year;
        QString refusal;
    } cases[] = {
        {"a year without its chart", u"321001"_s, 2030,
         u"Perkiraan Tahun 2030 Belum Ada, Proses Akhir Tahun Tidak Dapat Dilakukan ..!"_s},
        {"the retained-earnings account not in the year's chart", u"329999"_s, 2024,
         u"Perkiraan SHU Tahun Lalu '329999' Tidak Ada di Perkiraan Tahun 2024, Proses Akhir Tahun Tidak Dapat"
         u" Dilakukan ..!"_s},
        {"no retained-earnings account", QString(), 2024,
         u"Perkiraan SHU Tahun Lalu '' Tidak Ada di Perkiraan Tahun 2024, Proses Akhir Tahun Tidak Dapat"
         u" Dilakukan ..!"_s},
    };
    journal(u"J1"_s, {2024, 3, 1}, u"111001"_s, u"411001"_s, "5000");
    const QString before = value(u"SELECT GROUP_CONCAT(CONCAT(Tahun, Kode_perk, '=', Saldo_awal, '/', Saldo)"
                                 u" ORDER BY Tahun, Kode_perk) FROM mperkiraan"_s);
    for (const auto &c : cases) {
        branch->exec(u"UPDATE mKonfigurasi SET PerkiraanSHUThnLalu = %1"_s.arg(branch->quote(c.retained)));
        EXPECT_EQ(closeFromTheForm(c.year, NoQuestion), QStringList{c.refusal}) << c.name;
        // The store refuses too, whoever calls it.
        EXPECT_THROW(closeYear(c.year), db::Error) << c.name;
        EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(Tahun, Kode_perk, '=', Saldo_awal, '/', Saldo)"
                        u" ORDER BY Tahun, Kode_perk) FROM mperkiraan"_s),
                  before)
            << c.name;
        EXPECT_EQ(value(u"SELECT tahuntrs FROM mKonfigurasi"_s), u"2024"_s) << c.name;
    }
}

} // namespace
