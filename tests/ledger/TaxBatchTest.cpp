// The tax batch: the six kinds of documents of the division's database in
// one list, the filter's counter and totals, a batch saved and processed
// from the form (states, ticks, ProcessCount), a transaction left open
// committed and logged, and a division database name holding SQL refused.

#include "ledger/TaxBatch.h"

#include "support/MasterFormTest.h"

#include "app/Dmodul.h"
#include "platform/db/Connection.h"
#include "platform/ui/DbGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QScopeGuard>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace ledger;

namespace {

// The message handler is a plain function pointer and can capture nothing, so the warnings it
// collects live at file level. A test clears the list before it listens.
QStringList logged;

// While installed, this replaces the previous handler: warnings are kept as bare text, and
// messages of other types are dropped.
void keepWarnings(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtWarningMsg)
        logged << text;
}

class TaxBatchTest : public testsupport::MasterFormTest {
protected:
    TaxBatchTest() : MasterFormTest(u"ltax"_s) {}

    // The name comes back already in backquotes, so the statements can put it straight before a
    // table name.
    QString shared() const { return u'`' + testsupport::sharedDatabaseName() + u'`'; }

    void prepareBranch() override
    {
        // The shared database outlives one test's branch data, so the deletes there are limited to
        // the two test divisions. Batch lines go before their headers because the join finds a
        // line's division through its header. PAJAKDIV points at the branch's own database through
        // DATABASE(). B0 is dated 2020 to fall outside the year filter, and YB1 has two parts, 600
        // and 300, which the list must add up to 900.
        const QString s = shared();
        branch->exec(
            u"DELETE d FROM %1.tr_prosespajak_d d JOIN %1.tr_prosespajak_m m ON m.NoProses = d.NoProses"
            u" WHERE m.Divisi IN ('PAJAKDIV', 'PAJAKSQL');"
            u" DELETE FROM %1.tr_prosespajak_m WHERE Divisi IN ('PAJAKDIV', 'PAJAKSQL');"
            u" DELETE FROM %1.tm_cabang WHERE Cabang IN ('PAJAKDIV', 'PAJAKSQL');"
            u" INSERT INTO %1.tm_cabang (Cabang, Urut, DatabaseName) VALUES ('PAJAKDIV', 1, DATABASE()),"
            u" ('PAJAKSQL', 2, 'x`; DROP TABLE tm_posting; -- ');"
            u" DELETE FROM tr_scrbayarbeli; DELETE FROM tr_bayarbeli_m; DELETE FROM tr_retbeli_m; DELETE FROM tr_beli_m;"
            u" DELETE FROM tr_scrbayarjual; DELETE FROM tr_bayarjual_m; DELETE FROM tr_retjual_m; DELETE FROM tr_jual_m;"
            u" DELETE FROM tm_supplier WHERE KodeSupp = 'S1'; DELETE FROM tm_customer WHERE KodeCust = 'C1';"
            u" INSERT INTO tm_supplier (KodeSupp, NamaSupp) VALUES ('S1', 'PT SATU');"
            u" INSERT INTO tm_customer (KodeCust, NamaCust) VALUES ('C1', 'TOKO SATU');"
            u" INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, KodeSupp, NamaSupp, Nilai) VALUES"
            u" ('BT', 'B1', '2024-02-01', 'S1', 'PT SATU', 1000), ('BT', 'B0', '2020-02-01', 'S1', 'PT SATU', 9);"
            u" INSERT INTO tr_retbeli_m (NoRetB, TglRetB, NoBeli, Nilai) VALUES ('RB1', '2024-02-03', 'B1', 100);"
            u" INSERT INTO tr_bayarbeli_m (NoBayarB, TglBayarB, KodeSupp) VALUES ('YB1', '2024-02-05', 'S1');"
            u" INSERT INTO tr_scrbayarbeli (NoBayarB, ItemSBayarB, NoBeli, Nilai) VALUES ('YB1', 1, 'B1', 600), ('YB1', 2, 'B1', 300);"
            u" INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, NamaCust, Nilai) VALUES ('JT', 'J1', '2024-03-01', 'C1', 'TOKO SATU', 2000);"
            u" INSERT INTO tr_retjual_m (NoRetJ, TglRetJ, NoJual, Nilai) VALUES ('RJ1', '2024-03-02', 'J1', 200);"
            u" INSERT INTO tr_bayarjual_m (NoBayarJ, TglBayarJ, KodeCust) VALUES ('YJ1', '2024-03-05', 'C1');"
            u" INSERT INTO tr_scrbayarjual (NoBayarJ, ItemSBayarJ, NoJual, Nilai) VALUES ('YJ1', 1, 'J1', 1800)"_s.arg(s));
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        // The form must find its divisions and batches in the same shared database that
        // prepareBranch fills, so the name is set before a test opens it.
        app::Dmodul->sharedDatabase = testsupport::sharedDatabaseName();
    }

    // The form on the test's division, since 2024, every kind shown.
    TfProsesPajak &openList()
    {
        auto &form = open<TfProsesPajak>();
        EXPECT_EQ(form.QMasterDivisi->currentText(), u"PAJAKDIV"_s) << "the division of the branch's database";
        // The year is set while nothing is ticked; with an unsaved tick the change would raise a
        // question. Checking each box makes the list independent of how the form starts.
        form.vtNomorTahun->setValue(2024);
        for (QCheckBox *box : form.cbKind)
            box->setChecked(true);
        click(u"btnDisplay"_s);
        return form;
    }
    // The shown rows: "NoTransaksi:Nilai:Proses".
    static QStringList shown(TfProsesPajak &form)
    {
        QStringList out;
        // Fields are looked up by name, so the result does not depend on column order. A purchase
        // of 1000 without a tick reads "BT-B1:1000:Tidak".
        for (int r = 0; r < form.QDetail.recordCount(); ++r)
            out << form.QDetail.cell(r, form.QDetail.fieldIndex(u"NoTransaksi"_s)).toString() + u':'
                       + QString::number(db::values::toCurrency(form.QDetail.cell(r, form.QDetail.fieldIndex(u"Nilai"_s))).toDouble())
                       + u':' + (form.QDetail.cell(r, form.QDetail.fieldIndex(u"Proses"_s)).toBool() ? u"Ya"_s : u"Tidak"_s);
        return out;
    }
    // Ticks or unticks a shown row in the grid, as a click on its box does.
    static void tick(TfProsesPajak &form, const QString &noTransaksi, bool on)
    {
        for (int r = 0; r < form.QDetail.recordCount(); ++r)
            if (form.QDetail.cell(r, form.QDetail.fieldIndex(u"NoTransaksi"_s)).toString() == noTransaksi) {
                // The change goes through the grid's model with the check state role, the way a
                // view reports a click, and not into the dataset directly. The row found in the
                // dataset is used as the model's row, and the tick column is fixed at 6: another
                // column order in the grid needs another number here.
                QAbstractItemModel *model = form.gridPajak->view()->model();
                model->setData(model->index(r, 6), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
                return;
            }
        // A row the filter hides cannot be ticked; the test then fails by name instead of going on
        // with nothing changed.
        ADD_FAILURE() << "not shown: " << noTransaksi.toStdString();
    }
    QString lines(const QString &number)
    {
        // CONCAT_WS leaves out NULL arguments, so each nullable column is spelled as 'NULL' to
        // keep its place. Without that, a fresh purchase line would read "BT:B1:Ya", and one could
        // not tell which columns are empty. The fixed order makes the joined text comparable.
        return value(u"SELECT GROUP_CONCAT(CONCAT_WS(':', Trans, NoAsal, IFNULL(TransRefAsal, 'NULL'), IFNULL(NoRefAsal, 'NULL'),"
                     u" Proses, IFNULL(Aktif, 'NULL'), IFNULL(ProcessCount, 'NULL')) ORDER BY Trans, NoAsal)"
                     u" FROM %1.tr_prosespajak_d WHERE NoProses = :n"_s.arg(shared()),
                     {{u"n"_s, number}});
    }
    QString header(const QString &number)
    {
        // The last part is a comparison, not the year itself: 1 means the batch carries the
        // current year, although the list was filtered from 2024.
        return value(u"SELECT CONCAT_WS(':', Divisi, StatusProses, IFNULL(Aktif, 'NULL'), Tahun = YEAR(CURDATE()))"
                     u" FROM %1.tr_prosespajak_m WHERE NoProses = :n"_s.arg(shared()),
                     {{u"n"_s, number}});
    }
};

TEST_F(TaxBatchTest, TheSixKindsAreListedSinceTheYearAndTheFilterCountsAndTotalsThem)
{
    auto &form = openList();
    // The rows come kind by kind, purchases first and sales after them. B0 is absent because of
    // its year, and YB-YB1 shows the sum of its two parts.
    EXPECT_EQ(shown(form), (QStringList{u"BT-B1:1000:Tidak"_s, u"RB-RB1:100:Tidak"_s, u"YB-YB1:900:Tidak"_s,
                                        u"JT-J1:2000:Tidak"_s, u"RJ-RJ1:200:Tidak"_s, u"YJ-YJ1:1800:Tidak"_s}));
    EXPECT_EQ(form.lblInfo->text(), u"Jumlah Record : 6\tPembelian : 1.000,00\tRetur Beli : 100,00\tBayar Beli : 900,00"
                                    u"\tPenjualan : 2.000,00\tRetur Jual : 200,00\tBayar Jual : 1.800,00"_s);
    // The kinds are indexes into cbKind. The record counter stays at 6 in these cases while the
    // totals follow the filter, so the two must not be computed from the same set of rows.
    const struct {
        const char *name;
        std::vector<int> kinds;    // boxes checked
        QString search;
        QStringList rows;
        QString info;
    } cases[] = {
        {"purchases only", {0}, {}, {u"BT-B1:1000:Tidak"_s},
         u"Jumlah Record : 6\tPembelian : 1.000,00\tRetur Beli : 0,00\tBayar Beli : 0,00\tPenjualan : 0,00"
         u"\tRetur Jual : 0,00\tBayar Jual : 0,00"_s},
        {"no kind: empty, totals 0", {}, {}, {},
         u"Jumlah Record : 6\tPembelian : 0,00\tRetur Beli : 0,00\tBayar Beli : 0,00\tPenjualan : 0,00"
         u"\tRetur Jual : 0,00\tBayar Jual : 0,00"_s},
        {"a search in any letter case", {0, 1, 2, 3, 4, 5}, u"rj-"_s, {u"RJ-RJ1:200:Tidak"_s}, {}},
    };
    for (const auto &c : cases) {
        // Every box is set either way in each case, so no case inherits the boxes of the one
        // before.
        for (int k = 0; k < kTaxKinds; ++k)
            form.cbKind[size_t(k)]->setChecked(std::find(c.kinds.begin(), c.kinds.end(), k) != c.kinds.end());
        form.edCari->setText(c.search);
        click(u"btnDisplay"_s);
        EXPECT_EQ(shown(form), c.rows) << c.name;
        // An empty info text marks a case whose label is not compared.
        if (!c.info.isEmpty()) {
            EXPECT_EQ(form.lblInfo->text(), c.info) << c.name;
        }
    }
}

TEST_F(TaxBatchTest, ABatchIsSavedAndProcessedAndCountsItsRuns)
{
    auto &form = openList();
    // A purchase and the return that refers to it are ticked together, so the stored lines show
    // both a row without a reference and one with it.
    tick(form, u"BT-B1"_s, true);
    tick(form, u"RB-RB1"_s, true);
    tick(form, u"YJ-YJ1"_s, true);
    tick(form, u"YJ-YJ1"_s, false); // ticked and unticked before a save: not stored
    // Ticked rows of a kind the filter hides are stored too.
    form.cbKind[0]->setChecked(false);
    click(u"btnDisplay"_s);
    click(u"btnSimpan"_s);
    EXPECT_EQ(messageTexts(), QStringList{u"Proses simpan berhasil!"_s});
    // The save draws the number and puts it into the field; the queries below find the batch by
    // it.
    const QString number = form.vtNomorNoProses->text();
    EXPECT_TRUE(number.startsWith(u"PP"_s)) << number.toStdString();
    EXPECT_EQ(header(number), u"PAJAKDIV:BelumProses:NULL:1"_s);
    // RB1 carries BT and B1 as its reference because the return was made on that purchase. BT:B1
    // is stored although its kind was hidden at the save, and YJ-YJ1 is missing because its tick
    // was taken back.
    EXPECT_EQ(lines(number), u"BT:B1:NULL:NULL:Ya:NULL:NULL,RB:RB1:BT:B1:Ya:NULL:NULL"_s);

    // Processed: Aktif follows Proses and the run is counted.
    clearMessages();
    // The purchase box is checked again so that the next display lists BT-B1, which has to be
    // visible to be unticked.
    form.cbKind[0]->setChecked(true);
    click(u"btnProses"_s);
    EXPECT_EQ(messageTexts(), QStringList{u"Proses pajak selesai!"_s});
    EXPECT_EQ(header(number), u"PAJAKDIV:SudahProses:Ya:1"_s);
    EXPECT_EQ(lines(number), u"BT:B1:NULL:NULL:Ya:Ya:1,RB:RB1:BT:B1:Ya:Ya:1"_s);

    // Unticked and saved, the line stays with "Tidak"; the next run sets its
    // Aktif to "Tidak" and counts again.
    clearMessages();
    form.cbProses->setChecked(false);
    click(u"btnDisplay"_s);
    tick(form, u"BT-B1"_s, false);
    // This press is refused because the tick just removed is not saved yet. It must not count as a
    // run: the counter below ends at 2, not 3.
    click(u"btnProses"_s);
    EXPECT_EQ(messageTexts(),
              QStringList{u"Ada data yang belum disimpan!, Mohon lakukan proses simpan terlebih dahulu."_s});
    click(u"btnSimpan"_s);
    // Saving changed ticks puts the batch back to BelumProses, but its Aktif keeps the "Ya" of the
    // first run until the batch is processed again.
    EXPECT_EQ(header(number), u"PAJAKDIV:BelumProses:Ya:1"_s);
    click(u"btnProses"_s);
    // The counter belongs to the run and not to the tick: the unticked line goes from 1 to 2 as
    // well, and only its Aktif turns to "Tidak".
    EXPECT_EQ(lines(number), u"BT:B1:NULL:NULL:Tidak:Tidak:2,RB:RB1:BT:B1:Ya:Ya:2"_s);
}

TEST_F(TaxBatchTest, ATransactionLeftOpenIsCommittedAndLoggedAndSQLInADatabaseNameIsRefused)
{
    auto &form = openList();
    tick(form, u"JT-J1"_s, true);
    // Work left open on the connection before the save.
    dm().dbMydac.exec(u"START TRANSACTION"_s);
    // The row is written inside the open transaction, so it survives only if that transaction is
    // committed. Its text 'terbuka' is the mark by which it is counted and removed later.
    dm().dbMydac.exec(u"INSERT INTO tm_posting (TglPosting, Keterangan, Aktif) VALUES ('2020-01-31', 'terbuka', 'Tidak')"_s);
    logged.clear();
    // The handler is swapped only around the click and put back before the checks, so warnings
    // from other steps are not collected.
    const QtMessageHandler previous = qInstallMessageHandler(keepWarnings);
    click(u"btnSimpan"_s);
    qInstallMessageHandler(previous);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_posting WHERE Keterangan = 'terbuka'"_s), u"1"_s);
    // Exactly one warning is expected, and it has to name the statement that opened the
    // transaction, which is what lets a maintainer find the place that left it open.
    EXPECT_EQ(logged.filter(u"commits a transaction left open; it began with: START TRANSACTION"_s).size(), 1)
        << logged.join(u'\n').toStdString();
    // The leftover work does not stop the save: the batch is stored as usual.
    EXPECT_EQ(lines(form.vtNomorNoProses->text()), u"JT:J1:NULL:NULL:Ya:NULL:NULL"_s);
    branch->exec(u"DELETE FROM tm_posting WHERE Keterangan = 'terbuka'"_s);

    // A division whose database name holds SQL: refused, the list stays.
    clearMessages();
    // The tick has been saved by now, so the change of division raises no question about unsaved
    // data and the refusal is the single message. The backquote in the name would end a quoted
    // identifier, which is why the table is looked up afterwards. The selection must go back to
    // PAJAKDIV, or the box would name one division while the grid shows another.
    form.QMasterDivisi->setCurrentIndex(form.QMasterDivisi->findText(u"PAJAKSQL"_s));
    EXPECT_EQ(messageTexts(), QStringList{u"Database Divisi 'x`; DROP TABLE tm_posting; -- ' Tidak Dikenal ..!"_s});
    EXPECT_EQ(shown(form).size(), 6);
    EXPECT_EQ(form.QMasterDivisi->currentText(), u"PAJAKDIV"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()"
                    u" AND TABLE_NAME = 'tm_posting'"_s),
              u"1"_s);
}

TEST_F(TaxBatchTest, UnsavedTicksAreAskedAboutAndAFailedSaveKeepsThemWithoutANumber)
{
    auto &form = openList();
    tick(form, u"BT-B1"_s, true);

    // Another year with a tick unsaved: asked; Cancel keeps the year and the tick.
    answerNo(); // its Cancel button
    form.vtNomorTahun->setValue(2025);
    EXPECT_EQ(messageTexts(), QStringList{u"Ada data yang belum disimpan!, Anda mau melanjutkan?"_s});
    // The year must go back by itself after Cancel, since the spin box already held 2025 when the
    // question came up.
    EXPECT_EQ(form.vtNomorTahun->value(), 2024);
    EXPECT_TRUE(shown(form).contains(u"BT-B1:1000:Ya"_s));

    // Another number: asked too; Cancel puts the number back.
    clearMessages();
    answerNo(); // its Cancel button
    // The number is typed and confirmed with Enter because the form acts on the key; setting the
    // text alone would not follow the user's path. Nothing has been saved yet, so the number to
    // put back is the empty one.
    form.vtNomorNoProses->setFocus();
    QTest::keyClicks(form.vtNomorNoProses, u"PP999"_s);
    press(Qt::Key_Enter);
    EXPECT_EQ(messageTexts(), QStringList{u"Ada data yang belum disimpan!, Anda mau melanjutkan?"_s});
    EXPECT_EQ(form.vtNomorNoProses->text(), QString());
    EXPECT_TRUE(shown(form).contains(u"BT-B1:1000:Ya"_s));

    // A save the server refuses: the error, no number, nothing stored, the tick kept.
    clearMessages();
    const auto renameLines = [&](const char *from, const char *to) {
        branch->exec(u"RENAME TABLE %1.%2 TO %1.%3"_s.arg(shared(), QLatin1String(from), QLatin1String(to)));
    };
    // Without its lines table a batch cannot be stored in full, while the header table still
    // accepts rows. Comparing the number of headers before and after thus shows whether a failed
    // save leaves a header without lines.
    renameLines("tr_prosespajak_d", "tr_prosespajak_d_x");
    bool renamed = true;
    // The table is in the shared database, so its name must be restored even when the ASSERT below
    // leaves the test early. The flag keeps the guard from renaming a second time after the normal
    // path has done it.
    const auto restore = qScopeGuard([&] {
        if (renamed)
            renameLines("tr_prosespajak_d_x", "tr_prosespajak_d");
    });
    const QString batches = value(u"SELECT COUNT(*) FROM %1.tr_prosespajak_m"_s.arg(shared()));
    click(u"btnSimpan"_s);
    // ASSERT and not EXPECT, because the next line takes the first message of the list.
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts().first().startsWith(u"Error\n"_s)) << messageTexts().first().toStdString();
    EXPECT_EQ(form.vtNomorNoProses->text(), QString());
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM %1.tr_prosespajak_m"_s.arg(shared())), batches);
    EXPECT_TRUE(shown(form).contains(u"BT-B1:1000:Ya"_s));

    // Once the server takes it again, the same ticks are saved under a new number.
    renameLines("tr_prosespajak_d_x", "tr_prosespajak_d");
    // Cleared right after the rename, so from here on the guard does nothing.
    renamed = false;
    clearMessages();
    click(u"btnSimpan"_s);
    EXPECT_EQ(messageTexts(), QStringList{u"Proses simpan berhasil!"_s});
    // The tick made before the two cancelled changes and the failed save is the one stored: it
    // survived all three.
    EXPECT_EQ(lines(form.vtNomorNoProses->text()), u"BT:B1:NULL:NULL:Ya:NULL:NULL"_s);
}

} // namespace
