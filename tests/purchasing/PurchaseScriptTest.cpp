/*
 * Exercises the purchase script builders against a real test database, partly by reading the
 * generated SQL text and partly by running it and querying the tables afterwards. A fixture seeds
 * master data and supplies default environment and options. Tests shape header and line rows, hand
 * them to a builder that fills a DocumentScript, then inspect or run that script. Rows read back
 * from the database feed the delete builders, so a save has to come before a delete that is run.
 * Refusals surface as database errors thrown while the script runs, and their exact message is
 * compared.
 */
#include "purchasing/PurchaseScript.h"

#include "app/DocumentScript.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Values.h"

#include "support/FormTest.h"
#include "support/TestDatabase.h"

#include <functional>

using namespace Qt::StringLiterals;
using purchasing::Row;

namespace {

// GoogleTest builds a new fixture object for each test, so changes a test makes to env or options
// end with it. Database rows outlive the object, which is why SetUp clears and reseeds tables.
class PurchaseScriptTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // The pointer refers to a connection handed out by reference, so the fixture doesn't own
        // it and must not delete it.
        conn = &branchDatabase(u"purchase"_s);
        // Document, approval, log and posting tables start empty, so fixed numbers can be reused
        // and a closed period set by one test can't block the next. The stock and stock ledger
        // tables aren't emptied here, so stock checks have to work from a starting figure.
        for (const char *t : {"tr_beli_d", "tr_beli_m", "tr_retbeli_d", "tr_retbeli_m", "tr_pobeli_d", "tr_pobeli_m",
                              "tr_approval", "userlog", "tr_scrbayarbeli", "tm_posting"})
            conn->exec(u"DELETE FROM "_s + QString::fromLatin1(t));
        // The apostrophe in the supplier name, doubled here for SQL, makes the saves that are run
        // cope with a quote inside a value. IGNORE lets the row survive from an earlier test.
        conn->exec(u"INSERT IGNORE INTO tm_supplier (KodeSupp, NamaSupp, Aktif) VALUES ('SPT1', 'PT Uji''s', 'Y')"_s);
        // BRT1 has a second unit, DUS, worth 12 SAK; BRT2 has no second unit and a factor of 0.
        // The unit list test relies on that second unit.
        conn->exec(u"INSERT IGNORE INTO tm_barang (KodeBrg, NamaBrg, Satuan, Satuan1, Konv1, HargaAvg, Aktif) "
                   "VALUES ('BRT1', 'Semen', 'SAK', 'DUS', 12, 1000, 'Y'), ('BRT2', 'Paku', 'KG', '', 0, 500, 'Y')"_s);
        conn->exec(u"INSERT IGNORE INTO tm_stockbrg (KodeBrg, KodeGd, NamaBrg) VALUES ('BRT1', 'GD1', 'Semen'), "
                   "('BRT2', 'GD1', 'Paku')"_s);
        // Accounts are kept per year, and these cover the current year. A test that dates its
        // purchase in another year has to add that year's accounts itself.
        conn->exec(u"INSERT IGNORE INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK, Master_kode) "
                   "VALUES (YEAR(CURDATE()),'111001','Kas','True',1,'D',''), "
                   "(YEAR(CURDATE()),'113001','Persediaan','True',1,'D',''), "
                   "(YEAR(CURDATE()),'211000','Hutang Dagang','False',2,'K','')"_s);
        // Deleting first, rather than using INSERT IGNORE, replaces whatever mapping was there, so
        // the journal accounts are exactly the three inserted next.
        conn->exec(u"DELETE FROM tm_setupall WHERE Groups = 'AutoJurnal'"_s);
        conn->exec(u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('AutoJurnal','Kas','111001'), "
                   "('AutoJurnal','PersediaanBarang','113001'), ('AutoJurnal','MasterSupplier','211000')"_s);
        env.UserId = u"admin"_s;
        env.IPAddress = u"10.0.0.9"_s;
        env.versionCaption = u"v 1.3.59"_s;
        env.KodeGD = u"GD1"_s;
        options.pickerDate = QDate::currentDate();
        options.sharedDatabase = testsupport::sharedDatabaseName();
        // Ready-formatted amount for the log entry. It isn't computed from the lines: the script
        // text test has a line of 2 x 1000 and still expects 1.000,00 in the log.
        options.NilaiText = u"1.000,00"_s;
    }

    // Header with no discount or extra cost and 10 percent PPN, so a total is the sum of the lines
    // plus a tenth. NoSJ carries an apostrophe to exercise quoting.
    Row header(const QString &number) const
    {
        return Row{{u"TransBeli"_s, u"BT"_s},
                   {u"NoBeli"_s, number},
                   {u"TglBeli"_s, QDate::currentDate()},
                   {u"KodeSupp"_s, u"SPT1"_s},
                   {u"NamaSupp"_s, u"PT Uji's"_s},
                   {u"NoSJ"_s, u"SJ-'01"_s},
                   {u"TglJT"_s, QDate::currentDate()},
                   {u"DiscRp"_s, 0},
                   {u"Tambahan"_s, 0},
                   {u"PPN"_s, 10.0},
                   {u"Valas"_s, u"IDR"_s},
                   {u"ExRate"_s, 1}};
    }
    // The price is per base unit: 3 boxes with a factor of 12 at 1000 come to 36000. An empty noPO
    // means the line comes from no order. NoBeli is left out and has to be added through
    // numbered().
    static Row line(int item, const QString &code, double jml, double konv, double harga, const QString &noPO = {})
    {
        return Row{{u"TransBeli"_s, u"BT"_s}, {u"ItemBeli"_s, item}, {u"KodeBrg"_s, code}, {u"KodeGd"_s, u"GD1"_s},
                   {u"NamaBrg"_s, code}, {u"Jml"_s, jml}, {u"Konv"_s, konv}, {u"Harga"_s, harga},
                   {u"Disc"_s, 0.0}, {u"NoPO"_s, noPO}};
    }
    // Takes the lines by value, so the caller's rows stay as they were.
    std::vector<Row> numbered(std::vector<Row> lines, const QString &number) const
    {
        for (Row &l : lines)
            l[u"NoBeli"_s] = number;
        return lines;
    }
    // Reads options at the moment of the call, so a test must set its dates and edit mode
    // beforehand. An error raised by the script passes through to the caller.
    void save(const Row &h, const std::vector<Row> &lines)
    {
        app::DocumentScript s(*conn, u"simpan_pembelian.sql"_s, env);
        purchasing::buildSave(s, h, lines, options);
        s.run();
    }
    // The stored lines, as the form loads them (with their stored line number).
    std::vector<Row> stored(const QString &number)
    {
        std::vector<Row> rows;
        // The alias OldItemBeli preserves the number a line has in the table, apart from ItemBeli.
        // Ordering by ItemBeli lets tests address rows by index: item 1 is at index 0.
        db::Query q(*conn, u"SELECT *, ItemBeli OldItemBeli FROM tr_beli_d WHERE NoBeli = :n ORDER BY ItemBeli"_s);
        q.bind(u"n"_s, number);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            Row r;
            for (const QString &f : q.fieldNames())
                r[f] = q.field(f).value();
            rows.push_back(r);
        }
        return rows;
    }
    // Returns two rounded figures as "stock|ledger", such as "36|36". Equal halves show that the
    // stock record and the sum of the ledger movements agree. An item without movements counts as
    // 0 in the ledger half.
    QString stock(const QString &code)
    {
        return testsupport::scalar(*conn, u"SELECT CONCAT(ROUND(StockAkhir), '|', ROUND(IFNULL((SELECT SUM(Debet - Kredit) "
                                          "FROM tr_kartustock_new k WHERE k.KodeBrg = s.KodeBrg AND k.KodeGD = s.KodeGd), 0))) "
                                          "FROM tm_stockbrg s WHERE KodeBrg = :k AND KodeGd = 'GD1'"_s,
                                   {{u"k"_s, code}});
    }

    db::Connection *conn = nullptr;
    app::ScriptEnvironment env;
    purchasing::ScriptOptions options;
};

// Checks the text of the script without running it, so the order and transfer numbers used here
// need no rows behind them.
TEST_F(PurchaseScriptTest, TheSaveScriptFollowsTheDocumentsKind)
{
    // uid marks a purchase that comes from a transfer, koneksi is the online flag (Y or T), and
    // present and absent list fragments the script must or must not contain.
    struct Case {
        const char *name;
        bool edit;
        QString uid;
        QString koneksi;
        QString noPO;
        QStringList present;
        QStringList absent;
    };
    // The transfer table lives in the shared database, so its name is qualified. Searching for
    // this form tells whether a script touches that database at all.
    const QString shared = u"`%1`.tr_mutasi_m"_s.arg(testsupport::sharedDatabaseName());
    // The shared table is updated just for the transfer that is online. The same UID with koneksi
    // T must leave it out, and so must a new purchase, an edit and a purchase from an order.
    const std::vector<Case> cases{
        {"new", false, {}, u"Y"_s, {}, {u"v 1.3.59: Transaksi Buat Pembelian, NoNota: SJ-"_s,
                                        u", NoBeli: 24000001, Nilai: 1.000,00, Supp: SPT1"_s},
         {shared, u"tr_pobeli_d"_s}},
        {"edit", true, {}, u"Y"_s, {}, {u": Transaksi Edit Pembelian, NoNota: "_s}, {shared}},
        {"from an order", false, {}, u"Y"_s, u"PO01"_s,
         {u"UPDATE tr_pobeli_d SET UpdatePO = IFNULL(UpdatePO,0) + 1 WHERE NoPO IN ('PO01');"_s,
          u"UPDATE tr_pobeli_m SET UpdatePO = IFNULL(UpdatePO,0) + 1 WHERE NoPO IN ('PO01');"_s},
         {shared}},
        {"from a transfer, online", false, u"U-1"_s, u"Y"_s, {},
         {shared + u" SET Status = 'Sudah Terima' WHERE UID = 'U-1';"_s}, {}},
        {"from a transfer, offline", false, u"U-1"_s, u"T"_s, {}, {}, {shared}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both options are assigned on every pass, so no case inherits them from the one before.
        options.editMode = c.edit;
        options.koneksiinternet = c.koneksi;
        Row h = header(u"24000001"_s);
        h[u"UID"_s] = c.uid;
        app::DocumentScript s(*conn, u"simpan_pembelian.sql"_s, env);
        purchasing::buildSave(s, h, numbered({line(1, u"BRT1"_s, 2, 1, 1000, c.noPO)}, u"24000001"_s), options);
        const QString text = s.lines().join(u'\n');
        // The fixed order of every save.
        const QStringList order{u"START TRANSACTION;"_s, u"CALL CekTglPosting("_s,
                                u"CALL StockBefore('Pembelian', '24000001');"_s,
                                u"CALL HutangBefore('Pembelian', '24000001');"_s, u"INSERT INTO tr_beli_m"_s,
                                u"INSERT INTO tr_beli_d"_s, u"UPDATE tr_beli_m a SET Nilai"_s,
                                u"CALL StockAfter('Pembelian', '24000001');"_s,
                                u"CALL HutangAfter('Pembelian', '24000001');"_s,
                                u"CALL SimpanJurnal_Pembelian('24000001');"_s,
                                u"UPDATE tr_approval SET ApprovalStatus = 'Denied'"_s, u"INSERT INTO userlog"_s};
        // Each search begins where the last hit was, which turns a list of contains checks into an
        // order check. A missing piece gives -1; std::max then leaves the position alone, so the
        // later pieces are still checked properly.
        qsizetype at = 0;
        for (const QString &piece : order) {
            const qsizetype found = text.indexOf(piece, at);
            EXPECT_GE(found, 0) << piece.toStdString();
            at = std::max(at, found);
        }
        for (const QString &p : c.present)
            EXPECT_TRUE(text.contains(p)) << p.toStdString();
        for (const QString &a : c.absent)
            EXPECT_FALSE(text.contains(a)) << a.toStdString();
    }
}

// A line delete chooses its journal routine as the save does: where the
// save writes no journal, neither does the line delete.
TEST_F(PurchaseScriptTest, ALineDeleteFollowsTheDivisionRule)
{
    struct Case {
        std::vector<app::ScriptEnvironment::Warehouse> divisions;
        QString journal; // empty: none
    };
    // Without divisions the plain routine is called. With divisions, GD1 has to be among them: gd1
    // matches despite its case and passes on the division name, while a list holding just GD7
    // yields no journal call.
    const std::vector<Case> cases{
        {{}, u"CALL SimpanJurnal_Pembelian('24000001');"_s},
        {{{u"gd1"_s, u"Divisi Satu"_s}}, u"CALL SimpanJurnal_Pembelian_Divisi('24000001', 'Divisi Satu');"_s},
        {{{u"GD7"_s, u"Divisi Tujuh"_s}}, {}},
    };
    Row stored = line(2, u"BRT1"_s, 3, 12, 1000);
    // The row is made by hand rather than loaded, so it needs the stored line number that stored()
    // would have supplied.
    stored[u"OldItemBeli"_s] = 2;
    for (const Case &c : cases) {
        env.divisions = c.divisions;
        app::DocumentScript s(*conn, u"simpan_pembelian.sql"_s, env);
        purchasing::buildLineDelete(s, header(u"24000001"_s), stored, {}, options);
        // Matches either journal routine by substring. Comparing the whole list then also catches
        // a second or unwanted call.
        QStringList journals = s.lines().filter(u"Jurnal"_s);
        EXPECT_EQ(journals, c.journal.isEmpty() ? QStringList() : QStringList{c.journal});
        // The stock and payable calls are expected in all three cases, including the one without a
        // journal.
        EXPECT_TRUE(s.lines().contains(u"CALL StockBefore('Pembelian', '24000001');"_s));
        EXPECT_TRUE(s.lines().contains(u"CALL HutangAfter('Pembelian', '24000001');"_s));
        EXPECT_TRUE(s.lines().contains(u"DELETE FROM tr_beli_d WHERE NoBeli = '24000001' AND ItemBeli = '2';"_s));
    }
}

TEST_F(PurchaseScriptTest, ASavedPurchaseMovesStockAndPayableAndALineDeleteKeepsTheLedger)
{
    conn->exec(u"INSERT INTO tr_pobeli_m (NoPO, KodeSupp) VALUES ('POT1', 'SPT1')"_s);
    conn->exec(u"INSERT INTO tr_pobeli_d (NoPO, ItemPO, KodeBrg, Jml) VALUES ('POT1', 1, 'BRT2', 5)"_s);
    // Keeps just the stock half as the starting figure, since earlier tests may have left stock
    // behind.
    const QString before1 = stock(u"BRT1"_s).section(u'|', 0, 0);
    // buatNoSql returns the text of a query; running it yields the next number. An empty result
    // stops the test, as everything after it looks rows up by that number.
    const QString number = testsupport::scalar(*conn, purchasing::buatNoSql(*conn, u"BT"_s, QDate::currentDate()));
    ASSERT_FALSE(number.isEmpty());
    save(header(number), numbered({line(1, u"BRT1"_s, 3, 12, 1000), line(2, u"BRT2"_s, 4, 1, 500, u"POT1"_s)}, number));

    // 3 x 12 x 1000 plus 4 x 1 x 500 is 38000; 10 percent PPN adds 3800, giving 41800. Sisa equals
    // the full amount.
    EXPECT_EQ(testsupport::scalar(*conn, u"SELECT CONCAT(ROUND(Nilai), '|', ROUND(PPNRps), '|', ROUND(Sisa)) FROM tr_beli_m "
                                         "WHERE NoBeli = :n"_s, {{u"n"_s, number}}),
              u"41800|3800|41800"_s);
    const double base1 = before1.toDouble();
    // 3 boxes of 12 add 36 base units. Both halves must reach the same figure, so the ledger has
    // to have matched the stock before the save as well.
    EXPECT_EQ(stock(u"BRT1"_s), u"%1|%1"_s.arg(base1 + 36));
    EXPECT_EQ(testsupport::scalar(*conn, u"SELECT UpdatePO FROM tr_pobeli_m WHERE NoPO = 'POT1'"_s), u"1"_s);
    const QString journals = u"SELECT COUNT(*) FROM tjurnal_m WHERE Nobukti_Rtl = :n"_s;
    EXPECT_EQ(testsupport::scalar(*conn, journals, {{u"n"_s, number}}), u"1"_s);

    // The stored line of 3 boxes of 12 goes: stock down by 36, ledger with it.
    std::vector<Row> lines = stored(number);
    // An assertion that stops the test, because the next steps index both rows.
    ASSERT_EQ(lines.size(), 2u);
    app::DocumentScript del(*conn, u"simpan_pembelian.sql"_s, env);
    Row h = header(number);
    // The builder takes the line to remove and, separately, the lines that remain. Here the BRT1
    // line goes and the BRT2 line from order POT1 stays.
    purchasing::buildLineDelete(del, h, lines[0], {lines[1]}, options);
    del.run();
    EXPECT_EQ(stock(u"BRT1"_s), u"%1|%1"_s.arg(base1));
    // What is left is 4 x 500 = 2000 plus 200 PPN.
    EXPECT_EQ(testsupport::scalar(*conn, u"SELECT CONCAT(ROUND(Nilai), '|', ROUND(Sisa)) FROM tr_beli_m WHERE NoBeli = :n"_s,
                                  {{u"n"_s, number}}),
              u"2200|2200"_s);
    // The removed line had no order, yet the counter rises, because the remaining line belongs to
    // POT1. UpdatePO counts changes and doesn't go down on a delete.
    EXPECT_EQ(testsupport::scalar(*conn, u"SELECT UpdatePO FROM tr_pobeli_m WHERE NoPO = 'POT1'"_s), u"2"_s);

    // The whole delete takes the rest back and raises the order again.
    const QString before2 = stock(u"BRT2"_s);
    app::DocumentScript all(*conn, u"simpan_pembelian.sql"_s, env);
    // The rows are read again here, so the script gets the one line still stored and not the list
    // loaded before the line delete.
    purchasing::buildDelete(all, h, stored(number), options);
    all.run();
    EXPECT_EQ(testsupport::scalar(*conn, u"SELECT COUNT(*) FROM tr_beli_d WHERE NoBeli = :n"_s, {{u"n"_s, number}}),
              u"0"_s);
    // before2 was taken after the line delete, while the 4 units of BRT2 were still in stock.
    const double s2 = before2.section(u'|', 0, 0).toDouble() - 4;
    EXPECT_EQ(stock(u"BRT2"_s), u"%1|%1"_s.arg(s2));
    EXPECT_EQ(testsupport::scalar(*conn, u"SELECT UpdatePO FROM tr_pobeli_m WHERE NoPO = 'POT1'"_s), u"3"_s);
    EXPECT_EQ(testsupport::scalar(*conn, journals, {{u"n"_s, number}}), u"0"_s);
    // One log entry for each script run: the save, the line delete and the whole delete. SetUp
    // emptied the table, so the count is exact.
    EXPECT_EQ(testsupport::scalar(*conn, u"SELECT COUNT(*) FROM userlog"_s), u"3"_s);
}

// A purchase of a closed period stays as it is whatever date the picker
// shows: an edit into an open period, a line delete and the whole delete are
// refused with the stored date's message.
TEST_F(PurchaseScriptTest, AClosedPeriodKeepsItsPurchaseWhateverDateThePickerShows)
{
    // The purchase and its journal are dated 2025, while SetUp provides accounts for the current
    // year.
    conn->exec(u"INSERT IGNORE INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK, Master_kode) "
               "VALUES (2025,'111001','Kas','True',1,'D',''), (2025,'113001','Persediaan','True',1,'D',''), "
               "(2025,'211000','Hutang Dagang','False',2,'K','')"_s);
    const QString number = u"BX0001"_s;
    Row h = header(number);
    h[u"TglBeli"_s] = h[u"TglJT"_s] = QDate(2025, 3, 5);
    options.pickerDate = QDate(2025, 3, 5);
    const std::vector<Row> lines = numbered({line(1, u"BRT1"_s, 3, 12, 1000), line(2, u"BRT2"_s, 4, 1, 500)}, number);
    save(h, lines);
    const QString savedStock = stock(u"BRT1"_s);
    // Closes everything up to 31 March. It has to follow the save, since a purchase dated 5 March
    // is refused once this row exists.
    conn->exec(u"INSERT INTO tm_posting (TglPosting, Aktif) VALUES ('2025-03-31', 'Ya')"_s);

    options.pickerDate = QDate(2025, 4, 2);
    options.editMode = true;
    // The moved header and the picker both show 2 April, an open date, while the table still holds
    // 5 March. A check of the incoming date alone would let all three operations through.
    Row moved = h;
    moved[u"TglBeli"_s] = options.pickerDate;
    // The lambdas capture by reference and run later, inside the loop, so each delete loads its
    // rows just before building its script.
    const struct {
        const char *name;
        std::function<void(app::DocumentScript &)> build;
    } cases[] = {
        {"moved out", [&](app::DocumentScript &s) { purchasing::buildSave(s, moved, lines, options); }},
        {"line deleted",
         [&](app::DocumentScript &s) {
             const std::vector<Row> rows = stored(number);
             purchasing::buildLineDelete(s, moved, rows[0], {rows[1]}, options);
         }},
        {"deleted", [&](app::DocumentScript &s) { purchasing::buildDelete(s, moved, stored(number), options); }},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        app::DocumentScript s(*conn, u"simpan_pembelian.sql"_s, env);
        k.build(s);
        EXPECT_EQ(testsupport::refusal([&] { s.run(); }), u"Tanggal 05-03-2025 berada dalam periode yang sudah"
                                                          " diposting (s/d 31-03-2025). Transaksi tidak dapat disimpan"
                                                          " atau dihapus."_s);
        // One string covers header date, line count and journal dates. A moved purchase would
        // change the first part, a lost line the second, and an extra journal would add a date to
        // the third.
        EXPECT_EQ(testsupport::scalar(*conn, u"SELECT CONCAT(DATE(TglBeli), '|', (SELECT COUNT(*) FROM tr_beli_d d"
                                             " WHERE d.NoBeli = m.NoBeli), '|', (SELECT GROUP_CONCAT(DATE(Tgl_validasi))"
                                             " FROM tjurnal_m WHERE Nobukti_Rtl = m.NoBeli)) FROM tr_beli_m m"
                                             " WHERE NoBeli = :n"_s,
                                      {{u"n"_s, number}}),
                  u"2025-03-05|2|2025-03-05"_s);
        EXPECT_EQ(stock(u"BRT1"_s), savedStock);
    }
}

// A line a purchase return points to is neither deleted nor is the purchase.
TEST_F(PurchaseScriptTest, AReturnedLineIsNotDeleted)
{
    const QString number = u"24990001"_s;
    save(header(number), numbered({line(1, u"BRT1"_s, 1, 1, 1000), line(2, u"BRT2"_s, 1, 1, 500)}, number));
    // The return points to item 2 of the purchase and leaves item 1 free.
    conn->exec(u"INSERT INTO tr_retbeli_d (NoRetB, ItemRetB, NoBeli, ItemBeli, KodeBrg, Jml) "
               "VALUES ('RB0001', 1, '24990001', 2, 'BRT2', 1)"_s);
    std::vector<Row> lines = stored(number);
    // line is an index into the loaded rows, so 1 stands for item 2. It isn't used when whole is
    // set.
    struct Case {
        const char *name;
        bool whole;
        int line;
        QString message; // empty: allowed
    };
    const std::vector<Case> cases{
        {"the returned line", false, 1,
         u"Item No 2 Pembelian 24990001 Sudah Diretur Pada Retur Pembelian No RB0001, Tidak Dapat Dihapus ..!"_s},
        {"the whole purchase", true, 0,
         u"Pembelian 24990001 Sudah Diretur Pada Retur Pembelian No RB0001, Tidak Dapat Dihapus ..!"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        app::DocumentScript s(*conn, u"simpan_pembelian.sql"_s, env);
        if (c.whole)
            purchasing::buildDelete(s, header(number), lines, options);
        else
            purchasing::buildLineDelete(s, header(number), lines[size_t(c.line)], {lines[0]}, options);
        try {
            s.run();
            // Reached when the script runs through without an error, which would mean the delete
            // was accepted.
            ADD_FAILURE() << "deleted";
        } catch (const db::Error &e) {
            EXPECT_EQ(e.message(), c.message);
        }
        // Both lines must still be there after each refusal, the one without a return included.
        EXPECT_EQ(testsupport::scalar(*conn, u"SELECT COUNT(*) FROM tr_beli_d WHERE NoBeli = :n"_s, {{u"n"_s, number}}),
                  u"2"_s);
    }
    // Renumbering keeps a returned line's number; the others go around it.
    struct Renumber {
        // Numbers in display order, with 0 for a line that hasn't been stored yet.
        std::vector<int> stored;
        QSet<int> kept;
        std::vector<int> expected;
    };
    // Kept numbers stay put and the other lines take the lowest free ones in order. With 2, 3, 0
    // and 2 kept, the first line stays 2, the second becomes 1 and the third 3.
    const std::vector<Renumber> renumbers{
        {{1, 2, 3}, {}, {1, 2, 3}},
        {{1, 3, 0}, {}, {1, 2, 3}},
        {{2, 3, 0}, {2}, {2, 1, 3}},
        {{3, 0, 0}, {3}, {3, 1, 2}},
        {{0, 4, 0}, {4}, {1, 4, 2}},
    };
    for (const Renumber &r : renumbers)
        EXPECT_EQ(purchasing::renumberLines(r.stored, r.kept), r.expected);
    EXPECT_EQ(purchasing::returnedLines(*conn, number), (std::map<int, QString>{{2, u"RB0001"_s}}));
}

TEST_F(PurchaseScriptTest, AnOrderArrivesWithItsRemainingQuantitiesAndPercentDiscounts)
{
    conn->exec(u"INSERT INTO tr_pobeli_m (NoPO, KodeSupp, PPN, Keterangan) VALUES ('POT2', 'SPT1', 11, 'Kirim cepat')"_s);
    // Three kinds of discount: a percentage, an amount in Rupiah and none. BRT2 appears on two
    // lines, so the item code can't tell which order line was received.
    conn->exec(u"INSERT INTO tr_pobeli_d (NoPO, ItemPO, KodeBrg, Jml, Satuan, Konv, Harga, TipeDisc, DiscPersen) VALUES "
               "('POT2', 1, 'BRT1', 10, 'SAK', 1, 900, 'Persen', 5), "
               "('POT2', 2, 'BRT2', 8, 'KG', 1, 400, 'Rupiah', 7), "
               "('POT2', 3, 'BRT2', 2, 'KG', 1, 400, NULL, 0)"_s);
    // Part of line 1 and all of line 3 received already.
    const QString number = u"24990002"_s;
    Row l1 = line(1, u"BRT1"_s, 4, 1, 900, u"POT2"_s);
    l1[u"ItemPO"_s] = 1;
    Row l3 = line(2, u"BRT2"_s, 2, 1, 400, u"POT2"_s);
    l3[u"ItemPO"_s] = 3;
    save(header(number), numbered({l1, l3}, number));

    const auto order = purchasing::loadOrder(*conn, u"POT2"_s);
    ASSERT_TRUE(order.has_value());
    EXPECT_EQ(order->PPN, 11);
    EXPECT_EQ(order->Keterangan, u"Kirim cepat"_s);
    ASSERT_EQ(order->lines.size(), 3u);
    struct Expect {
        int ItemPO;
        double Jml;
        double Disc;
    };
    const std::vector<Expect> expected{{1, 6, 5}, {2, 8, 0}, {3, 0, 0}};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(order->lines[i].ItemPO, expected[i].ItemPO);
        EXPECT_EQ(order->lines[i].Jml, expected[i].Jml);
        EXPECT_EQ(order->lines[i].Disc, expected[i].Disc);
    }
    EXPECT_FALSE(purchasing::loadOrder(*conn, u"NOPE"_s).has_value());
}

TEST_F(PurchaseScriptTest, AnOrderLineWithoutAFactorArrivesInItsBaseUnitAndNothingOverReceivedIsLeft)
{
    conn->exec(u"INSERT INTO tr_pobeli_m (NoPO, KodeSupp, PPN) VALUES ('POT3', 'SPT1', 0)"_s);
    conn->exec(u"INSERT INTO tr_pobeli_d (NoPO, ItemPO, KodeBrg, Jml, Satuan, Konv, Harga, TipeDisc, DiscPersen) VALUES "
               "('POT3', 1, 'BRT2', 3, 'KG', NULL, 400, 'persen', 5)"_s);
    // More received than ordered.
    const QString number = u"24990003"_s;
    // Receives 5 against an order of 3. The remainder would be -2, and loadOrder must report 0.
    Row l = line(1, u"BRT2"_s, 5, 1, 400, u"POT3"_s);
    l[u"ItemPO"_s] = 1;
    save(header(number), numbered({l}, number));

    const auto order = purchasing::loadOrder(*conn, u"POT3"_s);
    ASSERT_TRUE(order.has_value());
    ASSERT_EQ(order->lines.size(), 1u);
    // The order line stores NULL as its factor, which is read as 1.
    EXPECT_EQ(order->lines[0].Konv, 1);
    EXPECT_EQ(order->lines[0].Jml, 0);
    EXPECT_EQ(order->lines[0].Disc, 0); // a discount type of another spelling is no percent
    EXPECT_EQ(order->lines[0].Satuan, u"KG"_s);
    EXPECT_EQ(order->lines[0].Harga, db::Currency::fromInteger(400));
}

TEST_F(PurchaseScriptTest, TheEditGateAndTheArithmetic)
{
    using purchasing::EditGate;
    struct Gate {
        QString lineGd, pcGd;
        int payments;
        QString status;
        EditGate expected;
    };
    // The checks rank warehouse, then payments, then approval status. The rows for the first two
    // carry Approved, which shows that an approval doesn't override either of them.
    const std::vector<Gate> gates{
        {u"GD1"_s, u"GD2"_s, 0, u"Approved"_s, EditGate::OtherWarehouse},
        {u"gd1"_s, u"GD1"_s, 0, u"Approved"_s, EditGate::OtherWarehouse}, // exact comparison
        {u"GD1"_s, u"GD1"_s, 1, u"Approved"_s, EditGate::HasPayments},
        {u"GD1"_s, u"GD1"_s, 0, u"Approved"_s, EditGate::Approved},
        {u"GD1"_s, u"GD1"_s, 0, u"Pending"_s, EditGate::AskApproval},
        {u"GD1"_s, u"GD1"_s, 0, u"Denied"_s, EditGate::AskApproval},
        {u"GD1"_s, u"GD1"_s, 0, {}, EditGate::AskApproval},
    };
    for (const Gate &g : gates)
        EXPECT_EQ(purchasing::editGate(g.lineGd, g.pcGd, g.payments, g.status), g.expected)
            << g.lineGd.toStdString() << g.payments << g.status.toStdString();

    // A request is raised once a day; a decided one shows as today's status.
    EXPECT_TRUE(purchasing::raiseEditRequest(*conn, u"24000009"_s, u"kasir"_s));
    EXPECT_FALSE(purchasing::raiseEditRequest(*conn, u"24000009"_s, u"kasir"_s));
    EXPECT_EQ(purchasing::todaysApproval(*conn, u"24000009"_s), u"Pending"_s);
    // Needs no WHERE clause: SetUp emptied the table, and the request raised above is its sole
    // row.
    conn->exec(u"UPDATE tr_approval SET ApprovalStatus = 'Approved'"_s);
    EXPECT_EQ(purchasing::todaysApproval(*conn, u"24000009"_s), u"Approved"_s);
    EXPECT_EQ(purchasing::todaysApproval(*conn, QString()), QString());

    struct Total {
        double Jml, Konv;
        qint64 Harga;
        double Disc;
        qint64 expected; // in units
    };
    // 3 x 12 x 1000 gives 36000. 2 x 1 x 1500 is 3000, less 10 percent 2700. A quantity of 0 gives
    // 0.
    const std::vector<Total> totals{{3, 12, 1000, 0, 36000}, {2, 1, 1500, 10, 2700}, {0, 1, 900, 0, 0}};
    for (const Total &t : totals)
        EXPECT_EQ(purchasing::lineTotal(t.Jml, t.Konv, db::Currency::fromInteger(t.Harga), t.Disc),
                  db::Currency::fromInteger(t.expected));
    // 1000 - 100 + 50 makes 950, so the tax is taken after the discount and the extra cost: 95,
    // for a total of 1045.
    const auto h = purchasing::headerTotals(db::Currency::fromInteger(1000), db::Currency::fromInteger(100),
                                            db::Currency::fromInteger(50), 10);
    EXPECT_EQ(h.PPNRps, db::Currency::fromInteger(95));
    EXPECT_EQ(h.Nilai, db::Currency::fromInteger(1045));

    const auto units = purchasing::itemUnits(*conn, u"BRT1"_s);
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[1].Satuan, u"DUS"_s);
    EXPECT_EQ(units[1].Konversi, 12);
    // Read from the table instead of assuming the seeded 1000, because INSERT IGNORE keeps an
    // existing row with whatever average it holds.
    const db::Currency avg = db::values::toCurrency(testsupport::scalar(*conn, u"SELECT HargaAvg FROM tm_barang WHERE KodeBrg = 'BRT1'"_s));
    // The average is held per base unit, so a box of 12 costs twelve times as much.
    EXPECT_EQ(units[1].HargaAvg, avg * 12.0);
}

} // namespace
