// The receivables card: its rows in day and kind order, the running balance,
// the counted credit limits of a branch with no, one and two divisions, the
// ages of open and settled invoices, and the caches that a filling leaves:
// always the database's own recount of the customer.

#include "wholesale/KartuPiutang.h"
#include "trade/KartuPiutangData.h"

#include "app/Dmodul.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"
#include "platform/db/Query.h"
#include "platform/report/Engine.h"
#include "platform/report/Output.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DbGrid.h"

#include "support/MasterFormTest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace wholesale;

namespace {

class KartuPiutangTest : public testsupport::MasterFormTest {
protected:
    KartuPiutangTest() : MasterFormTest(u"wkartu"_s) {}

    void prepareBranch() override
    {
        branch->exec(
            u"DELETE FROM tr_scrbayarjual; DELETE FROM tr_bayarjual_m; DELETE FROM tr_retjual_m; DELETE FROM tr_jual_m;"
            "DELETE FROM tm_customer;"
            "DELETE FROM `%1`.tm_cabang WHERE DatabaseName = DATABASE();"
            "INSERT INTO tm_customer (KodeCust, NamaCust, CreditLimit, CreditLimitDivisi1, CreditLimitDivisi2, Piutang,"
            " PiutangGalvalum, PiutangDivisi2) VALUES ('C1', 'Toko Satu', 1000, 600, 300, 9, 9, 9),"
            " ('C2', 'Toko Dua', 50, 0, 0, 9, 9, 9);"
            // Before 2000: summed into the opening row.
            "INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, Nilai, Divisi, DivisiJual) VALUES"
            " ('JT', 'J0', '1999-06-01', 'C1', 70, 'Galvalum', 'KRT-D1');"
            // An empty BayarCard counts 0; J2 was settled four days later.
            "INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, Nilai, BayarTunai, BayarCard, Divisi,"
            " DivisiJual, TglLunas) VALUES ('JT', 'J1', '2026-03-01 10:00', 'C1', 500, 100, 0, 'Galvalum', 'KRT-D1', NULL),"
            " ('JT', 'J2', '2026-03-01 09:00', 'C1', 300, 0, NULL, 'Non Galvalum', 'KRT-D2', '2026-03-05');"
            "INSERT INTO tr_retjual_m (TransRetJ, NoRetJ, TglRetJ, KodeCust, Nilai, TransJual, NoJual) VALUES"
            " ('RJ', 'R1', '2026-03-01', 'C1', 50, 'JT', 'J1');"
            "INSERT INTO tr_bayarjual_m (NoBayarJ, TglBayarJ, KodeCust) VALUES ('P1', '2026-03-01', 'C1');"
            "INSERT INTO tr_scrbayarjual (NoBayarJ, ItemSBayarJ, TransJual, NoJual, Nilai) VALUES"
            " ('P1', 1, 'JT', 'J1', 100), ('P1', 2, 'JT', 'J2', 200)"_s.arg(testsupport::sharedDatabase()));
    }

    void divisions(int count)
    {
        const QString cabang = u"`%1`.tm_cabang"_s.arg(testsupport::sharedDatabase());
        branch->exec(u"DELETE FROM %1 WHERE DatabaseName = DATABASE()"_s.arg(cabang));
        if (count >= 1)
            branch->exec(u"INSERT INTO %1 (Cabang, DatabaseName, PecahDivisi, UrutDivisi) VALUES ('KRT-D1', DATABASE(), 'Ya', 1)"_s.arg(cabang));
        if (count >= 2)
            branch->exec(u"INSERT INTO %1 (Cabang, DatabaseName, PecahDivisi, UrutDivisi) VALUES ('KRT-D2', DATABASE(), 'Ya', 2)"_s.arg(cabang));
    }

    // A row of the card as the statement gives it.
    struct Row {
        QString kode, noBukti, ref, umurLunas;
        db::Currency debet, kredit, saldo, plafonLimit, saldoPlafon, plafonLimitSekarang;
        std::optional<int> umurNota;
    };

    static std::vector<Row> read(db::Dataset &q)
    {
        std::vector<Row> out;
        for (q.first(); !q.eof(); q.next()) {
            Row r{q.field(u"Kode"_s).asString(), q.field(u"NoBukti"_s).asString(), q.field(u"Ref"_s).asString(),
                  q.field(u"UmurLunas"_s).asString(), q.field(u"Debet"_s).asCurrency(),
                  q.field(u"Kredit"_s).asCurrency(), q.field(u"Saldo"_s).asCurrency(),
                  q.field(u"PlafonLimit"_s).asCurrency(), q.field(u"SaldoPlafon"_s).asCurrency(),
                  q.field(u"PlafonLimitSekarang"_s).asCurrency(), std::nullopt};
            if (!q.field(u"UmurNotaKhusus"_s).isNull())
                r.umurNota = int(q.field(u"UmurNotaKhusus"_s).asInteger());
            out.push_back(r);
        }
        return out;
    }

    std::vector<Row> card(const QString &code, const QString &divisi)
    {
        const trade::CardOptions options{trade::branchDivisions(*branch), !divisi.isEmpty(),
                                         QDateTime(QDate(2026, 3, 11), QTime(12, 0)), {}};
        db::MemTable rows;
        trade::readCard(*branch, code, divisi, options, rows);
        return read(rows);
    }

    static QString money(db::Currency c) { return QString::number(c.toDouble(), 'f', 0); }

    static QStringList rows(const std::vector<Row> &card)
    {
        QStringList out;
        for (const Row &r : card)
            out << QStringList{r.kode, r.noBukti, r.ref, money(r.debet), money(r.kredit), money(r.saldo)}.join(u'|');
        return out;
    }

    static QStringList limits(const std::vector<Row> &card)
    {
        QStringList out;
        for (const Row &r : card)
            out << QStringList{money(r.plafonLimit), money(r.saldoPlafon), money(r.plafonLimitSekarang)}.join(u'|');
        return out;
    }

    // The caches of a customer, and what the engine's recount gives.
    QString caches(const QString &code)
    {
        return value(u"SELECT CONCAT_WS('|', ROUND(Piutang), ROUND(PiutangGalvalum), ROUND(PiutangNon),"
                     " ROUND(PiutangDivisi1), ROUND(PiutangDivisi2)) FROM tm_customer WHERE KodeCust = :K"_s,
                     {{u"K"_s, code}});
    }
    QString recount(const QString &code)
    {
        branch->exec(u"CALL mtr_HitungPiutang(%1, NULL, NULL, NULL)"_s.arg(branch->quote(code)));
        return value(u"SELECT CONCAT_WS('|', ROUND(Piutang), ROUND(PiutangGalvalum), ROUND(PiutangNon),"
                     " ROUND(PiutangDivisi1), ROUND(PiutangDivisi2)) FROM tmp_piutang WHERE KodeCust = :K"_s,
                     {{u"K"_s, code}});
    }
};

TEST_F(KartuPiutangTest, RowsComeByDayThenKindWithTheRunningBalance)
{
    divisions(0);
    const std::vector<Row> c = card(u"C1"_s, {});
    EXPECT_EQ(rows(c), (QStringList{
                           u"SALDO AWAL|||0|0|70"_s,
                           u"JUAL GROSIR|JT-J1|JT-J1|400|0|470"_s,
                           u"JUAL GROSIR|JT-J2|JT-J2|300|0|770"_s,
                           u"RETJUAL GROSIR|RJ-R1|JT-J1|0|50|720"_s,
                           u"BAYAR JUAL GROSIR|P1|JT-J1|0|100|620"_s,
                           u"BAYAR JUAL GROSIR|P1|JT-J2|0|200|420"_s,
                       }));
    // The open invoice its age in whole days; the settled one its days to settlement.
    ASSERT_EQ(c.size(), 6u);
    EXPECT_EQ(c[1].umurNota.value_or(-1), 10);
    EXPECT_TRUE(c[1].umurLunas.isEmpty());
    EXPECT_EQ(c[2].umurLunas, u"4 Hari"_s);
    EXPECT_FALSE(c[2].umurNota.has_value());
    EXPECT_FALSE(c[3].umurNota.has_value());
    // A customer without documents: an empty card.
    EXPECT_TRUE(card(u"C2"_s, {}).empty());
    // Typed text is a value, never statement text.
    EXPECT_TRUE(card(u"C1' OR '1'='1"_s, {}).empty());
    EXPECT_TRUE(card(u"C1"_s, u"KRT-D1' OR '1'='1"_s).empty());
}

TEST_F(KartuPiutangTest, AmountsAtARateShowInTenThousandthsHalfToEvenAndAddUpAsShown)
{
    divisions(0);
    // 1.0001 and 1.0003 at 2.5 are 2.50025 and 2.50075: halves, to the even
    // neighbour; 100 at 1 has four decimals already.
    branch->exec(u"INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, Nilai, ExRate, Divisi, DivisiJual) VALUES"
                 " ('JT', 'K1', '2026-03-02', 'C2', 1.0001, 2.5, 'Galvalum', 'KRT-D1'),"
                 " ('JT', 'K2', '2026-03-03', 'C2', 1.0003, 2.5, 'Galvalum', 'KRT-D1'),"
                 " ('JT', 'K3', '2026-03-04', 'C2', 100, 1, 'Galvalum', 'KRT-D1')"_s);
    QStringList shown;
    for (const Row &r : card(u"C2"_s, {}))
        shown << r.noBukti + u'|' + QString::number(r.debet.toDouble(), 'f', 4) + u'|'
                     + QString::number(r.saldo.toDouble(), 'f', 4);
    EXPECT_EQ(shown, (QStringList{u"JT-K1|2.5002|2.5002"_s, u"JT-K2|2.5008|5.0010"_s, u"JT-K3|100.0000|105.0010"_s}));
}

TEST_F(KartuPiutangTest, TheCountedLimitFollowsTheBranchsDivisions)
{
    struct Case {
        int divisions;
        QString divisi;
        QStringList limits; // PlafonLimit|SaldoPlafon|PlafonLimitSekarang
    };
    const Case cases[] = {
        {0, {}, {u"1000|930|1000"_s, u"1000|530|1000"_s, u"1000|230|1000"_s, u"1000|280|1000"_s,
                 u"1000|380|1000"_s, u"1000|580|1000"_s}},
        {1, {}, {u"1000|930|1000"_s, u"1000|530|1000"_s, u"1000|230|1000"_s, u"1000|280|1000"_s,
                 u"1000|380|1000"_s, u"1000|580|1000"_s}},
        // No division chosen: each division's rows add the limit once.
        {2, {}, {u"1000|930|900"_s, u"1000|530|900"_s, u"2000|1230|900"_s, u"2000|1280|900"_s,
                 u"2000|1380|900"_s, u"2000|1580|900"_s}},
        // Division 2 only: its rows, its current limit.
        {2, u"KRT-D2"_s, {u"1000|700|300"_s, u"1000|900|300"_s}},
    };
    for (const Case &c : cases) {
        divisions(c.divisions);
        EXPECT_EQ(limits(card(u"C1"_s, c.divisi)), c.limits) << c.divisions << " " << c.divisi.toStdString();
    }
}

TEST_F(KartuPiutangTest, AReSortedCardRunsItsFiguresInTheOrderShown)
{
    // Rates give amounts of more than four decimals: each is read half to
    // even (0.50005 as 0.5000, 0.50015 as 0.5002) before it is added up.
    branch->exec(u"INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, Nilai, ExRate, DivisiJual) VALUES"
                 " ('JT', 'J3', '2026-03-02', 'C2', 1.0001, 0.5, ''), ('JT', 'J4', '2026-03-02', 'C2', 1.0003, 0.5, '')"_s);
    divisions(0);
    QStringList fractions;
    for (const Row &r : card(u"C2"_s, {}))
        fractions << QString::number(r.debet.toDouble(), 'f', 4) + u'|' + QString::number(r.saldo.toDouble(), 'f', 4);
    EXPECT_EQ(fractions, (QStringList{u"0.5000|0.5000"_s, u"0.5002|1.0002"_s}));

    // By the debit, rows of one amount by day and kind: the balance runs
    // from the first row's, the free credit down from its limit, and every
    // invoice with a debit shows its age.
    ui::Clock::set(QDateTime(QDate(2026, 3, 11), QTime(12, 0)));
    TFPrintKartuPiutang form;
    form.dbKodeCust->setText(u"C1"_s);
    form.btnDisplayClick();
    form.sortBy(u"Debet"_s);
    ui::Clock::reset();
    QStringList shown;
    for (form.dmdData.first(); !form.dmdData.eof(); form.dmdData.next())
        shown << QStringList{form.dmdData.field(u"Kode"_s).asString(), form.dmdData.field(u"Ref"_s).asString(),
                             money(form.dmdData.field(u"Saldo"_s).asCurrency()),
                             money(form.dmdData.field(u"SaldoPlafon"_s).asCurrency()),
                             form.dmdData.field(u"UmurNotaKhusus"_s).asString()}
                     .join(u'|');
    EXPECT_EQ(shown, (QStringList{
                         u"SALDO AWAL||70|1000|"_s,
                         u"RETJUAL GROSIR|JT-J1|20|1050|"_s,
                         u"BAYAR JUAL GROSIR|JT-J1|-80|1150|"_s,
                         u"BAYAR JUAL GROSIR|JT-J2|-280|1350|"_s,
                         u"JUAL GROSIR|JT-J2|20|1050|10"_s,
                         u"JUAL GROSIR|JT-J1|420|650|10"_s,
                     }));
}

TEST_F(KartuPiutangTest, TheFormFillsTheCardAndLeavesTheEnginesRecountInTheCaches)
{
    divisions(2);
    TFPrintKartuPiutang form;
    // An empty code: the warning, nothing written.
    form.btnDisplayClick();
    EXPECT_EQ(messageTexts(), QStringList{u"Kode Customer harus diisi"_s});
    EXPECT_EQ(caches(u"C1"_s), u"9|9|0|0|9"_s);
    clearMessages();

    // Filled for one division: the card shows that division, the caches
    // the customer's whole recount (never the one-division figure).
    form.dbKodeCust->setText(u"C1"_s);
    form.dbDivisiJual->setCurrentText(u"KRT-D2"_s);
    form.btnDisplayClick();
    EXPECT_TRUE(messageTexts().isEmpty());
    EXPECT_EQ(form.dmdData.recordCount(), 2);
    EXPECT_EQ(form.dmdData.field(u"Saldo"_s).asCurrency().toDouble(), 100);
    EXPECT_EQ(caches(u"C1"_s), recount(u"C1"_s));
    EXPECT_EQ(caches(u"C1"_s), u"420|320|100|320|0"_s);

    // A customer without documents gets zeros.
    form.dbKodeCust->setText(u"C2"_s);
    form.btnDisplayClick();
    EXPECT_EQ(form.dmdData.recordCount(), 0);
    EXPECT_EQ(caches(u"C2"_s), u"0|0|0|0|0"_s);

    // An unknown code on Enter: the warning, the name cleared.
    form.lNamaCustomer->setText(u"x"_s);
    form.dbKodeCust->setText(u"ZZ"_s);
    form.EditKodeCust();
    EXPECT_EQ(messageTexts(), QStringList{u"Kode Customer ZZ Tidak Ada ..!"_s});
    EXPECT_TRUE(form.lNamaCustomer->text().isEmpty());

    // The printed card: the customer, the whole history ("--"), the totals.
    {
        report::OutputRecorder recorder;
        form.dbKodeCust->setText(u"C1"_s);
        form.dbDivisiJual->setCurrentText(QString());
        form.btnDisplayClick();
        form.btnCetakClick();
        ASSERT_EQ(recorder.jobs().size(), 1u);
        const report::Document &doc = recorder.jobs().front().document;
        QStringList title, totals, kredit;
        for (const report::Page &page : doc.pages) {
            for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Title))
                title << band->text(u"Customer"_s) << band->text(u"Periode"_s);
            for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Detail))
                kredit << band->text(u"Kredit"_s);
            for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Summary))
                totals << band->text(u"TotalDebet"_s) << band->text(u"TotalKredit"_s);
        }
        EXPECT_EQ(title, (QStringList{u": C1 - Toko Satu"_s, u": --"_s}));
        EXPECT_EQ(totals, (QStringList{u"700,00"_s, u"350,00"_s}));
        // Amounts are blank where they are zero: an invoice row has no credit.
        EXPECT_TRUE(kredit.contains(QString())) << kredit.join(u'|').toStdString();
        EXPECT_FALSE(kredit.contains(u"0,00"_s)) << kredit.join(u'|').toStdString();
    }

    // A title click re-sorts without writing.
    branch->exec(u"UPDATE tm_customer SET Piutang = 5 WHERE KodeCust = 'C1'"_s);
    form.dbKodeCust->setText(u"C1"_s);
    form.dbDivisiJual->setCurrentText(QString());
    form.sortBy(u"Debet"_s);
    EXPECT_EQ(form.dmdData.recordCount(), 6);
    EXPECT_EQ(value(u"SELECT ROUND(Piutang) FROM tm_customer WHERE KodeCust = 'C1'"_s), u"5"_s);
}

} // namespace
