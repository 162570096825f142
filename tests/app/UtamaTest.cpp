#include "app/Branding.h"
#include "app/Dmodul.h"
#include "app/Menu.h"
#include "app/Utama.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include "support/FormTest.h"
#include "support/TestDatabase.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMdiSubWindow>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>
#include <set>

using app::TFUtama;
using testsupport::ShownMessage;

namespace {

const QString kHostedOne = QStringLiteral("hosted-one.invalid");

// An MDI child that reads its form mode when it starts, as document forms do.
class TFContoh : public ui::MdiForm {
public:
    TFContoh()
    {
        setObjectName(QStringLiteral("FContoh"));
        setWindowTitle(QStringLiteral("Contoh"));
        mode = app::FUtama->StatusForm;
    }
    QString mode;
};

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
        QDir::setCurrent(folder.path());
        db::Connection &c = branchDatabase(QStringLiteral("utama"));
        database = c.params().database;
        // The main window's data module reaches this program's shared database.
        app::TDmodul::setDefaultSharedDatabase(testsupport::sharedDatabase());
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
        setCompany(QStringLiteral("PT QDZ"));
    }

    void TearDown() override
    {
        main.reset();
        settle();
        QDir::setCurrent(previousFolder);
        FormTest::TearDown();
    }

    QString cabang() const { return database.right(20).toUpper(); }

    void setCompany(const QString &name)
    {
        db::Connection &c = branchDatabase(QStringLiteral("utama"));
        c.exec(QStringLiteral("UPDATE mKonfigurasi SET NmNeraca = %1 WHERE idKonfigurasi = 1").arg(c.quote(name)));
    }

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
        QImage image(width, 50, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        ASSERT_TRUE(image.save(dir + QStringLiteral("/Images/") + file, format)) << file.toStdString();
    }

    // Creates the main window (FormCreate) and shows it (FormShow, then
    // FormActivate once it is the active window).
    TFUtama &start(QStringList arguments = {}, app::Secrets s = {}, bool useDefaultSecrets = true)
    {
        main = std::make_unique<TFUtama>(useDefaultSecrets ? secrets() : s, arguments);
        main->programFolder = programFolder.path();
        main->startVersionCheck = [this] { versionChecks++; };
        main->resize(1200, 800);
        showWindow(main.get());
        return *main;
    }

    QString panel(int index) const { return main->statusPanel(index)->text(); }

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

    static inline bool prepared = false;
    QString database;
    QString previousFolder;
    QTemporaryDir folder;        // the current folder at start-up: PathAplikasi
    QTemporaryDir programFolder; // where the pictures are loaded from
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
    EXPECT_EQ(app::brandingForCompany(QStringLiteral("pt qdz")), nullptr);
    EXPECT_EQ(app::brandingForCompany(QStringLiteral("PT QDZ ")), nullptr);
    EXPECT_EQ(app::brandingForCompany(QString()), nullptr);

    // Rows 9 to 11 share a logo and are told apart by their colours.
    const app::BrandingRow *jqt = app::brandingForColor(0x710038);
    ASSERT_NE(jqt, nullptr);
    EXPECT_EQ(jqt->NamaCabangPendek, u"JQT ORVADO");
    EXPECT_EQ(jqt->imageCode, app::brandingForColor(0x2B3546)->imageCode);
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
    EXPECT_EQ(app::Dmodul, w.dataModule());
    EXPECT_EQ(app::FUtama, &w);
    EXPECT_TRUE(messages().isEmpty()) << messageTexts().join('\n').toStdString();
    // Without a file the branch database is "retail" on the hosted server.
    EXPECT_EQ(panel(0), QStringLiteral("~ Connected :: %1:%2.retail ~").arg(kHostedOne).arg(secrets().HostedPort));
    EXPECT_EQ(panel(8), u"Notif ON");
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
        EXPECT_EQ(plainMessages(), c.traces);
        EXPECT_EQ(w.ModeLog, c.traces.isEmpty() ? QString() : QStringLiteral("Ya"));
        EXPECT_EQ(versionChecks, c.versionChecks);
        main.reset();
    }
}

TEST_F(UtamaTest, LauncherShowsItsHeadersAndTheLockedMenu)
{
    TFUtama &w = start();
    app::MainMenu &menu = *w.mainMenu();
    for (int header : {0, 1, 2, 6})
        EXPECT_TRUE(menu.isHeaderOpen(header)) << header;
    for (int header : {4, 5})
        EXPECT_FALSE(menu.isHeaderOpen(header)) << header;
    EXPECT_TRUE(menu.isShown(QStringLiteral("LogIn1")));
    EXPECT_TRUE(menu.isShown(QStringLiteral("Keluar1")));
    EXPECT_FALSE(menu.isShown(QStringLiteral("Master1")));
    EXPECT_TRUE(menu.action(QStringLiteral("OutLook1"))->isChecked());
    EXPECT_TRUE(w.Panel1->isVisible());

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
    writeImage(programFolder.path(), QStringLiteral("orvado.jpeg"), 300, "JPEG");

    TFUtama &w = start();

    EXPECT_EQ(w.logoPicture().width(), 300);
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
        QDir(folder.path() + QStringLiteral("/Images")).removeRecursively();
        QDir(programFolder.path() + QStringLiteral("/Images")).removeRecursively();
        if (const app::BrandingRow *row = app::brandingForCompany(QString::fromUtf8(c.company)); row && c.picture) {
            writeImage(folder.path(), row->imageCode + QStringLiteral(".jpeg"), 300, "JPEG");
            writeImage(programFolder.path(), row->imageCode + QStringLiteral(".jpeg"), 300, "JPEG");
        }
        setCompany(QString::fromUtf8(c.company));
        TFUtama &w = start();

        std::unique_ptr<Branded<ui::ModalForm>> report;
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
            child->resize(800, 600);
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
            EXPECT_EQ(logo->pixmap().width(), w.logoPicture().width());
        }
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

    TFContoh *master = w.BuatForm<TFContoh>();
    w.BrandChildForm(QStringLiteral("FContoh"), QStringLiteral("Ya"));
    EXPECT_TRUE(master->isVisible());

    TFLogoSaja *logoOnly = w.BuatForm<TFLogoSaja>();
    logoOnly->resize(800, 600);
    w.BrandChildForm(QStringLiteral("FLogoSaja"), QString());
    EXPECT_EQ(logoOnly->Logo->pixmap().width(), 300);
    EXPECT_EQ(logoOnly->width() - logoOnly->Logo->x(), 150);

    ui::ModalForm report;
    report.resize(800, 600);
    w.BrandReportForm(&report, QStringLiteral("Ya"));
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
    QPointer<TFInventarisContoh> first = w.BuatForm<TFInventarisContoh>();
    w.StatusInventaris = QStringLiteral("Edit");
    TFInventarisContoh *second = w.BuatForm<TFInventarisContoh>();
    settle();

    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(second->mode, u"Edit");
    EXPECT_EQ(w.mdiArea()->find<TFInventarisContoh>(), second);
}

TEST_F(UtamaTest, LeftPanelFloatsAgainWhenTheLastChildCloses)
{
    writeSettings();
    TFUtama &w = start();
    TFContoh *child = w.BuatForm<TFContoh>();
    EXPECT_TRUE(w.panel1AlignedLeft());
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
    settle();
    EXPECT_TRUE(w.panel1AlignedLeft());
    EXPECT_GE(child->subWindow()->mapTo(&w, QPoint(0, 0)).x(), w.Panel1->mapTo(&w, QPoint(w.Panel1->width(), 0)).x());

    child->closeForm();
    settle();
    EXPECT_FALSE(w.panel1AlignedLeft());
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
        c.yes ? answerYes() : answerNo();
        if (qstrcmp(c.how, "menu") == 0)
            w.mainMenu()->click(QStringLiteral("Keluar1"));
        else
            w.mainMenu()->launcherButton(6, 0)->click();
        ASSERT_EQ(messages().size(), 1);
        EXPECT_EQ(messages()[0].kind, ui::MessageKind::Confirmation);
        EXPECT_EQ(messages()[0].text, u"Yakin keluar dari program ..?");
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
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings[0].text, u"Koneksi ke Database terputus ! Hubungi Administrator.");
    // The data module's creation, QPecahGudang and QCabang each show the
    // library's error.
    EXPECT_FALSE(messagesOf(ui::MessageKind::Error).isEmpty());
    for (const ShownMessage &m : messagesOf(ui::MessageKind::Error))
        EXPECT_FALSE(m.text.isEmpty());
    EXPECT_TRUE(w.mainMenu()->isShown(QStringLiteral("LogIn1")));

    // Its own message box gives the window its activation back: the same
    // outage is not reported again.
    clearMessages();
    QWidget other;
    showWindow(&other);
    showWindow(&w);
    EXPECT_TRUE(messages().isEmpty()) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(panel(0), u"~ Not Connected :( ~");
}

} // namespace
