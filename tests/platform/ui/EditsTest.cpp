/*
 * Drives the input boxes of the ui layer with values, key presses and mouse clicks, and checks
 * what they then hold: a date box that can be empty, a three-state check box for flags, and combos
 * filled from database rows. Tests that depend on today's date fix the clock and reset it
 * afterwards, and the one that expects refusals puts in its own dialog backend to collect their
 * texts. The combo tests share a scratch table that is filled once for the suite and afterwards
 * just read, each over its own connection.
 */
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"

#include "support/TestDatabase.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

TEST(DateEdit, HoldsADateOrNone)
{
    ui::DateEdit edit;
    EXPECT_EQ(edit.displayFormat(), QStringLiteral("dd/MM/yyyy"));
    EXPECT_TRUE(edit.calendarPopup());
    // A new edit holds no date and shows nothing.
    EXPECT_TRUE(edit.isEmpty());
    // An invalid QDate is the sign for no date, both in value() and in setValue(). The text is
    // trimmed before it is compared, so a display made of blanks also counts as empty.
    EXPECT_FALSE(edit.value().isValid());
    EXPECT_EQ(edit.text().trimmed(), QString());

    // A leap day and two distant years. 1 January 1900 must come back as a real date and not be
    // taken for an empty box.
    const QDate dates[] = {QDate(2024, 2, 29), QDate(1900, 1, 1), QDate(2099, 12, 31)};
    for (const QDate &d : dates) {
        edit.setValue(d);
        EXPECT_EQ(edit.value(), d);
        EXPECT_FALSE(edit.isEmpty());
        EXPECT_EQ(edit.text(), d.toString(QStringLiteral("dd/MM/yyyy")));
    }
    // An invalid date and clear() are two ways to the same empty state; a valid date is set
    // between them so that the second has something to remove.
    edit.setValue(QDate());
    EXPECT_TRUE(edit.isEmpty());
    EXPECT_EQ(edit.text().trimmed(), QString());
    edit.setValue(QDate(2024, 1, 31));
    edit.clear();
    EXPECT_FALSE(edit.value().isValid());
}

TEST(DateEdit, TypingChangesTheDayMonthAndYear)
{
    ui::DateEdit edit;
    edit.show();
    // The window has to be on screen before it is sent keys.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    edit.setValue(QDate(2024, 1, 31));
    edit.setFocus();
    // With the day selected, the typed digits replace that part alone: 31/01/2024 becomes
    // 15/01/2024. Up then steps the same part by one, to the 16th.
    edit.setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(&edit, QStringLiteral("15"));
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.value(), QDate(2024, 1, 15));
    edit.setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClick(&edit, Qt::Key_Up);
    EXPECT_EQ(edit.value(), QDate(2024, 1, 16));
    // Typing into a blank edit starts from today's month and year.
    ui::Clock::setToday(QDate(2024, 3, 10));
    // Just the day is typed here; month and year come from the clock, so "02" gives 2 March 2024.
    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("02"));
    QTest::keyClick(&edit, Qt::Key_Return);
    ui::Clock::reset();
    EXPECT_EQ(edit.value(), QDate(2024, 3, 2));
}

// A date is typed whole, however the box was reached and whatever part of
// it is selected; what is not a date is refused and stays for correction.
TEST(DateEdit, TakesADateTypedWholeFromWhereverTheCursorStands)
{
    // Another year than the date shown in the cases below, so that a year taken from the clock can
    // be told from one taken from the box.
    ui::Clock::setToday(QDate(2026, 12, 16));
    QStringList told;
    // Collects the text of each message in the test's own list, held by reference, and meets every
    // question, dialog and file choice with a refusal or a cancel.
    struct Told : ui::DialogBackend {
        explicit Told(QStringList &t) : texts(t) {}
        void message(ui::MessageKind, const QString &, const QString &text) override { texts << text; }
        ui::Answer ask(const QString &, const QString &, ui::Buttons) override { return ui::Answer::No; }
        int exec(QDialog &) override { return 0; }
        QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
        QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
        bool openFile(const QString &) override { return false; }
        QStringList &texts;
    };
    // setBackend() hands back the backend it replaces; it is kept here to be installed again at
    // the end.
    auto previous = ui::Dialogs::setBackend(std::make_unique<Told>(told));

    QWidget window;
    // The date box stands between two line edits, so that it can be entered from either side. Tab
    // order follows the order in which the boxes are added.
    auto *layout = new QVBoxLayout(&window);
    auto *before = new QLineEdit;
    auto *edit = new ui::DateEdit;
    auto *after = new QLineEdit;
    // The caption is the first word of the refusal text expected below.
    edit->setProperty("caption", QStringLiteral("Tanggal"));
    layout->addWidget(before);
    layout->addWidget(edit);
    layout->addWidget(after);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    // The line edit inside the date box: it takes the mouse click and the cursor position, and
    // shows the raw text of a refused entry.
    auto *entry = edit->findChild<QLineEdit *>();
    ASSERT_NE(entry, nullptr);

    // Ways to get into the box that differ in where the cursor stands or what is selected; typing
    // has to give the same result from each of them.
    enum class Reach { BackFromNext, Home, SelectAll, ClickInTheDay, Tab };
    struct Case {
        Reach reach;
        const char *typed;
        bool thenLeave; // Tab on to the next box
        QDate taken;    // invalid: refused
    };
    // Supplies the year when none is typed: "2011" is day 20, month 11, and becomes 20 November
    // 2025, not 2026 as the clock would give.
    const QDate shown(2025, 3, 16);
    // Day comes first, with a slash, dash, dot or nothing between the parts, and a two-digit year
    // such as 26 means 2026. The refused entries are 31 February, with and without a year, and
    // "12/13/2026", whose month 13 must not be swapped into the day's place.
    const Case cases[] = {
        {Reach::BackFromNext, "01122026", false, QDate(2026, 12, 1)},
        {Reach::Home, "01122026", false, QDate(2026, 12, 1)},
        {Reach::SelectAll, "31/01/2026", false, QDate(2026, 1, 31)},
        {Reach::ClickInTheDay, "01-12-26", true, QDate(2026, 12, 1)},
        {Reach::ClickInTheDay, "2011", true, QDate(2025, 11, 20)},
        {Reach::Tab, "1.2.2027", false, QDate(2027, 2, 1)},
        {Reach::Tab, "311226", true, QDate(2026, 12, 31)},
        {Reach::Tab, "31022026", false, QDate()},
        {Reach::BackFromNext, "3102", true, QDate()},
        {Reach::Tab, "12/13/2026", false, QDate()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Both are reset for each case: a refusal must add exactly one message, and a refused case
        // leaves another date in the box.
        told.clear();
        edit->setValue(shown);
        switch (c.reach) {
        case Reach::BackFromNext:
            after->setFocus();
            QTest::keyClick(after, Qt::Key_Tab, Qt::ShiftModifier);
            break;
        case Reach::Home:
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_Home);
            break;
        case Reach::SelectAll:
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            break;
        case Reach::ClickInTheDay:
            // The focus starts elsewhere, so that the click itself brings it in. The click lands
            // near the left edge, and the cursor is then set between the two digits of the day,
            // whatever the width of the font.
            before->setFocus();
            QTest::mouseClick(entry, Qt::LeftButton, {}, QPoint(6, entry->height() / 2));
            entry->setCursorPosition(1);
            break;
        case Reach::Tab:
            before->setFocus();
            QTest::keyClick(before, Qt::Key_Tab);
            break;
        }
        // Without the focus, the keys below would not test the way of entering at all.
        ASSERT_TRUE(edit->hasFocus());
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        // Entries with a four-digit year are judged as they stand. The shorter ones, such as
        // "2011" or "01-12-26", could still be continued, so Tab ends them.
        if (c.thenLeave)
            QTest::keyClick(edit, Qt::Key_Tab);
        // Lets queued events run, so that a message raised from the queue is in the list before it
        // is checked.
        QCoreApplication::processEvents();
        if (c.taken.isValid()) {
            EXPECT_EQ(edit->value(), c.taken);
            EXPECT_EQ(edit->text(), c.taken.toString(QStringLiteral("dd/MM/yyyy")));
            EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
        } else {
            // After a refusal the value and the text differ: value() keeps the last good date
            // while the entry shows what was typed.
            EXPECT_EQ(edit->value(), shown);
            ASSERT_EQ(told.size(), 1);
            EXPECT_EQ(told.front(), QStringLiteral("Tanggal \"%1\" Bukan Tanggal, Ketik Tanggal Seperti 01122026 atau "
                                                   "01/12/2026 ..!")
                                        .arg(QString::fromLatin1(c.typed)));
            // The entry stays for correction.
            EXPECT_TRUE(edit->hasFocus());
            EXPECT_EQ(entry->text(), QString::fromLatin1(c.typed));
            // Nothing is cleared before this: the new digits must replace the refused text as a
            // whole and not be added to it.
            QTest::keyClicks(edit, QStringLiteral("01012027"));
            EXPECT_EQ(edit->value(), QDate(2027, 1, 1));
        }
    }
    // Emptied, the box holds no date.
    edit->setFocus();
    // The typed "1" replaces the whole date, so a single Backspace leaves the box empty, and
    // leaving it then gives no date instead of a refusal.
    QTest::keyClicks(edit, QStringLiteral("1"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(edit->isEmpty());
    ui::Dialogs::setBackend(std::move(previous));
    ui::Clock::reset();
}

TEST(TriStateCheck, MapsFlagValues)
{
    // One input with the state it must give and the value read back in each of the two forms.
    // Letters count in either case; null and an unknown text such as "?" both give the third
    // state, which reads back as null.
    struct Case {
        QVariant in;
        Qt::CheckState state;
        QVariant yesNo;
        QVariant oneZero;
    };
    const Case cases[] = {
        {QStringLiteral("Y"), Qt::Checked, QStringLiteral("Y"), 1},
        {QStringLiteral("y"), Qt::Checked, QStringLiteral("Y"), 1},
        {QStringLiteral("N"), Qt::Unchecked, QStringLiteral("N"), 0},
        {1, Qt::Checked, QStringLiteral("Y"), 1},
        {qint64(0), Qt::Unchecked, QStringLiteral("N"), 0},
        {QStringLiteral("1"), Qt::Checked, QStringLiteral("Y"), 1},
        {true, Qt::Checked, QStringLiteral("Y"), 1},
        {QVariant(), Qt::PartiallyChecked, QVariant(), QVariant()},
        {QStringLiteral("?"), Qt::PartiallyChecked, QVariant(), QVariant()},
    };
    ui::TriStateCheck box(QStringLiteral("Aktif"));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in.toString().toStdString());
        box.setValues(ui::TriStateCheck::Values::YesNo);
        box.setValue(c.in);
        EXPECT_EQ(box.checkState(), c.state);
        EXPECT_EQ(box.value(), c.yesNo);
        EXPECT_EQ(box.value().isNull(), c.yesNo.isNull());
        // Changing the form of the values leaves the state alone: the same check that read "Y" now
        // reads 1, and the third state stays null.
        box.setValues(ui::TriStateCheck::Values::OneZero);
        EXPECT_EQ(box.value(), c.oneZero);
    }
    // A click goes through all three states.
    box.setValues(ui::TriStateCheck::Values::YesNo);
    // Qt steps from unchecked to partially checked to checked, so two clicks lead from "N" over
    // null to "Y".
    box.setValue(QStringLiteral("N"));
    QTest::mouseClick(&box, Qt::LeftButton, {}, box.rect().center());
    EXPECT_TRUE(box.value().isNull());
    QTest::mouseClick(&box, Qt::LeftButton, {}, box.rect().center());
    EXPECT_EQ(box.value(), QVariant(QStringLiteral("Y")));
}

// The database is made once for the suite, hence the static name; the connection is a plain
// member, so each test starts with a new one.
class LookupComboTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        database = testsupport::createScratchDatabase(QStringLiteral("lookup"));
        db::Connection c(testsupport::paramsFor(database));
        // Urut orders the rows GD, TK, RS, while the keys alone would sort as GD, RS, TK. The
        // checks by index therefore also show that a combo keeps the order of its query.
        c.exec(QStringLiteral("CREATE TABLE tm_gudang (KodeGd VARCHAR(10) PRIMARY KEY, NamaGd VARCHAR(50), Urut INT);"
                              "INSERT INTO tm_gudang VALUES ('GD', 'Gudang Utama', 1), ('TK', 'Toko', 2), "
                              "('RS', 'Rusak', 3)"));
    }

    void SetUp() override { conn.setParams(testsupport::paramsFor(database)); }

    static inline QString database;
    db::Connection conn;
};

TEST_F(LookupComboTest, ListsRowsAndTracksTheKey)
{
    ui::LookupCombo combo;
    std::vector<QVariant> seen;
    QObject::connect(&combo, &ui::LookupCombo::currentKeyChanged, [&](const QVariant &k) { seen.push_back(k); });
    // The key field is given in lower case although the column is KodeGd, so field names have to
    // match without regard to case. The display fields are joined with " - ", as in "TK - Toko".
    combo.fill(conn, QStringLiteral("SELECT KodeGd, NamaGd FROM tm_gudang ORDER BY Urut"), QStringLiteral("kodegd"),
               {QStringLiteral("KodeGd"), QStringLiteral("NamaGd")});
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(1), QStringLiteral("TK - Toko"));
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_TRUE(combo.currentKey().isNull());
    EXPECT_TRUE(seen.empty()); // filling is not a choice

    EXPECT_TRUE(combo.setCurrentKey(QStringLiteral("RS")));
    EXPECT_EQ(combo.currentText(), QStringLiteral("RS - Rusak"));
    EXPECT_TRUE(combo.setCurrentKey(QStringLiteral("tk"))); // codes compare as the server does
    EXPECT_EQ(combo.currentKey().toString(), QStringLiteral("TK"));
    // An unknown key returns false and also clears the choice; the combo does not stay on TK.
    EXPECT_FALSE(combo.setCurrentKey(QStringLiteral("XX")));
    EXPECT_TRUE(combo.currentKey().isNull());

    // The user's choice by keyboard.
    combo.setFocus();
    // The failed lookup above left no current row, so Down goes to the first one, GD.
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(combo.currentKey().toString(), QStringLiteral("GD"));
    // Fatal on purpose: back() on an empty vector is undefined.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().toString(), QStringLiteral("GD"));
}

TEST_F(LookupComboTest, AnEmptyItemStandsForNoKey)
{
    db::Query rows(conn, QStringLiteral("SELECT Urut, NamaGd FROM tm_gudang ORDER BY Urut"));
    rows.open();
    ui::LookupCombo combo;
    // The last argument puts an empty item before the three rows, which makes four, and it is
    // chosen from the start.
    combo.fill(rows, QStringLiteral("Urut"), {QStringLiteral("NamaGd")}, true);
    ASSERT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_TRUE(combo.currentKey().isNull());
    EXPECT_TRUE(combo.setCurrentKey(2));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Toko"));
    // A null key finds the empty item and returns true, unlike an unknown key, which returns
    // false.
    EXPECT_TRUE(combo.setCurrentKey(QVariant()));
    EXPECT_EQ(combo.currentText(), QString());
    // The dataset's cursor is not moved by filling.
    EXPECT_EQ(rows.recNo(), 0);
    // A field name that the query does not have is reported by an exception.
    EXPECT_THROW(combo.fill(rows, QStringLiteral("NoSuchField"), {QStringLiteral("NamaGd")}), std::exception);
}

} // namespace

TEST_F(LookupComboTest, ACodeComboListsCodeAndNameAndTellsWhenItsListCloses)
{
    ui::CodeCombo combo;
    combo.edit()->setUpperCaseInput(true);
    int closed = 0;
    QStringList codes;
    QObject::connect(&combo, &ui::CodeCombo::closedUp, [&] {
        ++closed;
        codes << combo.code();
    });
    // Typed before the list is filled, to show that fill() keeps the entry. The edit turns "tk"
    // into "TK".
    QTest::keyClicks(combo.edit(), QStringLiteral("tk"));
    db::Query rows(conn, QStringLiteral("SELECT KodeGd, NamaGd FROM tm_gudang ORDER BY Urut"));
    rows.open();
    combo.fill(rows, QStringLiteral("KodeGd"), QStringLiteral("NamaGd"));
    ASSERT_EQ(combo.count(), 3);
    // The model has a column for the code and one for the name; row 1, column 1 is the name that
    // goes with TK.
    EXPECT_EQ(combo.model()->index(1, 1).data().toString(), QStringLiteral("Toko"));
    EXPECT_EQ(combo.code(), QStringLiteral("TK")); // what was typed stays

    // A list hidden that was never opened is no closing.
    combo.hidePopup();
    QCoreApplication::processEvents();
    EXPECT_EQ(closed, 0);
    // Closed without a choice, then over a chosen row.
    combo.showPopup();
    // Events are run after each closing, so that a signal sent from the queue is counted for its
    // own closing and reads the code of that moment.
    combo.hidePopup();
    QCoreApplication::processEvents();
    combo.showPopup();
    // Chosen while the list is open. The handler reads code() during the signal, so "RS" in the
    // list shows that the choice was already in the edit by then.
    combo.setCurrentIndex(2);
    combo.hidePopup();
    QCoreApplication::processEvents();
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(codes, QStringList({QStringLiteral("TK"), QStringLiteral("RS")}));
    // A code that is not in the list is kept as it is, whereas LookupCombo refuses an unknown key.
    combo.setCode(QStringLiteral("ZZ"));
    EXPECT_EQ(combo.code(), QStringLiteral("ZZ"));
}
