// The tax-invoice number ranges: the entries a range needs, new and edited
// ranges, and the counter that a delete resets to the number after the
// highest range left.

#include "admin/MasterFaktur.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"

#include "support/MasterFormTest.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTableView>

using admin::TFMasterFaktur;
using namespace Qt::StringLiterals;

namespace {

const QString kRows = QStringLiteral(
    "SELECT IFNULL(GROUP_CONCAT(CONCAT_WS('|', NoUrut, TglMinta, TglExpire, NoStart, NoEnd, NoTerpakai, Aktif) "
    "ORDER BY NoUrut SEPARATOR ' / '), '') FROM tm_faktur");

class MasterFakturTest : public testsupport::MasterFormTest {
protected:
    MasterFakturTest() : MasterFormTest(QStringLiteral("mfaktur")) {}

    void prepareBranch() override
    {
        // The ranges' ids (NoUrut) are the table's auto-increment, 1, 2, 3
        // as the user reads them: the server hands them out one apart, as a
        // single server does and a cluster node with one writer
        // (db/server/galera.cnf), not in Galera's steps of the cluster size.
        ASSERT_EQ(value(QStringLiteral("SELECT @@auto_increment_increment")), QStringLiteral("1"));
        branch->exec(QStringLiteral(
            "DELETE FROM tm_faktur; ALTER TABLE tm_faktur AUTO_INCREMENT = 1; "
            "INSERT INTO tm_faktur (TglMinta, TglExpire, NoStart, NoEnd, NoTerpakai, Aktif) VALUES "
            "('2024-01-02', '2024-12-31', '0002400000001', '0002400000050', '0002400000050', 'N'), "
            "('2025-01-02', '2025-12-31', '0002500000001', '0002500000200', '0002500000007', 'Y')"));
    }

    // The entries of a new range; a field left out stays empty.
    void enter(bool minta, bool expire, bool start, bool end)
    {
        if (minta)
            widget<ui::DateEdit>(QStringLiteral("dbTglMinta"))->setValue(QDate(2026, 1, 5));
        if (expire)
            widget<ui::DateEdit>(QStringLiteral("dbTglExpire"))->setValue(QDate(2026, 12, 31));
        if (start)
            type(QStringLiteral("dbNoStart"), QStringLiteral("0002600000001"));
        if (end)
            type(QStringLiteral("dbNoEnd"), QStringLiteral("0002600000100"));
    }

    void enterNumber(const QString &number)
    {
        type(QStringLiteral("dbNoUrut"), number);
        press(Qt::Key_Return);
    }
};

const QString kStored = QStringLiteral("1|2024-01-02|2024-12-31|0002400000001|0002400000050|0002400000050|N / "
                                       "2|2025-01-02|2025-12-31|0002500000001|0002500000200|0002500000007|Y");

TEST_F(MasterFakturTest, ARangeNeedsBothDatesAndBothEndsInThatOrder)
{
    struct Case {
        bool minta, expire, start, end;
        const char *refusal;
        const char *focus;
    };
    const Case cases[] = {
        {false, false, false, false, "Tgl Minta Harus Diisi ..!", "dbTglMinta"},
        {false, true, true, true, "Tgl Minta Harus Diisi ..!", "dbTglMinta"},
        {true, false, true, true, "Tgl Expire Harus Diisi ..!", "dbTglExpire"},
        {true, true, false, false, "Nomer Start Harus Diisi ..!", "dbNoStart"},
        {true, true, true, false, "Nomer End Harus Diisi ..!", "dbNoEnd"},
    };
    TFMasterFaktur &form = open<TFMasterFaktur>();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.refusal);
        enter(c.minta, c.expire, c.start, c.end);
        press(Qt::Key_F9);
        EXPECT_EQ(messageTexts(), QStringList{QString::fromLatin1(c.refusal)});
        EXPECT_EQ(focusedName(), QString::fromLatin1(c.focus));
        EXPECT_EQ(value(kRows), kStored);
        clearMessages();
        // the next case starts from empty entries
        form.dbTglMinta->clear();
        form.dbTglExpire->clear();
        type(QStringLiteral("dbNoStart"), QString());
        press(Qt::Key_Delete);
        type(QStringLiteral("dbNoEnd"), QString());
        press(Qt::Key_Delete);
    }
}

TEST_F(MasterFakturTest, ANewRangeIsStoredActiveOrNotAsTheBoxSays)
{
    TFMasterFaktur &form = open<TFMasterFaktur>();
    for (const bool aktif : {true, false}) {
        SCOPED_TRACE(aktif);
        EXPECT_TRUE(form.cbAktif->isChecked()); // a new range starts active
        enter(true, true, true, true);
        form.cbAktif->setChecked(aktif);
        answerYes();
        press(Qt::Key_F9);
        EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Simpan Data Baru..?")});
        clearMessages();
        EXPECT_EQ(form.dbNoStart->text(), QString());
    }
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', NoUrut, TglMinta, NoStart, NoEnd, Aktif) "
                                   "ORDER BY NoUrut SEPARATOR ' / ') FROM tm_faktur WHERE NoUrut > 2")),
              "3|2026-01-05|0002600000001|0002600000100|Y / 4|2026-01-05|0002600000001|0002600000100|N");
    EXPECT_EQ(form.QGrid.recordCount(), 4);
}

TEST_F(MasterFakturTest, ARangeIsEditedAfterTheQuestionAndOnlyTheOneLoaded)
{
    TFMasterFaktur &form = open<TFMasterFaktur>();
    // No to the question leaves the entries empty.
    answerNo();
    enterNumber(QStringLiteral("2"));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Edit Faktur, No Urut = 2 ?")});
    EXPECT_EQ(form.dbNoStart->text(), QString());
    EXPECT_EQ(form.dbNoUrut->text(), QString());
    clearMessages();

    // A double click in the grid loads the row.
    ASSERT_TRUE(form.QGrid.locate(QStringLiteral("NoUrut"), 1));
    answerYes();
    form.DBGrid1DblClick();
    EXPECT_EQ(form.dbNoUrut->text(), "1");
    EXPECT_EQ(form.dbNoEnd->text(), "0002400000050");
    EXPECT_FALSE(form.cbAktif->isChecked());
    EXPECT_EQ(focusedName(), "dbNoTerpakai");
    clearMessages();

    // Another number typed over it and saved at once: that range is loaded
    // first, the one loaded before is not written over it.
    type(QStringLiteral("dbNoUrut"), QStringLiteral("2"));
    answerYes();
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Edit Faktur, No Urut = 2 ?")});
    EXPECT_EQ(value(kRows), kStored);
    clearMessages();

    type(QStringLiteral("dbNoTerpakai"), QStringLiteral("0002500000010"));
    form.cbAktif->setChecked(false);
    answerYes();
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Simpan Edit Data..?")});
    EXPECT_EQ(value(QStringLiteral("SELECT CONCAT_WS('|', NoStart, NoTerpakai, Aktif) FROM tm_faktur WHERE NoUrut = 2")),
              "0002500000001|0002500000010|N");
    EXPECT_EQ(form.dbNoUrut->text(), QString());
}

TEST_F(MasterFakturTest, AnUnknownNumberEmptiesTheFormAndTheSaveAddsARange)
{
    TFMasterFaktur &form = open<TFMasterFaktur>();
    enterNumber(QStringLiteral("9"));
    EXPECT_EQ(messageTexts(), QStringList());
    EXPECT_EQ(form.dbNoUrut->text(), QString());
    enter(true, true, true, true);
    answerYes();
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Simpan Data Baru..?")});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tm_faktur")), "3");
}

// After a delete the next new range takes the number after the highest one
// left, and 1 again when none is left.
TEST_F(MasterFakturTest, DeletingResetsTheCounterToTheHighestRangeLeft)
{
    struct Case {
        const char *number;
        const char *nextNew;
    };
    const Case cases[] = {{"2", "2"}, {"1", "1"}};
    TFMasterFaktur &form = open<TFMasterFaktur>();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        const QString number = QString::fromLatin1(c.number);
        answerYes();
        enterNumber(number);
        answerYes();
        click(QStringLiteral("btnHapus"));
        EXPECT_EQ(messageTexts(), (QStringList{u"Edit Faktur, No Urut = "_s + number + u" ?"_s,
                                               u"Yakin Hapus Faktur, No Urut = '"_s + number + u"' ?"_s}));
        clearMessages();
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tm_faktur WHERE NoUrut = :n"), {{u"n"_s, number}}), "0");
        EXPECT_EQ(form.dbNoUrut->text(), QString());

        // the next new range, taken out again for the next case
        branch->exec(QStringLiteral("INSERT INTO tm_faktur (NoStart) VALUES ('x')"));
        EXPECT_EQ(value(QStringLiteral("SELECT NoUrut FROM tm_faktur WHERE NoStart = 'x'")), QString::fromLatin1(c.nextNew));
        branch->exec(QStringLiteral("DELETE FROM tm_faktur WHERE NoStart = 'x'"));
    }
}

// The counter is only ever set from a whole number the server gave.
TEST(FakturCounterTest, TheResetStatementIsBuiltFromAValidNumberOnly)
{
    const QString reset = QStringLiteral("ALTER TABLE tm_faktur AUTO_INCREMENT = ");
    EXPECT_EQ(admin::counterResetSql(QVariant()), reset + u"1"_s);
    EXPECT_EQ(admin::counterResetSql(qlonglong(7)), reset + u"7"_s);
    EXPECT_EQ(admin::counterResetSql(QStringLiteral("12")), reset + u"12"_s);
    for (const QVariant &bad : {QVariant(0), QVariant(-3), QVariant(QStringLiteral("5; DROP TABLE tm_faktur")),
                                QVariant(QStringLiteral("1e3")), QVariant(QStringLiteral(" 4")),
                                QVariant(QString()), QVariant(2.5), QVariant(QStringLiteral("9999999999999999999"))}) {
        SCOPED_TRACE(bad.toString().toStdString());
        EXPECT_THROW(admin::counterResetSql(bad), db::Error);
    }
}

} // namespace
