// The payables card: every kind of row with its side, its reference and its
// place among the rows of one day, cancellations reversing their documents,
// the opening row, the running balance, and the form's main path.

#include "purchasing/KartuHutang.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include "support/MasterFormTest.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace purchasing;

namespace {

class KartuHutangTest : public testsupport::MasterFormTest {
protected:
    KartuHutangTest() : MasterFormTest(u"pkartu"_s) {}

    void prepareBranch() override
    {
        branch->exec(
            u"DELETE FROM tr_scrbayarbeli; DELETE FROM tr_bayarbeli_d; DELETE FROM tr_bayarbeli_m;"
            "DELETE FROM tr_retbeli_m; DELETE FROM tr_beli_m; DELETE FROM tm_supplier;"
            "INSERT INTO tm_supplier (KodeSupp, NamaSupp) VALUES ('S1', 'Pemasok Satu'), ('S2', 'Pemasok Dua');"
            // Before 2000: only in the opening row. P1 carries the empty
            // cancellation date and was paid 100 in cash; P2 at a rate of 2 is
            // cancelled ten days later.
            "INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, TglBatal, KodeSupp, NoSJ, Nilai, BayarTunai, ExRate)"
            " VALUES ('BL', 'P0', '1999-06-01', NULL, 'S1', 'SJ0', 70, 0, 1),"
            " ('BL', 'P1', '2026-01-10 09:00', '1899-12-30', 'S1', 'SJ1', 1000, 100, 0),"
            " ('BL', 'P2', '2026-01-10 08:00', '2026-01-20', 'S1', 'SJ2', 500, NULL, 2);"
            "INSERT INTO tr_retbeli_m (TransRetB, NoRetB, TglRetB, TglBatal, KodeSupp, TRansBeli, NoBeli, Nilai, ExRate)"
            " VALUES ('RB', 'R1', '2026-01-10', NULL, 'S1', 'BL', 'P1', 100, NULL),"
            " ('RB', 'R2', '2026-01-12', '2026-01-15', 'S1', 'BL', 'P1', 50, 1);"
            // Y1 settles 300 and is paid partly by notes, a return and a deposit;
            // Y2 is cancelled later.
            "INSERT INTO tr_bayarbeli_m (NoBayarB, TglBayarB, TglBatal, KodeSupp) VALUES"
            " ('Y1', '2026-01-10', '1899-12-30', 'S1'), ('Y2', '2026-01-11', '2026-01-25', 'S1');"
            "INSERT INTO tr_scrbayarbeli (NoBayarB, ItemSBayarB, TransBeli, NoBeli, Nilai, ExRate) VALUES"
            " ('Y1', 1, 'BL', 'P1', 300, 1), ('Y2', 1, 'BL', 'P1', 200, 1);"
            "INSERT INTO tr_bayarbeli_d (NoBayarB, ItemDBayarB, KodeByr, Trans, NoBukti, Nilai, ExRate) VALUES"
            " ('Y1', 1, 'TUNAI', '', '', 210, 1), ('Y1', 2, 'CRNota', '', 'CN1', 40, 1),"
            " ('Y1', 3, 'DBNota', '', 'DN1', 30, 1), ('Y1', 4, 'Retur', 'RB', 'R1', 20, 1),"
            " ('Y1', 5, 'Titipan', 'TT', 'T1', 10, 1), ('Y2', 1, 'Titipan', 'TT', 'T2', 5, 1)"_s);
    }

    // "day|kind|ref|number|debit|credit|balance" of each row.
    QStringList card(const QString &code)
    {
        db::Query q(*branch);
        openPayablesCard(q, code);
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << QStringList{q.field(u"Tanggal"_s).asDate().toString(u"MM-dd"_s), q.field(u"Kode"_s).asString(),
                               q.field(u"Ref"_s).asString(), q.field(u"NoBukti"_s).asString(),
                               QString::number(q.field(u"Debet"_s).asCurrency().toDouble()),
                               QString::number(q.field(u"Kredit"_s).asCurrency().toDouble()),
                               QString::number(q.field(u"Saldo"_s).asCurrency().toDouble())}
                       .join(u'|');
        return out;
    }
};

TEST_F(KartuHutangTest, EachKindOnItsSideInTheOrderOfTheDay)
{
    EXPECT_EQ(card(u"S1"_s), (QStringList{
                                 u"12-31|SALDO AWAL|||0|0|70"_s,
                                 u"01-10|BELI|BL-P1|SJ1|900|0|970"_s,
                                 u"01-10|BELI|BL-P2|SJ2|1000|0|1970"_s,
                                 u"01-10|RETBELI|BT-P1|RB-R1|0|100|1870"_s,
                                 u"01-10|BAYARBELI|BL-P1|Y1|0|300|1570"_s,
                                 u"01-10|DGN CN|CN1|Y1|40|0|1610"_s,
                                 u"01-10|DGN DN|DN1|Y1|30|0|1640"_s,
                                 u"01-10|DGN RETB|RB-R1|Y1|20|0|1660"_s,
                                 u"01-10|DGN TITIP|TT-T1|Y1|10|0|1670"_s,
                                 u"01-11|BAYARBELI|BL-P1|Y2|0|200|1470"_s,
                                 u"01-11|DGN TITIP|TT-T2|Y2|5|0|1475"_s,
                                 u"01-12|RETBELI|BT-P1|RB-R2|0|50|1425"_s,
                                 u"01-15|BATAL RETBELI|BL-P1|RB-R2|50|0|1475"_s,
                                 u"01-20|BATAL BELI|BL-P2|SJ2|0|1000|475"_s,
                                 u"01-25|BATAL BAYARBELI|BL-P1|Y2|200|0|675"_s,
                                 u"01-25|BATAL DGN TITIP|TT-T2|Y2|0|5|670"_s,
                             }));
    // No documents: the opening row alone, at 0.
    EXPECT_EQ(card(u"S2"_s), QStringList{u"12-31|SALDO AWAL|||0|0|0"_s});
}

TEST_F(KartuHutangTest, TheFormFillsAndRefusesAnEmptyOrUnknownCode)
{
    TFPrintKartuHutang card;
    card.btnDisplayClick();
    EXPECT_EQ(messageTexts(), QStringList{u"Kode Supplier harus diisi"_s});
    clearMessages();
    card.dbKodeSupp->setText(u"ZZ"_s);
    card.EditKodeSupp();
    EXPECT_EQ(messageTexts(), QStringList{u"Kode Supplier ZZ Tidak Ada ..!"_s});
    clearMessages();
    card.dbKodeSupp->setText(u"s1"_s);
    card.EditKodeSupp();
    EXPECT_EQ(card.lNamaSupplier->text(), u"Pemasok Satu"_s);
    card.btnDisplayClick();
    ASSERT_EQ(card.dmdData.recordCount(), 16);
    card.dmdData.last();
    EXPECT_EQ(card.dmdData.field(u"Saldo"_s).asCurrency().toDouble(), 670.0);
    // Re-sorted on the number (shown by it upwards, so downwards now): the
    // same rows, the balance run in that order from the first row's (the
    // opening row, last, adds nothing).
    card.sortBy(u"NoBukti"_s);
    EXPECT_EQ(card.dmdData.recordCount(), 16);
    QStringList rows;
    for (card.dmdData.first(); !card.dmdData.eof(); card.dmdData.next())
        rows << card.dmdData.field(u"NoBukti"_s).asString() + u'|'
                    + QString::number(card.dmdData.field(u"Saldo"_s).asCurrency().toDouble());
    EXPECT_EQ(rows.mid(0, 2), (QStringList{u"Y2|-200"_s, u"Y2|-195"_s}));
    EXPECT_EQ(rows.last(), u"|600"_s);
    EXPECT_TRUE(messageTexts().isEmpty());
}

} // namespace
