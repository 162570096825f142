// The consolidation: the mapping's rules and its form, the groups, and the
// consolidated statements of two companies with different charts.
//
// The first company is the statements fixture (it maps to itself: the
// standard chart is its own chart, but "120" is "Harta Tetap" there). The
// second keeps a chart of its own: cash 500 against payables 500 at the
// start of the year and a sale of 200 in cash on 15 March 2026, mapped by
// its main accounts (111 to 110, 211 to 210, 411 to 410). At the end of
// 2026 the group has assets of 3.050 + 700, a result of 300 + 200.

#include "StatementFixture.h"

#include "platform/db/Error.h"
#include "platform/report/Output.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "statements/Consolidation.h"
#include "statements/ConsolidationForms.h"

#include <QComboBox>
#include <QCheckBox>
#include <QTableView>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;

namespace {

using namespace statements;
using statementstest::StatementTest;

// The mapping rules as plain functions, fed with lists made here, so they need neither a database
// nor a form.
TEST(ConsolidationRules, ScopeAndTheStandardAccountOfEachCompanyAccount)
{
    // Length alone does not decide. The codes of one and three characters here are in and the one
    // of four is out, but among six-character codes 610001 and 321001 are in while 110001 and
    // 320001 are out.
    const struct {
        const char *kode;
        bool in;
    } scope[] = {{"110", true}, {"110001", false}, {"610001", true}, {"6", true}, {"321001", true},
                 {"320001", false}, {"1100", false}};
    for (const auto &c : scope)
        EXPECT_EQ(inConsolidationScope(QString::fromLatin1(c.kode)), c.in) << c.kode;

    // The capitals and the trailing blank are there on purpose: "KAS DAN BANK " must still match
    // the company's "Kas dan Bank".
    const std::vector<Account> standard{{u"110"_s, u"KAS DAN BANK "_s}, {u"120"_s, u"Aktiva Tetap"_s},
                                        {u"130"_s, u"Persediaan Barang Dagang"_s}};
    // Each row holds the company's code, the standard code and the standard name. The row for 110
    // points to 130, so the first case would show 130 if stored rows were looked at before the
    // match by code and name.
    const std::vector<MappingRow> rows{{u"110"_s, u"130"_s, u"Persediaan Barang Dagang"_s},
                                       {u"121"_s, u"130"_s, u"Persediaan Barang Dagang"_s}};
    struct Case {
        const char *name;
        Account company;
        QString shown;
        QString code;
    };
    // In the first case the text shown carries the company's spelling of the name, not the
    // capitals of the standard chart. Case two shows that an equal code is not enough: 120 is
    // "Aktiva Tetap" in one list and "Gedung" in the other, so the line stays empty for the user
    // to fill.
    const Case cases[] = {
        {"same code and name (as the server compares) beats a stored row", {u"110"_s, u"Kas dan Bank"_s},
         u"110 Kas dan Bank"_s, u"110"_s},
        {"same code under another name, no row", {u"120"_s, u"Gedung"_s}, {}, {}},
        {"a stored row, the standard name whole", {u"121"_s, u"Gudang"_s}, u"130 Persediaan Barang Dagang"_s, u"130"_s},
        {"neither", {u"140"_s, u"Lain"_s}, {}, {}},
    };
    for (const Case &c : cases) {
        // One account at a time gives exactly one line, and the assertion keeps the reads of
        // lines[0] below within the list.
        const std::vector<MappingLine> lines = deriveMapping({c.company}, standard, rows);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].perkiraanStd, c.shown) << c.name;
        EXPECT_EQ(lines[0].kodePerkStd, c.code) << c.name;
    }

    // What a save writes: every line that shows a standard account (its
    // name whole), a line the user cleared as a removal, an untouched empty
    // line not at all.
    const std::vector<MappingLine> lines{{u"110"_s, u"Kas"_s, u"110 Kas dan Bank"_s, u"110"_s},
                                         {u"120"_s, u"Gedung"_s, {}, {}},
                                         {u"121"_s, u"Gudang"_s, {}, {}},
                                         {u"6"_s, u"Beban"_s, u"130 Persediaan Barang Dagang"_s, {}}};
    // The second list holds, line for line, the texts shown before the user's edits. Four lines
    // give three changes: 110 is written although its text is the same as before, 120 was empty
    // and stays so, 121 lost its text and becomes a removal, and 6 gained one.
    const std::vector<MappingChange> changes =
        mappingChanges(lines, {u"110 Kas dan Bank"_s, QString(), u"130 Persediaan Barang Dagang"_s, QString()});
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].std, u"110"_s);
    EXPECT_EQ(changes[0].stdName, u"Kas dan Bank"_s);
    EXPECT_EQ(changes[1].kode, u"121"_s);
    // An empty standard code is what marks a change as a removal.
    EXPECT_TRUE(changes[1].std.isEmpty());
    // The line for 6 came in without a standard code of its own, so 130 can only have been read
    // from the front of the shown text; the rest of that text, blanks included, is the name.
    EXPECT_EQ(changes[2].std, u"130"_s);
    EXPECT_EQ(changes[2].stdName, u"Persediaan Barang Dagang"_s);
}

// Pins the table of groups, including its order: a later test picks groups in the form by their
// index here. A group with a heading database takes the company's name and address from there.
TEST(ConsolidationRules, EachGroupHasItsRoutinesAndHeadingDatabase)
{
    const struct {
        QString entry, routine, period, heading;
    } cases[] = {
        {u"Semua"_s, u"ProsesNeracaAll"_s, u"ProsesNeracaAllPeriode"_s, {}},
        {u"SemuaTanpaDrevanholt"_s, u"ProsesNeracaAllTanpaDrevanholt"_s, u"ProsesNeracaAllPeriodeTanpaDrevanholt"_s, {}},
        {u"Larvoseta"_s, u"ProsesNeracaLarvoseta"_s, u"ProsesNeracaLarvosetaPeriode"_s, {}},
        {u"LarvosetaTanpaDrevanholt"_s, u"ProsesNeracaLarvosetaTanpaDrevanholt"_s,
         u"ProsesNeracaLarvosetaPeriodeTanpaDrevanholt"_s, {}},
        {u"Ventok"_s, u"ProsesNeracaVentok"_s, u"ProsesNeracaVentokPeriode"_s, u"dbvesko"_s},
        {u"Orvado"_s, u"ProsesNeracaOrvado"_s, u"ProsesNeracaOrvadoPeriode"_s, {}},
    };
    // Must hold before the loop, which reads both lists by the same index.
    ASSERT_EQ(consolidationGroups().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const ConsolidationGroup &g = consolidationGroups()[i];
        EXPECT_EQ(g.entry, cases[i].entry);
        EXPECT_EQ(g.routine, cases[i].routine);
        EXPECT_EQ(g.periodRoutine, cases[i].period);
        EXPECT_EQ(g.headingDatabase, cases[i].heading);
        // Compares addresses, not contents: the lookup has to return the entry of the one shared
        // list, so that list must not be rebuilt or copied between calls.
        EXPECT_EQ(consolidationGroup(cases[i].entry), &g);
    }
    EXPECT_EQ(consolidationGroup(u"semua"_s), nullptr); // compared exactly
    EXPECT_EQ(consolidationGroup(QString()), nullptr);
}

// The texts of an element on every band of a kind, page by page.
QStringList printed(const report::OutputJob &job, report::BandKind kind, const QString &element)
{
    // One entry for each band, so comparing with a list of one text also proves that the band was
    // printed just once.
    QStringList out;
    for (const report::Page &page : job.document.pages)
        for (const report::PlacedBand *band : page.bandsOf(kind))
            out << band->text(element);
    return out;
}

// Sets up a group of two companies and the database with the standard chart. The fixture's branch
// is the first company, the second gets a database of its own, and both are listed as members of
// 'All'. Tests change these data freely, since prepareBranch() writes them anew.
class ConsolidationTest : public StatementTest {
protected:
    void prepareBranch() override
    {
        // The base class has to fill the first company before anything else here, because the
        // standard chart is copied from its accounts below.
        StatementTest::prepareBranch();
        me = value(u"SELECT DATABASE()"_s);
        kons = value(u"SELECT NamaDatabase FROM tb_basisdata WHERE Peran = 'konsolidasi'"_s);
        // Being static, the second database is created once and then shared by the tests of this
        // run. Whatever an earlier test left in it is still there, which is why the statements
        // below delete before they insert.
        static const QString second = testsupport::createBranchDatabase(u"kons2"_s);
        other = second;
        const QString shared = testsupport::sharedDatabase();
        // The second company's tables have the same names as the first's, so they are filled over
        // a connection of their own.
        db::Connection b(testsupport::paramsFor(other));
        // In tm_setupall a mapping row keeps the standard code in SubGroups, the company's code in
        // NilaiChar and the standard name in KetNilai. Only the main accounts are mapped, so
        // 111001 and the other six-digit accounts reach the standard chart through their parents:
        // the 500 of opening cash and the sale of 200 arrive as 700 on 110.
        b.exec(u"DELETE FROM tjurnal_d; DELETE FROM tjurnal_m; DELETE FROM mperkiraan WHERE Tahun = 2026;"
               u"DELETE FROM tm_setupall WHERE Groups = 'MappingPerkiraan';"
               u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Saldo_awal, Neraca, DK, Sub) VALUES"
               u" (2026, '100', 'HARTA', 0, 0, 'D', ''), (2026, '111', 'Kas Besar', 0, 1, 'D', ''),"
               u" (2026, '111001', 'Kas Pusat', 500, 2, 'D', ''), (2026, '200', 'UTANG', 0, 0, 'K', ''),"
               u" (2026, '211', 'Utang Usaha', 0, 1, 'K', ''), (2026, '211001', 'Utang Pemasok', 500, 2, 'K', ''),"
               u" (2026, '400', 'PENJUALAN', 0, 0, 'K', ''), (2026, '411', 'Pendapatan Usaha', 0, 1, 'K', ''),"
               u" (2026, '411001', 'Penjualan Grosir', 0, 2, 'K', '');"
               u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar, KetNilai) VALUES"
               u" ('MappingPerkiraan', '110', '111', 'Kas dan Bank'), ('MappingPerkiraan', '210', '211', 'Hutang'),"
               u" ('MappingPerkiraan', '410', '411', 'Penjualan');"
               u"INSERT INTO tjurnal_m (Tanggal, No_bukti, Keterangan, Status_Val, Pst, Jns_jurnal, Tgl_validasi)"
               u" VALUES ('2026-03-15', 'K1', 'uji', '1', 0, 'JU', '2026-03-15');"
               u"INSERT INTO tjurnal_d (Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, Kredit, Divisi, Jns_jurnal)"
               u" VALUES (2026, '2026-03-15', 'K1', 1, '111001', 200, 0, '', 'JU'),"
               u" (2026, '2026-03-15', 'K1', 2, '411001', 0, 200, '', 'JU')"_s);
        // The first company starts without mapping rows. Renaming 120 in the copied chart gives
        // one account whose code matches and whose name does not. The second group listed here has
        // the first company as its only member, so its totals leave out the second company's 700.
        // INSERT IGNORE lets the shared list of branches keep rows it already has.
        branch->exec(u"DELETE FROM tm_setupall WHERE Groups = 'MappingPerkiraan';"
                     u"DELETE FROM `%1`.mperkiraan; DELETE FROM `%1`.tm_grup_konsolidasi; DELETE FROM `%1`.mKonfigurasi;"
                     u"INSERT INTO `%1`.mperkiraan (Tahun, Kode_perk, Nama_perk, Neraca, DK, Sub)"
                     u" SELECT Tahun, Kode_perk, IF(Kode_perk = '120', 'Harta Tetap', Nama_perk), Neraca, DK, Sub"
                     u" FROM mperkiraan WHERE Tahun = 2026;"
                     u"INSERT INTO `%1`.mKonfigurasi (idKonfigurasi, NmNeraca, AlamatKantor, KotaTdTgn, Telepon, JbtNeraca)"
                     u" VALUES (1, 'PT INDUK GRUP', 'Jl. Induk 1', 'Jakarta', '021-555', 'Direktur Utama');"
                     u"INSERT INTO `%1`.tm_grup_konsolidasi (Grup, DatabaseName) VALUES ('All', '%2'), ('All', '%3'),"
                     u" ('Ventok', '%2');"
                     u"INSERT IGNORE INTO `%4`.tm_cabang (Cabang, DatabaseName) VALUES ('%2', '%2'), ('%3', '%3')"_s
                         .arg(kons, me, other, shared));
    }

    // The database names of the first company, the consolidation and the second company, in that
    // order.
    QString me, kons, other;
    // Collects each print of a test in turn. It is not cleared between prints in this file, so the
    // job counts below add up from one print to the next.
    report::OutputRecorder recorder;
};

// Finds the line by the code shown in the first column and returns the cell in the wanted column,
// or an invalid index when no line has that code. Callers look the cell up again after each save
// instead of keeping the index.
QModelIndex rowOf(ui::DbGrid *grid, const QString &kode, int column)
{
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (grid->model()->index(r, 0).data().toString() == kode)
            return grid->model()->index(r, column);
    return {};
}

TEST_F(ConsolidationTest, TheMappingFormListsTheYearsAccountsInScopeAndSavesPicksAndRemovals)
{
    // Comes before the form is opened, because the form takes its year from the current date.
    setToday(QDate(2026, 6, 1));
    auto &form = open<TfMasterPerkiraanKonsolidasi>();
    EXPECT_EQ(form.year, 2026);
    EXPECT_FALSE(rowOf(form.gridMaster, u"110001"_s, 0).isValid()); // six characters beginning with "1"
    // No mapping row is stored for 610001; the standard account is offered because code and name
    // are the same in both charts.
    EXPECT_EQ(rowOf(form.gridMaster, u"610001"_s, 2).data().toString(), u"610001 Gaji"_s);
    EXPECT_EQ(rowOf(form.gridMaster, u"120"_s, 2).data().toString(), QString()); // another name there

    // A standard account picked for "120", then saved: every shown line is written.
    QAbstractItemModel *model = form.gridMaster->model();
    const QModelIndex cell = rowOf(form.gridMaster, u"120"_s, 2);
    // The cell takes the whole text, code, blank and name, just as it is shown for a mapped
    // account.
    ASSERT_TRUE(model->setData(cell, u"120 Harta Tetap"_s));
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), QStringList{u"Proses simpan sukses!"_s});
    EXPECT_EQ(value(u"SELECT CONCAT(SubGroups, '|', KetNilai) FROM tm_setupall WHERE Groups = 'MappingPerkiraan'"
                    " AND NilaiChar = '120'"_s),
              u"120|Harta Tetap"_s);
    // Nobody touched 410. Its line showed a standard account through the match by code and name,
    // and the save turns that into a stored row.
    EXPECT_EQ(value(u"SELECT CONCAT(SubGroups, '|', KetNilai) FROM tm_setupall WHERE Groups = 'MappingPerkiraan'"
                    " AND NilaiChar = '410'"_s),
              u"410|Penjualan"_s);
    // The save must leave a single row for an account, not one more beside it.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_setupall WHERE Groups = 'MappingPerkiraan' AND NilaiChar = '120'"_s), u"1"_s);

    // Cleared with Delete and saved: the mapping row goes.
    clearMessages();
    // The key goes to the widget with the focus and acts on the current cell, so both have to be
    // set before Delete is pressed.
    form.gridMaster->view()->setFocus();
    form.gridMaster->view()->setCurrentIndex(rowOf(form.gridMaster, u"120"_s, 2));
    press(Qt::Key_Delete);
    EXPECT_EQ(rowOf(form.gridMaster, u"120"_s, 2).data().toString(), QString());
    press(Qt::Key_F9);
    // A line emptied by the user removes its stored row; merely skipping the empty line would
    // leave the old mapping in force.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_setupall WHERE Groups = 'MappingPerkiraan' AND NilaiChar = '120'"_s), u"0"_s);
    EXPECT_EQ(form.QPerkiraan.field(u"Kode_perk"_s).asString(), u"120"_s); // still on its line

    // The standard account gone from the standard chart before the save:
    // refused by name, nothing written.
    clearMessages();
    ASSERT_TRUE(model->setData(rowOf(form.gridMaster, u"120"_s, 2), u"120 Harta Tetap"_s));
    // Done behind the open form, which still offers 120 as a choice. The save therefore has to
    // check against the chart as it is in the database at that moment.
    branch->exec(u"DELETE FROM `%1`.mperkiraan WHERE Kode_perk = '120'"_s.arg(kons));
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(),
              QStringList{u"Perkiraan standar 120 untuk perkiraan 120 tidak ada di perkiraan standar tahun 2026 ..!"_s});
    // The row was removed by the save before, so a count of zero shows that the refused save put
    // nothing back.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_setupall WHERE Groups = 'MappingPerkiraan' AND NilaiChar = '120'"_s), u"0"_s);
}

// Prints the three consolidated statements one after another: the balance sheet, the profit and
// loss statement and the one for a period. The recorder keeps them all, hence the counts 1, 3 and
// 4; the second job is the sheet that does not balance.
TEST_F(ConsolidationTest, TheConsolidatedStatementsAddTheCompaniesThroughTheMapping)
{
    auto &sheet = open<TFPrintNeracaKonsolidasi>();
    sheet.dtAwal->setValue(QDate(2026, 12, 31));
    sheet.dbLevel->setCurrentText(u"Semua"_s);
    press(Qt::Key_F8);
    ASSERT_EQ(recorder.jobs().size(), 1u) << messageTexts().join(u'|').toStdString();
    const report::OutputJob &job = recorder.jobs().back();
    // The first company brings 3.050 and the second 700, its opening cash of 500 and the sale of
    // 200. Against them stand the capital, the payables and the results of both.
    EXPECT_EQ(printed(job, report::BandKind::Summary, u"TotalA"_s), QStringList{u"3.750,00"_s});
    EXPECT_EQ(printed(job, report::BandKind::Summary, u"TotalP"_s), QStringList{u"3.750,00"_s});
    // The heading comes from the company row in the consolidation database, not from the first
    // company, where the form is opened.
    EXPECT_EQ(printed(job, report::BandKind::Title, u"NamaPerusahaan"_s), QStringList{u"PT INDUK GRUP"_s});
    EXPECT_EQ(printed(job, report::BandKind::Title, u"AlamatPerusahaan"_s), QStringList{u"Jl. Induk 1"_s});
    EXPECT_EQ(printed(job, report::BandKind::Title, u"KotaPerusahaan"_s), QStringList{u"Jakarta"_s});
    EXPECT_EQ(printed(job, report::BandKind::Summary, u"KotaTdtgn"_s), QStringList{u"Jakarta, 31 Desember 2026"_s});
    // The credit-side asset is shown negated and lowers the total: 2.000 less 300.
    EXPECT_EQ(sessionValue(u"SELECT jumlah FROM LapNeracaA WHERE Kode_perk = '120'"_s), u"1.700,00"_s);
    // 700 of this is the second company's account 111, which its mapping row sends to 110; the
    // other 1.350 is the first company's. Together with the 1.700 of 120 it makes up the 3.750.
    EXPECT_EQ(sessionValue(u"SELECT jumlah FROM LapNeracaA WHERE Kode_perk = '110'"_s), u"2.050,00"_s);
    EXPECT_TRUE(messages().isEmpty()) << messageTexts().join(u'|').toStdString();

    // Totals that differ are shown as they are, with the warning.
    branch->exec(u"UPDATE mperkiraan SET Saldo_awal = 2000.01 WHERE Tahun = 2026 AND Kode_perk = '310001'"_s);
    press(Qt::Key_F8);
    EXPECT_EQ(messageTexts(), QStringList{u"Neraca Tidak Balance ..!"_s});
    EXPECT_EQ(printed(recorder.jobs().back(), report::BandKind::Summary, u"TotalP"_s), QStringList{u"3.750,01"_s});
    sheet.closeForm();
    settle();

    clearMessages();
    auto &profit = open<TFPrintRinRugiLabaKonsolidasi>();
    profit.dtAwal->setValue(QDate(2026, 12, 31));
    profit.dbLevel->setCurrentText(u"Semua"_s);
    press(Qt::Key_F8);
    ASSERT_EQ(recorder.jobs().size(), 3u) << messageTexts().join(u'|').toStdString();
    // The results of the two companies added, 300 and 200.
    EXPECT_EQ(printed(recorder.jobs().back(), report::BandKind::Summary, u"vShu"_s), QStringList{u"500,00"_s});
    EXPECT_EQ(printed(recorder.jobs().back(), report::BandKind::PageHeader, u"NamaPerusahaan"_s).first(),
              u"PT INDUK GRUP"_s);
    EXPECT_EQ(printed(recorder.jobs().back(), report::BandKind::PageHeader, u"TeleponPerusahaan"_s).first(),
              u"021-555"_s);
    // The export holds the consolidated lines just built.
    EXPECT_EQ(sessionValue(u"SELECT tot_jumlah FROM LapRincianRugiLaba WHERE Jenis = ' PENDAPATAN' AND Row_id = 999"_s),
              u"1.200,00"_s);
    profit.closeForm();
    settle();

    // A period over the turn of a year: told, and laid out on the last day's year.
    auto &period = open<TFPrintRinRugiLabaBulananKonsolidasi>();
    period.dtAwal->setValue(QDate(2025, 12, 1));
    period.dtAkhir->setValue(QDate(2026, 3, 31));
    period.dbLevel->setCurrentText(u"Semua"_s);
    period.dbsaldo->setChecked(true);
    press(Qt::Key_F8);
    ASSERT_EQ(recorder.jobs().size(), 4u) << messageTexts().join(u'|').toStdString();
    // Only the last message is compared, since this is the notice that goes with the print.
    EXPECT_EQ(messageTexts().last(),
              u"Periode 01-12-2025 s/d 31-03-2026 melewati akhir tahun: rugi laba disusun dengan perkiraan tahun 2026 ..!"_s);
    EXPECT_EQ(printed(recorder.jobs().back(), report::BandKind::Summary, u"vShu"_s), QStringList{u"600,00"_s});
    // No lines may be built for the year in which the period starts; the chart of 2026 serves the
    // whole period.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM mperkiraan_konsolidasi WHERE Tahun = 2025"_s), u"0"_s);
}

TEST_F(ConsolidationTest, AMemberCompanySavesWhileTheGroupIsGathered)
{
    // Just before the consolidation commits, a save in a member company
    // touches the journal lines it has read: it must not wait for the
    // consolidation's transaction.
    db::Connection member(testsupport::paramsFor(other));
    // The hook runs inside the consolidation's commit, which cannot go on until the hook returns.
    // A save waiting for a lock of that transaction would thus wait for itself, and the short
    // limit turns the wait into an error after one second.
    member.exec(u"SET SESSION innodb_lock_wait_timeout = 1"_s);
    // Starts with a text so that a hook that was never called fails the test too; only a save that
    // went through empties it.
    QString saveError = u"not run"_s;
    dm().dbMydac.setBeforeCommitHook([&] {
        try {
            member.exec(u"UPDATE tjurnal_d SET Debet = Debet + 1 WHERE No_bukti = 'K1' AND Row_id = 1"_s);
            saveError.clear();
        } catch (const db::Error &e) {
            saveError = e.message();
        }
    });
    auto &sheet = open<TFPrintNeracaKonsolidasi>();
    sheet.dtAwal->setValue(QDate(2026, 12, 31));
    sheet.dbLevel->setCurrentText(u"Semua"_s);
    press(Qt::Key_F8);
    // The hook refers to local variables of this test, so it must be gone before they are, or a
    // later commit would call into dead objects.
    dm().dbMydac.setBeforeCommitHook({});
    EXPECT_EQ(saveError, QString());
    ASSERT_EQ(recorder.jobs().size(), 1u) << messageTexts().join(u'|').toStdString();
    // The save added 1 to the second company's cash, yet the total stays at 3.750: the figures had
    // been read before it.
    EXPECT_EQ(printed(recorder.jobs().back(), report::BandKind::Summary, u"TotalA"_s), QStringList{u"3.750,00"_s});
}

// Mappings of different lengths in one branch of the chart: a sub-account's
// own row beats its main account's, a sub-account without a row takes its
// main account's, one under an unmapped main account with a row of its own
// counts, and one with neither is left out.
TEST_F(ConsolidationTest, TheLongestMappingOfAnAccountOrItsParentsCounts)
{
    auto &profit = open<TFPrintRinRugiLabaKonsolidasi>();
    profit.dtAwal->setValue(QDate(2026, 12, 31));
    profit.dbLevel->setCurrentText(u"Semua"_s);
    // The class 600 and two main accounts below it, so that a wrong mapping shows in the parts and
    // an amount left out shows in the sum.
    const QStringList standard{u"600"_s, u"610"_s, u"620"_s};
    const auto saldo = [&] {
        press(Qt::Key_F8);
        std::map<QString, double> out;
        for (const QString &kode : standard)
            out[kode] = sessionValue(u"SELECT Saldo FROM mperkiraan_konsolidasi WHERE Tahun = 2026 AND Kode_perk = '%1'"_s
                                         .arg(kode))
                            .toDouble();
        return out;
    };
    // Taken before the second company has any expenses. Comparing differences keeps the first
    // company's own expenses out of the expected figures.
    const std::map<QString, double> before = saldo();

    db::Connection b(testsupport::paramsFor(other));
    // The four expenses cover the four cases: 611001 has no row but its parent 611 has one, 611002
    // has a row that differs from its parent's, 612001 has a row under the unmapped 612, and
    // 612002 has neither. The cash line of 96 balances the journal.
    b.exec(u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Saldo_awal, Neraca, DK, Sub) VALUES"
           u" (2026, '600', 'BIAYA', 0, 0, 'D', ''), (2026, '611', 'Beban Kantor', 0, 1, 'D', ''),"
           u" (2026, '611001', 'Listrik', 0, 2, 'D', ''), (2026, '611002', 'Sewa Gudang', 0, 2, 'D', ''),"
           u" (2026, '612', 'Beban Lain', 0, 1, 'D', ''), (2026, '612001', 'Pajak Daerah', 0, 2, 'D', ''),"
           u" (2026, '612002', 'Sumbangan', 0, 2, 'D', '');"
           u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar, KetNilai) VALUES"
           u" ('MappingPerkiraan', '610', '611', 'Beban Umum'), ('MappingPerkiraan', '620', '611002', 'Pajak'),"
           u" ('MappingPerkiraan', '620', '612001', 'Pajak');"
           u"INSERT INTO tjurnal_m (Tanggal, No_bukti, Keterangan, Status_Val, Pst, Jns_jurnal, Tgl_validasi)"
           u" VALUES ('2026-04-01', 'K2', 'uji', '1', 0, 'JU', '2026-04-01');"
           u"INSERT INTO tjurnal_d (Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, Kredit, Divisi, Jns_jurnal)"
           u" VALUES (2026, '2026-04-01', 'K2', 1, '611001', 50, 0, '', 'JU'),"
           u" (2026, '2026-04-01', 'K2', 2, '611002', 30, 0, '', 'JU'),"
           u" (2026, '2026-04-01', 'K2', 3, '612001', 7, 0, '', 'JU'),"
           u" (2026, '2026-04-01', 'K2', 4, '612002', 9, 0, '', 'JU'),"
           u" (2026, '2026-04-01', 'K2', 5, '111001', 0, 96, '', 'JU')"_s);
    const std::map<QString, double> after = saldo();
    EXPECT_TRUE(messages().isEmpty()) << messageTexts().join(u'|').toStdString();
    // 610 receives the 50 of 611001 through 611. 620 receives the 30 of 611002 and the 7 of
    // 612001, 37 in all. The 9 of 612002 has no way into the standard chart, so 600 grows by 50 +
    // 37 = 87 and not by 96.
    const std::map<QString, double> added{{u"600"_s, 87}, {u"610"_s, 50}, {u"620"_s, 37}};
    for (const QString &kode : standard)
        EXPECT_EQ(after.at(kode) - before.at(kode), added.at(kode)) << kode.toStdString();
}

TEST_F(ConsolidationTest, BadInputIsNamedAndNothingIsPrintedFromStaleRows)
{
    // A good print comes first, so that the form and the session tables hold rows which a refused
    // run could print by mistake.
    auto &sheet = open<TFPrintNeracaKonsolidasi>();
    sheet.dtAwal->setValue(QDate(2026, 12, 31));
    sheet.dbLevel->setCurrentText(u"Semua"_s);
    press(Qt::Key_F8);
    ASSERT_EQ(recorder.jobs().size(), 1u) << messageTexts().join(u'|').toStdString();

    // Compared again after the cases: the accounts must all still be there once a member name
    // containing SQL text has been handled.
    const QString accounts = value(u"SELECT COUNT(*) FROM mperkiraan WHERE Tahun = 2026"_s);
    // The first of these groups has one good member and one the server lacks. One bad member is
    // enough to refuse the whole group; it is not left out with a total of the rest.
    branch->exec(u"INSERT INTO `%1`.tm_grup_konsolidasi (Grup, DatabaseName) VALUES ('Larvoseta', '%2'),"
                 u" ('Larvoseta', 'tidak_ada_db'), ('LarvosetaTanpaDrevanholt', 'x`; DROP TABLE mperkiraan; --')"_s
                     .arg(kons, me));
    // One refusal with its exact message. The two functions change the data just before F8 and put
    // them back right after it; an empty one means there is nothing to do.
    struct Case {
        const char *name;
        int group; // -1: none chosen
        QString message;
        std::function<void()> before;
        std::function<void()> after;
    };
    // %1 takes the database and %2 the standard code, so the same statement breaks the mapping
    // with 299 and repairs it with 210.
    const QString wrongMapping = u"UPDATE `%1`.tm_setupall SET SubGroups = '%2' WHERE NilaiChar = '211'"_s;
    // The index is the position in the form's list of groups, which has the order of
    // consolidationGroups(). The last case removes dbvesko and leaves it removed; it is created
    // again further down.
    const Case cases[] = {
        {"no group chosen", -1, kNoGroupRefusal, {}, {}},
        {"a group without members", 5, u"Grup konsolidasi Orvado belum mempunyai database anggota ..!"_s, {}, {}},
        {"a member the server lacks", 2, u"Database tidak_ada_db di grup konsolidasi Larvoseta tidak ada di server ..!"_s,
         {}, {}},
        {"a malformed name", 3,
         u"Database x`; DROP TABLE mperkiraan; -- di grup konsolidasi LarvosetaTanpaDrevanholt tidak ada di server ..!"_s,
         {}, {}},
        {"a mapping to an account the standard chart lacks", 0,
         u"Pemetaan perkiraan 211 ke 299 di database %1 menunjuk perkiraan standar yang tidak ada di tahun 2026 ..!"_s.arg(other),
         [&] { branch->exec(wrongMapping.arg(other, u"299"_s)); }, [&] { branch->exec(wrongMapping.arg(other, u"210"_s)); }},
        {"the heading database missing", 4, u"Database dbvesko untuk kepala laporan grup Ventok tidak ada di server ..!"_s,
         [&] { branch->exec(u"DROP DATABASE IF EXISTS dbvesko"_s); }, {}},
    };
    for (const Case &c : cases) {
        clearMessages();
        if (c.before)
            c.before();
        // Index -1 leaves the combo box without a choice, which is how the case with no group is
        // made.
        sheet.dbLevel->setCurrentIndex(c.group);
        press(Qt::Key_F8);
        if (c.after)
            c.after();
        // Still the one job of the good print at the start, so this run added none.
        EXPECT_EQ(recorder.jobs().size(), 1u) << c.name;
        EXPECT_EQ(messageTexts(), QStringList{c.message}) << c.name;
        // The form's print rows must be empty after a refusal, not still filled with those of the
        // last good run.
        EXPECT_EQ(sheet.print.recordCount(), 0) << c.name;
    }
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM mperkiraan WHERE Tahun = 2026"_s), accounts);
    // The table in the session, by contrast, keeps the total of the good print: the refusals come
    // before it is built anew.
    EXPECT_EQ(sessionValue(u"SELECT jumlah FROM LapNeracaA WHERE Row_id = 999"_s), u"3.750,00"_s);

    // "Ventok" heads its statement with the company row of dbvesko.
    clearMessages();
    // LIKE copies only the structure of the branch's table, and the one row put in gives this
    // group a heading that differs from the 'PT INDUK GRUP' of the consolidation database.
    branch->exec(u"CREATE DATABASE IF NOT EXISTS dbvesko; CREATE TABLE IF NOT EXISTS dbvesko.mKonfigurasi LIKE mKonfigurasi;"
                 u"REPLACE INTO dbvesko.mKonfigurasi (idKonfigurasi, NmNeraca, AlamatKantor, Kotatdtgn, JbtNeraca)"
                 u" VALUES (1, 'PT VENTOK', 'Jl. Ventok 2', 'Bandung', 'Komisaris')"_s);
    sheet.dbLevel->setCurrentText(u"Ventok"_s);
    press(Qt::Key_F8);
    // The database has a fixed name on the server and would outlive this test, so it is dropped
    // before the assertion below, which may end the test early.
    branch->exec(u"DROP DATABASE dbvesko"_s);
    ASSERT_EQ(recorder.jobs().size(), 2u) << messageTexts().join(u'|').toStdString();
    EXPECT_EQ(printed(recorder.jobs().back(), report::BandKind::Title, u"NamaPerusahaan"_s), QStringList{u"PT VENTOK"_s});
    // Only the first company belongs to this group, hence 3.050 without the 700 of the second.
    EXPECT_EQ(printed(recorder.jobs().back(), report::BandKind::Summary, u"TotalA"_s), QStringList{u"3.050,00"_s});
    sheet.closeForm();
    settle();

    // A reversed period on the period statement.
    clearMessages();
    auto &period = open<TFPrintRinRugiLabaBulananKonsolidasi>();
    period.dtAwal->setValue(QDate(2026, 3, 31));
    period.dtAkhir->setValue(QDate(2026, 3, 1));
    period.dbLevel->setCurrentText(u"Semua"_s);
    press(Qt::Key_F8);
    // The reversed period is refused before anything is printed, so the count stays at the two
    // balance sheets.
    EXPECT_EQ(recorder.jobs().size(), 2u);
    EXPECT_EQ(messageTexts(), QStringList{u"Tgl Awal <= Tgl Akhir"_s});
}

} // namespace
