// The manual journal: its line rules, prefill, exact balance and row
// numbers without widgets; its save and delete against the server (validated
// at birth, stored = grid, the closed period refused on save, date change
// and delete, the bad-input table); and the form driven by its keys.

#include "ledger/JournalForm.h"

#include "JournalFixture.h"

#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"

#include "support/FaultProxy.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace ledger;
using ledgertest::line;
using ledgertest::rp;

namespace {

// A name alone is enough to count as an account, while a code of blanks is not. Zero stands for an
// empty amount, so two zeros and two filled amounts are both faults. A negative debit passes here
// and is turned down by saveJournal, as the bad-input test shows.
TEST(JournalLineRules, ALineWithoutAccountOrWithNoneOrBothAmountsLeaves)
{
    const struct {
        const char *name;
        JournalLine line;
        LineFault fault;
    } cases[] = {
        {"debit only", {u"611001"_s, {}, rp("100"), rp("0")}, LineFault::None},
        {"credit only, name only", {{}, u"Kas"_s, rp("0"), rp("5.5")}, LineFault::None},
        {"both empty", {u"611001"_s, {}, rp("0"), rp("0")}, LineFault::NoAmount},
        {"both amounts", {u"611001"_s, {}, rp("100"), rp("50")}, LineFault::BothAmounts},
        {"no account", {u" "_s, {}, rp("100"), rp("0")}, LineFault::NoAccount},
        {"a negative amount stays for the save to refuse", {u"611001"_s, {}, rp("-5"), rp("0")}, LineFault::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(lineFault(c.line), c.fault) << c.name;
}

// The new line gets the difference of the totals on the weaker side: 1000000 debit against 400000
// credit gives a credit of 600000. The journal rule keeps the difference exact, down to 0.0051.
// The voucher rule rounds a credit to cents, 1500000.005 to 1500000.01, and a debit to a whole
// amount, 1500050.75 to 1500051.
TEST(JournalPrefill, ANewLineTakesWhatBalancesTheJournal)
{
    const struct {
        const char *name;
        const char *debit, *credit;
        PrefillRule rule;
        const char *newDebit, *newCredit;
    } cases[] = {
        {"journal, debit surplus", "1000000", "400000", PrefillRule::Journal, "0", "600000"},
        {"journal, credit surplus keeps its decimals", "10", "10.0051", PrefillRule::Journal, "0.0051", "0"},
        {"balanced: nothing", "500", "500", PrefillRule::Journal, "0", "0"},
        {"receipt: the credit rounded to cents", "1500000.005", "0", PrefillRule::Voucher, "0", "1500000.01"},
        {"payment: the debit rounded to a whole amount", "0", "1500050.75", PrefillRule::Voucher, "1500051", "0"},
    };
    for (const auto &c : cases) {
        const Prefill p = prefillFor({rp(c.debit), rp(c.credit)}, c.rule);
        EXPECT_EQ(p.debit, rp(c.newDebit)) << c.name;
        EXPECT_EQ(p.credit, rp(c.newCredit)) << c.name;
    }
}

TEST(JournalBalance, IsExactToTheFourthDecimal)
{
    // Both sides would show as 100,00 with two decimals, so a balance test on rounded amounts
    // would wrongly pass this pair.
    EXPECT_FALSE(journalTotals({line(u"611001"_s, "100.004", "0"),
                                line(u"111001"_s, "0", "100.001")})
                     .balanced());
    // One ten-thousandth is the smallest difference the test names, and it must still count as
    // unbalanced.
    EXPECT_FALSE((JournalTotals{rp("100.0001"), rp("100")}).balanced());
    EXPECT_TRUE((JournalTotals{rp("100.0001"), rp("100.0001")}).balanced());
}

TEST(JournalRowIds, StoredLinesKeepTheirsAndNewOnesTakeNumbersNoStoredLineHolds)
{
    // Row number 0 marks a line that was never stored.
    const auto l = [](int rowId) { return JournalLine{u"611001"_s, {}, rp("1"), rp("0"), rowId}; };
    const struct {
        const char *name;
        std::vector<JournalLine> lines;
        // These are the numbers the database holds for the journal before the save. They decide
        // which numbers in the lines are believed.
        std::vector<int> stored;
        std::vector<int> ids;
    } cases[] = {
        {"a new journal", {l(0), l(0), l(0)}, {}, {1, 2, 3}},
        {"line 2 removed, one added", {l(1), l(3), l(0)}, {1, 2, 3}, {1, 3, 4}},
        {"the last line removed, one added: not the removed number", {l(1), l(2), l(0)}, {1, 2, 3}, {1, 2, 4}},
        {"a number no stored line holds is new", {l(7), l(1)}, {1}, {2, 1}},
        {"a line twice keeps its number once", {l(1), l(1)}, {1}, {1, 2}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rowIdsForSave(c.lines, c.stored), c.ids) << c.name;
}

TEST(JournalNumbers, PrefixAndDivisionByTheDivisionsAndTheUser)
{
    const std::vector<Division> inUse{{u"Toko"_s, u"AB"_s, true, u"G01"_s}, {u"Grosir"_s, u"CD"_s, true, u"G02"_s}};
    // Only the first row is inactive here, yet that is enough to switch divisions off for the
    // whole list, although the second row is active.
    const std::vector<Division> notInUse{{u"Toko"_s, u"AB"_s, false, u"G01"_s}, {u"Grosir"_s, u"CD"_s, true, u"G02"_s}};
    const QDate day(2024, 1, 15);
    // A number starts with JU, then the division's code if divisions are in use, then the day as
    // yyMMdd. For kasir at g02 the warehouse matches G02 regardless of case, so the index is 1 and
    // the prefix JUCD240115. An unknown warehouse falls back to the first division.
    const struct {
        const char *name;
        const std::vector<Division> *divisions;
        QString user, warehouse;
        // This is an index into the list of divisions, or -1 when the list is empty.
        int current;
        bool locked;
        QString prefix;
    } cases[] = {
        {"no divisions", nullptr, u"kasir"_s, u"G02"_s, -1, false, u"JU240115"_s},
        {"in use: the PC's division, locked", &inUse, u"kasir"_s, u"g02"_s, 1, true, u"JUCD240115"_s},
        {"in use, unknown warehouse: the first", &inUse, u"kasir"_s, u"G09"_s, 0, true, u"JUAB240115"_s},
        {"in use, Admin picks any", &inUse, u"Admin"_s, u"G02"_s, 0, false, u"JUAB240115"_s},
        {"first row not active: not in use", &notInUse, u"kasir"_s, u"G02"_s, 0, false, u"JU240115"_s},
    };
    for (const auto &c : cases) {
        const std::vector<Division> none;
        // The reference binds to the list of the case or to the empty one. The empty vector is a
        // named variable because it has to live as long as the reference.
        const std::vector<Division> &d = c.divisions ? *c.divisions : none;
        const DivisionChoice choice = chooseDivision(d, c.user, c.warehouse);
        EXPECT_EQ(choice.current, c.current) << c.name;
        EXPECT_EQ(choice.locked, c.locked) << c.name;
        // With no division chosen the pointer is null, and journalNumberPrefix then leaves the
        // division code out.
        const Division *current = choice.current >= 0 ? &d[size_t(choice.current)] : nullptr;
        EXPECT_EQ(journalNumberPrefix(nullptr, current, day), c.prefix) << c.name;
    }
    // A voucher takes its own prefix BKM and leaves out the division code, even with an active
    // division passed in.
    EXPECT_EQ(journalNumberPrefix(voucherMember(u"BKM"_s), &inUse[0], day), u"BKM240115"_s);
}

// These tests call saveJournal, loadJournal and deleteJournal directly, with no form open. The
// question that a form would show is a callback here, so a test can answer it, record its wording
// or notice that it never came.
class ManualJournalStoreTest : public ledgertest::JournalTest {
protected:
    ManualJournalStoreTest() : JournalTest(u"ljstore"_s) {}

    // The header describes a new journal unless the caller sets loaded and storedDate. Those two
    // turn the save into an edit of the journal stored under that date.
    JournalHeader header(const QString &number, const QDate &date = workDay())
    {
        JournalHeader h;
        h.date = date;
        h.number = number;
        h.description = u"Bayar listrik"_s;
        h.division = u"Toko"_s;
        h.user = u"Admin"_s;
        return h;
    }
    app::DocumentSaveResult save(const JournalHeader &h, const std::vector<JournalLine> &lines)
    {
        // Every question is answered with yes, so a result other than Saved comes from the checks
        // or the server and not from the answer.
        return saveJournal(conn(), h, lines, [](const QString &) { return true; });
    }
    // The pair balances at 250000, so tests that use it can be refused only for some other reason.
    std::vector<JournalLine> twoLines() { return {line(u"611001"_s, "250000", "0"), line(u"111001"_s, "0", "250000")}; }
};

TEST_F(ManualJournalStoreTest, ANewJournalIsWrittenValidatedWithItsDivision)
{
    QStringList asked;
    const auto r = saveJournal(conn(), header(u"JU240115001"_s), twoLines(), [&](const QString &q) {
        asked << q;
        return true;
    });
    EXPECT_EQ(r.outcome, app::DocumentSaveResult::Saved) << r.message.toStdString();
    EXPECT_EQ(asked, QStringList{u"Simpan Data Baru..?"_s});
    // The validation date and the status are already set after this one save, with no separate
    // validation step. CONCAT_WS would drop a NULL without a trace, so JenisBukti is turned into
    // the word NULL first.
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', Tanggal, Tgl_validasi, Status_Val, Pst, IFNULL(JenisBukti, 'NULL'), User,"
                    u" Keterangan) FROM tjurnal_m WHERE No_bukti = 'JU240115001'"_s),
              u"2024-01-15|2024-01-15|1|0|NULL|Admin|Bayar listrik"_s);
    // The division from the header must be on each of the lines, and the year comes from the
    // journal's date.
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(Tahun, ':', Divisi) ORDER BY Row_id) FROM tjurnal_d"
                    u" WHERE No_bukti = 'JU240115001'"_s),
              u"2024:Toko,2024:Toko"_s);
    // stored() lists each line as row number, account, debit and credit.
    EXPECT_EQ(stored(u"JU240115001"_s), u"1:611001:250000:0,2:111001:0:250000"_s);

    // Loaded again: its lines with their names and row numbers.
    const StoredJournal j = loadJournal(conn(), workDay(), u"JU240115001"_s);
    // The checks below read the second line, so the test stops here if the journal was not found.
    ASSERT_TRUE(j.found);
    EXPECT_EQ(j.lines.at(1).name, u"Kas"_s);
    EXPECT_EQ(j.lines.at(1).rowId, 2);
    EXPECT_EQ(j.division, u"Toko"_s);
}

TEST_F(ManualJournalStoreTest, AnEditStoresWhatTheGridHoldsWithoutRowIdCollision)
{
    ASSERT_EQ(save(header(u"JU240115002"_s), {line(u"611001"_s, "100", "0"), line(u"611002"_s, "50", "0"),
                                              line(u"111001"_s, "0", "150")})
                  .outcome,
              app::DocumentSaveResult::Saved);
    // Line 2 taken out of the grid (pop-up or Ctrl+Del), a new one added.
    JournalHeader h = header(u"JU240115002"_s);
    // Together with storedDate this marks the header as loaded from the database, and the save
    // then asks about an edit and not about new data.
    h.loaded = true;
    h.storedDate = workDay();
    QStringList asked;
    // The lines carry the row numbers they were loaded with, 1 and 3. The third has none and must
    // be given one by the save.
    const auto r = saveJournal(conn(), h,
                               {line(u"611001"_s, "100", "0", 1), line(u"111001"_s, "0", "150", 3),
                                line(u"611002"_s, "50", "0")},
                               [&](const QString &q) {
                                   asked << q;
                                   return true;
                               });
    // The new line balances an amount the removed line left: 100 + 50 = 150.
    EXPECT_EQ(r.outcome, app::DocumentSaveResult::Saved) << r.message.toStdString();
    EXPECT_EQ(asked, QStringList{u"Simpan Edit Data..?"_s});
    // The new line becomes 4 because 3 was the highest stored number. Number 2 disappears with its
    // line and is not given out again.
    EXPECT_EQ(stored(u"JU240115002"_s), u"1:611001:100:0,3:111001:0:150,4:611002:50:0"_s);
}

TEST_F(ManualJournalStoreTest, AClosedPeriodRefusesSaveDateChangeAndDeleteAndKeepsTheStore)
{
    ASSERT_EQ(save(header(u"JU240110001"_s, {2024, 1, 10}), twoLines()).outcome, app::DocumentSaveResult::Saved);
    ASSERT_EQ(save(header(u"JU240120001"_s, {2024, 1, 20}), twoLines()).outcome, app::DocumentSaveResult::Saved);
    // Both journals are stored before the period closes, since the one of 10 January would be
    // refused afterwards. Up to 12 January is closed now, which leaves 20 January open.
    closeUpTo({2024, 1, 12});
    // The numbers and validation dates are kept as one text, so that a refused save which still
    // moved a date or added a journal shows up in the comparison below.
    const QString before = value(u"SELECT GROUP_CONCAT(CONCAT(No_bukti, Tgl_validasi) ORDER BY No_bukti) FROM tjurnal_m"
                                 u" WHERE Jns_jurnal = 'JU'"_s);
    // An edit touches two dates, the stored one and the new one, and either of them in the closed
    // period is enough to refuse it. The second case fails on its new date, 5 January, and the
    // third on its stored date, 10 January.
    const struct {
        const char *name;
        QString number;
        QDate stored;   // invalid: a new journal
        QDate date;
    } cases[] = {
        {"a new journal in the closed period", u"JU240111001"_s, {}, {2024, 1, 11}},
        {"an open journal moved into it", u"JU240120001"_s, {2024, 1, 20}, {2024, 1, 5}},
        {"a closed journal moved out of it", u"JU240110001"_s, {2024, 1, 10}, {2024, 1, 20}},
    };
    for (const auto &c : cases) {
        JournalHeader h = header(c.number, c.date);
        // A valid stored date is what makes the case an edit. The case without one is saved as
        // new.
        h.loaded = c.stored.isValid();
        h.storedDate = c.stored;
        const auto r = save(h, twoLines());
        EXPECT_EQ(r.outcome, app::DocumentSaveResult::Refused) << c.name;
        EXPECT_TRUE(r.message.contains(u"periode yang sudah diposting"_s)) << c.name << ": " << r.message.toStdString();
    }
    const auto d = deleteJournal(conn(), {2024, 1, 10}, u"JU240110001"_s, [](const QString &) { return true; });
    EXPECT_EQ(d.outcome, app::DocumentDeleteResult::Refused);
    EXPECT_TRUE(d.message.contains(u"periode yang sudah diposting"_s)) << d.message.toStdString();
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(No_bukti, Tgl_validasi) ORDER BY No_bukti) FROM tjurnal_m"
                    u" WHERE Jns_jurnal = 'JU'"_s),
              before);
    // The header comparison cannot see the lines, so they are checked on their own for the journal
    // that all the refusals could have touched.
    EXPECT_EQ(stored(u"JU240110001"_s), u"1:611001:250000:0,2:111001:0:250000"_s);

    // An open journal moves to an open date, and is deleted there.
    JournalHeader moved = header(u"JU240120001"_s, {2024, 1, 25});
    // Both 20 and 25 January lie after the closed period, so this move is allowed.
    moved.loaded = true;
    moved.storedDate = {2024, 1, 20};
    EXPECT_EQ(save(moved, twoLines()).outcome, app::DocumentSaveResult::Saved);
    // DISTINCT gives a single date only if every line moved along with the header.
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(DISTINCT Tanggal) FROM tjurnal_d WHERE No_bukti = 'JU240120001'"_s),
              u"2024-01-25"_s);
    QStringList asked;
    // The delete has to be given the new date, because a journal is looked up by its date and
    // number together.
    EXPECT_EQ(deleteJournal(conn(), {2024, 1, 25}, u"JU240120001"_s,
                            [&](const QString &q) {
                                asked << q;
                                return true;
                            })
                  .outcome,
              app::DocumentDeleteResult::Deleted);
    EXPECT_EQ(asked, QStringList{u"Yakin Hapus Data Tanggal '25-Jan-2024' Nomor Bukti JU240120001 ..?"_s});
    EXPECT_EQ(stored(u"JU240120001"_s), u"<none>"_s);
}

TEST_F(ManualJournalStoreTest, BadInputIsRefusedBeforeAnythingIsWritten)
{
    // Several rows break more than one rule, so they also fix the order of the checks. The journal
    // with a quote in its number is unbalanced as well, but the number is reported. The negative
    // lines do not balance either, yet the sign is reported first. The line of 10 debit and 10
    // credit does balance, so only the rule for a single line can stop it.
    const struct {
        const char *name;
        QString number;
        QDate date;
        std::vector<JournalLine> lines;
        QString message;
    } cases[] = {
        {"an account missing in the year's chart", u"JU250115001"_s, {2025, 1, 15},
         {line(u"611001"_s, "10", "0"), line(u"111001"_s, "0", "10")},
         u"Perkiraan 611001 tidak ada di perkiraan tahun 2025, jurnal JU250115001 tidak disimpan ..!"_s},
        {"both amounts", u"JU240115009"_s, workDay(), {line(u"611001"_s, "10", "10")},
         u"Baris 1 jurnal JU240115009: hanya Debet atau Kredit yang boleh diisi ..!"_s},
        {"neither amount", u"JU240115009"_s, workDay(), {line(u"611001"_s, "10", "0"), line(u"111001"_s, "0", "0")},
         u"Baris 2 jurnal JU240115009: Debet atau Kredit belum diisi ..!"_s},
        {"a negative amount", u"JU240115009"_s, workDay(), {line(u"611001"_s, "-10", "0"), line(u"111001"_s, "-10", "0")},
         u"Baris 1 jurnal JU240115009: Debet dan Kredit tidak boleh negatif ..!"_s},
        {"a quote in the number", u"JU2401'5"_s, workDay(), {line(u"611001"_s, "10", "0")},
         u"Nomor bukti JU2401'5 tidak boleh memuat tanda petik ..!"_s},
        {"unbalanced by a ten-thousandth", u"JU240115009"_s, workDay(),
         {line(u"611001"_s, "100.0001", "0"), line(u"111001"_s, "0", "100")}, u"Debet Dan Kredit Tidak Balance ..!"_s},
        {"no number", u" "_s, workDay(), {}, u"Pengisian data tidak lengkap ..!"_s},
    };
    for (const auto &c : cases) {
        // The flag shows whether the question was asked. Bad input must be turned down first, so
        // that nobody confirms a save that cannot succeed.
        bool asked = false;
        const auto r = saveJournal(conn(), header(c.number, c.date), c.lines, [&](const QString &) {
            asked = true;
            return true;
        });
        EXPECT_EQ(r.outcome, app::DocumentSaveResult::Invalid) << c.name;
        EXPECT_EQ(r.message, c.message) << c.name;
        EXPECT_FALSE(asked) << c.name;
    }
    // One count after the loop covers all the cases, since none of them may leave a header behind.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tjurnal_m WHERE Jns_jurnal = 'JU'"_s), u"0"_s);

    // Quotes in the description are stored as typed.
    JournalHeader h = header(u"JU240115010"_s);
    // Quotes are refused in the number but allowed in the description, where they must come back
    // unchanged.
    h.description = u"Bayar 'listrik' \"PLN\""_s;
    ASSERT_EQ(save(h, twoLines()).outcome, app::DocumentSaveResult::Saved);
    EXPECT_EQ(value(u"SELECT Keterangan FROM tjurnal_m WHERE No_bukti = 'JU240115010'"_s), h.description);
}

TEST_F(ManualJournalStoreTest, APostedJournalIsNeitherChangedNorDeleted)
{
    ASSERT_EQ(save(header(u"JU240115003"_s), twoLines()).outcome, app::DocumentSaveResult::Saved);
    // The posted mark is set directly in the table, after the journal was saved in the normal way.
    branch->exec(u"UPDATE tjurnal_m SET Pst = 1 WHERE No_bukti = 'JU240115003'"_s);
    JournalHeader h = header(u"JU240115003"_s);
    h.loaded = true;
    h.storedDate = workDay();
    // The lines balance and carry valid row numbers, so the posted mark is the only reason left to
    // refuse them.
    const auto r = save(h, {line(u"611001"_s, "1", "0", 1), line(u"111001"_s, "0", "1", 2)});
    EXPECT_EQ(r.outcome, app::DocumentSaveResult::Invalid);
    EXPECT_EQ(r.message, u"Data tanggal '15-Jan-2024' nomor bukti JU240115003 tidak bisa di Edit, hubungi administrator ...!"_s);
    const auto d = deleteJournal(conn(), workDay(), u"JU240115003"_s, [](const QString &) { return true; });
    // The same mark gives Invalid for a save but Refused for a delete, and code that handles the
    // outcomes has to expect both.
    EXPECT_EQ(d.outcome, app::DocumentDeleteResult::Refused);
    EXPECT_EQ(d.message, u"Data tanggal '15-Jan-2024' nomor bukti JU240115003 tidak bisa dihapus, hubungi administrator ...!"_s);
    EXPECT_EQ(stored(u"JU240115003"_s), u"1:611001:250000:0,2:111001:0:250000"_s);
}

// --- the form ---------------------------------------------------------------

class JournalFormTest : public ledgertest::JournalTest {
protected:
    JournalFormTest() : JournalTest(u"ljform"_s) {}

    // The answer is queued first because the question appears while F9 is still being handled.
    // Callers use this only where the save gets as far as asking.
    void saveYes()
    {
        answerYes();
        press(Qt::Key_F9);
    }
    // Enter in the number field is what loads the journal, and the queued yes answers the question
    // that this raises.
    void loadYes(JournalForm &form, const QString &number)
    {
        form.dbNoBukti->setText(number);
        focus(u"dbNoBukti"_s);
        answerYes();
        press(Qt::Key_Return);
    }
};

TEST_F(JournalFormTest, LinesFollowTheirRulesAndThePrefillAndTheFooterShowsTwoDecimals)
{
    auto &form = open<TFJurnalUmumEdit>();
    EXPECT_TRUE(form.dbNoBukti->text().startsWith(u"JU240115"_s));
    enterLine(form, u"611001"_s, u"1.000.000"_s, u""_s);
    // Only the code was typed, so the name was looked up in the chart of the working year.
    EXPECT_EQ(form.dmdJurnal.field(u"Nama_perk"_s).asString(), u"Beban Listrik"_s);
    form.GridJurnal->setFocus();
    // Down on the last line adds a new one, and the prefill gives it the missing credit of
    // 1000000.
    press(Qt::Key_Down);
    // The new line balances the journal.
    EXPECT_EQ(form.dmdJurnal.field(u"Kredit"_s).asCurrency(), rp("1000000"));
    EXPECT_EQ(form.GridJurnal->footerText(u"Kredit"_s), u"1.000.000,00"_s);
    const int row = form.dmdJurnal.recNo();
    typeInCell(form.GridJurnal->view(), form.GridJurnal->model()->index(row, 0), u"111001"_s);
    // A line with both amounts leaves the grid when the user leaves it.
    typeInCell(form.GridJurnal->view(), form.GridJurnal->model()->index(row, 2), u"5"_s);
    EXPECT_EQ(form.dmdJurnal.recordCount(), 2);
    form.dmdJurnal.first();
    EXPECT_EQ(form.dmdJurnal.recordCount(), 1);
    // An unknown code is refused where it is typed.
    clearMessages();
    // The unknown code leaves no line behind: after the next entry the grid holds two lines and
    // not three.
    enterLine(form, u"999999"_s, u""_s, u""_s);
    EXPECT_EQ(messageTexts(), QStringList{u"Perkiraan 999999 tidak ada di perkiraan tahun 2024 ..!"_s});
    // Four decimals kept, two shown.
    enterLine(form, u"111001"_s, u""_s, u"999.999,9999"_s);
    EXPECT_EQ(form.dmdJurnal.recordCount(), 2);
    // The credit of 999.999,9999 is rounded for display and looks equal to the debit. The save
    // compares the exact amounts and refuses the journal, so equal footers do not prove a balance.
    EXPECT_EQ(form.GridJurnal->footerText(u"Kredit"_s), u"1.000.000,00"_s);
    clearMessages();
    press(Qt::Key_F9);
    // The refusal is the only message, so the question to save was never asked, and the lines stay
    // for correction.
    EXPECT_EQ(messageTexts(), QStringList{u"Debet Dan Kredit Tidak Balance ..!"_s});
    EXPECT_EQ(form.dmdJurnal.recordCount(), 2);
}

TEST_F(JournalFormTest, SavesAfterPopupHapusCtrlDelAndReAddedLinesStoreTheGrid)
{
    auto &form = open<TFJurnalUmumEdit>();
    const QString number = form.dbNoBukti->text();
    form.dbKeterangan->setText(u"Beban bulan Januari"_s);
    enterLine(form, u"611001"_s, u"100"_s, u""_s);
    enterLine(form, u"611002"_s, u"50"_s, u""_s);
    enterLine(form, u"111001"_s, u""_s, u"150"_s);
    saveYes();
    EXPECT_EQ(stored(number), u"1:611001:100:0,2:611002:50:0,3:111001:0:150"_s);
    // After the save: an empty grid and a new number.
    EXPECT_EQ(form.dmdJurnal.recordCount(), 0);
    EXPECT_NE(form.dbNoBukti->text(), number);

    loadYes(form, number);
    ASSERT_EQ(form.dmdJurnal.recordCount(), 3);
    EXPECT_TRUE(form.btnHapus->isEnabled());
    // The pop-up "Hapus" on line 2, Ctrl+Del on the last line: out of the grid only.
    form.dmdJurnal.moveTo(1);
    form.PopupMenu1->actions().first()->trigger();
    // Removing a line changes the grid only. The stored journal keeps all three lines until the
    // next save.
    EXPECT_EQ(stored(number), u"1:611001:100:0,2:611002:50:0,3:111001:0:150"_s);
    form.dmdJurnal.moveTo(1);
    form.GridJurnal->setFocus();
    // This answer is for Ctrl+Del, which asks before it removes the line.
    answerYes();
    press(Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(form.dmdJurnal.recordCount(), 1);
    EXPECT_EQ(form.GridJurnal->footerText(u"Debet"_s), u"100,00"_s);
    // Re-added: the removed accounts again, on new lines.
    enterLine(form, u"111001"_s, u""_s, u"60"_s);
    enterLine(form, u"111001"_s, u""_s, u"40"_s);
    saveYes();
    EXPECT_EQ(stored(number), u"1:611001:100:0,4:111001:0:60,5:111001:0:40"_s);
    EXPECT_EQ(value(u"SELECT Keterangan FROM tjurnal_m WHERE No_bukti = :no"_s, {{u"no"_s, number}}),
              u"Beban bulan Januari"_s);

    // Deleted from the form.
    loadYes(form, number);
    answerYes();   // "Yakin Hapus ..?"
    click(u"btnHapus"_s);
    EXPECT_EQ(stored(number), u"<none>"_s);
    EXPECT_FALSE(form.btnHapus->isEnabled());
}

TEST_F(JournalFormTest, EveryAnsweredSaveDrawsANewNumberAndARefusalKeepsTheGrid)
{
    auto &form = open<TFJurnalUmumEdit>();
    const QString first = form.dbNoBukti->text();
    enterLine(form, u"611001"_s, u"10"_s, u""_s);
    enterLine(form, u"111001"_s, u""_s, u"10"_s);
    // Even a save answered with no empties the grid and moves on to another number, and the first
    // number is never stored.
    answerNo();
    press(Qt::Key_F9);
    EXPECT_EQ(form.dmdJurnal.recordCount(), 0);
    EXPECT_NE(form.dbNoBukti->text(), first);
    EXPECT_EQ(stored(first), u"<none>"_s);

    // A closed period: the server's message, nothing stored; the lines, the
    // description and the number stay for another try, and no number is
    // drawn: the next one drawn follows the one kept.
    closeUpTo(workDay());
    const QString second = form.dbNoBukti->text();
    form.dbKeterangan->setText(u"Beban kebersihan"_s);
    enterLine(form, u"611001"_s, u"10"_s, u""_s);
    enterLine(form, u"111001"_s, u""_s, u"10"_s);
    clearMessages();
    saveYes();
    // The two messages are the question and then the refusal. The closed period is thus found only
    // after the user has confirmed.
    ASSERT_EQ(messageTexts().size(), 2);
    EXPECT_TRUE(messageTexts().at(1).contains(u"periode yang sudah diposting"_s)) << messageTexts().at(1).toStdString();
    EXPECT_EQ(stored(second), u"<none>"_s);
    EXPECT_EQ(form.dbNoBukti->text(), second);
    EXPECT_EQ(form.dbKeterangan->text(), u"Beban kebersihan"_s);
    ASSERT_EQ(form.dmdJurnal.recordCount(), 2);
    EXPECT_EQ(form.GridJurnal->footerText(u"Debet"_s), u"10,00"_s);
    EXPECT_EQ(form.GridJurnal->footerText(u"Kredit"_s), u"10,00"_s);

    // The period opened again, the same entries are saved under the kept number.
    branch->exec(u"DELETE FROM tm_posting"_s);
    // Nothing is typed again before this save, so it proves that the refused one kept everything
    // it needs.
    saveYes();
    EXPECT_EQ(stored(second), u"1:611001:10:0,2:111001:0:10"_s);
    // A number is a prefix of eight characters and a counter of three digits, so 002 at the end is
    // followed by 003. A gap here would mean that the refused save had used up a number.
    EXPECT_EQ(form.dbNoBukti->text(), second.left(8) + u"%1"_s.arg(second.mid(8).toInt() + 1, 3, 10, QChar(u'0')));
}

// The link fails right after a journal's COMMIT: the user is told that it
// was stored, the number box waits for the next entry, a save while the
// server stays away keeps its lines, and once it answers the next journal
// gets the next number.
TEST_F(JournalFormTest, AJournalStoredBeforeTheLinkFailsIsToldStoredAndTheNextOneDrawsItsNumber)
{
    // The original settings are kept so that the connection can be pointed back at the server when
    // the test ends.
    const db::ConnectionParams direct = conn().params();
    testsupport::FaultProxy proxy(direct);
    // The connection is opened again through the proxy before the form exists, so every statement
    // of the form passes a link that the test can cut.
    conn().disconnect();
    conn().setParams(proxy.params());
    conn().connect();
    auto &form = open<TFJurnalUmumEdit>();
    const QString first = form.dbNoBukti->text();
    const auto following = [&](int step) {
        return first.left(8) + u"%1"_s.arg(first.mid(8).toInt() + step, 3, 10, QChar(u'0'));
    };
    enterLine(form, u"611001"_s, u"10"_s, u""_s);
    enterLine(form, u"111001"_s, u""_s, u"10"_s);
    // The first statement after the COMMIT meets a cut link and a server that refuses new ones.
    bool committed = false, failed = false;
    // The flag for the COMMIT is set after the check, so the COMMIT itself goes through and the
    // statement after it meets the failure. The second flag makes this happen once, or a later
    // statement would cut the link again after proxy.pass(). Refusing comes before cutting, so
    // that a quick reconnect finds no opening in between.
    conn().setStatementHook([&](const QString &sql) {
        if (committed && !failed) {
            failed = true;
            proxy.refuse();
            proxy.cut();
        }
        committed = committed || sql.endsWith(u"COMMIT"_s);
    });
    clearMessages();
    saveYes();
    // If the hook never fired, the checks below would pass or fail for the wrong reason, so the
    // test stops here.
    ASSERT_TRUE(failed);
    // The first message is the question to save and is skipped. What is left must be this one
    // text, with no error that could make the user enter the journal again.
    EXPECT_EQ(messageTexts().mid(1),
              QStringList{u"Jurnal %1 sudah tersimpan.\nNomor bukti berikutnya belum dapat diambil dari server"
                          u" database; nomor itu diambil saat jurnal berikutnya disimpan."_s.arg(first)});
    EXPECT_EQ(stored(first), u"1:611001:10:0,2:111001:0:10"_s);
    EXPECT_EQ(form.dmdJurnal.recordCount(), 0);
    // No number could be fetched, so the field stays empty and the old number is not offered a
    // second time.
    EXPECT_EQ(form.dbNoBukti->text(), QString());

    // The server still away: the save fails and keeps what was typed.
    form.dbKeterangan->setText(u"Beban air"_s);
    enterLine(form, u"611002"_s, u"20"_s, u""_s);
    enterLine(form, u"111001"_s, u""_s, u"20"_s);
    clearMessages();
    // No answer is queued, because the save has to fetch a number first and fails there before it
    // asks anything.
    press(Qt::Key_F9);
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts().front().contains(u"tidak dapat dihubungi"_s)) << messageTexts().front().toStdString();
    EXPECT_EQ(form.dmdJurnal.recordCount(), 2);
    EXPECT_EQ(form.dbKeterangan->text(), u"Beban air"_s);

    // It answers again: the next number, then the one after it for the entry after.
    proxy.pass();
    saveYes();
    // The failed attempts used up no number: the second journal gets the first one plus 1, and the
    // field then shows plus 2.
    EXPECT_EQ(stored(following(1)), u"1:611002:20:0,2:111001:0:20"_s);
    EXPECT_EQ(form.dbNoBukti->text(), following(2));

    // The hook refers to local variables of this test, so it has to be removed before they go out
    // of scope. The connection is also closed before the proxy is destroyed, and its next connect
    // goes straight to the server.
    conn().setStatementHook({});
    conn().disconnect();
    conn().setParams(direct);
}

// The answer to a new journal's COMMIT is lost with the server out of
// reach: the outcome is not known, and the lines and the number stay. F9
// again, the link back, finds the journal stored and says so before the
// next number is drawn: stored once, and the form ready for the next one.
TEST_F(JournalFormTest, F9AgainAfterALostCommitTellsTheJournalStoredBefore)
{
    // The link is set up before the form is opened, so the form's first save already runs over it.
    testsupport::LostCommit link(conn());
    auto &form = open<TFJurnalUmumEdit>();
    const QString number = form.dbNoBukti->text();
    enterLine(form, u"611001"_s, u"10"_s, u""_s);
    enterLine(form, u"111001"_s, u""_s, u"10"_s);
    answerYes();
    // The checks in this function run after the lost COMMIT and before the second F9. At that
    // point the database has the journal while the form still shows it as unsaved.
    const QStringList told = f9AgainAfterALostCommit(link, [&] {
        EXPECT_EQ(stored(number), u"1:611001:10:0,2:111001:0:10"_s);
        EXPECT_EQ(form.dmdJurnal.recordCount(), 2);
        EXPECT_EQ(form.dbNoBukti->text(), number);
    });
    // One message is expected in all: the second F9 finds the stored journal and reports it, and
    // does not write it again.
    EXPECT_EQ(told, QStringList{testsupport::storedBeforeMessage(u"Jurnal "_s + number)});
    EXPECT_EQ(stored(number), u"1:611001:10:0,2:111001:0:10"_s);
    EXPECT_EQ(form.dmdJurnal.recordCount(), 0);
    EXPECT_EQ(form.dbNoBukti->text(), number.left(8) + u"%1"_s.arg(number.mid(8).toInt() + 1, 3, 10, QChar(u'0')));
}

TEST_F(JournalFormTest, TheDivisionIsThePCsUnlessTheUserIsAdmin)
{
    // SubGroups holds the division's name, NilaiChar its code in the number and KetNilai its
    // warehouse. Warehouse G02 therefore leads to Toko and the code CD.
    branch->exec(u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, NilaiChar, KetNilai) VALUES"
                 u" ('Divisi', 'Grosir', 1, 'AB', 'G01'), ('Divisi', 'Toko', 1, 'CD', 'G02'),"
                 u" ('Divisi', 'Produksi', 1, 'PR', 'G03')"_s);
    fields().KodeGD = u"G02"_s;
    const struct {
        QString user;
        bool locked;
        QString shown, prefix;
    } cases[] = {
        {u"kasir"_s, true, u"Toko"_s, u"JUCD240115"_s},
        {u"Admin"_s, false, QString(), u"JUAB240115"_s},
    };
    for (const auto &c : cases) {
        // The user is set before the form opens, since the lock on the box and the first number
        // depend on it.
        dm().UserId = c.user;
        auto &form = open<TFJurnalUmumEdit>();
        EXPECT_EQ(!form.cbDivisi->isEnabled(), c.locked) << c.user.toStdString();
        EXPECT_EQ(form.cbDivisi->currentText(), c.shown) << c.user.toStdString();
        // "Produksi" is offered in dbvesko only.
        EXPECT_EQ(form.cbDivisi->findText(u"Produksi"_s), -1);
        const QString number = form.dbNoBukti->text();
        EXPECT_TRUE(number.startsWith(c.prefix)) << number.toStdString();
        enterLine(form, u"611001"_s, u"10"_s, u""_s);
        enterLine(form, u"111001"_s, u""_s, u"10"_s);
        saveYes();
        // IFNULL tells a missing division from an empty one. For the admin, who chose nothing, the
        // lines must hold an empty text and not NULL.
        EXPECT_EQ(value(u"SELECT GROUP_CONCAT(DISTINCT IFNULL(Divisi, 'NULL')) FROM tjurnal_d WHERE No_bukti = :no"_s,
                        {{u"no"_s, number}}),
                  c.shown);
        // After the save the locked box shows the PC's division again.
        EXPECT_EQ(form.cbDivisi->currentText(), c.shown);
        // Each form is closed before the next user's form is opened, so the field helpers find
        // only one journal form.
        form.closeForm();
        settle();
    }
}

// Two divisions of one name: the box's row, not its name, gives the code of
// the number, and the name is what every line stores. The PC's division is
// the second "Toko"; the admin chooses it by hand. A load shows the last
// division of the stored name, whichever of the two was chosen.
TEST_F(JournalFormTest, OfTwoDivisionsOfOneNameTheChosenRowNumbersTheJournal)
{
    branch->exec(u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, NilaiChar, KetNilai) VALUES"
                 u" ('Divisi', 'Grosir', 1, 'AB', 'G01'), ('Divisi', 'Toko', 1, 'CD', 'G02'),"
                 u" ('Divisi', 'Toko', 1, 'EF', 'G03')"_s);
    fields().KodeGD = u"G03"_s;
    // Row 0 of the box is empty and the divisions follow it, so three steps down reach the second
    // Toko in row 3. The admin's first number is drawn before that choice and carries AB, while
    // the next one carries EF. For kasir warehouse G03 selects row 3 from the start, so both
    // numbers carry EF.
    const struct {
        QString user;
        int downs;  // Down presses in the box: the admin's choice
        QString first, next;
    } cases[] = {
        {u"admin"_s, 3, u"JUAB240115"_s, u"JUEF240115"_s},
        {u"kasir"_s, 0, u"JUEF240115"_s, u"JUEF240115"_s},
    };
    // The list outlives the loop, so the second user also loads the admin's journal, which is
    // always the first entry.
    QStringList saved;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.user.toStdString());
        dm().UserId = c.user;
        auto &form = open<TFJurnalUmumEdit>();
        const QString number = form.dbNoBukti->text();
        saved << number;
        EXPECT_TRUE(number.startsWith(c.first)) << number.toStdString();
        form.cbDivisi->setFocus();
        for (int i = 0; i < c.downs; ++i)
            QTest::keyClick(form.cbDivisi, Qt::Key_Down);
        EXPECT_EQ(form.cbDivisi->currentIndex(), 3);
        enterLine(form, u"611001"_s, u"10"_s, u""_s);
        enterLine(form, u"111001"_s, u""_s, u"10"_s);
        saveYes();
        // Both divisions named Toko store the same text, so the lines cannot tell later which of
        // them was chosen.
        EXPECT_EQ(value(u"SELECT GROUP_CONCAT(DISTINCT IFNULL(Divisi, 'NULL')) FROM tjurnal_d WHERE No_bukti = :no"_s,
                        {{u"no"_s, number}}),
                  u"Toko"_s);
        // The next number follows the row still chosen.
        EXPECT_TRUE(form.dbNoBukti->text().startsWith(c.next)) << form.dbNoBukti->text().toStdString();
        EXPECT_EQ(form.cbDivisi->currentIndex(), 3);

        // The first "Toko" chosen where the box is open, then the first
        // journal loaded.
        form.cbDivisi->setFocus();
        // For the admin this moves the choice from row 3 to row 2, the first Toko. The load that
        // follows must move it back, which shows that the row comes from the stored name and not
        // from what was selected before.
        QTest::keyClick(form.cbDivisi, Qt::Key_Up);
        form.dbNoBukti->setFocus();
        form.dbNoBukti->setText(saved.front());
        answerYes();
        press(Qt::Key_Return);
        EXPECT_EQ(form.dmdJurnal.recordCount(), 2);
        EXPECT_EQ(form.cbDivisi->currentIndex(), 3);
        form.closeForm();
        settle();
    }
}

} // namespace
