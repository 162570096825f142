/*
 * Opens the subsidiary ledger form on journals written by the fixture and checks what a user gets
 * from it. display() sets the criteria and presses F3, which fills QMaster; the tests then read
 * the records there, the rows visible in the grid, the count label or the exported file. Amounts
 * are worked out from the opening balances, the January journal and the February ones, so a change
 * to the journals in SetUp moves the expected figures throughout.
 */
#include "LedgerFixture.h"

#include "app/MainFields.h"
#include "platform/report/Format.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/GridFilter.h"
#include "statements/BukuBesarFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using ledgertest::LedgerTest;
using statements::TFPrintBukuBesarFilter;

class SubsidiaryLedgerTest : public LedgerTest {
protected:
    // The base set-up comes first, as the journals are written to the branch it prepares. J01 is
    // dated before the displayed month, so it appears in no row but raises the opening balances:
    // 111001 starts February at 1.100,00 and 410001 at 100,00.
    void SetUp() override
    {
        LedgerTest::SetUp();
        journal(QDate(2026, 1, 20), u"J01"_s, u"budi"_s, {{"111001", 100, 0}, {"410001", 0, 100}});
        journal(QDate(2026, 2, 10), u"J02"_s, u"budi"_s, {{"111001", 1234.56, 0}, {"410001", 0, 1234.56}});
        // Four lines: 1 pairs with 2, 3 with 4.
        journal(QDate(2026, 2, 12), u"J03"_s, u"sari"_s,
                {{"111001", 400, 0}, {"410001", 0, 400}, {"610001", 25, 0}, {"111001", 0, 25}});
    }

    // Shows February 2026 for accounts 111001 to 610001. `all` also lists accounts without lines,
    // and an empty `user` means no restriction to a login. F3 has to come last, since the display
    // takes the criteria as they stand at that moment.
    TFPrintBukuBesarFilter &display(bool all, const QString &user = {})
    {
        auto &form = open<TFPrintBukuBesarFilter>();
        form.dtAwal->setValue(QDate(2026, 2, 1));
        form.dtAkhir->setValue(QDate(2026, 2, 28));
        form.dbPerk1->setCurrentIndex(form.dbPerk1->findData(u"111001"_s));
        form.dbPerk2->setCurrentIndex(form.dbPerk2->findData(u"610001"_s));
        form.dbUser->setCurrentIndex(form.dbUser->findData(user));
        form.CbDebetKredit->setChecked(all);
        press(Qt::Key_F3);
        return form;
    }

    // The grid's rows: the named fields joined by "|", amounts as shown.
    static QStringList rows(TFPrintBukuBesarFilter &form, const QStringList &fields)
    {
        QStringList out;
        for (int r = 0; r < form.QMaster.recordCount(); ++r) {
            QStringList parts;
            for (const QString &f : fields) {
                const QVariant v = form.QMaster.cell(r, form.QMaster.fieldIndex(f));
                // Text is taken as it is and a null becomes an empty cell, so an account without
                // lines shows blanks where a real zero shows 0,00. Other values go through the
                // amount pattern, so the callers name only text and amount fields.
                parts << (v.typeId() == QMetaType::QString || v.isNull() ? v.toString()
                                                                            : report::formatValue(v, u"#,##0.00"_s));
            }
            out << parts.join(u'|');
        }
        return out;
    }
};

// On 111001 the balance runs 1.100,00 + 1.234,56 = 2.334,56, then + 400,00 = 2.734,56, then -
// 25,00 = 2.709,56. The t fields include the row's own amount, while the x fields hold the figures
// before it, so each xSaldo repeats the saldo of the account's previous row. On 410001 and 210001
// a credit raises the balance.
TEST_F(SubsidiaryLedgerTest, RunsTheFiguresOfEveryLineAndPairsTheLinesOfAJournal)
{
    auto &form = display(true);
    // J03 shows the pairing: its 400,00 on 111001 names 410001 and its 25,00 names 610001,
    // although both lines are on the same account in the same journal. The first row of an account
    // is marked Saldo Awal, later ones as carried over.
    EXPECT_EQ(rows(form, {u"kode_perk"_s, u"no_bukti"_s, u"PerkLawan"_s, u"KetA"_s, u"KetB"_s, u"debet"_s,
                          u"kredit"_s, u"saldo"_s, u"tDebet"_s, u"tKredit"_s, u"xDebet"_s, u"xKredit"_s, u"xSaldo"_s}),
              (QStringList{
                  u"111001|J02|410001 : Penjualan Toko|Saldo Awal||1.234,56|0,00|2.334,56|1.234,56|0,00|0,00|0,00|1.100,00"_s,
                  u"111001|J03|410001 : Penjualan Toko|Pemindahkan|Dipindahkan|400,00|0,00|2.734,56|1.634,56|0,00|1.234,56|0,00|2.334,56"_s,
                  u"111001|J03|610001 : Gaji|Pemindahkan|Dipindahkan|0,00|25,00|2.709,56|1.634,56|25,00|1.634,56|0,00|2.734,56"_s,
                  u"111002|||Saldo Awal||||0,00|0,00|0,00|0,00|0,00|0,00"_s,
                  u"210001|||Saldo Awal||||200,00|0,00|0,00|0,00|0,00|200,00"_s,
                  u"410001|J02|111001 : Kas|Saldo Awal||0,00|1.234,56|1.334,56|0,00|1.234,56|0,00|0,00|100,00"_s,
                  u"410001|J03|111001 : Kas|Pemindahkan|Dipindahkan|0,00|400,00|1.734,56|0,00|1.634,56|0,00|1.234,56|1.334,56"_s,
                  u"610001|J03|111001 : Kas|Saldo Awal||25,00|0,00|25,00|25,00|0,00|0,00|0,00|0,00"_s}));
    EXPECT_EQ(form.lblJumlah->text(), u"Jumlah Tampil: 8"_s);
}

TEST_F(SubsidiaryLedgerTest, AnAccountsLinesRunByDateThenEntryTimeThenNumber)
{
    // Entered: J08 last but dated first; on the 20th J06 with no entry time,
    // J05 and J07 at the same minute, J04 after them.
    const struct {
        const char *number;
        QDate date;
        // An SQL literal with its own quotes, so that NULL can be put into the statement the same
        // way as a time.
        const char *entered;
    } journals[] = {{"J04", QDate(2026, 2, 20), "'2026-02-20 08:00:00'"},
                    {"J05", QDate(2026, 2, 20), "'2026-02-20 07:30:00'"},
                    {"J06", QDate(2026, 2, 20), "NULL"},
                    {"J07", QDate(2026, 2, 20), "'2026-02-20 07:30:00'"},
                    {"J08", QDate(2026, 2, 15), "'2026-02-25 09:00:00'"}};
    for (const auto &j : journals) {
        journal(j.date, QString::fromLatin1(j.number), u"budi"_s, {{"111002", 10, 0}, {"210001", 0, 10}});
        // The entry time is set by hand after the journal is written, as the order under test
        // depends on it.
        branch->exec(u"UPDATE tjurnal_m SET Tgl_Edit = %1 WHERE No_bukti = '%2'"_s.arg(
            QString::fromLatin1(j.entered), QString::fromLatin1(j.number)));
    }
    auto &form = display(true);
    QStringList lines;
    // Each journal also has a line on 111002, so only the rows of 210001 are kept. It opens at
    // 200,00 and gains 10,00 a row; a steady rise to 250,00 shows that the balance is run in the
    // displayed order. The missing entry time comes first on its day, and J05 precedes J07 by
    // number.
    for (const QString &row : rows(form, {u"kode_perk"_s, u"no_bukti"_s, u"saldo"_s}))
        if (row.startsWith(u"210001"_s))
            lines << row;
    EXPECT_EQ(lines, (QStringList{u"210001|J08|210,00"_s, u"210001|J06|220,00"_s, u"210001|J05|230,00"_s,
                                  u"210001|J07|240,00"_s, u"210001|J04|250,00"_s}));
}

TEST_F(SubsidiaryLedgerTest, TampilkanSemuaOffLeavesOutAccountsWithoutLinesAndTheLoginFilters)
{
    struct Case {
        const char *name;
        bool all;
        QString user;
        QStringList accounts;
    };
    // Without `all`, accounts 111002 and 210001 drop out and six of the eight rows remain. For
    // budi only J02 counts, since J01 lies before February. The login is emptied after that case
    // to show that the restriction does not stick.
    const Case cases[] = {
        {"all", true, {}, {u"111001"_s, u"111001"_s, u"111001"_s, u"111002"_s, u"210001"_s, u"410001"_s, u"410001"_s, u"610001"_s}},
        {"lines only", false, {}, {u"111001"_s, u"111001"_s, u"111001"_s, u"410001"_s, u"410001"_s, u"610001"_s}},
        {"budi's lines", false, u"budi"_s, {u"111001"_s, u"410001"_s}},
        {"the login emptied again", false, {}, {u"111001"_s, u"111001"_s, u"111001"_s, u"410001"_s, u"410001"_s, u"610001"_s}},
        {"a login that wrote nothing", false, u"tono"_s, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto &form = display(c.all, c.user);
        EXPECT_EQ(rows(form, {u"kode_perk"_s}), c.accounts);
        // An empty result is a valid answer and must not raise a message either.
        EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(u'|').toStdString();
    }
}

TEST_F(SubsidiaryLedgerTest, FilterNarrowsTheRowsOnScreenOnlyAndTheNextDisplayShowsAllAgain)
{
    auto &form = display(true);
    // The answer is set up before the button is clicked, because the click opens the dialog and
    // does not return until it is closed.
    answerDialog([](QDialog &dialog) {
        auto &filter = static_cast<ui::GridFilterDialog &>(dialog);
        filter.fieldBox(0)->setCurrentText(u"KREDIT"_s);
        filter.opBox(0)->setCurrentText(u">="_s);
        filter.valueBox(0)->setText(u"400"_s);
        // The button is found by its caption, and the result is read only after the click has set
        // it.
        for (QPushButton *b : dialog.findChildren<QPushButton *>())
            if (b->text() == u"OK"_s)
                b->click();
        return dialog.result();
    });
    form.btnCari->click();
    QStringList shown;
    // Filtered rows stay in the model and are only hidden in the view, so visibility is asked row
    // by row. Column 3 holds the journal number. The limit is inclusive: the credits 1.234,56 and
    // exactly 400,00 stay, 25,00 goes.
    for (int r = 0; r < form.grid->model()->rowCount(); ++r)
        if (!form.grid->view()->isRowHidden(r))
            shown << form.grid->model()->index(r, 3).data().toString();
    EXPECT_EQ(shown, (QStringList{u"J02"_s, u"J03"_s}));
    EXPECT_EQ(form.lblJumlah->text(), u"Jumlah Tampil: 2"_s);
    EXPECT_EQ(form.QMaster.recordCount(), 8); // the print still has every line

    press(Qt::Key_F3);
    EXPECT_TRUE(form.grid->rowFilter().empty());
    EXPECT_EQ(form.lblJumlah->text(), u"Jumlah Tampil: 8"_s);
}

// Amounts are rounded to hundreds, 1.234,56 to 1.200,00 and 2.334,56 to 2.300,00. Field names are
// matched without regard to case or surrounding spaces and written in the table's own spelling, so
// " DEBET" gives "debet".
TEST_F(SubsidiaryLedgerTest, TheHashFileWritesTheChosenFieldsWithAmountsToHundreds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char *name;
        QString fieldList;
        QStringList lines; // the first three
        QString message;
    };
    const Case cases[] = {
        {"a selection without the first field: every line begins with #", u"tanggal, DEBET,PerkLawan"_s,
         {u"sep=#"_s, u"#tanggal#debet#PerkLawan"_s, u"#2026-02-10#1.200,00#410001 : Penjualan Toko"_s}, {}},
        {"no selection: every field", {},
         {u"sep=#"_s, u"kode_perk#tanggal#no_bukti#sandi_trans_id#nobukti_rtl#keterangan#debet#kredit#saldo#nama_perk"
                      u"#norek_simp#norek_pinj#norek_dep#row_id#dk#saldo_kemarin#KetA#KetB#tDebet#tKredit#xDebet"
                      u"#xKredit#xSaldo#PerkLawan#Divisi"_s,
          u"111001#2026-02-10#J02###uji J02#1.200,00#0,00#2.300,00#Kas####1#D#1.100,00#Saldo Awal##1.200,00#0,00#0,00"
          u"#0,00#1.100,00#410001 : Penjualan Toko#"_s},
         {}},
        {"a selection naming no field", u"nama_barang"_s, {}, u"Field nama_barang tidak ada di Buku Besar Pembantu ..!"_s},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Needed because the refused case expects exactly one message, its own.
        clearMessages();
        display(true);
        // Set after the display and before the click, so the export has to use the list as it
        // stands when the button is pressed.
        fields().LapBeliExportField = c.fieldList;
        // A new name for each case, so the check that no file was written cannot meet the file of
        // an earlier one.
        const QString path = dir.filePath(u"bb%1.csv"_s.arg(++n));
        // A refused export must stop before it asks for a file name, so no answer is prepared for
        // it.
        if (c.message.isEmpty())
            chooseSaveFile(path);
        click(u"btnExport"_s);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(messageTexts(), QStringList{c.message});
            EXPECT_FALSE(QFile::exists(path));
            continue;
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(file.readAll()).split(u"\r\n"_s).mid(0, 3), c.lines);
    }
}

} // namespace
