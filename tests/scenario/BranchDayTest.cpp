// A branch's day, as its people go through it: the real main window on the
// demo branch, every document entered through its form (opened from the
// menu, typed into, saved with its key or button), then the books read back
// across the areas: stock card, stock ledger and stock position agree for
// every item touched, each partner's card ends at its balance, every journal
// balances and carries the figures typed, and the reports show the day.

#include "app/Menu.h"
#include "app/Utama.h"
#include "main/ProgramForms.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/db/Values.h"
#include "platform/report/Engine.h"
#include "platform/report/Output.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/FormRegistry.h"
#include "interbranch/KirimMutasiCabang.h"
#include "interbranch/ListMaklon.h"
#include "interbranch/MaklonStore.h"
#include "interbranch/MaklonUnit.h"
#include "interbranch/MutasiCabangStore.h"
#include "assets/AssetRegisterForms.h"
#include "interbranch/PindahTransaksi.h"
#include "inventory/AnalisaMutasiForm.h"
#include "inventory/PrintKartuStock.h"
#include "ledger/PostingPeriod.h"
#include "ledger/ProsesPosting.h"
#include "ledger/ValidasiJurnal.h"
#include "output/ReportForm.h"
#include "purchasing/KartuHutang.h"
#include "statements/ConsolidationForms.h"
#include "purchasing/PosisiHutang.h"
#include "statements/BukuBesarFilter.h"
#include "statements/LapKomparatif.h"
#include "statements/PrintJurnal.h"
#include "statements/RekapBukuBesar.h"
#include "wholesale/KartuPiutang.h"
#include "wholesale/LapJualGrosir.h"
#include "wholesale/TransJualGrosir.h"
#include "wholesale/UmurPiutang.h"
#include "platform/ui/Form.h"
#include "platform/ui/MdiHost.h"

#include "support/FormTest.h"
#include "support/Journal.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <memory>

using namespace Qt::StringLiterals;
using app::TFUtama;

namespace {

const QString kUserKey = u"KunciHari1"_s;
const QString kApprovalKey = u"KunciSetuju1"_s;
const QString kPassword = u"Rahasia1"_s;

class BranchDayTest : public testsupport::FormTest {
protected:
    static void SetUpTestSuite() { program::registerProgramForms(); }

    void SetUp() override
    {
        FormTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        previousFolder = QDir::currentPath();
        QDir::setCurrent(folder.path());
        QDir().mkpath(folder.path() + u"/Report"_s);

        // The demo branch as `scripts/db setup` makes it: db/ with the demo
        // rows, and the passwords setup draws.
        const QString database = testsupport::createScratchDatabase(u"day"_s);
        const testsupport::ScriptRun load = testsupport::loadDemo(database);
        ASSERT_EQ(load.exitCode, 0) << load.output.toStdString();
        branch = std::make_unique<db::Connection>(testsupport::paramsFor(database));
        branch->connect();
        db::Query passwords(*branch, u"UPDATE tuser SET Password = AES_ENCRYPT(:p, :key) WHERE Userid = 'admin';"
                                     u"UPDATE tm_setupall SET NilaiChar = AES_ENCRYPT(:p, :akey) WHERE Groups = 'PasswordAdmin'"_s);
        passwords.bind(u"p"_s, kPassword);
        passwords.bind(u"key"_s, kUserKey);
        passwords.bind(u"akey"_s, kApprovalKey);
        passwords.exec();

        // The demo's settings file, as `scripts/run` writes it, on a PC
        // whose checkout journals its day too.
        QFile settings(folder.path() + u"/configuration.ini"_s);
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write(u"[KONFIGURASI]\ndatabase=%1\nDevMode=N\nProxy=N\nKodeGD=GD\nkoneksiinternet=N\n"
                       u"printer=%2\nautojurnal=Y\nAutojurnalSwalayan=Y\nPeringatanStock=Y\nLapStockMinim=N\nPajak=N\n"_s
                           .arg(database, folder.path() + u"/struk.txt"_s)
                           .toUtf8());
        settings.close();
    }

    void TearDown() override
    {
        main.reset();
        settle();
        QDir::setCurrent(previousFolder);
        FormTest::TearDown();
    }

    app::Secrets secrets() const
    {
        const db::ConnectionParams p = testsupport::serverParams();
        app::Secrets secrets;
        secrets.HostedServer1 = p.host;
        secrets.HostedServer2 = p.host;
        secrets.HostedPort = p.port;
        secrets.HostedUser = p.user;
        secrets.HostedPassword = p.password;
        secrets.UserPasswordKey = kUserKey;
        secrets.ApprovalPasswordKey = kApprovalKey;
        return secrets;
    }

    // --- the main window ---------------------------------------------------

    void startAndLogIn()
    {
        main = std::make_unique<TFUtama>(secrets(), QStringList{u"-skipupdatecheck"_s});
        main->programFolder = folder.path();
        main->resize(1366, 768);
        showWindow(main.get());
        answerDialog([this](QDialog &) {
            type(u"dbNama"_s, u"admin"_s);
            type(u"dbPassword"_s, kPassword);
            click(u"XPButton1"_s);
            return QDialog::Rejected;
        });
        main->mainMenu()->click(u"LogIn1"_s);
        settle();
    }

    // Opens a form from the menu, as the user does, and returns it.
    template <class F = ui::MdiForm>
    F &openFromMenu(const QString &item)
    {
        SCOPED_TRACE(item.toStdString());
        QAction *action = main->mainMenu()->action(item);
        EXPECT_TRUE(action && action->isEnabled()) << item.toStdString();
        action->trigger();
        settle();
        const QList<ui::MdiForm *> open = main->mdiArea()->forms();
        EXPECT_FALSE(open.isEmpty()) << item.toStdString() << " opens no form";
        auto *form = dynamic_cast<F *>(open.back());
        EXPECT_NE(form, nullptr);
        return *form;
    }

    void closeForm(ui::MdiForm &form)
    {
        QPointer<ui::MdiForm> guard(&form);
        form.closeForm();
        settle();
    }

    // --- typing into a line grid ---------------------------------------------

    // Clicks into the current row's cell of `field` and types `text` over
    // what it held, ending with Enter.
    void typeInCell(ui::DbGrid *grid, const QString &field, const QString &text)
    {
        SCOPED_TRACE(field.toStdString() + " <- " + text.toStdString());
        QTableView *view = grid->view();
        view->setFocus();
        const int column = grid->model()->columnOf(field);
        ASSERT_GE(column, 0) << "no column " << field.toStdString();
        const QModelIndex cell = grid->model()->index(grid->currentRow(), column);
        view->setCurrentIndex(cell);
        view->edit(cell);
        settle();
        QWidget *editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
    }

    // Clicks a button that opens a pick list, types `search` into its box and
    // chooses the row found with Enter.
    void pickFromList(const QString &button, const QString &search)
    {
        pickWith([this, button] { click(button); }, search);
    }
    // The same with the list opened by a key of the form.
    void pickFromList(Qt::Key key, const QString &search)
    {
        pickWith([this, key] { press(key); }, search);
    }
    void pickWith(const std::function<void()> &openList, const QString &search)
    {
        SCOPED_TRACE("list: " + search.toStdString());
        answerDialog([this, search](QDialog &) {
            type(u"dbcari"_s, search);
            press(Qt::Key_Return); // to the grid, the search run
            press(Qt::Key_Return); // chooses
            return int(QDialog::Accepted);
        });
        openList();
        settle();
    }

    // Down on the last line of a line grid starts a new one.
    void newLine(ui::DbGrid *grid)
    {
        focus(grid->objectName());
        if (grid->dataset()->recordCount() > 0)
            grid->view()->setCurrentIndex(grid->model()->index(grid->dataset()->recordCount() - 1, 0));
        press(Qt::Key_Down);
    }

    // Akuntansi > Jurnal Umum: the day's cost of goods as a two-line journal,
    // its second line prefilled with the credit that balances it.
    QString manualJournal()
    {
        SCOPED_TRACE("manual journal");
        const QString keys = u"SELECT No_bukti FROM tjurnal_m WHERE Jns_jurnal = 'JU'"_s;
        const QStringList before = column(keys);
        ui::MdiForm &form = openFromMenu(u"JurnalUmum1"_s);
        type(u"dbKeterangan"_s, u"Harga pokok hari ini"_s);
        auto *grid = widget<ui::DbGrid>(u"GridJurnal"_s);
        newLine(grid);
        typeInCell(grid, u"Kode_perk"_s, u"512001"_s);
        typeInCell(grid, u"Debet"_s, u"45000"_s);
        newLine(grid);
        typeInCell(grid, u"Kode_perk"_s, u"114001"_s);
        clearMessages();
        answerYes(); // "Simpan Data Baru..?"
        press(Qt::Key_F9);
        const QString no = added(before, keys);
        closeForm(form);
        return no;
    }

    // Akuntansi > Bukti Kas Masuk: cash drawn from the bank, the voucher printed.
    QString cashReceipt(report::OutputRecorder &printed)
    {
        SCOPED_TRACE("cash receipt");
        const QString keys = u"SELECT No_bukti FROM tjurnal_m WHERE JenisBukti = 'BKM'"_s;
        const QStringList before = column(keys);
        ui::MdiForm &form = openFromMenu(u"BKM1"_s);
        type(u"dbKeterangan"_s, u"Penarikan bank untuk kas"_s);
        type(u"dbPenerima"_s, u"Kasir Toko"_s);
        auto *grid = widget<ui::DbGrid>(u"GridJurnal"_s);
        newLine(grid);
        // One cash account, the one the automatic journals book to.
        EXPECT_EQ(grid->model()->column(1).choiceList(), QStringList{u"Kas - 111001"_s});
        typeInCell(grid, u"Kode_perk"_s, u"111001"_s);
        typeInCell(grid, u"Debet"_s, u"500000"_s);
        newLine(grid);
        // The counter-account may be an income account.
        const QStringList counter = grid->model()->column(1).choiceList();
        for (const QString &income : {u"Penjualan Retail - 412001"_s, u"Pendapatan Jasa - 413001"_s,
                                      u"Pendapatan Sewa - 450001"_s})
            EXPECT_TRUE(counter.contains(income)) << income.toStdString() << " in " << counter.join(u',').toStdString();
        typeInCell(grid, u"Kode_perk"_s, u"111002"_s);
        clearMessages();
        printed.clear();
        answerYes(); // "Simpan Data Baru..?"
        answerYes(); // "Cetak Bukti ..?"
        press(Qt::Key_F9);
        const QString no = added(before, keys);
        closeForm(form);
        return no;
    }

    // Lain-Lain > Inventaris Masuk > Buat: spare parts received for the
    // office, then their journal made in Laporan > Inventaris > Validasi
    // Jurnal Inventaris (a click on the mark's title, F9).
    // Produksi > Transaksi Produksi > Pembuatan: three batches of the demo's
    // bread. A PC on the sales warehouse is refused; the production PC
    // (KodeGD=GP in its settings file) saves, the sugar taken from the
    // raw-material store "GPB" by the GUDANG cell's list.
    QString productionResult()
    {
        SCOPED_TRACE("production result");
        const QString keys = u"SELECT NoProduksi FROM tr_hasilproduksi_m"_s;
        const QStringList before = column(keys);
        ui::MdiForm &refused = openFromMenu(u"ProduksiBuat1"_s);
        type(u"dbKodeMaster"_s, u"RCP-ROTI"_s);
        press(Qt::Key_Return);
        clearMessages();
        press(Qt::Key_F9);
        EXPECT_EQ(messageTexts(),
                  QStringList{u"Gudang Penjualan Tidak Bisa Melakukan Produksi!\nGudang PC ini : GD"
                              u" (KodeGD di configuration.ini), produksi dari PC dengan gudang produksi ..!"_s});
        closeForm(refused);

        const QString salesWarehouse = main->KodeGD;
        main->KodeGD = u"GP"_s;
        ui::MdiForm &form = openFromMenu(u"ProduksiBuat1"_s);
        type(u"dbKodeMaster"_s, u"RCP-ROTI"_s);
        press(Qt::Key_Return);
        type(u"dbJmlProses"_s, u"3"_s);
        press(Qt::Key_Return);
        auto *grid = widget<ui::DbGrid>(u"GridDetil"_s);
        focus(u"GridDetil"_s);
        grid->view()->setCurrentIndex(grid->model()->index(1, grid->model()->columnOf(u"KodeGd"_s)));
        pickFromList(Qt::Key_Return, u"GPB"_s);
        clearMessages();
        answerYes(); // "Simpan Data Baru ..?"
        press(Qt::Key_F9);
        const QString no = added(before, keys);
        EXPECT_EQ(messageTexts().value(1), u"Simpan Data Baru No : HP "_s + no + u", Berhasil . "_s);
        closeForm(form);
        main->KodeGD = salesWarehouse;
        return no;
    }

    // Produksi > Pengeluaran Barang stays hidden after the login (no right
    // shows it), so its form is opened as its items open it: the mode set,
    // the form class opened in the MDI area.
    ui::MdiForm &openHiddenItem(const QString &mode)
    {
        main->StatusBahanBaku = mode;
        ui::MdiForm *form = app::FormRegistry::openChild(u"TFBahanBakuKeluar"_s, *main->mdiArea());
        settle();
        EXPECT_NE(form, nullptr);
        return *form;
    }

    // Produksi > Pengeluaran Barang > Pembuatan: cocoa and milk taken out of
    // the production warehouse (their default sales warehouse) and charged to
    // the raw-material expense; then, in Edit, the issue deleted line by line
    // and its header last.
    QString materialIssue()
    {
        SCOPED_TRACE("material issue");
        const QString keys = u"SELECT Nobb FROM tr_bbKeluar_m"_s;
        const QStringList before = column(keys);
        ui::MdiForm &form = openHiddenItem(u"BuatBB"_s);
        auto *grid = widget<ui::DbGrid>(u"GridDetil"_s);
        newLine(grid);
        typeInCell(grid, u"KodeBrg"_s, u"BB-COKLAT"_s);
        typeInCell(grid, u"Jml"_s, u"2"_s);
        newLine(grid);
        typeInCell(grid, u"KodeBrg"_s, u"BB-SUSU"_s);
        typeInCell(grid, u"Jml"_s, u"3"_s);
        widget<ui::CodeCombo>(u"dbKodeBeban"_s)->setCode(u"513001"_s);
        clearMessages();
        answerYes(); // "Simpan Data Baru ..?"
        press(Qt::Key_F9);
        const QString no = added(before, keys);
        EXPECT_EQ(messageTexts().value(1), u"Simpan Data Baru No : BB "_s + no + u", Berhasil .."_s);
        closeForm(form);
        return no;
    }

    void deleteMaterialIssue(const QString &no)
    {
        SCOPED_TRACE("material issue deleted");
        ui::MdiForm &form = openHiddenItem(u"EditBB"_s);
        type(u"dbNoJualR"_s, no);
        answerYes(); // "Edit Pengeluaran Bakan Baku BB ..?"
        press(Qt::Key_Return);
        for (int i = 0; i < 3; ++i) {
            answerYes();
            click(u"btnHapus"_s);
        }
        closeForm(form);
    }

    // Each line as item code, quantity and price typed into its cells; the
    // receipt's journal made when `validate` says so.
    QString officeInventoryReceipt(const QList<QStringList> &lines = {{u"SP-FLT01"_s, u"6"_s, u"45000"_s}},
                                   bool validate = true)
    {
        SCOPED_TRACE("office inventory receipt");
        const QString keys = u"SELECT NoTransaksi FROM tr_inventaris_m WHERE Tipe = 'Masuk'"_s;
        const QStringList before = column(keys);
        ui::MdiForm &form = openFromMenu(u"InventarisMasukBuat1"_s);
        widget<QComboBox>(u"dbTipeBrg"_s)->setCurrentText(u"SPAREPART"_s);
        widget<QComboBox>(u"dbDivisi"_s)->setCurrentText(u"DREVANHOLT"_s);
        auto *grid = widget<ui::DbGrid>(u"GridDetail"_s);
        for (const QStringList &line : lines) {
            newLine(grid);
            typeInCell(grid, u"KodeBrg"_s, line.at(0));
            typeInCell(grid, u"Jml"_s, line.at(1));
            typeInCell(grid, u"Harga"_s, line.at(2));
        }
        clearMessages();
        press(Qt::Key_F9);
        const QString no = added(before, keys);
        EXPECT_EQ(messageTexts(), QStringList{u"Proses simpan berhasil. No Transaksi : "_s + no});
        closeForm(form);
        if (!validate)
            return no;

        ui::MdiForm &validation = openFromMenu(u"ValidasiJurnalInventaris1"_s);
        click(u"btnDisplay"_s);
        auto *documents = widget<ui::DbGrid>(u"GridHeader"_s);
        EXPECT_EQ(documents->dataset()->recordCount(), 1);
        emit documents->view()->horizontalHeader()->sectionClicked(0);
        clearMessages();
        press(Qt::Key_F9);
        EXPECT_EQ(messageTexts(), QStringList{u"Proses validasi selesai!"_s});
        closeForm(validation);
        return no;
    }

    // Penjualan > Penjualan Rakitan > Pembuatan: two children's bicycles of
    // the demo recipe for UD Makmur, assembled by JOKO, half a million paid
    // down with F7, saved with F9 without printing.
    QString kitSale()
    {
        SCOPED_TRACE("kit sale");
        return enterKitSale(
            [this] {
                type(u"dbKodeSales"_s, u"S01"_s);
                type(u"dbTeknisi"_s, u"JOKO"_s);
                type(u"dbJmlRakitan"_s, u"2"_s);
            },
            [] {});
    }

    // A new kit sale of the children's bicycle for UD Makmur (a master
    // customer) from the menu: `entries` typed first, `moreEntries` after
    // the kit and the customer, paid down in cash and `pay`'s way in F7,
    // saved with F9 without printing. Its number.
    QString enterKitSale(const std::function<void()> &entries, const std::function<void()> &moreEntries,
                         const QString &cash = u"500000"_s, const std::function<void()> &pay = {})
    {
        const QString keys = u"SELECT NoJual FROM tr_jualrakitan_m"_s;
        const QStringList before = column(keys);
        ui::MdiForm &form = openFromMenu(u"PenjualanRakitanBuat1"_s);
        entries();
        type(u"dbKodeRakitan"_s, u"SPD-ANAK"_s);
        press(Qt::Key_Return);
        settle();
        click(u"cbMCustomer"_s);
        type(u"dbKodeCust"_s, u"C002"_s);
        press(Qt::Key_Return);
        moreEntries();
        answerDialog([this, cash, pay](QDialog &) {
            type(u"dbBayarTunai"_s, cash);
            press(Qt::Key_Return);
            if (pay)
                pay();
            press(Qt::Key_F9);
            return int(QDialog::Accepted);
        });
        press(Qt::Key_F7);
        clearMessages();
        answerYes(); // "Simpan Data Baru ..?"
        answerNo();  // "..., Berhasil .., Cetak..?"
        press(Qt::Key_F9);
        const QString no = added(before, keys);
        closeForm(form);
        return no;
    }

    // Penjualan > Penjualan Rakitan > Pembuatan: one children's bicycle for
    // UD Makmur in rupiah at rate 1, due in a month, paid 200,000 in cash and
    // 400,000 by card (F7, C.Card).
    QString kitSaleByCard()
    {
        SCOPED_TRACE("kit sale by card");
        return enterKitSale(
            [] {},
            [this] {
                EXPECT_EQ(widget<QComboBox>(u"dbValas"_s)->currentText(), u"IDR"_s); // the branch's own
                type(u"dbJatuhTempo"_s, QString());
                press(Qt::Key_Delete); // blank, then typed afresh
                QTest::keyClicks(QApplication::focusWidget(), app::workDate().addMonths(1).toString(u"ddMMyyyy"_s));
            },
            u"200000"_s,
            [this] {
                answerCardDialog({.typeIndex = 1, // Visa
                                  .number = u"4111222233334444"_s,
                                  .bank = u"BCA"_s,
                                  .holder = u"Budi"_s,
                                  .amount = u"400000"_s,
                                  .account = u"111001"_s});
                press(Qt::Key_F2);
            });
    }

    // Kit sales orders and kit returns, through the menu: TB Sinar Jaya
    // orders five children's bicycles (Penjualan > Sales Order Rakitan >
    // Pembuatan), two are sold from the order (Penjualan Rakitan, F11) and
    // one of them comes back (Penjualan > Retur Jual Rakitan > Pembuatan).
    struct KitOrderDay {
        QString order, sale, ret;
    };
    KitOrderDay kitOrderSaleAndReturn()
    {
        SCOPED_TRACE("kit order, sale and return");
        KitOrderDay day;
        const QString orders = u"SELECT NoPo FROM tr_pojualrakitan_m"_s;
        QStringList before = column(orders);
        ui::MdiForm &order = openFromMenu(u"SalesOrderRakitanBuat1"_s);
        type(u"dbKodeRakitan"_s, u"SPD-ANAK"_s);
        press(Qt::Key_Return);
        settle();
        type(u"dbJmlRakitan"_s, u"5"_s);
        press(Qt::Key_Return);
        settle();
        type(u"dbKodeCust"_s, u"C0001"_s);
        press(Qt::Key_Return);
        clearMessages();
        answerYes(); // "Simpan Data Baru ..?"
        press(Qt::Key_F9);
        day.order = added(before, orders);
        closeForm(order);

        const QString sales = u"SELECT NoJual FROM tr_jualrakitan_m"_s;
        before = column(sales);
        ui::MdiForm &sale = openFromMenu(u"PenjualanRakitanBuat1"_s);
        answerDialog([this, &day](QDialog &) {
            type(u"dbcari"_s, day.order);
            press(Qt::Key_Return);
            press(Qt::Key_Return);
            return int(QDialog::Accepted);
        });
        press(Qt::Key_F11);
        settle();
        type(u"dbJmlRakitan"_s, u"2"_s);
        press(Qt::Key_Return);
        settle();
        answerYes(); // "Simpan Data Baru ..?"
        answerNo();  // "..., Berhasil .., Cetak..?"
        press(Qt::Key_F9);
        day.sale = added(before, sales);
        closeForm(sale);

        const QString returns = u"SELECT NoRetJ FROM tr_retjualrakitan_m"_s;
        before = column(returns);
        ui::MdiForm &back = openFromMenu(u"ReturJualRakitanBuat1"_s);
        type(u"dbNoJual"_s, day.sale);
        press(Qt::Key_Return);
        settle();
        type(u"dbJmlRakitan"_s, u"1"_s);
        press(Qt::Key_Return);
        settle();
        answerYes(); // "Simpan Data Baru ..?"
        press(Qt::Key_F9);
        day.ret = added(before, returns);
        closeForm(back);
        return day;
    }

    // Pembayaran > Pembayaran Jual Rakitan > Pembuatan: PT Bangun Jaya pays
    // the demo's two open kit sales, each picked with F3 (its automatic
    // means row follows), the first in cash, the second by transfer to the
    // bank; saved with F9.
    QString kitPayment()
    {
        SCOPED_TRACE("kit payment");
        const QString keys = u"SELECT NoBayarJ FROM tr_bayarjualrakitan_m"_s;
        const QStringList before = column(keys);
        ui::MdiForm &form = openFromMenu(u"PenjualanRakitanBayarBuat1"_s);
        type(u"dbKodeCust"_s, u"C0101"_s);
        press(Qt::Key_Return);
        pickFromList(Qt::Key_F3, u"D44000001"_s);
        pickFromList(Qt::Key_F3, u"D44000002"_s);
        auto *means = widget<ui::DbGrid>(u"GridDetil"_s);
        for (const auto &[row, code] : {std::pair{0, u"TUNAI"_s}, {1, u"TRANSFER"_s}}) {
            means->view()->setCurrentIndex(means->model()->index(row, 0));
            typeInCell(means, u"KodeByr"_s, code);
        }
        typeInCell(means, u"Bank"_s, u"BCA"_s);
        clearMessages();
        answerYes(); // "Simpan Data Baru ..?"
        press(Qt::Key_F9);
        const QString no = added(before, keys);
        EXPECT_EQ(messageTexts(), (QStringList{u"Simpan Data Baru ..?"_s, u"Simpan Data Baru No : "_s + no + u", Berhasil .."_s}));
        closeForm(form);
        return no;
    }

    // Laporan > Penjualan Rakitan: the payment report shows the payment by
    // payment and by kit sale; the sales and the return reports list the
    // day's documents and print their summaries and details. What each print
    // shows in the element named, as "band text|band text".
    QStringList kitReports(const QString &payment)
    {
        SCOPED_TRACE("kit reports");
        report::OutputRecorder printed;
        QStringList shown;
        const auto texts = [&](report::BandKind kind, const QString &element) {
            QStringList out;
            if (printed.jobs().empty())
                return QString();
            for (const report::Page &page : printed.jobs().back().document.pages)
                for (const report::PlacedBand *band : page.bandsOf(kind))
                    if (!band->text(element).isEmpty())
                        out << band->text(element);
            printed.clear();
            return out.join(u'|');
        };
        {
            auto &report = openFromMenu<output::ReportForm>(u"LapPenjualanRakitanBayar1"_s);
            type(u"dbCustomer1"_s, u"C0101"_s);
            press(Qt::Key_F3);
            press(Qt::Key_F8);
            shown << texts(report::BandKind::Detail, u"NoBayarJ"_s);
            click(u"cbLunas"_s); // the sales paid up
            press(Qt::Key_F7);
            shown << texts(report::BandKind::Detail, u"Nota"_s);
            EXPECT_FALSE(payment.isEmpty());
            closeForm(report);
        }
        for (const auto &[item, summaryTotal] : {std::pair{u"LapPenjualanRakitanJual1"_s, u"GrandNilai"_s},
                                                 {u"LapPenjualanRakitanRetur1"_s, u"GrandTotal"_s}}) {
            auto &report = openFromMenu<output::ReportForm>(item);
            press(Qt::Key_F3);
            press(Qt::Key_F7);
            shown << texts(report::BandKind::Summary, summaryTotal);
            press(Qt::Key_F8);
            shown << texts(report::BandKind::Summary, u"GrandTotal"_s);
            closeForm(report);
        }
        return shown;
    }

    // Toll manufacturing with the processing unit's side simulated: yarn sent
    // to "DSV" (Penjualan > Kirim Maklon), received by the unit, which sends
    // the cloth back; the cloth received (Pembelian > Terima Maklon) and its
    // invoice paid by the branch (Pembayaran > Pembayaran Maklon).
    struct TollDay {
        QString dispatch, receipt, payment;
    };
    TollDay tollManufacturing()
    {
        SCOPED_TRACE("toll manufacturing");
        const QString shared = testsupport::sharedDatabaseName();
        TollDay day;
        const QString dispatches = u"SELECT NoJualMaklon FROM `%1`.tr_jualmaklon_m"_s.arg(shared);
        QStringList before = column(dispatches);
        ui::MdiForm &send = openFromMenu(u"JualMaklonBuat1"_s);
        auto *grid = widget<ui::DbGrid>(u"gridDetail"_s);
        newLine(grid);
        typeInCell(grid, u"KodeBrg"_s, u"MKL-001"_s);
        // More yarn than the warehouse holds is refused, the entries kept.
        typeInCell(grid, u"Jml"_s, u"100000"_s);
        clearMessages();
        press(Qt::Key_F9);
        EXPECT_EQ(messageTexts(),
                  QStringList{u"Proses simpan error\nStock Kode Barang : MKL-001, Di Gudang : GD, Tidak Mencukupi ..!"_s});
        EXPECT_EQ(column(dispatches), before);
        typeInCell(grid, u"Jml"_s, u"20"_s);
        clearMessages();
        answerNo(); // "... Cetak Surat Jalan?"
        press(Qt::Key_F9);
        day.dispatch = added(before, dispatches);
        closeForm(send);

        interbranch::MaklonUnit unit(*branch);
        unit.receive(day.dispatch);
        before = column(dispatches);
        const QString back = unit.sendBack(interbranch::tollBranch(), u"PO-DAY-1"_s, app::workDate(),
                                           {{u"MKL-001"_s, u"BENANG KATUN"_s, u"MKL-101"_s, u"KAIN KATUN WARNA"_s,
                                             db::Currency::fromInteger(15000), db::Currency::fromInteger(1500), 60,
                                             u"M"_s}});

        const QString receipts = u"SELECT NoBeliMaklon FROM `%1`.tr_belimaklon_m"_s.arg(shared);
        before = column(receipts);
        ui::MdiForm &take = openFromMenu(u"BeliMaklonBuat1"_s);
        answerDialog([back](QDialog &d) {
            auto &list = dynamic_cast<interbranch::TfListJualMaklonBeli &>(d);
            EXPECT_TRUE(list.shownRows().locate(u"NoJualMaklon"_s, back));
            list.GridlistDblClick();
            return d.result();
        });
        focus(u"dbNoPO"_s);
        press(Qt::Key_F1);
        clearMessages();
        press(Qt::Key_F9);
        day.receipt = added(before, receipts);
        closeForm(take);

        const QString payments = u"SELECT NoBayarB FROM tr_bayarbelimaklon_m"_s;
        before = column(payments);
        ui::MdiForm &pay = openFromMenu(u"BayarMaklonBuat1"_s);
        const QString receipt = day.receipt;
        answerDialog([receipt](QDialog &d) {
            auto &list = dynamic_cast<interbranch::TfListBeliMaklon &>(d);
            EXPECT_TRUE(list.shownRows().locate(u"NoBeliMaklon"_s, receipt));
            list.GridlistDblClick();
            return d.result();
        });
        focus(u"GridScrBayarBeli"_s);
        press(Qt::Key_F3);
        auto *notes = widget<ui::DbGrid>(u"GridScrBayarBeli"_s);
        typeInCell(notes, u"Nilai"_s, u"90000"_s);
        focus(u"GridDetil"_s);
        settle();
        clearMessages();
        answerYes(); // "Simpan Data Baru..?"
        click(u"btnSimpan"_s);
        day.payment = added(before, payments);
        closeForm(pay);
        return day;
    }

    // Two spare parts of the receipt issued at its FIFO price, then the
    // stock position of the office inventory; the issue's number.
    QString officeInventoryIssueAndPosition()
    {
        SCOPED_TRACE("office inventory issue and stock position");
        const QString keys = u"SELECT NoTransaksi FROM tr_inventaris_m WHERE Tipe = 'Keluar'"_s;
        const QStringList before = column(keys);
        ui::MdiForm &form = openFromMenu(u"InventarisKeluarBuat1"_s);
        widget<QComboBox>(u"dbTipeBrg"_s)->setCurrentText(u"SPAREPART"_s);
        widget<QComboBox>(u"dbDivisi"_s)->setCurrentText(u"DREVANHOLT"_s);
        auto *grid = widget<ui::DbGrid>(u"GridDetail"_s);
        newLine(grid);
        typeInCell(grid, u"KodeBrg"_s, u"SP-FLT01"_s);
        typeInCell(grid, u"Jml"_s, u"2"_s);
        clearMessages();
        press(Qt::Key_F9);
        const QString no = added(before, keys);
        EXPECT_EQ(messageTexts(), QStringList{u"Proses simpan berhasil. No Transaksi : "_s + no});
        closeForm(form);

        ui::MdiForm &position = openFromMenu(u"PosisiStock1"_s);
        type(u"dbKodeBrg"_s, u"SP-FLT01"_s);
        widget<QComboBox>(u"cbStock"_s)->setCurrentText(u"Semua"_s);
        click(u"btnDisplay"_s);
        const db::Dataset *rows = widget<ui::DbGrid>(u"GridPosisi"_s)->dataset();
        EXPECT_EQ(rows->recordCount(), 1);
        EXPECT_EQ(rows->cell(0, rows->fieldIndex(u"Stock"_s)).toString() + u'/'
                      + rows->cell(0, rows->fieldIndex(u"Nilai"_s)).toString(),
                  u"4/180000"_s);
        closeForm(position);
        return no;
    }

    // Lain-Lain > Inventaris Keluar > Buat: the filters left on the first
    // receipt and taken from the second, a drill that only a receipt at
    // price 0 brought in, and the brake pad the demo's vehicle issue left
    // of its second receipt. The grid shows, before the save, the lines and
    // prices the save stores ("item quantity x price" per row); the issue's
    // number.
    QString officeInventoryIssueAcrossReceipts(QStringList &shown)
    {
        SCOPED_TRACE("office inventory issue across receipts");
        const QString keys = u"SELECT NoTransaksi FROM tr_inventaris_m WHERE Tipe = 'Keluar'"_s;
        const QStringList before = column(keys);
        ui::MdiForm &form = openFromMenu(u"InventarisKeluarBuat1"_s);
        widget<QComboBox>(u"dbTipeBrg"_s)->setCurrentText(u"SPAREPART"_s);
        widget<QComboBox>(u"dbDivisi"_s)->setCurrentText(u"DREVANHOLT"_s);
        auto *grid = widget<ui::DbGrid>(u"GridDetail"_s);
        newLine(grid);
        typeInCell(grid, u"KodeBrg"_s, u"SP-FLT01"_s);
        typeInCell(grid, u"Jml"_s, u"6"_s);
        newLine(grid);
        typeInCell(grid, u"KodeBrg"_s, u"PR-BOR01"_s);
        typeInCell(grid, u"Jml"_s, u"1"_s);
        newLine(grid);
        typeInCell(grid, u"KodeBrg"_s, u"SP-KMP01"_s);
        typeInCell(grid, u"Jml"_s, u"1"_s);
        press(Qt::Key_Up);
        settle();
        const db::Dataset *rows = grid->dataset();
        shown.clear();
        for (int r = 0; r < rows->recordCount(); ++r)
            shown << rows->cell(r, rows->fieldIndex(u"KodeBrg"_s)).toString() + u' '
                         + QString::number(rows->cell(r, rows->fieldIndex(u"Jml"_s)).toDouble()) + u" x "_s
                         + QString::number(rows->cell(r, rows->fieldIndex(u"Harga"_s)).toDouble());
        shown << grid->footerText(u"Total"_s);
        clearMessages();
        press(Qt::Key_F9);
        const QString no = added(before, keys);
        EXPECT_EQ(messageTexts(), QStringList{u"Proses simpan berhasil. No Transaksi : "_s + no});
        closeForm(form);
        return no;
    }

    // Laporan > Inventaris > Laporan Inventaris Keluar of the work date: the
    // rows of one issue as "item quantity value".
    QStringList issueRegister(const QString &issue)
    {
        SCOPED_TRACE("office inventory issue register");
        ui::MdiForm &form = openFromMenu(u"LaporanPengeluaranBarang1"_s);
        click(u"btnDisplay"_s);
        const db::Dataset *rows = widget<ui::DbGrid>(u"GridLap"_s)->dataset();
        QStringList out;
        for (int r = 0; r < rows->recordCount(); ++r) {
            if (rows->cell(r, rows->fieldIndex(u"NoTransaksi"_s)).toString() != issue)
                continue;
            out << rows->cell(r, rows->fieldIndex(u"KodeBrg"_s)).toString() + u' '
                       + QString::number(rows->cell(r, rows->fieldIndex(u"Stock"_s)).toDouble()) + u' '
                       + QString::number(rows->cell(r, rows->fieldIndex(u"Nilai"_s)).toDouble());
        }
        closeForm(form);
        return out;
    }

    // Lain-Lain > Aset > Kendaraan: a vehicle typed into the register as a
    // new row and locked (written when the row is left); its BPKB handed
    // over (a change written outside the program) and printed from its
    // history as the handover receipt.
    QStringList vehicleRegisterAndHandover()
    {
        SCOPED_TRACE("vehicle register");
        ui::MdiForm &form = openFromMenu(u"Kendaraan1"_s);
        auto *grid = widget<ui::DbGrid>(u"GridRegister"_s);
        newLine(grid);
        typeInCell(grid, u"KodeKendaraan"_s, u"KND-HARI"_s);
        typeInCell(grid, u"NamaKendaraan"_s, u"Pick Up Harian"_s);
        typeInCell(grid, u"NoBPKB"_s, u"BPKB-HARI"_s);
        grid->model()->setData(grid->model()->index(grid->currentRow(), grid->model()->columnOf(u"Kunci"_s)),
                               Qt::Checked, Qt::CheckStateRole);
        press(Qt::Key_Up);
        settle();
        branch->exec(u"INSERT INTO tr_perubahan_aset (NoPerubahan, PerubahanKe, Tanggal, JenisAset, KodeAset, NamaAset,"
                     u" JenisPerubahan, NamaPemberi, NamaPenerima, NamaPenanggungJawab, StatusBPKB, WaktuEntry)"
                     u" VALUES ('9000000001', 1, CURDATE(), 'Kendaraan', 'KND-HARI', 'Pick Up Harian', 'Serah Terima',"
                     u" 'Budi', 'Sri', 'Andi', 'SudahDiserahkan', NOW())"_s);
        EXPECT_TRUE(grid->dataset()->locate(u"KodeKendaraan"_s, u"KND-HARI"_s));
        report::OutputRecorder printed;
        answerDialog([](QDialog &d) {
            auto &list = dynamic_cast<assets::TfListPerubahanAset &>(d);
            list.btnCetak->click();
            for (QAction *a : list.menuCetak->actions())
                if (a->text() == u"BPKB")
                    a->trigger();
            list.menuCetak->close();
            return int(QDialog::Rejected);
        });
        click(u"XPButton1"_s);
        QStringList out;
        for (const report::OutputJob &job : printed.jobs())
            for (const report::Page &page : job.document.pages)
                for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Detail))
                    out << band->text(u"KodeAset"_s) + u' ' + band->text(u"NoBPKB"_s);
        closeForm(form);
        return out;
    }

    // The production reports of the day, opened from the menu with their
    // first period (the work date; the analysis its month): per result its
    // value, the value without packaging and that per piece; the materials
    // used per item; the margin of what production handed to sales. The
    // rows as "key:figure|figure..." and the prints made.
    struct ProductionReports {
        QStringList results, usage, margins, marginSummary;
        int prints = 0;
    };
    ProductionReports productionReports()
    {
        SCOPED_TRACE("production reports");
        ProductionReports out;
        report::OutputRecorder printed;
        const auto figures = [](db::Dataset &d, const QString &key, const QStringList &fields) {
            return rowsOf(d, [&](db::Dataset &r) {
                QStringList parts{r.field(key).asString()};
                for (const QString &f : fields)
                    parts << QString::number(r.field(f).asCurrency().toDouble(), 'f', 2);
                return parts.join(u'|');
            });
        };

        ui::MdiForm &results = openFromMenu(u"LaporanHasilProduksi1"_s);
        press(Qt::Key_F3);
        out.results = figures(*widget<ui::DbGrid>(u"dbgMaster"_s)->dataset(), u"NoProduksi"_s,
                              {u"NilaiProduksi"_s, u"NilaiTanpaBahan"_s, u"HppTanpaBahan"_s});
        press(Qt::Key_F7);
        press(Qt::Key_F8);
        closeForm(results);

        // Laporan > Produksi > Laporan Bahan Baku Produksi stays hidden after
        // the login (no right shows it): its form is opened as the item opens it.
        ui::MdiForm *usageForm = app::FormRegistry::openChild(u"TFTotJumlah"_s, *main->mdiArea());
        settle();
        EXPECT_NE(usageForm, nullptr);
        ui::MdiForm &usage = *usageForm;
        press(Qt::Key_F3);
        out.usage = figures(*widget<ui::DbGrid>(u"dbgTotal"_s)->dataset(), u"kodebrg"_s, {u"totaljml"_s, u"TotHarga"_s});
        press(Qt::Key_F7);
        closeForm(usage);

        ui::MdiForm &analysis = openFromMenu(u"RugiLabaProduksi1"_s);
        press(Qt::Key_F3);
        out.margins = figures(*widget<ui::DbGrid>(u"dbgDetail"_s)->dataset(), u"NoPindahGd"_s,
                              {u"Jumlah"_s, u"Laba"_s, u"TotalLaba"_s});
        out.marginSummary = figures(*widget<ui::DbGrid>(u"dbgSummary"_s)->dataset(), u"KodeBrg"_s,
                                    {u"Quantity"_s, u"RugiLaba"_s});
        press(Qt::Key_F7);
        press(Qt::Key_F8);
        closeForm(analysis);
        out.prints = int(printed.jobs().size());
        return out;
    }

    // --- reading the books -------------------------------------------------

    QString value(const QString &sql, const QVariantMap &bound = {})
    {
        return testsupport::scalar(*branch, sql, bound);
    }
    QStringList column(const QString &sql)
    {
        QStringList out;
        db::Query q(*branch, sql);
        q.open();
        for (q.first(); !q.eof(); q.next())
            out << q.field(0).asString();
        return out;
    }
    // The key a document's save added to its table.
    QString added(const QStringList &before, const QString &sql)
    {
        QStringList now = column(sql);
        for (const QString &k : before)
            now.removeOne(k);
        EXPECT_EQ(now.size(), 1) << sql.toStdString() << ": " << now.join(u',').toStdString() << " | "
                                 << messageTexts().join(u'|').toStdString();
        return now.value(0);
    }

    // --- the documents -------------------------------------------------------

    // Purchasing > Purchase Order > Buat: an order to the supplier.
    QString purchaseOrder()
    {
        SCOPED_TRACE("purchase order");
        const QString keys = u"SELECT NoPO FROM tr_pobeli_m"_s;
        const QStringList before = column(keys);
        ui::MdiForm &form = openFromMenu(u"PurchaseOrderBuat1"_s);
        type(u"dbKodeSupp"_s, u"SP01"_s);
        press(Qt::Key_Tab);
        type(u"dbKeterangan"_s, u"Stok buku tulis"_s);
        // A new line (Down) with its code, quantity and price typed.
        auto *grid = widget<ui::DbGrid>(u"GridDetil"_s);
        newLine(grid);
        typeInCell(grid, u"KodeBrg"_s, u"ATK-001"_s);
        typeInCell(grid, u"Jml"_s, u"120"_s);
        typeInCell(grid, u"Harga"_s, u"3200"_s);
        answerNo(); // "Proses simpan berhasil, cetak?"
        click(u"btnSimpan"_s);
        const QString no = added(before, keys);
        closeForm(form);
        return no;
    }

    // Purchasing > Pembelian > Pembuatan: the goods of the order arrive.
    QString purchase(const QString &order)
    {
        SCOPED_TRACE("purchase");
        const QString keys = u"SELECT NoBeli FROM tr_beli_m"_s;
        const QStringList before = column(keys);
        ui::MdiForm &form = openFromMenu(u"pembelianbuat1"_s);
        pickFromList(u"btnKodeSupp"_s, u"PT Sumber"_s); // the code is chosen, not typed
        type(u"dbNoSJ"_s, u"SJ-SP01-77"_s);
        pickFromList(u"btnLoadPO"_s, order);
        clearMessages();
        click(u"btnSimpan"_s);
        const QString no = added(before, keys);
        EXPECT_EQ(messageTexts(), QStringList{u"Proses simpan pembelian no "_s + value(u"SELECT TransBeli FROM tr_beli_m WHERE NoBeli = :n"_s, {{u"n"_s, no}}) + u"-"_s + no + u" berhasil!"_s});
        closeForm(form);
        return no;
    }

    // Penjualan > Sales Order Grosir > Pembuatan: the customer's order.
    QString salesOrder()
    {
        SCOPED_TRACE("sales order");
        const QString keys = u"SELECT NoPO FROM tr_pojual_m"_s;
        const QStringList before = column(keys);
        ui::MdiForm &form = openFromMenu(u"SalesOrderGrosirBuat1"_s);
        pickFromList(Qt::Key_F3, u"UD Makmur"_s);
        auto *grid = widget<ui::DbGrid>(u"GridDetil"_s);
        newLine(grid);
        typeInCell(grid, u"KodeBrg"_s, u"ATK-002"_s);
        typeInCell(grid, u"Jml"_s, u"24"_s);
        newLine(grid);
        typeInCell(grid, u"KodeBrg"_s, u"MNM-001"_s);
        typeInCell(grid, u"Jml"_s, u"48"_s);
        clearMessages();
        answerYes(); // "Simpan Data Baru ..?"
        press(Qt::Key_F9);
        const QString no = added(before, keys);
        EXPECT_EQ(messageTexts().value(1), u"Simpan Data Baru No : "_s + no + u", Berhasil .."_s);
        closeForm(form);
        return no;
    }

    // Penjualan > Penjualan Grosir > Pembuatan: the order delivered and
    // invoiced, its delivery note and loading order printed at once.
    QString invoice(const QString &order, report::OutputRecorder &printed)
    {
        SCOPED_TRACE("invoice");
        const QString keys = u"SELECT NoJual FROM tr_jual_m"_s;
        const QStringList before = column(keys);
        ui::MdiForm &form = openFromMenu(u"PenjualanGrosirBuat1"_s);
        type(u"dbKodeSO"_s, order);
        press(Qt::Key_Return);
        clearMessages();
        printed.clear();
        answerYes(); // "Simpan Data Baru ..?"
        answerNo();  // "... Berhasil .., Cetak..?"
        answerYes(); // "Cetak Surat Jalan ..?"
        answerYes(); // "Cetak DO Muat?"
        press(Qt::Key_F9);
        const QString no = added(before, keys);
        closeForm(form);
        return no;
    }

    // Master > Perkiraan: the accountant opens a main account and a
    // sub-account under it in the work year, each typed with Enter and
    // saved with F9. The codes follow the company row's lengths.
    QString chartAccounts()
    {
        SCOPED_TRACE("chart of accounts");
        const int mainLength = value(u"SELECT PanjangKodePerk FROM mKonfigurasi"_s).toInt();
        const int subLength = value(u"SELECT PanjangSubKodePerk FROM mKonfigurasi"_s).toInt();
        const QString heading = u"1"_s + QString(mainLength - 1, u'9');
        const QString sub = heading + QString(subLength - mainLength - 1, u'0') + u"1"_s;
        ui::MdiForm &form = openFromMenu(u"Perkiraan1"_s);
        for (const auto &[code, name] : {std::pair{heading, u"BANK LAIN"_s}, std::pair{sub, u"Bank Lain Satu"_s}}) {
            type(u"dbCode"_s, code);
            press(Qt::Key_Return);
            type(u"dbNamaPerk"_s, name);
            answerYes(); // "Simpan Data Baru..?"
            press(Qt::Key_F9);
        }
        closeForm(form);
        return sub;
    }

    // A payment of a partner's open documents: the partner from its list
    // (F2), the document from the open ones (F3), the amount typed over
    // what the form offers, saved with F9.
    QString payment(const QString &menuItem, const QString &keySql, const QString &partner, const QString &document,
                    const QString &allocationGrid, const QString &amount)
    {
        const QStringList before = column(keySql);
        ui::MdiForm &form = openFromMenu(menuItem);
        pickFromList(Qt::Key_F2, partner);
        pickFromList(Qt::Key_F3, document);
        auto *allocation = widget<ui::DbGrid>(allocationGrid);
        typeInCell(allocation, u"Nilai"_s, amount);
        clearMessages();
        answerYes(); // "Simpan Data Baru..?"
        press(Qt::Key_F9);
        const QString no = added(before, keySql);
        EXPECT_EQ(messageTexts().value(1), u"Simpan Data Baru No : "_s + no + u", Berhasil .."_s);
        closeForm(form);
        return no;
    }

    // Penjualan > Penjualan Retail > Pembuatan: a walk-in customer at the
    // cash desk; lines typed into the grid, saved with F9.
    QString cashDeskSale()
    {
        SCOPED_TRACE("cash desk sale");
        const QString keys = u"SELECT NoJualR FROM tr_jualr_m"_s;
        const QStringList before = column(keys);
        ui::MdiForm &form = openFromMenu(u"PenjualanRetailBuat1"_s);
        auto *grid = widget<ui::DbGrid>(u"GridDetil"_s);
        press(Qt::Key_F5); // the quantity column is typed into
        newLine(grid);
        typeInCell(grid, u"KodeBrg"_s, u"ATK-001"_s);
        typeInCell(grid, u"Jml"_s, u"3"_s);
        newLine(grid);
        typeInCell(grid, u"KodeBrg"_s, u"MNM-001"_s);
        typeInCell(grid, u"Jml"_s, u"2"_s);
        clearMessages();
        answerYes(); // "Simpan Data Baru ..?"
        answerNo();  // "..., Berhasil .., Cetak..?"
        press(Qt::Key_F9);
        const QString no = added(before, keys);
        closeForm(form);
        return no;
    }

    // Penjualan > Penjualan Retail Swalayan > Pembuatan: codes scanned into
    // the code box, the payment typed into the payment panel (F7), saved
    // without a receipt; then the cashier's closing of the day.
    QString checkoutSale()
    {
        SCOPED_TRACE("checkout sale");
        const QString keys = u"SELECT NoJualR FROM tr_jualr_m"_s;
        const QStringList before = column(keys);
        ui::MdiForm &form = openFromMenu(u"PenjualanRetailSwalayanBuat1"_s);
        for (const QString &code : {u"ATK-002"_s, u"ATK-002"_s, u"MNM-001"_s}) {
            type(u"dbKodeBrg"_s, code);
            press(Qt::Key_Return);
        }
        press(Qt::Key_F7);
        type(u"dbBayar"_s, u"20000"_s);
        clearMessages();
        answerNo(); // "Simpan dan Cetak (Y), Simpan saja (N), Batal (Cancel) ..?"
        press(Qt::Key_Return);
        const QString no = added(before, keys);

        answerDialog([this](QDialog &) {
            type(u"dbPassword"_s, kPassword);
            press(Qt::Key_Return);
            answerYes(); // "Yakin Closing ?"
            answerNo();  // "Simpan Closing No: ..., Berhasil .., ...?"
            press(Qt::Key_F9);
            return int(QDialog::Accepted);
        });
        click(u"btnClosing"_s);
        closeForm(form);
        return no;
    }

    // A return of part of a document: the document from its list (F2), the
    // quantity returned typed into its first line, saved with F9.
    QString documentReturn(const QString &menuItem, const QString &keySql, const QString &document, const QString &jml)
    {
        const QStringList before = column(keySql);
        ui::MdiForm &form = openFromMenu(menuItem);
        pickFromList(Qt::Key_F2, document);
        // Every open line comes in; the lines not returned are taken out.
        auto *grid = widget<ui::DbGrid>(u"GridDetil"_s);
        while (grid->dataset()->recordCount() > 1) {
            focus(u"GridDetil"_s);
            grid->view()->setCurrentIndex(grid->model()->index(grid->dataset()->recordCount() - 1, 1));
            answerYes(); // "Yakin Hapus Input Detil Retur ..?"
            click(u"btnHapus"_s);
        }
        grid->view()->setCurrentIndex(grid->model()->index(0, 1));
        typeInCell(grid, u"Jml"_s, jml);
        clearMessages();
        press(Qt::Key_F9);
        const QString no = added(before, keySql);
        closeForm(form);
        return no;
    }

    // Lain-lain > Koreksi Stock > Buat: stock found on the shelf, booked
    // against its account.
    QString stockCorrection()
    {
        SCOPED_TRACE("stock correction");
        const QString keys = u"SELECT NoKoreksi FROM tr_koreksistc_m"_s;
        const QStringList before = column(keys);
        ui::MdiForm &form = openFromMenu(u"KoreksiStockBuat1"_s);
        type(u"cbJenis"_s, u"Tambah"_s);
        pickFromList(Qt::Key_F4, u"AIR MINERAL"_s);
        auto *grid = widget<ui::DbGrid>(u"GridDetil"_s);
        typeInCell(grid, u"SelisihLebih"_s, u"6"_s);
        type(u"cbKodePerk"_s, u"311002"_s);
        clearMessages();
        answerYes(); // "Simpan Data Baru ..?"
        answerNo();  // "Simpan Data No : ..., Berhasil ..!, Cetak?"
        press(Qt::Key_F9);
        const QString no = added(before, keys);
        closeForm(form);
        return no;
    }

    // Gudang > Mutasi Gudang > Pembuatan: goods moved to the second
    // warehouse, the delivery note printed.
    QString transfer(report::OutputRecorder &printed)
    {
        SCOPED_TRACE("transfer");
        const QString keys = u"SELECT NoPindahGd FROM tr_pindahgd_m"_s;
        const QStringList before = column(keys);
        ui::MdiForm &form = openFromMenu(u"MutasiGudangBuat1"_s);
        type(u"cbGudangTujuan"_s, u"GD2"_s);
        pickFromList(Qt::Key_F4, u"PULPEN"_s);
        auto *grid = widget<ui::DbGrid>(u"GridDetil"_s);
        typeInCell(grid, u"Jumlah"_s, u"12"_s);
        clearMessages();
        printed.clear();
        answerYes(); // "Simpan Data Baru ..?"
        answerYes(); // "... berhasil! Cetak Surat Jalan?"
        press(Qt::Key_F9);
        const QString no = added(before, keys);
        closeForm(form);
        return no;
    }

    // Lain-Lain > Kirim Mutasi Cabang > Buat: goods sent to a second demo
    // branch on the same server, which receives and initials them (its own
    // save, on its database); then Edit: the sender saves again and locks it.
    QString branchTransfer(const QString &otherDatabase)
    {
        SCOPED_TRACE("branch transfer");
        const QString other = value(u"SELECT Cabang FROM `%1`.tm_cabang WHERE DatabaseName = :d"_s.arg(
                                        testsupport::sharedDatabaseName()),
                                    {{u"d"_s, otherDatabase}});
        const QString keys = u"SELECT NoMutasi FROM `%1`.tr_mutasicabang_m"_s.arg(testsupport::sharedDatabaseName());
        const QStringList before = column(keys);
        ui::MdiForm &form = openFromMenu(u"MutasiCabangKirimBuat1"_s);
        EXPECT_TRUE(widget<ui::LookupCombo>(u"cbTujuan"_s)->setCurrentKey(other));
        auto *grid = widget<ui::DbGrid>(u"GridDetil"_s);
        newLine(grid);
        typeInCell(grid, u"KodeBrg"_s, u"ATK-009"_s);
        typeInCell(grid, u"Jml"_s, u"5"_s);
        clearMessages();
        answerNo(); // "Cetak Surat Jalan ..?"
        press(Qt::Key_F9);
        const QString no = added(before, keys);
        closeForm(form);

        db::Connection receiver(testsupport::paramsFor(otherDatabase));
        interbranch::MutasiHeader header = *interbranch::loadHeader(receiver, no);
        header.TglTerima = header.TglKirim;
        std::vector<interbranch::MutasiLine> lines = interbranch::loadLines(receiver, no);
        for (interbranch::MutasiLine &l : lines)
            l.ParafPenerima = interbranch::kYa;
        EXPECT_EQ(interbranch::saveMutasi(receiver, header, lines, {interbranch::Side::Receiver, other, u"admin"_s, false})
                      .outcome,
                  app::DocumentSaveResult::Saved);

        ui::MdiForm &edit = openFromMenu(u"MutasiCabangKirimEdit1"_s);
        type(u"dbNoMutasi"_s, no);
        answerYes(); // "Edit Mutasi No: ...?"
        press(Qt::Key_Return);
        clearMessages();
        answerYes(); // "... kunci transaksi ini dan pindahkan stock barang?"
        press(Qt::Key_F9);
        EXPECT_EQ(messageTexts(), (QStringList{u"Proses simpan berhasil. No Transaksi : MC-"_s + no,
                                               u"Transaksi sudah mendapat approval dari pengirim dan penerima, kunci"
                                               u" transaksi ini dan pindahkan stock barang?"_s,
                                               u"Posting transaksi berhasil"_s}));
        closeForm(edit);
        return no;
    }

    // "KodeBrg/KodeGd=position/ledger" of the touched items: the stock row
    // and the sum of the stock ledger's rows.
    QStringList stockOfTouchedItems()
    {
        return column(u"SELECT CONCAT(s.KodeBrg, '/', s.KodeGd, '=', ROUND(s.StockAkhir), '/',"
                      u" ROUND((SELECT IFNULL(SUM(k.Debet - k.Kredit), 0) FROM tr_kartustock_new k"
                      u" WHERE k.KodeBrg = s.KodeBrg AND k.KodeGD = s.KodeGd)))"
                      u" FROM tm_stockbrg s WHERE s.KodeBrg IN ('ATK-001', 'ATK-002', 'MNM-001') ORDER BY s.KodeBrg, s.KodeGd"_s);
    }

    // Proses > Validasi Jurnal (or, `undo`, Koreksi Validasi Jurnal) on the
    // work date: Space on the tick of the journal numbered `number` turns
    // it, F9 validates the ticked journals (or returns the unticked ones).
    void turnValidation(const QString &number, bool undo)
    {
        SCOPED_TRACE(undo ? "undo of validation" : "validation");
        auto &form = openFromMenu<ledger::JournalValidationForm>(undo ? u"KoreksiValidasiJurnal1"_s : u"ValidasiJurnal1"_s);
        const int column = form.dmdData.fieldIndex(u"No_bukti"_s);
        int row = 0;
        while (row < form.dmdData.recordCount() && form.dmdData.cell(row, column).toString() != number)
            ++row;
        ASSERT_LT(row, form.dmdData.recordCount()) << number.toStdString() << " is not listed";
        focus(u"GMaster"_s);
        form.GMaster->view()->setCurrentIndex(form.GMaster->model()->index(row, 0));
        press(Qt::Key_Space);
        press(Qt::Key_F9);
        closeForm(form);
    }

    // Proses > Posting Semua Transaksi: yesterday closed by a row typed in
    // the form; a purchase dated yesterday is refused with the database's
    // message and stored once dated today; the row is then made inactive in
    // the form again. Returns the purchase's number.
    QString purchaseAcrossAClosedPeriod()
    {
        SCOPED_TRACE("posting period");
        const QDate today = QDate::currentDate();
        auto &posting = openFromMenu<ledger::TFPostingTrans>(u"PostingHarian1"_s);
        posting.dbTglPosting->setFocus();
        posting.dbTglPosting->setValue(today.addDays(-1));
        type(u"dbKeterangan"_s, u"Tutup kemarin"_s);
        press(Qt::Key_F9);
        const QString row = value(u"SELECT NoPosting FROM tm_posting WHERE Keterangan = 'Tutup kemarin'"_s);
        closeForm(posting);

        const QString keys = u"SELECT NoBeli FROM tr_beli_m"_s;
        const QStringList before = column(keys);
        ui::MdiForm &form = openFromMenu(u"pembelianbuat1"_s);
        pickFromList(u"btnKodeSupp"_s, u"PT Sumber"_s);
        type(u"dbNoSJ"_s, u"SJ-SP01-78"_s);
        widget<ui::DateEdit>(u"dbTglBeli"_s)->setValue(today.addDays(-1));
        auto *grid = widget<ui::DbGrid>(u"GridDetil"_s);
        focus(grid->objectName());
        pickFromList(Qt::Key_F4, u"BUKU TULIS"_s); // the item list adds the line
        typeInCell(grid, u"Jml"_s, u"5"_s);
        typeInCell(grid, u"Harga"_s, u"3200"_s);
        clearMessages();
        click(u"btnSimpan"_s);
        EXPECT_TRUE(messageTexts().join(u'|').contains(u"berada dalam periode yang sudah diposting"_s))
            << messageTexts().join(u'|').toStdString();
        EXPECT_EQ(column(keys), before);
        widget<ui::DateEdit>(u"dbTglBeli"_s)->setValue(today);
        clearMessages();
        click(u"btnSimpan"_s);
        const QString no = added(before, keys);
        EXPECT_EQ(messageTexts().size(), 1);
        EXPECT_TRUE(messageTexts().value(0).endsWith(u"-"_s + no + u" berhasil!"_s)) << messageTexts().join(u'|').toStdString();
        closeForm(form);

        auto &again = openFromMenu<ledger::TFPostingTrans>(u"PostingHarian1"_s);
        type(u"dbNoPosting"_s, row);
        press(Qt::Key_Return);
        again.cbAktif->click();
        press(Qt::Key_F9);
        closeForm(again);
        return no;
    }

    // Proses > Posting Harian: the work date's validated journals posted
    // after the question.
    void postTheDay()
    {
        SCOPED_TRACE("posting");
        auto &form = openFromMenu<ledger::TFProsesPosting>(u"PostingHarian2"_s);
        clearMessages();
        answerYes(); // "Posting jurnal tanggal ... s/d ... ..?"
        press(Qt::Key_F9);
        EXPECT_EQ(messageTexts().value(1), u"Proses Posting sudah selesai"_s);
        closeForm(form);
    }

    // The balance sheet and the detailed profit and loss of the work date,
    // printed from the menu: "assets|liabilities and equity|result" as
    // printed, and the messages the prints showed.
    QString statementsOfTheDay(QStringList &shown)
    {
        report::OutputRecorder printed;
        const auto print = [&](const QString &action, report::BandKind kind, const QStringList &elements) {
            answerDialog([this](QDialog &) {
                press(Qt::Key_F8);
                return int(QDialog::Rejected);
            });
            main->mainMenu()->action(action)->trigger();
            settle();
            QStringList texts;
            if (printed.jobs().empty())
                return texts;
            for (const report::Page &page : printed.jobs().back().document.pages)
                for (const report::PlacedBand *band : page.bandsOf(kind))
                    for (const QString &e : elements)
                        texts << band->text(e);
            printed.clear();
            return texts;
        };
        QStringList figures = print(u"Neraca1"_s, report::BandKind::Summary, {u"TotalA"_s, u"TotalP"_s});
        figures += print(u"RincianRugiLaba1"_s, report::BandKind::Summary, {u"vShu"_s});
        shown = messageTexts();
        return figures.join(u'|');
    }

    // The same figures summed straight from the validated journals of the
    // year and the opening balances (an asset kept on the credit side
    // counted against the assets).
    QString statementsFromTheJournals(db::Connection *on = nullptr)
    {
        const QString balances =
            u"(SELECT p.Kode_perk, p.DK, IFNULL(p.Saldo_awal, 0) + IF(p.DK = 'K', -1, 1) * IFNULL(SUM(d.Debet - d.Kredit), 0) AS B"
            u" FROM mperkiraan p LEFT JOIN (tjurnal_d d JOIN tjurnal_m m ON m.Jns_jurnal = d.Jns_jurnal"
            u" AND m.No_bukti = d.No_bukti AND m.Tgl_validasi = d.Tanggal"
            u" AND m.Tanggal BETWEEN MAKEDATE(YEAR(CURDATE()), 1) AND CURDATE())"
            u" ON d.Tahun = p.Tahun AND d.Kode_perk = p.Kode_perk WHERE p.Tahun = YEAR(CURDATE()) AND p.Neraca = 2"
            u" GROUP BY p.Kode_perk, p.DK, p.Saldo_awal) b"_s;
        const QString result = u"SUM(CASE LEFT(Kode_perk, 1) WHEN '4' THEN B WHEN '5' THEN -B WHEN '6' THEN -B ELSE 0 END)"_s;
        const QString sql = u"SELECT CONCAT_WS('|', FORMAT(SUM(IF(LEFT(Kode_perk, 1) = '1', IF(DK = 'K', -B, B), 0)), 2, 'id_ID'),"
                            u" FORMAT(SUM(IF(LEFT(Kode_perk, 1) IN ('2', '3'), B, 0)) + %1, 2, 'id_ID'), FORMAT(%1, 2, 'id_ID'))"
                            u" FROM %2"_s.arg(result, balances);
        return on ? testsupport::scalar(*on, sql) : value(sql);
    }

    // The consolidation of the day: the mapping form from the menu, as the
    // demo left it, saved again; then the consolidated balance sheet and
    // profit and loss of the group "Semua" (the two demo branches) from the
    // menu, as "assets|liabilities and equity|result".
    QString consolidationOfTheDay(QStringList &shown)
    {
        auto &mapping = openFromMenu<statements::TfMasterPerkiraanKonsolidasi>(u"PerkiraanKonsolidasi1"_s);
        QStringList lines;
        for (int r = 0; r < mapping.gridMaster->model()->rowCount(); ++r)
            if (QStringList{u"100"_s, u"111"_s, u"412"_s}.contains(mapping.gridMaster->model()->index(r, 0).data().toString()))
                lines << mapping.gridMaster->model()->index(r, 2).data().toString();
        EXPECT_EQ(lines, (QStringList{u"100 AKTIVA"_s, u"110 Kas dan Setara Kas"_s, u"410 Penjualan"_s}));
        press(Qt::Key_F9);
        EXPECT_EQ(messageTexts().value(0), u"Proses simpan sukses!"_s);
        clearMessages();
        closeForm(mapping);

        report::OutputRecorder printed;
        QStringList figures;
        const auto print = [&](const QString &action, report::BandKind kind, const QStringList &elements) {
            answerDialog([this](QDialog &d) {
                auto *group = d.findChild<QComboBox *>(u"dbLevel"_s);
                if (!group) {
                    ADD_FAILURE() << "no group drop-down";
                    return int(QDialog::Rejected);
                }
                group->setCurrentText(u"Semua"_s);
                press(Qt::Key_F8);
                return int(QDialog::Rejected);
            });
            main->mainMenu()->action(action)->trigger();
            settle();
            if (printed.jobs().empty())
                return;
            for (const report::Page &page : printed.jobs().back().document.pages)
                for (const report::PlacedBand *band : page.bandsOf(kind))
                    for (const QString &e : elements)
                        figures << band->text(e);
            printed.clear();
        };
        print(u"NeracaKonsolidasi1"_s, report::BandKind::Summary, {u"TotalA"_s, u"TotalP"_s});
        print(u"RugiLabaKonsolidasi1"_s, report::BandKind::Summary, {u"vShu"_s});
        shown = messageTexts();
        return figures.join(u'|');
    }

    // "debit/credit" of the automatic journal of a document, by its code
    // and number; with `account`, the lines of that account only.
    QString journalOf(const QString &code, const QString &number, const QString &account = {})
    {
        return value(u"SELECT CONCAT(ROUND(SUM(d.Debet)), '/', ROUND(SUM(d.Kredit))) FROM tjurnal_m m JOIN tjurnal_d d"
                     u" ON d.Jns_jurnal = m.Jns_jurnal AND d.No_bukti = m.No_bukti AND d.Tanggal = m.Tgl_validasi"
                     u" WHERE m.Sandi_Trans_Id = :c AND m.Nobukti_Rtl = :n AND (:a = '' OR d.Kode_perk = :a)"_s,
                     {{u"c"_s, code}, {u"n"_s, number}, {u"a"_s, account}});
    }

    // Laporan > Akuntansi: the ledger reports of the work date from the menu,
    // each as the figures it printed or showed: the general ledger's day line
    // of the cash ("day|debit|credit|balance"), the subsidiary ledger's line
    // of a journal on the bank ("credit|counter-account"), the journal
    // report's cash receipts ("numbers|debit|credit|label") and the
    // comparative balance sheet's totals ("assets|liabilities and equity").
    struct LedgerReports {
        QString ledgerDay, bankLine, receipts, comparative;
    };
    LedgerReports ledgerReportsOfTheDay(const QString &bankJournal)
    {
        SCOPED_TRACE("ledger reports");
        LedgerReports out;
        report::OutputRecorder printed;
        const auto choose = [](QComboBox *box, const QString &code) { box->setCurrentIndex(box->findData(code)); };
        const auto texts = [&](report::BandKind kind, const QStringList &elements) {
            QStringList found;
            if (printed.jobs().empty())
                return found;
            for (const report::Page &page : printed.jobs().back().document.pages)
                for (const report::PlacedBand *band : page.bandsOf(kind)) {
                    QStringList parts;
                    for (const QString &e : elements)
                        parts << band->text(e);
                    found << parts.join(u'|');
                }
            return found;
        };
        const auto printFromMenu = [&](const QString &item, const std::function<void(QDialog &)> &fill) {
            printed.clear();
            answerDialog([&](QDialog &d) {
                fill(d);
                press(Qt::Key_F8);
                return int(QDialog::Rejected);
            });
            main->mainMenu()->action(item)->trigger();
            settle();
        };

        printFromMenu(u"BukuBesar1"_s, [&](QDialog &d) {
            auto *form = d.findChild<statements::TFPrintRekapBukuBesar *>();
            ASSERT_NE(form, nullptr);
            choose(form->dbPerk1, u"111001"_s);
            choose(form->dbPerk2, u"111001"_s);
        });
        out.ledgerDay = texts(report::BandKind::Detail, {u"Tanggal"_s, u"Debet"_s, u"Kredit"_s, u"vSaldo"_s}).join(u';');

        auto &ledger = openFromMenu<statements::TFPrintBukuBesarFilter>(u"BukuBesarPembantu1"_s);
        choose(ledger.dbPerk1, u"111002"_s);
        choose(ledger.dbPerk2, u"111002"_s);
        press(Qt::Key_F3);
        for (int r = 0; r < ledger.QMaster.recordCount(); ++r)
            if (ledger.QMaster.cell(r, ledger.QMaster.fieldIndex(u"no_bukti"_s)).toString() == bankJournal)
                out.bankLine = QString::number(
                                   db::values::toCurrency(ledger.QMaster.cell(r, ledger.QMaster.fieldIndex(u"kredit"_s)))
                                       .toDouble(), 'f', 0)
                               + u'|' + ledger.QMaster.cell(r, ledger.QMaster.fieldIndex(u"PerkLawan"_s)).toString();
        closeForm(ledger);

        printFromMenu(u"LaporanJurnal1"_s, [&](QDialog &d) {
            auto *form = d.findChild<statements::TFPrintJurnal *>();
            ASSERT_NE(form, nullptr);
            choose(form->dbJenis, u"BKM"_s);
        });
        // The journals' headings (the column titles' band above them has none).
        out.receipts = QStringList{texts(report::BandKind::GroupHeader, {u"No_bukti"_s}).filter(u"BKM"_s).join(u','),
                                   texts(report::BandKind::Summary, {u"JumlahDebet"_s, u"JumlahKredit"_s, u"lblBalance"_s})
                                       .join(u';')}
                           .join(u'|');

        printFromMenu(u"NeracaKomperatif1"_s, [](QDialog &) {});
        out.comparative = texts(report::BandKind::Detail, {u"JumlahBlnIniTotal"_s}).filter(QRegularExpression(u"."_s)).join(u'|');
        return out;
    }

    // Two inter-branch batches of the day: the demo's invoice to the branch
    // WUJ sent to the shared database (Laporan > Mutasi Cabang > Kirim Mutasi
    // Cabang), and the day's purchase moved to the second database and back
    // (Proses > Proses Pindah Transaksi, opened as its users open it). The
    // transfer's UID.
    QString olderTransferAndMove(const QString &purchase, const QString &secondDatabase)
    {
        SCOPED_TRACE("older transfer and moving batch");
        // The shared connection reaches this test program's shared database.
        db::ConnectionParams shared = app::Dmodul->dbServer.params();
        shared.database = testsupport::sharedDatabaseName();
        app::Dmodul->dbServer.disconnect();
        app::Dmodul->dbServer.setParams(shared);
        auto &send = openFromMenu<interbranch::TFKirimMutasiCabang>(u"KirimMutasiCabang1"_s);
        press(Qt::Key_F3);
        EXPECT_TRUE(send.mtMaster.locate(u"NoJual"_s, u"DEMOJM4701"_s));
        ui::DatasetModel *model = send.dbgMaster->model();
        const int row = send.mtMaster.recNo();
        model->setData(model->index(row, model->columnOf(u"CabangTujuan"_s)), u"WUJ"_s, Qt::EditRole);
        model->setData(model->index(row, model->columnOf(u"Kirim"_s)), Qt::Checked, Qt::CheckStateRole);
        clearMessages();
        answerYes(); // "Kirim Mutasi Barang ..?"
        press(Qt::Key_F7);
        EXPECT_EQ(messageTexts(), (QStringList{u"Kirim Mutasi Barang ..?"_s, u"Kirim Mutasi Sudah Selesai...."_s}));
        closeForm(send);

        branch->exec(u"UPDATE tm_setupall SET NilaiChar = %1 WHERE Groups = 'PindahTransaksi' AND SubGroups = 'Database'"_s
                         .arg(branch->quote(secondDatabase)));
        auto *move = main->mdiArea()->open<interbranch::TfPindahTransaksi>();
        settle();
        move->dtAwal->setValue(app::workDate());
        move->dtAkhir->setValue(app::workDate());
        for (const bool moved : {true, false}) {
            move->cbTransaksi->setCurrentText(u"Pembelian"_s);
            emit move->cbTransaksi->activated(move->cbTransaksi->currentIndex());
            EXPECT_TRUE(move->mtMaster.locate(u"NoBeli"_s, purchase));
            ui::DatasetModel *m = move->dbgMaster->model();
            m->setData(m->index(move->mtMaster.recNo(), m->columnOf(u"isPindah"_s)),
                       moved ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
            clearMessages();
            press(Qt::Key_F9);
            EXPECT_EQ(messageTexts(), QStringList{u"Proses pindah berhasil!"_s});
            EXPECT_EQ(value(u"SELECT CONCAT(isPindah, '|', (SELECT COUNT(*) FROM `%1`.tr_beli_d d WHERE d.NoBeli ="
                            u" m.NoBeli)) FROM tr_beli_m m WHERE NoBeli = :n"_s.arg(secondDatabase),
                            {{u"n"_s, purchase}}),
                      moved ? value(u"SELECT CONCAT('1|', COUNT(*)) FROM tr_beli_d WHERE NoBeli = :n"_s,
                                    {{u"n"_s, purchase}})
                            : u"0|0"_s);
        }
        closeForm(*move);
        return value(u"SELECT UID FROM tr_jual_m WHERE NoJual = 'DEMOJM4701'"_s);
    }

    // A double click on a row of a list.
    void chooseRow(ui::DbGrid *grid, int row)
    {
        QTableView *view = grid->view();
        const QModelIndex cell = grid->model()->index(row, 0);
        view->scrollTo(cell);
        const QPoint at = view->visualRect(cell).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        settle();
    }

    // A field of every row of a dataset, as text ("<null>" for NULL), each
    // row given by `row`.
    static QStringList rowsOf(db::Dataset &data, const std::function<QString(db::Dataset &)> &row)
    {
        QStringList out;
        if (!data.isActive())
            return out;
        for (data.first(); !data.eof(); data.next())
            out << row(data);
        return out;
    }
    static QString money(const db::Field &f) { return QString::number(f.asCurrency().toDouble(), 'f', 0); }

    // A card's closing balance: its last row's.
    static QString closingBalance(db::MemTable &card)
    {
        if (card.isEmpty())
            return u"<empty>"_s;
        card.last();
        return money(card.field(u"Saldo"_s));
    }

    QString previousFolder;
    QTemporaryDir folder; // the program's folder and its working folder
    std::unique_ptr<db::Connection> branch;
    std::unique_ptr<TFUtama> main;
};

TEST_F(BranchDayTest, ADayOfDocumentsThroughTheMenuKeepsTheBooks)
{
    const QStringList stockBefore = stockOfTouchedItems();
    startAndLogIn();
    ASSERT_TRUE(main->LoginSukses);
    ASSERT_TRUE(messages().isEmpty()) << messageTexts().join(u'\n').toStdString();

    const QString po = purchaseOrder();
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', KodeSupp, Nilai) FROM tr_pobeli_m WHERE NoPO = :n"_s, {{u"n"_s, po}}),
              u"SP01|384000.0000"_s);
    const QString beli = purchase(po);
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', KodeSupp, NoSJ, Nilai, Sisa) FROM tr_beli_m WHERE NoBeli = :n"_s, {{u"n"_s, beli}}),
              u"SP01|SJ-SP01-77|384000.0000|384000.0000"_s);


    const QString so = salesOrder();
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', KodeCust, Nilai) FROM tr_pojual_m WHERE NoPO = :n"_s, {{u"n"_s, so}}),
              u"C002|208800"_s);
    report::OutputRecorder printed;
    const auto printer = wholesale::TFTransJualGrosir::setPrinterChoice([](QWidget *) -> std::optional<QString> { return u"lp0"_s; });
    const QString jual = invoice(so, printed);
    wholesale::TFTransJualGrosir::setPrinterChoice(printer);
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', TransJual, KodeCust, Nilai, Sisa, JmlCetak, JmlCetakSJ) FROM tr_jual_m WHERE NoJual = :n"_s, {{u"n"_s, jual}}),
              u"JT|C002|208800.0000|208800.0000|0|2"_s);
    QStringList jobs;
    for (const report::OutputJob &job : printed.jobs())
        jobs << (job.kind == report::OutputKind::Print ? u"print "_s : u"preview "_s) + job.target;
    EXPECT_EQ(jobs, (QStringList{u"preview LapSuratJalan"_s, u"print lp0"_s, u"preview LapDOMuat"_s, u"print lp0"_s}));
    // The printed delivery note carries the invoice's lines: code, name, quantity, unit.
    QStringList noteLines;
    for (const report::Page &page : printed.jobs().at(1).document.pages)
        for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Detail)) {
            QStringList texts;
            for (const report::PlacedItem &item : band->items)
                texts << item.text;
            noteLines << texts.join(u'|');
        }
    EXPECT_EQ(noteLines, (QStringList{u"1|ATK-002|PULPEN HITAM|24|PCS"_s, u"2|MNM-001|AIR MINERAL 600 ML|48|PCS"_s}));

    // The customer pays part of the invoice.
    const QString bayarJ = payment(u"PenjualanGrosirBayarBuat1"_s, u"SELECT NoBayarJ FROM tr_bayarjual_m"_s, u"UD Makmur"_s,
                                   jual, u"GridScrBayarJual"_s, u"150000"_s);
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', m.KodeCust, s.NoJual, s.Nilai, (SELECT SUM(Nilai) FROM tr_bayarjual_d d WHERE d.NoBayarJ = m.NoBayarJ))"
                    u" FROM tr_bayarjual_m m JOIN tr_scrbayarjual s ON s.NoBayarJ = m.NoBayarJ WHERE m.NoBayarJ = :n"_s, {{u"n"_s, bayarJ}}),
              u"C002|"_s + jual + u"|150000.0000|150000.0000"_s);
    EXPECT_EQ(value(u"SELECT Sisa FROM tr_jual_m WHERE NoJual = :n"_s, {{u"n"_s, jual}}), u"58800"_s);

    // The supplier is paid part of the purchase.
    const QString bayarB = payment(u"pembelianbayarbuat1"_s, u"SELECT NoBayarB FROM tr_bayarbeli_m"_s, u"PT Sumber"_s,
                                   beli, u"GridScrBayarBeli"_s, u"200000"_s);
    EXPECT_EQ(value(u"SELECT Sisa FROM tr_beli_m WHERE NoBeli = :n"_s, {{u"n"_s, beli}}), u"184000"_s);

    // The cash desk and the checkout.
    const QString retail = cashDeskSale();
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', Nilai, BayarTunai, (SELECT GROUP_CONCAT(CONCAT(KodeBrg, ':', Jml) ORDER BY ItemJual)"
                    u" FROM tr_jualr_d d WHERE d.NoJualR = m.NoJualR)) FROM tr_jualr_m m WHERE NoJualR = :n"_s, {{u"n"_s, retail}}),
              u"19000.0000|19000.0000|ATK-001:3,MNM-001:2"_s);
    const QString checkout = checkoutSale();
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', Nilai, BayarTunai, IFNULL(NoClose, '-'), (SELECT GROUP_CONCAT(CONCAT(KodeBrg, ':', Jml) ORDER BY ItemJual)"
                    u" FROM tr_jualr_d d WHERE d.NoJualR = m.NoJualR)) FROM tr_jualr_m m WHERE NoJualR = :n"_s, {{u"n"_s, checkout}}),
              u"8500.0000|20000.0000|"_s + value(u"SELECT MAX(NoClose) FROM tr_jualr_m"_s) + u"|ATK-002:1,ATK-002:1,MNM-001:1"_s);

    // The customer brings back some of the invoice, and the branch sends
    // back some of the purchase.
    const QString returJ = documentReturn(u"ReturJualGrosirBuat1"_s, u"SELECT NoRetJ FROM tr_retjual_m"_s, jual, u"4"_s);
    EXPECT_EQ(messageTexts(), QStringList{u"Proses simpan retur penjualan no RJ-"_s + returJ + u" berhasil!"_s});
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', m.KodeCust, m.Nilai, d.KodeBrg, d.Jml) FROM tr_retjual_m m JOIN tr_retjual_d d"
                    u" ON d.NoRetJ = m.NoRetJ WHERE m.NoRetJ = :n"_s, {{u"n"_s, returJ}}),
              u"C002|9200.0000|ATK-002|4.0000"_s);
    const QString returB = documentReturn(u"ReturBeliBuat1"_s, u"SELECT NoRetB FROM tr_retbeli_m"_s, beli, u"2"_s);
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', m.KodeSupp, m.Nilai, d.KodeBrg, d.Jml) FROM tr_retbeli_m m JOIN tr_retbeli_d d"
                    u" ON d.NoRetB = m.NoRetB WHERE m.NoRetB = :n"_s, {{u"n"_s, returB}}),
              u"SP01|6400|ATK-001|2"_s);
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', (SELECT Sisa FROM tr_jual_m WHERE NoJual = :j), (SELECT Sisa FROM tr_beli_m WHERE NoBeli = :b))"_s,
                    {{u"j"_s, jual}, {u"b"_s, beli}}),
              u"49600.0000|177600.0000"_s);

    // The warehouse: a correction and a transfer.
    const QString koreksi = stockCorrection();
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', m.JenisKoreksi, m.KodePerk, m.KodeGDKoreksi, d.KodeBrg, d.SelisihLebih)"
                    u" FROM tr_koreksistc_m m JOIN tr_koreksistc_d d ON d.NoKoreksi = m.NoKoreksi WHERE m.NoKoreksi = :n"_s,
                    {{u"n"_s, koreksi}}),
              u"Tambah|311002|GD|MNM-001|6"_s);
    const QString pindah = transfer(printed);
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', m.KodeGDAsal, m.KodeGDTujuan, d.KodeBrg, d.Jumlah)"
                    u" FROM tr_pindahgd_m m JOIN tr_pindahgd_d d ON d.NoPindahGd = m.NoPindahGd WHERE m.NoPindahGd = :n"_s,
                    {{u"n"_s, pindah}}),
              u"GD|GD2|ATK-002|12"_s);
    EXPECT_EQ(printed.jobs().size(), size_t(1));

    // The accountant rebuilds the day's automatic journals of retail sales,
    // purchases and supplier payments (Proses > Update Auto Jurnal): the
    // journals stay as the saves wrote them, row for row; only who edited
    // them last, and when, are the rebuild's.
    {
        const QString journals =
            u"SELECT CONCAT_WS('|', (SELECT GROUP_CONCAT(CONCAT_WS(',', Tanggal, No_bukti, Keterangan, Sandi_Trans_Id,"
            u" Status_Val, Nobukti_Rtl, Pst, Tgl_validasi, IFNULL(Penerima, '-'), IFNULL(JenisBukti, '-'))"
            u" ORDER BY No_bukti SEPARATOR ';') FROM tjurnal_m WHERE Jns_jurnal = 'JK'),"
            u" (SELECT GROUP_CONCAT(CONCAT_WS(',', Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, Kredit,"
            u" IFNULL(Divisi, '-')) ORDER BY No_bukti, Row_id SEPARATOR ';') FROM tjurnal_d WHERE Jns_jurnal = 'JK'))"_s;
        const QString before = value(journals);
        ASSERT_TRUE(before.contains(beli) && before.contains(bayarB)) << before.toStdString();
        ui::MdiForm &form = openFromMenu(u"UpdateAutoJurnal1"_s);
        clearMessages();
        for (const QString &kind : {u"rbJual"_s, u"rbBeli"_s, u"rbBayarBeli"_s}) {
            widget<QRadioButton>(kind)->setChecked(true);
            click(u"btnDisplay"_s);
            answerYes(); // "Yakin Insert atau Update Jurnal ..?"
            press(Qt::Key_F9);
        }
        EXPECT_EQ(messageTexts().filter(u"..!"_s), QStringList());
        closeForm(form);
        EXPECT_EQ(value(journals), before);
    }

    // The accountant adds a sub-account to the chart of the year.
    const QString account = chartAccounts();
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', Nama_perk, Neraca, Sub_perk, DK, Saldo_awal) FROM mperkiraan"
                    u" WHERE Kode_perk = :k"_s, {{u"k"_s, account}}),
              u"Bank Lain Satu|2|True|D|0"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM userlog WHERE log = :l"_s,
                    {{u"l"_s, u"Buat Perkiraan (Kode Perkiraan="_s + account + u')'}}),
              u"1"_s);

    // The ledger: a manual journal and a cash receipt, born validated.
    const QString ju = manualJournal();
    const auto journalText = [this](const QString &number) {
        const auto found = testsupport::journals(*branch, u"m.No_bukti = :n"_s, {{u"n"_s, number}});
        return found.empty() ? u"<none>"_s
                             : found.front().status + u'|' + found.front().rows(u"{row}:{account}:{debit}:{credit}"_s);
    };
    EXPECT_EQ(journalText(ju), u"1|1:512001:45000:0,2:114001:0:45000"_s);
    const QString bkm = cashReceipt(printed);
    EXPECT_EQ(journalText(bkm), u"1|1:111001:500000:0,2:111002:0:500000"_s);
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', JenisBukti, Penerima) FROM tjurnal_m WHERE No_bukti = :n"_s, {{u"n"_s, bkm}}),
              u"BKM|Kasir Toko"_s);
    ASSERT_EQ(printed.jobs().size(), size_t(1));
    EXPECT_EQ(printed.jobs().front().document.pages.at(0).rows().size(), size_t(1));

    // The cash desk sale's journal: validated, returned, validated again
    // and posted, each from its menu form; the day's other journals wait.
    {
        const QVariantMap sale{{u"n"_s, retail}};
        const QString journal = u"SELECT %1 FROM tjurnal_m WHERE Sandi_Trans_Id = 'JR' AND Nobukti_Rtl = :n"_s;
        const QString number = value(journal.arg(u"No_bukti"_s), sale);
        const QString state = journal.arg(u"CONCAT_WS('|', Tanggal = Tgl_validasi, Status_Val, Pst)"_s);
        EXPECT_EQ(value(state, sale), u"0|0|0"_s);
        turnValidation(number, false);
        EXPECT_EQ(value(state, sale), u"1|1|0"_s);
        turnValidation(number, true);
        EXPECT_EQ(value(state, sale), u"0|0|0"_s);
        turnValidation(number, false);
        postTheDay();
        EXPECT_EQ(value(state, sale), u"1|1|1"_s);
        // The checkout's day journal, not validated, stays open.
        EXPECT_EQ(value(u"SELECT CONCAT_WS('|', Status_Val, Pst) FROM tjurnal_m WHERE Jns_jurnal = 'JK'"
                        u" AND Nobukti_Rtl = 'admin' AND Tgl_validasi = CURDATE()"_s),
                  u"0|0"_s);
    }

    // The statements of the day, from the menu: the balance sheet balances
    // and, like the profit and loss, shows what the validated journals of
    // the year hold; the day's documents wait for their validation.
    {
        QStringList shown;
        clearMessages();
        const QString figures = statementsOfTheDay(shown);
        EXPECT_EQ(figures, statementsFromTheJournals());
        const QStringList parts = figures.split(u'|');
        ASSERT_EQ(parts.size(), 3) << figures.toStdString();
        EXPECT_EQ(parts[0], parts[1]);
        EXPECT_EQ(shown, QStringList());
        EXPECT_NE(value(u"SELECT COUNT(*) FROM tjurnal_m WHERE Jns_jurnal = 'JK' AND Tgl_validasi = CURDATE()"
                        u" AND Tanggal = '0000-00-00'"_s), u"0"_s);
    }

    // A branch transfer to a second branch, locked: GD moves in both.
    {
        // The transfer forms reach the shared database the demo was loaded with.
        app::Dmodul->sharedDatabase = testsupport::sharedDatabaseName();
        const QString secondBranch = testsupport::createScratchDatabase(u"day_b"_s);
        const testsupport::ScriptRun load = testsupport::loadDemo(secondBranch);
        ASSERT_EQ(load.exitCode, 0) << load.output.toStdString();
        const QString gdStock = u"SELECT ROUND(StockAkhir) FROM tm_stockbrg WHERE KodeBrg = 'ATK-009' AND KodeGd = 'GD'"_s;
        db::Connection second(testsupport::paramsFor(secondBranch));
        const int senderBefore = value(gdStock).toInt();
        const int receiverBefore = testsupport::scalar(second, gdStock).toInt();
        const QString mc = branchTransfer(secondBranch);
        EXPECT_EQ(value(u"SELECT CONCAT_WS('|', StatusMutasi, (SELECT GROUP_CONCAT(CONCAT(KodeBrg, ':', Jml, ':', Approved))"
                        u" FROM `%1`.tr_mutasicabang_d d WHERE d.NoMutasi = m.NoMutasi)) FROM `%1`.tr_mutasicabang_m m"
                        u" WHERE NoMutasi = :n"_s.arg(testsupport::sharedDatabaseName()),
                        {{u"n"_s, mc}}),
                  u"Terkunci|ATK-009:5:Ya"_s);
        // Queued for both branches; each one's event applies its side.
        EXPECT_EQ(value(u"SELECT COUNT(DISTINCT DatabaseName) FROM `%1`.tb_antrian_stock WHERE NoDokumen = :n"_s.arg(
                            testsupport::sharedDatabaseName()),
                        {{u"n"_s, mc}}),
                  u"2"_s);
        QString sent, arrived;
        for (int i = 0; i < 300 && (sent.toInt() != senderBefore - 5 || arrived.toInt() != receiverBefore + 5); ++i) {
            QTest::qWait(100);
            sent = value(gdStock);
            arrived = testsupport::scalar(second, gdStock);
        }
        EXPECT_EQ(sent.toInt(), senderBefore - 5);
        EXPECT_EQ(arrived.toInt(), receiverBefore + 5);
    }

    // Spare parts received for the office: the stock of the inventory, not
    // of the goods, and the journal the validation made.
    const QString inventaris = officeInventoryReceipt();
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', m.TipeBarang, m.Divisi, m.Total, d.KodeBrg, d.PerubahanStock, d.SisaFifo)"
                    u" FROM tr_inventaris_m m JOIN tr_inventaris_d d ON d.NoTransaksi = m.NoTransaksi"
                    u" AND d.TipeTransaksi = m.Tipe WHERE m.NoTransaksi = :n AND m.Tipe = 'Masuk'"_s, {{u"n"_s, inventaris}}),
              u"SPAREPART|DREVANHOLT|270000|SP-FLT01|6|6"_s);
    EXPECT_EQ(journalOf(u"IM"_s, inventaris), u"270000/270000"_s);
    EXPECT_EQ(journalOf(u"IM"_s, inventaris, u"114010"_s), u"270000/0"_s);

    // A closed period refuses a purchase dated inside it and lets it
    // through dated the day after; the row made inactive closes nothing.
    const QString beliTutup = purchaseAcrossAClosedPeriod();
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', DATE(TglBeli) = CURDATE(), ROUND(Nilai)) FROM tr_beli_m WHERE NoBeli = :n"_s,
                    {{u"n"_s, beliTutup}}),
              u"1|16000"_s);
    EXPECT_EQ(journalOf(u"BT"_s, beliTutup), u"16000/16000"_s);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(Aktif) FROM tm_posting WHERE Keterangan = 'Tutup kemarin'"_s), u"Tidak"_s);

    // The ledger reports of the day agree with the day's journals: the cash's
    // day line in the general ledger, the cash receipt on the bank with its
    // counter-account, the day's cash receipts in the journal report, and a
    // comparative balance sheet that balances.
    {
        clearMessages();
        const LedgerReports reports = ledgerReportsOfTheDay(bkm);
        EXPECT_EQ(reports.ledgerDay,
                  value(u"SELECT CONCAT_WS('|', DATE_FORMAT(CURDATE(), '%d/%m/%Y'),"
                        u" FORMAT(SUM(IF(j.Tanggal = CURDATE(), j.Debet, 0)), 2, 'id_ID'),"
                        u" FORMAT(SUM(IF(j.Tanggal = CURDATE(), j.Kredit, 0)), 2, 'id_ID'),"
                        u" FORMAT(p.Saldo_awal + SUM(j.Debet - j.Kredit), 2, 'id_ID')) FROM mperkiraan p"
                        u" JOIN tjurnal j ON j.Kode_perk = p.Kode_perk"
                        u" AND j.Tanggal BETWEEN MAKEDATE(YEAR(CURDATE()), 1) AND CURDATE()"
                        u" WHERE p.Tahun = YEAR(CURDATE()) AND p.Kode_perk = '111001'"_s));
        EXPECT_EQ(reports.bankLine, u"500000|111001 : Kas"_s);
        EXPECT_EQ(reports.receipts,
                  value(u"SELECT CONCAT(GROUP_CONCAT(DISTINCT m.No_bukti ORDER BY m.No_bukti), '|',"
                        u" FORMAT(SUM(d.Debet), 0, 'id_ID'), '|', FORMAT(SUM(d.Kredit), 0, 'id_ID'), '|[ Balance ]')"
                        u" FROM tjurnal_m m JOIN tjurnal_d d ON d.Jns_jurnal = m.Jns_jurnal AND d.No_bukti = m.No_bukti"
                        u" AND d.Tanggal = m.Tgl_validasi WHERE m.JenisBukti = 'BKM' AND d.Tanggal = CURDATE()"_s));
        EXPECT_TRUE(reports.receipts.startsWith(bkm)) << reports.receipts.toStdString();
        const QStringList totals = reports.comparative.split(u'|');
        ASSERT_EQ(totals.size(), 2) << reports.comparative.toStdString();
        EXPECT_EQ(totals[0], totals[1]);
        EXPECT_EQ(messageTexts(), QStringList());
    }

    // The group of the two demo branches, consolidated from the menu: each
    // figure is the sum of the two branches' own.
    {
        QStringList shown;
        clearMessages();
        const QString consolidation = value(u"SELECT NamaDatabase FROM tb_basisdata WHERE Peran = 'konsolidasi'"_s);
        db::Connection second(testsupport::paramsFor(value(
            u"SELECT MIN(DatabaseName) FROM `%1`.tm_grup_konsolidasi WHERE Grup = 'All' AND DatabaseName <> DATABASE()"_s
                .arg(consolidation))));
        const QStringList own = statementsFromTheJournals().split(u'|');
        const QStringList other = statementsFromTheJournals(&second).split(u'|');
        ASSERT_EQ(own.size(), 3);
        ASSERT_EQ(other.size(), 3);
        const auto sum = [](const QString &a, const QString &b) {
            const auto number = [](QString s) { return s.remove(u'.').replace(u',', u'.').toDouble(); };
            return QLocale(QLocale::Indonesian).toString(number(a) + number(b), 'f', 2);
        };
        EXPECT_EQ(consolidationOfTheDay(shown),
                  QStringList({sum(own[0], other[0]), sum(own[1], other[1]), sum(own[2], other[2])}).join(u'|'));
        EXPECT_EQ(shown, QStringList());
    }

    // Three batches of bread: flour and butter leave the production
    // warehouse, sugar the raw-material store, 150 breads come in at the
    // materials' 144,000 (960 a piece), and the journal moves the sugar's
    // 24,000 from the store's account to production's.
    QString hp;
    {
        const QString stock = u"SELECT GROUP_CONCAT(CONCAT(KodeBrg, '/', KodeGd, '=', 0e0 + ROUND(StockAkhir, 2))"
                              u" ORDER BY KodeBrg, KodeGd) FROM tm_stockbrg WHERE KodeBrg LIKE 'B_-%'"_s;
        EXPECT_EQ(value(stock), u"BB-COKLAT/GP=30,BB-GULA/GP=20,BB-GULA/GPB=50,BB-MENTEGA/GP=12,BB-MENTEGA/GPB=20,"
                                u"BB-SUSU/GP=60,BB-TELUR/GP=300,BB-TEPUNG/GP=50,BB-TEPUNG/GPB=100"_s);
        hp = productionResult();
        EXPECT_EQ(value(stock), u"BB-COKLAT/GP=30,BB-GULA/GP=20,BB-GULA/GPB=48.5,BB-MENTEGA/GP=11.25,BB-MENTEGA/GPB=20,"
                                u"BB-SUSU/GP=60,BB-TELUR/GP=300,BB-TEPUNG/GP=42.5,BB-TEPUNG/GPB=100,BJ-ROTI/GP=150"_s);
        EXPECT_EQ(value(u"SELECT CONCAT(0e0 + Nilai, '|', 0e0 + JmlProduksi) FROM tr_hasilproduksi_m WHERE NoProduksi = :n"_s,
                        {{u"n"_s, hp}}),
                  u"144000|150"_s);
        EXPECT_EQ(value(u"SELECT CONCAT(0e0 + HargaAvg, '|', 0e0 + HargaAVGProd) FROM tm_barang WHERE KodeBrg = 'BJ-ROTI'"_s),
                  u"960|960"_s);
        EXPECT_EQ(journalOf(u"HP"_s, hp), u"24000/24000"_s);
        EXPECT_EQ(journalOf(u"HP"_s, hp, u"113002"_s), u"0/24000"_s);
    }

    // Two kits sold on the day: the components leave the warehouses of their
    // lines, the sale stays open for what was not paid down, and its journal
    // books the cost and the revenue of the lines, the service apart.
    {
        const QString kitStock = u"SELECT GROUP_CONCAT(CONCAT(s.KodeBrg, '/', s.KodeGd, '=', ROUND(s.StockAkhir), '/',"
                                 u" ROUND((SELECT IFNULL(SUM(k.Debet - k.Kredit), 0) FROM tr_kartustock_new k"
                                 u" WHERE k.KodeBrg = s.KodeBrg AND k.KodeGD = s.KodeGd))) ORDER BY s.KodeBrg, s.KodeGd)"
                                 u" FROM tm_stockbrg s WHERE s.KodeBrg IN ('SPD-RANGKA', 'SPD-RODA', 'SPD-SADEL')"_s;
        EXPECT_EQ(value(kitStock), u"SPD-RANGKA/GD=7/7,SPD-RANGKA/GD2=4/4,SPD-RODA/GD=24/24,SPD-RODA/GD2=8/8,"
                                   u"SPD-SADEL/GD=3/3,SPD-SADEL/GD2=6/6"_s);
        const QString rakitan = kitSale();
        EXPECT_EQ(value(u"SELECT CONCAT_WS('|', KodeRakitan, JmlRakitan, KodeCust, Nilai, BayarTunai, Sisa, StatusCash,"
                        u" (SELECT GROUP_CONCAT(CONCAT(KodeBrg, ':', KodeGd, ':', ROUND(Jml), ':', IFNULL(Teknisi, ''))"
                        u" ORDER BY ItemJual) FROM tr_jualrakitan_d d WHERE d.TransJual = m.TransJual AND d.NoJual = m.NoJual))"
                        u" FROM tr_jualrakitan_m m WHERE NoJual = :n"_s, {{u"n"_s, rakitan}}),
                  u"SPD-ANAK|2|C002|1370000.0000|500000.0000|870000.0000|N|SPD-RANGKA:GD:2:,SPD-RODA:GD:4:,"
                  u"SPD-SADEL:GD2:2:,SPD-RAKIT:GD:2:JOKO"_s);
        EXPECT_EQ(value(kitStock), u"SPD-RANGKA/GD=5/5,SPD-RANGKA/GD2=4/4,SPD-RODA/GD=20/20,SPD-RODA/GD2=8/8,"
                                   u"SPD-SADEL/GD=3/3,SPD-SADEL/GD2=4/4"_s);
        // Cost 2 x (350,000 + 2 x 60,000 + 40,000) against the stock; cash
        // 500,000 and the customer 870,000 against revenue 1,330,000 and the
        // service 40,000.
        EXPECT_EQ(journalOf(u"RK"_s, rakitan), u"2390000/2390000"_s);
        const QString accounts = u"SELECT NilaiChar FROM tm_setupall WHERE Groups = 'AutoJurnal' AND SubGroups = :s"_s;
        for (const auto &[setting, figures] : {std::pair{u"Hpp"_s, u"1020000/0"_s}, {u"Kas"_s, u"500000/0"_s},
                                               {u"PersediaanBarang"_s, u"0/1020000"_s}}) {
            SCOPED_TRACE(setting.toStdString());
            EXPECT_EQ(journalOf(u"RK"_s, rakitan, value(accounts, {{u"s"_s, setting}})), figures);
        }
    }

    // Toll manufacturing: the yarn leaves GD, the cloth comes in at the
    // yarn's cost plus the processing price, the payment settles the invoice.
    {
        const QString stockOf = u"SELECT ROUND(StockAkhir) FROM tm_stockbrg WHERE KodeBrg = :b AND KodeGd = 'GD'"_s;
        const int yarnBefore = value(stockOf, {{u"b"_s, u"MKL-001"_s}}).toInt();
        const TollDay toll = tollManufacturing();
        EXPECT_EQ(value(stockOf, {{u"b"_s, u"MKL-001"_s}}).toInt(), yarnBefore - 20);
        EXPECT_EQ(value(stockOf, {{u"b"_s, u"MKL-101"_s}}), u"60"_s);
        EXPECT_EQ(journalOf(u"JM"_s, toll.dispatch), u"900000/900000"_s);
        EXPECT_EQ(journalOf(u"BM"_s, toll.receipt), u"990000/990000"_s);
        EXPECT_EQ(journalOf(u"BM"_s, toll.receipt, u"213001"_s), u"0/90000"_s);
        EXPECT_EQ(journalOf(u"YM"_s, toll.payment), u"90000/90000"_s);
        // Paid in cash: on the cash account the means row names.
        EXPECT_EQ(journalOf(u"YM"_s, toll.payment, u"111001"_s), u"0/90000"_s);
        EXPECT_EQ(value(u"SELECT CONCAT_WS('|', Nilai, NilaiAVG, Sisa, TglLunas IS NOT NULL) FROM `%1`.tr_belimaklon_m"
                        u" WHERE NoBeliMaklon = :n"_s.arg(testsupport::sharedDatabaseName()),
                        {{u"n"_s, toll.receipt}}),
                  u"90000.0000|900000.0000|0.0000|1"_s);
    }

    // Two of them issued at the receipt's price: the FIFO remainder and the
    // inventory's stock position follow; no journal until the validation.
    const QString issued = officeInventoryIssueAndPosition();
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', SUM(d.Kredit), SUM(d.Kredit * d.Harga)) FROM tr_inventaris_d d"
                    u" WHERE d.NoTransaksi = :n AND d.TipeTransaksi = 'Keluar'"_s, {{u"n"_s, issued}}),
              u"2|90000"_s);
    EXPECT_EQ(value(u"SELECT SisaFifo FROM tr_inventaris_d WHERE NoTransaksi = :n AND TipeTransaksi = 'Masuk'"_s,
                    {{u"n"_s, inventaris}}),
              u"4"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tjurnal_m WHERE Sandi_Trans_Id = 'IK' AND Nobukti_Rtl = :n"_s,
                    {{u"n"_s, issued}}),
              u"0"_s);

    // Two more filters at a higher price and a drill given at price 0
    // arrive; six filters leave, the four left of the first receipt at its
    // price, then two of the second at theirs, the drill at 0, which no
    // priced receipt covers, and a brake pad at the price of the demo's
    // second receipt (its first went to the demo's issue). The screen shows
    // those lines before the save, the stored lines and the receipts'
    // remainders follow (a receipt at price 0 keeps its own), and the issue
    // register shows the issue at that value.
    {
        const QString second = officeInventoryReceipt({{u"SP-FLT01"_s, u"2"_s, u"50000"_s},
                                                       {u"PR-BOR01"_s, u"1"_s, u"0"_s}},
                                                      false);
        QStringList shown;
        const QString across = officeInventoryIssueAcrossReceipts(shown);
        EXPECT_EQ(shown, (QStringList{u"SP-FLT01 4 x 45000"_s, u"SP-FLT01 2 x 50000"_s, u"PR-BOR01 1 x 0"_s,
                                      u"SP-KMP01 1 x 120000"_s, u"400.000"_s}));
        EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(KodeBrg, ' ', 0e0 + Kredit, ' x ', 0e0 + Harga) ORDER BY NoItem"
                        u" SEPARATOR ', ') FROM tr_inventaris_d WHERE NoTransaksi = :n AND TipeTransaksi = 'Keluar'"_s,
                        {{u"n"_s, across}}),
                  u"SP-FLT01 4 x 45000, SP-FLT01 2 x 50000, PR-BOR01 1 x 0, SP-KMP01 1 x 120000"_s);
        EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(NoTransaksi, ' ', KodeBrg, ' ', 0e0 + SisaFifo) ORDER BY NoTransaksi, NoItem"
                        u" SEPARATOR ', ') FROM tr_inventaris_d WHERE NoTransaksi IN (:a, :b) AND TipeTransaksi = 'Masuk'"_s,
                        {{u"a"_s, inventaris}, {u"b"_s, second}}),
                  inventaris + u" SP-FLT01 0, "_s + second + u" SP-FLT01 0, "_s + second + u" PR-BOR01 1"_s);
        EXPECT_EQ(issueRegister(across),
                  (QStringList{u"PR-BOR01 1 0"_s, u"SP-FLT01 6 280000"_s, u"SP-KMP01 1 120000"_s}));
    }

    // A vehicle entered into the asset register and locked; its BPKB
    // handover printed from its history.
    EXPECT_EQ(vehicleRegisterAndHandover(), QStringList{u"KND-HARI BPKB-HARI"_s});
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', NamaKendaraan, NoBPKB, Posted) FROM tm_aset_kendaraan"
                    u" WHERE KodeKendaraan = 'KND-HARI'"_s),
              u"Pick Up Harian|BPKB-HARI|Ya"_s);

    // The production reports: the bread of the day beside the demo's cakes
    // (packed in bags of group 009, handed to the shop); the materials of
    // both; the shop's margin on the cakes. They read the books and move
    // nothing.
    {
        const QString stock = u"SELECT GROUP_CONCAT(CONCAT(KodeBrg, '/', KodeGd, '=', 0e0 + ROUND(StockAkhir, 2))"
                              u" ORDER BY KodeBrg, KodeGd) FROM tm_stockbrg WHERE KodeBrg LIKE 'PR-%' OR KodeBrg LIKE 'B_-%'"_s;
        const QString stockBeforeReports = value(stock);
        const ProductionReports reports = productionReports();
        EXPECT_EQ(reports.results, (QStringList{hp + u"|144000.00|144000.00|960.00"_s,
                                                u"D46000001|54000.00|50000.00|2500.00"_s}));
        EXPECT_EQ(reports.usage, (QStringList{u"BB-GULA|1.50|24000.00"_s, u"BB-MENTEGA|0.75|30000.00"_s,
                                              u"BB-TEPUNG|7.50|90000.00"_s, u"PR-KANTONG|20.00|4000.00"_s,
                                              u"PR-TELUR|2.00|50000.00"_s}));
        EXPECT_EQ(reports.margins, QStringList{u"D46000001|15.00|1300.00|19500.00"_s});
        EXPECT_EQ(reports.marginSummary, QStringList{u"PR-BOLU|15.00|19500.00"_s});
        EXPECT_EQ(reports.prints, 5);
        EXPECT_EQ(value(stock), stockBeforeReports);
        EXPECT_EQ(value(u"SELECT ROUND(SUM(Total)) FROM tr_hasilproduksi_d d JOIN tr_hasilproduksi_m m"
                        u" ON m.TransProd = d.TransProd AND m.NoProduksi = d.NoProduksi WHERE m.TglProduksi = CURDATE()"_s),
                  u"198000"_s); // the usage's values, summed
    }

    // A kit order of five, two kits sold from it and one returned: the order
    // shows two delivered, the sale one returned, the components of the
    // returned kit back in the warehouses of the sale's lines through the
    // ledger, and the return's journal: the cost back into stock, the
    // customer credited with the kit's 685,000 against revenue and service.
    {
        const QString kitStock = u"SELECT GROUP_CONCAT(CONCAT(s.KodeBrg, '/', s.KodeGd, '=', ROUND(s.StockAkhir), '/',"
                                 u" ROUND((SELECT IFNULL(SUM(k.Debet - k.Kredit), 0) FROM tr_kartustock_new k"
                                 u" WHERE k.KodeBrg = s.KodeBrg AND k.KodeGD = s.KodeGd))) ORDER BY s.KodeBrg, s.KodeGd)"
                                 u" FROM tm_stockbrg s WHERE s.KodeBrg IN ('SPD-RANGKA', 'SPD-RODA', 'SPD-SADEL')"_s;
        const KitOrderDay kits = kitOrderSaleAndReturn();
        EXPECT_EQ(value(u"SELECT CONCAT_WS('|', JmlRakitan, KodeCust, Nilai, SdhTerima, (SELECT GROUP_CONCAT("
                        u"CONCAT(KodeBrg, ':', ROUND(Jml), ':', ROUND(SdhTerima)) ORDER BY ItemPo) FROM tr_pojualrakitan_d d"
                        u" WHERE d.NoPo = m.NoPo)) FROM tr_pojualrakitan_m m WHERE NoPo = :n"_s, {{u"n"_s, kits.order}}),
                  u"5|C0001|3425000.0000|2|SPD-RANGKA:5:2,SPD-RODA:10:4,SPD-SADEL:5:2,SPD-RAKIT:5:2"_s);
        EXPECT_EQ(value(u"SELECT CONCAT_WS('|', NoPO, JmlRakitan, ReturRakitan, (SELECT GROUP_CONCAT(CONCAT(KodeBrg, ':',"
                        u" ROUND(Diretur)) ORDER BY ItemJual) FROM tr_jualrakitan_d d WHERE d.TransJual = m.TransJual"
                        u" AND d.NoJual = m.NoJual)) FROM tr_jualrakitan_m m WHERE NoJual = :n"_s, {{u"n"_s, kits.sale}}),
                  kits.order + u"|2|1|SPD-RANGKA:1,SPD-RODA:2,SPD-SADEL:1,SPD-RAKIT:1"_s);
        // Orders, the demo's and the day's, are in the branch's currency, and
        // so is the sale drawn from one.
        EXPECT_EQ(value(u"SELECT CONCAT_WS('|', (SELECT GROUP_CONCAT(DISTINCT Valas) FROM tr_pojualrakitan_m),"
                        u" (SELECT Valas FROM tr_jualrakitan_m WHERE NoJual = :n))"_s, {{u"n"_s, kits.sale}}),
                  u"IDR|IDR"_s);
        EXPECT_EQ(value(kitStock), u"SPD-RANGKA/GD=4/4,SPD-RANGKA/GD2=4/4,SPD-RODA/GD=18/18,SPD-RODA/GD2=8/8,"
                                   u"SPD-SADEL/GD=3/3,SPD-SADEL/GD2=3/3"_s);
        EXPECT_EQ(value(u"SELECT CONCAT_WS('|', JmlRakitan, Nilai, Sisa) FROM tr_retjualrakitan_m WHERE NoRetJ = :n"_s,
                        {{u"n"_s, kits.ret}}),
                  u"1|685000.0000|685000.0000"_s);
        EXPECT_EQ(journalOf(u"RT"_s, kits.ret), u"1195000/1195000"_s);
        const QString accounts = u"SELECT NilaiChar FROM tm_setupall WHERE Groups = 'AutoJurnal' AND SubGroups = :s"_s;
        for (const auto &[setting, figures] : {std::pair{u"Hpp"_s, u"0/510000"_s},
                                               {u"PersediaanBarang"_s, u"510000/0"_s}}) {
            SCOPED_TRACE(setting.toStdString());
            EXPECT_EQ(journalOf(u"RT"_s, kits.ret, value(accounts, {{u"s"_s, setting}})), figures);
        }
    }

    // The older transfer and the moving batch leave the books and the stock
    // where they were: the invoice is marked sent and stands in the shared
    // database under its UID; the purchase came back from the second database.
    {
        const QString books = u"SELECT CONCAT(COUNT(*), '|', (SELECT ROUND(SUM(StockAkhir)) FROM tm_stockbrg))"
                              u" FROM tjurnal_m"_s;
        const QString before = value(books);
        const QString uid = olderTransferAndMove(beli, testsupport::createBranchDatabase(u"daypindah"_s));
        EXPECT_EQ(uid.size(), 36);
        EXPECT_EQ(value(u"SELECT CONCAT_WS('|', CabangTujuan, StatusMutasi) FROM tr_jual_m WHERE NoJual = 'DEMOJM4701'"_s),
                  u"WUJ|Dikirim"_s);
        EXPECT_EQ(value(u"SELECT CONCAT_WS('|', NoTrans, CabangTujuan, Status, (SELECT COUNT(*) FROM `%1`.tr_mutasi_d d"
                        u" WHERE d.UID = m.UID)) FROM `%1`.tr_mutasi_m m WHERE UID = :u"_s
                            .arg(testsupport::sharedDatabaseName()),
                        {{u"u"_s, uid}}),
                  u"DEMOJM4701|WUJ|Belum Terima|1"_s);
        EXPECT_EQ(value(books), before);
    }

    // Cocoa and milk issued to the raw-material expense at their cost
    // (2 x 60,000 + 3 x 15,000), then deleted line by line: the stock comes
    // back and the journal goes.
    {
        const QString stock = u"SELECT GROUP_CONCAT(CONCAT(KodeBrg, '=', 0e0 + StockAkhir) ORDER BY KodeBrg)"
                              u" FROM tm_stockbrg WHERE KodeGd = 'GP' AND KodeBrg IN ('BB-COKLAT', 'BB-SUSU')"_s;
        EXPECT_EQ(value(stock), u"BB-COKLAT=30,BB-SUSU=60"_s);
        const QString bb = materialIssue();
        EXPECT_EQ(value(stock), u"BB-COKLAT=28,BB-SUSU=57"_s);
        EXPECT_EQ(value(u"SELECT 0e0 + Nilai FROM tr_bbKeluar_m WHERE Nobb = :n"_s, {{u"n"_s, bb}}), u"165000"_s);
        EXPECT_EQ(journalOf(u"BB"_s, bb), u"165000/165000"_s);
        EXPECT_EQ(journalOf(u"BB"_s, bb, u"513001"_s), u"165000/0"_s);
        deleteMaterialIssue(bb);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_bbKeluar_m WHERE Nobb = :n"_s, {{u"n"_s, bb}}), u"0"_s);
        EXPECT_EQ(value(stock), u"BB-COKLAT=30,BB-SUSU=60"_s);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tjurnal_m WHERE Sandi_Trans_Id = 'BB' AND Nobukti_Rtl = :n"_s,
                        {{u"n"_s, bb}}),
                  u"0"_s);
    }

    // One kit payment settles the demo's two open kit sales of PT Bangun
    // Jaya with cash and a transfer: both are paid up, its journal takes the
    // money in against the customer's account, and the kit reports show it
    // (the sales report: the two demo sales, the kit sale and the kit sale
    // drawn from the order; the return report: its one return of 685,000).
    {
        const QString open = u"SELECT GROUP_CONCAT(CONCAT(NoJual, '=', ROUND(Sisa)) ORDER BY NoJual)"
                             u" FROM tr_jualrakitan_m WHERE KodeCust = 'C0101'"_s;
        EXPECT_EQ(value(open), u"D44000001=685000,D44000002=1370000"_s);
        const QString bayar = kitPayment();
        EXPECT_EQ(value(open), u"D44000001=0,D44000002=0"_s);
        EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT_WS(':', ItemDBayarJ, KodeByr, ROUND(Nilai), IFNULL(Bank, ''))"
                        u" ORDER BY ItemDBayarJ) FROM tr_bayarjualrakitan_d WHERE NoBayarJ = :n"_s,
                        {{u"n"_s, bayar}}),
                  u"1:TUNAI:685000:,2:TRANSFER:1370000:BCA"_s);
        EXPECT_EQ(journalOf(u"BK"_s, bayar), u"2055000/2055000"_s);
        EXPECT_EQ(journalOf(u"BK"_s, bayar, u"111001"_s), u"2055000/0"_s);
        EXPECT_EQ(kitReports(bayar),
                  (QStringList{bayar, u"RK-D44000001|RK-D44000002"_s, u"4.795.000,00"_s, u"4.795.000,00"_s,
                               u"685.000,00"_s, u"685.000,00"_s}));
    }

    // A kit sale paid partly by card: the card's amount is taken in with the
    // cash, the rest stays open on UD Makmur until the due date typed, and
    // one bicycle's components leave the stock (a frame and two wheels from
    // GD, the saddle from GD2).
    {
        const QString kitStock = u"SELECT GROUP_CONCAT(CONCAT(KodeBrg, '/', KodeGd, '=', ROUND(StockAkhir))"
                                 u" ORDER BY KodeBrg, KodeGd) FROM tm_stockbrg"
                                 u" WHERE KodeBrg IN ('SPD-RANGKA', 'SPD-RODA', 'SPD-SADEL')"_s;
        EXPECT_EQ(value(kitStock), u"SPD-RANGKA/GD=4,SPD-RANGKA/GD2=4,SPD-RODA/GD=18,SPD-RODA/GD2=8,SPD-SADEL/GD=3,"
                                   u"SPD-SADEL/GD2=3"_s);
        const QString card = kitSaleByCard();
        EXPECT_EQ(value(u"SELECT CONCAT_WS('|', KodeCust, Valas, ROUND(ExRate), DATEDIFF(TglJt, TglJual) > 27,"
                        u" ROUND(Nilai), ROUND(BayarTunai), ROUND(BayarCard), ROUND(Sisa), TipeCard, BankCard)"
                        u" FROM tr_jualrakitan_m WHERE NoJual = :n"_s,
                        {{u"n"_s, card}}),
                  u"C002|IDR|1|1|685000|200000|400000|85000|Visa|BCA"_s);
        EXPECT_EQ(value(kitStock), u"SPD-RANGKA/GD=3,SPD-RANGKA/GD2=4,SPD-RODA/GD=16,SPD-RODA/GD2=8,SPD-SADEL/GD=3,"
                                   u"SPD-SADEL/GD2=2"_s);
        // Cost 510,000 against the stock; cash and card 600,000 and the
        // customer 85,000 against the revenue.
        EXPECT_EQ(journalOf(u"RK"_s, card), u"1195000/1195000"_s);
        EXPECT_EQ(journalOf(u"RK"_s, card, u"111001"_s), u"600000/0"_s);
    }

    // --- the books after the day ---------------------------------------
    // Stock: the position and the ledger agree, and moved by what was typed.
    EXPECT_EQ(stockBefore, (QStringList{u"ATK-001/GD=117/117"_s, u"ATK-002/GD=50/50"_s, u"MNM-001/GD=366/366"_s,
                                        u"MNM-001/GD2=0/0"_s}));
    // ATK-001: +120 and +5 bought, -3 at the cash desk, -2 sent back; ATK-002: -24
    // invoiced, -2 at the checkout, +4 brought back, -12 moved to GD2;
    // MNM-001: -48 invoiced, -2 and -1 at the tills, +6 found.
    EXPECT_EQ(stockOfTouchedItems(), (QStringList{u"ATK-001/GD=237/237"_s, u"ATK-002/GD=16/16"_s, u"ATK-002/GD2=12/12"_s,
                                                  u"MNM-001/GD=321/321"_s, u"MNM-001/GD2=0/0"_s}));
    // The stock card of each, opened from the menu, closes at the same.
    {
        QStringList cards;
        answerDialog([&](QDialog &d) {
            // The report form is shown in a dialog of its own.
            auto *card = d.findChild<inventory::TFPrintKartuStock *>();
            if (!card) {
                ADD_FAILURE() << "the stock card is a " << d.metaObject()->className();
                return int(QDialog::Rejected);
            }
            for (const auto &[item, gd] : {std::pair{u"ATK-001"_s, u"GD"_s}, {u"ATK-002"_s, u"GD"_s}, {u"ATK-002"_s, u"GD2"_s},
                                           {u"MNM-001"_s, u"GD"_s}}) {
                type(u"dbKodeBrg"_s, item);
                focus(u"dbKodeGd"_s);
                press(Qt::Key_A, Qt::ControlModifier); // over what the box holds
                QTest::keyClicks(QApplication::focusWidget(), gd);
                press(Qt::Key_Tab);
                press(Qt::Key_F3);
                cards << item + u'/' + gd + u'=' + QString::number(card->closingBalance().toDouble(), 'f', 0);
            }
            return int(QDialog::Rejected);
        });
        main->mainMenu()->action(u"LapKartuStock1"_s)->trigger();
        settle();
        EXPECT_EQ(cards, (QStringList{u"ATK-001/GD=237"_s, u"ATK-002/GD=16"_s, u"ATK-002/GD2=12"_s, u"MNM-001/GD=321"_s}));
    }
    // Every document's journal balances and carries its figures: the value
    // typed, and beside a sale or return the cost of its goods (ATK-002 at
    // 1,800, MNM-001 at 2,500 a piece).
    const struct {
        const char *code;
        QString number;
        const char *journal;
    } journals[] = {
        {"BT", beli, "384000/384000"},   // 120 x 3,200
        {"JT", jual, "372000/372000"},   // 208,800 and its cost 43,200 + 120,000
        // A payment typed below what the form offered keeps the offered
        // amount as its first means line and adds the difference as a
        // negative one: the journal books both through the cash account.
        {"YJ", bayarJ, "208800/208800"},
        {"YB", bayarB, "384000/384000"},
        // 19,000 and its cost: 3 at the average the purchase made,
        // (117 x 3,000 + 120 x 3,200) / 237, and 2 x 2,500.
        {"JR", retail, "33304/33304"},
        {"RJ", returJ, "16400/16400"},   // 4 x 2,300 and its cost 4 x 1,800
        {"RB", returB, "6400/6400"},     // 2 x 3,200
        {"KR", koreksi, "15000/15000"},  // 6 x 2,500
    };
    for (const auto &j : journals)
        EXPECT_EQ(journalOf(QString::fromLatin1(j.code), j.number), QString::fromLatin1(j.journal)) << j.code;
    // The checkout's day journal of the cashier: the cost of the goods
    // (2 x 1,800 + 2,500) and the 8,500 taken.
    EXPECT_EQ(value(u"SELECT CONCAT(ROUND(SUM(d.Debet)), '/', ROUND(SUM(d.Kredit))) FROM tjurnal_m m JOIN tjurnal_d d"
                    u" ON d.Jns_jurnal = m.Jns_jurnal AND d.No_bukti = m.No_bukti AND d.Tanggal = m.Tgl_validasi"
                    u" WHERE m.Jns_jurnal = 'JK' AND m.Nobukti_Rtl = 'admin' AND m.Tgl_validasi = CURDATE()"_s),
              u"14600/14600"_s);
    // The cash account nets to the amount typed: 208,800 - 58,800 in,
    // 384,000 - 184,000 out.
    EXPECT_EQ(journalOf(u"YJ"_s, bayarJ, u"111001"_s), u"208800/58800"_s);
    EXPECT_EQ(journalOf(u"YB"_s, bayarB, u"111001"_s), u"184000/384000"_s);

    // --- the reports, opened from the menu -------------------------------
    // The sales report of the day lists the invoice with its value and
    // what is left open of it.
    {
        auto &report = openFromMenu<wholesale::TFBrowsePenjualan>(u"LapPenjualanGrosirJual1"_s);
        press(Qt::Key_F3);
        EXPECT_TRUE(rowsOf(report.QMaster, [](db::Dataset &d) {
                        return d.field(u"NoJual"_s).asString() + u'|' + d.field(u"KodeCust"_s).asString() + u'|'
                               + money(d.field(u"Nilai"_s)) + u'|' + money(d.field(u"Sisa"_s));
                    }).contains(jual + u"|C002|208800|49600"_s));
        closeForm(report);
    }
    // The receivables ageing shows what is open of the invoice among the
    // customer's rows, which add up to the customer's balance; its card,
    // opened from the row, ends at that balance too.
    const QString piutang = value(u"SELECT ROUND(Piutang) FROM tm_customer WHERE KodeCust = 'C002'"_s);
    {
        auto &ageing = openFromMenu<wholesale::TFUmurPiutang>(u"LapUmurPiutang1"_s);
        type(u"dbCustomer1"_s, u"C002"_s);
        press(Qt::Key_F3);
        const QStringList ages{u"0 - 14 Hari"_s, u"15 - 21 Hari"_s, u"22 - 29 Hari"_s, u"30 - 37 Hari"_s, u"38 - 45 Hari"_s, u"> 45 Hari"_s};
        double total = 0;
        QString ours;
        for (ageing.QAging.first(); !ageing.QAging.eof(); ageing.QAging.next()) {
            double open = 0;
            for (const QString &age : ages)
                open += ageing.QAging.field(age).asCurrency().toDouble();
            total += open;
            if (ageing.QAging.field(u"nojual"_s).asString() == jual)
                ours = QString::number(open, 'f', 0);
        }
        EXPECT_EQ(ours, u"49600"_s);
        EXPECT_EQ(QString::number(total, 'f', 0), piutang);
        QString card;
        answerDialog([&card](QDialog &d) {
            card = closingBalance(dynamic_cast<wholesale::TFPrintKartuPiutang &>(d).dmdData);
            return int(QDialog::Rejected);
        });
        chooseRow(ageing.Grid, 0);
        EXPECT_EQ(card, piutang);
        closeForm(ageing);
    }
    // The payables position shows the supplier's balance, and its card ends
    // at it.
    const QString hutang = value(u"SELECT ROUND(Hutang) FROM tm_supplier WHERE KodeSupp = 'SP01'"_s);
    {
        QString listed, card;
        answerDialog([&](QDialog &d) {
            auto &position = dynamic_cast<purchasing::TFPrintPosisiHutang &>(d);
            type(u"dbKodeSupp"_s, u"SP01"_s);
            press(Qt::Key_Return);
            click(u"btnDisplay"_s);
            listed = rowsOf(position.QList, [](db::Dataset &r) { return r.field(u"KodeSupp"_s).asString() + u'|' + money(r.field(u"Hutang"_s)); }).join(u',');
            answerDialog([&card](QDialog &c) {
                card = closingBalance(dynamic_cast<purchasing::TFPrintKartuHutang &>(c).dmdData);
                return int(QDialog::Rejected);
            });
            chooseRow(position.Grid, 0);
            return int(QDialog::Rejected);
        });
        main->mainMenu()->action(u"LapPosisiHutang1"_s)->trigger();
        settle();
        EXPECT_EQ(listed, u"SP01|"_s + hutang);
        EXPECT_EQ(card, hutang);
    }
    // The movement analysis of the month closes each item touched at its
    // stock in the warehouse.
    {
        auto &analysis = openFromMenu<inventory::TFAnalisaMutasi>(u"LapAnalisaPenjualanJual1"_s);
        focus(u"dbKodeGol"_s);
        press(Qt::Key_F3);
        QStringList closing;
        for (int r = 0; r < analysis.dmdDisplay.recordCount(); ++r) {
            const QString item = analysis.dmdDisplay.cell(r, analysis.dmdDisplay.fieldIndex(u"KodeBarang"_s)).toString();
            if (item == u"ATK-001" || item == u"ATK-002" || item == u"MNM-001")
                closing << item + u'=' + QString::number(db::values::toCurrency(analysis.dmdDisplay.cell(r, analysis.dmdDisplay.fieldIndex(u"SaldoAkhir"_s))).toDouble(), 'f', 0);
        }
        EXPECT_EQ(closing, (QStringList{u"ATK-001=237"_s, u"ATK-002=16"_s, u"MNM-001=321"_s}));
        closeForm(analysis);
    }

    // The year closed from the menu (Proses > Akhir Tahun): the new year's
    // chart opens with the figures of the closing balance sheet, every asset
    // line at its own level (an asset kept on the credit side counted
    // against the assets), and its assets equal its liabilities and equity.
    {
        clearMessages();
        report::OutputRecorder sheet;
        answerDialog([this](QDialog &) {
            press(Qt::Key_F8);
            return int(QDialog::Rejected);
        });
        main->mainMenu()->action(u"Neraca1"_s)->trigger();
        settle();
        ASSERT_FALSE(sheet.jobs().empty()) << messageTexts().join(u'\n').toStdString();
        QStringList assetLines;
        QString totals;
        for (const report::Page &page : sheet.jobs().back().document.pages) {
            for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Detail))
                if (!band->text(u"akode_perk"_s).isEmpty())
                    assetLines << band->text(u"akode_perk"_s) + u'=' + band->text(u"ajumlah"_s);
            for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Summary))
                totals = band->text(u"TotalA"_s) + u'|' + band->text(u"TotalP"_s);
        }
        ASSERT_FALSE(assetLines.isEmpty());
        EXPECT_EQ(totals.section(u'|', 0, 0), totals.section(u'|', 1, 1));

        clearMessages();
        answerDialog([this](QDialog &) {
            answerYes(); // "Proses Akhir Tahun ..?"
            press(Qt::Key_F9);
            return int(QDialog::Rejected);
        });
        main->mainMenu()->action(u"AkhirTahun1"_s)->trigger();
        settle();
        EXPECT_EQ(messageTexts().value(messageTexts().size() - 1), u"Proses sudah selesai"_s)
            << messageTexts().join(u'\n').toStdString();
        QStringList opened;
        for (const QString &line : assetLines) {
            const QString code = line.section(u'=', 0, 0);
            opened << code + u'='
                          + value(u"SELECT IF(ROUND(Saldo_awal, 2) = 0, '-  ', FormatAkuntansi(IF(DK = 'K', -1, 1) * Saldo_awal))"
                                  u" FROM mperkiraan"
                                  u" WHERE Tahun = YEAR(CURDATE()) + 1 AND Kode_perk = :k"_s,
                                  {{u"k"_s, code}});
        }
        EXPECT_EQ(opened, assetLines);
        EXPECT_EQ(value(u"SELECT CONCAT_WS('|', FormatAkuntansi(SUM(IF(Kode_perk = '100', Saldo_awal, 0))),"
                        u" FormatAkuntansi(SUM(IF(Kode_perk IN ('200', '300'), Saldo_awal, 0)))) FROM mperkiraan"
                        u" WHERE Tahun = YEAR(CURDATE()) + 1 AND Neraca = 0"_s),
                  totals);
    }

    EXPECT_EQ(testsupport::consistencyBreaks(*branch), QStringList());
}

} // namespace
