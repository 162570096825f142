// Journal validation and its undo: which journals a press changes, that a
// journal is named by kind, number and date, that a posted journal is never
// returned, that a press is one transaction, and both forms driven by keys.

#include "JournalStatesFixture.h"

#include "ledger/ValidasiJurnal.h"
#include "platform/db/Error.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"

#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using ledger::JournalId;
using ledger::ValidationStep;

namespace {

TEST(JournalValidationRules, TheTicksChooseTheJournals)
{
    // The three journals differ from each other in one or two parts only: b has another number
    // than a, and c has a's number and date under another kind. A comparison by number alone would
    // mix up a and c.
    const JournalId a{u"JK"_s, u"A"_s, QDate(2026, 3, 10)};
    const JournalId b{u"JK"_s, u"B"_s, QDate(2026, 3, 10)};
    const JournalId c{u"JU"_s, u"A"_s, QDate(2026, 3, 10)};
    const std::vector<ledger::ListedJournal> rows{{a, true}, {b, false}, {c, true}};
    const struct {
        ValidationStep step;
        bool listedTicked;
        std::vector<JournalId> changed;
    } cases[] = {
        {ValidationStep::Validate, false, {a, c}}, // the ticked are validated
        {ValidationStep::Undo, true, {b}},         // the unticked are returned
    };
    // Both steps read the same rows with opposite meaning. A row starts with the tick given by
    // tickedWhenListed, and a press changes the rows whose tick was turned since: a and c for
    // validation, b for the undo.
    for (const auto &k : cases) {
        EXPECT_EQ(ledger::tickedWhenListed(k.step), k.listedTicked);
        EXPECT_EQ(ledger::journalsToChange(k.step, rows), k.changed);
        EXPECT_TRUE(ledger::journalsToChange(k.step, {}).empty());
    }
}

class ValidationTest : public ledgertest::JournalStatesFixture {
protected:
    ValidationTest() : JournalStatesFixture(u"jvalid"_s) {}

    void SetUp() override
    {
        JournalStatesFixture::SetUp();
        // The forms open on the work date, so it is set before a test opens one.
        fields().TglKerja = d1;
    }

    // The rows of the form's journal list: "number:tick".
    static QStringList listed(ledger::JournalValidationForm &f)
    {
        QStringList out;
        // The tick is read as the field's text, "0" or "1", so a list of one ticked journal gives
        // its number followed by ":1".
        for (int r = 0; r < f.dmdData.recordCount(); ++r)
            out << f.dmdData.cell(r, f.dmdData.fieldIndex(u"No_bukti"_s)).toString() + u':'
                       + f.dmdData.cell(r, f.dmdData.fieldIndex(u"Status_val"_s)).toString();
        return out;
    }
    // Space on the tick of a journal's row: its tick turns and its lines show.
    void tickWithSpace(ledger::JournalValidationForm &f, const QString &number)
    {
        // The search stops at the record count when the number is not listed, and the ASSERT then
        // leaves this helper before an index outside the list is used. It does not end the calling
        // test.
        int row = 0;
        while (row < f.dmdData.recordCount() && f.dmdData.cell(row, f.dmdData.fieldIndex(u"No_bukti"_s)) != number)
            ++row;
        ASSERT_LT(row, f.dmdData.recordCount()) << number.toStdString();
        focus(u"GMaster"_s);
        // Space works on the current row, so the row is made current after the grid has the focus.
        f.GMaster->view()->setCurrentIndex(f.GMaster->model()->index(row, 0));
        press(Qt::Key_Space);
    }
};

TEST_F(ValidationTest, EachPressChangesItsJournalsByKindNumberAndDate)
{
    const JournalId a = automatic(u"BR"_s, u"A1"_s, d1);
    const JournalId b = automatic(u"BR"_s, u"B1"_s, d1);
    const JournalId twin = manualTwin(a); // a manual journal under A's number and date
    const JournalId p = automatic(u"BR"_s, u"P1"_s, d0);
    // P is validated before the posting run because a run takes validated journals only; a and b
    // are on the next day and still open, so the run cannot reach them.
    ledger::changeValidation(dm().dbMydac, ValidationStep::Validate, {p});
    ledger::runPosting(dm().dbMydac, ledger::PostingStep::Post, {d0, d0});

    // A state is the validation date, the validated flag and the posted flag. An open journal has
    // the zero date and two zeros.
    const QString open = u"0000-00-00|0|0"_s;
    const QString valid = u"2026-03-10|1|0"_s;
    const QString posted = u"2026-03-09|1|1"_s;
    // The presses build on each other, and each expected state includes what the earlier ones
    // left, so their order matters. The manual twin is validated from the start and must stay so
    // in each row. The count is of journals really changed: in the last press p is skipped for
    // being posted, and two journals give 1.
    const struct {
        const char *press;
        ValidationStep step;
        std::vector<JournalId> journals;
        int changed;
        QStringList after; // a, b, twin, p
    } presses[] = {
        {"nothing ticked changes nothing", ValidationStep::Validate, {}, 0, {open, open, valid, posted}},
        {"A is validated, B and A's manual twin are not", ValidationStep::Validate, {a}, 1, {valid, open, valid, posted}},
        {"A validated again changes nothing", ValidationStep::Validate, {a}, 0, {valid, open, valid, posted}},
        {"A's undo leaves the manual twin dated", ValidationStep::Undo, {a}, 1, {open, open, valid, posted}},
        {"both validated in one press", ValidationStep::Validate, {a, b}, 2, {valid, valid, valid, posted}},
        {"a posted journal is never returned", ValidationStep::Undo, {p, b}, 1, {valid, open, valid, posted}},
    };
    for (const auto &k : presses) {
        SCOPED_TRACE(k.press);
        EXPECT_EQ(ledger::changeValidation(dm().dbMydac, k.step, k.journals), k.changed);
        EXPECT_EQ(states({a, b, twin, p}), k.after);
    }
}

TEST_F(ValidationTest, AFailedPressChangesNone)
{
    const JournalId a = automatic(u"BR"_s, u"A1"_s, d1);
    const JournalId b = automatic(u"BR"_s, u"B1"_s, d1);
    refuseChangesOf(b);
    // One statement a journal: A's is done when B's is refused.
    try {
        // The last argument puts each journal in a statement of its own. A's change is then
        // already made when B's fails, and it can disappear only through the rollback of the whole
        // press; a single statement for both would not show that.
        ledger::changeValidation(dm().dbMydac, ValidationStep::Validate, {a, b}, 1);
        ADD_FAILURE() << "the press went through";
    } catch (const db::Error &e) {
        EXPECT_TRUE(e.message().contains(u"Jurnal dikunci"_s)) << e.message().toStdString();
    }
    EXPECT_EQ(states({a, b}), (QStringList{u"0000-00-00|0|0"_s, u"0000-00-00|0|0"_s}));
    // The failed press must also end its transaction, or later work on this connection would fall
    // into it.
    EXPECT_FALSE(dm().dbMydac.inTransaction());
}

TEST_F(ValidationTest, TheValidationFormValidatesTheTickedJournals)
{
    // Different amounts let the footer tell whose lines are shown, and c is a day later so that it
    // appears only in the wider range.
    const JournalId a = automatic(u"BR"_s, u"A1"_s, d1, 1500);
    const JournalId b = automatic(u"BR"_s, u"B1"_s, d1, 2500);
    const JournalId c = automatic(u"JT"_s, u"C1"_s, d2);
    manualTwin(a);
    auto &f = open<ledger::TFValidasiJurnal>();
    EXPECT_EQ(f.dbTanggal->value(), d1);
    EXPECT_EQ(focusedName(), u"dbTanggal1"_s);
    // The automatic journals of the work date, unticked; the manual twin is no candidate.
    EXPECT_EQ(listed(f), (QStringList{a.number + u":0"_s, b.number + u":0"_s}));
    // A wider range lists the next day's journal too (Enter in the date).
    f.dbTanggal1->setValue(d2);
    focus(u"dbTanggal1"_s);
    press(Qt::Key_Return);
    // Enter both rereads the list and moves on to the grid, so the next key can go to a tick.
    EXPECT_EQ(focusedName(), u"GMaster"_s);
    EXPECT_EQ(listed(f), (QStringList{a.number + u":0"_s, b.number + u":0"_s, c.number + u":0"_s}));

    // Space on B's tick: ticked, its lines shown with their sums.
    tickWithSpace(f, b.number);
    EXPECT_EQ(f.QDetil.recordCount(), 2);
    EXPECT_EQ(f.GDetil->footerText(u"Debet"_s), u"2.500,00"_s);
    EXPECT_EQ(f.GDetil->footerText(u"Kredit"_s), u"2.500,00"_s);
    // F9 changes B alone and reads the list again. B drops out as no longer open, while C stays
    // because the range up to d2 is kept.
    press(Qt::Key_F9);
    EXPECT_EQ(states({a, b, c}), (QStringList{u"0000-00-00|0|0"_s, u"2026-03-10|1|0"_s, u"0000-00-00|0|0"_s}));
    EXPECT_EQ(listed(f), (QStringList{a.number + u":0"_s, c.number + u":0"_s}));
    EXPECT_EQ(focusedName(), u"dbTanggal"_s);
    EXPECT_TRUE(messages().isEmpty());

    // F8 ticks every row and shows the lines of the current row's date;
    // pressed again it unticks them and empties the lines.
    press(Qt::Key_F8);
    EXPECT_EQ(f.btnPilih->text(), u"F8 - Tidak Semua"_s);
    EXPECT_EQ(listed(f), (QStringList{a.number + u":1"_s, c.number + u":1"_s}));
    EXPECT_EQ(f.GDetil->footerText(u"Debet"_s), u"1.500,00"_s); // A's, the only one left of 10 March
    // The button names what the next press will do, so its caption changes with each F8, and the
    // footer has to fall back to zero together with the lines.
    press(Qt::Key_F8);
    EXPECT_EQ(f.btnPilih->text(), u"F8 - Validasi Semua"_s);
    EXPECT_EQ(listed(f), (QStringList{a.number + u":0"_s, c.number + u":0"_s}));
    EXPECT_EQ(f.QDetil.recordCount(), 0);
    EXPECT_EQ(f.GDetil->footerText(u"Debet"_s), u"0,00"_s);
    press(Qt::Key_F8);
    press(Qt::Key_F9);
    // Each journal gets its own date as validation date, not the work date: C reads 11 March
    // although the work date is the 10th.
    EXPECT_EQ(states({a, c}), (QStringList{u"2026-03-10|1|0"_s, u"2026-03-11|1|0"_s}));
    EXPECT_TRUE(listed(f).isEmpty());
}

TEST_F(ValidationTest, TheTitleOrderAndTheFilterHoldAcrossRefreshes)
{
    const JournalId a = automatic(u"BR"_s, u"A1"_s, d1);
    const JournalId b = automatic(u"BR"_s, u"B1"_s, d1);
    const JournalId c = automatic(u"JT"_s, u"C1"_s, d1);
    auto &f = open<ledger::TFValidasiJurnal>();
    // The column is found by its field name and its title checked first, so a moved column does
    // not send the click elsewhere. The click lands in the middle of the section, away from the
    // edges where a header is resized.
    const auto clickTitle = [&](const QString &title) {
        QHeaderView *header = f.GMaster->view()->horizontalHeader();
        const int column = f.GMaster->model()->columnOf(u"No_bukti"_s);
        ASSERT_EQ(f.GMaster->model()->headerData(column, Qt::Horizontal).toString(), title);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
        settle();
    };
    // Enter in the date field reads the list from the server again, and that is the moment at
    // which order and filter could be lost.
    const auto refresh = [&] {
        focus(u"dbTanggal"_s);
        press(Qt::Key_Return);
    };
    const auto filterBy = [&](const QString &text) {
        // The answer is prepared before the click, because the dialog opens while the click is
        // being handled. The column is chosen by the field name held as item data, not by its
        // visible title.
        answerDialog([&](QDialog &dialog) {
            auto *kolom = dialog.findChild<QComboBox *>(u"cbKolom"_s);
            kolom->setCurrentIndex(kolom->findData(u"No_bukti"_s));
            dialog.findChild<QLineEdit *>(u"edNilai"_s)->setText(text);
            return int(QDialog::Accepted);
        });
        click(u"btnCari"_s);
    };
    clickTitle(u"NO_BUKTI"_s);
    // The first click sorts ascending and the second turns it round. Descending is the order to
    // test with, since the rows were created in ascending order.
    clickTitle(u"NO_BUKTI"_s); // descending
    const QStringList descending{c.number + u":0"_s, b.number + u":0"_s, a.number + u":0"_s};
    EXPECT_EQ(listed(f), descending);
    refresh();
    EXPECT_EQ(listed(f), descending);
    // The filter's text is a value, never statement text.
    filterBy(u"BR' OR '1'='1"_s);
    // Read as part of the condition, this text would let rows through; an empty list shows it was
    // compared as plain text.
    EXPECT_TRUE(listed(f).isEmpty());
    // The new filter replaces the former one instead of narrowing it, and the descending order
    // still holds for the two rows left.
    filterBy(u"BR"_s);
    EXPECT_EQ(listed(f), (QStringList{b.number + u":0"_s, a.number + u":0"_s}));
    refresh();
    EXPECT_EQ(listed(f), (QStringList{b.number + u":0"_s, a.number + u":0"_s}));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(ValidationTest, TheUndoFormReturnsTheUntickedJournals)
{
    const JournalId a = automatic(u"BR"_s, u"A1"_s, d1);
    const JournalId b = automatic(u"BR"_s, u"B1"_s, d1);
    const JournalId p = automatic(u"BR"_s, u"P1"_s, d1);
    // The order of these calls makes the states: P is validated and posted first, and a and b are
    // validated only after the run. Validated earlier, they would be posted with P and missing
    // from the list, as all three share the date.
    ledger::changeValidation(dm().dbMydac, ValidationStep::Validate, {p});
    ledger::runPosting(dm().dbMydac, ledger::PostingStep::Post, {d1, d1});
    ledger::changeValidation(dm().dbMydac, ValidationStep::Validate, {a, b});
    manualTwin(a);

    auto &f = open<ledger::TFKoreksiValidasiJurnal>();
    EXPECT_EQ(focusedName(), u"dbTanggal"_s);
    // Validated and open journals of the date, ticked; the posted one is not listed.
    EXPECT_EQ(listed(f), (QStringList{a.number + u":1"_s, b.number + u":1"_s}));
    // Rows start ticked here, so Space takes B's tick away, and that is what makes F9 return it.
    tickWithSpace(f, b.number);
    press(Qt::Key_F9);
    EXPECT_EQ(states({a, b, p}), (QStringList{u"2026-03-10|1|0"_s, u"0000-00-00|0|0"_s, u"2026-03-10|1|1"_s}));
    EXPECT_EQ(listed(f), QStringList{a.number + u":1"_s});
    // "Koreksi Semua" unticks every row: F9 returns them all.
    press(Qt::Key_F8);
    // The caption is the one the validation form shows after ticking all its rows, though here F8
    // has removed the ticks.
    EXPECT_EQ(f.btnPilih->text(), u"F8 - Tidak Semua"_s);
    EXPECT_EQ(listed(f), QStringList{a.number + u":0"_s});
    press(Qt::Key_F9);
    EXPECT_EQ(states({a, p}), (QStringList{u"0000-00-00|0|0"_s, u"2026-03-10|1|1"_s}));
    // The manual twin shares A's number and date and differs in kind only; returning A must leave
    // it validated.
    EXPECT_EQ(state({u"JU"_s, a.number, d1}), u"2026-03-10|1|0"_s);
}

TEST_F(ValidationTest, AFailedPressShowsTheServersMessageAndKeepsTheList)
{
    const JournalId a = automatic(u"BR"_s, u"A1"_s, d1);
    const JournalId b = automatic(u"BR"_s, u"B1"_s, d1);
    auto &f = open<ledger::TFValidasiJurnal>();
    // The refusal is set after the form has listed both journals and concerns b alone. F8 ticks
    // both, so a stands for the change that must be undone with it.
    refuseChangesOf(b);
    press(Qt::Key_F8);
    press(Qt::Key_F9);
    // ASSERT, because the next line takes the front of the message list.
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messageTexts().front().contains(u"Jurnal dikunci"_s)) << messageTexts().front().toStdString();
    EXPECT_EQ(states({a, b}), (QStringList{u"0000-00-00|0|0"_s, u"0000-00-00|0|0"_s}));
    // The rows keep their ticks, so the user can press F9 again without choosing anew.
    EXPECT_EQ(listed(f), (QStringList{a.number + u":1"_s, b.number + u":1"_s}));
}

} // namespace
