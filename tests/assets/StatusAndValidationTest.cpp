// The status change of a received piece (the first receipt line rewritten,
// its history, the loan receipt offered when giver and receiver are filled)
// and the journal validation (the listed documents, the title toggle, one
// transaction for the run).

#include "assets/AssetLists.h"
#include "assets/InventarisStore.h"
#include "assets/PerubahanStatusInventaris.h"
#include "assets/ValidasiInventaris.h"

#include "AssetsFixture.h"
#include "support/AssetDocuments.h"

#include "platform/report/Engine.h"
#include "platform/report/Output.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace assets;

namespace {

// The helpers store receipts and issues directly through the store; the tests then work the
// windows by key, click and dialog answer, and check the tables rather than only what the form
// shows.
class StatusAndValidationTest : public assetstest::AssetsTest {
protected:
    StatusAndValidationTest() : AssetsTest(u"invstatus"_s) {}

    QString save(const QString &mode, const QString &kind, InventarisLine l, const QDate &date = QDate(2025, 3, 14))
    {
        InventarisHeader h;
        h.TglTransaksi = date;
        h.Divisi = u"WUJ"_s;
        h.TipeBarang = kind;
        return testsupport::savedInventaris(conn(), h, {l}, mode);
    }

    static InventarisLine line(const QString &item, double jml, double harga)
    {
        InventarisLine l;
        l.KodeBrg = item;
        l.Jml = jml;
        l.Harga = harga;
        return l;
    }

    // Picks the piece of that identifier in the list the "..." opens.
    void pickPiece(const QString &id)
    {
        // The answer has to be set up before the click, since the click is what opens the list.
        // The cast to a reference throws if a different dialog appears, so the wrong window cannot
        // be taken for the list.
        answerDialog([id](QDialog &d) {
            auto &list = dynamic_cast<TfListIDInventaris &>(d);
            EXPECT_TRUE(list.shownRows().locate(u"IDInventaris"_s, id));
            list.GridlistDblClick();
            return int(QDialog::Accepted);
        });
        click(u"btnIDInventaris"_s);
    }
};

TEST_F(StatusAndValidationTest, AVehicleLentWithItsLoanReceipt)
{
    InventarisLine vehicle = line(u"KD01"_s, 1, 150000000);
    vehicle.KodeKendaraan = u"1000001"_s;
    vehicle.Kelompok = u"KENDARAAN"_s;
    vehicle.PenanggungJawab = u"Gudang"_s;
    save(kMasuk, u"KENDARAAN"_s, vehicle);
    save(kMasuk, u"KENDARAAN"_s, vehicle);   // the same piece received twice: the first line changes

    TfPerubahanStatusInventaris form;
    showWindow(&form);
    EXPECT_FALSE(form.btnCetak->isEnabled());
    pickPiece(u"1000001"_s);
    EXPECT_EQ(form.lblKodeBrg->text(), u"KD01"_s);
    // The giver is preset from the PenanggungJawab stored on the receipt line, so it is filled
    // before the user enters anything.
    EXPECT_EQ(form.dbPemberi->currentText(), u"Gudang"_s);

    // the receiver blank: saved without a question
    form.dbLokasi->setCurrentText(u"Pool"_s);
    press(Qt::Key_F9);
    EXPECT_TRUE(messageTexts().isEmpty());
    // The trailing bar is the second receipt with its NULL location shown as empty; without IFNULL
    // it would drop out and the text would read the same as for a single line.
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(IFNULL(Lokasi, '') ORDER BY NoTransaksi SEPARATOR '|') FROM tr_inventaris_d"_s),
              u"Pool|"_s);

    // Picking the piece again loads what the first save stored, so the location Pool reaches the
    // second history row without being entered again.
    pickPiece(u"1000001"_s);
    form.dbPenerima->setCurrentText(u"Budi"_s);
    form.dbMengetahui->setText(u"Citra"_s);
    EXPECT_TRUE(form.btnCetak->isEnabled());
    // Must exist before F9 is pressed, because the loan receipt is produced during that save.
    report::OutputRecorder recorder;
    fields().programFolder = u"/nonexistent-velmora"_s;
    answerYes();   // "Cetak bukti peminjaman?"
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), QStringList{u"Cetak bukti peminjaman?"_s});
    // The first row ends in two blanks: CONCAT_WS skips NULL but keeps empty texts, so the
    // receiver and Mengetahui were stored as empty, not as NULL.
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT_WS(' ', Lokasi, PenanggungJawab, PemegangInventaris, Mengetahui)"
                    " ORDER BY id SEPARATOR '|') FROM tr_statusinventaris"_s),
              u"Pool Gudang  |Pool Gudang Budi Citra"_s);
    ASSERT_EQ(recorder.jobs().size(), 1u);
    // Each text keeps the last band found over all pages, which is enough here because the receipt
    // covers a single piece.
    QString title, printed, signs;
    for (const report::Page &page : recorder.jobs().back().document.pages) {
        for (const report::PlacedBand *band : page.bandsOf(report::BandKind::PageHeader))
            title = band->text(u"Judul"_s);
        for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Detail))
            printed = band->text(u"KodeKendaraan"_s) + u' ' + band->text(u"NamaKendaraan"_s) + u' ' + band->text(u"NoPol"_s);
        for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Summary))
            signs = band->text(u"Pemberi"_s) + u'/' + band->text(u"Penerima"_s) + u'/' + band->text(u"Mengetahui"_s);
    }
    EXPECT_EQ(title, u"BUKTI PEMINJAMAN INVENTARIS KENDARAAN"_s);
    EXPECT_EQ(printed, u"1000001 Pickup Satu B 1234 XY"_s);
    EXPECT_EQ(signs, u"Gudang/Budi/Citra"_s);
    EXPECT_TRUE(form.dbIDInventaris->text().isEmpty());   // ready for the next piece
}

TEST_F(StatusAndValidationTest, TheValidationMakesAndRemovesTheSparePartJournals)
{
    InventarisLine part = line(u"SP01"_s, 4, 100);
    const QString receipt = save(kMasuk, u"SPAREPART"_s, part);
    part.Jml = 1;
    const QString issue = save(kKeluar, u"SPAREPART"_s, part);
    save(kMasuk, u"INVENTARIS"_s, line(u"IV01"_s, 1, 500));
    save(kMasuk, u"SPAREPART"_s, line(u"SP02"_s, 1, 100), QDate(2025, 2, 1));   // outside the period
    const auto journals = [&] {
        return value(u"SELECT IFNULL(GROUP_CONCAT(No_bukti ORDER BY No_bukti), '') FROM tjurnal_m"_s);
    };

    auto &form = open<TfValidasiInventaris>();
    form.dtTglStart->setValue(QDate(2025, 3, 1));
    click(u"btnDisplay"_s);
    // Two of the four documents remain: the INVENTARIS receipt is not a spare part and the one of
    // 1 February lies before the start date.
    ASSERT_EQ(form.QHeader.recordCount(), 2);
    EXPECT_EQ(form.QHeader.cell(0, form.QHeader.fieldIndex(u"NoTransaksi"_s)).toString(), receipt);
    EXPECT_EQ(form.QDetail.recordCount(), 1);

    // nothing touched: nothing sent, the same message
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts().last(), u"Proses validasi selesai!"_s);
    EXPECT_EQ(journals(), QString());

    QHeaderView *titles = form.GridHeader->view()->horizontalHeader();
    // Emits the header's signal in place of a mouse click; one click on the title marks both rows,
    // and F9 then sends them together.
    emit titles->sectionClicked(0);
    press(Qt::Key_F9);
    EXPECT_EQ(journals(), u"IK"_s + issue + u",IM"_s + receipt);
    // Loads the list again, so the 1 checked next comes from the database and not from the mark
    // set by the click.
    click(u"btnDisplay"_s);
    EXPECT_EQ(form.QHeader.cell(1, form.QHeader.fieldIndex(u"ProsesJurnal"_s)).toInt(), 1);

    // a posted journal refuses its removal: the whole run changes nothing
    branch->exec(u"UPDATE tjurnal_m SET Pst = 1 WHERE No_bukti = 'IK"_s + issue + u"'"_s);
    // After the reload it takes two title clicks, not one, to leave the rows asking for removal.
    emit titles->sectionClicked(0);
    emit titles->sectionClicked(0);
    // Without clearing, last() could still return the text of an earlier run.
    clearMessages();
    press(Qt::Key_F9);
    EXPECT_TRUE(messageTexts().last().contains(u"di Jurnal Sudah Diposting"_s)) << messageTexts().last().toStdString();
    EXPECT_EQ(journals(), u"IK"_s + issue + u",IM"_s + receipt);

    branch->exec(u"UPDATE tjurnal_m SET Pst = 0"_s);
    // No title is clicked again: the removal marks outlive the refused run, so the same request
    // succeeds once the journal is no longer posted.
    press(Qt::Key_F9);
    EXPECT_EQ(journals(), QString());
}

} // namespace
