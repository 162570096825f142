// The receivables positions: the stored balances under their filters, the
// balances of a period counted per part (before and in the period, each
// kind of document), which balance condition wins, the sort state, and
// "Hitung Piutang" leaving the database's own recount in the caches.

#include "wholesale/PosisiPiutang.h"
#include "wholesale/EvaluasiPiutang.h"
#include "wholesale/KartuPiutang.h"

#include "app/Dmodul.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Engine.h"
#include "platform/report/Output.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"

#include "support/MasterFormTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace wholesale;

namespace {

// Runs the statements and forms of the receivables positions against a branch database holding
// four seeded customers, and compares the results with figures worked out by hand. prepareBranch
// lays out the invoices, returns and payments; march() gives a neutral filter that a test narrows,
// and period() and stored() turn a filter into a statement, bind it, run it and flatten the rows
// into strings. The later tests drive the two forms by keys, clicks and direct calls, with dialog
// answers queued before the action that opens the dialog. The expected numbers rest on the seeded
// rows, so a changed row moves results in several tests.
class PosisiPiutangTest : public testsupport::MasterFormTest {
protected:
    PosisiPiutangTest() : MasterFormTest(u"wposisi"_s) {}

    void prepareBranch() override
    {
        // The rows carry the edge cases the tests rely on. A1 has a NULL card payment that must
        // count as zero, or C1's opening balance of 450 would be lost. C3 has NULL in Aktif and is
        // still expected among the active customers. B3 is dated after March, so the period's
        // balances leave it out while a full recount takes it in. The cached Piutang values (100,
        // 0, -30, 7) differ from what the documents add up to, which shows whether a figure was
        // read from the cache or counted.
        branch->exec(
            u"DELETE FROM tr_scrbayarjual; DELETE FROM tr_bayarjual_m; DELETE FROM tr_retjual_m; DELETE FROM tr_jual_m;"
            "DELETE FROM tm_customer; DELETE FROM tm_sales;"
            "DELETE FROM `%1`.tm_cabang WHERE DatabaseName = DATABASE();"
            "INSERT INTO tm_sales (KodeSales, NamaSales, Area, aktif) VALUES ('S1', 'Slamet', 'UTARA', 'Y'),"
            " ('S2', 'Dodi', 'SELATAN', 'Y');"
            "INSERT INTO tm_customer (KodeCust, NamaCust, Aktif, CreditLimit, KodeSales, Hari, SistemPembayaran,"
            " Piutang) VALUES"
            " ('C1', 'Toko Satu', 'Y', 5000, 'S1', 'Senin', 'BG', 100), ('C2', 'Toko Dua', 'N', 0, 'S2', 'Rabu', 'Angsur', 0),"
            " ('C3', 'Toko Tiga', NULL, 0, 'S2', 'Senin', NULL, -30), ('C4', 'Toko Empat', 'Y', 0, 'S1', NULL, NULL, 7);"
            // C1: before the period and in it, both parts; C2 (inactive) only before;
            // C3 only "Non Galvalum"; C4 nothing (its balance 0).
            "INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, Nilai, BayarTunai, BayarCard, Divisi, DivisiJual, Sisa)"
            " VALUES ('JT', 'A1', '2026-02-10', 'C1', 1000, 0, NULL, 'Galvalum', 'D1', 0),"
            " ('JT', 'A2', '2026-02-11', 'C1', 400, 100, 0, 'Non Galvalum', 'D2', 0),"
            " ('JT', 'B1', '2026-03-05', 'C1', 600, 0, 0, 'Galvalum', 'D1', 600),"
            " ('JT', 'B2', '2026-03-06', 'C1', 200, 0, 0, 'Non Galvalum', 'D2', 200),"
            " ('JT', 'B3', '2026-04-02', 'C1', 999, 0, 0, 'Galvalum', 'D1', 999),"
            " ('JT', 'E1', '2026-01-05', 'C2', 80, 0, 0, 'Galvalum', 'D1', 80),"
            " ('JT', 'N1', '2026-03-07', 'C3', 300, 0, 0, 'Non Galvalum', 'D1', 300);"
            "INSERT INTO tr_retjual_m (TransRetJ, NoRetJ, TglRetJ, KodeCust, Nilai, TransJual, NoJual) VALUES"
            " ('RJ', 'R1', '2026-02-20', 'C1', 50, 'JT', 'A1'), ('RJ', 'R2', '2026-03-10', 'C1', 30, 'JT', 'A2'),"
            " ('RJ', 'R3', '2026-03-11', 'C1', 20, 'JT', 'B1');"
            "INSERT INTO tr_bayarjual_m (NoBayarJ, TglBayarJ, KodeCust) VALUES ('P1', '2026-02-25', 'C1'),"
            " ('P2', '2026-03-15', 'C1');"
            "INSERT INTO tr_scrbayarjual (NoBayarJ, ItemSBayarJ, TransJual, NoJual, Nilai) VALUES"
            " ('P1', 1, 'JT', 'A1', 500), ('P1', 2, 'JT', 'A2', 100), ('P2', 1, 'JT', 'A1', 450), ('P2', 2, 'JT', 'B2', 70)"_s
                .arg(testsupport::sharedDatabase()));
    }

    // With the sign at Semua and aktif off, neither the balance's sign nor the active flag narrows
    // the result, so a test that changes one field sees the effect of that field alone.
    static trade::PeriodPositionFilter march()
    {
        trade::PeriodPositionFilter f;
        f.from = QDate(2026, 3, 1);
        f.to = QDate(2026, 3, 31);
        f.sign = trade::BalanceSign::Semua;
        f.aktif = false;
        return f;
    }

    // The result has one string per customer, the code followed by the asked columns with a bar
    // between them. Figures go through QString::number, which keeps six significant digits, so
    // seeded amounts have to stay below a million to compare exactly.
    QStringList period(const trade::PeriodPositionFilter &f, const QStringList &columns)
    {
        const output::ReportConditions s = trade::periodPositionStatement(f, u"KodeCust"_s);
        db::Query q(*branch, s.sql);
        // The statement's text holds placeholders for the filter's values, so binding has to come
        // before the query is opened.
        s.bindTo(q);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next()) {
            QStringList row{q.field(u"KodeCust"_s).asString()};
            for (const QString &c : columns)
                row << QString::number(q.field(c).asFloat());
            out << row.join(u'|');
        }
        return out;
    }

    // Only the codes are returned, in the order of KodeCust that the statement is asked for, so
    // the expected lists must be in ascending code order.
    QStringList stored(const trade::StoredPositionFilter &f)
    {
        const output::ReportConditions s = trade::storedPositionStatement(f, u"KodeCust"_s);
        db::Query q(*branch, s.sql);
        s.bindTo(q);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.field(u"KodeCust"_s).asString();
        return out;
    }
};

// Returns and payments fall into the part of the invoice they belong to, but into the period of
// their own date. P2 pays 450 on A1, an invoice of February, and this counts as a Galvalum payment
// of March; R2 returns 30 on A2 and lands in the other part.
TEST_F(PosisiPiutangTest, ThePeriodCountsEachPartBeforeAndInThePeriod)
{
    // SisaCredit is the credit limit less the closing Galvalum balance, not less the total: C1 has
    // 5000 - 580 = 4420, C2 has 0 - 80 = -80, and C3, which owes 300 in the other part only, stays
    // at 0.
    const QStringList columns{u"SaldoAwal"_s, u"SaldoAwalNon"_s, u"Penjualan"_s, u"ReturPenjualan"_s,
                              u"BayarPenjualan"_s, u"PenjualanNon"_s, u"ReturPenjualanNon"_s,
                              u"BayarPenjualanNon"_s, u"SaldoAkhir"_s, u"SaldoAkhirNon"_s, u"SaldoAkhirTotal"_s,
                              u"SisaCredit"_s};
    // C1 Galvalum: before 1000 - 50 - 500 = 450; in March +600 -20 -450 = 580.
    // C1 Non: before 300 (cash 100 off) - 100 = 200; in March +200 -30 -70 = 300.
    EXPECT_EQ(period(march(), columns),
              (QStringList{u"C1|450|200|600|20|450|200|30|70|580|300|880|4420"_s,
                           u"C2|80|0|0|0|0|0|0|0|80|0|80|-80"_s,
                           u"C3|0|0|0|0|0|300|0|0|0|300|300|0"_s}));
    // The open invoices counted per customer (more than 10 open), whatever the period.
    EXPECT_EQ(period(march(), {u"JmlNota"_s}), (QStringList{u"C1|3"_s, u"C2|1"_s, u"C3|1"_s}));
    // One division of sale: the documents of its invoices only.
    trade::PeriodPositionFilter d2 = march();
    d2.divisi = u"D2"_s;
    // D2 sold A2 and B2. A2 leaves 400 - 100 - 100 = 200 before March, then B2 adds 200, R2 takes
    // 30 and P2 takes 70, giving 300. The invoices of C2 and C3 belong to D1, so neither customer
    // is listed.
    EXPECT_EQ(period(d2, {u"SaldoAkhirNon"_s, u"SaldoAkhirTotal"_s}), QStringList{u"C1|300|300"_s});
}

// Per customer over all its invoices: the last sale, and the head-office
// target of the oldest invoice still open (a settled one does not count).
TEST_F(PosisiPiutangTest, ThePeriodShowsTheLastSaleAndTheTargetOfTheOldestOpenInvoice)
{
    // A1 gets the earliest target of all but has Sisa 0, so it must be passed over. Among C1's
    // open invoices B1 is the oldest, which makes 10 April the expected target.
    for (const auto &[invoice, target] : {std::pair{u"A1"_s, QDate(2026, 3, 1)}, std::pair{u"B1"_s, QDate(2026, 4, 10)},
                                          std::pair{u"B2"_s, QDate(2026, 4, 20)}, std::pair{u"B3"_s, QDate(2026, 5, 1)}})
        writeTargets(*branch, invoice, {{u"TargetHO1"_s, target}});
    const output::ReportConditions s = trade::periodPositionStatement(march(), u"KodeCust"_s);
    db::Query q(*branch, s.sql);
    s.bindTo(q);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.field(u"KodeCust"_s).asString() + u'|' + q.field(u"TglJualAkhir"_s).asDate().toString(Qt::ISODate)
                + u'|' + q.field(u"TargetHO"_s).asDate().toString(Qt::ISODate);
    // C1's last sale is B3 of 2 April, after the end of the period, because this column does not
    // follow the period. C2 and C3 have no targets; their null date turns into an empty text after
    // the last bar.
    EXPECT_EQ(out, (QStringList{u"C1|2026-04-02|2026-04-10"_s, u"C2|2026-01-05|"_s, u"C3|2026-03-07|"_s}));
}

TEST_F(PosisiPiutangTest, TheRangeWinsOverTheSignAndTheOtherFiltersAreBound)
{
    // The name is printed when a case fails. The function changes a filter that is made anew for
    // its case, so the cases do not depend on their order.
    struct Case {
        const char *name;
        std::function<void(trade::PeriodPositionFilter &)> set;
        QStringList customers;
    };
    // The closing totals the balance cases choose from are C1 880, C2 80 and C3 300. An upper
    // bound of 100 leaves C2, and a lower bound of 300 includes C3, so the bound itself belongs to
    // the range. A text with a quote in it is compared as a plain value and therefore matches no
    // customer.
    const Case cases[] = {
        {"range alone applies", [](trade::PeriodPositionFilter &f) { f.sign = trade::BalanceSign::Positive; f.saldo2 = 100; },
         {u"C2"_s}},
        {"first bound only", [](trade::PeriodPositionFilter &f) { f.saldo1 = 300; }, {u"C1"_s, u"C3"_s}},
        {"positive", [](trade::PeriodPositionFilter &f) { f.sign = trade::BalanceSign::Positive; }, {u"C1"_s, u"C2"_s, u"C3"_s}},
        {"active only", [](trade::PeriodPositionFilter &f) { f.aktif = true; }, {u"C1"_s, u"C3"_s}},
        {"visit day", [](trade::PeriodPositionFilter &f) { f.hari = u"Senin"_s; }, {u"C1"_s, u"C3"_s}},
        {"salesman", [](trade::PeriodPositionFilter &f) { f.sales = u"S2"_s; }, {u"C2"_s, u"C3"_s}},
        {"area", [](trade::PeriodPositionFilter &f) { f.area = u"UTARA"_s; }, {u"C1"_s}},
        {"payment system", [](trade::PeriodPositionFilter &f) { f.sistemBayar = u"Angsur"_s; }, {u"C2"_s}},
        {"customer", [](trade::PeriodPositionFilter &f) { f.kodeCust = u"C3"_s; }, {u"C3"_s}},
        {"quote in the customer", [](trade::PeriodPositionFilter &f) { f.kodeCust = u"C1' OR '1'='1"_s; }, {}},
        {"quote in the area", [](trade::PeriodPositionFilter &f) { f.area = u"x' OR '1'='1"_s; }, {}},
    };
    for (const Case &c : cases) {
        trade::PeriodPositionFilter f = march();
        c.set(f);
        // Without columns a row is the bare customer code, as joining a single element adds no
        // bar.
        EXPECT_EQ(period(f, {}), c.customers) << c.name;
    }
}

// The choice is made on the cached Piutang of tm_customer (C1 100, C2 0, C3 -30, C4 7), not on the
// documents.
TEST_F(PosisiPiutangTest, TheStoredBalancesFollowTheirFilters)
{
    struct Case {
        const char *name;
        std::function<void(trade::StoredPositionFilter &)> set;
        QStringList customers;
    };
    // Here aktif off means the inactive customers alone, unlike the period's filter, where it
    // lists both kinds. C2 also needs the sign at Semua, since its balance is 0. A code is matched
    // as a pattern: with "C%" C3 appears despite its -30 and the positive sign, while C2 stays out
    // as inactive.
    const Case cases[] = {
        {"not zero, active", [](trade::StoredPositionFilter &) {}, {u"C1"_s, u"C3"_s, u"C4"_s}},
        {"unchecked: only the inactive", [](trade::StoredPositionFilter &f) { f.aktif = false; f.sign = trade::BalanceSign::Semua; },
         {u"C2"_s}},
        {"positive", [](trade::StoredPositionFilter &f) { f.sign = trade::BalanceSign::Positive; }, {u"C1"_s, u"C4"_s}},
        {"a code ignores the sign", [](trade::StoredPositionFilter &f) { f.kodeCust = u"C%"_s; f.sign = trade::BalanceSign::Positive; },
         {u"C1"_s, u"C3"_s, u"C4"_s}},
        {"upper bound only, negatives in", [](trade::StoredPositionFilter &f) { f.piutang2 = 10; }, {u"C3"_s, u"C4"_s}},
        {"quote", [](trade::StoredPositionFilter &f) { f.kodeCust = u"C1' OR '1'='1"_s; }, {}},
    };
    for (const Case &c : cases) {
        // Each case starts from the filter's own defaults, and the first case, which changes
        // nothing, pins them: active customers with a balance other than zero.
        trade::StoredPositionFilter f;
        c.set(f);
        EXPECT_EQ(stored(f), c.customers) << c.name;
    }
}

// Each opening hands out the current direction and turns it for the next one. A click on the
// column already in use leaves that alternation running, so DESC is followed by ASC and DESC; a
// click on another column starts again at DESC, although ASC would have been next.
TEST(PositionSortTest, AColumnClickedTwiceReversesAtEveryOpening)
{
    trade::PositionSort s;
    QStringList orders;
    orders << s.open();
    s.click(u"KodeCust"_s);
    orders << s.open() << s.open();
    s.click(u"NamaCust"_s);
    orders << s.open();
    EXPECT_EQ(orders, (QStringList{u"`KodeCust` DESC"_s, u"`KodeCust` ASC"_s, u"`KodeCust` DESC"_s,
                                   u"`NamaCust` DESC"_s}));
}

TEST_F(PosisiPiutangTest, ThePeriodFormListsAndRecountsTheListedCustomers)
{
    // Set before the form opens, as the test enters only the start of the period and leaves its
    // end to the form.
    fields().TglKerja = QDate(2026, 3, 31);
    auto &form = open<TFPrintPosisiPiutangPeriode>();
    // A missing period: the message, no list.
    form.dtAwal->clear();
    press(Qt::Key_F3);
    EXPECT_EQ(messageTexts(), QStringList{u"Periode harus diisi!"_s});
    clearMessages();

    form.dtAwal->setValue(QDate(2026, 3, 1));
    // C2 is inactive, so the three expected rows need this box unticked.
    form.cbAktif->setChecked(false);
    press(Qt::Key_F3);
    ASSERT_EQ(form.QList.recordCount(), 3);
    // The first listing: descending codes.
    EXPECT_EQ(form.QList.cell(0, form.QList.fieldIndex(u"KodeCust"_s)).toString(), u"C3"_s);

    // All caches get a value no recount would produce, so a figure that is still 1 afterwards was
    // not touched. That is how C4 shows it was left alone.
    branch->exec(u"UPDATE tm_customer SET Piutang = 1, PiutangGalvalum = 1, PiutangNon = 1"_s);
    click(u"btnHitungPiutang"_s);
    EXPECT_EQ(messageTexts(), QStringList{u"Proses Hitung Piutang Selesai"_s});
    // The session's list of customers is a heap table: every recount empties it again.
    EXPECT_TRUE(testsupport::tableDefinition(app::Dmodul->dbMydac, u"tmp_piutang_daftar"_s).contains(u"ENGINE=MEMORY"_s));
    // Fills tmp_piutang with the engine's figures for comparison. C1 comes to 1879 there and in
    // its cache, the 880 at the end of March plus the 999 of B3 in April, so the button's recount
    // is not limited to the period shown. C4 has no row in tmp_piutang and reads as 0.
    branch->exec(u"CALL mtr_HitungPiutang(NULL, NULL, NULL, NULL)"_s);
    // Listed customers: the engine's recount (all their documents); C4, not listed, keeps its figures.
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(c.KodeCust, ':', ROUND(c.Piutang), ':', ROUND(c.PiutangGalvalum), ':',"
                    " ROUND(c.PiutangNon), ':', ROUND(IFNULL(t.Piutang, 0)) ORDER BY c.KodeCust) FROM tm_customer c"
                    " LEFT JOIN tmp_piutang t ON t.KodeCust = c.KodeCust"_s),
              u"C1:1879:1579:300:1879,C2:80:80:0:80,C3:300:0:300:300,C4:1:1:1:0"_s);
}

// "Batal" while the period is read keeps the customers listed before.
TEST_F(PosisiPiutangTest, AStoppedPeriodDisplayKeepsTheListShownBefore)
{
    fields().TglKerja = QDate(2026, 3, 31);
    auto &form = open<TFPrintPosisiPiutangPeriode>();
    form.dtAwal->setValue(QDate(2026, 3, 1));
    form.cbAktif->setChecked(false);
    press(Qt::Key_F3);
    ASSERT_EQ(form.QList.recordCount(), 3);
    // The filter changes before the stopped reading, which would list two rows if it got through.
    // Three rows afterwards can therefore only be the earlier list.
    form.cbAktif->setChecked(true);
    // Another session holds the invoices: the reading waits until stopped.
    EXPECT_TRUE(stopWhileLocked(form, u"tr_jual_m"_s, [this] { press(Qt::Key_F3); }));
    ASSERT_EQ(form.QList.recordCount(), 3);
    EXPECT_EQ(form.QList.cell(0, form.QList.fieldIndex(u"KodeCust"_s)).toString(), u"C3"_s);
    EXPECT_TRUE(messageTexts().isEmpty());
    // The same key works again once the lock is gone, so a stop leaves the form usable.
    press(Qt::Key_F3);
    EXPECT_EQ(form.QList.recordCount(), 2); // the active ones
}

TEST_F(PosisiPiutangTest, TheStoredListOpensTheCardOfARow)
{
    TFPrintPosisiPiutang form;
    form.btnDisplayClick();
    ASSERT_EQ(form.QList.recordCount(), 3);
    form.QList.first();
    // Starts as false, so a card that never opens fails the test as well.
    bool disabled = false;
    answerDialog([&disabled](QDialog &d) {
        auto &card = dynamic_cast<TFPrintKartuPiutang &>(d);
        disabled = !card.dbKodeCust->isEnabled() && card.dbKodeCust->text() == u"C1";
        return int(QDialog::Rejected);
    });
    // The answer above has to be queued by now, because the signal opens the card as a dialog.
    // Filling the card also replaces C1's cached 100 by 1879, its balance over all documents.
    emit form.Grid->chosen(0);
    EXPECT_TRUE(disabled);
    // The card's filling recounted the customer's caches.
    EXPECT_EQ(value(u"SELECT ROUND(Piutang) FROM tm_customer WHERE KodeCust = 'C1'"_s), u"1879"_s);
    // An unknown code: the warning.
    form.dbKodeCust->setText(u"ZZ"_s);
    form.CekKodeCust();
    EXPECT_EQ(messageTexts(), QStringList{u"Kode Customer ZZ Tidak Ada ..!"_s});
}

TEST_F(PosisiPiutangTest, BothListsPrintTheirTotals)
{
    // Gathers the text from the summary bands of every page, so comparing with a one-element list
    // also proves that the total is printed once.
    const auto total = [](const report::OutputJob &job, const QString &element) {
        QStringList out;
        for (const report::Page &page : job.document.pages)
            for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Summary))
                out << band->text(element);
        return out;
    };
    // Must exist before anything is printed. Its jobs add up over the test, which is why the count
    // goes from 1 to 2 and the newest is taken with back().
    report::OutputRecorder recorder;
    // This local name hides the fixture's stored() for the rest of the test.
    TFPrintPosisiPiutang stored;
    stored.btnDisplayClick();
    stored.btnPiutangClick();
    ASSERT_EQ(recorder.jobs().size(), 1u);
    // The cached balances of the listed customers: 100 - 30 + 7 = 77.
    EXPECT_EQ(total(recorder.jobs().back(), u"Total"_s), QStringList{u"77,00"_s});

    fields().TglKerja = QDate(2026, 3, 31);
    auto &form = open<TFPrintPosisiPiutangPeriode>();
    form.dtAwal->setValue(QDate(2026, 3, 1));
    form.cbAktif->setChecked(false);
    press(Qt::Key_F3);
    click(u"btnPiutang"_s);
    ASSERT_EQ(recorder.jobs().size(), 2u);
    // The closing totals 880 + 80 + 300, printed with a dot for thousands and no decimals.
    EXPECT_EQ(total(recorder.jobs().back(), u"TotalPiutang"_s), QStringList{u"1.260"_s});
}

} // namespace
