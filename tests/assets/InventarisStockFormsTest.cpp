// The office-inventory stock card and stock position driven through their
// widgets: the item the card needs, its rows and print, a reversed period,
// the position's stock choice and the card its double click opens; the
// four inventory reports from their filters.

#include "assets/InventarisReportForms.h"
#include "assets/InventarisStockForms.h"
#include "assets/InventarisStore.h"

#include "AssetsFixture.h"
#include "support/AssetDocuments.h"

#include "platform/report/Engine.h"
#include "platform/report/Output.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace assets;

namespace {

// Each test saves its documents through the store, opens one form on them and works it by widget
// name. What comes out is read back as the text of the grid's cells or from a recorded print.
// Documents have to be saved before the display button is clicked, and the expected figures rest
// on the emptied branch and on the clock that the base fixture sets to 14 March 2025.
class InventarisStockFormsTest : public assetstest::AssetsTest {
protected:
    InventarisStockFormsTest() : AssetsTest(u"invstockforms"_s) {}

    // A document of `count` like lines of `item`.
    void save(const QString &mode, const QDate &date, const QString &item, double jml, double harga,
              const QString &serial = {}, int count = 1)
    {
        InventarisHeader h;
        h.TglTransaksi = date;
        h.Divisi = u"WUJ"_s;
        h.TipeBarang = u"SPAREPART"_s;
        InventarisLine l;
        l.KodeBrg = item;
        l.Jml = jml;
        // Issues pass 0 here: their prices come from the open receipts, oldest first.
        l.Harga = harga;
        l.NomorSurat = serial;
        l.Kelompok = u"SPAREPART"_s;   // as the form copies it from the item
        // The copies go into one document as separate lines, so a count of 230 gives 230 card rows
        // under a single header.
        testsupport::savedInventaris(conn(), h, std::vector<InventarisLine>(size_t(count), l), mode);
    }

    // The card printed on its built-in layout: the Saldo of each row.
    QStringList printedSaldo()
    {
        // The recorder has to exist before the click to catch the job. It is local, so each call
        // expects exactly one job.
        report::OutputRecorder recorder;
        // No layout file can be found in a folder that does not exist, which leaves the built-in
        // layout.
        fields().programFolder = u"/nonexistent-velmora"_s;
        click(u"btnCetak"_s);
        QStringList printed;
        EXPECT_EQ(recorder.jobs().size(), 1u);
        // EXPECT does not stop the function, and an ASSERT cannot be used in one that returns a
        // value. This return keeps back() from being called on an empty list.
        if (recorder.jobs().empty())
            return printed;
        for (const report::Page &page : recorder.jobs().back().document.pages)
            for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Detail))
                printed << band->text(u"Saldo"_s);
        return printed;
    }

    // Takes the cells as displayed, so numbers come with their decimals ("8,00"). Only rows the
    // model has already read are included; a paged grid must be scrolled first.
    static QStringList shown(ui::DbGrid *grid, const QString &field)
    {
        QStringList out;
        const int c = grid->model()->columnOf(field);
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->model()->index(r, c).data().toString();
        return out;
    }
};

TEST_F(InventarisStockFormsTest, TheCardNeedsAnItemAndShowsItsRunningBalance)
{
    save(kMasuk, {2025, 3, 1}, u"SP01"_s, 5, 100);
    save(kMasuk, {2025, 3, 5}, u"SP01"_s, 3, 120);
    save(kKeluar, {2025, 3, 14}, u"SP01"_s, 2, 0);
    auto &card = open<TfPrintKartuStockInventaris>();
    EXPECT_EQ(card.dtAwal->value(), QDate(2025, 3, 14));   // today
    // The item is still empty, so the click must be refused and leave the card undisplayed.
    click(u"btnDisplay"_s);
    EXPECT_EQ(messageTexts().last(), u"KodeBrg wajib diisi!"_s);
    EXPECT_FALSE(card.isDisplayed());

    type(u"dbKodeBrg"_s, u"sp01"_s);
    card.dtAwal->setValue({2025, 3, 10});
    card.dtAkhir->setValue({2025, 3, 1});   // backwards
    click(u"btnDisplay"_s);
    EXPECT_EQ(messageTexts().last(), u"Tgl Awal <= Tgl Akhir"_s);
    card.dtAkhir->setValue({2025, 3, 31});
    click(u"btnDisplay"_s);
    EXPECT_EQ(shown(card.GridKartu, u"Kode"_s), (QStringList{u"SALDO AWAL"_s, u"Transaksi Inventaris Keluar"_s}));
    // The receipts of 5 and 3 lie before 10 March and make the opening 8; the issue of 2 leaves 6.
    EXPECT_EQ(shown(card.GridKartu, u"Saldo"_s), (QStringList{u"8,00"_s, u"6,00"_s}));
    EXPECT_EQ(card.lblNamaBrg->text(), u"Filter Oli"_s);

    // The print has the same balances as the grid, but without the decimals.
    EXPECT_EQ(printedSaldo(), (QStringList{u"8"_s, u"6"_s}));
}

// The grid reads the card a page at a time; the balance runs on across the
// page boundary, an issue split over two receipts shows as its two lines,
// and the print has every row.
TEST_F(InventarisStockFormsTest, TheCardPagesOnWithItsRunningBalanceAndPrintsEveryRow)
{
    save(kMasuk, {2025, 3, 1}, u"SP01"_s, 2, 100);
    save(kMasuk, {2025, 3, 2}, u"SP01"_s, 2, 120);
    save(kKeluar, {2025, 3, 6}, u"SP01"_s, 3, 0);   // 2 at 100, 1 at 120
    save(kMasuk, {2025, 3, 10}, u"SP01"_s, 1, 10, {}, 230);   // 230 lines of one piece
    auto &card = open<TfPrintKartuStockInventaris>();
    type(u"dbKodeBrg"_s, u"SP01"_s);
    // Starting on the 5th puts both receipts of 2 into the opening balance of 4 and leaves the
    // issue as the first movement.
    card.dtAwal->setValue({2025, 3, 5});
    card.dtAkhir->setValue({2025, 3, 31});
    click(u"btnDisplay"_s);
    const int page = card.QKartu.pageSize();
    // Fails if the page ever holds all 233 rows, since the page boundary would then go untested.
    ASSERT_EQ(card.GridKartu->model()->rowCount(), page);   // one page read
    const QStringList kode = shown(card.GridKartu, u"Kode"_s), kredit = shown(card.GridKartu, u"Kredit"_s);
    EXPECT_EQ(kode.mid(0, 4), (QStringList{u"SALDO AWAL"_s, u"Transaksi Inventaris Keluar"_s,
                                           u"Transaksi Inventaris Keluar"_s, u"Transaksi Inventaris Masuk"_s}));
    EXPECT_EQ(kredit.mid(1, 2), (QStringList{u"2,00"_s, u"1,00"_s}));

    // Reaching the bottom makes the grid read on; the rows are counted only after that has
    // settled.
    card.GridKartu->view()->scrollToBottom();
    settle();
    // The opening row, the two lines of the split issue and the 230 receipt lines.
    ASSERT_EQ(card.GridKartu->model()->rowCount(), 1 + 2 + 230);
    // the opening 4, the lines 2 and 1, then one more with each receipt line
    const QStringList saldo = shown(card.GridKartu, u"Saldo"_s);
    // Rows page - 1 and page are the last of the first page and the first of the next, where a
    // balance restarted by paging would show.
    for (int row : {0, 1, 2, 3, page - 1, page, 232}) {
        // From row 3 on the balance is the row number less one: row 3 is 1 + 1 = 2, row 232 is
        // 231.
        const int expected = row == 0 ? 4 : row == 1 ? 2 : row == 2 ? 1 : row - 1;
        EXPECT_EQ(saldo.value(row), QString::number(expected) + u",00"_s) << row;
    }

    const QStringList printed = printedSaldo();
    ASSERT_EQ(printed.size(), 233);
    EXPECT_EQ(printed.first(), u"4"_s);
    EXPECT_EQ(printed.last(), u"231"_s);
}

TEST_F(InventarisStockFormsTest, ThePositionKeepsItsStockChoiceAndOpensTheCard)
{
    save(kMasuk, {2025, 3, 1}, u"SP01"_s, 5, 100);
    save(kMasuk, {2025, 3, 1}, u"SP02"_s, 1, 50);
    save(kKeluar, {2025, 3, 14}, u"SP02"_s, 1, 0);
    auto &position = open<TfPrintPosisiStockInventaris>();
    QString opened;
    // Stands in for opening the card form, so the test sees just the item handed over.
    position.openCard = [&](const QString &item) { opened = item; };
    const struct {
        const char *choice;
        QStringList items;
    } cases[] = {{"Stock > 0", {u"SP01"_s}}, {"Stock = 0", {u"SP02"_s}}, {"Semua", {u"SP01"_s, u"SP02"_s}}};
    // "Semua" comes last because the checks after the loop need both items in the grid, with SP02
    // in row 1.
    for (const auto &c : cases) {
        position.cbStock->setCurrentText(QString::fromLatin1(c.choice));
        click(u"btnDisplay"_s);
        EXPECT_EQ(shown(position.GridPosisi, u"KodeBrg"_s), c.items) << c.choice;
    }
    EXPECT_EQ(shown(position.GridPosisi, u"Divisi"_s), (QStringList{u"SEMUA"_s, u"SEMUA"_s}));
    position.GridPosisi->view()->setCurrentIndex(position.GridPosisi->model()->index(1, 2));
    // The grid's signal is sent directly in place of a real double click, for the row made current
    // above.
    emit position.GridPosisi->chosen(1);
    EXPECT_EQ(opened, u"SP02"_s);
}

TEST_F(InventarisStockFormsTest, TheInventoryReportsDisplayFromTheirFilters)
{
    save(kMasuk, {2025, 3, 1}, u"SP01"_s, 1, 100, u"SN-7"_s);
    save(kKeluar, {2025, 3, 14}, u"SP01"_s, 1, 0, u"SN-7"_s);
    // The change history below is filtered by "Budi", a name that is only in this status entry,
    // not in the saved documents.
    ASSERT_TRUE(writePieceStatus(conn(), u"NomorSurat"_s, u"SP01"_s, u"SN-7"_s,
                                 {u"Bengkel"_s, u"Rak"_s, u"Andi"_s, u"Budi"_s, {}}));

    auto &received = open<TfLapInventarisMasuk>();
    received.dtAwal->setValue({2025, 3, 31});
    received.dtAkhir->setValue({2025, 3, 1});
    click(u"btnDisplay"_s);
    EXPECT_EQ(messageTexts().last(), u"Tgl Awal <= Tgl Akhir"_s);
    received.dtAwal->setValue({2025, 3, 1});
    received.dtAkhir->setValue({2025, 3, 31});
    const struct {
        bool aktif;
        // With the box off, the issue joins the receipt as a row of 0.
        QStringList stock;
    } cases[] = {{true, {u"1,00"_s}}, {false, {u"0,00"_s, u"1,00"_s}}};   // the number first
    for (const auto &c : cases) {
        received.cbAktif->setChecked(c.aktif);
        click(u"btnDisplay"_s);
        EXPECT_EQ(shown(received.GridLap, u"Stock"_s), c.stock) << c.aktif;
    }
    // Every report has its own btnDisplay and the click gives only that name, so one form is
    // closed before the next is opened.
    received.close();
    settle();

    auto &spareParts = open<TfLapInventaris>();
    click(u"btnDisplay"_s);
    EXPECT_TRUE(shown(spareParts.GridLap, u"Kode"_s).isEmpty());   // received and issued: nothing left
    // With the box off, an item whose net stock is 1 - 1 = 0 is listed too.
    spareParts.cbAktif->setChecked(false);
    click(u"btnDisplay"_s);
    EXPECT_EQ(shown(spareParts.GridLap, u"Kode"_s), QStringList{u"SP01"_s});
    spareParts.close();
    settle();

    auto &history = open<TfLapPerubahanInventaris>();
    history.cbPenerima->setEditText(u"Budi"_s);
    click(u"btnDisplay"_s);
    EXPECT_EQ(shown(history.GridLap, u"KodeBrg"_s), QStringList{u"SP01"_s});
    EXPECT_GE(history.GridLap->model()->columnOf(u"NomorSurat"_s), 0);   // a spare part's columns
    // The quotes must count as part of the name searched for. Read as SQL, the condition would
    // hold for every row and SP01 would still show.
    history.cbPenerima->setEditText(u"Budi' OR '1'='1"_s);
    click(u"btnDisplay"_s);
    EXPECT_TRUE(shown(history.GridLap, u"KodeBrg"_s).isEmpty());
}

} // namespace
