// The main menu: what the locked menu shows, what a level's rights show,
// what logging in writes, logging out, and how items open their forms.

#include "app/Dmodul.h"
#include "app/FormRegistry.h"
#include "app/MainFields.h"
#include "app/Menu.h"
#include "app/MenuTable.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/MdiHost.h"

#include "support/AppSession.h"
#include "support/FormTest.h"
#include "support/MasterFormTest.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMap>
#include <QMenuBar>
#include <QSet>
#include <QVBoxLayout>

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

using app::MainMenu;
namespace menu = app::menu;

// Takes Latin-1 text, so it suits the ASCII names of the tables here. An empty literal gives an
// empty QString, which is how the cases below write "no right".
QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// The exact set of items that stay shown after LockMenu(). Tests compare it for equality with
// shownItems(), so an item added to or dropped from the locked menu fails the lock, level and
// logout tests alike.
const QSet<QString> kLocked = {s("File1"), s("LogIn1"), s("LogOut1"), s("OutLook1"), s("Keluar1")};

// A child form standing in for a built one: it notes the mode it started in.
class TDummyChild : public ui::MdiForm {
public:
    // Reads StatusForm while the form is being built, so the menu must write the mode before it
    // creates the form, and app::FUtama must already point to the main fields.
    TDummyChild()
    {
        setWindowTitle(QStringLiteral("Dummy"));
        modeAtStart = app::FUtama->StatusForm;
    }
    // Set once in the constructor and not refreshed, so a later change of StatusForm does not show
    // here. That is how a test tells a form that was kept from one that was built again.
    QString modeAtStart;
};

// A report form standing in for a built one: a title label and a grid.
class TDummyReport : public ui::ModalForm {
public:
    // The object names LblForm and GridLap are what the modal test looks the widgets up by, and
    // the HargaAvg column is the one expected to vanish when purchase prices are hidden.
    explicit TDummyReport(QWidget *owner) : ui::ModalForm(owner)
    {
        auto *layout = new QVBoxLayout(this);
        // The text differs from the captions the tests expect, so a match there proves that the
        // menu rewrote the label.
        auto *title = new QLabel(QStringLiteral("Judul"), this);
        title->setObjectName(QStringLiteral("LblForm"));
        GridLap = new ui::DbGrid(this);
        GridLap->setObjectName(QStringLiteral("GridLap"));
        GridLap->setColumns({{"KodeBrg", "KODE", 10}, {"HargaAvg", "HARGA AVG", 12}, {"Stock", "STOCK", 8}});
        layout->addWidget(title);
        layout->addWidget(GridLap);
    }
    ui::DbGrid *GridLap;
};

// Runs a real MainMenu on widgets of its own. The menu's callbacks write into panels and
// brandings, so the tests read what it sent to the status bar and to the branding without a main
// window.
class MenuTest : public testsupport::MasterFormTest {
protected:
    MenuTest() : MasterFormTest(QStringLiteral("menu")) {}

    void prepareBranch() override { prepareDatabase(); }

    // The base SetUp comes first because the lines after it use fields() and host(). KodeGD
    // matches the warehouse seeded in prepareDatabase(), and LapStockMinim "N" keeps logins from
    // searching the stock unless a test asks for it.
    void SetUp() override
    {
        MasterFormTest::SetUp();
        fields().KodeGD = QStringLiteral("GD1");
        fields().AdmPeny = QStringLiteral("adm");
        fields().LapStockMinim = QStringLiteral("N");

        // The callbacks are in place before build() and LockMenu(), so texts sent while locking
        // are recorded too. A later text for the same panel replaces the earlier one.
        menu.setStatusText = [this](int panel, const QString &text) { panels[panel] = text; };
        // Recorded as "name|hide", so an edit form of TFTransBeli gives "FTransBeli|Ya" and an
        // empty second argument leaves "FTransPurchaseOrder|".
        menu.brandChildForm = [this](const QString &name, const QString &hide) { brandings << name + u'|' + hide; };
        // The cast checks that the menu hands over the report form itself: the entry starts with
        // "report|" for a TDummyReport and with "?|" for another widget or null.
        menu.brandReportForm = [this](QWidget *form, const QString &hide) {
            brandings << (dynamic_cast<TDummyReport *>(form) ? QStringLiteral("report|") : QStringLiteral("?|")) + hide;
        };
        menu.modalOwner = &owner;
        // The menu has to be built before it can be locked. Each test therefore starts from the
        // locked state, with no item shown by an earlier login.
        menu.build(&bar, &launcherParent, &host());
        menu.LockMenu();
    }

    // FormRegistry is shared by the whole process, so a class left in it would enable items in the
    // next test. A test may have removed a class itself already; it is then simply removed a
    // second time here.
    void TearDown() override
    {
        for (const QString &formClass : std::as_const(registered))
            app::FormRegistry::remove(formClass);
        MasterFormTest::TearDown();
    }

    // The warehouse, item and stock tables belong to the master and stock
    // schema files; until those exist, the columns these queries read.
    void prepareDatabase()
    {
        // The seeding runs once per process because the rows outlive a single test. The grants
        // below are plain INSERTs, so a second pass would try to add them again.
        static bool done = false;
        if (done)
            return;
        done = true;
        // One exec() carries several statements. The two test entries have ids starting with ZZ,
        // which lets other queries leave them out with NOT LIKE 'ZZ%'.
        branch->exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS tm_gudang (KodeGd VARCHAR(10) NOT NULL PRIMARY KEY, NamaGd VARCHAR(50), "
            "Keterangan VARCHAR(100), Aktif VARCHAR(1));"
            "CREATE TABLE IF NOT EXISTS tm_barang (KodeBrg VARCHAR(20) NOT NULL PRIMARY KEY, NamaBrg VARCHAR(100), "
            "StockMin DECIMAL(19,4) NOT NULL DEFAULT 0, DefaultGdJual VARCHAR(5));"
            "CREATE TABLE IF NOT EXISTS tm_stockbrg (KodeBrg VARCHAR(20) NOT NULL, KodeGd VARCHAR(10) NOT NULL, "
            "StockAkhir DECIMAL(19,4) NOT NULL DEFAULT 0, PRIMARY KEY (KodeBrg, KodeGd));"
            "INSERT IGNORE INTO tm_gudang (KodeGd, NamaGd, Aktif) VALUES ('GD1', 'Gudang Utama', 'Y');"
            // a right no item has, and an inactive second entry for a real right
            "INSERT IGNORE INTO tmenu (menu_id, menu, keterangan, status_aktive) VALUES "
            "('ZZ0001', 'tidakada1', 'Uji', '1'), ('ZZ0002', 'barangrusakbuat1', 'Uji nonaktif', '0');"));

        // T1: granted rows, a withdrawn one, an inactive and an unknown entry.
        grant("T1", {"pembelian1", "pembelian2", "pembelianbuat1", "purchaseorder2", "lappembelianbayar1",
                     "persedianawal1", "penyesuaian1", "prosespindahtransaksi1"});
        // Status '0' marks a right as withdrawn: the row exists, but the item must stay hidden. So
        // T1 may create a purchase yet does not see the item for editing one.
        grant("T1", {"pembelianedit1", "barang1"}, '0');
        // These go in by id because grant() skips the ZZ entries. Both grants are active; what
        // must keep the items hidden is the catalogue side, an unknown name for ZZ0001 and an
        // inactive entry for ZZ0002.
        grantId("T1", "ZZ0001");
        grantId("T1", "ZZ0002");
        // 01: only withdrawn rows. T2: one right. T3: nothing at all.
        grant("01", {"log1", "barang1"}, '0');
        // One right is enough for the rules that ask for at least one, such as the user pajak
        // seeing Nomor Faktur. T3 gets no row and serves as the counterpart.
        grant("T2", {"log1"});
    }

    // Looks the menu id up by right name inside the INSERT. A name missing from tmenu selects no
    // row, so a misspelt right grants nothing and raises no error. Leaving out the ZZ ids keeps
    // barangrusakbuat1 from matching its inactive second entry as well. The three values go into
    // one arg() call, so a percent sign in one is not taken for a placeholder.
    void grant(const char *level, std::initializer_list<const char *> rights, char status = '1')
    {
        for (const char *right : rights)
            branch->exec(QStringLiteral("INSERT INTO tuserlevel (userlevel_id, menu, ket_level, status) "
                                        "SELECT %1, menu_id, 'Uji', %2 FROM tmenu WHERE menu=%3 AND menu_id NOT LIKE 'ZZ%'")
                             .arg(branch->quote(s(level)), branch->quote(QString(QChar(status))), branch->quote(s(right))));
    }

    // Writes the id as given, with no look-up in the catalogue, and always with the active status
    // '1'.
    void grantId(const char *level, const char *menuId)
    {
        branch->exec(QStringLiteral("INSERT INTO tuserlevel (userlevel_id, menu, ket_level, status) VALUES (%1, %2, 'Uji', '1')")
                         .arg(branch->quote(s(level)), branch->quote(s(menuId))));
    }

    // Fills the session directly, without a login dialog. ApplyUserRights() has to come last
    // because it works from these fields. It also writes the audit row and the status panels, and
    // starts the minimum stock check when LapStockMinim is "Y". It does not lock first, so a test
    // that changes user calls LockMenu() before.
    void login(const QString &userId, const QString &userName, const QString &level, const QString &superUser = QStringLiteral("N"))
    {
        dm().UserId = userId;
        dm().UserName = userName;
        dm().HakAkses = level;
        dm().SuperUser = superUser;
        dm().SudahLogin = true;
        menu.ApplyUserRights();
    }

    // Whether an item is enabled depends on its form class being registered, so refreshEnabled()
    // must follow addChild() for a menu that is already built. The name is remembered for
    // TearDown().
    template <class F>
    void registerChild(const char *formClass)
    {
        app::FormRegistry::addChild<F>(s(formClass));
        registered << s(formClass);
        menu.refreshEnabled();
    }
    template <class F>
    void registerModal(const char *formClass)
    {
        app::FormRegistry::addModal<F>(s(formClass));
        registered << s(formClass);
        menu.refreshEnabled();
    }

    // Asks about each item of the table by name and reports the item's own state, not that of its
    // submenu. After a login CetakBarcode1 counts as shown, although the Lain-Lain submenu above
    // it is not in the expected set.
    QSet<QString> shownItems() const
    {
        QSet<QString> shown;
        for (const menu::Item &item : menu::items())
            if (menu.isShown(s(item.name)))
                shown << s(item.name);
        return shown;
    }

    // Returns (header, button) positions. Both loops end at the first null pointer, so the indexes
    // must have no gaps. A button counts only if its header is not hidden either. isHidden() gives
    // the widget's own state even when the window around it is not on screen, which isVisible()
    // would not.
    std::set<std::pair<int, int>> shownButtons() const
    {
        std::set<std::pair<int, int>> shown;
        for (int h = 0; menu.launcherHeader(h); ++h)
            for (int b = 0; menu.launcherButton(h, b); ++b)
                if (!menu.launcherButton(h, b)->isHidden() && !menu.launcherHeader(h)->isHidden())
                    shown.insert({h, b});
        return shown;
    }

    // An unknown name fails the test, but the ASSERT only leaves this helper; the calling test
    // goes on with its next line.
    void trigger(const char *name)
    {
        QAction *action = menu.action(s(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
        settle();
    }

    QMenuBar bar;
    QWidget launcherParent;
    QWidget owner;
    // Declared after the bar and the two parent widgets, so it is destroyed before them and they
    // outlive the menu that was built on them.
    MainMenu menu;
    QMap<int, QString> panels;
    QStringList brandings;
    QStringList registered;
};

TEST_F(MenuTest, TheTableHoldsTheItemsWithTheirRightsAndParents)
{
    // Filled in table order, so the parent check below also demands that a submenu stands before
    // its items, and the duplicate check sees every earlier name.
    QSet<QString> declared;
    for (const menu::Item &item : menu::items()) {
        if (item.parent) {
            const menu::Item *parent = menu::findItem(s(item.parent));
            ASSERT_NE(parent, nullptr) << item.name;
            EXPECT_EQ(parent->kind, menu::Kind::Submenu) << item.name;
            EXPECT_TRUE(declared.contains(s(item.parent))) << item.name << " comes before its submenu";
        }
        EXPECT_FALSE(declared.contains(s(item.name))) << item.name << " twice";
        declared << s(item.name);
        for (const menu::Mode &mode : item.modes) {
            if (mode.field) {
                EXPECT_NE(menu::modeField(fields(), s(mode.field)), nullptr) << item.name << " " << mode.field;
            }
        }
        // Compares two conditions, so it fails both for a child or modal item without a form and
        // for an item of another kind that names one.
        EXPECT_EQ(item.form != nullptr, item.kind == menu::Kind::Child || item.kind == menu::Kind::Modal) << item.name;
        EXPECT_LE(menu::catalogueDescription(item).size(), 50) << item.name;
    }
    for (const menu::LauncherButton &button : menu::launcherButtons()) {
        if (button.item) {
            EXPECT_NE(menu::findItem(s(button.item)), nullptr) << button.caption;
        }
    }

    struct Case { const char *item; const char *right; const char *path; };
    // Covers rights that are not just the item name in lower case, such as UmurBarang1 with
    // lapumurbarang1. PengeluaranBarang1 has no right at all, while pengeluaranbarang1 belongs to
    // the report LaporanPengeluaranBarang1, so deriving the right from the name would mix the two
    // up. An empty right means that no grant can show the item.
    const Case cases[] = {
        {"pembelianbuat1", "pembelianbuat1", "Pembelian > Pembelian > Pembuatan"},
        {"LapKartuStock1", "lapkartustock1", "Laporan > Barang > Kartu Stock"},
        {"ImportRKSdanSistemBayar1", "importrks1", "File > Import RKS dan Sistem Bayar"},
        {"UmurBarang1", "lapumurbarang1", "Laporan > Barang > Umur Barang"},
        {"LaporanDokumenSurat1", "laporandokumen1", "Laporan > Inventaris > Laporan Dokumen/Surat"},
        {"LaporanPengeluaranBarang1", "pengeluaranbarang1", "Laporan > Inventaris > Laporan Inventaris Keluar"},
        {"LapPosisiHutangPeriode", "lapposisihutangperiode1", "Laporan > Hutang > Posisi Hutang Periode"},
        {"PurchaseOrderPerNota1", "purchaseorder2", "Laporan > Pembelian > Purchase Order Per Nota"},
        {"RekonsiliasiMutasi1", "lappembelianbayar1", "Laporan > Pembelian > Rekonsiliasi Mutasi"},
        {"LebihBayarPenjualan1", "lappenjualangrosirbayar1", "Laporan > Penjualan Grosir > Lebih Bayar Penjualan"},
        {"Approval1", "lapapproval1", "Laporan > Approval"},
        {"Penyesuaian1", "penyesuaian1", "Proses > Penyesuaian"},
        {"SettingUser1", "", "File > Setting User"},
        {"CetakBarcode1", "", "Lain-Lain > Cetak Barcode"},
        {"PengeluaranBarang1", "", "Produksi > Pengeluaran Barang"},
        {"Keluar1", "keluar1", "Keluar"},
    };
    for (const Case &c : cases) {
        const menu::Item *item = menu::findItem(s(c.item));
        ASSERT_NE(item, nullptr) << c.item;
        EXPECT_EQ(menu::rightName(*item), s(c.right)) << c.item;
        EXPECT_EQ(menu::captionPath(*item), s(c.path)) << c.item;
    }
}

TEST_F(MenuTest, TheCatalogueHoldsAnActiveRowForEveryRight)
{
    db::Query q(*branch);
    // The ZZ entries are left out because ZZ0001 is active and belongs to no item, which would
    // fail the reverse check at the end.
    q.open(QStringLiteral("SELECT menu, keterangan FROM tmenu WHERE status_aktive='1' AND menu_id NOT LIKE 'ZZ%'"));
    QMap<QString, QString> catalogue;
    for (q.first(); !q.eof(); q.next())
        catalogue.insert(q.field(QStringLiteral("menu")).asString(), q.field(QStringLiteral("keterangan")).asString());

    QSet<QString> rights;
    for (const menu::Item &item : menu::items()) {
        const QString right = menu::rightName(item);
        if (right.isEmpty())
            continue;
        ASSERT_TRUE(catalogue.contains(right)) << item.name;
        // Items may share a right, but the catalogue has one description for it, taken from the
        // first such item in the table. For purchaseorder2 that is "Purchase Order Per Barang", so
        // PurchaseOrderPerNota1, with a path of its own, is not compared.
        if (!rights.contains(right)) {
            EXPECT_EQ(catalogue.value(right), menu::catalogueDescription(item)) << item.name;
        }
        rights << right;
    }
    // The other direction: an active catalogue entry that no item uses would be a right that can
    // be granted without any effect.
    for (auto it = catalogue.cbegin(); it != catalogue.cend(); ++it)
        EXPECT_TRUE(rights.contains(it.key())) << it.key().toStdString() << " is the right of no item";
    EXPECT_EQ(catalogue.value(QStringLiteral("purchaseorder2")), QStringLiteral("Laporan > Pembelian > Purchase Order Per Barang"));
}

TEST_F(MenuTest, TheLockedMenuShowsOnlyFileLogInLogOutMenuAndKeluar)
{
    // Logging in first gives the lock something to hide; the menu is already locked after SetUp(),
    // so the test would otherwise pass without LockMenu() doing anything.
    login(QStringLiteral("budi"), QStringLiteral("Budi"), QStringLiteral("T1"));
    ASSERT_TRUE(menu.isShown(QStringLiteral("pembelianbuat1")));
    // Filled beforehand because a missing entry also reads as an empty string. Only so do the
    // checks below tell a panel that was cleared from one that was never written, and show that
    // panel 0 is left alone.
    for (int panel = 0; panel <= 4; ++panel)
        panels[panel] = QStringLiteral("isi");

    menu.LockMenu();

    EXPECT_EQ(shownItems(), kLocked);
    QStringList onTheBar;
    for (QAction *a : bar.actions())
        if (a->isVisible())
            onTheBar << a->text();
    EXPECT_EQ(onTheBar, (QStringList{QStringLiteral("File"), QStringLiteral("Keluar")}));
    // Header 0 holds Log In and Log Out, header 6 holds Keluar. Header 4 stays visible although
    // none of its buttons is shown, unlike headers 2 and 3.
    EXPECT_EQ(shownButtons(), (std::set<std::pair<int, int>>{{0, 0}, {0, 1}, {6, 0}}));
    EXPECT_EQ(menu.launcherButton(0, 0)->text(), QStringLiteral("Log In    (Ctrl+L)"));
    EXPECT_TRUE(menu.launcherHeader(2)->isHidden());
    EXPECT_TRUE(menu.launcherHeader(3)->isHidden());
    EXPECT_FALSE(menu.launcherHeader(4)->isHidden());
    // Folding concerns one header only: closing 4 leaves 5 open.
    menu.setHeaderOpen(4, false);
    EXPECT_FALSE(menu.isHeaderOpen(4));
    EXPECT_TRUE(menu.isHeaderOpen(5));
    menu.setHeaderOpen(4, true);
    EXPECT_TRUE(menu.isHeaderOpen(4));
    EXPECT_EQ(panels.value(0), QStringLiteral("isi"));
    for (int panel = 1; panel <= 4; ++panel)
        EXPECT_EQ(panels.value(panel), QString()) << panel;
    EXPECT_EQ(menu.action(QStringLiteral("LogIn1"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
    EXPECT_EQ(menu.action(QStringLiteral("LogOut1"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
}

TEST_F(MenuTest, ALevelShowsItsGrantedItemsAndTheRulesTheirUsers)
{
    using Buttons = std::set<std::pair<int, int>>;
    const QString second = s(menu::kPindahTransaksiUser2);
    // Six of T1's rights give these nine items: purchaseorder2 shows two, lappembelianbayar1 shows
    // three, and the other four show one each. Penyesuaian1 and ProsesPindahTransaksi1 also depend
    // on the user, so the cases add them one by one.
    const QStringList level1 = {"Pembelian1", "Pembelian2", "pembelianbuat1", "PurchaseOrder2", "PurchaseOrderPerNota1",
                                "LapPembelianBayar1", "LebihBayarPembelian1", "RekonsiliasiMutasi1", "PersedianAwal1"};
    struct Case {
        const char *what;
        QString userId, userName, superUser, level;
        QStringList shown; // besides the locked menu and Cetak Barcode
        Buttons buttons;   // besides Log In, Log Out and Keluar
    };
    // The rows also fix how names compare. "ADM" matches the AdmPeny value "adm" and "Admin"
    // counts as admin, so those two ignore case, while "proses" and "Pajak" fail against PROSES
    // and pajak. The pajak rule looks at the user name, the admin rule at the user id.
    const Case cases[] = {
        {"granted rows; withdrawn, inactive and unknown ones show nothing", "budi", "Budi", "N", "T1",
         level1 + QStringList{"Penyesuaian1"}, {{1, 7}}},
        {"the user named by AdmPeny never sees Penyesuaian", "ADM", "Adm", "N", "T1", level1, {{1, 7}}},
        {"PROSES sees Pindah Transaksi with its right", "PROSES", "Proses", "N", "T1",
         level1 + QStringList{"Penyesuaian1", "ProsesPindahTransaksi1"}, {{1, 7}}},
        {"so does the second fixed user id", second, "Operator", "N", "T1",
         level1 + QStringList{"Penyesuaian1", "ProsesPindahTransaksi1"}, {{1, 7}}},
        {"the fixed ids compare with their case", "proses", "Proses", "N", "T1",
         level1 + QStringList{"Penyesuaian1"}, {{1, 7}}},
        {"a super user of level 01 sees the user editors without any right", "sa", "Sa", "Y", "01",
         {"SettingUser1", "SettingLevelUser1"}, {{0, 3}, {0, 4}}},
        {"a super user of another level does not", "sa", "Sa", "Y", "T3", {}, {}},
        {"nor does level 01 without the super-user flag", "op", "Op", "N", "01", {}, {}},
        {"the user pajak sees Nomor Faktur with one right", "pj", "pajak", "N", "T2", {"Log1", "NomerFaktur1"}, {}},
        {"but not without any right", "pj", "pajak", "N", "T3", {}, {}},
        {"and the name compares with its case", "pj", "Pajak", "N", "T2", {"Log1"}, {}},
        {"admin sees Proses Pajak with one right", "Admin", "Administrator", "N", "T2", {"Log1", "ProsesPajak1"}, {}},
        {"but not without any right", "admin", "Administrator", "N", "T3", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Without the lock, items of the previous case would stay shown and break the exact
        // comparison below.
        menu.LockMenu();
        login(c.userId, c.userName, c.level, c.superUser);

        QSet<QString> expected = kLocked;
        expected << QStringLiteral("CetakBarcode1");
        for (const QString &name : c.shown)
            expected << name;
        EXPECT_EQ(shownItems(), expected);

        Buttons buttons = c.buttons;
        // Adds the three buttons of the locked menu, which stay shown after a login. For T1 the
        // full set is these and {1, 7}.
        buttons.insert({{0, 0}, {0, 1}, {6, 0}});
        EXPECT_EQ(shownButtons(), buttons);
        EXPECT_TRUE(menu.launcherHeader(2)->isHidden());
    }
}

TEST_F(MenuTest, RightsShowItemsButOnlyBuiltFormsEnableThem)
{
    login(QStringLiteral("budi"), QStringLiteral("Budi"), QStringLiteral("T1"));
    EXPECT_TRUE(menu.isShown(QStringLiteral("pembelianbuat1")));
    EXPECT_FALSE(menu.isEnabled(QStringLiteral("pembelianbuat1")));
    EXPECT_FALSE(menu.launcherButton(1, 7)->isEnabled()) << "Persediaan Awal";
    // The item is shown but has no registered form, so triggering it must open nothing.
    trigger("pembelianbuat1");
    EXPECT_TRUE(host().forms().isEmpty());

    registerChild<TDummyChild>("TFTransBeli");
    EXPECT_TRUE(menu.isEnabled(QStringLiteral("pembelianbuat1")));
    // Withdrawn: hidden, and a hidden action is never enabled.
    EXPECT_FALSE(menu.isShown(QStringLiteral("pembelianedit1")));
    EXPECT_FALSE(menu.isEnabled(QStringLiteral("pembelianedit1")));
    // The launcher button follows the same registration as the menu item, so it becomes enabled
    // without a new login.
    registerChild<TDummyChild>("TFPersediaanAwal");
    EXPECT_TRUE(menu.launcherButton(1, 7)->isEnabled()) << "Persediaan Awal";
    EXPECT_TRUE(menu.isShown(QStringLiteral("LapPembelianBayar1")));
    EXPECT_FALSE(menu.isEnabled(QStringLiteral("LapPembelianBayar1")));

    // The sales adjustment is not part of the system, whatever is registered.
    registerModal<TDummyReport>("TFPenyesuaian");
    EXPECT_TRUE(menu.isShown(QStringLiteral("Penyesuaian1")));
    EXPECT_FALSE(menu.isEnabled(QStringLiteral("Penyesuaian1")));

    // A direct item needs the main window's handler.
    EXPECT_FALSE(menu.isEnabled(QStringLiteral("Keluar1")));
    int exits = 0;
    // Setting the handler is enough to enable the item; no refreshEnabled() call is needed. The
    // launcher button then runs the same handler as the menu item.
    menu.setHandler(QStringLiteral("Keluar1Click"), [&] { ++exits; });
    EXPECT_TRUE(menu.isEnabled(QStringLiteral("Keluar1")));
    menu.launcherButton(6, 0)->click();
    EXPECT_EQ(exits, 1);
}

TEST_F(MenuTest, AChildItemSetsItsModeFieldsAndOpensItsForm)
{
    // The fields are pointers to members of MainFields, so one loop can check a different field
    // per item. A null field means there is nothing to check, and a null branding means that
    // BrandChildForm must not be called at all, which differs from a call with an empty second
    // argument.
    struct ModeCase {
        const char *item;
        const char *formClass;
        QString app::MainFields::*field;
        const char *value;
        QString app::MainFields::*field2;
        const char *value2;
        const char *branding; // the BrandChildForm call, or null
    };
    const ModeCase cases[] = {
        {"pembelianedit1", "TFTransBeli", &app::MainFields::StatusForm, "Edit", nullptr, nullptr, "FTransBeli|Ya"},
        {"PurchaseOrderBuat1", "TFTransPurchaseOrder", &app::MainFields::StatusPO, "Buat", nullptr, nullptr, "FTransPurchaseOrder|"},
        {"ProduksiEdit1", "TFHasilProduksi", &app::MainFields::StatusProduksi, "EditProduksi", nullptr, nullptr, "FHasilProduksi|Ya"},
        {"KoreksiStockBuat1", "TFKoreksiStock", &app::MainFields::StatusKoreksi, "BuatKoreksiStock", nullptr, nullptr, "FKoreksiStock|"},
        {"InventarisKeluarEdit1", "TfInventaris", &app::MainFields::JenisInventaris, "Keluar", &app::MainFields::StatusInventaris, "Edit", nullptr},
        {"MutasiCabangTerima1", "TfMutasiCabangTerima", &app::MainFields::StatusMutasiTerima, "Edit", nullptr, nullptr, nullptr},
        {"LaporanSparepart1", "TfLapInventaris", &app::MainFields::JenisLapInventaris, "Sparepart", nullptr, nullptr, nullptr},
        {"Barang1", "TFMasterBarang", nullptr, nullptr, nullptr, nullptr, "FMasterBarang|Ya"},
    };
    for (const ModeCase &c : cases) {
        SCOPED_TRACE(c.item);
        registerChild<TDummyChild>(c.formClass);
        brandings.clear();

        // Nobody has logged in here, so most of these items are hidden. The action is triggered
        // directly, and the test is about opening forms, not about rights.
        trigger(c.item);

        if (c.field) {
            EXPECT_EQ(fields().*c.field, s(c.value));
        }
        if (c.field2) {
            EXPECT_EQ(fields().*c.field2, s(c.value2));
        }
        auto *form = host().find<TDummyChild>();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->objectName(), menu::formComponentName(s(c.formClass)));
        EXPECT_EQ(brandings, c.branding ? QStringList{s(c.branding)} : QStringList{});

        // All cases use the same form type, so a form left open would be what find() returns for
        // the next item. Closing it and dropping its class gives each case a clean start.
        form->closeForm();
        settle();
        app::FormRegistry::remove(s(c.formClass));
    }
}

TEST_F(MenuTest, AnOpenChildComesToTheFrontAndKeepsItsMode)
{
    registerChild<TDummyChild>("TFTransBeli");
    trigger("pembelianbuat1");
    auto *form = host().find<TDummyChild>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->modeAtStart, QStringLiteral("Buat"));

    // Both items open TFTransBeli. The mode field changes to "Edit", but the open form is brought
    // forward instead of being rebuilt, so it still carries "Buat".
    trigger("pembelianedit1");

    EXPECT_EQ(fields().StatusForm, QStringLiteral("Edit"));
    EXPECT_EQ(host().forms(), QList<ui::MdiForm *>{form});
    EXPECT_EQ(form->modeAtStart, QStringLiteral("Buat"));
}

TEST_F(MenuTest, AModalItemCaptionsShowsAndFreesItsForm)
{
    registerModal<TDummyReport>("TFPrintRugiLaba");
    registerModal<TDummyReport>("TFPrintPosisiStock");
    registerModal<TDummyReport>("TfMasterKendaraan");

    // A QPointer turns null when its object is destroyed, so it can be checked after the dialog is
    // gone, where a plain pointer would dangle.
    QPointer<QDialog> shown;
    // The answer is set up before the trigger because a modal dialog holds trigger() until it is
    // closed.
    answerDialog([&](QDialog &dialog) {
        shown = &dialog;
        // The window title keeps a trailing space that the label does not have; both texts are
        // compared exactly.
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Cetak Rugi Laba "));
        EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("LblForm"))->text(), QStringLiteral("Cetak Rugi Laba"));
        EXPECT_EQ(dialog.parentWidget(), &owner);
        return int(QDialog::Rejected);
    });
    trigger("RugiLaba1");
    EXPECT_TRUE(shown.isNull()) << "freed after it closed";
    EXPECT_TRUE(brandings.isEmpty());

    answerDialog([&](QDialog &dialog) {
        // Not every modal form gets modalOwner as its parent: this one is opened without any.
        EXPECT_EQ(dialog.parentWidget(), nullptr);
        return int(QDialog::Rejected);
    });
    trigger("MasterKendaraan1");

    // Purchase prices hidden from users who are not super users.
    struct Case { const char *hidden; const char *superUser; bool hasHargaAvg; };
    // The column goes only when HiddenHrgBeli is "Y" and the user is not a super user. "Y" with
    // "N" drops HargaAvg; "Y" with "Y" and "N" with "N" keep it.
    const Case cases[] = {{"Y", "N", false}, {"Y", "Y", true}, {"N", "N", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.hidden) + c.superUser);
        fields().HiddenHrgBeli = s(c.hidden);
        // Set without a login, which is enough because the menu looks at the flag when it opens
        // the form.
        dm().SuperUser = s(c.superUser);
        brandings.clear();
        answerDialog([&](QDialog &dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Laporan Posisi Stock"));
            bool hasHargaAvg = false;
            for (const ui::Column &column : dialog.findChild<ui::DbGrid *>(QStringLiteral("GridLap"))->columns())
                hasHargaAvg = hasHargaAvg || column.field == u"HargaAvg";
            EXPECT_EQ(hasHargaAvg, c.hasHargaAvg);
            return int(QDialog::Rejected);
        });
        trigger("LapPosisiStock1");
        EXPECT_EQ(brandings, QStringList{QStringLiteral("report|Ya")});
    }
}

TEST_F(MenuTest, LoggingInWritesTheAuditRowAndTheStatusBar)
{
    // Every login through the menu adds such a row, and rows from earlier tests remain, so they
    // are removed before counting exactly one.
    branch->exec(QStringLiteral("DELETE FROM userlog WHERE log='Login'"));
    login(QStringLiteral("budi"), QStringLiteral("Budi Santoso"), QStringLiteral("T2"));

    db::Query q(*branch);
    q.open(QStringLiteral("SELECT user, tgllog FROM userlog WHERE log='Login'"));
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(QStringLiteral("user")).asString(), QStringLiteral("Budi Santoso - budi"));
    EXPECT_FALSE(q.field(QStringLiteral("tgllog")).isNull());
    EXPECT_EQ(panels.value(1), QStringLiteral(" :: Budi Santoso ::"));
    EXPECT_EQ(panels.value(2), QStringLiteral("GD1"));
    EXPECT_EQ(panels.value(3), QStringLiteral("Gudang Utama"));

    menu.LockMenu();
    // No warehouse has this code. The panel still shows the code itself, while the name must be
    // empty and not the "Gudang Utama" of the login before.
    fields().KodeGD = QStringLiteral("GX");
    login(QStringLiteral("budi"), QStringLiteral("Budi Santoso"), QStringLiteral("T2"));
    EXPECT_EQ(panels.value(2), QStringLiteral("GX"));
    EXPECT_EQ(panels.value(3), QString());
}

TEST_F(MenuTest, TheMinimumStockCheckLeavesTheMainWindowFreeWhileItSearches)
{
    registerChild<TDummyChild>("TfLapStockMinim");
    branch->exec(QStringLiteral(
        "INSERT INTO tm_barang (KodeBrg, NamaBrg, StockMin, DefaultGdJual) VALUES ('MIN2', 'Kurang', 10, 'GD1');"
        "INSERT INTO tm_stockbrg (KodeBrg, KodeGd, StockAkhir) VALUES ('MIN2', 'GD1', 3)"));
    // The stock is held by another session, as a long stock search holds the check up.
    branch->exec(QStringLiteral("LOCK TABLES tm_stockbrg WRITE"));
    // Runs at the end of the test, also when an ASSERT leaves it early. UNLOCK TABLES has to come
    // first, because the DELETE on tm_barang would be refused while only tm_stockbrg is locked.
    struct Cleanup {
        db::Connection *c;
        ~Cleanup()
        {
            c->exec(QStringLiteral("UNLOCK TABLES"));
            c->exec(QStringLiteral("DELETE FROM tm_stockbrg WHERE KodeBrg='MIN2'; DELETE FROM tm_barang WHERE KodeBrg='MIN2'"));
        }
    } cleanup{branch};

    // Must be set before login(), which decides there whether to start the check.
    fields().LapStockMinim = QStringLiteral("Y");
    login(QStringLiteral("budi"), QStringLiteral("Budi"), QStringLiteral("T2"));
    settle();
    EXPECT_EQ(panels.value(1), QStringLiteral(" :: Budi ::"));
    EXPECT_EQ(host().find<TDummyChild>(), nullptr) << "the check is still waiting for the stock";

    // The lock must go before the wait: the check cannot finish while this thread holds the stock
    // table and waits for it.
    branch->exec(QStringLiteral("UNLOCK TABLES"));
    menu.waitForMinimumStockCheck();
    EXPECT_NE(host().find<TDummyChild>(), nullptr);
    ASSERT_NE(menu.QDisplay(), nullptr);
    // The search result stays open after the check and stands on the item found: stock 3 is below
    // the minimum of 10.
    EXPECT_EQ(menu.QDisplay()->field(QStringLiteral("kodebrg")).asString(), QStringLiteral("MIN2"));
}

TEST_F(MenuTest, ItemsBelowTheirMinimumOpenTheMinimumStockListWhenTheSettingSaysSo)
{
    registerChild<TDummyChild>("TfLapStockMinim");
    branch->exec(QStringLiteral(
        "INSERT INTO tm_barang (KodeBrg, NamaBrg, StockMin, DefaultGdJual) VALUES ('MIN1', 'Kurang', 10, 'GD1');"
        "INSERT INTO tm_stockbrg (KodeBrg, KodeGd, StockAkhir) VALUES ('MIN1', 'GD1', 3)"));
    // Removes the rows even after a failed ASSERT, so the item does not turn up in the stock
    // search of another test.
    struct Cleanup {
        db::Connection *c;
        ~Cleanup() { c->exec(QStringLiteral("DELETE FROM tm_stockbrg WHERE KodeBrg='MIN1'; DELETE FROM tm_barang WHERE KodeBrg='MIN1'")); }
    } cleanup{branch};

    login(QStringLiteral("budi"), QStringLiteral("Budi"), QStringLiteral("T2"));
    settle();
    EXPECT_EQ(host().find<TDummyChild>(), nullptr) << "LapStockMinim is not Y";
    EXPECT_EQ(menu.QDisplay(), nullptr) << "the stock is not searched when the list is not wanted";

    // The setting is read at login, so the change needs a new one, and locking first puts the menu
    // back to its starting state.
    menu.LockMenu();
    fields().LapStockMinim = QStringLiteral("Y");
    login(QStringLiteral("budi"), QStringLiteral("Budi"), QStringLiteral("T2"));
    // The check runs after the login has returned, on a session of its own.
    EXPECT_EQ(host().find<TDummyChild>(), nullptr);
    settle();
    menu.waitForMinimumStockCheck();
    EXPECT_NE(host().find<TDummyChild>(), nullptr);
    ASSERT_NE(menu.QDisplay(), nullptr);
    EXPECT_EQ(menu.QDisplay()->field(QStringLiteral("kodebrg")).asString(), QStringLiteral("MIN1"));

    // A minimum of 0 is no minimum.
    settle();
    // Locking also closes the open children. The list from the second login must be gone before
    // the last check, which expects none.
    menu.LockMenu();
    settle();
    branch->exec(QStringLiteral("UPDATE tm_barang SET StockMin=0 WHERE KodeBrg='MIN1'"));
    login(QStringLiteral("budi"), QStringLiteral("Budi"), QStringLiteral("T2"));
    settle();
    // Waiting matters most for a negative result: without it the test could pass merely because
    // the check had not finished yet.
    menu.waitForMinimumStockCheck();
    EXPECT_EQ(host().find<TDummyChild>(), nullptr);
}

TEST_F(MenuTest, LoggingOutAsksThenClearsTheSessionLocksTheMenuAndClosesTheChildren)
{
    registerChild<TDummyChild>("TFTransBeli");
    login(QStringLiteral("budi"), QStringLiteral("Budi"), QStringLiteral("T1"));
    trigger("pembelianbuat1");
    ASSERT_NE(host().find<TDummyChild>(), nullptr);

    // The answer is prepared before the trigger because the question is asked while the action
    // runs. Answering no must leave the session, the rights and the open form as they were.
    answerNo();
    trigger("LogOut1");
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Yakin Logout ?")});
    EXPECT_TRUE(dm().SudahLogin);
    EXPECT_TRUE(menu.isShown(QStringLiteral("pembelianbuat1")));
    EXPECT_NE(host().find<TDummyChild>(), nullptr);

    answerYes();
    trigger("LogOut1");
    // After yes, the session fields are emptied, the menu is back to the locked set and no child
    // form is left.
    EXPECT_FALSE(dm().SudahLogin);
    EXPECT_EQ(dm().UserId, QString());
    EXPECT_EQ(dm().HakAkses, QString());
    EXPECT_EQ(shownItems(), kLocked);
    EXPECT_TRUE(host().forms().isEmpty());
}

TEST_F(MenuTest, LogInLogsOutWhileAUserIsLoggedIn)
{
    int dialogs = 0;
    // Counts how often the login dialog would be opened. With no user logged in, the item calls
    // this handler.
    menu.setHandler(QStringLiteral("LogIn1Click"), [&] { ++dialogs; });
    trigger("LogIn1");
    EXPECT_EQ(dialogs, 1);

    login(QStringLiteral("budi"), QStringLiteral("Budi"), QStringLiteral("T2"));
    answerYes();
    trigger("LogIn1");
    // Still one: with a user logged in, the same item asks the logout question instead and, after
    // yes, logs out without opening the login dialog again.
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Yakin Logout ?")});
    EXPECT_FALSE(dm().SudahLogin);
    EXPECT_EQ(shownItems(), kLocked);
}

} // namespace
