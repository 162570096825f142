// Posting dates: the form's list, save by number, delete after the question
// and its refusals, driven by its keys; and the dates it closes, entered
// through it, refusing a journal's save with the database's message.

#include "ledger/PostingPeriod.h"

#include "JournalFixture.h"

#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"

#include <QCheckBox>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace ledger;
using ledgertest::line;

namespace {

class PostingPeriodTest : public ledgertest::JournalTest {
protected:
    PostingPeriodTest() : JournalTest(u"lperiod"_s) {}

    // A posting row entered as the user does: number left empty, date,
    // remark, "Aktif" as given, F9.
    void enterPosting(TFPostingTrans &form, const QDate &date, const QString &remark, bool active)
    {
        form.dbNoPosting->setFocus();
        form.dbTglPosting->setFocus();
        form.dbTglPosting->setValue(date);
        type(u"dbKeterangan"_s, remark);
        if (form.cbAktif->isChecked() != active)
            form.cbAktif->click();
        press(Qt::Key_F9);
    }
    // The rows of the list: "date|remark|Aktif" newest first.
    static QStringList listed(TFPostingTrans &form)
    {
        QStringList rows;
        for (int r = 0; r < form.QList.recordCount(); ++r)
            rows << form.QList.cell(r, form.QList.fieldIndex(u"TglPosting"_s)).toDate().toString(u"yyyy-MM-dd"_s) + u'|'
                        + form.QList.cell(r, form.QList.fieldIndex(u"Keterangan"_s)).toString() + u'|'
                        + form.QList.cell(r, form.QList.fieldIndex(u"Aktif"_s)).toString();
        return rows;
    }
    QString numberOf(const QString &remark)
    {
        return value(u"SELECT NoPosting FROM tm_posting WHERE Keterangan = :k"_s, {{u"k"_s, remark}});
    }
};

TEST_F(PostingPeriodTest, RowsAreSavedByNumberListedAfterTheFinancialDateAndDeletedAfterTheQuestion)
{
    auto &form = open<TFPostingTrans>();
    EXPECT_TRUE(form.cbAktif->isChecked());
    enterPosting(form, {2024, 1, 31}, u"Januari"_s, true);
    enterPosting(form, {2024, 2, 29}, u"Februari"_s, false);
    EXPECT_EQ(messageTexts(), QStringList());
    EXPECT_EQ(listed(form), (QStringList{u"2024-02-29|Februari|Tidak"_s, u"2024-01-31|Januari|Ya"_s}));
    EXPECT_EQ(focusedName(), u"dbNoPosting"_s);
    EXPECT_TRUE(form.cbAktif->isChecked()) << "the form starts again with Aktif checked";
    // The inactive row is coloured, the active one is not.
    const QModelIndex inactive = form.GridList->model()->index(0, 0);
    const QModelIndex active = form.GridList->model()->index(1, 0);
    EXPECT_EQ(inactive.data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 179));
    EXPECT_FALSE(active.data(Qt::BackgroundRole).value<QColor>().isValid());

    // Its number loads a row; the edit keeps the number and creation time.
    const QString feb = numberOf(u"Februari"_s);
    const QString created = value(u"SELECT TglBuat FROM tm_posting WHERE NoPosting = :n"_s, {{u"n"_s, feb}});
    type(u"dbNoPosting"_s, feb);
    press(Qt::Key_Return);
    EXPECT_EQ(focusedName(), u"dbTglPosting"_s);
    EXPECT_EQ(form.dbTglPosting->value(), QDate(2024, 2, 29));
    EXPECT_FALSE(form.cbAktif->isChecked());
    form.cbAktif->click();
    type(u"dbKeterangan"_s, u"Februari tutup"_s);
    press(Qt::Key_F9);
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', NoPosting, Keterangan, Aktif, TglBuat) FROM tm_posting"
                    u" WHERE TglPosting = '2024-02-29'"_s),
              feb + u"|Februari tutup|Ya|"_s + created);

    // Rows on or before the financial posting date stay but leave the list.
    branch->exec(u"UPDATE tm_posting SET TglPostingKeuangan = '2024-01-31' WHERE Keterangan = 'Januari'"_s);
    form.ClearData();
    EXPECT_EQ(listed(form), QStringList{u"2024-02-29|Februari tutup|Ya"_s});

    // Delete: nothing without a number, the question with one; Cancel keeps it.
    form.dbNoPosting->setFocus();
    click(u"btnHapus"_s);
    EXPECT_EQ(messageTexts(), QStringList());
    type(u"dbNoPosting"_s, feb);
    press(Qt::Key_Return);
    answerNo(); // Cancel
    click(u"btnHapus"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_posting"_s), u"2"_s);
    type(u"dbNoPosting"_s, feb);
    press(Qt::Key_Return);
    answerYes();
    click(u"btnHapus"_s);
    EXPECT_EQ(messageTexts(), (QStringList{u"Yakin Hapus Posting Transaksi '"_s + feb + u"'..?"_s,
                                           u"Yakin Hapus Posting Transaksi '"_s + feb + u"'..?"_s}));
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(Keterangan) FROM tm_posting"_s), u"Januari"_s);
    EXPECT_EQ(listed(form), QStringList());
}

TEST_F(PostingPeriodTest, BadInputIsRefusedBeforeAnythingIsWritten)
{
    auto &form = open<TFPostingTrans>();
    // A row without a date.
    type(u"dbKeterangan"_s, u"tanpa tanggal"_s);
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), QStringList{u"Pengisian Data Tidak Lengkap* ..!"_s});
    EXPECT_EQ(focusedName(), u"dbTglPosting"_s);
    // A number that is not in the table.
    clearMessages();
    type(u"dbNoPosting"_s, u"9999"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(messageTexts(), QStringList{u"No Posting Tidak Ada!!"_s});
    EXPECT_EQ(form.dbNoPosting->text(), QString());
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_posting"_s), u"0"_s);
}

// The dates the rows close, entered through the form, and a journal of the
// ledger saved on each date: the database's refusal rolls it back, an open
// date passes.
TEST_F(PostingPeriodTest, ADocumentSaveIsRefusedInAClosedPeriodAndPassesTheDayAfter)
{
    auto &form = open<TFPostingTrans>();
    enterPosting(form, {2024, 1, 10}, u"tutup"_s, true);
    enterPosting(form, {2024, 1, 20}, u"batal"_s, false);
    branch->exec(u"UPDATE tm_posting SET TglPostingKeuangan = '2024-01-13' WHERE Keterangan = 'batal'"_s);
    const struct {
        const char *name;
        QDate date;
        bool refused;
    } cases[] = {
        {"on the active row's date", {2024, 1, 10}, true},
        {"before it", {2024, 1, 2}, true},
        {"the day after: the financial date still closes it", {2024, 1, 11}, true},
        {"on the financial date", {2024, 1, 13}, true},
        {"the day after the financial date", {2024, 1, 14}, false},
        {"closed only by the inactive row", {2024, 1, 20}, false},
    };
    int n = 0;
    for (const auto &c : cases) {
        JournalHeader h;
        h.date = c.date;
        h.number = u"JUP%1"_s.arg(++n);
        h.description = u"Bayar listrik"_s;
        h.user = u"Admin"_s;
        const auto r = saveJournal(conn(), h, {line(u"611001"_s, "1000", "0"), line(u"111001"_s, "0", "1000")},
                                   [](const QString &) { return true; });
        EXPECT_EQ(r.outcome, c.refused ? app::DocumentSaveResult::Refused : app::DocumentSaveResult::Saved) << c.name;
        if (c.refused) {
            EXPECT_TRUE(r.message.contains(u"periode yang sudah diposting"_s)) << c.name << ": "
                                                                                 << r.message.toStdString();
        }
        EXPECT_EQ(stored(h.number) == u"<none>"_s, c.refused) << c.name;
    }
}

} // namespace
