/*
 * Drives the main window as its user and its timers would: start-up, branding, MDI children,
 * closing, login, polls, status panels and lost database sessions. UtamaTest prepares the branch
 * and shared databases and a temporary current folder, and start() builds and shows the window;
 * UtamaTimersTest adds accounts, keys and a recording popup hook. Settings, company name and hooks
 * have to be in place before start(), because showing the window runs the start-up. The database
 * rows outlive a single test, so a test that changes shared ones replaces them first or puts them
 * back.
 */
#include "app/Approval.h"
#include "app/AntrianStockInbox.h"
#include "app/ApprovalInbox.h"
#include "app/Branding.h"
#include "app/Dmodul.h"
#include "app/FormRegistry.h"
#include "app/Menu.h"
#include "app/Utama.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Form.h"

#include "support/FormTest.h"
#include "support/Statements.h"
#include "support/TestDatabase.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMdiSubWindow>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>


#include <memory>
#include <set>

using app::TFUtama;
using namespace Qt::StringLiterals;
using testsupport::ShownMessage;

namespace {

// Names under .invalid are reserved and do not resolve. No session can come from this host, yet
// the status text is expected to name it, so the two must not be confused when a connection case
// fails.
const QString kHostedOne = QStringLiteral("hosted-one.invalid");

// An MDI child that reads its form mode when it starts, as document forms do.
class TFContoh : public ui::MdiForm {
public:
    TFContoh()
    {
        setObjectName(QStringLiteral("FContoh"));
        setWindowTitle(QStringLiteral("Contoh"));
        // Read once, while the form is built. A later change of StatusForm does not reach an open
        // child, which lets the tests tell a raised form from a newly built one. The window must
        // have set FUtama before such a form is created.
        mode = app::FUtama->StatusForm;
    }
    QString mode;
};

// The counterpart that reads StatusInventaris. The window is expected to replace an open child of
// this kind rather than raise it, so its mode shows the value of the latest BuatForm call.
class TFInventarisContoh : public ui::MdiForm {
public:
    TFInventarisContoh()
    {
        setObjectName(QStringLiteral("FInventarisContoh"));
        setWindowTitle(QStringLiteral("Inventaris Kantor"));
        mode = app::FUtama->StatusInventaris;
    }
    QString mode;
};

// What a branded form carries: a panel, a logo on it and a picture Image1.
template <class Base>
class Branded : public Base {
public:
    // BrandChildForm is given a form name and BrandReportForm a plain form, so the object names
    // set here matter as much as the members. The "this->" is needed because Base is a template
    // parameter, and members of a dependent base are not found by a bare name.
    Branded()
    {
        this->setObjectName(QStringLiteral("FBerlogo"));
        this->resize(800, 600);
        auto *layout = new QVBoxLayout(this);
        Panel1 = new QWidget(this);
        Panel1->setObjectName(QStringLiteral("Panel1"));
        Panel1->setFixedHeight(80);
        Logo = new QLabel(Panel1);
        Logo->setObjectName(QStringLiteral("Logo"));
        Logo->setGeometry(10, 5, 201, 73);
        Image1 = new QLabel(this);
        Image1->setObjectName(QStringLiteral("Image1"));
        layout->addWidget(Panel1);
        layout->addWidget(Image1);
    }
    QWidget *Panel1;
    QLabel *Logo;
    QLabel *Image1;
};
using TFBerlogo = Branded<ui::MdiForm>;

class UtamaTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(programFolder.isValid());
        previousFolder = QDir::currentPath();
        // The window takes its settings folder from the current directory, so every test gets one
        // of its own. The old path is saved first, since TearDown has to leave the temporary
        // folder before it is removed.
        QDir::setCurrent(folder.path());
        db::Connection &c = branchDatabase(QStringLiteral("utama"));
        database = c.params().database;
        // The main window's data module reaches this program's shared database.
        app::TDmodul::setDefaultSharedDatabase(testsupport::sharedDatabase());
        // Runs once per process, as the flag is static and the rows outlive a test. The DELETE
        // statements name this branch alone, so a second run of the program finds no doubled rows.
        // One of the three warehouses is inactive, to be left out by the window's query.
        if (!prepared) {
            prepared = true;
            // The branch as the shared database knows it; the name is this
            // database's, so that parallel test programs keep to their rows.
            c.exec(QStringLiteral(
                       "INSERT INTO mKonfigurasi (idKonfigurasi, NmNeraca, AlamatKantor, KotaTdTgn, Telepon, "
                       "PanjangKodePerk, PanjangSubKodePerk) VALUES (1, 'PT QDZ', 'Jl. Pandanaran 7', 'Semarang', "
                       "'024-555', 3, 5);"
                       "DELETE FROM `%2`.tm_gudang WHERE Cabang = %1;"
                       "DELETE FROM `%2`.tm_cabang WHERE Cabang = %1;"
                       "INSERT INTO `%2`.tm_cabang (Cabang, DatabaseName, PecahDivisi) "
                       "VALUES (%1, DATABASE(), 'Ya');"
                       "INSERT INTO `%2`.tm_gudang (Cabang, KodeGD, NamaGD, Aktif) VALUES "
                       "(%1, 'GDA', 'Gudang Divisi A', 'Ya'), (%1, 'GDB', 'Gudang Divisi B', 'Ya'), "
                       "(%1, 'GDX', 'Gudang Tutup', 'Tidak')")
                       .arg(c.quote(cabang()), testsupport::sharedDatabase()));
        }
        // Set for every test and not just once, because several tests change the company and the
        // window brands itself by this name.
        setCompany(QStringLiteral("PT QDZ"));
    }

    void TearDown() override
    {
        // The window goes first, while the folder and the base fixture it was started with are
        // still in place. The temporary folders themselves are members and are removed after
        // TearDown has ended.
        main.reset();
        settle();
        QDir::setCurrent(previousFolder);
        FormTest::TearDown();
    }

    // The branch key is the last 20 characters of the database name in upper case: a name of 24
    // characters loses its first 4, a shorter one is kept whole. SetUp writes its rows under this
    // key and the warehouse check compares with it, so both have to go through here.
    QString cabang() const { return database.right(20).toUpper(); }

    // Changes the name in the branch's single configuration row. Call it before start(), which is
    // when the window reads the company for its caption and brand.
    void setCompany(const QString &name)
    {
        db::Connection &c = branchDatabase(QStringLiteral("utama"));
        c.exec(QStringLiteral("UPDATE mKonfigurasi SET NmNeraca = %1 WHERE idKonfigurasi = 1").arg(c.quote(name)));
    }

    // Port 0 keeps the test server's own port; any other value replaces it, as secrets(1) does to
    // get a server that refuses. Just the second hosted server is a real host, the first one does
    // not resolve. The two password keys stay unset here and are added by startWithKey().
    app::Secrets secrets(int port = 0) const
    {
        const db::ConnectionParams p = testsupport::serverParams();
        app::Secrets s;
        s.HostedServer1 = kHostedOne;
        s.HostedServer2 = p.host;
        s.HostedPort = port ? port : p.port;
        s.HostedUser = p.user;
        s.HostedPassword = p.password;
        return s;
    }

    // Truncates, so each call replaces the whole file and a case never inherits the settings of
    // the one before. The extra text lands in the same section after the database entry and has to
    // bring its own line ends.
    void writeSettings(const QString &extra = {})
    {
        QFile f(folder.path() + QStringLiteral("/configuration.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("[KONFIGURASI]\ndatabase=%1\n%2").arg(database, extra).toUtf8());
    }

    // A picture of that width under Images/ of a folder.
    static void writeImage(const QString &dir, const QString &file, int width, const char *format)
    {
        QDir().mkpath(dir + QStringLiteral("/Images"));
        // The width is the mark by which tests recognise a picture: 40 beside the settings against
        // 300 in the program folder tells which copy was loaded. The height plays no part in the
        // checks.
        QImage image(width, 50, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        ASSERT_TRUE(image.save(dir + QStringLiteral("/Images/") + file, format)) << file.toStdString();
    }

    // Creates the main window (FormCreate) and shows it (FormShow, then
    // FormActivate once it is the active window).
    TFUtama &start(QStringList arguments = {}, app::Secrets s = {}, bool useDefaultSecrets = true)
    {
        // The new window is built before the assignment destroys an old one, so loops call
        // main.reset() first; otherwise two windows would be alive for a moment and share the
        // globals FUtama and Dmodul. Pass false as the last argument to have s used, since by
        // default it is ignored.
        main = std::make_unique<TFUtama>(useDefaultSecrets ? secrets() : s, arguments);
        main->programFolder = programFolder.path();
        // Counts the version checks in place of making them, so no start-up here goes to an update
        // server.
        main->startVersionCheck = [this] { versionChecks++; };
        // The hooks must be set between construction and showing, because showing the window is
        // what uses them. With this one left empty, the tests find the database work done when
        // start() returns.
        main->afterFirstPaint = afterFirstPaint;
        main->resize(1200, 800);
        showWindow(main.get());
        return *main;
    }

    QString panel(int index) const { return main->statusPanel(index)->text(); }

    // Start-up traces, one-time passwords and the result of the database repair arrive as plain
    // messages, in the order shown. Filtering by kind keeps a confirmation or an error from
    // shifting the expected list.
    QStringList plainMessages() const
    {
        QStringList texts;
        for (const ShownMessage &m : messages())
            if (m.kind == ui::MessageKind::Plain)
                texts << m.text;
        return texts;
    }

    QList<ShownMessage> messagesOf(ui::MessageKind kind) const
    {
        QList<ShownMessage> found;
        for (const ShownMessage &m : messages())
            if (m.kind == kind)
                found << m;
        return found;
    }

    // Given to the window before it shows: where its start-up's database work goes.
    std::function<void(std::function<void()>)> afterFirstPaint;
    // A static member is shared with the derived fixture, so the branch rows are prepared once for
    // both and not once for each.
    static inline bool prepared = false;
    QString database;
    QString previousFolder;
    QTemporaryDir folder;        // the current folder at start-up: PathAplikasi
    QTemporaryDir programFolder; // where the pictures are loaded from
    // Declared after the two folders and therefore destroyed before them, should a test leave the
    // window standing.
    std::unique_ptr<TFUtama> main;
    int versionChecks = 0;
};

// --- pure rules ------------------------------------------------------------

TEST(StartArguments, LogAndSkipUpdateCheckCompareExactlyAndByPosition)
{
    struct Case {
        QStringList arguments;
        bool log;
        bool versionCheck;
    };
    // The log switch counts in the first or second place, the skip switch in the first alone. So
    // "-log -skipupdatecheck" still checks the version, while the reverse order turns on both.
    // Neither switch tolerates another case, a second dash or a missing one.
    const Case cases[] = {
        {{}, false, true},
        {{"-log"}, true, true},
        {{"-x", "-log"}, true, true},
        {{"-a", "-b", "-log"}, false, true},
        {{"-LOG"}, false, true},
        {{"--log"}, false, true},
        {{"log"}, false, true},
        {{"-skipupdatecheck"}, false, false},
        {{"-log", "-skipupdatecheck"}, true, true},
        {{"-skipupdatecheck", "-log"}, true, false},
        {{"-SkipUpdateCheck"}, false, true},
    };
    for (const Case &c : cases) {
        const app::StartArguments start = app::readStartArguments(c.arguments);
        EXPECT_EQ(start.log, c.log) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(start.versionCheck, c.versionCheck) << c.arguments.join(' ').toStdString();
    }
}

TEST(Branding, QdzCaptionSuffixFollowsThisPcsWarehouse)
{
    struct Case {
        const char *NamaCabang;
        const char *KodeGD;
        const char *suffix;
    };
    // Both arguments compare with their case. For the one branch that has a suffix, the code "GD"
    // gives the first and whatever else, an empty code or "gd" included, gives the second; other
    // branches get no suffix at all.
    const Case cases[] = {
        {"QDZ", "GD", " - DAWELU"},
        {"QDZ", "GD2", " - FOSTRA"},
        {"QDZ", "", " - FOSTRA"},
        {"QDZ", "gd", " - FOSTRA"},
        {"qdz", "GD", ""},
        {"Drevanholt", "GD", ""},
        {"", "GD", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(app::captionSuffix(QString::fromUtf8(c.NamaCabang), QString::fromUtf8(c.KodeGD)),
                  QString::fromUtf8(c.suffix))
            << c.NamaCabang << " / " << c.KodeGD;
}

TEST(Branding, RowsAreFoundByExactNameOrByColour)
{
    const app::BrandingRow *qdz = app::brandingForCompany(QStringLiteral("PT QDZ"));
    ASSERT_NE(qdz, nullptr);
    EXPECT_EQ(qdz->NamaCabang, u"QDZ");
    EXPECT_EQ(qdz->windowColor, 0x4F4F00u);
    // The lookup neither folds case nor trims, so one trailing blank in the stored name means no
    // row, and the window stays unbranded.
    EXPECT_EQ(app::brandingForCompany(QStringLiteral("pt qdz")), nullptr);
    EXPECT_EQ(app::brandingForCompany(QStringLiteral("PT QDZ ")), nullptr);
    EXPECT_EQ(app::brandingForCompany(QString()), nullptr);

    // Rows 9 to 11 share a logo and are told apart by their colours.
    const app::BrandingRow *jqt = app::brandingForColor(0x710038);
    ASSERT_NE(jqt, nullptr);
    EXPECT_EQ(jqt->NamaCabangPendek, u"JQT ORVADO");
    EXPECT_EQ(jqt->imageCode, app::brandingForColor(0x2B3546)->imageCode);
    // The design colour belongs to no row. It can therefore stand for "not branded" when child and
    // report forms look up the brand by the window's colour.
    EXPECT_EQ(app::brandingForColor(app::kDesignColor), nullptr);
    EXPECT_EQ(app::brandingForColor(app::clHotLight)->NamaCabang, u"JQT Ventok");

    // $BBGGRR: blue in the high byte.
    EXPECT_EQ(app::colorOf(0x0E77EB), QColor(0xEB, 0x77, 0x0E));
    EXPECT_EQ(app::colorOf(app::clNavy), QColor(0, 0, 0x80));
}

// --- start-up ----------------------------------------------------------------

TEST_F(UtamaTest, WithoutSettingsFileTheProductCaptionStaysAndNothingIsBranded)
{
    TFUtama &w = start();

    EXPECT_EQ(w.windowTitle(), u"Velmora");
    EXPECT_EQ(w.PathAplikasi, folder.path());
    EXPECT_EQ(w.Color(), app::kDesignColor);
    EXPECT_TRUE(w.NamaCabang.isEmpty());
    EXPECT_TRUE(w.KodeGD.isEmpty());
    EXPECT_TRUE(w.logoPicture().isNull());
    // Forms reach the window and its data module through these two globals, so start-up has to
    // publish them even when there is no settings file.
    EXPECT_EQ(app::Dmodul, w.dataModule());
    EXPECT_EQ(app::FUtama, &w);
    EXPECT_TRUE(messages().isEmpty()) << messageTexts().join('\n').toStdString();
    // Without a file the branch database is "retail" on the hosted server.
    EXPECT_EQ(panel(0), QStringLiteral("~ Connected :: %1:%2.retail ~").arg(kHostedOne).arg(secrets().HostedPort));
    EXPECT_EQ(panel(8), u"Notif ON");
}

TEST_F(UtamaTest, OpensAsLargeAsTheScreenWithEveryStatusPanelInView)
{
    // Built by hand, as start() would resize the window to 1200 by 800 and hide the size the
    // constructor gives it.
    main = std::make_unique<TFUtama>(secrets(), QStringList{});
    main->programFolder = programFolder.path();
    main->startVersionCheck = [] {};
    EXPECT_EQ(main->size(), QGuiApplication::primaryScreen()->availableGeometry().size());
    // A laptop's screen and a smaller one: the panels side by side, none cut.
    for (const int width : {1366, 1024}) {
        SCOPED_TRACE(width);
        main->resize(width, 768);
        showWindow(main.get());
        int right = 0;
        for (int i = 0; i < 9; ++i) {
            const QLabel *p = main->statusPanel(i);
            // Each panel's left edge is taken in the status bar's own coordinates and must not lie
            // before the right edge of the panel to its left. The last right edge must still be
            // inside the bar, so an overlap and a cut-off panel both fail.
            const int left = p->mapTo(main->stbMain, QPoint(0, 0)).x();
            EXPECT_GE(left, right) << "panel " << i;
            right = left + p->width();
        }
        EXPECT_LE(right, main->stbMain->width());
        const QLabel *notif = main->statusPanel(8);
        // Measured with the longer of the panel's two texts, though it shows "Notif ON" at this
        // point, so switching it later cannot cut the text.
        EXPECT_GE(notif->contentsRect().width(), notif->fontMetrics().horizontalAdvance(u"Notif OFF"_s));
    }
}

TEST_F(UtamaTest, SettingsFileBringsCompanyCaptionBrandingAndStatus)
{
    struct Case {
        const char *company;
        const char *settings;
        const char *caption;
        app::ColorCode color;
        const char *NamaCabang;
        const char *server; // in the status text; null: the hosted server 1
    };
    const int port = testsupport::serverParams().port;
    const QString devMode = QStringLiteral("DevMode=Y\nhost=%1\nPort=%2\n").arg(testsupport::serverParams().host).arg(port);
    // A null server means the status text names the first hosted server. The first row has no
    // KodeGD entry and still gets the suffix that belongs to "GD", so a settings file without the
    // entry has to act as if it said GD.
    const Case cases[] = {
        {"PT QDZ", "", "PT QDZ - DAWELU", 0x4F4F00, "QDZ", nullptr},
        {"PT QDZ", "KodeGD=GD2\n", "PT QDZ - FOSTRA", 0x4F4F00, "QDZ", nullptr},
        {"PT Q7V ORVADO", "KodeGD=G7\n", "PT Q7V ORVADO", 0x715368, "Q7V Orvado", nullptr},
        {"PT Lain Sekali", "", "PT Lain Sekali", app::kDesignColor, "", nullptr},
        {"PT DREVANHOLT", "DEVMODE", "PT DREVANHOLT", 0x0E77EB, "Drevanholt", "dev"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.company);
        setCompany(QString::fromUtf8(c.company));
        // "DEVMODE" is a marker of this table and not a setting: it stands for the devMode text,
        // whose host and port are known only at run time. Other settings are written as they
        // stand.
        writeSettings(qstrcmp(c.settings, "DEVMODE") == 0 ? devMode : QString::fromUtf8(c.settings));
        clearMessages();

        TFUtama &w = start();

        EXPECT_TRUE(messages().isEmpty()) << messageTexts().join('\n').toStdString();
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(w.Color(), c.color);
        EXPECT_EQ(w.NamaCabang, QString::fromUtf8(c.NamaCabang));
        EXPECT_EQ(w.NamaPerusahaan, QString::fromUtf8(c.company));
        EXPECT_EQ(w.KotaPerusahaan, u"Semarang");
        EXPECT_EQ(w.PanjangSubKodePerk, 5);
        const QString server = c.server ? testsupport::serverParams().host : kHostedOne;
        EXPECT_EQ(panel(0), QStringLiteral("~ Connected :: %1:%2.%3 ~").arg(server).arg(port).arg(database));
        // Status panels 1 to 4 wait for a login.
        EXPECT_TRUE(panel(1).isEmpty());

        ASSERT_NE(w.QPecahGudang(), nullptr);
        ASSERT_TRUE(w.QPecahGudang()->isActive());
        // Collected into a set because the order of the rows is no part of the rule. GDX has Aktif
        // 'Tidak' and must be missing, while GDA and GDB must both be there.
        std::set<QString> warehouses;
        for (w.QPecahGudang()->first(); !w.QPecahGudang()->eof(); w.QPecahGudang()->next()) {
            EXPECT_EQ(w.QPecahGudang()->field(QStringLiteral("Cabang")).asString(), cabang());
            warehouses.insert(w.QPecahGudang()->field(QStringLiteral("KodeGD")).asString());
        }
        EXPECT_EQ(warehouses, (std::set<QString>{QStringLiteral("GDA"), QStringLiteral("GDB")}));
        ASSERT_TRUE(w.QCabang()->isActive());
        EXPECT_EQ(w.QCabang()->field(QStringLiteral("PecahDivisi")).asString(), u"Ya");
        main.reset();
    }
}

TEST_F(UtamaTest, StartUpTracesItsStepsInOrderWithLog)
{
    struct Case {
        QStringList arguments;
        QStringList traces;
        int versionChecks;
    };
    // "Main form created" comes before the switch is read.
    const QStringList all = {"Locking menu", "Menu locked", "Main form loaded", "Main form is showing", "Mainform shown"};
    // The skip switch in second place is ignored, so that row still counts one version check. In
    // first place it stops the check whether or not the log is on.
    const Case cases[] = {
        {{}, {}, 1},
        {{"-log"}, all, 1},
        {{"-skipupdatecheck", "-log"}, all, 0},
        {{"-log", "-skipupdatecheck"}, all, 1},
        {{"-skipupdatecheck"}, {}, 0},
    };
    writeSettings();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        clearMessages();
        versionChecks = 0;
        TFUtama &w = start(c.arguments);
        // Comparing whole lists fixes the order and the number of the traces too, so a step that
        // moves or runs twice shows up here.
        EXPECT_EQ(plainMessages(), c.traces);
        EXPECT_EQ(w.ModeLog, c.traces.isEmpty() ? QString() : QStringLiteral("Ya"));
        EXPECT_EQ(versionChecks, c.versionChecks);
        main.reset();
    }
}

TEST_F(UtamaTest, LauncherShowsItsHeadersAndTheLockedMenu)
{
    // The window's first paint comes before the database; the launcher's
    // groups are in their start state from that paint on.
    std::vector<std::function<void()>> held;
    // Keeps the database work in a list without running it, which lets the test look at the window
    // between its first paint and its first connection.
    afterFirstPaint = [&](std::function<void()> work) { held.push_back(std::move(work)); };
    TFUtama &w = start();
    app::MainMenu &menu = *w.mainMenu();
    // The first pass looks at the launcher before anything has run; the second runs the held work
    // and looks again. The same headers must be open both times, since a group that opens or
    // closes late would jump under the user's eyes.
    for (bool databaseReached : {false, true}) {
        SCOPED_TRACE(databaseReached ? "database reached" : "first paint");
        if (databaseReached) {
            ASSERT_EQ(held.size(), 1u);
            held.front()();
        }
        EXPECT_EQ(w.dataModule() != nullptr, databaseReached);
        for (int header : {0, 1, 2, 6})
            EXPECT_TRUE(menu.isHeaderOpen(header)) << header;
        for (int header : {4, 5})
            EXPECT_FALSE(menu.isHeaderOpen(header)) << header;
    }
    EXPECT_TRUE(menu.isShown(QStringLiteral("LogIn1")));
    EXPECT_TRUE(menu.isShown(QStringLiteral("Keluar1")));
    EXPECT_FALSE(menu.isShown(QStringLiteral("Master1")));
    EXPECT_TRUE(menu.action(QStringLiteral("OutLook1"))->isChecked());
    EXPECT_TRUE(w.Panel1->isVisible());

    // The menu item and the left panel go together: each trigger turns over both the check mark
    // and the visibility. The second trigger shows that the item also brings the panel back.
    menu.action(QStringLiteral("OutLook1"))->trigger();
    EXPECT_FALSE(w.Panel1->isVisible());
    EXPECT_FALSE(menu.action(QStringLiteral("OutLook1"))->isChecked());
    menu.action(QStringLiteral("OutLook1"))->trigger();
    EXPECT_TRUE(w.Panel1->isVisible());
}

// --- branding ------------------------------------------------------------------

TEST_F(UtamaTest, LogoIsCheckedBesideTheSettingsAndLoadedFromTheProgramFolder)
{
    setCompany(QStringLiteral("PT Q7V ORVADO")); // main divisor 1.5, child 2, no offset
    writeSettings();
    writeImage(folder.path(), QStringLiteral("orvado.jpeg"), 40, "JPEG");
    // Two copies of different width keep the roles apart. The one beside the settings only decides
    // whether there is a logo, and the width of 300 found below proves that the program folder's
    // copy was loaded.
    writeImage(programFolder.path(), QStringLiteral("orvado.jpeg"), 300, "JPEG");

    TFUtama &w = start();

    EXPECT_EQ(w.logoPicture().width(), 300);
    // The 300 pixels divided by the divisor 1.5 put the left edge 200 from the right side of the
    // window.
    EXPECT_EQ(w.LogoUtama->mapTo(&w, QPoint(0, 0)).x(), w.width() - 200);
    // Anchored right: it keeps its distance from the right edge.
    w.resize(w.width() + 100, w.height());
    settle();
    EXPECT_EQ(w.LogoUtama->mapTo(&w, QPoint(0, 0)).x(), w.width() - 200);
}

TEST_F(UtamaTest, LogoMissingBesideTheSettingsIsNotLoaded)
{
    setCompany(QStringLiteral("PT Q7V ORVADO"));
    writeSettings();
    writeImage(programFolder.path(), QStringLiteral("orvado.jpeg"), 300, "JPEG");

    TFUtama &w = start();

    EXPECT_TRUE(w.logoPicture().isNull());
    // Without a picture there is no width to make room for, so the left edge sits exactly on the
    // window's right edge. The colour of the brand is applied all the same.
    EXPECT_EQ(w.LogoUtama->mapTo(&w, QPoint(0, 0)).x(), w.width());
    EXPECT_EQ(w.Color(), 0x715368u);
}

TEST_F(UtamaTest, ChildAndReportFormsTakeTheBrandOfTheWindowColour)
{
    struct Case {
        const char *company;
        bool picture;
        bool report;
        const char *hide;
        app::ColorCode panel;  // 0: left as it was
        int logoLeftFromRight; // form width minus the logo's left edge; -1: not moved
    };
    // The distances follow from the 300 pixel picture: a divisor of 2 gives 150, and 1.5 gives
    // 200, less the offset of 20 makes 180. A child and a report of the same company may take
    // different panel colours, hence the separate rows for them. Without a picture the logo is
    // expected to stay where the form put it.
    const Case cases[] = {
        // Q7V Orvado: child divisor 2, panels $4F4F00 / $4F4F00, report after $715368.
        {"PT Q7V ORVADO", true, false, "Ya", 0x4F4F00, 150},
        {"PT Q7V ORVADO", true, true, "Ya", 0x715368, 150},
        {"PT Q7V ORVADO", false, false, "", 0x4F4F00, -1},
        // JQT Orvado: child panels $004080.
        {"PT JQT ORVADO", true, false, "", 0x004080, 150},
        {"PT JQT ORVADO", false, true, "Ya", 0x4F4F00, -1},
        // Q7V Larvoseta: child divisor 1.5 plus 20.
        {"PT Q7V LARVOSETA", true, false, "Ya", 0x4F4F00, 200 - 20},
        // No row: only the (empty) logo is copied.
        {"PT Lain Sekali", true, false, "Ya", 0, -1},
    };
    writeSettings();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.company) + (c.picture ? " with picture" : "") + (c.report ? " report" : ""));
        // Both folders live as long as the test. A picture left by an earlier case would otherwise
        // give a logo to a case that is meant to have none.
        QDir(folder.path() + QStringLiteral("/Images")).removeRecursively();
        QDir(programFolder.path() + QStringLiteral("/Images")).removeRecursively();
        // A company without a row has no image code, so its case writes no picture although it
        // asks for one. It checks that an unknown company leaves panel and logo position alone.
        if (const app::BrandingRow *row = app::brandingForCompany(QString::fromUtf8(c.company)); row && c.picture) {
            writeImage(folder.path(), row->imageCode + QStringLiteral(".jpeg"), 300, "JPEG");
            writeImage(programFolder.path(), row->imageCode + QStringLiteral(".jpeg"), 300, "JPEG");
        }
        setCompany(QString::fromUtf8(c.company));
        TFUtama &w = start();

        std::unique_ptr<Branded<ui::ModalForm>> report;
        // The child is created through the window and the report is owned by the pointer above.
        // These plain pointers let the checks below treat both alike and own nothing.
        QWidget *form;
        QLabel *logo;
        QWidget *panel;
        QLabel *image1;
        if (c.report) {
            report = std::make_unique<Branded<ui::ModalForm>>();
            report->resize(800, 600);
            w.BrandReportForm(report.get(), QString::fromUtf8(c.hide));
            form = report.get();
            logo = report->Logo;
            panel = report->Panel1;
            image1 = report->Image1;
        } else {
            TFBerlogo *child = w.BuatForm<TFBerlogo>();
            // Sized before the branding call, because the logo's place is measured from the form's
            // right edge and the expected distances need the form to hold the picture.
            child->resize(800, 600);
            // The name is passed in lower case on purpose: the open child is called FBerlogo, so
            // it has to be found without regard to case.
            w.BrandChildForm(QStringLiteral("fberlogo"), QString::fromUtf8(c.hide));
            form = child;
            logo = child->Logo;
            panel = child->Panel1;
            image1 = child->Image1;
        }
        EXPECT_EQ(image1->isHidden(), c.hide[0] != '\0');
        if (c.panel) {
            EXPECT_EQ(panel->palette().color(QPalette::Window), app::colorOf(c.panel));
        }
        if (c.logoLeftFromRight >= 0) {
            EXPECT_EQ(logo->pixmap().width(), 300);
            EXPECT_EQ(form->width() - logo->mapTo(form, QPoint(0, 0)).x(), c.logoLeftFromRight);
        } else {
            // Where the logo is not moved it still receives the window's own picture, which is
            // empty in these cases, so both widths are 0.
            EXPECT_EQ(logo->pixmap().width(), w.logoPicture().width());
        }
        // The report does not belong to the window, so it is destroyed by hand first, while the
        // window that branded it still exists.
        report.reset();
        main.reset();
    }
}

TEST_F(UtamaTest, AFormWithoutLogoOrPanelTakesTheRestOfTheBrand)
{
    // A master form has neither; another form may have a logo on no panel.
    class TFLogoSaja : public ui::MdiForm {
    public:
        TFLogoSaja()
        {
            setObjectName(QStringLiteral("FLogoSaja"));
            resize(800, 600);
            // The logo is a direct child of the form. Its x() is therefore already a distance in
            // the form, and the check further down needs no mapping, unlike a logo that sits on a
            // panel.
            Logo = new QLabel(this);
            Logo->setObjectName(QStringLiteral("Logo"));
        }
        QLabel *Logo;
    };
    setCompany(QStringLiteral("PT Q7V ORVADO"));
    writeSettings();
    writeImage(folder.path(), QStringLiteral("orvado.jpeg"), 300, "JPEG");
    writeImage(programFolder.path(), QStringLiteral("orvado.jpeg"), 300, "JPEG");
    TFUtama &w = start();

    // This form has neither Panel1 nor Logo nor Image1. Branding must skip what it does not find
    // and still leave the form on screen.
    TFContoh *master = w.BuatForm<TFContoh>();
    w.BrandChildForm(QStringLiteral("FContoh"), QStringLiteral("Ya"));
    EXPECT_TRUE(master->isVisible());

    TFLogoSaja *logoOnly = w.BuatForm<TFLogoSaja>();
    logoOnly->resize(800, 600);
    w.BrandChildForm(QStringLiteral("FLogoSaja"), QString());
    EXPECT_EQ(logoOnly->Logo->pixmap().width(), 300);
    // The same 300 / 2 = 150 as for a logo on a panel, so a missing panel must not change where
    // the logo goes.
    EXPECT_EQ(logoOnly->width() - logoOnly->Logo->x(), 150);

    ui::ModalForm report;
    report.resize(800, 600);
    w.BrandReportForm(&report, QStringLiteral("Ya"));
    // An empty list stands for branding that went through without telling the user of an error,
    // for the bare report as well as for the two children.
    EXPECT_TRUE(messages().isEmpty()) << messageTexts().join('\n').toStdString();
}

// --- children ---------------------------------------------------------------------

TEST_F(UtamaTest, BuatFormRaisesTheOpenChildWithItsOldMode)
{
    writeSettings();
    TFUtama &w = start();
    EXPECT_FALSE(w.panel1AlignedLeft());

    w.StatusForm = QStringLiteral("Buat");
    TFContoh *first = w.BuatForm<TFContoh>();
    EXPECT_TRUE(w.panel1AlignedLeft());
    TFInventarisContoh *other = w.BuatForm<TFInventarisContoh>();
    ASSERT_NE(other, nullptr);
    // The mode changes between the two calls. If the second call built a new form or wrote to the
    // old one, the child would read "Edit"; "Buat" proves that it was just raised. The other form
    // opened in between makes sure there is something to raise it above.
    w.StatusForm = QStringLiteral("Edit");
    TFContoh *again = w.BuatForm<TFContoh>();

    EXPECT_EQ(again, first);
    EXPECT_EQ(again->mode, u"Buat");
    EXPECT_EQ(w.mdiArea()->activeSubWindow(), again->subWindow());
}

TEST_F(UtamaTest, BuatFormRestartsAnInventarisChild)
{
    writeSettings();
    TFUtama &w = start();
    w.StatusInventaris = QStringLiteral("Buat");
    // A QPointer turns null when its object is destroyed, so it can be asked about the old child
    // without touching freed memory. settle() runs before the question, so that a deletion left to
    // the event loop has taken place.
    QPointer<TFInventarisContoh> first = w.BuatForm<TFInventarisContoh>();
    w.StatusInventaris = QStringLiteral("Edit");
    TFInventarisContoh *second = w.BuatForm<TFInventarisContoh>();
    settle();

    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(second->mode, u"Edit");
    // Exactly the new child has to be what the work area now finds for this class, or a later
    // BuatForm would act on the wrong one.
    EXPECT_EQ(w.mdiArea()->find<TFInventarisContoh>(), second);
}

TEST_F(UtamaTest, LeftPanelFloatsAgainWhenTheLastChildCloses)
{
    writeSettings();
    TFUtama &w = start();
    TFContoh *child = w.BuatForm<TFContoh>();
    EXPECT_TRUE(w.panel1AlignedLeft());
    // With a child open the work area begins to the right of the panel. Once the last child is
    // gone it starts at 0 again and the panel lies over it.
    EXPECT_GE(w.mdiArea()->x(), w.Panel1->width());

    child->closeForm();
    settle();
    EXPECT_FALSE(w.panel1AlignedLeft());
    EXPECT_EQ(w.mdiArea()->x(), 0);
}

TEST_F(UtamaTest, AChildOpenedOutsideBuatFormMakesRoomBesideTheLeftPanel)
{
    // The menu and the forms open children through the MDI area itself.
    writeSettings();
    TFUtama &w = start();
    TFContoh *child = w.mdiArea()->open<TFContoh>();
    // The panel reacts to the new child through events here, not through a call of BuatForm, so
    // the event loop has to run before the layout can be checked.
    settle();
    EXPECT_TRUE(w.panel1AlignedLeft());
    EXPECT_GE(child->subWindow()->mapTo(&w, QPoint(0, 0)).x(), w.Panel1->mapTo(&w, QPoint(w.Panel1->width(), 0)).x());

    child->closeForm();
    settle();
    EXPECT_FALSE(w.panel1AlignedLeft());
}

// A double click on the empty work area opens the toll dispatch report
// (a stand-in registered under its class) for the user "admin" alone.
TEST_F(UtamaTest, DoubleClickOnTheWorkAreaOpensTheTollReportForAdmin)
{
    writeSettings();
    TFUtama &w = start();
    app::FormRegistry::addChild<TFContoh>(QStringLiteral("TfLapJualMaklon"));
    const struct {
        const char *user;
        // The user name is matched without regard to case: "Admin" opens the report.
        bool opens;
    } cases[] = {{"kasir", false}, {"Admin", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.user);
        w.mdiArea()->closeAllSubWindows();
        settle();
        w.dataModule()->UserId = QString::fromUtf8(c.user);
        w.dataModule()->SudahLogin = true;
        // Set to another mode beforehand, so that "Buat" read by the child proves the double click
        // itself set the mode before the form was built.
        w.StatusForm = QStringLiteral("Edit");
        // A QMdiArea receives mouse events through its viewport, so the click goes there. The
        // children were closed above, which leaves the point on empty ground.
        QTest::mouseDClick(w.mdiArea()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        settle();
        ASSERT_EQ(w.mdiArea()->forms().size(), c.opens ? 1 : 0);
        if (c.opens) {
            EXPECT_EQ(dynamic_cast<TFContoh *>(w.mdiArea()->forms().front())->mode, u"Buat");
        }
    }
    app::FormRegistry::remove(QStringLiteral("TfLapJualMaklon"));
}

// --- shut-down ----------------------------------------------------------------------

TEST_F(UtamaTest, KeluarAsksBeforeClosing)
{
    struct Case {
        const char *how;
        bool yes;
    };
    const Case cases[] = {{"menu", false}, {"menu", true}, {"launcher", false}, {"launcher", true}};
    writeSettings();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.how) + (c.yes ? " yes" : " no"));
        TFUtama &w = start();
        clearMessages();
        // The answer is laid ready before the click, since the click does not return until the
        // question has been answered.
        c.yes ? answerYes() : answerNo();
        if (qstrcmp(c.how, "menu") == 0)
            w.mainMenu()->click(QStringLiteral("Keluar1"));
        else
            w.mainMenu()->launcherButton(6, 0)->click();
        ASSERT_EQ(messages().size(), 1);
        EXPECT_EQ(messages()[0].kind, ui::MessageKind::Confirmation);
        EXPECT_EQ(messages()[0].text, u"Yakin keluar dari program ..?");
        // A "no" must leave the window as it was. The same question has to come from the menu item
        // and from the launcher button, so neither way out skips it.
        EXPECT_EQ(w.isVisible(), !c.yes);
        main.reset();
    }
}

// --- connection ----------------------------------------------------------------------

TEST_F(UtamaTest, ConnectionDownIsReportedOnceAndStartUpGoesOn)
{
    writeSettings();
    // Port 1 on this machine refuses at once.
    TFUtama &w = start({}, secrets(1), false);

    EXPECT_EQ(w.windowTitle(), u"Velmora");
    EXPECT_EQ(panel(0), u"~ Not Connected :( ~");
    const QList<ShownMessage> warnings = messagesOf(ui::MessageKind::Warning);
    // Several database steps fail in this start-up, yet the warning about the lost connection is
    // wanted once. The library's own errors are counted apart, by their kind, and may be more than
    // one.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings[0].text, u"Koneksi ke Database terputus ! Hubungi Administrator.");
    // The data module's creation, QPecahGudang and QCabang each show the
    // library's error.
    EXPECT_FALSE(messagesOf(ui::MessageKind::Error).isEmpty());
    for (const ShownMessage &m : messagesOf(ui::MessageKind::Error))
        EXPECT_FALSE(m.text.isEmpty());
    // The login entry stays on offer, so the user can try again once the server is back.
    EXPECT_TRUE(w.mainMenu()->isShown(QStringLiteral("LogIn1")));

    // Its own message box gives the window its activation back: the same
    // outage is not reported again.
    clearMessages();
    // Showing another window and then this one again makes it active a second time, which is when
    // the connection is looked at.
    QWidget other;
    showWindow(&other);
    showWindow(&w);
    EXPECT_TRUE(messages().isEmpty()) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(panel(0), u"~ Not Connected :( ~");
}

// --- timers, status bar and notifications ------------------------------------------

const QString kUserKey = QStringLiteral("KunciUtama7");
// Differs from the user key on purpose: a window that took one for the other could not decrypt the
// stored password, and its test would fail.
const QString kApprovalKey = u"kuncisetuju"_s;

// The main window's polls and popups, with users of several levels.
class UtamaTimersTest : public UtamaTest {
protected:
    void SetUp() override
    {
        UtamaTest::SetUp();
        db::Connection &c = branchDatabase(QStringLiteral("utama"));
        // Every test starts from the same six accounts. The passwords are encrypted with the key
        // that startWithKey() later hands to the window; without that match no login succeeds. Two
        // accounts share level 05, so that rules tied to a user and rules tied to a level can be
        // told apart.
        db::Query users(c, QStringLiteral(
                               "DELETE FROM tuser; "
                               "INSERT INTO tuser (Userid, UserName, Password, HakAkses, SuperUser, Area, IpLogin) VALUES "
                               "('adm01', 'Admin', AES_ENCRYPT('pw', :k), '01', 'N', '', '*'), "
                               "('gud03', 'Gudang', AES_ENCRYPT('pw', :k), '03', 'N', '', '*'), "
                               "('kas05', 'Kasir', AES_ENCRYPT('pw', :k), '05', 'N', '', '*'), "
                               "('tirvas', 'Tirvas', AES_ENCRYPT('pw', :k), '05', 'N', '', '*'), "
                               "('otpjual', 'OTP Jual', AES_ENCRYPT('K9X2QA', :k), '99', 'N', '', '*'), "
                               "('otpbeli', 'OTP Beli', AES_ENCRYPT('Z7W', :k), '99', 'N', '', '*')"));
        users.bind(QStringLiteral("k"), kUserKey);
        users.exec();
        writeSettings(QStringLiteral("LapStockMinim=N\n"));
    }

    TFUtama &startWithKey(QStringList arguments = {})
    {
        // Starts from the usual secrets and adds both keys. A window made by plain start() lacks
        // them, so tests that log in, approve or read one-time passwords have to come through
        // here.
        app::Secrets s = secrets();
        s.UserPasswordKey = kUserKey;
        s.ApprovalPasswordKey = kApprovalKey;
        TFUtama &w = start(arguments, s, false);
        // A real popup would wait for the user, so the hook takes its place. It notes which menu
        // was asked for and whether that menu's poll was running at that moment, then triggers the
        // entry numbered by choose. It is installed after the window has been shown, so it does
        // not cover popups of the start-up itself.
        w.showPopup = [this](QMenu &menu, const QPoint &) {
            popups << menu.objectName();
            const QString name = menu.objectName();
            // Each menu is paired with its own timer; a name that is neither of the two tested
            // here is taken for the approval menu.
            popupTimerRan << (name == u"pmMutasi"    ? main->tmrMutasi
                              : name == u"pmAntrian" ? main->tmrAntrian
                                                     : main->tmrApproval)
                                 ->isActive();
            // Nothing is picked while choose is negative. Otherwise the entry must exist, because
            // QList::at() requires an index in range.
            if (choose >= 0)
                menu.actions().at(choose)->trigger();
        };
        return w;
    }

    void logIn(const QString &user)
    {
        // The handler is queued before the menu click, since the login dialog holds up the click
        // until it closes. The password typed fits the four ordinary accounts; the two one-time
        // accounts have others and cannot log in through this helper.
        answerDialog([this, user](QDialog &) {
            type(QStringLiteral("dbNama"), user);
            type(QStringLiteral("dbPassword"), QStringLiteral("pw"));
            click(QStringLiteral("XPButton1"));
            return QDialog::Rejected;
        });
        main->mainMenu()->click(QStringLiteral("LogIn1"));
        settle();
    }

    // A click on a panel of the status bar, as the mouse gives it.
    void clickPanel(int index)
    {
        QLabel *panel = main->statusPanel(index);
        QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, panel->rect().center());
    }

    // Which polls run: approval, transfer, journal count.
    std::tuple<bool, bool, bool> polls() const
    {
        return {main->tmrApproval->isActive(), main->tmrMutasi->isActive(), main->tmrValidasiJurnal->isActive()};
    }

    QStringList popups;
    // Runs parallel to popups: entry i of both lists belongs to the same popup, so a test that
    // clears one has to clear the other if it reads both.
    QList<bool> popupTimerRan;
    int choose = -1;
};

// On a slow link a login costs its round trips: from the Login button to
// the main window ready for the user (rights applied, the polls' first
// reads done), the program waits for the server a few times.
TEST_F(UtamaTimersTest, ALoginWaitsForTheServerAFewTimes)
{
    // A branch's journal accounts, which the login checks in the chart.
    branchDatabase(u"utama"_s).exec(
        u"DELETE FROM tm_setupall WHERE Groups = 'AutoJurnal';"
        u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('AutoJurnal', 'Hpp', '511'),"
        u" ('AutoJurnal', 'Kas', '111'), ('AutoJurnal', 'PendapatanDiskon', '412'), ('AutoJurnal', 'PersediaanBarang', '114'),"
        u" ('AutoJurnal', 'PendapatanPenjualan', '411'), ('AutoJurnal', 'PendapatanLain', '421'),"
        u" ('AutoJurnal', 'BebanBarangRusak', '512'), ('AutoJurnal', 'MasterSupplier', '211'),"
        u" ('AutoJurnal', 'MasterCustomer', '112')"_s);
    TFUtama &w = startWithKey();
    std::uint64_t trips = 0;
    QStringList shared;
    // The window has two connections, so one recording is nested in the other and the login runs
    // inside both. Should the limit be passed, the failure message can then list the statements of
    // either connection.
    const QStringList branchSent = testsupport::statementsSent(w.dataModule()->dbMydac, [&] {
        shared = testsupport::statementsSent(w.dataModule()->dbServer, [&] {
            // The counter covers the whole process and is not reset, so only the difference
            // belongs to the login. It also counts round trips of other connections, which is why
            // nothing else may happen between the two readings.
            const auto before = db::Connection::processRoundTrips();
            logIn(u"adm01"_s);
            trips = db::Connection::processRoundTrips() - before;
        });
    });
    ASSERT_TRUE(w.LoginSukses);
    // An upper limit and not an exact number: a login may become cheaper without touching this
    // test, but a new query for each right or each account would break it.
    EXPECT_LE(trips, 10u) << (branchSent + shared).join(u"\n"_s).toStdString();
    main.reset();
}

// The program paints its window before it connects: the database work is
// handed over at the first paint and runs when the hook says so; a login
// asked for before then runs it at once, and the work does not run twice.
TEST_F(UtamaTimersTest, TheDatabaseWorkCanWaitForTheFirstPaintAndALoginRunsItAtOnce)
{
    for (const bool runFirst : {true, false}) {
        SCOPED_TRACE(runFirst ? "work run, then login" : "login first");
        std::vector<std::function<void()>> handed;
        QList<bool> paintedBefore;
        // Notes at the moment of handing over whether the data module was still missing. The one
        // value true in the list says both that the hook ran once and that nothing had connected
        // before it.
        afterFirstPaint = [&](std::function<void()> work) {
            paintedBefore << (main->dataModule() == nullptr);
            handed.push_back(std::move(work));
        };
        TFUtama &w = startWithKey();
        ASSERT_EQ(handed.size(), 1u);
        EXPECT_EQ(paintedBefore, QList<bool>{true});
        EXPECT_EQ(w.dataModule(), nullptr);
        EXPECT_EQ(w.windowTitle(), u"Velmora");
        if (runFirst) {
            handed.front()();
            ASSERT_NE(w.dataModule(), nullptr);
            // The window was already active: the connection shows at once.
            EXPECT_TRUE(panel(0).startsWith(u"~ Connected :: "_s)) << panel(0).toStdString();
            EXPECT_EQ(w.windowTitle(), u"PT QDZ - DAWELU"_s);
        }
        logIn(u"adm01"_s);
        EXPECT_TRUE(w.LoginSukses);
        app::TDmodul *module = w.dataModule();
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(app::Dmodul, module);
        // Runs the same work again after the login. In the second pass the login has already done
        // it at once, and in the first it ran earlier, so either way this call must change
        // nothing: a new data module would leave the global and the forms on the old one.
        handed.front()();
        EXPECT_EQ(w.dataModule(), module);
        EXPECT_EQ(w.windowTitle(), u"PT QDZ - DAWELU"_s);
        main.reset();
    }
    // The hook refers to lists that are local to the loop, so it must not stay in the fixture
    // after they are gone.
    afterFirstPaint = nullptr;
}

TEST_F(UtamaTimersTest, PollsFollowTheLevelAndTheNotificationSwitch)
{
    struct Case {
        const char *user;
        bool notifOffBeforeLogin;
        bool approval;
        bool transfer;
    };
    // The last user but one has the same level as the cashier, 05, and still gets the approval
    // poll, so that poll depends on the user as well as on the level. The transfer poll is
    // expected for levels 01 and 03 here.
    const Case cases[] = {
        {"adm01", false, true, true},
        {"gud03", false, false, true},
        {"kas05", false, false, false},
        {"tirvas", false, true, false},
        {"adm01", true, true, true}, // the switch keeps them off until it is clicked on
    };
    using Polls = std::tuple<bool, bool, bool>;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.user) + (c.notifOffBeforeLogin ? ", notifications off" : ""));
        TFUtama &w = startWithKey();
        popups.clear();
        popupTimerRan.clear();
        // From the start: keep-alive, journal count and approval poll.
        EXPECT_TRUE(w.Timer1->isActive());
        // Before a login the approval poll and the journal count already tick, while the transfer
        // poll waits until the user's level is known.
        EXPECT_EQ(polls(), Polls(true, false, true));
        // Milliseconds: ten, fifteen and five seconds, and one hour for the journal count. The
        // other tests call the tick functions themselves and do not wait for the timers.
        EXPECT_EQ(w.Timer1->interval(), 10000);
        EXPECT_EQ(w.tmrMutasi->interval(), 15000);
        EXPECT_EQ(w.tmrApproval->interval(), 5000);
        EXPECT_EQ(w.tmrValidasiJurnal->interval(), 3600000);
        if (c.notifOffBeforeLogin) {
            clickPanel(8);
            EXPECT_EQ(panel(8), u"Notif OFF");
        }

        logIn(QString::fromUtf8(c.user));
        ASSERT_TRUE(w.LoginSukses);
        // The journal count ran at once, and shows even when nothing waits.
        EXPECT_EQ(panel(5), u"0");
        EXPECT_TRUE(w.stbMainDrawPanel(5).showsText);
        if (c.notifOffBeforeLogin) {
            // The login must not start polls over the user's choice: they stay off although the
            // level would allow them, and the click below starts them.
            EXPECT_EQ(polls(), Polls(false, false, false));
            clickPanel(8);
        }
        EXPECT_EQ(polls(), Polls(c.approval, c.transfer, true));
        EXPECT_TRUE(w.Timer1->isActive());

        clickPanel(8);
        EXPECT_EQ(panel(8), u"Notif OFF");
        // The switch stops the three polls and leaves the keep-alive running, since a quiet status
        // bar must not cost the database session.
        EXPECT_EQ(polls(), Polls(false, false, false));
        EXPECT_TRUE(w.Timer1->isActive());

        // A popup runs with its poll stopped, and starts the poll afterwards
        // whatever the switch says, for a level that has the poll.
        clickPanel(6);
        EXPECT_EQ(polls(), Polls(false, c.transfer, false));
        clickPanel(2);
        EXPECT_EQ(polls(), Polls(c.approval, c.transfer, false));
        EXPECT_EQ(popups, (QStringList{u"pmMutasi"_s, u"pm1"_s}));
        // Two entries, both false: neither poll was running while its own popup was open, so the
        // menu could not be rebuilt under the user's hand.
        EXPECT_EQ(popupTimerRan, (QList<bool>{false, false}));
        EXPECT_EQ(panel(8), u"Notif OFF");

        // Panel 7: the stock queue's set-aside rows, their poll stopped
        // meanwhile; the switch keeps it off afterwards.
        clickPanel(7);
        EXPECT_EQ(popups, (QStringList{u"pmMutasi"_s, u"pm1"_s, u"pmAntrian"_s}));
        EXPECT_EQ(popupTimerRan.value(2), false);
        EXPECT_FALSE(w.tmrAntrian->isActive());
        EXPECT_EQ(panel(8), u"Notif OFF");

        clickPanel(8);
        EXPECT_EQ(panel(8), u"Notif ON");
        // Switching on again starts what the level allows, not what happened to run before. The
        // journal count returns here for every user, as no popup restarts it.
        EXPECT_EQ(polls(), Polls(c.approval, c.transfer, true));
        main.reset();
    }
}

TEST_F(UtamaTimersTest, ClickZonesAreThePanelsWhereverTheWindowIs)
{
    TFUtama &w = startWithKey();
    w.resize(1600, 800); // every panel at its full width
    // Two window positions, because the panel under the mouse must be worked out inside the status
    // bar; a rule based on screen coordinates would pass at one position and fail at the other.
    for (const QPoint &at : {QPoint(0, 0), QPoint(700, 300)}) {
        SCOPED_TRACE(at.x());
        w.move(at);
        settle();
        for (int i = 0; i < 9; ++i) {
            const QLabel *p = w.statusPanel(i);
            const int left = p->mapTo(w.stbMain, QPoint(0, 0)).x();
            EXPECT_EQ(w.stbMainPanelAt(left), i) << left;
            // The last pixel of a panel is its left edge plus width less one; one further would
            // already lie outside it. Testing both ends catches a zone that is shifted by a single
            // pixel.
            EXPECT_EQ(w.stbMainPanelAt(left + p->width() - 1), i);
        }
        EXPECT_EQ(w.stbMainPanelAt(0), 0);
        popups.clear();
        clickPanel(5);
        clickPanel(0);
        // Neighbouring panels share a popup: 5 opens the transfer menu just as 6 does, and 0 opens
        // the approval menu just as 2 does.
        EXPECT_EQ(popups, (QStringList{u"pmMutasi"_s, u"pm1"_s}));
        clickPanel(8);
        EXPECT_EQ(panel(8), u"Notif OFF");
        // Switched back on, so the second window position starts from the same state as the first.
        clickPanel(8);
        EXPECT_EQ(panel(8), u"Notif ON");
    }
}

// A branch whose NamaCabang names no row of the branch table is its
// database's row there, as the transfer forms take it: the poll lists the
// transfers waiting for that row.
TEST_F(UtamaTimersTest, TransferPollNamesThisBranchAsTheTransferFormsDo)
{
    db::Connection &c = branchDatabase(QStringLiteral("utama"));
    const QString shared = testsupport::sharedDatabase();
    // The lines are deleted as well as the headers, so the poll sees nothing but the one transfer
    // inserted here. The row under the window's own branch name is removed too, which leaves the
    // lookup by database name as the way to find the branch.
    c.exec(QStringLiteral(
               "DELETE FROM `%1`.tr_mutasicabang_d; DELETE FROM `%1`.tr_mutasicabang_m;"
               "DELETE FROM `%1`.tm_cabang WHERE Cabang IN ('QDZ', 'Wistenoro');"
               "INSERT INTO `%1`.tm_cabang (Cabang, DatabaseName) VALUES ('Wistenoro', DATABASE());"
               "INSERT INTO `%1`.tr_mutasicabang_m (NoMutasi, TglKirim, TglTerima, CabangAsal, CabangTujuan) VALUES "
               "('250000011', '2025-05-05', NULL, 'Orvado', 'Wistenoro');"
               "INSERT INTO `%1`.tr_mutasicabang_d (NoMutasi, NoItem, Pengirim, Penerima, ParafPengirim, "
               "ParafPenerima, Approved) VALUES ('250000011', 1, 'Orvado', 'Wistenoro', 'Ya', 'Tidak', 'Tidak')")
               .arg(shared));

    TFUtama &w = startWithKey();
    ASSERT_EQ(w.NamaCabang, u"QDZ");
    // Sets the two flags a login would set and calls the tick directly, which spares the dialog
    // and the fifteen seconds of waiting.
    w.LoginSukses = true;
    w.TransferPollOn = true;
    w.tmrMutasiTimer();
    QStringList captions;
    for (QAction *a : w.pmMutasi->actions())
        captions << a->text();
    // The captions are already copied out, so the row can go before they are compared. It names
    // this database as a branch and would otherwise stay in the shared table for later tests.
    c.exec(QStringLiteral("DELETE FROM `%1`.tm_cabang WHERE Cabang = 'Wistenoro'").arg(shared));
    EXPECT_EQ(captions, (QStringList{u"250000011 - 05 Mei 2025 : Orvado -> Wistenoro"_s}));
}

// An MDI child standing in for the transfer forms: it reads its mode when
// it opens.
class TfMutasiContoh : public ui::MdiForm {
public:
    // All three values are read while the form is built, so the window has to set the transfer
    // number and the mode before it opens the form; values set afterwards would be missed here.
    TfMutasiContoh()
    {
        number = app::FUtama->NoMutasiCabang;
        kirim = app::FUtama->StatusMutasiKirim;
        terima = app::FUtama->StatusMutasiTerima;
    }
    QString number;
    QString kirim;
    QString terima;
};
// Two classes without content of their own, registered under the names of the sending and the
// receiving form. They differ in type alone, which lets a dynamic_cast tell which of the two was
// opened.
class TfMutasiKirimContoh : public TfMutasiContoh {};
class TfMutasiTerimaContoh : public TfMutasiContoh {};

TEST_F(UtamaTimersTest, TransferPopupListsTheTransfersWaitingForThisBranch)
{
    db::Connection &c = branchDatabase(QStringLiteral("utama"));
    const QString shared = testsupport::sharedDatabase();
    c.exec(QStringLiteral(
               "DELETE FROM `%1`.tr_mutasicabang_d; DELETE FROM `%1`.tr_mutasicabang_m;"
               // the branch table names this branch as its NamaCabang does
               "DELETE FROM `%1`.tm_cabang WHERE Cabang = 'QDZ'; INSERT INTO `%1`.tm_cabang (Cabang) VALUES ('QDZ');"
               "INSERT INTO `%1`.tr_mutasicabang_m (NoMutasi, TglKirim, TglTerima, CabangAsal, CabangTujuan) VALUES "
               "('250000001', '2025-05-05', NULL, 'QDZ', 'Orvado'),"
               "('250000002', '2025-08-17', NULL, 'Orvado', 'QDZ'),"
               "('250000003', '2025-03-01', '2025-03-04', 'QDZ', 'QDZ'),"
               "('250000004', '2025-01-02', NULL, 'QDZ', 'Orvado'),"
               "('250000005', '2025-01-03', NULL, 'QDZ', 'Orvado'),"
               "('250000006', '2025-01-04', NULL, 'Orvado', 'QDZ'),"
               "('250000007', '2025-01-05', NULL, 'Orvado', 'Larvo');"
               "INSERT INTO `%1`.tr_mutasicabang_d (NoMutasi, NoItem, Pengirim, Penerima, ParafPengirim, "
               "ParafPenerima, Approved) VALUES "
               // three lines waiting for the sender's initials: one item
               "('250000001', 1, 'QDZ', 'Orvado', 'Tidak', 'Tidak', 'Tidak'),"
               "('250000001', 2, 'QDZ', 'Orvado', 'Tidak', 'Ya', 'Tidak'),"
               "('250000001', 3, 'QDZ', 'Orvado', 'Tidak', 'Tidak', 'Tidak'),"
               // to be received, no date received yet: the date sent
               "('250000002', 1, 'Orvado', 'QDZ', 'Ya', 'Tidak', 'Tidak'),"
               // to itself: both sides wait
               "('250000003', 1, 'QDZ', 'QDZ', 'Tidak', 'Tidak', 'Tidak'),"
               // approved, initialled by this branch as sender or receiver, or not ours
               "('250000004', 1, 'QDZ', 'Orvado', 'Ya', 'Ya', 'Ya'),"
               "('250000005', 1, 'QDZ', 'Orvado', 'Ya', 'Tidak', 'Tidak'),"
               "('250000006', 1, 'Orvado', 'QDZ', 'Tidak', 'Ya', 'Tidak'),"
               "('250000007', 1, 'Orvado', 'Larvo', 'Tidak', 'Tidak', 'Tidak')")
               .arg(shared));

    TFUtama &w = startWithKey();
    ASSERT_EQ(w.NamaCabang, u"QDZ");
    w.LoginSukses = true;
    w.TransferPollOn = true;
    w.tmrMutasiTimer();

    QStringList captions;
    for (QAction *a : w.pmMutasi->actions())
        captions << a->text();
    // The list holds one entry for each transfer and role, not for each line. The transfer from
    // this branch to itself appears twice: as sender with the date sent, 01 Mar, and as receiver
    // with the date received, 04 Mar. The second entry has no date received and falls back on the
    // date sent.
    EXPECT_EQ(captions, (QStringList{u"250000001 - 05 Mei 2025 : QDZ -> Orvado"_s,
                                     u"250000002 - 17 Agu 2025 : Orvado -> QDZ"_s,
                                     u"250000003 - 01 Mar 2025 : QDZ -> QDZ"_s,
                                     u"250000003 - 04 Mar 2025 : QDZ -> QDZ"_s}));
    EXPECT_EQ(panel(6), u"4");
    const TFUtama::PanelLook look = w.stbMainDrawPanel(6);
    EXPECT_TRUE(look.showsText);
    EXPECT_EQ(look.background, QColor(0xFF, 0x80, 0x40));
    // Reads a pixel of the painted panel, so the colour is checked on screen and not just in what
    // the window intends to draw. It is taken near the left edge at half height.
    EXPECT_EQ(w.statusPanel(6)->grab().toImage().pixelColor(3, w.statusPanel(6)->height() / 2), look.background);
    EXPECT_TRUE(w.tmrMutasi->isActive());

    // Choosing an item opens its form on the transfer, once the form is built.
    struct Choice {
        int item;
        bool registered;
        bool loggedIn;
        const char *opens; // null: nothing
        const char *number;
    };
    // Items are positions in the popup, so 2 and 3 are the sender's and the receiver's side of the
    // same transfer. In the first row no form is registered: the number is still set, but nothing
    // opens. In the last row the user is logged out and not even the number may change.
    const Choice choices[] = {
        {0, false, true, nullptr, "250000001"},
        {0, true, true, "kirim", "250000001"},
        {1, true, true, "terima", "250000002"},
        {3, true, true, "terima", "250000003"},
        {2, true, false, nullptr, ""}, // after a log-out the popup opens nothing
    };
    for (const Choice &ch : choices) {
        SCOPED_TRACE(ch.item);
        w.mdiArea()->closeAllSubWindows();
        settle();
        // Cleared before each choice, so that a value left by the one before cannot pass for a
        // result of this one.
        w.NoMutasiCabang.clear();
        w.StatusMutasiKirim.clear();
        w.StatusMutasiTerima.clear();
        if (ch.registered) {
            app::FormRegistry::addChild<TfMutasiKirimContoh>(u"TfMutasiCabangKirim"_s);
            app::FormRegistry::addChild<TfMutasiTerimaContoh>(u"TfMutasiCabangTerima"_s);
        }
        w.dataModule()->SudahLogin = ch.loggedIn;
        choose = ch.item;
        clickPanel(6);
        // Put back at once, because later popups of this window would otherwise pick an entry too,
        // and at() needs it to exist.
        choose = -1;
        app::FormRegistry::remove(u"TfMutasiCabangKirim"_s);
        app::FormRegistry::remove(u"TfMutasiCabangTerima"_s);

        EXPECT_EQ(w.NoMutasiCabang, QString::fromUtf8(ch.number));
        const QList<ui::MdiForm *> open = w.mdiArea()->forms();
        if (!ch.opens) {
            EXPECT_TRUE(open.isEmpty());
            continue;
        }
        ASSERT_EQ(open.size(), 1);
        auto *form = dynamic_cast<TfMutasiContoh *>(open.front());
        ASSERT_NE(form, nullptr);
        const bool kirim = qstrcmp(ch.opens, "kirim") == 0;
        EXPECT_EQ(dynamic_cast<TfMutasiKirimContoh *>(form) != nullptr, kirim);
        EXPECT_EQ(form->number, QString::fromUtf8(ch.number));
        // Exactly one of the two modes may be set to "Edit", so the form opened for sending does
        // not carry a mode meant for receiving, and the other way round.
        EXPECT_EQ(form->kirim, kirim ? u"Edit"_s : QString());
        EXPECT_EQ(form->terima, kirim ? QString() : u"Edit"_s);
        EXPECT_TRUE(w.tmrMutasi->isActive());
    }

    // A branch that no line names: an empty popup, "0" drawn blank.
    w.NamaCabang = QStringLiteral("Tak Ada");
    w.tmrMutasiTimer();
    EXPECT_TRUE(w.pmMutasi->actions().isEmpty());
    EXPECT_EQ(panel(6), u"0");
    // The text of the panel is "0" but it is not drawn. The journal panel differs: after a login
    // it shows its 0.
    EXPECT_FALSE(w.stbMainDrawPanel(6).showsText);

    // A poll that fails keeps the last texts.
    c.exec(QStringLiteral("RENAME TABLE `%1`.tr_mutasicabang_d TO `%1`.tr_mutasicabang_d_x").arg(shared));
    w.NamaCabang = QStringLiteral("QDZ");
    w.tmrMutasiTimer();
    // The table gets its name back directly after the failed poll and before any check, since the
    // tests that follow need it.
    c.exec(QStringLiteral("RENAME TABLE `%1`.tr_mutasicabang_d_x TO `%1`.tr_mutasicabang_d").arg(shared));
    // The branch is the one with four waiting transfers again, so a poll that worked would say 4.
    // The "0" therefore comes from the poll before the failure. No message is shown either, as a
    // poll repeats every fifteen seconds and would repeat its error with it.
    EXPECT_EQ(panel(6), u"0");
    EXPECT_TRUE(messages().isEmpty()) << messageTexts().join('\n').toStdString();
    EXPECT_TRUE(w.tmrMutasi->isActive());
}

// An MDI child standing in for the list of the stock queue's set-aside rows.
class TfAntrianContoh : public ui::MdiForm {};

// A transfer to this branch locked by a program that did not check its
// price is set aside by the branch's queue run. Panel 7 counts it for the
// users whose rights show the list of such rows (those of the receiving
// form), its popup names it with the server's message and opens the list;
// once the transfer is taken back at the source, the next poll finds none.
TEST_F(UtamaTimersTest, SetAsideStockRowsShowInPanel7ForWhoMaySeeTheirList)
{
    db::Connection &c = branchDatabase(QStringLiteral("utama"));
    const QString shared = testsupport::sharedDatabase();
    // INSERT IGNORE leaves an existing right as it is, and the row added here carries its own mark
    // in ket_level, so the cleanup removes just that one. The transfer is locked by a plain
    // UPDATE; its price of 1e15 is what the queue run turns down. Stale article and branch rows of
    // an earlier run are deleted first.
    c.exec(QStringLiteral(
               "INSERT IGNORE INTO tuserlevel (userlevel_id, menu, ket_level, status) SELECT '01', menu_id,"
               " 'UjiAntrian', '1' FROM tmenu WHERE menu = 'mutasicabangterima1';"
               "DELETE FROM tm_barang WHERE KodeBrg = 'ANT1';"
               "INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, HargaAvg) VALUES ('ANT1', 'Seng', 'LBR', 0);"
               "DELETE FROM `%1`.tm_cabang WHERE Cabang = 'QDZ-ANT';"
               "INSERT INTO `%1`.tm_cabang (Cabang, DatabaseName) VALUES ('QDZ-ANT', DATABASE());"
               "INSERT INTO `%1`.tr_mutasicabang_m (NoMutasi, TglKirim, TglTerima, CabangAsal, CabangTujuan,"
               " StatusMutasi) VALUES ('259900071', '2025-05-05', '2025-05-06', 'Orvado', 'QDZ-ANT', 'Sudah Terima');"
               "INSERT INTO `%1`.tr_mutasicabang_d (NoMutasi, NoItem, KodeBrg, Jml, Konv, Harga, Pengirim, Penerima,"
               " ParafPengirim, ParafPenerima) VALUES ('259900071', 1, 'ANT1', 1, 1, 1e15, 'Orvado', 'QDZ-ANT', 'Ya', 'Ya');"
               "UPDATE `%1`.tr_mutasicabang_m SET StatusMutasi = 'Terkunci' WHERE NoMutasi = '259900071'")
               .arg(shared));
    // Counts the rows of this database that are neither processed nor set aside, so 0 means the
    // queue has made up its mind about each of them.
    const QString waiting = QStringLiteral("SELECT COUNT(*) FROM `%1`.tb_antrian_stock WHERE DatabaseName = DATABASE()"
                                           " AND TglProses IS NULL AND TglTunda IS NULL").arg(shared);
    // Calls the queue run, then waits until nothing is pending, for at most 300 steps of 100 ms,
    // which is 30 seconds. Running out of time does not fail here; it shows in the panel checks
    // that follow.
    auto applyQueue = [&] {
        c.exec(u"CALL TerapkanAntrianStock()"_s);
        for (int i = 0; i < 300 && testsupport::scalar(c, waiting) != u"0"; ++i)
            QThread::msleep(100);
    };
    applyQueue();
    app::FormRegistry::addChild<TfAntrianContoh>(u"TfAntrianStockTertunda"_s);

    struct Case {
        const char *user;
        bool sees;
    };
    // The order matters: the user who may see the list comes second, because that case takes the
    // transfer back at the end and leaves nothing set aside for another one.
    const Case cases[] = {{"gud03", false}, {"adm01", true}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.user);
        TFUtama &w = startWithKey();
        app::attachAntrianStockInbox(w);
        logIn(QString::fromUtf8(k.user));
        ASSERT_TRUE(w.LoginSukses);
        // The login polled at once, and the poll goes on.
        EXPECT_EQ(panel(7), k.sees ? u"1"_s : QString());
        const TFUtama::PanelLook look = w.stbMainDrawPanel(7);
        EXPECT_EQ(look.showsText, k.sees);
        if (k.sees) {
            EXPECT_EQ(look.background, QColor(Qt::darkRed));
        }
        EXPECT_TRUE(w.tmrAntrian->isActive());
        EXPECT_EQ(w.tmrAntrian->interval(), 15000);

        popups.clear();
        QStringList listed;
        // Replaces the hook of startWithKey(), whose fixed index would need an entry to be there.
        // This one copies the captions and triggers the first entry only if the menu has one,
        // since the user without the right gets an empty popup.
        w.showPopup = [&](QMenu &menu, const QPoint &) {
            popups << menu.objectName();
            for (QAction *a : menu.actions())
                listed << a->text();
            if (!menu.actions().isEmpty())
                menu.actions().front()->trigger();
        };
        clickPanel(7);
        EXPECT_EQ(popups, QStringList{u"pmAntrian"_s});
        const QStringList expected{u"MC-259900071 : Jumlah atau Nilai Barang ANT1 Melebihi Batas, Transaksi Tidak Dapat"
                                   u" Disimpan ..!"_s};
        EXPECT_EQ(listed, k.sees ? expected : QStringList());
        const QList<ui::MdiForm *> open = w.mdiArea()->forms();
        EXPECT_EQ(open.size(), k.sees ? 1 : 0);
        if (k.sees) {
            EXPECT_NE(dynamic_cast<TfAntrianContoh *>(open.value(0)), nullptr);
        }
        EXPECT_TRUE(w.tmrAntrian->isActive());

        if (k.sees) {
            // Taken back at the source: queued again, applied, and the row set aside is done with.
            c.exec(QStringLiteral("DELETE FROM `%1`.tr_mutasicabang_m WHERE NoMutasi = '259900071'").arg(shared));
            applyQueue();
            w.tmrAntrianTimer();
            // Now the panel holds "0", while the user without the right has no text at all. An
            // empty text means "not for this user", a zero means "nothing waiting", and neither is
            // drawn.
            EXPECT_EQ(panel(7), u"0");
            EXPECT_FALSE(w.stbMainDrawPanel(7).showsText);
        }
        main.reset();
    }
    app::FormRegistry::remove(u"TfAntrianStockTertunda"_s);
    // Removes the right by its mark and the rest by the numbers used in this test, so rows of
    // other tests in the shared database stay.
    c.exec(QStringLiteral("DELETE FROM tuserlevel WHERE ket_level = 'UjiAntrian';"
                          "DELETE FROM `%1`.tr_mutasicabang_d WHERE NoMutasi = '259900071';"
                          "DELETE FROM `%1`.tm_cabang WHERE Cabang = 'QDZ-ANT'")
               .arg(shared));
}

TEST_F(UtamaTimersTest, JournalCountTakesTheUnvalidatedJournalsOfThisYear)
{
    db::Connection &c = branchDatabase(QStringLiteral("utama"));
    // Counted are journals whose Tanggal is the zero date and whose Tgl_validasi lies in the
    // current year. A1 and A2 sit on the first and the last day of 2025; A3 and A5 fall one day
    // outside on either side, and A4 has a real Tanggal. That makes 2.
    c.exec(QStringLiteral(
        "DELETE FROM tjurnal_m;"
        "INSERT INTO tjurnal_m (Jns_jurnal, No_bukti, Tanggal, Tgl_validasi) VALUES "
        "('JK', 'A1', '0000-00-00', '2025-01-01'), ('JK', 'A2', '0000-00-00', '2025-12-31'),"
        "('JK', 'A3', '0000-00-00', '2024-12-31'), ('JK', 'A4', '2025-02-01', '2025-02-01'),"
        "('JK', 'A5', '0000-00-00', '2026-01-01')"));
    // The day is fixed before the window starts, since the year decides which journals count and
    // the rows above are written for 2025.
    setToday(QDate(2025, 6, 15));
    TFUtama &w = startWithKey();
    EXPECT_FALSE(w.stbMainDrawPanel(5).showsText); // nobody logged in
    w.LoginSukses = true;
    w.tmrValidasiJurnalTimer();
    EXPECT_EQ(panel(5), u"2");
    const TFUtama::PanelLook look = w.stbMainDrawPanel(5);
    EXPECT_TRUE(look.showsText);
    EXPECT_EQ(look.background, QColor(0x00, 0x80, 0xC0));
    // Emptied again, because tests that log in expect the journal count to be 0.
    c.exec(QStringLiteral("DELETE FROM tjurnal_m"));
}

TEST_F(UtamaTimersTest, ApprovalPollRunsThroughItsHookAndColoursPanel4ForItsLevels)
{
    TFUtama &w = startWithKey();
    int polled = 0;
    bool pending = false;
    // Checks from inside the poll that its timer stands still, so a slow poll cannot be entered a
    // second time by its own next tick. After the tick the timer must be running again.
    w.approvalPoll = [&] {
        ++polled;
        EXPECT_FALSE(w.tmrApproval->isActive());
    };
    w.approvalPending = [&] { return pending; };
    w.tmrApprovalTimer();
    EXPECT_EQ(polled, 1);
    EXPECT_TRUE(w.tmrApproval->isActive());

    struct Case {
        bool loggedIn;
        const char *level;
        const char *superUser;
        bool pending;
        bool coloured;
    };
    // Colour needs three things together: a login, a pending request, and either level 01 or 16 or
    // the super user mark. The last three rows each lack one of them. A level outside the two
    // still counts when the super user mark is "Y".
    const Case cases[] = {
        {true, "01", "N", true, true},   {true, "16", "N", true, true},  {true, "05", "Y", true, true},
        {true, "03", "N", true, false},  {true, "01", "Y", false, false}, {false, "01", "Y", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.level) + c.superUser);
        w.LoginSukses = c.loggedIn;
        w.dataModule()->HakAkses = QString::fromUtf8(c.level);
        w.dataModule()->SuperUser = QString::fromUtf8(c.superUser);
        pending = c.pending;
        const TFUtama::PanelLook look = w.stbMainDrawPanel(4);
        EXPECT_EQ(look.showsText, c.coloured);
        if (c.coloured) {
            EXPECT_EQ(look.background, QColor(Qt::red));
        }
    }

    // With the notifications off, a tick does not start the poll again.
    clickPanel(8);
    w.tmrApprovalTimer();
    // The tick still polled once more, from 1 to 2, as it was called by hand. What the switch
    // prevents is the restart of the timer afterwards.
    EXPECT_EQ(polled, 2);
    EXPECT_FALSE(w.tmrApproval->isActive());
}

TEST_F(UtamaTimersTest, TheApprovalPanelOpensTodaysRequestsAndTheRightPasswordApprovesOne)
{
    db::Connection &requester = branchDatabase(QStringLiteral("utama"));
    // Both tables are emptied of earlier rows, so the counts and the single menu entry below can
    // come only from the two requests raised here.
    requester.exec(u"DELETE FROM tr_approval; DELETE FROM tm_setupall WHERE Groups = 'PasswordAdmin'"_s);
    db::Query password(requester, u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar)"
                                  " VALUES ('PasswordAdmin', 'JualGrosir', AES_ENCRYPT('sandi-jt', :k))"_s);
    password.bind(u"k"_s, kApprovalKey);
    password.exec();
    // Handed to every request raised below. It is declared before them and so outlives them.
    app::TArrayOfTApprovalTask tasks;
    auto raise = [&](const QString &customer) {
        app::TTransaction data;
        data.KodeCust = customer;
        data.NamaCust = u"Toko "_s + customer;
        auto r = std::make_unique<app::TApproval>(u"ap"_s + customer, requester, tasks, data,
                                                  app::TApprovalType::atJatuhTempo, app::TPrivilegeSet{},
                                                  u"kas05"_s, u"GDA"_s, u""_s);
        EXPECT_EQ(r->SendRequest(), app::TApproval::SendResult::Sent);
        r->StopChecking();
        return r;
    };
    auto yesterday = raise(u"C00"_s);
    // The UPDATE has no condition and moves every request a day back. It must therefore run before
    // today's request is raised, or both would be from yesterday and the panel would stay at 0.
    requester.exec(u"UPDATE tr_approval SET TglNaik = NOW() - INTERVAL 1 DAY"_s);
    auto today = raise(u"C01"_s);

    TFUtama &w = startWithKey();
    // Attached before the login, so that the approval hooks are in place for the polls a login
    // sets going.
    app::attachApprovalInbox(w);
    logIn(QStringLiteral("adm01"));
    ASSERT_TRUE(w.LoginSukses);
    w.tmrApprovalTimer();
    // Two requests are pending in the table, but the count is 1, because yesterday's no longer
    // belongs to the panel.
    EXPECT_EQ(panel(4), u"1");
    EXPECT_TRUE(w.stbMainDrawPanel(4).showsText);

    struct Case {
        const char *name;
        QString typed;
        QString row; // after the click
    };
    // The wrong password comes first and must leave the request pending, since the second case
    // needs the same one to approve.
    const Case cases[] = {
        {"wrong password", u"salah"_s, u"Pending"_s},
        {"right password", u"sandi-jt"_s, u"Approved|adm01|boleh"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        popups.clear();
        choose = 0;
        QStringList listed;
        // Takes the place of the fixture's hook to collect the captions as well; the list it fills
        // is local to one case, and each case installs its own.
        w.showPopup = [&](QMenu &menu, const QPoint &) {
            popups << menu.objectName();
            for (QAction *a : menu.actions())
                listed << a->text();
            menu.actions().at(choose)->trigger();
        };
        answerDialog([this, &c](QDialog &d) {
            EXPECT_EQ(d.windowTitle(), u"Password Buka Jatuh Tempo"_s);
            type(u"edPassword"_s, c.typed);
            type(u"edKeterangan"_s, u"boleh"_s);
            click(u"btnBuka"_s);
            // Returns the result the click gave the dialog, so a refused password is not turned
            // into an acceptance by this handler.
            return d.result();
        });
        // A confirmation is expected only after the right password. No answer is laid ready for
        // the wrong one, as it must not get that far.
        if (c.row.startsWith(u"Approved"))
            answerYes();
        clickPanel(2);
        EXPECT_EQ(popups, QStringList{u"pm1"_s});
        EXPECT_EQ(listed, QStringList{u"JT | C01  : Toko C01 kas05"_s});
        // CONCAT_WS leaves out NULL values. A request nobody approved has neither approver nor
        // remark, so it reads "Pending" without separators, while an approved one reads status,
        // user and remark.
        EXPECT_EQ(testsupport::scalar(requester, u"SELECT CONCAT_WS('|', ApprovalStatus, UserIDAdmin, KeteranganApprove)"
                                                 " FROM tr_approval WHERE UID = :u"_s,
                                      {{u"u"_s, today->GetUID()}}),
                  c.row);
        EXPECT_TRUE(w.tmrApproval->isActive());
    }
    EXPECT_EQ(testsupport::scalar(requester, u"SELECT ApprovalStatus FROM tr_approval WHERE UID = :u"_s,
                                  {{u"u"_s, yesterday->GetUID()}}),
              u"Pending"_s);
    w.tmrApprovalTimer();
    EXPECT_EQ(panel(4), u"0");
}

TEST_F(UtamaTimersTest, KeepAliveReopensALostSessionButNotInsideATransaction)
{
    db::Connection &killer = branchDatabase(QStringLiteral("utama"));
    TFUtama &w = startWithKey();
    app::TDmodul &dm = *w.dataModule();
    db::Connection &branch = dm.dbMydac;
    ASSERT_TRUE(branch.isConnected());
    // The second connection has not been opened at this point, and the first tick must not open
    // it: keep-alive revives lost sessions and does not make new ones.
    ASSERT_FALSE(dm.dbServer.isConnected());

    // The server gives every session its own id, so a different id after the tick proves that a
    // new session was opened and not that the old one survived the KILL.
    const auto first = branch.threadId();
    killer.exec(QStringLiteral("KILL %1").arg(first));
    w.Timer1Timer();
    EXPECT_TRUE(branch.isConnected());
    EXPECT_NE(branch.threadId(), first);
    EXPECT_FALSE(dm.dbServer.isConnected()); // never opened: left alone

    // Inside a transaction the session is not silently replaced: the
    // transaction's owner learns of the loss at its next statement.
    {
        // A session opened in silence here would lack the earlier statements of the transaction,
        // and the rest could be committed without them. So the tick must leave the connection
        // alone, and the next statement has to throw. The inner block ends the transaction before
        // the state is checked again.
        db::Transaction tx(branch);
        killer.exec(QStringLiteral("KILL %1").arg(branch.threadId()));
        w.Timer1Timer();
        EXPECT_TRUE(branch.inTransaction());
        EXPECT_THROW(branch.exec(QStringLiteral("SELECT 1")), db::Error);
    }
    EXPECT_FALSE(branch.inTransaction());
    EXPECT_TRUE(messages().isEmpty()) << messageTexts().join('\n').toStdString();

    // A session that cannot be opened again is reported once.
    db::ConnectionParams p = branch.params();
    // First connected with working parameters, then given port 1 while the session is still open.
    // New parameters count for the next connect only, so the KILL is what forces the attempt that
    // has to fail.
    dm.dbServer.setParams(p);
    dm.dbServer.connect();
    p.port = 1;
    dm.dbServer.setParams(p);
    killer.exec(QStringLiteral("KILL %1").arg(dm.dbServer.threadId()));
    w.Timer1Timer();
    // The second tick meets the same dead connection again. One error message for both ticks shows
    // that it is not reported anew every ten seconds.
    w.Timer1Timer();
    EXPECT_FALSE(dm.dbServer.isConnected());
    EXPECT_EQ(messagesOf(ui::MessageKind::Error).size(), 1);
    EXPECT_TRUE(branch.isConnected());
}

TEST_F(UtamaTimersTest, TheStatusBarFollowsTheLinkWhenItComesBack)
{
    db::Connection &killer = branchDatabase(QStringLiteral("utama"));
    TFUtama &w = startWithKey();
    db::Connection &branch = w.dataModule()->dbMydac;
    const QString connected = panel(0);
    ASSERT_TRUE(connected.startsWith(u"~ Connected ::"_s)) << connected.toStdString();

    // The server goes away: the next statement cannot reach it.
    const db::ConnectionParams reachable = branch.params();
    db::ConnectionParams away = reachable;
    away.port = 1;
    // The parameters change under a live session, which goes on until it is killed. The next
    // statement then tries to reconnect, reaches port 1 and throws, much as if the server had gone
    // away.
    branch.setParams(away);
    killer.exec(QStringLiteral("KILL %1").arg(branch.threadId()));
    EXPECT_THROW(branch.exec(QStringLiteral("SELECT 1")), db::Error);
    w.Timer1Timer();
    EXPECT_EQ(panel(0), u"~ Not Connected :( ~");

    // It is back, and a save's statement reached it: the bar says so at
    // the next tick, not only when the window is activated again.
    branch.setParams(reachable);
    // The statement itself reconnects, as the connection is outside a transaction. The status bar
    // does not know of it yet; that takes the tick below.
    branch.exec(QStringLiteral("SELECT 1"));
    clearMessages();
    w.Timer1Timer();
    EXPECT_EQ(panel(0), connected);
}

TEST_F(UtamaTimersTest, OneTimePasswordsAreShownWithTheirAccounts)
{
    TFUtama &w = startWithKey();
    w.OTPJual1Click();
    w.OTPBeli1Click();
    // The passwords are shown in clear, so they were decrypted with the user key of this window.
    // One message for each click, in the order of the clicks.
    EXPECT_EQ(plainMessages(), (QStringList{u"OTP Penjualan\n\nUsername\t: otpjual\nPassword\t: K9X2QA"_s,
                                            u"OTP Pembelian\n\nUsername\t: otpbeli\nPassword\t: Z7W"_s}));
}

TEST_F(UtamaTimersTest, RepairDatabaseAsksAndSparesItsOwnAndTheServersThreads)
{
    // Sessions of other clients, named by the process list below with the
    // idle times and kinds a real one would show.
    const db::ConnectionParams params = testsupport::paramsFor(database);
    struct Client {
        const char *user;
        const char *command;
        int time;
        bool ended;
    };
    // The limit is "more than 40 seconds": idle for 40 stays, idle for 41 is ended. The scheduler,
    // replication and binlog rows are far over it and must stay because of their kind. That leaves
    // two of the six to end, as the message below says.
    const Client clients[] = {
        {"kasir", "Sleep", 100, true},
        {"kasir", "Sleep", 40, false},
        {"event_scheduler", "Daemon", 5000, false},
        {"system user", "Slave_SQL", 5000, false},
        {"repl", "Binlog Dump", 5000, false},
        {"kasir", "Sleep", 41, true},
    };
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        TFUtama &w = startWithKey({QStringLiteral("-log")});
        // Real sessions, so that each id in the made-up process list can be killed and its fate
        // looked up on the server.
        std::vector<std::unique_ptr<db::Connection>> sessions;
        QStringList rows;
        for (const Client &c : clients) {
            sessions.push_back(std::make_unique<db::Connection>(params));
            sessions.back()->connect();
            rows << QStringLiteral("SELECT %1 AS Id, '%2' AS User, '%3' AS Command, %4 AS Time")
                        .arg(sessions.back()->threadId())
                        .arg(QString::fromUtf8(c.user), QString::fromUtf8(c.command))
                        .arg(c.time);
        }
        // This program's own session, idle as long as any.
        rows << QStringLiteral("SELECT %1, 'velmora', 'Sleep', 5000").arg(w.dataModule()->dbMydac.threadId());
        // Puts constant rows in place of the real process list, joined by UNION ALL, which takes
        // its column names from the first row. Idle times and kinds can so be chosen freely and
        // nobody has to wait forty seconds.
        w.QProcessList()->setSql(rows.join(QStringLiteral(" UNION ALL ")));
        clearMessages();

        yes ? answerYes() : answerNo();
        w.RepairDatabase1Click();

        ASSERT_FALSE(messages().isEmpty());
        EXPECT_EQ(messages()[0].kind, ui::MessageKind::Confirmation);
        EXPECT_EQ(messages()[0].text, u"Hentikan semua koneksi database yang diam lebih dari 40 detik ..?");
        EXPECT_EQ(plainMessages(), yes ? QStringList{u"2 thread(s) successfully terminated!"_s} : QStringList());
        // A session the server was told to end is gone or marked "Killed".
        db::Connection &look = branchDatabase(QStringLiteral("utama"));
        // Asked through the test's own branch session, which is not in the made-up list and
        // therefore cannot be ended by the repair.
        auto alive = [&look](quint64 id) {
            return testsupport::scalar(look, QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                                                            "WHERE ID = %1 AND COMMAND <> 'Killed'")
                                                 .arg(id)) == u"1";
        };
        // The server ends a killed session on its own time: one told to end
        // is given a moment to go.
        const auto gone = [&alive](quint64 id) {
            // At most 50 steps of 20 ms, one second in all. The last look decides, so a session
            // that outlives the wait counts as still alive.
            for (int i = 0; i < 50 && alive(id); ++i)
                QThread::msleep(20);
            return !alive(id);
        };
        for (size_t i = 0; i < sessions.size(); ++i) {
            const bool ended = yes && clients[i].ended;
            // Both branches answer "is it still there". For a session that should be gone the
            // server gets time to end it; for one that must stay the answer is taken at once. With
            // the answer "no" none is expected to go, whatever its idle time.
            EXPECT_EQ(ended ? !gone(sessions[i]->threadId()) : alive(sessions[i]->threadId()), !ended)
                << clients[i].user << " " << clients[i].time;
        }
        EXPECT_TRUE(alive(w.dataModule()->dbMydac.threadId()));
        main.reset();
    }
}

} // namespace

TEST_F(UtamaTimersTest, ImportRksAsksForTheDivisionColumnsOnlyOnABranchSplitIntoDivisions)
{
    db::Connection &c = branchDatabase(QStringLiteral("utama"));
    // Writes to every row of the branch table that names this database, so it needs no branch key.
    // Call it before the window starts.
    const auto setSplit = [&](const char *pecah) {
        c.exec(u"UPDATE `%1`.tm_cabang SET PecahDivisi = '%2' WHERE DatabaseName = DATABASE()"_s
                   .arg(testsupport::sharedDatabase(), QString::fromLatin1(pecah)));
    };
    struct Case {
        const char *PecahDivisi;
        const char *question;
    };
    const Case cases[] = {
        {"Ya", "Format file excel harus 4 kolom: kolom A (KodeCustomer), kolom B (SistemPembayaran), "
               "Kolom C (Hari RKS PT Utama), Kolom D (Hari RKS Divisi)\nLanjutkan?"},
        {"Tidak", "Format file excel harus: kolom A (KodeCustomer), kolom B (SistemPembayaran), kolom C (Hari RKS)"
                  "\nLanjutkan?"},
    };
    for (const Case &k : cases) {
        setSplit(k.PecahDivisi);
        TFUtama &w = startWithKey(); // the window reads the branch row as it activates
        clearMessages();
        // Declining ends the import at its question, so the test needs no file to import. The list
        // of messages must hold that question and nothing after it.
        answerNo();
        w.ImportRKSdanSistemBayar1Click();
        EXPECT_EQ(messageTexts(), QStringList{QString::fromLatin1(k.question)}) << k.PecahDivisi;
        main.reset();
        settle();
    }
    // Put back by hand, because SetUp writes the branch row only once per process and other tests
    // expect the branch to be split.
    setSplit("Ya");
}
