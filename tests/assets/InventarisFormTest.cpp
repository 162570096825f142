// The receipt and issue form driven through its widgets: the mode pair of
// the menu item, the kind's columns, the item typed and its issue price,
// the line checks, the refusals that keep the entries, the edit and delete
// of a stored document, and the handover print.

#include "assets/Inventaris.h"

#include "AssetsFixture.h"

#include "platform/report/Engine.h"
#include "platform/report/Output.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"

#include "support/AssetDocuments.h"
#include "support/FaultProxy.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QTest>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace assets;

namespace {

class InventarisFormTest : public assetstest::AssetsTest {
protected:
    InventarisFormTest() : AssetsTest(u"invform"_s) {}

    TfInventaris &openAs(const QString &mode, const QString &status)
    {
        fields().JenisInventaris = mode;
        fields().StatusInventaris = status;
        return open<TfInventaris>();
    }

    static void setCell(ui::DbGrid *grid, int row, const QString &field, const QVariant &v)
    {
        ui::DatasetModel *model = grid->model();
        const int c = model->columnOf(field);
        ASSERT_GE(c, 0) << field.toStdString();
        EXPECT_TRUE(model->setData(model->index(row, c), v)) << field.toStdString();
    }

    // A new line: its item code typed, the line stored, then its other cells typed.
    void addLine(TfInventaris &f, const QString &item, std::initializer_list<std::pair<QString, QVariant>> cells)
    {
        f.QDetail.append();
        f.QDetail.field(u"KodeBrg"_s).setValue(item);
        f.QDetail.post();
        const int row = f.QDetail.recNo();
        for (const auto &[field, v] : cells)
            setCell(f.GridDetail, row, field, v);
    }

    void header(TfInventaris &f, const QString &kind, const QString &division = u"WUJ"_s)
    {
        f.dbTipeBrg->setCurrentText(kind);
        f.dbDivisi->setCurrentText(division);
    }

    // A receipt of two SP01 at 100, saved through the store.
    void receiveTwoFilters()
    {
        InventarisHeader h;
        h.TglTransaksi = QDate(2025, 3, 14);
        h.Divisi = u"WUJ"_s;
        h.TipeBarang = u"SPAREPART"_s;
        InventarisLine l;
        l.KodeBrg = u"SP01"_s;
        l.Jml = 2;
        l.Harga = 100;
        ASSERT_FALSE(testsupport::savedInventaris(conn(), h, {l}, kMasuk).isEmpty());
    }

    QString lines()
    {
        return value(u"SELECT GROUP_CONCAT(CONCAT(TipeTransaksi, ' ', KodeBrg, ' ', Jml, '@', Harga, ' ', IFNULL(NomorSurat, ''))"
                     " ORDER BY TipeTransaksi DESC, NoTransaksi, NoItem SEPARATOR '; ') FROM tr_inventaris_d"_s);
    }
};

TEST_F(InventarisFormTest, ReceiptsAndAnIssueAtFifoPricesFromTheForm)
{
    auto &in = openAs(kMasuk, u"Buat"_s);
    EXPECT_EQ(in.windowTitle(), u"Inventaris Masuk"_s);
    EXPECT_FALSE(in.dbNoTransaksi->isVisible());
    EXPECT_FALSE(in.btnCetak->isVisible());
    EXPECT_EQ(in.dbDivisi->count(), 10);
    header(in, u"SPAREPART"_s);
    EXPECT_FALSE(in.GridDetail->view()->isColumnHidden(in.GridDetail->model()->columnOf(u"Harga"_s)));
    EXPECT_TRUE(in.GridDetail->view()->isColumnHidden(in.GridDetail->model()->columnOf(u"KodeInventaris"_s)));
    addLine(in, u"sp01"_s, {{u"Jml"_s, 2}, {u"Harga"_s, 100}});
    EXPECT_EQ(in.QDetail.field(u"NamaBrg"_s).asString(), u"Filter Oli"_s);
    EXPECT_EQ(in.GridDetail->footerText(u"Total"_s), u"200"_s);
    // a serial number makes the quantity one
    addLine(in, u"SP02"_s, {{u"Jml"_s, 5}, {u"Harga"_s, 40}, {u"NomorSurat"_s, u"SN-9"_s}});
    EXPECT_EQ(in.QDetail.field(u"Jml"_s).asFloat(), 1.0);
    press(Qt::Key_F9);
    // the number as stored, its code not put in front a second time
    const QString number = value(u"SELECT NoTransaksi FROM tr_inventaris_m"_s);
    EXPECT_TRUE(number.startsWith(u"IM"_s)) << number.toStdString();
    EXPECT_EQ(messageTexts().last(), u"Proses simpan berhasil. No Transaksi : "_s + number);
    EXPECT_TRUE(in.QDetail.isEmpty());
    header(in, u"SPAREPART"_s);
    addLine(in, u"SP01"_s, {{u"Jml"_s, 5}, {u"Harga"_s, 120}});
    press(Qt::Key_F9);
    in.close();
    settle();

    auto &out = openAs(kKeluar, u"Buat"_s);
    EXPECT_TRUE(out.btnCetak->isVisible());
    header(out, u"SPAREPART"_s);
    EXPECT_FALSE(out.GridDetail->view()->isColumnHidden(out.GridDetail->model()->columnOf(u"NomorSuratLama"_s)));
    addLine(out, u"SP01"_s, {{u"Jml"_s, 3}});
    EXPECT_EQ(out.QDetail.field(u"Harga"_s).asFloat(), 100.0);   // the oldest open receipt's
    // before the save the grid shows the lines the save stores, one per receipt at its price
    settle();
    ASSERT_EQ(out.QDetail.recordCount(), 2);
    const auto shownLine = [&](int row) {
        const auto cell = [&](const QString &f) { return QString::number(out.QDetail.cell(row, out.QDetail.fieldIndex(f)).toDouble()); };
        return cell(u"Jml"_s) + u" x "_s + cell(u"Harga"_s);
    };
    EXPECT_EQ(shownLine(0), u"2 x 100"_s);
    EXPECT_EQ(shownLine(1), u"1 x 120"_s);
    EXPECT_EQ(out.GridDetail->footerText(u"Total"_s), u"320"_s);
    press(Qt::Key_F9);
    EXPECT_EQ(lines(), u"Masuk SP01 2@100 ; Masuk SP02 1@40 SN-9; Masuk SP01 5@120 ; Keluar SP01 2@100 ; Keluar SP01 1@120 "_s);

    // the handover receipt of the issue just saved
    report::OutputRecorder recorder;
    fields().programFolder = u"/nonexistent-velmora"_s;
    fields().NamaCabang = u"QDZ"_s;
    click(u"btnCetak"_s);
    ASSERT_EQ(recorder.jobs().size(), 1u);
    QStringList printed;
    QString town;
    for (const report::Page &page : recorder.jobs().back().document.pages) {
        for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Detail))
            printed << band->text(u"KodeBrg"_s) + u' ' + band->text(u"Jml"_s);
        for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Summary))
            town = band->text(u"TanggalKota"_s);
    }
    EXPECT_EQ(printed, (QStringList{u"SP01 2"_s, u"SP01 1"_s}));
    EXPECT_EQ(town, u"Wistenoro, 14 Maret 2025"_s);
}

// The answer to a new receipt's COMMIT is lost with the server out of reach:
// the outcome is unknown and the entries stay. F9 again, with the link
// back, finds the receipt stored and says so; it is stored once.
TEST_F(InventarisFormTest, F9AgainAfterALostCommitTellsTheReceiptStoredBefore)
{
    testsupport::LostCommit link(conn());
    auto &in = openAs(kMasuk, u"Buat"_s);
    header(in, u"SPAREPART"_s);
    addLine(in, u"SP01"_s, {{u"Jml"_s, 2}, {u"Harga"_s, 100}});
    QString number;
    const QStringList told = f9AgainAfterALostCommit(link, [&] {
        number = value(u"SELECT GROUP_CONCAT(NoTransaksi) FROM tr_inventaris_m"_s);
        ASSERT_FALSE(number.isEmpty());
        EXPECT_FALSE(in.QDetail.isEmpty());
    });
    EXPECT_EQ(told, QStringList{testsupport::storedBeforeMessage(u"No Transaksi : "_s + number)});
    EXPECT_EQ(lines(), u"Masuk SP01 2@100 "_s);
    EXPECT_TRUE(in.QDetail.isEmpty());
}

TEST_F(InventarisFormTest, ARefusedSaveKeepsTheEntries)
{
    auto &f = openAs(kMasuk, u"Buat"_s);
    // the lines wait for a kind
    header(f, QString());
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts().last(), u"Tipe barang harus diisi!"_s);
    header(f, u"SPAREPART"_s, QString());
    addLine(f, u"SP01"_s, {{u"Jml"_s, 2}, {u"Harga"_s, 100}});
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts().last(), u"Departemen harus diisi!"_s);
    EXPECT_EQ(f.QDetail.recordCount(), 1);
    f.dbDivisi->hidePopup();   // dropped down for the choice

    // a closed period: the server's refusal, nothing stored, the line still there
    branch->exec(u"INSERT INTO tm_posting (TglPosting, Aktif) VALUES ('2025-03-31', 'Ya')"_s);
    f.dbDivisi->setCurrentText(u"QDZ"_s);
    press(Qt::Key_F9);
    EXPECT_TRUE(messageTexts().last().contains(u"periode yang sudah diposting"_s)) << messageTexts().last().toStdString();
    EXPECT_EQ(f.QDetail.recordCount(), 1);
    EXPECT_EQ(f.dbDivisi->currentText(), u"QDZ"_s);
    EXPECT_TRUE(f.btnSimpan->isEnabled());
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_inventaris_m"_s), u"0"_s);

    // a line of an unknown item has no price: refused at the save, naming it
    branch->exec(u"DELETE FROM tm_posting"_s);
    addLine(f, u"NOPE"_s, {{u"Jml"_s, 1}});
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts().last(), u"Harga wajib diisi!"_s);
    EXPECT_EQ(f.QDetail.recNo(), 1);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_inventaris_m"_s), u"0"_s);
}

TEST_F(InventarisFormTest, AStoredReceiptIsChangedAndDeletedInModeEdit)
{
    {
        auto &in = openAs(kMasuk, u"Buat"_s);
        header(in, u"SPAREPART"_s);
        addLine(in, u"SP01"_s, {{u"Jml"_s, 2}, {u"Harga"_s, 100}});
        addLine(in, u"SP02"_s, {{u"Jml"_s, 1}, {u"Harga"_s, 50}});
        press(Qt::Key_F9);
        in.close();
        settle();
    }
    const QString number = value(u"SELECT NoTransaksi FROM tr_inventaris_m"_s);
    auto &f = openAs(kMasuk, u"Edit"_s);
    EXPECT_TRUE(f.dbNoTransaksi->isVisible());
    type(u"dbNoTransaksi"_s, number.toLower());
    press(Qt::Key_Return);
    ASSERT_EQ(f.QDetail.recordCount(), 2);
    EXPECT_EQ(f.dbTipeBrg->currentText(), u"SPAREPART"_s);
    setCell(f.GridDetail, 0, u"Jml"_s, 4);
    press(Qt::Key_F9);
    EXPECT_EQ(lines(), u"Masuk SP01 4@100 ; Masuk SP02 1@50 "_s);
    EXPECT_EQ(f.QDetail.recordCount(), 2);   // the saved document shown again

    f.QDetail.moveTo(1);
    answerYes();   // "Hapus item ini?"
    click(u"btnHapus"_s);
    EXPECT_EQ(lines(), u"Masuk SP01 4@100 "_s);
    answerYes();   // "Hapus transaksi ini?"
    click(u"btnHapus"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_inventaris_m"_s), u"0"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM userlog"_s), u"2"_s);
}

// What no open receipt covers shows and is stored at 0, or at the price the
// user types on that line; F2 opens the list of the cell it is pressed in.
TEST_F(InventarisFormTest, AnIssueBeyondItsReceiptsShowsTheUncoveredPartAndF2OpensTheCellsList)
{
    receiveTwoFilters();

    auto &out = openAs(kKeluar, u"Buat"_s);
    header(out, u"SPAREPART"_s);
    addLine(out, u"SP01"_s, {{u"Jml"_s, 3}});
    settle();
    ASSERT_EQ(out.QDetail.recordCount(), 2);
    EXPECT_EQ(out.GridDetail->footerText(u"Total"_s), u"200"_s);
    setCell(out.GridDetail, 1, u"Harga"_s, 90);
    settle();
    ASSERT_EQ(out.QDetail.recordCount(), 2);
    EXPECT_EQ(out.GridDetail->footerText(u"Total"_s), u"290"_s);

    const struct {
        const char *field, *list;
    } cells[] = {{"KodeBrg", "TfListBarangInventaris"}, {"KodeKendaraan", "TfListKendaraan"}};
    for (const auto &c : cells) {
        QTableView *view = out.GridDetail->view();
        view->setFocus();
        view->setCurrentIndex(out.GridDetail->model()->index(0, out.GridDetail->model()->columnOf(QString::fromLatin1(c.field))));
        QString opened;
        answerDialog([&](QDialog &d) {
            opened = QString::fromLatin1(d.metaObject()->className()).section(u"::"_s, -1);
            return int(QDialog::Rejected);
        });
        press(Qt::Key_F2);
        EXPECT_EQ(opened, QString::fromLatin1(c.list)) << c.field;
    }

    press(Qt::Key_F9);
    EXPECT_EQ(lines(), u"Masuk SP01 2@100 ; Keluar SP01 2@100 ; Keluar SP01 1@90 "_s);
}

// The editor of a line's cell, opened as a click on it opens it.
QComboBox *openChoices(ui::DbGrid *grid, int row, const QString &field)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QModelIndex index = grid->model()->index(row, grid->model()->columnOf(field));
    grid->view()->setFocus();
    grid->view()->setCurrentIndex(index);
    grid->view()->edit(index);
    return grid->view()->viewport()->findChild<QComboBox *>(u"choiceRows"_s);
}

void commit(ui::DbGrid *grid, QComboBox *box)
{
    QTest::keyClick(box, Qt::Key_Return);   // the view commits at the next turn of the event loop
    QCoreApplication::processEvents();
}

TEST_F(InventarisFormTest, TheIssuePriceDropDownShowsTheOldestOpenReceipt)
{
    InventarisHeader h;
    h.TglTransaksi = QDate(2025, 3, 14);
    h.Divisi = u"WUJ"_s;
    h.TipeBarang = u"SPAREPART"_s;
    InventarisLine l;
    l.KodeBrg = u"SP01"_s;
    l.Jml = 2;
    l.Harga = 100;
    const QString first = testsupport::savedInventaris(conn(), h, {l}, kMasuk);
    l.Harga = 120;
    const QString second = testsupport::savedInventaris(conn(), h, {l}, kMasuk);

    auto &out = openAs(kKeluar, u"Buat"_s);
    header(out, u"SPAREPART"_s);
    addLine(out, u"SP01"_s, {});
    EXPECT_EQ(out.QDetail.field(u"Harga"_s).asFloat(), 100.0);
    QComboBox *box = openChoices(out.GridDetail, 0, u"Harga"_s);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count(), 1);
    EXPECT_EQ(box->itemText(0), u"100.00 | "_s + first + u" | 14/03/2025 | WUJ | "_s);
    commit(out.GridDetail, box);

    // the first receipt taken meanwhile: the drop-down asks again
    l.Harga = 0;
    testsupport::savedInventaris(conn(), h, {l}, kKeluar);
    box = openChoices(out.GridDetail, 0, u"Harga"_s);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count(), 1);
    EXPECT_TRUE(box->itemText(0).startsWith(u"120.00 | "_s + second)) << box->itemText(0).toStdString();
    box->setCurrentIndex(0);
    commit(out.GridDetail, box);
    EXPECT_EQ(out.QDetail.field(u"Harga"_s).asFloat(), 120.0);
}

TEST_F(InventarisFormTest, TheDocumentDropDownNarrowsAsTypedAndFillsTheLine)
{
    InventarisHeader h;
    h.TglTransaksi = QDate(2025, 3, 14);
    h.Divisi = u"WUJ"_s;
    h.TipeBarang = u"DOKUMEN"_s;
    std::vector<InventarisLine> received;
    for (const auto &[number, name, giver, holder] :
         {std::tuple{"SJ-001", "Sertifikat Tanah", "Andi", "Budi"}, std::tuple{"SJ-002", "BPKB", "Citra", "Dedi"}}) {
        InventarisLine l;
        l.KodeBrg = u"DK01"_s;
        l.Kelompok = u"DOKUMEN"_s;
        l.NomorSurat = QString::fromLatin1(number);
        l.TipeBarang = QString::fromLatin1(name);
        l.PenanggungJawab = QString::fromLatin1(giver);
        l.PemegangInventaris = QString::fromLatin1(holder);
        l.Jml = 1;
        l.Harga = 10;
        received.push_back(l);
    }
    ASSERT_FALSE(testsupport::savedInventaris(conn(), h, received, kMasuk).isEmpty());

    auto &out = openAs(kKeluar, u"Buat"_s);
    header(out, u"DOKUMEN"_s);
    addLine(out, u"DK01"_s, {});
    const struct {
        const char *typed;
        int offered;
        const char *number;
    } cases[] = {
        {"dedi", 1, ""},          // narrows by the receiver; no number typed
        {"sj-00", 2, ""},         // by the number
        {"x'%", 0, ""},
        {"sj-002", 1, "SJ-002"},  // a number: taken
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        QComboBox *box = openChoices(out.GridDetail, 0, u"NomorSurat"_s);
        ASSERT_NE(box, nullptr);
        box->lineEdit()->clear();
        QTest::keyClicks(box->lineEdit(), QString::fromLatin1(c.typed));
        box->completer()->setCompletionPrefix(box->lineEdit()->text());
        EXPECT_EQ(box->completer()->completionCount(), c.offered);
        commit(out.GridDetail, box);
        EXPECT_EQ(out.QDetail.field(u"NomorSurat"_s).asString(), QString::fromLatin1(c.number));
    }
    EXPECT_EQ(out.QDetail.field(u"TipeBarang"_s).asString(), u"BPKB"_s);
    EXPECT_EQ(out.QDetail.field(u"PenanggungJawab"_s).asString(), u"Citra"_s);
    EXPECT_EQ(out.QDetail.field(u"PemegangInventaris"_s).asString(), u"Dedi"_s);
    EXPECT_EQ(out.QDetail.field(u"Harga"_s).asFloat(), 10.0);
}

// The branch named by the highlight colour's branding row ("Q7V Larvoseta")
// enters its documents for "Q7V", on opening and again after a save.
TEST_F(InventarisFormTest, TheQ7VBranchPresetsItsDivision)
{
    const struct {
        const char *branch, *division;
    } cases[] = {{"Q7V Larvoseta", "Q7V"}, {"WUJ", ""}, {"", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.branch);
        fields().NamaCabang = QString::fromLatin1(c.branch);
        auto &f = openAs(kMasuk, u"Buat"_s);
        EXPECT_EQ(f.dbDivisi->currentText(), QString::fromLatin1(c.division));
        header(f, u"SPAREPART"_s, u"QDZ"_s);
        addLine(f, u"SP01"_s, {{u"Jml"_s, 1}, {u"Harga"_s, 100}});
        press(Qt::Key_F9);
        EXPECT_TRUE(messageTexts().last().startsWith(u"Proses simpan berhasil"_s));
        EXPECT_EQ(f.dbDivisi->currentText(), QString::fromLatin1(c.division));
        f.close();
        settle();
    }
}

// A line deleted with "Hapus" while its cell is still open in the editor:
// the save that follows stores the other lines, and the form goes on.
TEST_F(InventarisFormTest, ALineDeletedWhileItsCellIsOpenLeavesTheSaveWhole)
{
    auto &f = openAs(kMasuk, u"Buat"_s);
    header(f, u"SPAREPART"_s);
    addLine(f, u"SP01"_s, {{u"Jml"_s, 2}, {u"Harga"_s, 100}});
    addLine(f, u"SP02"_s, {{u"Jml"_s, 1}, {u"Harga"_s, 40}});
    QTableView *view = f.GridDetail->view();
    view->setFocus();
    const QModelIndex cell = f.GridDetail->model()->index(1, f.GridDetail->model()->columnOf(u"KodeBrg"_s));
    view->setCurrentIndex(cell);
    view->edit(cell);
    settle();
    QTest::keyClicks(QApplication::focusWidget(), u"XX"_s);
    answerYes();   // "Hapus item ini"
    click(u"btnHapus"_s);
    EXPECT_EQ(f.QDetail.recordCount(), 1);
    press(Qt::Key_F9);
    EXPECT_EQ(lines(), u"Masuk SP01 2@100 "_s);
    EXPECT_TRUE(f.QDetail.isEmpty());
}

// F1, or F2 (the list of the cell, which in an empty grid is the item's), in
// the empty line grid: the item chosen from the list starts the first line,
// with its issue price.
TEST_F(InventarisFormTest, AnItemChosenWithF1OrF2StartsTheFirstLine)
{
    receiveTwoFilters();

    for (const auto &[mode, key] : {std::pair{kMasuk, Qt::Key_F1}, std::pair{kKeluar, Qt::Key_F1},
                                    std::pair{kMasuk, Qt::Key_F2}, std::pair{kKeluar, Qt::Key_F2}}) {
        SCOPED_TRACE(mode.toStdString() + (key == Qt::Key_F1 ? " F1" : " F2"));
        auto &f = openAs(mode, u"Buat"_s);
        header(f, u"SPAREPART"_s);
        f.GridDetail->view()->setFocus();
        answerDialog([this](QDialog &) {
            type(u"dbcari"_s, u"Filter"_s);
            press(Qt::Key_Return);
            press(Qt::Key_Return);
            return int(QDialog::Accepted);
        });
        press(key);
        settle();
        ASSERT_EQ(f.GridDetail->model()->rowCount(), 1);
        EXPECT_EQ(f.QDetail.cell(0, f.QDetail.fieldIndex(u"KodeBrg"_s)).toString(), u"SP01"_s);
        EXPECT_EQ(f.QDetail.cell(0, f.QDetail.fieldIndex(u"Harga"_s)).toDouble(), mode == kKeluar ? 100.0 : 0.0);
        f.close();
        settle();
    }
}

} // namespace
