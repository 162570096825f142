// The payables positions: the period counted per kind before and in the
// period, cancellations on either side of the start, the closing balance
// equal to the supplier balance the database counts for any start date, the
// balance conditions, and both forms with the card on a double click.

#include "purchasing/KartuHutang.h"
#include "purchasing/PosisiHutang.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"

#include "support/MasterFormTest.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace purchasing;

namespace {

class PosisiHutangTest : public testsupport::MasterFormTest {
protected:
    PosisiHutangTest() : MasterFormTest(u"pposisi"_s) {}

    void prepareBranch() override
    {
        branch->exec(
            u"DELETE FROM tr_scrbayarbeli; DELETE FROM tr_bayarbeli_d; DELETE FROM tr_bayarbeli_m;"
            "DELETE FROM tr_retbeli_m; DELETE FROM tr_beli_m; DELETE FROM tm_supplier;"
            "INSERT INTO tm_supplier (KodeSupp, NamaSupp, Aktif, Hutang) VALUES ('S1', 'Pemasok Satu', 'Y', 5),"
            " ('S2', 'Pemasok Dua', 'N', 0), ('S3', 'Pemasok Tiga', NULL, -3);"
            // S1: A1 paid 100 in cash, A2 cancelled before March, B1 paid 50 in
            // cash in March, B2 bought and cancelled in March, B3 bought before
            // and cancelled in March, B4 after March.
            "INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, TglBatal, KodeSupp, Nilai, BayarTunai) VALUES"
            " ('BL', 'A1', '2026-02-10', '1899-12-30', 'S1', 1000, 100),"
            " ('BL', 'A2', '2026-02-12', '2026-02-20', 'S1', 400, 0),"
            " ('BL', 'B1', '2026-03-05', NULL, 'S1', 600, 50),"
            " ('BL', 'B2', '2026-03-06', '2026-03-10', 'S1', 300, 0),"
            " ('BL', 'B3', '2026-02-15', '2026-03-12', 'S1', 200, 0),"
            " ('BL', 'B4', '2026-04-02', NULL, 'S1', 999, 0),"
            " ('BL', 'E1', '2026-01-05', NULL, 'S2', 70, 0);"
            "INSERT INTO tr_retbeli_m (TransRetB, NoRetB, TglRetB, KodeSupp, TRansBeli, NoBeli, Nilai) VALUES"
            " ('RB', 'R1', '2026-02-20', 'S1', 'BL', 'A1', 80), ('RB', 'R2', '2026-03-15', 'S1', 'BL', 'B1', 30);"
            // Y1 (with a credit note and a deposit) is cancelled in March.
            "INSERT INTO tr_bayarbeli_m (NoBayarB, TglBayarB, TglBatal, KodeSupp) VALUES"
            " ('Y1', '2026-02-25', '2026-03-20', 'S1'), ('Y2', '2026-03-18', NULL, 'S1');"
            "INSERT INTO tr_scrbayarbeli (NoBayarB, ItemSBayarB, TransBeli, NoBeli, Nilai) VALUES"
            " ('Y1', 1, 'BL', 'A1', 500), ('Y2', 1, 'BL', 'B1', 100);"
            "INSERT INTO tr_bayarbeli_d (NoBayarB, ItemDBayarB, KodeByr, Nilai) VALUES ('Y1', 1, 'TUNAI', 465),"
            " ('Y1', 2, 'CRNota', 20), ('Y1', 3, 'Titipan', 15), ('Y2', 1, 'TUNAI', 90), ('Y2', 2, 'DBNota', 10)"_s);
    }

    static PayablesPeriodFilter march()
    {
        PayablesPeriodFilter f;
        f.from = QDate(2026, 3, 1);
        f.to = QDate(2026, 3, 31);
        f.sign = trade::BalanceSign::Semua;
        f.aktif = false;
        return f;
    }

    QStringList period(const PayablesPeriodFilter &f, const QStringList &columns)
    {
        const output::ReportConditions s = payablesPeriodStatement(f, u"KodeSupp"_s);
        db::Query q(*branch, s.sql);
        s.bindTo(q);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next()) {
            QStringList row{q.field(u"KodeSupp"_s).asString()};
            for (const QString &c : columns)
                row << QString::number(q.field(c).asFloat());
            out << row.join(u'|');
        }
        return out;
    }
};

TEST_F(PosisiHutangTest, TheClosingBalanceIsTheSupplierBalanceForAnyStart)
{
    const QStringList columns{u"SaldoAwal"_s, u"Pembelian"_s, u"ReturBeli"_s, u"BayarBeli"_s, u"SaldoAkhir"_s};
    // Before March: 900 + 400 + 200 - 400 (A2 cancelled) - 80 - 500 + 20 + 15 = 555.
    // March: purchases 550 + 300; B2 and B3 cancelled (-500), return 30, payment
    // 100, debit note +10, Y1's deposit cancelled (-15): 770.
    EXPECT_EQ(period(march(), columns), (QStringList{u"S1|555|850|30|100|770"_s, u"S2|70|0|0|0|70"_s}));
    branch->exec(u"CALL mtr_HitungHutang(NULL, '2026-03-31', NULL, NULL)"_s);
    const QString engine = value(u"SELECT GROUP_CONCAT(KodeSupp, '|', ROUND(Hutang) ORDER BY KodeSupp) FROM tmp_hutang"_s);
    EXPECT_EQ(engine, u"S1|770,S2|70"_s);
    for (const QDate &start : {QDate(2026, 1, 1), QDate(2026, 2, 15), QDate(2026, 2, 21), QDate(2026, 3, 11),
                               QDate(2026, 3, 21), QDate(2026, 3, 31)}) {
        PayablesPeriodFilter f = march();
        f.from = start;
        EXPECT_EQ(period(f, {u"SaldoAkhir"_s}).join(u','), engine) << start.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(PosisiHutangTest, TheRangeWinsOverTheSignAndValuesAreBound)
{
    struct Case {
        const char *name;
        std::function<void(PayablesPeriodFilter &)> set;
        QStringList suppliers;
    };
    const Case cases[] = {
        {"all", [](PayablesPeriodFilter &) {}, {u"S1"_s, u"S2"_s}},
        {"active only", [](PayablesPeriodFilter &f) { f.aktif = true; }, {u"S1"_s}},
        {"range alone applies", [](PayablesPeriodFilter &f) { f.sign = trade::BalanceSign::Positive; f.saldo2 = 100; },
         {u"S2"_s}},
        {"first bound only", [](PayablesPeriodFilter &f) { f.saldo1 = 100; }, {u"S1"_s}},
        {"supplier", [](PayablesPeriodFilter &f) { f.kodeSupp = u"S2"_s; }, {u"S2"_s}},
        {"quote in the supplier", [](PayablesPeriodFilter &f) { f.kodeSupp = u"S1' OR '1'='1"_s; }, {}},
    };
    for (const Case &c : cases) {
        PayablesPeriodFilter f = march();
        c.set(f);
        EXPECT_EQ(period(f, {}), c.suppliers) << c.name;
    }
}

TEST_F(PosisiHutangTest, ThePeriodFormListsAndOpensTheCard)
{
    fields().TglKerja = QDate(2026, 3, 31);
    auto &form = open<TfPrintPosisiHutangPeriode>();
    form.dtAwal->clear();
    press(Qt::Key_F3);
    EXPECT_EQ(messageTexts(), QStringList{u"Periode harus diisi!"_s});
    clearMessages();
    form.dtAwal->setValue(QDate(2026, 3, 1));
    press(Qt::Key_F3);
    ASSERT_EQ(form.QList.recordCount(), 1); // the active supplier with a balance
    QString shown;
    answerDialog([&shown](QDialog &d) {
        auto &card = dynamic_cast<TFPrintKartuHutang &>(d);
        shown = card.dbKodeSupp->text() + u'|' + (card.dbKodeSupp->isEnabled() ? u"on"_s : u"off"_s);
        return int(QDialog::Rejected);
    });
    form.QList.first();
    emit form.Grid->chosen(0);
    EXPECT_EQ(shown, u"S1|off"_s);
}

// "Batal" while the period is read keeps the suppliers listed before.
TEST_F(PosisiHutangTest, AStoppedPeriodDisplayKeepsTheListShownBefore)
{
    fields().TglKerja = QDate(2026, 3, 31);
    auto &form = open<TfPrintPosisiHutangPeriode>();
    form.dtAwal->setValue(QDate(2026, 3, 1));
    press(Qt::Key_F3);
    ASSERT_EQ(form.QList.recordCount(), 1);
    // Another session holds the purchases: the reading waits until stopped.
    EXPECT_TRUE(stopWhileLocked(form, u"tr_beli_m"_s, [this] { press(Qt::Key_F3); }));
    ASSERT_EQ(form.QList.recordCount(), 1);
    EXPECT_EQ(form.QList.field(u"KodeSupp"_s).asString(), u"S1"_s);
    EXPECT_TRUE(messageTexts().isEmpty());
}

TEST_F(PosisiHutangTest, TheStoredListFollowsItsFilters)
{
    TFPrintPosisiHutang form;
    form.btnDisplayClick();
    EXPECT_EQ(form.QList.recordCount(), 2); // active, not zero: S1 and S3 (an empty Aktif counts as active)
    form.cbAktif->setChecked(false);
    form.rbSemua->setChecked(true);
    form.btnDisplayClick();
    ASSERT_EQ(form.QList.recordCount(), 1);
    EXPECT_EQ(form.QList.field(u"KodeSupp"_s).asString(), u"S2"_s); // unchecked: only the inactive
    form.dbKodeSupp->setText(u"ZZ"_s);
    form.CekKodeSupp();
    EXPECT_EQ(messageTexts(), QStringList{u"Kode Supplier ZZ Tidak Ada ..!"_s});
}

} // namespace
