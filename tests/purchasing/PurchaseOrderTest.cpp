#include "purchasing/PurchaseOrderScript.h"
#include "purchasing/TransPurchaseOrder.h"

#include "app/DocumentScript.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/report/Render.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "support/FaultProxy.h"
#include "support/MasterFormTest.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using purchasing::PurchaseOrder;
using purchasing::PurchaseOrderLine;

app::ScriptEnvironment environment()
{
    app::ScriptEnvironment env;
    env.UserId = u"admin"_s;
    env.IPAddress = u"10.0.0.7"_s;
    env.versionCaption = u"Versi 1.0 "_s;
    return env;
}

PurchaseOrderLine line(const char *kode, double jml, qint64 harga, double disc, const QString &tipe)
{
    PurchaseOrderLine l;
    l.KodeBrg = QString::fromLatin1(kode);
    l.NamaBrg = u"Barang "_s + l.KodeBrg;
    l.Satuan = u"Pcs"_s;
    l.Jml = jml;
    l.Harga = db::Currency::fromInteger(harga);
    l.Disc = disc;
    l.TipeDisc = tipe;
    l.applyDiscount();
    return l;
}

PurchaseOrder sampleOrder(double ppn)
{
    PurchaseOrder o;
    o.TglPO = QDate(2024, 3, 5);
    o.KodeSupp = u"S1"_s;
    o.PPN = ppn;
    o.Keterangan = u"Pesanan Pak O'Neil"_s;
    o.CabangPO = u"WUJ"_s;
    o.lines = {line("X1", 2, 10000, 500, purchasing::kRupiah), line("X2", 1, 5000, 10, purchasing::kPersen)};
    return o;
}

// The line arithmetic: a percent or an amount off the price per base unit.
TEST(PurchaseOrderLineTest, DiscountAndValue)
{
    struct Case {
        const char *name;
        double disc;
        QString tipe;
        qint64 harga;
        double jml;
        qint64 discRp;
        qint64 total;
    };
    const Case cases[] = {
        {"amount", 500, purchasing::kRupiah, 10000, 2, 500, 19000},
        {"percent", 5, purchasing::kPersen, 10000, 2, 500, 19000},
        {"no discount", 0, purchasing::kPersen, 7000, 3, 0, 21000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PurchaseOrderLine l = line("X", c.jml, c.harga, c.disc, c.tipe);
        EXPECT_EQ(l.DiscRp, db::Currency::fromInteger(c.discRp));
        EXPECT_EQ(l.value(), db::Currency::fromInteger(c.total));
    }
}

class PurchaseOrderTest : public testsupport::MasterFormTest {
protected:
    PurchaseOrderTest() : MasterFormTest(u"purorder"_s) {}

    void prepareBranch() override
    {
        branch->exec(u"DELETE FROM tr_pobeli_d; DELETE FROM tr_pobeli_m; DELETE FROM userlog;"
                     "DELETE FROM tm_supplier WHERE KodeSupp IN ('S1');"
                     "DELETE FROM tm_barang WHERE KodeBrg IN ('X1','X2');"
                     "INSERT INTO tm_supplier (KodeSupp, NamaSupp, Alamat, Kota) VALUES ('S1', 'Sumber Makmur', 'Jl. Satu', 'Solo');"
                     "INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, HargaAvg) VALUES"
                     " ('X1', 'Barang Satu', 'Pcs', 10000), ('X2', 'Barang Dua', 'Box', 5000)"_s);
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        fields().TglKerja = QDate(2024, 3, 5);
        app::ScriptEnvironment::setCurrentSource([] { return environment(); });
    }

    void TearDown() override
    {
        app::ScriptEnvironment::setCurrentSource({});
        MasterFormTest::TearDown();
    }

    void save(PurchaseOrder &o, const QString &number, bool newOrder)
    {
        purchasing::prepareForSave(o, number);
        app::DocumentScript script = purchasing::purchaseOrderScript(*branch, environment());
        purchasing::buildSaveScript(script, o, newOrder);
        purchasing::runPurchaseOrderScript(script, environment());
    }
};

// The script of a save: the rewrite, the recomputation, the kept counter
// and the audit row; a quote in a text stays inside its literal.
TEST_F(PurchaseOrderTest, SaveScriptText)
{
    struct Case {
        const char *name;
        bool newOrder;
        const char *audit;
    };
    const Case cases[] = {
        {"new", true, "Transaksi Buat PO Pembelian, NoPO: PB24000007, Nilai: 26"},
        {"edit", false, "Transaksi Edit PO Pembelian, NoPO: PB24000007, Nilai: 26"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PurchaseOrder o = sampleOrder(11);
        purchasing::prepareForSave(o, u"PB24000007"_s);
        app::DocumentScript script = purchasing::purchaseOrderScript(*branch, environment());
        purchasing::buildSaveScript(script, o, c.newOrder);
        const QStringList &lines = script.lines();
        ASSERT_GE(lines.size(), 9);
        EXPECT_EQ(lines[0], u"START TRANSACTION;"_s);
        EXPECT_TRUE(lines[1].startsWith(u"SET @UpdatePO"_s)) << lines[1].toStdString();
        EXPECT_EQ(lines[2], u"DELETE FROM tr_pobeli_d WHERE NoPO='PB24000007';"_s);
        EXPECT_EQ(lines[3], u"DELETE FROM tr_pobeli_m WHERE NoPO='PB24000007';"_s);
        EXPECT_TRUE(lines[4].startsWith(u"INSERT INTO tr_pobeli_m("_s)) << lines[4].toStdString();
        EXPECT_TRUE(lines[4].contains(u"'Pesanan Pak O\\'Neil'"_s) || lines[4].contains(u"'Pesanan Pak O''Neil'"_s))
            << lines[4].toStdString();
        EXPECT_FALSE(lines[4].contains(u"UpdatePO"_s));
        EXPECT_TRUE(lines[5].contains(u"INSERT INTO tr_pobeli_d("_s));
        EXPECT_TRUE(lines[6].contains(u"INSERT INTO tr_pobeli_d("_s));
        EXPECT_TRUE(lines.contains(u"UPDATE tr_pobeli_m SET UpdatePO=@UpdatePO+1 WHERE NoPO='PB24000007';"_s));
        EXPECT_TRUE(lines.last().contains(QString::fromLatin1(c.audit))) << lines.last().toStdString();
        EXPECT_TRUE(lines.last().contains(u"085"_s) && lines.last().contains(u", Supp: S1"_s)) << lines.last().toStdString();
        EXPECT_FALSE(lines.last().contains(u"Versi"_s)); // no version prefix
    }
}

// Saved, the order holds the value and VAT computed from its lines, its
// counter survives a second save, and a quote in a text is stored as typed.
TEST_F(PurchaseOrderTest, SaveStoresTheOrderAndKeepsItsCounter)
{
    struct Case {
        const char *name;
        double ppn;
        const char *nilai;
        const char *ppnRps;
    };
    const Case cases[] = {
        {"with VAT", 11, "26085", "2585"}, // (19000 + 4500) x 1.11
        {"without VAT", 0, "23500", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        branch->exec(u"DELETE FROM tr_pobeli_d; DELETE FROM tr_pobeli_m; DELETE FROM userlog"_s);
        PurchaseOrder o = sampleOrder(c.ppn);
        save(o, u"PB24000001"_s, true);
        branch->exec(u"UPDATE tr_pobeli_m SET UpdatePO = UpdatePO + 5 WHERE NoPO = 'PB24000001'"_s); // purchases drawn on it
        save(o, u"PB24000001"_s, false);
        EXPECT_EQ(value(u"SELECT Nilai FROM tr_pobeli_m WHERE NoPO = 'PB24000001'"_s), QString::fromLatin1(c.nilai));
        EXPECT_EQ(value(u"SELECT PPNRps FROM tr_pobeli_m WHERE NoPO = 'PB24000001'"_s), QString::fromLatin1(c.ppnRps));
        EXPECT_EQ(value(u"SELECT SubTotal FROM tr_pobeli_m WHERE NoPO = 'PB24000001'"_s), u"23500"_s);
        EXPECT_EQ(value(u"SELECT UpdatePO FROM tr_pobeli_m WHERE NoPO = 'PB24000001'"_s), u"7"_s);
        EXPECT_EQ(value(u"SELECT Keterangan FROM tr_pobeli_m WHERE NoPO = 'PB24000001'"_s), u"Pesanan Pak O'Neil"_s);
        EXPECT_EQ(value(u"SELECT GROUP_CONCAT(ItemPO, ':', KodeBrg, ':', SisaPO ORDER BY ItemPO) FROM tr_pobeli_d"_s),
                  u"1:X1:2,2:X2:1"_s);
        EXPECT_EQ(value(u"SELECT POSelesai FROM tr_pobeli_m WHERE NoPO = 'PB24000001'"_s), u"Tidak"_s);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM userlog"_s), u"2"_s);
    }
}

// A statement that fails late in the batch leaves nothing: no header, no
// line, no audit row; the order stored before stays as it was.
TEST_F(PurchaseOrderTest, AFailingSaveLeavesNothing)
{
    PurchaseOrder stored = sampleOrder(0);
    save(stored, u"PB24000002"_s, true);
    branch->exec(u"DELETE FROM userlog"_s);

    PurchaseOrder o = sampleOrder(11);
    o.lines.pop_back();
    purchasing::prepareForSave(o, u"PB24000002"_s);
    app::DocumentScript script = purchasing::purchaseOrderScript(*branch, environment());
    purchasing::buildSaveScript(script, o, false);
    script.showError(u"Gagal di akhir"_s, u"1=1"_s);
    EXPECT_THROW(purchasing::runPurchaseOrderScript(script, environment()), db::Error);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_pobeli_d WHERE NoPO = 'PB24000002'"_s), u"2"_s);
    EXPECT_EQ(value(u"SELECT Nilai FROM tr_pobeli_m WHERE NoPO = 'PB24000002'"_s), u"23500"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM userlog"_s), u"0"_s);
}

// Deleting one line of a saved order recomputes its value and VAT from the
// lines that stay and raises its counter; no audit row.
TEST_F(PurchaseOrderTest, LineDeleteRecomputesTheOrder)
{
    PurchaseOrder o = sampleOrder(10);
    save(o, u"PB24000003"_s, true);
    branch->exec(u"DELETE FROM userlog"_s);
    app::DocumentScript script = purchasing::purchaseOrderScript(*branch, environment());
    purchasing::buildLineDeleteScript(script, u"PB24000003"_s, 1);
    purchasing::runPurchaseOrderScript(script, environment());
    EXPECT_EQ(value(u"SELECT CONCAT(SubTotal, '|', PPNRps, '|', Nilai, '|', UpdatePO) FROM tr_pobeli_m"_s),
              u"4500.0000|450.0000|4950.0000|2"_s);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(KodeBrg) FROM tr_pobeli_d"_s), u"X2"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM userlog"_s), u"0"_s);
}

// Each draw of a new order's number gives another.
TEST_F(PurchaseOrderTest, EveryNewOrderAttemptDrawsANumber)
{
    const QString first = purchasing::drawPurchaseOrderNumber(*branch);
    const QString second = purchasing::drawPurchaseOrderNumber(*branch);
    EXPECT_TRUE(first.startsWith(u"PB"_s)) << first.toStdString();
    EXPECT_NE(first, second);
}

// The form: a new order typed and saved, then printed on its built-in layout.
TEST_F(PurchaseOrderTest, FormSavesANewOrderAndPrintsIt)
{
    report::OutputRecorder recorder;
    fields().StatusPO = u"Buat"_s;
    fields().programFolder = u"/nonexistent-velmora"_s;
    auto &form = open<purchasing::TFTransPurchaseOrder>();
    EXPECT_FALSE(form.dbNoPo->isVisible());
    type(u"dbKodeSupp"_s, u"S1"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(form.lNamaSupp->text(), u"Sumber Makmur"_s);
    type(u"dbKeterangan"_s, u"Kirim cepat"_s);
    form.dmdDetil.append();
    form.dmdDetil.field(u"KodeBrg"_s).setValue(u"X1"_s);
    EXPECT_EQ(form.dmdDetil.field(u"NamaBrg"_s).asString(), u"Barang Satu"_s);
    form.dmdDetil.field(u"Jml"_s).setValue(2.0);
    form.dmdDetil.field(u"TipeDisc"_s).setValue(purchasing::kRupiah);
    form.dmdDetil.field(u"Disc"_s).setValue(500.0);
    form.dmdDetil.post();
    form.dmdDetil.append(); // a line left without an item is dropped
    type(u"dbPPN"_s, u"10"_s);
    press(Qt::Key_Tab);
    answerYes(); // "Proses simpan berhasil, cetak?"
    form.btnSimpan->click();
    ASSERT_EQ(value(u"SELECT COUNT(*) FROM tr_pobeli_m"_s), u"1"_s) << messageTexts().join(u'|').toStdString();
    EXPECT_EQ(value(u"SELECT CONCAT(KodeSupp, '|', Keterangan, '|', SubTotal, '|', Nilai, '|', TglPO) FROM tr_pobeli_m"_s),
              u"S1|Kirim cepat|19000.0000|20900.0000|"_s + QDate::currentDate().toString(u"yyyy-MM-dd"_s));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_pobeli_d"_s), u"1"_s);
    ASSERT_EQ(recorder.jobs().size(), size_t(1));
    QStringList names;
    for (const report::Page &page : recorder.jobs().back().document.pages)
        for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Detail))
            names << band->text(u"NamaBrg"_s);
    EXPECT_EQ(names, QStringList{u"Barang Satu"_s});
    // The form is empty again.
    EXPECT_EQ(form.dmdDetil.recordCount(), 0);
    EXPECT_EQ(form.dbKodeSupp->text(), QString());
}

// The answer to a new order's COMMIT is lost with the server out of reach:
// the outcome is unknown and the entries stay. F9 again, with the link
// back, finds the order stored and says so instead of storing a second one.
TEST_F(PurchaseOrderTest, F9AgainAfterALostCommitTellsTheOrderStoredBefore)
{
    fields().StatusPO = u"Buat"_s;
    testsupport::LostCommit link(dm().dbMydac);
    auto &form = open<purchasing::TFTransPurchaseOrder>();
    type(u"dbKodeSupp"_s, u"S1"_s);
    press(Qt::Key_Tab);
    form.dmdDetil.append();
    form.dmdDetil.field(u"KodeBrg"_s).setValue(u"X1"_s);
    form.dmdDetil.field(u"Jml"_s).setValue(2.0);
    form.dmdDetil.post();
    QString number;
    f9AgainAfterALostCommit(
        link,
        [&] {
            number = value(u"SELECT GROUP_CONCAT(NoPO) FROM tr_pobeli_m"_s);
            ASSERT_FALSE(number.isEmpty());
        },
        [&] { answerNo(); }); // "Cetak?"
    EXPECT_EQ(messageTexts(ui::MessageKind::Information),
              QStringList{testsupport::storedBeforeMessage(u"No PO : "_s + number)});
    EXPECT_EQ(value(u"SELECT CONCAT((SELECT COUNT(*) FROM tr_pobeli_m), '/', (SELECT COUNT(*) FROM tr_pobeli_d))"_s),
              u"1/1"_s);
    EXPECT_EQ(form.dmdDetil.recordCount(), 0);
}

// An order without a supplier is refused before anything is written.
TEST_F(PurchaseOrderTest, FormRefusesAnOrderWithoutSupplier)
{
    fields().StatusPO = u"Buat"_s;
    auto &form = open<purchasing::TFTransPurchaseOrder>();
    form.dmdDetil.append();
    form.dmdDetil.field(u"KodeBrg"_s).setValue(u"X1"_s);
    form.dmdDetil.post();
    form.btnSimpan->click();
    EXPECT_TRUE(messageTexts().contains(u"Kode Supplier wajib diisi!"_s)) << messageTexts().join(u'|').toStdString();
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_pobeli_m"_s), u"0"_s);
    EXPECT_EQ(form.dmdDetil.recordCount(), 1);
}

// A line that orders nothing (or less) is refused, naming its item, before a
// number is drawn; the order stays on the screen.
TEST_F(PurchaseOrderTest, FormRefusesALineWithoutQuantity)
{
    fields().StatusPO = u"Buat"_s;
    auto &form = open<purchasing::TFTransPurchaseOrder>();
    type(u"dbKodeSupp"_s, u"S1"_s);
    press(Qt::Key_Tab);
    for (const char *code : {"X1", "X2"}) {
        form.dmdDetil.append();
        form.dmdDetil.field(u"KodeBrg"_s).setValue(QString::fromLatin1(code));
        form.dmdDetil.field(u"Jml"_s).setValue(3.0);
        form.dmdDetil.post();
    }
    for (double jml : {0.0, -2.0}) {
        SCOPED_TRACE(jml);
        form.dmdDetil.moveTo(1);
        form.dmdDetil.edit();
        form.dmdDetil.field(u"Jml"_s).setValue(jml);
        form.dmdDetil.post();
        clearMessages();
        form.btnSimpan->click();
        EXPECT_EQ(messageTexts(), QStringList{u"Jumlah Barang harus lebih besar dari 0, Kode Barang : X2 ..!"_s});
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_pobeli_m"_s), u"0"_s);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM userlog"_s), u"0"_s);
        EXPECT_EQ(form.dmdDetil.recordCount(), 2);
    }
}

// An item code the item master does not hold is refused when it is typed
// into a line, naming the code; the cell is edited again with it and the
// line stays without an item.
TEST_F(PurchaseOrderTest, FormRefusesAnUnknownItemCodeWhenTyped)
{
    fields().StatusPO = u"Buat"_s;
    auto &form = open<purchasing::TFTransPurchaseOrder>();
    form.GridDetil->setFocus();
    press(Qt::Key_Down); // a new line
    ASSERT_EQ(form.dmdDetil.recordCount(), 1);
    const QModelIndex code = form.GridDetil->model()->index(0, 1);
    QLineEdit *editor = typeInCell(form.GridDetil->view(), code, u"XX9"_s);
    EXPECT_EQ(messageTexts(), QStringList{u"Kode Barang XX9, Tidak Ada di Master Barang ..!"_s});
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), u"XX9"_s);
    EXPECT_TRUE(form.dmdDetil.field(u"KodeBrg"_s).asString().isEmpty());

    clearMessages();
    EXPECT_EQ(typeInCell(form.GridDetil->view(), code, u"X1"_s), nullptr);
    EXPECT_TRUE(messages().isEmpty()) << messageTexts().join(u'|').toStdString();
    EXPECT_EQ(form.dmdDetil.field(u"NamaBrg"_s).asString(), u"Barang Satu"_s);
}

// Editing: a loaded order keeps its date through a save, and deleting one of
// its lines stores the recomputed value at once.
TEST_F(PurchaseOrderTest, FormEditKeepsTheDateAndDeletesALine)
{
    PurchaseOrder o = sampleOrder(0);
    save(o, u"PB24000004"_s, true);
    fields().StatusPO = u"Edit"_s;
    auto &form = open<purchasing::TFTransPurchaseOrder>();
    EXPECT_TRUE(form.dbNoPo->isVisible());
    type(u"dbNoPo"_s, u"PB24000004"_s);
    press(Qt::Key_Return);
    ASSERT_EQ(form.dmdDetil.recordCount(), 2);
    EXPECT_EQ(form.dbTglPO->value(), QDate(2024, 3, 5));
    EXPECT_EQ(form.lNamaSupp->text(), u"Sumber Makmur"_s);

    form.dmdDetil.moveTo(0);
    answerYes(); // "Yakin Hapus Input Detil PO, KodeBrg: X1 ..?"
    form.btnHapus->click();
    EXPECT_EQ(form.dmdDetil.recordCount(), 1);
    EXPECT_EQ(value(u"SELECT CONCAT(SubTotal, '|', Nilai) FROM tr_pobeli_m"_s), u"4500.0000|4500.0000"_s);

    answerNo(); // no print
    form.btnSimpan->click();
    EXPECT_EQ(value(u"SELECT TglPO FROM tr_pobeli_m WHERE NoPO = 'PB24000004'"_s), u"2024-03-05"_s)
        << messageTexts().join(u'|').toStdString();
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_pobeli_d"_s), u"1"_s);
}

} // namespace

namespace {

// The function keys named on the buttons work: F8 prints (a layout file in
// the program's "Report" folder replaces the built-in layout), F9 saves and
// F10 closes; the layout designer opens for super users only.
TEST_F(PurchaseOrderTest, FormKeysDesignerAndLayoutFile)
{
    PurchaseOrder o = sampleOrder(0);
    save(o, u"PB24000005"_s, true);
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath(u"Report"_s));
    QFile file(folder.filePath(u"Report/CetakPOBeli.rtm"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("report CetakPOBeli\npipeline main\npage paper=a4\nband detail height=5\n"
               "  field name=KodeBrg rect=0,0,40,5 source=KodeBrg\n");
    file.close();
    fields().programFolder = folder.path();
    fields().StatusPO = u"Edit"_s;
    report::OutputRecorder recorder;
    auto &form = open<purchasing::TFTransPurchaseOrder>();
    type(u"dbNoPo"_s, u"PB24000005"_s);
    press(Qt::Key_Return);
    ASSERT_EQ(form.dmdDetil.recordCount(), 2);

    press(Qt::Key_F8);
    ASSERT_EQ(recorder.jobs().size(), size_t(1));
    QStringList codes;
    for (const report::Page &page : recorder.jobs().back().document.pages)
        for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Detail))
            codes << band->text(u"KodeBrg"_s);
    EXPECT_EQ(codes, (QStringList{u"X1"_s, u"X2"_s}));

    dm().SuperUser = u"N"_s;
    emit form.btnCetak->customContextMenuRequested(QPoint(2, 2)); // nothing opens
    dm().SuperUser = u"Y"_s;
    bool designed = false;
    answerDialog([&](QDialog &dialog) {
        designed = dialog.windowTitle().contains(u"CetakPOBeli"_s);
        return int(QDialog::Rejected);
    });
    emit form.btnCetak->customContextMenuRequested(QPoint(2, 2));
    EXPECT_TRUE(designed);

    answerNo(); // "Proses simpan berhasil, cetak?"
    press(Qt::Key_F9);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM userlog WHERE log LIKE '%Transaksi Edit PO Pembelian, NoPO: PB24000005%'"_s),
              u"1"_s)
        << messageTexts().join(u'|').toStdString();
    EXPECT_EQ(recorder.jobs().size(), size_t(1));
    const QPointer<purchasing::TFTransPurchaseOrder> alive(&form);
    press(Qt::Key_F10);
    EXPECT_TRUE(!alive || alive->isClosed());
}

} // namespace

namespace {

// A percent discount follows the price it is a percent of; an amount stays.
TEST_F(PurchaseOrderTest, FormDiscountFollowsThePrice)
{
    struct Case {
        const char *name;
        const char *tipe;
        double disc;
        qint64 discRp;
        qint64 total;
    };
    const Case cases[] = {
        {"percent", "Persen", 5, 1000, 38000},  // 5 % of 20,000, two pieces
        {"amount", "Rupiah", 500, 500, 39000},
    };
    fields().StatusPO = u"Buat"_s;
    auto &form = open<purchasing::TFTransPurchaseOrder>();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        form.dmdDetil.append();
        form.dmdDetil.field(u"KodeBrg"_s).setValue(u"X1"_s);
        form.dmdDetil.field(u"Jml"_s).setValue(2.0);
        form.dmdDetil.field(u"TipeDisc"_s).setValue(QString::fromLatin1(c.tipe));
        form.dmdDetil.field(u"Disc"_s).setValue(c.disc);
        form.dmdDetil.field(u"Harga"_s).setValue(QVariant::fromValue(db::Currency::fromInteger(20000)));
        form.dmdDetil.post();
        EXPECT_EQ(form.dmdDetil.field(u"DiscRp"_s).asCurrency(), db::Currency::fromInteger(c.discRp));
        EXPECT_EQ(form.dmdDetil.field(u"Total"_s).asCurrency(), db::Currency::fromInteger(c.total));
    }
    EXPECT_EQ(form.dmdMaster.field(u"SubTotal"_s).asCurrency(), db::Currency::fromInteger(77000));
}

} // namespace

namespace {

// The order's script opens with a lone "COMMIT;", and its debug copy is
// written only once the script ran: a failing save leaves none.
TEST_F(PurchaseOrderTest, LoneCommitFirstAndDebugCopyOnlyAfterSuccess)
{
    QTemporaryDir folder;
    app::ScriptEnvironment env = environment();
    env.debugCopy = true;
    env.debugFolder = folder.path();
    const QString copy = folder.filePath(u"simpan_po_pembelian.sql"_s);

    struct Case {
        const char *name;
        bool fails;
        bool copied;
    };
    const Case cases[] = {{"failing", true, false}, {"saved", false, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PurchaseOrder o = sampleOrder(0);
        purchasing::prepareForSave(o, u"PB24000009"_s);
        app::DocumentScript script = purchasing::purchaseOrderScript(*branch, env);
        purchasing::buildSaveScript(script, o, true);
        if (c.fails)
            script.showError(u"Gagal"_s, u"1=1"_s);
        QStringList sent;
        script.setSentHook([&](const QString &sql) { sent << sql; });
        if (c.fails)
            EXPECT_THROW(purchasing::runPurchaseOrderScript(script, env), db::Error);
        else
            purchasing::runPurchaseOrderScript(script, env);
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_EQ(sent.first(), u"COMMIT;"_s);
        EXPECT_EQ(QFile::exists(copy), c.copied);
    }
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(u"INSERT INTO tr_pobeli_m"_s));
}

} // namespace

namespace {

// In edit mode the order list chooses the order to open.
TEST_F(PurchaseOrderTest, FormOpensAnOrderChosenInTheList)
{
    PurchaseOrder o = sampleOrder(0);
    save(o, u"PB24000006"_s, true);
    PurchaseOrder other = sampleOrder(0);
    other.KodeSupp = u"S1"_s;
    other.lines.pop_back();
    save(other, u"PB24000008"_s, true);
    fields().StatusPO = u"Edit"_s;
    auto &form = open<purchasing::TFTransPurchaseOrder>();
    answerDialog([&](QDialog &) {
        type(u"dbcari"_s, u"0008"_s);
        press(Qt::Key_Return); // to the grid, the search run
        press(Qt::Key_Return); // chooses
        return int(QDialog::Accepted);
    });
    form.btnNoPo->click();
    EXPECT_EQ(form.dbNoPo->text(), u"PB24000008"_s);
    EXPECT_EQ(form.dmdDetil.recordCount(), 1);
    EXPECT_EQ(form.dmdMaster.field(u"SubTotal"_s).asCurrency(), db::Currency::fromInteger(19000));
}

} // namespace
