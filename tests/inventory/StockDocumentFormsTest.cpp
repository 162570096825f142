// The three stock document forms driven headless: an item picked with F4,
// a quantity typed in the grid, the save answered, and what the server
// holds afterwards; and one refused input each.

#include "inventory/BarangRusak.h"
#include "inventory/KoreksiStock.h"
#include "inventory/PindahGudang2.h"

#include "InventoryFixture.h"

#include "masterdata/ListBarang.h"
#include "platform/report/Engine.h"
#include "platform/report/Output.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "support/StockDocuments.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace inventory;

namespace {

class StockDocumentFormsTest : public inventorytest::InventoryTest {
protected:
    StockDocumentFormsTest() : InventoryTest(u"invforms"_s) {}

    // F4 answered with the item list's first row (BRG1, "Sabun"); with
    // `anyStock` the list shows items without stock in the warehouse too.
    void pickFirstItem(bool anyStock = false)
    {
        answerDialog([anyStock](QDialog &d) {
            auto &list = dynamic_cast<masterdata::TFlistBarang &>(d);
            if (anyStock)
                list.cbStock->click();
            list.GridlistDblClick();
            return int(QDialog::Accepted);
        });
        press(Qt::Key_F4);
    }

    static void setCell(ui::DbGrid *grid, int row, const QString &field, const QVariant &v)
    {
        ui::DatasetModel *model = grid->model();
        const int c = model->columnOf(field);
        ASSERT_GE(c, 0) << field.toStdString();
        EXPECT_TRUE(model->setData(model->index(row, c), v)) << field.toStdString();
    }

    // F9 on a new document: "Simpan Data Baru ..?" answered Yes, the print
    // offered after the save No.
    void saveNewWithoutPrint()
    {
        answerYes();
        answerNo();
        press(Qt::Key_F9);
    }
};

TEST_F(StockDocumentFormsTest, DamagedGoodsSavedFromTheForm)
{
    fields().StatusForm = u"Buat"_s;
    fields().autojurnal = u"Y"_s;
    auto &f = open<TFBarangRusak>();
    EXPECT_FALSE(f.dbNoBuangGd->isVisible());
    answerYes();  // "Simpan Data Baru ..?" of a save without lines is never asked
    click(u"BtSave"_s);
    EXPECT_EQ(messageTexts().last(), u"Rincian Barang Belum Diisi, Proses Simpan Tidak Dapat Dilanjutkan ..!"_s);

    pickFirstItem();
    ASSERT_EQ(f.dmdDetil.recordCount(), 1);
    setCell(f.GridDetil, 0, u"Jumlah"_s, 4);
    EXPECT_EQ(f.GridDetil->footerText(u"TotHarga"_s), u"4.000"_s);
    press(Qt::Key_F9);
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', d.KodeBrg, d.KodeGdAsal, ROUND(d.Jumlah), ROUND(d.Harga))"
                    u" FROM tr_buanggd_d d"_s),
              u"BRG1|GD|4|1000"_s);
    EXPECT_EQ(stock(u"BRG1"_s, u"GD"_s), u"96"_s);
    EXPECT_EQ(value(u"SELECT ROUND(SUM(Debet)) FROM tjurnal_d"_s), u"4000"_s);
    // The journal names the document by its number, which carries the code once.
    EXPECT_EQ(value(u"SELECT CONCAT(m.NoBuangGd, '|', j.keterangan) FROM tr_buanggd_m m, tjurnal_m j"_s),
              u"BR25000001|Beban Atas Kerusakan Persediaan Barang No: BR25000001"_s);
    EXPECT_TRUE(f.dmdDetil.isEmpty());
}

// A switch is on only as "Y": "y" moves the stock and writes no journal, as
// the cash desk does with the same settings.
TEST_F(StockDocumentFormsTest, DamagedGoodsWriteNoJournalWhenTheSwitchIsLowerCase)
{
    fields().StatusForm = u"Buat"_s;
    fields().autojurnal = u"y"_s;
    auto &f = open<TFBarangRusak>();
    pickFirstItem();
    ASSERT_EQ(f.dmdDetil.recordCount(), 1);
    setCell(f.GridDetil, 0, u"Jumlah"_s, 2);
    answerYes();
    press(Qt::Key_F9);
    EXPECT_EQ(stock(u"BRG1"_s, u"GD"_s), u"98"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tjurnal_m"_s), u"0"_s);
}

TEST_F(StockDocumentFormsTest, TransferSavedFromTheFormWarnsAfterTheCommit)
{
    fields().StatusMutasiGudang = u"Buat"_s;
    fields().KodeGD = u"GD02"_s;
    auto &f = open<TFPindahGudang2>();
    EXPECT_EQ(f.cbGudangAsal->currentKey().toString(), u"GD02"_s);
    EXPECT_EQ(f.cbGudangTujuan->currentKey().toString(), u"GD"_s);

    // The header's source may not be its destination.
    f.cbGudangTujuan->setCurrentKey(u"GD02"_s);
    pickFirstItem(true);
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts().last(), u"Kode gudang asal, tidak boleh sama dengan kode gudang tujuan ..!"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_pindahgd_m"_s), u"0"_s);

    f.cbGudangTujuan->setCurrentKey(u"GD"_s);
    f.dmdDetil.cancel();
    f.dmdDetil.clear();
    pickFirstItem(true);
    setCell(f.GridDetil, 0, u"Jumlah"_s, 2);
    report::OutputRecorder recorder;
    answerYes();  // "Simpan Data Baru ..?"
    answerYes();  // "... berhasil! Cetak Surat Jalan?"
    press(Qt::Key_F9);
    ASSERT_EQ(recorder.jobs().size(), size_t(1));
    QString note;
    for (const report::Page &page : recorder.jobs().back().document.pages)
        for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Title))
            note = band->text(u"Nomor"_s) + u" "_s + band->text(u"GudangTujuan"_s);
    EXPECT_EQ(note, u": 2503140001 : Gudang Utama"_s);
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', NoPindahGd, KodeGDAsal, KodeGDTujuan, ROUND(TotAVG)) FROM tr_pindahgd_m"_s),
              u"2503140001|GD02|GD|2000"_s);
    EXPECT_EQ(stock(u"BRG1"_s, u"GD02"_s) + u" "_s + stock(u"BRG1"_s, u"GD"_s), u"-2 102"_s);
    EXPECT_TRUE(messageTexts().contains(u"Simpan mutasi gudang no. 2503140001 berhasil! Cetak Surat Jalan?"_s));
    EXPECT_TRUE(f.dmdDetil.isEmpty());
}

TEST_F(StockDocumentFormsTest, AStoredTransferOpensByItsTypedNumberAndLosesALine)
{
    PindahGudangHeader h;
    h.TglPindahGd = QDate(2025, 3, 14);
    h.KodeGDAsal = u"GD"_s;
    h.KodeGDTujuan = u"GD02"_s;
    std::vector<PindahGudangLine> lines(2);
    for (int i = 0; i < 2; ++i) {
        lines[i].KodeBrg = i == 0 ? u"BRG1"_s : u"BRG2"_s;
        lines[i].KodeGdAsal = u"GD"_s;
        lines[i].KodeGdTujuan = u"GD02"_s;
        lines[i].Jumlah = 1;
        lines[i].Konv = i == 0 ? 12 : 1;
        lines[i].HargaAVG = db::Currency::fromInteger(1000);
        lines[i].HargaJual = lines[i].HargaAVG;
    }
    const QString number = testsupport::savedPindahGudang(conn(), h, lines);
    ASSERT_FALSE(number.isEmpty());
    EXPECT_EQ(stock(u"BRG1"_s, u"GD02"_s), u"12"_s);

    fields().StatusMutasiGudang = u"Edit"_s;
    auto &f = open<TFPindahGudang2>();
    EXPECT_TRUE(f.dbNoPindah->isVisible());
    type(u"dbNoPindah"_s, number);
    press(Qt::Key_Tab);
    ASSERT_EQ(f.dmdDetil.recordCount(), 2);
    EXPECT_EQ(f.GridDetil->footerText(u"TotalAVG"_s), u"13.000,00"_s);

    f.dmdDetil.first();
    answerYes();  // "Yakin Hapus Detil Mutasi Gudang, No Mutasi : '...', No Item : '1'..?"
    f.Hapus();
    EXPECT_EQ(f.dmdDetil.recordCount(), 1);
    EXPECT_EQ(stock(u"BRG1"_s, u"GD02"_s), u"0"_s);
    EXPECT_EQ(value(u"SELECT ROUND(TotAVG) FROM tr_pindahgd_m"_s), u"1000"_s);
}

// The caption "Nomer *" stands beside the number box and shows and hides
// with it; a form opened new stays new when the menu later asks for "Edit"
// (the menu shows the open form), so its save follows the new-document rules.
TEST_F(StockDocumentFormsTest, TheNumberCaptionFollowsTheNumberBoxAndAnOpenFormKeepsItsMode)
{
    const auto captions = [](QWidget &form) {
        QStringList shown;
        for (QLabel *l : form.findChildren<QLabel *>())
            if (l->text() == u"Nomer *" && l->isVisible())
                shown << QString::number(l->mapTo(&form, QPoint()).y() / 10);
        return shown;
    };
    const auto rowOf = [](QWidget &form, QWidget *box) {
        return QString::number(box->mapTo(&form, QPoint()).y() / 10);
    };
    struct Case {
        const char *name;
        std::function<QWidget *(bool edit)> open;
        std::function<QWidget *(QWidget &)> numberBox;
        std::function<void()> askEdit;
        std::function<void()> save;
        QString refusal; // of a save without lines by the rules of a new document
    };
    const QList<Case> cases = {
        {"correction",
         [this](bool edit) -> QWidget * {
             fields().StatusKoreksi = edit ? u"EditKoreksiStock"_s : u"BuatKoreksiStock"_s;
             return &open<TFKoreksiStock>();
         },
         [](QWidget &f) -> QWidget * { return static_cast<TFKoreksiStock &>(f).dbNoKoreksi; },
         [this] { fields().StatusKoreksi = u"EditKoreksiStock"_s; }, [this] { click(u"btnSimpan"_s); },
         u"Rincian barang belum diisi!"_s},
        {"transfer",
         [this](bool edit) -> QWidget * {
             fields().StatusMutasiGudang = edit ? u"Edit"_s : u"Buat"_s;
             return &open<TFPindahGudang2>();
         },
         [](QWidget &f) -> QWidget * { return static_cast<TFPindahGudang2 &>(f).dbNoPindah; },
         [this] { fields().StatusMutasiGudang = u"Edit"_s; }, [this] { press(Qt::Key_F9); },
         u"Rincian Barang Belum Diisi, Proses Simpan Tidak Dapat Dilanjutkan ..!"_s},
        {"damaged goods",
         [this](bool edit) -> QWidget * {
             fields().StatusForm = edit ? u"Edit"_s : u"Buat"_s;
             return &open<TFBarangRusak>();
         },
         [](QWidget &f) -> QWidget * { return static_cast<TFBarangRusak &>(f).dbNoBuangGd; }, nullptr, nullptr, {}},
    };
    const auto closeForms = [this] {
        for (ui::MdiForm *form : host().forms())
            form->closeForm();
        settle();
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget *edit = c.open(true);
        edit->layout()->activate();
        EXPECT_EQ(captions(*edit), QStringList{rowOf(*edit, c.numberBox(*edit))});
        closeForms();
        QWidget *fresh = c.open(false);
        EXPECT_EQ(captions(*fresh), QStringList());
        if (c.askEdit) {
            c.askEdit();
            c.save();
            EXPECT_EQ(messageTexts().last(), c.refusal);
        }
        closeForms();
    }
}

TEST_F(StockDocumentFormsTest, CorrectionSavedFromTheForm)
{
    fields().StatusKoreksi = u"BuatKoreksiStock"_s;
    auto &f = open<TFKoreksiStock>();
    EXPECT_FALSE(f.dbNoKoreksi->isVisible());
    EXPECT_FALSE(f.btnCetak->isVisible());
    EXPECT_EQ(f.cbJenis->currentText(), u"Tambah"_s);

    // The kind puts the accounts into the rows and shows its difference column.
    const auto layoutOf = [&f] {
        f.layout()->activate();
        QString shown;
        for (const ui::Column &c : f.GridDetil->columns())
            if (c.field.startsWith(u"Selisih"_s))
                shown = c.field;
        const bool persediaanAbove = f.cbPersediaan->mapTo(&f, QPoint()).y() < f.cbKodePerk->mapTo(&f, QPoint()).y();
        return shown + (persediaanAbove ? u" persediaan-debet"_s : u" persediaan-kredit"_s);
    };
    f.cbJenis->setCurrentText(u"Kurang"_s);
    EXPECT_EQ(layoutOf(), u"SelisihKurang persediaan-kredit"_s);
    f.cbJenis->setCurrentText(u"Tambah"_s);
    EXPECT_EQ(layoutOf(), u"SelisihLebih persediaan-debet"_s);

    pickFirstItem();
    ASSERT_EQ(f.dmdDetil.recordCount(), 1);
    EXPECT_EQ(f.dmdDetil.field(u"JmlSebelum"_s).asFloat(), 100.0);
    setCell(f.GridDetil, 0, u"SelisihLebih"_s, 6);
    EXPECT_EQ(f.dmdDetil.field(u"JmlSesudah"_s).asFloat(), 106.0);

    // No counter account: F9, the key on the Save button, saves and is refused, nothing stored.
    clearMessages();
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), QStringList{u"Kode Perkiraan (COA) tidak boleh kosong!"_s});
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_koreksistc_m"_s), u"0"_s);

    f.cbKodePerk->setCurrentKey(u"311001"_s);
    report::OutputRecorder recorder;
    fields().programFolder = u"/nonexistent-velmora"_s;
    answerYes();  // "Simpan Data Baru ..?"
    answerYes();  // "Simpan Data No : ..., Berhasil ..!, Cetak?"
    press(Qt::Key_F9);
    ASSERT_EQ(recorder.jobs().size(), size_t(1));
    QString debet, koreksi;
    for (const report::Page &page : recorder.jobs().back().document.pages) {
        for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Title))
            debet = band->text(u"Debet"_s) + u" "_s + band->text(u"NamaPerkDebet"_s);
        for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Detail))
            koreksi = band->text(u"Koreksi"_s);
    }
    EXPECT_EQ(debet, u"113001 Persediaan"_s);
    EXPECT_EQ(koreksi, u"6"_s);
    EXPECT_EQ(stock(u"BRG1"_s, u"GD"_s), u"106"_s);
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', JenisKoreksi, KodePerk, KodeGDKoreksi, ROUND(Nilai)) FROM tr_koreksistc_m"_s),
              u"Tambah|311001|GD|6000"_s);
    // After a save the kind is left empty, so that the next document asks for it.
    EXPECT_EQ(f.cbJenis->currentIndex(), -1);
    EXPECT_TRUE(f.dmdDetil.isEmpty());
}

// A clerk types the item's code into the empty grid of a new document: the
// first line starts with what was typed and takes the item; Down after a line
// with an item starts the next, Down after an empty one does not; the empty
// line is not stored.
TEST_F(StockDocumentFormsTest, DamagedGoodsTakeACodeTypedIntoTheEmptyGrid)
{
    fields().StatusForm = u"Buat"_s;
    auto &f = open<TFBarangRusak>();
    focus(u"GridDetil"_s);
    for (const char ch : std::string("BRG1")) {
        QTest::keyClick(QApplication::focusWidget(), ch);
        settle();
    }
    press(Qt::Key_Return);
    ASSERT_EQ(f.dmdDetil.recordCount(), 1) << messageTexts().join(u" / "_s).toStdString();
    f.dmdDetil.first();
    EXPECT_EQ(f.dmdDetil.field(u"KodeBrg"_s).asString(), u"BRG1"_s);
    EXPECT_EQ(f.dmdDetil.field(u"NamaBrg"_s).asString(), u"Sabun"_s);
    setCell(f.GridDetil, 0, u"Jumlah"_s, 2);

    press(Qt::Key_Down);
    EXPECT_EQ(f.dmdDetil.recordCount(), 2);
    press(Qt::Key_Down);
    EXPECT_EQ(f.dmdDetil.recordCount(), 2);

    answerYes(); // "Simpan Data Baru ..?"
    press(Qt::Key_F9);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(KodeBrg, ':', ROUND(Jumlah))) FROM tr_buanggd_d"_s), u"BRG1:2"_s)
        << messageTexts().join(u" / "_s).toStdString();
}

// A code of no active item typed into a line of damaged goods or of a
// warehouse transfer is refused with its warning: the line shows no item and
// no unit, and nothing is stored.
TEST_F(StockDocumentFormsTest, ACodeOfNoActiveItemTypedIntoALineIsRefused)
{
    const struct {
        const char *name;
        std::function<ui::DbGrid *()> open;
    } cases[] = {
        {"damaged goods", [&] {
             fields().StatusForm = u"Buat"_s;
             return open<TFBarangRusak>().GridDetil;
         }},
        {"warehouse transfer", [&] {
             fields().StatusMutasiGudang = u"Buat"_s;
             fields().KodeGD = u"GD02"_s;
             return open<TFPindahGudang2>().GridDetil;
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ui::DbGrid *grid = c.open();
        clickCell(grid, 0, u"KodeBrg"_s);
        typeKeys(u"nobrg9"_s);
        press(Qt::Key_Return);
        ASSERT_FALSE(messageTexts().isEmpty());
        EXPECT_EQ(messageTexts().last(), u"Barang tidak ada atau tidak aktif"_s);
        EXPECT_EQ(shown(grid, 0, u"NamaBrg"_s), QString());
        EXPECT_EQ(shown(grid, 0, u"Satuan"_s), QString());
    }
    EXPECT_EQ(value(u"SELECT (SELECT COUNT(*) FROM tr_buanggd_d) + (SELECT COUNT(*) FROM tr_pindahgd_d)"_s), u"0"_s);
}

// A correction typed as a clerk types it: Insert starts a line, which shows
// while it is entered; the code typed into it takes the item, the difference
// is typed into its cell, and Down leaves the line (posted and worked out) and
// starts the next; a click back on the first line drops the untouched one, and
// F9 right after a difference typed again saves what was typed.
TEST_F(StockDocumentFormsTest, CorrectionTakesALineTypedIntoTheGrid)
{
    fields().StatusKoreksi = u"BuatKoreksiStock"_s;
    auto &f = open<TFKoreksiStock>();
    focus(u"GridDetil"_s);
    press(Qt::Key_Insert);
    ASSERT_EQ(f.GridDetil->model()->rowCount(), 1) << messageTexts().join(u" / "_s).toStdString();
    typeKeys(u"brg1"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(shown(f.GridDetil, 0, u"KodeBrg"_s), u"BRG1"_s);
    EXPECT_EQ(shown(f.GridDetil, 0, u"NamaBrg"_s), u"Sabun"_s);
    clickCell(f.GridDetil, 0, u"SelisihLebih"_s);
    typeKeys(u"6"_s);
    press(Qt::Key_Return);
    press(Qt::Key_Down);
    EXPECT_EQ(f.dmdDetil.recordCount(), 1);
    EXPECT_EQ(shown(f.GridDetil, 0, u"ItemDet"_s), u"1"_s);
    EXPECT_EQ(shown(f.GridDetil, 0, u"JmlSesudah"_s).left(3), u"106"_s);
    EXPECT_EQ(f.GridDetil->model()->rowCount(), 2);
    clickCell(f.GridDetil, 0, u"KodeBrg"_s);
    EXPECT_EQ(f.GridDetil->model()->rowCount(), 1);

    // The difference typed again and F9 pressed at once: what was typed is saved.
    f.cbKodePerk->setCurrentKey(u"311001"_s);
    clickCell(f.GridDetil, 0, u"SelisihLebih"_s);
    typeKeys(u"7"_s);
    saveNewWithoutPrint();
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT_WS(':', ItemDet, KodeBrg, ROUND(SelisihLebih), ROUND(JmlSesudah)))"
                    u" FROM tr_koreksistc_d"_s),
              u"1:BRG1:7:107"_s)
        << messageTexts().join(u" / "_s).toStdString();
    EXPECT_EQ(stock(u"BRG1"_s, u"GD"_s), u"107"_s);
}

// A transfer typed as a clerk types it: a click into the empty grid and the
// code typed start the first line, which takes the item at its cost; the
// quantity is typed into its cell, and F9 posts the line and stores it.
TEST_F(StockDocumentFormsTest, TransferTakesALineTypedIntoTheEmptyGrid)
{
    fields().StatusMutasiGudang = u"Buat"_s;
    fields().KodeGD = u"GD02"_s;
    auto &f = open<TFPindahGudang2>();
    clickCell(f.GridDetil, 0, u"KodeBrg"_s);
    typeKeys(u"brg1"_s);
    press(Qt::Key_Return);
    ASSERT_EQ(f.GridDetil->model()->rowCount(), 1) << messageTexts().join(u" / "_s).toStdString();
    EXPECT_EQ(shown(f.GridDetil, 0, u"NamaBrg"_s), u"Sabun"_s);
    EXPECT_EQ(shown(f.GridDetil, 0, u"HargaAVG"_s), u"1.000,00"_s);
    // The quantity typed and F9 pressed at once, before Enter.
    clickCell(f.GridDetil, 0, u"Jumlah"_s);
    typeKeys(u"2"_s);
    saveNewWithoutPrint();
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT_WS(':', KodeBrg, KodeGdAsal, KodeGdTujuan, ROUND(Jumlah), ROUND(TotalAVG)))"
                    u" FROM tr_pindahgd_d"_s),
              u"BRG1:GD02:GD:2:2000"_s)
        << messageTexts().join(u" / "_s).toStdString();
    EXPECT_EQ(stock(u"BRG1"_s, u"GD02"_s) + u" "_s + stock(u"BRG1"_s, u"GD"_s), u"-2 102"_s);
}

// A quantity typed into a line's cell and, with the cell still open, the
// document saved at once: by F9, or by a click on the save button. Each form
// starts its line as a clerk does (the code typed into the grid) and stores
// what was typed, not what the cell held before.
TEST_F(StockDocumentFormsTest, ACellStillBeingTypedInIsSaved)
{
    struct Case {
        const char *name;
        std::function<ui::DbGrid *()> startLine; // opens the form, a line of BRG1 entered
        QString cell;                            // the cell the quantity is typed into
        QString save;                            // the save button clicked, or empty for F9
        QString stored;                          // the stored line
    };
    const auto typedCode = [this](ui::DbGrid *grid) {
        clickCell(grid, 0, u"KodeBrg"_s);
        typeKeys(u"brg1"_s);
        press(Qt::Key_Return);
    };
    const QString damaged = u"SELECT GROUP_CONCAT(CONCAT_WS(':', KodeBrg, ROUND(Jumlah))) FROM tr_buanggd_d"_s;
    const std::vector<Case> cases = {
        {"damaged goods", [&] {
             fields().StatusForm = u"Buat"_s;
             ui::DbGrid *grid = open<TFBarangRusak>().GridDetil;
             typedCode(grid);
             answerYes(); // "Simpan Data Baru ..?"
             return grid;
         }, u"Jumlah"_s, {}, damaged},
        {"damaged goods, the save button clicked", [&] {
             fields().StatusForm = u"Buat"_s;
             ui::DbGrid *grid = open<TFBarangRusak>().GridDetil;
             typedCode(grid);
             answerYes();
             return grid;
         }, u"Jumlah"_s, u"BtSave"_s, damaged},
        {"warehouse transfer", [&] {
             fields().StatusMutasiGudang = u"Buat"_s;
             fields().KodeGD = u"GD02"_s;
             ui::DbGrid *grid = open<TFPindahGudang2>().GridDetil;
             typedCode(grid);
             answerYes();
             answerNo(); // no print
             return grid;
         }, u"Jumlah"_s, {}, u"SELECT GROUP_CONCAT(CONCAT_WS(':', KodeBrg, ROUND(Jumlah))) FROM tr_pindahgd_d"_s},
        {"stock correction", [&] {
             fields().StatusKoreksi = u"BuatKoreksiStock"_s;
             auto &f = open<TFKoreksiStock>();
             focus(u"GridDetil"_s);
             press(Qt::Key_Insert);
             typeKeys(u"brg1"_s);
             press(Qt::Key_Return);
             f.cbKodePerk->setCurrentKey(u"311001"_s);
             answerYes();
             answerNo();
             return f.GridDetil;
         }, u"SelisihLebih"_s, {},
         u"SELECT GROUP_CONCAT(CONCAT_WS(':', KodeBrg, ROUND(SelisihLebih))) FROM tr_koreksistc_d"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        layOutBranch();
        ui::DbGrid *grid = c.startLine();
        clickCell(grid, 0, c.cell);
        typeKeys(u"3"_s);
        QWidget *typing = QApplication::focusWidget();
        ASSERT_TRUE(typing && grid->view()->viewport()->isAncestorOf(typing)) << "the cell's editor is not open";
        if (c.save.isEmpty())
            press(Qt::Key_F9);
        else
            QTest::mouseClick(widget(c.save), Qt::LeftButton);
        settle();
        EXPECT_EQ(value(c.stored), u"BRG1:3"_s) << messageTexts().join(u" / "_s).toStdString();
        host().closeAllSubWindows();
        settle();
    }
}

// A text the quantity cell refuses, with the cell still open at F9: the
// refusal is shown, the cell stays open with the text, and nothing is saved.
TEST_F(StockDocumentFormsTest, ACellThatRefusesWhatWasTypedStopsTheSave)
{
    fields().StatusForm = u"Buat"_s;
    auto &f = open<TFBarangRusak>();
    clickCell(f.GridDetil, 0, u"KodeBrg"_s);
    typeKeys(u"brg1"_s);
    press(Qt::Key_Return);
    clickCell(f.GridDetil, 0, u"Jumlah"_s);
    typeKeys(u"3x"_s);
    press(Qt::Key_F9);
    settle();
    EXPECT_EQ(messageTexts(), QStringList{u"Jumlah 3x Bukan Angka ..!"_s});
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor && f.GridDetil->view()->viewport()->isAncestorOf(editor));
    EXPECT_EQ(editor->text(), u"3x"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_buanggd_m"_s), u"0"_s);
}

} // namespace
