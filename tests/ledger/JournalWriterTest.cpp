// The automatic journal a document writes itself, against the real server:
// the protocol as a table (no journal, an open one, a posted one, under each
// action), the journal following its document to a new date under its
// number, rows without an amount dropped and the rest numbered in order,
// and what it refuses to write (an unbalanced journal, an account missing
// from the year's chart). The customer's and supplier's own accounts.

#include "ledger/JournalStates.h"
#include "ledger/JournalStore.h"
#include "ledger/JournalWriter.h"

#include "LedgerFixture.h"

#include "support/Money.h"
#include "support/TestDatabase.h"

using namespace Qt::StringLiterals;
using ledger::JournalWriter;
using testsupport::rp;
using testsupport::scalar;

namespace {

using Action = JournalWriter::Action;
using Lines = std::vector<JournalWriter::Line>;

JournalWriter::Line debit(const char *account, int amount, const char *setting = "")
{
    return {QString::fromLatin1(account), rp(amount), {}, QString::fromLatin1(setting)};
}

JournalWriter::Line credit(const char *account, int amount, const char *setting = "")
{
    return {QString::fromLatin1(account), {}, rp(amount), QString::fromLatin1(setting)};
}

// A sale of 150: cash against sales and other income.
const Lines kSale{debit("111001", 150), credit("411001", 100), credit("411002", 50)};

class JournalWriterTest : public ledgertest::LedgerFixture {
protected:
    JournalWriter::Document document(const char *number, const QDate &date = QDate(2024, 1, 15)) const
    {
        return {u"JR"_s, QString::fromLatin1(number), date, u"Penjualan Retail No: JR-"_s + QString::fromLatin1(number),
                u"kasir1"_s, false, u"No Penjualan Retail : JR-"_s + QString::fromLatin1(number), {}};
    }

    JournalWriter::Result write(Action action, const JournalWriter::Document &doc, const Lines &lines)
    {
        return JournalWriter(connection).write(action, doc, lines);
    }

    // Validates and posts the document's journal with the statements the
    // validation and the posting send.
    void post(const JournalWriter::Document &doc)
    {
        const auto found = JournalWriter(connection).find(doc.code, doc.number);
        ASSERT_TRUE(found);
        ASSERT_EQ(ledger::changeValidation(connection, ledger::ValidationStep::Validate, {{u"JK"_s, found->number, found->date}}), 1);
        connection.exec(u"UPDATE tjurnal SET Pst = 1 WHERE Tanggal BETWEEN '2024-01-01' AND '2024-12-31' AND Pst = 0"_s);
    }
};

// Found or not, posted or not, under each action: what write() reports and
// the journal the document has afterwards.
TEST_F(JournalWriterTest, TheProtocolByJournalAndAction)
{
    enum Before { None, Open, Posted };
    const Lines changed{debit("111001", 300), credit("411001", 200), credit("411002", 100)};
    const Lines lineGone{debit("111001", 200), credit("411001", 200)};
    // a line deleted that leaves the document with more rows (its cost now booked)
    const Lines withCost{debit("111001", 150), debit("511001", 40), credit("411001", 100), credit("411002", 50),
                         credit("113001", 40)};
    const struct {
        const char *name;
        Before before;
        Action action;
        Lines lines;
        JournalWriter::Result result;
        const char *after; // the journal's rows afterwards; "" none
    } cases[] = {
        {"new document", None, Action::Insert, kSale, JournalWriter::Written,
         "1:111001 D 150; 2:411001 K 100; 3:411002 K 50"},
        {"changed document without journal", None, Action::Update, changed, JournalWriter::Written, ""},
        {"line deleted, no journal", None, Action::DeleteDetail, lineGone, JournalWriter::Written, ""},
        {"document deleted, no journal", None, Action::DeleteMaster, {}, JournalWriter::Written, ""},
        {"saved again as new", Open, Action::Insert, changed, JournalWriter::Written,
         "1:111001 D 300; 2:411001 K 200; 3:411002 K 100"},
        {"changed document", Open, Action::Update, changed, JournalWriter::Written,
         "1:111001 D 300; 2:411001 K 200; 3:411002 K 100"},
        {"line deleted", Open, Action::DeleteDetail, lineGone, JournalWriter::Written, "1:111001 D 200; 2:411001 K 200"},
        {"line deleted, more rows", Open, Action::DeleteDetail, withCost, JournalWriter::Written,
         "1:111001 D 150; 2:511001 D 40; 3:411001 K 100; 4:411002 K 50; 5:113001 K 40"},
        {"document deleted", Open, Action::DeleteMaster, {}, JournalWriter::Written, ""},
        {"posted, saved as new", Posted, Action::Insert, changed, JournalWriter::Posted,
         "1:111001 D 150; 2:411001 K 100; 3:411002 K 50"},
        {"posted, changed", Posted, Action::Update, changed, JournalWriter::Posted,
         "1:111001 D 150; 2:411001 K 100; 3:411002 K 50"},
        {"posted, line deleted", Posted, Action::DeleteDetail, lineGone, JournalWriter::Posted,
         "1:111001 D 150; 2:411001 K 100; 3:411002 K 50"},
        {"posted, document deleted", Posted, Action::DeleteMaster, {}, JournalWriter::Posted,
         "1:111001 D 150; 2:411001 K 100; 3:411002 K 50"},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray number = "P" + QByteArray::number(++n);
        const JournalWriter::Document doc = document(number.constData());
        QString before;
        if (c.before != None) {
            ASSERT_EQ(write(Action::Insert, doc, kSale), JournalWriter::Written);
            if (c.before == Posted)
                post(doc);
            before = journalOf(doc.code, doc.number).section(u' ', 0, 0);
        }
        EXPECT_EQ(write(c.action, doc, c.lines), c.result);
        const QString after = journalOf(doc.code, doc.number);
        EXPECT_EQ(after.section(u": "_s, 1), QString::fromLatin1(c.after));
        // A journal kept keeps its number; a new one is numbered by the code and date.
        if (!QByteArray(c.after).isEmpty()) {
            if (before.isEmpty()) {
                EXPECT_TRUE(after.startsWith(u"JR150124"_s)) << after.toStdString();
            } else {
                EXPECT_EQ(after.section(u' ', 0, 0), before);
            }
        }
    }
    EXPECT_EQ(JournalWriter::postedMessage(document("P9")),
              u"No Penjualan Retail : JR-P9, di Jurnal Sudah Diposting, Data Tidak Dapat Di Update atau Delete ..!"_s);
    // Without a label the document is named by its code and number.
    JournalWriter::Document unnamed = document("P9");
    unnamed.label.clear();
    EXPECT_TRUE(JournalWriter::postedMessage(unnamed).startsWith(u"JR-P9, di Jurnal Sudah Diposting"_s));
}

// A document moved to another date, into another year, keeps its journal
// and its number: header and lines move with it, a validated journal stays
// validated on the new date.
TEST_F(JournalWriterTest, ADateChangeKeepsTheJournalAndItsNumber)
{
    const JournalWriter::Document old = document("D1", QDate(2024, 12, 31));
    ASSERT_EQ(write(Action::Insert, old, kSale), JournalWriter::Written);
    const QString number = journalOf(u"JR"_s, u"D1"_s).section(u' ', 0, 0);
    EXPECT_EQ(number, u"JR311224001"_s);
    ASSERT_EQ(ledger::changeValidation(connection, ledger::ValidationStep::Validate, {{u"JK"_s, number, old.date}}), 1);

    const Lines changed{debit("111001", 120), credit("411001", 120)};
    ASSERT_EQ(write(Action::Update, document("D1", QDate(2025, 1, 2)), changed), JournalWriter::Written);
    EXPECT_EQ(journalOf(u"JR"_s, u"D1"_s), number + u" 2025-01-02 2025-01-02 0: 1:111001 D 120; 2:411001 K 120"_s);
    EXPECT_EQ(scalar(connection, u"SELECT GROUP_CONCAT(DISTINCT Tahun) FROM tjurnal_d WHERE No_bukti = '%1'"_s.arg(number)),
              u"2025"_s);
}

// Rows without an amount take no row number; when no row is left the
// document keeps no journal.
TEST_F(JournalWriterTest, RowsWithoutAnAmountAreDroppedAndTheRestNumberedInOrder)
{
    const Lines withZeros{debit("511001", 0, "Hpp"), debit("111001", 100), credit("411002", 0), credit("411001", 100)};
    ASSERT_EQ(write(Action::Insert, document("Z1"), withZeros), JournalWriter::Written);
    EXPECT_EQ(journalOf(u"JR"_s, u"Z1"_s).section(u": "_s, 1), u"1:111001 D 100; 2:411001 K 100"_s);

    const Lines allZero{debit("111001", 0), credit("411001", 0)};
    for (Action action : {Action::Update, Action::Insert}) {
        ASSERT_EQ(write(Action::Insert, document("Z2"), kSale), JournalWriter::Written);
        EXPECT_EQ(write(action, document("Z2"), allZero), JournalWriter::Written);
        EXPECT_EQ(journalOf(u"JR"_s, u"Z2"_s), QString());
    }
}

// What write() refuses, with nothing written and a journal found left as
// it was: rows that do not balance, an account missing from the year's
// chart (named by its setting), an empty account.
TEST_F(JournalWriterTest, UnbalancedRowsAndMissingAccountsAreRefusedBeforeAnythingIsWritten)
{
    const struct {
        const char *name;
        Lines lines;
        const char *message;
        bool unbalanced;
    } cases[] = {
        {"unbalanced", {debit("111001", 100), credit("411001", 90)},
         "No Penjualan Retail : JR-R1, Jurnal Tidak Balance (Debet %1, Kredit %2)", true},
        {"account not in the year's chart", {debit("511009", 100, "Hpp"), credit("411001", 100)},
         "Akun AutoJurnal 'Hpp' belum diisi / tidak ada di perkiraan tahun 2024", false},
        {"no account", {debit("111001", 100), credit("", 100, "PendapatanPenjualan")},
         "Akun AutoJurnal 'PendapatanPenjualan' belum diisi / tidak ada di perkiraan tahun 2024", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (bool found : {false, true}) {
            connection.exec(u"DELETE FROM tjurnal_d; DELETE FROM tjurnal_m"_s);
            if (found) {
                ASSERT_EQ(write(Action::Insert, document("R1"), kSale), JournalWriter::Written);
            }
            const QString before = journalOf(u"JR"_s, u"R1"_s);
            try {
                write(found ? Action::Update : Action::Insert, document("R1"), c.lines);
                ADD_FAILURE() << "written";
            } catch (const JournalWriter::UnbalancedError &e) {
                EXPECT_TRUE(c.unbalanced);
                // the amounts as the PC shows them
                EXPECT_EQ(e.message(), QString::fromLatin1(c.message).arg(rp(100).toDisplay(), rp(90).toDisplay()));
            } catch (const JournalWriter::AccountError &e) {
                EXPECT_FALSE(c.unbalanced);
                EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
            }
            EXPECT_EQ(journalOf(u"JR"_s, u"R1"_s), before);
        }
    }
}

// A partner's own account: found in the year, copied from another year,
// made under the master account as the next number of the sub-account
// length, the master itself without a partner; the master missing is
// refused by name.
TEST_F(JournalWriterTest, PartnerAccountsAreFoundCopiedOrMadeUnderTheirMaster)
{
    connection.exec(u"DELETE FROM mperkiraan WHERE Master_kode <> ''"_s);
    connection.exec(u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Saldo_awal, Sub_perk, Neraca, DK, Master_kode)"
                    " VALUES (2024, '112001', 'Piutang Dagang Toko lama', 0, 'True', 2, 'D', 'C1')"_s);
    const JournalWriter writer(connection);
    using P = JournalWriter::Partner;
    const struct {
        const char *name;
        P partner;
        const char *code;
        const char *partnerName;
        int year;
        const char *account; // and its row in the year's chart
    } cases[] = {
        {"found in the year", P::Customer, "C1", "TOKO LAMA", 2024, "112001|Piutang Dagang Toko lama|True|2|D|C1"},
        {"copied from another year", P::Customer, "C1", "TOKO LAMA", 2025, "112001|Piutang Dagang Toko lama|True|2|D|C1"},
        {"made as the next number", P::Customer, "C2", "TOKO BARU", 2025, "112002|Piutang Dagang Toko baru|True|2|D|C2"},
        {"found once made", P::Customer, "C2", "TOKO BARU", 2025, "112002|Piutang Dagang Toko baru|True|2|D|C2"},
        {"a supplier", P::Supplier, "S1", "PT O'BRIEN 100%", 2025, "211001|Hutang Dagang Pt o'brien 100%|True|2|K|S1"},
        {"no partner: the master", P::Supplier, "", "", 2025, "211|Hutang Dagang|False|1|K|"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString account = writer.partnerAccount(c.partner, QString::fromLatin1(c.code),
                                                      QString::fromLatin1(c.partnerName), c.year);
        EXPECT_EQ(scalar(connection, u"SELECT CONCAT_WS('|', Kode_perk, Nama_perk, Sub_perk, Neraca, DK, Master_kode)"
                                     " FROM mperkiraan WHERE Tahun = %1 AND Kode_perk = '%2'"_s.arg(c.year).arg(account)),
                  QString::fromLatin1(c.account));
    }
    connection.exec(u"UPDATE tm_setupall SET NilaiChar = '' WHERE Groups = 'AutoJurnal' AND SubGroups = 'MasterCustomer'"_s);
    try {
        writer.partnerAccount(P::Customer, u"C3"_s, u"X"_s, 2025);
        ADD_FAILURE() << "made without a master account";
    } catch (const JournalWriter::AccountError &e) {
        EXPECT_EQ(e.message(), u"Akun AutoJurnal 'MasterCustomer' belum diisi / tidak ada di perkiraan tahun 2025"_s);
    }
    connection.exec(u"UPDATE tm_setupall SET NilaiChar = '112' WHERE Groups = 'AutoJurnal' AND SubGroups = 'MasterCustomer'"_s);
}

} // namespace
