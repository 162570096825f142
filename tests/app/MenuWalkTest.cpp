// The whole menu of the program as a level-01 user sees it: every enabled
// item and launcher button of the real main window, over the forms the
// program registers, opens and closes without an error and without ending
// the program.

#include "app/Branding.h"
#include "app/FormRegistry.h"
#include "app/Menu.h"
#include "app/MenuTable.h"
#include "main/ProgramForms.h"
#include "main/WindowSystemRoundTrip.h"
#include "output/ReportForm.h"
#include "output/ViewFile.h"
#include "app/Utama.h"
#include "inventory/PrintKartuStockHargaAVG.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Form.h"
#include "platform/ui/Language.h"
#include "platform/ui/MdiHost.h"
#include "statements/ConsolidationForms.h"

#include "support/FormTest.h"
#include "support/TestDatabase.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QProcess>
#include <QTest>

#include <iostream>
#include <memory>

using app::TFUtama;
namespace menu = app::menu;

namespace {

const QString kKey = QStringLiteral("KunciMenu1");
const QString kCompany = QStringLiteral("PT DREVANHOLT");

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

class MenuWalkTest : public testsupport::FormTest {
protected:
    static void SetUpTestSuite() { program::registerProgramForms(); }

    void SetUp() override
    {
        FormTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(programFolder.isValid());
        previousFolder = QDir::currentPath();
        QDir::setCurrent(folder.path());
        prepare(database());
    }

    virtual db::Connection &database() { return branchDatabase(QStringLiteral("walk")); }

    void prepare(db::Connection &branch)
    {
        // The company of a branding row, a level-01 super user holding every
        // right of the catalogue, and the warehouses the forms offer.
        db::Query user(branch, QStringLiteral(
            "INSERT IGNORE INTO tuser (Userid, UserName, Password, HakAkses, SuperUser, Area, IpLogin, GroupArea) "
            "VALUES ('admin', 'Administrator', AES_ENCRYPT('Rahasia1', :key), '01', 'Y', '', '*', '')"));
        user.bind(QStringLiteral("key"), kKey);
        user.exec();
        branch.exec(QStringLiteral(
                        "INSERT IGNORE INTO mKonfigurasi (idKonfigurasi, NmNeraca, AlamatKantor, KotaTdTgn, Telepon, "
                        "PanjangKodePerk, PanjangSubKodePerk) VALUES (1, %1, 'Jl. Pemuda 12', 'Semarang', '024-1', 3, 5);"
                        "INSERT IGNORE INTO tuserlevel (userlevel_id, menu, ket_level, status) "
                        "SELECT '01', menu_id, 'Administrator', '1' FROM tmenu;"
                        "INSERT IGNORE INTO tm_gudang (KodeGd, NamaGd, Keterangan, Aktif) VALUES "
                        "('GD', 'Gudang Utama', 'Gudang pusat', 'Y')")
                        .arg(branch.quote(kCompany)));

        QFile settings(folder.path() + QStringLiteral("/configuration.ini"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write(QStringLiteral("[KONFIGURASI]\ndatabase=%1\nKodeGD=GD\nLapStockMinim=N\n")
                           .arg(branch.params().database)
                           .toUtf8());
        settings.close();
        // The logo beside the settings and in the program's folder, so that
        // the branded forms take the whole branding.
        const app::BrandingRow *row = app::brandingForCompany(kCompany);
        ASSERT_NE(row, nullptr);
        for (const QString &dir : {folder.path(), programFolder.path()}) {
            QDir().mkpath(dir + QStringLiteral("/Images"));
            QImage image(300, 80, QImage::Format_RGB32);
            image.fill(Qt::darkBlue);
            ASSERT_TRUE(image.save(dir + QStringLiteral("/Images/") + row->imageCode + QStringLiteral(".jpeg"), "JPEG"));
        }
    }

    void TearDown() override
    {
        main.reset();
        settle();
        QDir::setCurrent(previousFolder);
        FormTest::TearDown();
    }

    virtual app::Secrets secrets() const
    {
        const db::ConnectionParams p = testsupport::serverParams();
        app::Secrets secrets;
        secrets.HostedServer1 = p.host;
        secrets.HostedServer2 = p.host;
        secrets.HostedPort = p.port;
        secrets.HostedUser = p.user;
        secrets.HostedPassword = p.password;
        secrets.UserPasswordKey = kKey;
        return secrets;
    }

    // The program's main window, shown as the program shows it, with admin
    // logged in through File > Log In.
    TFUtama &startAndLogIn()
    {
        main = std::make_unique<TFUtama>(secrets(), QStringList{QStringLiteral("-skipupdatecheck")});
        main->programFolder = programFolder.path();
        if (startSize.isValid())
            main->resize(startSize);
        showWindow(main.get());
        answerDialog([this](QDialog &) {
            type(QStringLiteral("dbNama"), QStringLiteral("admin"));
            type(QStringLiteral("dbPassword"), QStringLiteral("Rahasia1"));
            click(QStringLiteral("XPButton1"));
            return QDialog::Rejected;
        });
        main->mainMenu()->click(QStringLiteral("LogIn1"));
        settle();
        return *main;
    }

    // Runs an item as `run` does (its action or its launcher button),
    // answers what it rightly asks, and closes what it opened. Nothing else
    // may be said, and the main window stays.
    void walk(const menu::Item &item, const QString &how, const std::function<void()> &run)
    {
        SCOPED_TRACE((menu::captionPath(item) + QStringLiteral(" by ") + how).toStdString());
        TFUtama &w = *main;
        clearMessages();
        QString question;
        QString told;
        switch (item.kind) {
        case menu::Kind::Child: {
            run();
            settle();
            EXPECT_TRUE(messages().isEmpty()) << messageTexts().join('\n').toStdString();
            const QList<ui::MdiForm *> open = w.mdiArea()->forms();
            ASSERT_EQ(open.size(), 1) << "the item opens its form";
            ui::MdiForm *form = open.front();
            // The launcher panel makes room for the form: nothing of it lies under the panel.
            if (w.Panel1->isVisible()) {
                EXPECT_GE(form->mapTo(&w, QPoint(0, 0)).x(), w.Panel1->mapTo(&w, QPoint(w.Panel1->width(), 0)).x());
            }
            // A branded report shows the company's logo at the top right of its panel.
            if (qobject_cast<output::ReportForm *>(form)
                && (item.brand == menu::Brand::Child || item.brand == menu::Brand::ChildKeepsImage1)) {
                const auto *report = static_cast<output::ReportForm *>(form);
                EXPECT_EQ(report->Logo->pixmap().width(), 300);
                EXPECT_TRUE(report->Logo->isVisible());
                EXPECT_EQ(report->Logo->height(), output::ReportForm::kLogoHeight);
                EXPECT_EQ(report->Logo->mapTo(report->Panel1, QPoint(report->Logo->width(), 0)).x(),
                          report->Panel1->width() - 3);
                ++brandedReports;
            }
            typeDates(*form);
            QPointer<ui::MdiForm> guard(form);
            form->closeForm();
            settle();
            EXPECT_TRUE(guard.isNull() || guard->isClosed()) << "the form closes";
            break;
        }
        case menu::Kind::Modal:
            answerDialog([](QDialog &) { return QDialog::Rejected; });
            run();
            break;
        case menu::Kind::Direct: {
            const QString handler = s(item.handler);
            if (handler == u"Keluar1Click")
                question = QStringLiteral("Yakin keluar dari program ..?");
            else if (handler == u"LogOut1Click" || handler == u"LogIn1Click")
                question = QStringLiteral("Yakin Logout ?");
            else if (handler == u"RepairDatabase1Click")
                question = QStringLiteral("Hentikan semua koneksi database yang diam lebih dari 40 detik ..?");
            // The one-time passwords are shown (this branch has no such accounts).
            else if (handler == u"OTPJual1Click")
                told = QStringLiteral("OTP Penjualan\n\nUsername\t: otpjual\nPassword\t: ");
            else if (handler == u"OTPBeli1Click")
                told = QStringLiteral("OTP Pembelian\n\nUsername\t: otpbeli\nPassword\t: ");
            // The imports ask for their columns first, or at once for the file.
            else if (handler == u"ImportTargetSPV1Click")
                question = QStringLiteral("Format file excel harus: kolom A (NoJual), kolom B (TargetSPV), "
                                          "kolom C (KeteranganSPV)\nLanjutkan?");
            else if (handler == u"ImportRKSdanSistemBayar1Click")
                question = w.QCabang()->field(QStringLiteral("PecahDivisi")).asString() == u"Ya"
                               ? QStringLiteral("Format file excel harus 4 kolom: kolom A (KodeCustomer), kolom B "
                                                "(SistemPembayaran), Kolom C (Hari RKS PT Utama), Kolom D (Hari RKS "
                                                "Divisi)\nLanjutkan?")
                               : QStringLiteral("Format file excel harus: kolom A (KodeCustomer), kolom B "
                                                "(SistemPembayaran), kolom C (Hari RKS)\nLanjutkan?");
            else if (handler == u"ImportHargaLockBarang1Click")
                chooseOpenFile({});
            if (!question.isEmpty())
                answerNo();
            run();
            // File > Menu hides the panel; a second run shows it again.
            if (handler == u"OutLook1Click") {
                EXPECT_FALSE(w.Panel1->isVisible());
                run();
                EXPECT_TRUE(w.Panel1->isVisible());
            }
            break;
        }
        case menu::Kind::Submenu:
        case menu::Kind::Separator:
        case menu::Kind::Nothing:
            run();
            break;
        }
        settle();
        EXPECT_EQ(messageTexts(), question.isEmpty() ? (told.isEmpty() ? QStringList() : QStringList{told})
                                                     : QStringList{question});
        EXPECT_TRUE(w.isVisible()) << "the program ended";
        EXPECT_TRUE(w.mdiArea()->forms().isEmpty());
    }

    // Each date box the form shows takes a date typed whole, reached as a
    // user reaches it backwards (the box then selects its year).
    void typeDates(QWidget &form)
    {
        for (ui::DateEdit *date : form.findChildren<ui::DateEdit *>()) {
            if (!date->isVisible() || !date->isEnabled() || date->isReadOnly())
                continue;
            SCOPED_TRACE(date->objectName().toStdString());
            // A date other than the one it shows, so that the box must take it.
            const bool first = date->value() == QDate(2026, 12, 1);
            date->setFocus(Qt::BacktabFocusReason);
            QTest::keyClicks(date, first ? QStringLiteral("02122026") : QStringLiteral("01122026"));
            settle();
            EXPECT_EQ(date->value(), QDate(2026, 12, first ? 2 : 1));
            ++datesTyped;
        }
    }

    QString previousFolder;
    int datesTyped = 0;
    QTemporaryDir folder;        // the current folder at start-up: PathAplikasi
    QTemporaryDir programFolder; // the folder of the program file
    std::unique_ptr<TFUtama> main;
    int brandedReports = 0;
    QSize startSize{1280, 800}; // invalid: the size the program opens at
};

TEST_F(MenuWalkTest, EveryEnabledItemOpensAndClosesForALevel01User)
{
    TFUtama &w = startAndLogIn();
    ASSERT_TRUE(w.LoginSukses);
    ASSERT_TRUE(messages().isEmpty()) << messageTexts().join('\n').toStdString();
    app::MainMenu &m = *w.mainMenu();

    int walked = 0;
    for (const menu::Item &item : menu::items()) {
        if (item.kind == menu::Kind::Submenu || item.kind == menu::Kind::Separator)
            continue;
        const QString name = s(item.name);
        if (!m.isShown(name) || !m.isEnabled(name))
            continue;
        QAction *action = m.action(name);
        walk(item, QStringLiteral("menu"), [action] { action->trigger(); });
        ++walked;
    }
    // The masters built so far, at least, are enabled for this level.
    for (const char *name : {"Barang1", "groupbarang1", "Sales1"}) {
        EXPECT_TRUE(m.isEnabled(s(name))) << name;
    }
    EXPECT_GT(walked, 3);
    EXPECT_GT(brandedReports, 3);
    EXPECT_GT(datesTyped, 3);
}

TEST_F(MenuWalkTest, EveryEnabledLauncherButtonOpensAndClosesForALevel01User)
{
    TFUtama &w = startAndLogIn();
    ASSERT_TRUE(w.LoginSukses);
    app::MainMenu &m = *w.mainMenu();

    QMap<int, int> index;
    int walked = 0;
    for (const menu::LauncherButton &b : menu::launcherButtons()) {
        const int i = index[b.header]++;
        QAbstractButton *button = m.launcherButton(b.header, i);
        ASSERT_NE(button, nullptr) << b.caption;
        if (!b.item || !b.acts || m.launcherHeader(b.header)->isHidden() || button->isHidden() || !button->isEnabled())
            continue;
        m.setHeaderOpen(b.header, true);
        const menu::Item *item = menu::findItem(s(b.item));
        ASSERT_NE(item, nullptr) << b.caption;
        walk(*item, QStringLiteral("launcher \"%1\"").arg(s(b.caption)), [button] { button->click(); });
        ++walked;
    }
    EXPECT_GT(walked, 3);
}

// What of a window a user reads or works with: an entry, a grid, a button,
// a tab page. Parts of such a widget (a combo box's entry, a grid's cells and
// scroll bars, a tab bar's arrows) go with it, and what lies in a scrolling
// area may be scrolled into view.
bool worksWith(const QWidget *w, const QWidget *window)
{
    const bool kind = qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w)
                      || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QAbstractButton *>(w)
                      || qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QTabWidget *>(w)
                      || (w->parentWidget() && qobject_cast<const QTabWidget *>(w->parentWidget()->parentWidget()));
    if (!kind)
        return false;
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p)
            || qobject_cast<const QAbstractScrollArea *>(p) || qobject_cast<const QTabBar *>(p)
            || qobject_cast<const QCalendarWidget *>(p))
            return false;
    return true;
}

QString describe(const QWidget *w)
{
    QString name = w->objectName();
    const auto *button = qobject_cast<const QAbstractButton *>(w);
    if (name.isEmpty() && button)
        name = u'"' + button->text() + u'"';
    if (name.isEmpty())
        name = w->property("caption").toString();
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()), name);
}

// The widgets of `window` a user works with that lie wholly or partly outside
// what `clip` shows (the MDI area's viewport, a dialog), or outside a widget
// around them (a group box, a tab page, the form in its frame), each with
// where it lies and the room it had.
QStringList outOfSight(QWidget &window, QWidget &clip)
{
    QStringList out;
    for (QWidget *w : window.findChildren<QWidget *>()) {
        if (!w->isVisible() || w->size().isEmpty() || !worksWith(w, &window))
            continue;
        for (QWidget *around = w->parentWidget(); around; around = around->parentWidget()) {
            const QRect at(w->mapTo(around, QPoint(0, 0)), w->size());
            if (!around->rect().contains(at)) {
                out << QStringLiteral("%1 at x %2..%3, y %4..%5 in %6 of %7 x %8")
                           .arg(describe(w))
                           .arg(at.left())
                           .arg(at.right())
                           .arg(at.top())
                           .arg(at.bottom())
                           .arg(describe(around))
                           .arg(around->width())
                           .arg(around->height());
                break;
            }
            if (around == &clip)
                break;
        }
    }
    return out;
}

// Every form the program registers, opened as the menu opens it in the main
// window on a laptop's screen of 1366 x 768 (the program's own size there),
// shows whatever a user works with inside the main window's area, on each
// of its tab pages: no entry, grid, button or page runs past the window.
class LaptopScreenTest : public MenuWalkTest {
protected:
    void SetUp() override
    {
        // The look of the program, as main() sets it: widths follow its style.
        ui::applyStyle(*qApp);
        ui::applyLanguage(*qApp);
        startSize = QSize();
        MenuWalkTest::SetUp();
    }

    // What of the form lies outside the area, on each tab page of the form.
    QStringList checkChild(ui::MdiForm &form, QWidget &viewport)
    {
        QStringList out = outOfSight(form, viewport);
        for (QTabWidget *tabs : form.findChildren<QTabWidget *>()) {
            if (!tabs->isVisible())
                continue;
            const int shown = tabs->currentIndex();
            for (int page = 0; page < tabs->count(); ++page) {
                if (!tabs->isTabVisible(page) || !tabs->isTabEnabled(page) || page == shown)
                    continue;
                tabs->tabBar()->setCurrentIndex(page);
                settle();
                for (const QString &o : outOfSight(form, viewport))
                    if (!out.contains(o))
                        out << QStringLiteral("page \"%1\": %2").arg(tabs->tabText(page), o);
            }
            tabs->tabBar()->setCurrentIndex(shown);
            settle();
        }
        return out;
    }
};

TEST_F(LaptopScreenTest, EveryRegisteredFormShowsItsEntriesGridsButtonsAndPagesInsideTheMainWindow)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_EQ(screen->availableGeometry().size(), QSize(1366, 768)) << "the program runs on a laptop's screen";
    TFUtama &w = startAndLogIn();
    ASSERT_TRUE(w.LoginSukses);
    app::MainMenu &m = *w.mainMenu();
    QWidget &viewport = *w.mdiArea()->viewport();

    QSet<QString> opened;
    const auto check = [&](const QString &formClass, const QString &how, const std::function<void()> &open) {
        SCOPED_TRACE((formClass + QStringLiteral(" by ") + how).toStdString());
        clearMessages();
        open();
        settle();
        const QList<ui::MdiForm *> forms = w.mdiArea()->forms();
        ASSERT_EQ(forms.size(), 1) << messageTexts().join('\n').toStdString();
        opened << formClass;
        const QStringList out = checkChild(*forms.front(), viewport);
        EXPECT_TRUE(out.isEmpty()) << "the area is " << viewport.width() << " x " << viewport.height() << ":\n"
                                   << out.join('\n').toStdString();
        forms.front()->closeForm();
        settle();
        clearMessages();
    };

    for (const menu::Item &item : menu::items()) {
        const QString name = s(item.name);
        if (item.kind != menu::Kind::Child || !m.isShown(name) || !m.isEnabled(name))
            continue;
        QAction *action = m.action(name);
        check(s(item.form), menu::captionPath(item), [action] { action->trigger(); });
    }
    // The windows the menu shows modally lie inside the screen, and what they
    // show inside them.
    const QRect room = screen->availableGeometry();
    for (const menu::Item &item : menu::items()) {
        const QString name = s(item.name);
        if (item.kind != menu::Kind::Modal || !m.isShown(name) || !m.isEnabled(name))
            continue;
        SCOPED_TRACE((s(item.form) + QStringLiteral(" by ") + menu::captionPath(item)).toStdString());
        clearMessages();
        bool shown = false;
        answerDialog([&](QDialog &dialog) {
            shown = true;
            settle();
            EXPECT_TRUE(room.contains(dialog.geometry())) << "the window spans x " << dialog.geometry().left()
                                                          << ".." << dialog.geometry().right() << ", y "
                                                          << dialog.geometry().top() << ".."
                                                          << dialog.geometry().bottom();
            const QStringList out = outOfSight(dialog, dialog);
            EXPECT_TRUE(out.isEmpty()) << out.join('\n').toStdString();
            return QDialog::Rejected;
        });
        m.action(name)->trigger();
        settle();
        EXPECT_TRUE(shown);
        clearMessages();
    }
    // The forms that other forms or the main window open.
    for (const QString &formClass : app::FormRegistry::formClasses()) {
        if (!app::FormRegistry::isChild(formClass) || opened.contains(formClass))
            continue;
        check(formClass, QStringLiteral("the registry"),
              [&] { app::FormRegistry::openChild(formClass, *w.mdiArea()); });
    }
    EXPECT_TRUE(opened.contains(QStringLiteral("TFMasterCustomer")));
}

// Not a check but a tool for looking at the program: with VELMORA_SHOTS
// naming a folder, a picture of the main window with each form of the menu
// open, and of each modal window the menu shows, on the demo branch. Run it
// on a screen of the size to look at, e.g. 1366x768:
//   QT_QPA_PLATFORM=offscreen:configfile=tests/app/screen-1366x768.json
//   VELMORA_SHOTS=/tmp/shots build/tests/app/test_app_menuwalk --gtest_filter='FormShots*'
// (with the test server's VELMORA_TEST_DB_* variables set, as scripts/test sets them).
class FormShotsTest : public MenuWalkTest {
protected:
    void SetUp() override
    {
        if (shots.isEmpty())
            GTEST_SKIP() << "VELMORA_SHOTS names no folder";
        QDir().mkpath(shots);
        // The look and the language of the program, as main() sets them.
        ui::applyStyle(*qApp);
        ui::applyLanguage(*qApp);
        startSize = QSize();
        MenuWalkTest::SetUp();
    }

    void TearDown() override
    {
        if (!shots.isEmpty())
            MenuWalkTest::TearDown();
    }

    db::Connection &database() override
    {
        static std::unique_ptr<db::Connection> demo;
        if (!demo) {
            const QString name = QStringLiteral("shots");
            const testsupport::ScriptRun run = testsupport::loadDemo(name);
            EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
            demo = std::make_unique<db::Connection>(testsupport::paramsFor(name));
            db::Query password(*demo, QStringLiteral("UPDATE tuser SET Password = AES_ENCRYPT('Rahasia1', :key) "
                                                     "WHERE Userid = 'admin'"));
            password.bind(QStringLiteral("key"), kKey);
            password.exec();
        }
        return *demo;
    }

    void save(QWidget *window, const QString &name)
    {
        settle();
        QTest::qWait(50);
        const QString path = QStringLiteral("%1/%2.png").arg(shots, name);
        EXPECT_TRUE(window->grab().save(path)) << path.toStdString();
    }

    const QString shots = qEnvironmentVariable("VELMORA_SHOTS");
};

TEST_F(FormShotsTest, EveryFormOfTheMenu)
{
    TFUtama &w = startAndLogIn();
    ASSERT_TRUE(w.LoginSukses);
    save(&w, QStringLiteral("000-main"));
    app::MainMenu &m = *w.mainMenu();
    int index = 0;
    for (const menu::Item &item : menu::items()) {
        const QString name = s(item.name);
        if ((item.kind != menu::Kind::Child && item.kind != menu::Kind::Modal) || !m.isShown(name)
            || !m.isEnabled(name))
            continue;
        const QString file = QStringLiteral("%1-%2").arg(++index, 3, 10, QLatin1Char('0')).arg(name);
        QAction *action = m.action(name);
        if (item.kind == menu::Kind::Modal) {
            answerDialog([&](QDialog &dialog) {
                save(&dialog, file);
                return QDialog::Rejected;
            });
            action->trigger();
        } else {
            action->trigger();
            save(&w, file);
        }
        settle();
        for (ui::MdiForm *form : w.mdiArea()->forms())
            form->closeForm();
        settle();
        clearMessages();
    }

    // The preview of a text print (the cashier's closing).
    QDir().mkpath(w.PathAplikasi + QStringLiteral("/Report"));
    QFile print(w.PathAplikasi + QStringLiteral("/Report/CetakClosing.txt"));
    ASSERT_TRUE(print.open(QIODevice::WriteOnly));
    for (int line = 1; line <= 60; ++line)
        print.write(QStringLiteral("%1 CLOSING KASIR  DEMO  %2\r\n").arg(line, 3).arg(QString(50, u'.')).toLatin1());
    print.close();
    answerDialog([&](QDialog &dialog) {
        save(&dialog, QStringLiteral("900-closing-preview"));
        return QDialog::Rejected;
    });
    output::NotepadView(QStringLiteral("CetakClosing.txt"), QStringLiteral("Closing"));
}

// Not run by the suite but by `scripts/replica walk`, which names a running
// primary with its read-only replica in VELMORA_REPLICA ("<folder>:<port>",
// as scripts/replica start made them): the level-01 user is written on the
// primary, the replica is checked equal to it by checksum, and the program
// logs in to the replica with the program's account there. Every report of
// the menu opens without a word, those the menu shows modally too; the
// statements (the consolidated ones for the group "Semua") and the
// average-cost stock card of a demo item are built and previewed without a
// word. The status bar says the login is not logged.
class ReplicaWalkTest : public MenuWalkTest {
protected:
    void SetUp() override
    {
        const QStringList replica = qEnvironmentVariable("VELMORA_REPLICA").split(u':');
        if (replica.size() != 2)
            GTEST_SKIP() << "VELMORA_REPLICA names no replica";
        base = replica.at(0);
        port = replica.at(1).toInt();
        // the profit and loss statement's layout file, as an installation
        // has it beside the program
        QDir().mkpath(programFolder.path() + QStringLiteral("/Report"));
        QFile::copy(testsupport::sourcePath(QStringLiteral("src/statements/LapRugiLaba.txt")),
                    programFolder.path() + QStringLiteral("/Report/LapRugiLaba.txt"));
        QFile file(base + QStringLiteral("/secrets.ini"));
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray &line : file.readAll().split('\n'))
                if (line.startsWith("Password="))
                    password = QString::fromUtf8(line.mid(9));
        MenuWalkTest::SetUp();
    }

    void TearDown() override
    {
        if (!base.isEmpty())
            MenuWalkTest::TearDown();
    }

    // The primary's administrator: what the walk needs is written there.
    db::Connection &database() override
    {
        if (!primary) {
            db::ConnectionParams p;
            p.user = QStringLiteral("root");
            p.socket = base + QStringLiteral("/primary/mysql.sock");
            p.database = QStringLiteral("retail");
            primary = std::make_unique<db::Connection>(p);
            primary->connect();
            db::Query admin(*primary, QStringLiteral("UPDATE tuser SET Password = AES_ENCRYPT('Rahasia1', :key) "
                                                     "WHERE Userid = 'admin'"));
            admin.bind(QStringLiteral("key"), kKey);
            admin.exec();
        }
        return *primary;
    }

    app::Secrets secrets() const override
    {
        app::Secrets secrets;
        secrets.UserPasswordKey = kKey;
        secrets.HostedServer1 = QStringLiteral("127.0.0.1");
        secrets.HostedServer2 = QStringLiteral("127.0.0.1");
        secrets.HostedPort = port + 1;
        secrets.HostedUser = QStringLiteral("velmora_baca");
        secrets.HostedPassword = password;
        return secrets;
    }

    QString base;
    int port = 0;
    QString password;
    std::unique_ptr<db::Connection> primary;
};

TEST_F(ReplicaWalkTest, EveryReportOfTheMenuOpensOnTheReplica)
{
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(QStringLiteral("bash"), {testsupport::sourcePath(QStringLiteral("scripts/replica")), QStringLiteral("check"),
                                        QStringLiteral("--base"), base, QStringLiteral("--port"), QString::number(port)});
    ASSERT_TRUE(check.waitForFinished(120000));
    ASSERT_EQ(check.exitCode(), 0) << check.readAll().toStdString();

    TFUtama &w = startAndLogIn();
    ASSERT_TRUE(w.LoginSukses);
    EXPECT_TRUE(messages().isEmpty()) << messageTexts().join('\n').toStdString();
    EXPECT_TRUE(w.findChild<QLabel *>(QStringLiteral("stbMainPanel1"))->text().endsWith(
        QStringLiteral("server hanya-baca, login tidak dicatat")));
    app::MainMenu &m = *w.mainMenu();
    int reports = 0;
    for (const menu::Item &item : menu::items()) {
        const QString name = s(item.name);
        if (item.kind != menu::Kind::Child || !m.isShown(name) || !m.isEnabled(name))
            continue;
        clearMessages();
        m.action(name)->trigger();
        settle();
        const QList<ui::MdiForm *> open = w.mdiArea()->forms();
        const bool report = open.size() == 1 && qobject_cast<output::ReportForm *>(open.front());
        if (report) {
            EXPECT_TRUE(messages().isEmpty()) << menu::captionPath(item).toStdString() << ": "
                                              << messageTexts().join('\n').toStdString();
            ++reports;
        }
        for (ui::MdiForm *form : open)
            form->closeForm();
        settle();
    }
    // The reports the menu shows modally: each opens; a statement and the
    // average-cost card are built and previewed.
    QStringList previewed;
    for (const menu::Item &item : menu::items()) {
        const QString name = s(item.name);
        if (item.kind != menu::Kind::Modal || !m.isShown(name) || !m.isEnabled(name))
            continue;
        const std::string where = menu::captionPath(item).toStdString();
        clearMessages();
        answerDialog([&](QDialog &dialog) {
            settle();
            auto *form = dialog.findChild<output::ReportForm *>();
            if (!form)
                return QDialog::Rejected;
            ++reports;
            EXPECT_TRUE(messages().isEmpty()) << where << ": " << messageTexts().join('\n').toStdString();
            auto *card = qobject_cast<inventory::TFPrintKartuStockHargaAVG *>(form);
            if (!qobject_cast<statements::StatementForm *>(form) && !card)
                return QDialog::Rejected;
            if (auto *group = qobject_cast<statements::ConsolidatedForm *>(form))
                group->dbLevel->setCurrentText(QStringLiteral("Semua"));
            if (card) {
                card->dbKodeBrg->setText(QStringLiteral("ATK-001"));
                card->btnDisplay->click();
                settle();
            }
            report::OutputRecorder recorder;
            auto *print = form->findChild<QAbstractButton *>(QStringLiteral("btnCetak"));
            if (!print) {
                ADD_FAILURE() << where << ": no print button";
                return QDialog::Rejected;
            }
            print->click();
            settle();
            EXPECT_TRUE(messages().isEmpty()) << where << ": " << messageTexts().join('\n').toStdString();
            EXPECT_EQ(recorder.jobs().size(), 1u) << where;
            if (recorder.jobs().size() == 1 && messages().isEmpty())
                previewed << menu::captionPath(item);
            return QDialog::Rejected;
        });
        m.action(name)->trigger();
        settle();
    }
    clearMessages();
    EXPECT_GT(reports, 10);
    std::cout << reports << " reports opened on the replica\n";
    std::cout << previewed.size() << " built and previewed there:\n  " << previewed.join(QStringLiteral("\n  ")).toStdString()
              << "\n";
}

// The program reads its database once the main window's first pixels are
// on the display; that wait must hold on any platform, the offscreen one
// (no X connection behind its X11 interface) included.
TEST(ProgramStart, WorkWaitingForTheFirstPixelsRunsOnThisPlatform)
{
    bool ran = false;
    QObject context;
    program::onDisplay(&context, [&ran] { ran = true; });
    QCoreApplication::sendPostedEvents(&context);
    EXPECT_TRUE(ran);
}

} // namespace
