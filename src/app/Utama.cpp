#include "app/Utama.h"

#include "app/Dmodul.h"
#include "app/ExcelImport.h"
#include "app/FormRegistry.h"
#include "app/Login.h"
#include "app/Menu.h"
#include "app/Umum.h"
#include "app/UpdateThread.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QSet>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace app {

namespace {

const QString kProductCaption = QStringLiteral("Velmora");
constexpr int kPanel1Width = 151;
constexpr int kLogoWidth = 201;
constexpr int kLogoHeight = 73;

// Widths of stbMain's panels; 4 to 7 are counters drawn by the program.
constexpr int kPanelWidths[9] = {500, 200, 120, 250, 30, 50, 50, 50, 50};

const QString kNotifOn = QStringLiteral("Notif ON");
const QString kNotifOff = QStringLiteral("Notif OFF");

void setBackground(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// A counter of the status bar that the main window paints itself: its text
// white and bold on a colour while what it counts is there, else nothing
// on the button face.
class DrawnPanel : public QLabel {
public:
    using Look = std::function<TFUtama::PanelLook()>;
    DrawnPanel(QWidget *parent, Look look) : QLabel(parent), m_look(std::move(look)) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        const TFUtama::PanelLook look = m_look();
        QPainter painter(this);
        painter.fillRect(contentsRect(), look.showsText ? look.background : palette().color(QPalette::Button));
        if (look.showsText) {
            QFont bold = font();
            bold.setBold(true);
            painter.setFont(bold);
            painter.setPen(Qt::white);
            painter.drawText(contentsRect(), Qt::AlignCenter | Qt::TextSingleLine, text());
        }
        drawFrame(&painter);
    }

private:
    Look m_look;
};

// The server's own threads: the event scheduler and the threads of
// replication, in either direction. Ending one stops scheduled events or a
// replica.
bool isServerThread(const QString &user, const QString &command)
{
    static const QSet<QString> users = {QStringLiteral("event_scheduler"), QStringLiteral("system user")};
    static const QSet<QString> commands = {QStringLiteral("Daemon"),       QStringLiteral("Binlog Dump"),
                                           QStringLiteral("Binlog Dump GTID"), QStringLiteral("Slave_IO"),
                                           QStringLiteral("Slave_SQL"),    QStringLiteral("Slave_worker")};
    return users.contains(user.toLower()) || commands.contains(command);
}

} // namespace

StartArguments readStartArguments(const QStringList &arguments)
{
    StartArguments start;
    start.log = arguments.value(0) == u"-log" || arguments.value(1) == u"-log";
    start.versionCheck = arguments.value(0) != u"-skipupdatecheck";
    return start;
}

// --- TFUtama ------------------------------------------------------------------

TFUtama::TFUtama(Secrets secrets, QStringList arguments, QWidget *parent)
    : QMainWindow(parent)
    , m_secrets(std::move(secrets))
    , m_start(readStartArguments(arguments))
{
    setObjectName(QStringLiteral("FUtama"));
    FUtama = this;
    programFolder = QCoreApplication::applicationDirPath();
    startVersionCheck = [this] { startUpdateThread(); };
    showPopup = [](QMenu &menu, const QPoint &at) { menu.exec(at); };
    buildWindow();
    buildTimers();
    FormCreate();
    // Imports started elsewhere (the receivables report) show their progress here.
    TExcelImport::setDefaultStatus([this](const QString &text) { statusPanel(1)->setText(text); });
}

TFUtama::~TFUtama()
{
    // The version check is stopped first: its answer has no window to go
    // to. The children and the queries go before the data module whose
    // connection they use.
    m_update.reset();
    TExcelImport::setDefaultStatus({});
    stbMain->removeEventFilter(this);
    for (QLabel *panel : std::as_const(m_panels))
        panel->removeEventFilter(this);
    m_client->removeEventFilter(this);
    m_mdi->viewport()->removeEventFilter(this);
    delete m_mdi;
    m_mdi = nullptr;
    delete m_menu;
    m_menu = nullptr;
    m_QPecahGudang.reset();
    m_QCabang.reset();
    m_QCheckValidasi.reset();
    m_QCheckMutasi.reset();
    m_QProcessList.reset();
    if (Dmodul == m_dmodul.get())
        Dmodul = nullptr;
    m_dmodul.reset();
    if (FUtama == this)
        FUtama = nullptr;
}

void TFUtama::buildWindow()
{
    // The whole screen, when the window manager does not maximise it.
    const QScreen *screen = QGuiApplication::primaryScreen();
    resize(screen ? screen->availableGeometry().size() : QSize(1024, 768));

    m_client = new QWidget(this);
    setCentralWidget(m_client);

    m_mdi = new ui::MdiHost(m_client);
    m_mdi->setObjectName(QStringLiteral("MdiHost"));
    // The office-inventory forms restart with the mode of the item just chosen.
    m_mdi->setRecreateIf([](const ui::MdiForm &form) {
        return form.windowTitle().contains(QStringLiteral("Inventaris"), Qt::CaseSensitive);
    });

    LogoUtama = new QLabel(m_mdi->viewport());
    LogoUtama->setObjectName(QStringLiteral("LogoUtama"));
    LogoUtama->setScaledContents(false);
    LogoUtama->setAlignment(Qt::AlignCenter);
    LogoUtama->setAttribute(Qt::WA_TranslucentBackground);
    LogoUtama->resize(kLogoWidth, kLogoHeight);
    LogoUtama->lower();

    lblVer = new QLabel(QStringLiteral("v 1.3.59"), m_mdi->viewport());
    lblVer->setObjectName(QStringLiteral("lblVer"));
    QFont bold = lblVer->font();
    bold.setBold(true);
    lblVer->setFont(bold);
    // White on the desk's colour; a palette, not a style sheet, which would
    // give the label a style of its own to build before the first paint.
    QPalette white = lblVer->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    lblVer->setPalette(white);
    lblVer->adjustSize();
    lblVer->lower();

    Panel1 = new QWidget(m_client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    setBackground(Panel1, palette().color(QPalette::Window));

    m_menu = new MainMenu(this);
    m_menu->modalOwner = this;
    m_menu->brandChildForm = [this](const QString &name, const QString &hide) { BrandChildForm(name, hide); };
    m_menu->brandReportForm = [this](QWidget *form, const QString &hide) { BrandReportForm(form, hide); };
    m_menu->setStatusText = [this](int panel, const QString &text) {
        if (QLabel *label = statusPanel(panel))
            label->setText(text);
    };
    m_menu->setHandler(QStringLiteral("Keluar1Click"), [this] { Keluar1Click(); });
    m_menu->setHandler(QStringLiteral("OutLook1Click"), [this] { OutLook1Click(); });
    m_menu->setHandler(QStringLiteral("LogIn1Click"), [this] { LogIn1Click(); });
    m_menu->setHandler(QStringLiteral("OTPJual1Click"), [this] { OTPJual1Click(); });
    m_menu->setHandler(QStringLiteral("OTPBeli1Click"), [this] { OTPBeli1Click(); });
    m_menu->setHandler(QStringLiteral("RepairDatabase1Click"), [this] { RepairDatabase1Click(); });
    m_menu->setHandler(u"ImportHargaLockBarang1Click"_s, [this] { ImportHargaLockBarang(); });
    m_menu->setHandler(u"ImportTargetSPV1Click"_s, [this] { ImportTargetSPV(); });
    m_menu->setHandler(u"ImportRKSdanSistemBayar1Click"_s, [this] { ImportRKSdanSistemBayar1Click(); });
    m_menu->build(menuBar(), Panel1, m_mdi);
    OLBar = m_menu->launcher();
    panelLayout->setStretchFactor(OLBar, 1);
    Image2 = new QLabel(Panel1);
    Image2->setObjectName(QStringLiteral("Image2"));
    panelLayout->addWidget(Image2);

    buildStatusBar();

    m_client->installEventFilter(this);
    m_mdi->viewport()->installEventFilter(this);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *frame) {
        if (frame && !m_mdi->forms().isEmpty())
            alignPanel1(true);
    });

    setColor(kDesignColor);
}

void TFUtama::buildStatusBar()
{
    stbMain = statusBar();
    stbMain->setObjectName(QStringLiteral("stbMain"));
    stbMain->setSizeGripEnabled(false);
    for (int i = 0; i < 9; ++i) {
        QLabel *panel = i >= 4 && i <= 7 ? new DrawnPanel(stbMain, [this, i] { return stbMainDrawPanel(i); })
                                         : new QLabel(stbMain);
        panel->setObjectName(QStringLiteral("stbMainPanel%1").arg(i));
        // The texts give way on a narrow screen, so that every panel stays in view.
        if (i < 4) {
            panel->setMinimumWidth(kPanelWidths[i] / 4);
            panel->setMaximumWidth(kPanelWidths[i]);
            panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        } else {
            // "Notif OFF" whole.
            const int text = i == 8 ? panel->fontMetrics().horizontalAdvance(kNotifOff) + 12 : 0;
            panel->setFixedWidth(std::max(kPanelWidths[i], text));
        }
        panel->setFrameShape(QFrame::StyledPanel);
        if (i <= 4)
            panel->setAlignment(Qt::AlignCenter);
        stbMain->addPermanentWidget(panel);
        panel->installEventFilter(this);
        m_panels << panel;
    }
    m_panels[8]->setText(kNotifOn);
    stbMain->installEventFilter(this);

    pmMutasi = new QMenu(this);
    pmMutasi->setObjectName(QStringLiteral("pmMutasi"));
    pm1 = new QMenu(this);
    pm1->setObjectName(QStringLiteral("pm1"));
    pmAntrian = new QMenu(this);
    pmAntrian->setObjectName(QStringLiteral("pmAntrian"));
}

void TFUtama::buildTimers()
{
    auto timer = [this](const char *name, int interval, void (TFUtama::*handler)()) {
        auto *t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setInterval(interval);
        connect(t, &QTimer::timeout, this, handler);
        return t;
    };
    Timer1 = timer("Timer1", 10000, &TFUtama::Timer1Timer);
    tmrValidasiJurnal = timer("tmrValidasiJurnal", 3600000, &TFUtama::tmrValidasiJurnalTimer);
    tmrMutasi = timer("tmrMutasi", 15000, &TFUtama::tmrMutasiTimer);
    tmrApproval = timer("tmrApproval", 5000, &TFUtama::tmrApprovalTimer);
    tmrAntrian = timer("tmrAntrian", 15000, &TFUtama::tmrAntrianTimer);
    Timer1->start();
    tmrValidasiJurnal->start();
}

void TFUtama::FormCreate()
{
    ApprovalPollOn = true;
    tmrApproval->start();
    TDmodul::Log(QStringLiteral("Main form created"));
    if (m_start.log)
        ModeLog = QStringLiteral("Ya");
    TDmodul::Log(QStringLiteral("Locking menu"));
    m_menu->LockMenu();
    TDmodul::Log(QStringLiteral("Menu locked"));
    // The launcher's groups as they start, before the first paint: the
    // window opens with its final layout rather than laying the launcher out
    // again once the database is reached.
    for (int header : {0, 1, 2, 6})
        m_menu->setHeaderOpen(header, true);
    for (int header : {4, 5})
        m_menu->setHeaderOpen(header, false);
    PathAplikasi = QDir::currentPath();
    alignPanel1(false);
    if (QAction *outLook = m_menu->action(QStringLiteral("OutLook1")))
        outLook->setChecked(true);
    setWindowTitle(kProductCaption);
    TDmodul::Log(QStringLiteral("Main form loaded"));
}

void TFUtama::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        if (!afterFirstPaint)
            startDataModule();
    }
}

void TFUtama::startDataModule()
{
    if (m_started)
        return;
    m_started = true;
    FormShow();
    if (isActiveWindow() && !m_activating) {
        m_activating = true;
        FormActivate();
        m_activating = false;
    }
}

void TFUtama::FormShow()
{
    TDmodul::Log(QStringLiteral("Main form is showing"));

    m_dmodul = std::make_unique<TDmodul>(*this, m_secrets);
    Dmodul = m_dmodul.get();
    m_dmodul->companyNameLoaded = [this](const QString &name) {
        setWindowTitle(name);
        applyMainBranding(name);
    };
    m_QPecahGudang = std::make_unique<db::Query>(m_dmodul->dbMydac);
    const QString cabangTable = m_dmodul->sharedTable(u"tm_cabang"_s);
    m_QPecahGudang->setSql(u"SELECT a.Cabang, b.KodeGD, b.NamaGD FROM %1 a JOIN %2 b ON b.Cabang = a.Cabang "
                           "WHERE a.DatabaseName = DATABASE() AND b.Aktif = 'Ya'"_s
                               .arg(cabangTable, m_dmodul->sharedTable(u"tm_gudang"_s)));
    m_QCabang = std::make_unique<db::Query>(m_dmodul->dbMydac);
    m_QCabang->setSql(u"SELECT PecahDivisi FROM %1 WHERE DatabaseName=DATABASE() LIMIT 0,1"_s.arg(cabangTable));
    // Journals of this year still waiting for validation: an unvalidated
    // journal is dated 0000-00-00 and keeps its document date in Tgl_Validasi.
    m_QCheckValidasi = std::make_unique<db::Query>(m_dmodul->dbMydac);
    m_QCheckValidasi->setSql(u"SELECT COUNT(*) Total FROM tjurnal_m WHERE Tgl_Validasi BETWEEN :Awal AND :Akhir "
                             "AND Tanggal='0000-00-00'"_s);
    // Transfer lines waiting for this branch's initials: as sender, and as
    // receiver; one row per transfer and kind.
    m_QCheckMutasi = std::make_unique<db::Query>(m_dmodul->dbMydac);
    const QString lines = m_dmodul->sharedTable(u"tr_mutasicabang_d"_s);
    const QString headers = m_dmodul->sharedTable(u"tr_mutasicabang_m"_s);
    m_QCheckMutasi->setSql(
        u"SELECT d.NoMutasi, 'Kirim' AS Tipe, m.TglKirim AS Tanggal, CONCAT(d.Pengirim, ' -> ', d.Penerima) AS Keterangan "
        "FROM %1 d LEFT JOIN %2 m ON m.NoMutasi = d.NoMutasi "
        "WHERE d.Pengirim = :Perusahaan AND IFNULL(d.Approved, '') <> 'Ya' AND IFNULL(d.ParafPengirim, '') <> 'Ya' "
        "UNION "
        "SELECT d.NoMutasi, 'Terima', IFNULL(m.TglTerima, m.TglKirim), CONCAT(d.Pengirim, ' -> ', d.Penerima) "
        "FROM %1 d LEFT JOIN %2 m ON m.NoMutasi = d.NoMutasi "
        "WHERE d.Penerima = :Perusahaan AND IFNULL(d.Approved, '') <> 'Ya' AND IFNULL(d.ParafPenerima, '') <> 'Ya' "
        "ORDER BY NoMutasi, Tipe"_s.arg(lines, headers));
    m_QProcessList = std::make_unique<db::Query>(m_dmodul->dbMydac);
    m_QProcessList->setSql(u"Show FULL PROCESSLIST"_s);

    // A failing start is shown, and the window opens all the same.
    ui::runGuarded([this] { m_dmodul->DataModuleCreate(); });

    m_dmodul->QryUmum.close();
    TDmodul::Log(QStringLiteral("Mainform shown"));

    if (m_start.versionCheck && startVersionCheck)
        startVersionCheck();

    setWindowTitle(windowTitle() + captionSuffix(NamaCabang, KodeGD));

    openQuery(*m_QPecahGudang);
}

bool TFUtama::event(QEvent *event)
{
    if (event->type() == QEvent::Paint && !m_paintedOnce && m_shown) {
        m_paintedOnce = true;
        if (afterFirstPaint && !m_started)
            afterFirstPaint([this, alive = QPointer<TFUtama>(this)] {
                if (alive)
                    startDataModule();
            });
    }
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate && m_dmodul && !m_activating) {
        m_activating = true;
        FormActivate();
        m_activating = false;
    }
    return handled;
}

void TFUtama::FormActivate()
{
    db::Connection &connection = m_dmodul->dbMydac;
    // The warning's own box gives the window back its activation: repeating
    // it for the same outage would never let the user past it.
    const bool reportLoss = !m_lossReported;
    if (!connection.isConnected() && reportLoss)
        ui::Dialogs::warning(QStringLiteral("Koneksi ke Database terputus ! Hubungi Administrator."));
    showConnectionState();
    m_QCabang->close();
    try {
        m_QCabang->open();
        m_lossReported = false;
    } catch (const std::exception &e) {
        if (reportLoss)
            ui::Dialogs::error(ui::errorText(e));
        m_lossReported = true;
    }
    if (!connection.isConnected())
        m_lossReported = true;
}

void TFUtama::showConnectionState()
{
    const db::Connection &connection = m_dmodul->dbMydac;
    const db::ConnectionParams &params = connection.params();
    if (!connection.isConnected()) {
        m_panels[0]->setText(QStringLiteral("~ Not Connected :( ~"));
    } else {
        const QString server = !isOn(m_dmodul->DevMode) ? m_secrets.HostedServer1 : params.host;
        m_panels[0]->setText(QStringLiteral("~ Connected :: %1:%2.%3 ~").arg(server).arg(params.port).arg(params.database));
    }
}

void TFUtama::openQuery(db::Query &query)
{
    ui::runGuarded([&query] {
        query.close();
        query.open();
    });
}

// --- branding -------------------------------------------------------------------

void TFUtama::setColor(ColorCode color)
{
    m_color = color;
    m_mdi->setBackground(colorOf(color));
}

void TFUtama::applyMainBranding(const QString &company)
{
    const BrandingRow *row = brandingForCompany(company);
    if (!row)
        return;
    setColor(row->windowColor);
    NamaCabang = row->NamaCabang;
    NamaCabangPendek = row->NamaCabangPendek;
    // Which logo a PC shows is decided by the files beside its settings;
    // the pictures themselves come with the program.
    const QString probe = PathAplikasi + QStringLiteral("/Images/") + row->imageCode;
    const QString source = programFolder + QStringLiteral("/Images/") + row->imageCode;
    if (QFileInfo::exists(probe + QStringLiteral(".ico"))) {
        const QIcon icon(source + QStringLiteral(".ico"));
        setWindowIcon(icon);
        QApplication::setWindowIcon(icon);
    }
    if (QFileInfo::exists(probe + QStringLiteral(".jpeg"))) {
        m_logoPicture = QPixmap(source + QStringLiteral(".jpeg"));
        LogoUtama->setPixmap(m_logoPicture.isNull()
                                 ? QPixmap()
                                 : m_logoPicture.scaled(kLogoWidth, kLogoHeight, Qt::KeepAspectRatio,
                                                        Qt::SmoothTransformation));
    }
    m_logoRightGap = int(std::floor(m_logoPicture.width() / row->mainDivisor));
    placeLogo();
}

void TFUtama::placeLogo()
{
    // The logo is anchored to the window's right edge: it keeps its distance
    // from it when the window is resized. Its left edge is computed in the
    // window's coordinates and drawn in the MDI area, under the children.
    const QPoint origin = m_mdi->viewport()->mapTo(this, QPoint(0, 0));
    LogoUtama->move(width() - m_logoRightGap - origin.x(), 0);
    lblVer->move(m_mdi->viewport()->width() - lblVer->width() - 8, m_mdi->viewport()->height() - lblVer->height() - 4);
}

void TFUtama::BrandChildForm(const QString &formName, const QString &hide)
{
    for (ui::MdiForm *form : m_mdi->forms())
        if (form->objectName().compare(formName, Qt::CaseInsensitive) == 0) {
            brandForm(form, hide, false);
            return;
        }
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName().compare(formName, Qt::CaseInsensitive) == 0) {
            brandForm(top, hide, false);
            return;
        }
}

void TFUtama::BrandReportForm(QWidget *form, const QString &hide)
{
    if (form)
        brandForm(form, hide, true);
}

void TFUtama::brandForm(QWidget *form, const QString &hide, bool report)
{
    if (!hide.isEmpty())
        if (auto *image = form->findChild<QWidget *>(QStringLiteral("Image1")))
            image->hide();
    // The report and document forms carry a picture "Logo" on a panel
    // "Panel1"; a form that lacks one of them (the master forms lack both)
    // gets the rest of the branding.
    auto *logo = form->findChild<QLabel *>(QStringLiteral("Logo"));
    auto *panel = form->findChild<QWidget *>(QStringLiteral("Panel1"));
    if (logo)
        logo->setPixmap(m_logoPicture);

    const BrandingRow *row = brandingForColor(m_color);
    if (!row)
        return;
    if (panel)
        setBackground(panel, colorOf(report ? kReportPanelBefore : row->childPanelBefore));
    const QString code = row->imageCode;
    if (!QFileInfo::exists(PathAplikasi + QStringLiteral("/Images/") + code + QStringLiteral(".jpeg")))
        return;
    if (panel)
        setBackground(panel, colorOf(report ? row->reportPanelAfter : row->childPanelAfter));
    if (!logo)
        return;
    const QPixmap picture(programFolder + QStringLiteral("/Images/") + code + QStringLiteral(".jpeg"));
    logo->setPixmap(picture);
    const int left = form->width() - int(std::floor(picture.width() / row->childDivisor)) + row->childOffset;
    const QPoint origin = logo->parentWidget() ? logo->parentWidget()->mapTo(form, QPoint(0, 0)) : QPoint();
    logo->move(left - origin.x(), logo->y());
}

// --- layout -----------------------------------------------------------------------

void TFUtama::alignPanel1(bool aligned)
{
    if (m_panelAligned == aligned)
        return;
    m_panelAligned = aligned;
    layoutClient();
}

void TFUtama::layoutClient()
{
    const QRect area = m_client->rect();
    const bool room = m_panelAligned && Panel1->isVisibleTo(this);
    // Aligned, the panel takes its width off the MDI area; otherwise it
    // floats over the area's left edge.
    Panel1->setGeometry(0, 0, kPanel1Width, area.height());
    m_mdi->setGeometry(room ? area.adjusted(kPanel1Width, 0, 0, 0) : area);
    Panel1->raise();
    placeLogo();
}

void TFUtama::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    layoutClient();
}

bool TFUtama::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease
        && (watched == stbMain || m_panels.contains(qobject_cast<QLabel *>(watched)))) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            const QPoint at = static_cast<QWidget *>(watched)->mapTo(stbMain, mouse->position().toPoint());
            const QPoint global = mouse->globalPosition().toPoint();
            ui::runGuarded([&] { stbMainClick(at.x(), global); });
            return true;
        }
    }
    if (watched == m_client && event->type() == QEvent::Resize) {
        layoutClient();
    } else if (watched == m_mdi->viewport()) {
        if (event->type() == QEvent::Resize)
            placeLogo();
        // A child opened by the menu or by a form (not through BuatForm)
        // makes room for itself too; with the last child gone the panel
        // floats again.
        else if (event->type() == QEvent::ChildPolished && !m_mdi->forms().isEmpty())
            alignPanel1(true);
        else if (event->type() == QEvent::ChildRemoved && m_mdi->forms().isEmpty())
            alignPanel1(false);
        else if (event->type() == QEvent::MouseButtonDblClick
                 && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            ui::runGuarded([&] { FormDblClick(); });
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFUtama::FormDblClick()
{
    if (!m_dmodul || !m_dmodul->SudahLogin || m_dmodul->UserId.toLower() != u"admin")
        return;
    StatusForm = u"Buat"_s;
    FormRegistry::openChild(u"TfLapJualMaklon"_s, *m_mdi);
}

// --- menu handlers ------------------------------------------------------------------

void TFUtama::OutLook1Click()
{
    // The menu has toggled the item's check mark already.
    QAction *outLook = m_menu->action(QStringLiteral("OutLook1"));
    Panel1->setVisible(outLook ? outLook->isChecked() : !Panel1->isVisibleTo(this));
    layoutClient();
}

void TFUtama::Keluar1Click()
{
    if (ui::Dialogs::confirm(QStringLiteral("Yakin keluar dari program ..?")))
        close();
}

void TFUtama::LogIn1Click()
{
    startDataModule();
    {
        TFLogin login(this);
        login.closeMainWindow = [this] { close(); };
        login.showModal();
    }
    if (!LoginSukses)
        return;
    applyPollSwitches();
    tmrValidasiJurnalTimer();
    m_menu->ApplyUserRights(); // runs from the menu, through the guard
    // Once the rights decide who sees the set-aside rows.
    tmrAntrianTimer();
}

// --- timers, status bar and notifications --------------------------------------

bool TFUtama::notifOn() const
{
    return m_panels[8]->text() == kNotifOn;
}

void TFUtama::applyPollSwitches()
{
    // A login decides the polls of its level; the notification switch, when
    // off, keeps them off until it is clicked on again.
    tmrApproval->stop();
    if (ApprovalPollOn && notifOn())
        tmrApproval->start();
    if (TransferPollOn && notifOn())
        tmrMutasi->start();
}

void TFUtama::tmrAntrianTimer()
{
    runPoll(tmrAntrian, antrianPoll, LoginSukses);
}

void TFUtama::runPoll(QTimer *timer, const std::function<void()> &poll, bool keepOn)
{
    timer->stop();
    if (poll) {
        try {
            poll();
        } catch (const std::exception &) {
            // As every poll: the next tick tries again.
        }
    }
    stbMain->update();
    if (notifOn() && keepOn)
        timer->start();
}

void TFUtama::Timer1Timer()
{
    if (!m_dmodul)
        return;
    for (db::Connection *connection : {&m_dmodul->dbMydac, &m_dmodul->dbServer}) {
        if (!connection->isConnected())
            continue; // never opened, or lost for good: left alone
        try {
            // Never waits for the server: a link in doubt is left to the
            // next statement, which tells the user if it stays silent.
            connection->keepAlive(); // a lost session is opened again
        } catch (const db::Error &e) {
            // A session lost inside a transaction is for its owner to
            // report, at its next statement. A session that cannot be
            // opened again is reported once: it is no longer pinged.
            if (e.code() != db::Error::TransactionLost)
                ui::Dialogs::error(ui::errorText(e));
        }
    }
    // A link that came back (a later statement opened it again) or went
    // away shows in the status bar without waiting for the window to be
    // activated again.
    showConnectionState();
}

void TFUtama::tmrValidasiJurnalTimer()
{
    if (!m_dmodul)
        return;
    try {
        db::Connection &connection = m_dmodul->dbMydac;
        if (!connection.isConnected())
            connection.connect();
        const int year = ui::Clock::today().year();
        m_QCheckValidasi->close();
        m_QCheckValidasi->bind(u"Awal"_s, QDate(year, 1, 1));
        m_QCheckValidasi->bind(u"Akhir"_s, QDate(year, 12, 31));
        m_QCheckValidasi->open();
        m_panels[5]->setText(m_QCheckValidasi->field(u"Total"_s).asString());
    } catch (const std::exception &) {
        // A count that fails keeps the panel's last text.
    }
    stbMain->update();
}

void TFUtama::tmrMutasiTimer()
{
    tmrMutasi->stop();
    pmMutasi->clear();
    if (m_dmodul) {
        try {
            db::Connection &connection = m_dmodul->dbMydac;
            if (!connection.isConnected())
                connection.connect();
            m_QCheckMutasi->close();
            // This branch as the transfer forms name it (its database's row
            // when NamaCabang names none).
            const QString own = ownBranch(m_dmodul->dbMydac, NamaCabang);
            m_QCheckMutasi->bind(u"Perusahaan"_s, own.isEmpty() ? NamaCabang : own);
            m_QCheckMutasi->open();
            db::Query &q = *m_QCheckMutasi;
            for (int row = 0; row < q.recordCount(); ++row) {
                const QString number = q.cell(row, q.fieldIndex(u"NoMutasi"_s)).toString();
                const QString kind = q.cell(row, q.fieldIndex(u"Tipe"_s)).toString();
                const QString date =
                    report::formatValue(q.cell(row, q.fieldIndex(u"Tanggal"_s)), u"dd mmm yyyy"_s);
                const QString note = q.cell(row, q.fieldIndex(u"Keterangan"_s)).toString();
                QAction *item = pmMutasi->addAction(number + u" - "_s + date + u" : "_s + note);
                item->setProperty("NoMutasi", number);
                item->setProperty("Tipe", kind);
                connect(item, &QAction::triggered, this, [this, item] {
                    ui::runGuarded([this, item] { PopupMutasiCLick(item); });
                });
            }
            m_panels[6]->setText(QString::number(q.recordCount()));
        } catch (const std::exception &) {
            // A poll that fails (connection lost, no shared database) keeps
            // the panel's last text.
        }
    }
    stbMain->update();
    if (notifOn() && TransferPollOn)
        tmrMutasi->start();
}

void TFUtama::PopupMutasiCLick(QAction *item)
{
    // The transfer forms are for a logged-in user; after a log-out the
    // popup still lists the branch's transfers but opens nothing.
    if (!m_dmodul || !m_dmodul->SudahLogin)
        return;
    tmrMutasi->stop();
    NoMutasiCabang = item->property("NoMutasi").toString();
    const QString kind = item->property("Tipe").toString();
    if (kind == u"Kirim") {
        StatusMutasiKirim = u"Edit"_s;
        FormRegistry::openChild(u"TfMutasiCabangKirim"_s, *m_mdi);
    } else if (kind == u"Terima") {
        StatusMutasiTerima = u"Edit"_s;
        FormRegistry::openChild(u"TfMutasiCabangTerima"_s, *m_mdi);
    }
    if (TransferPollOn)
        tmrMutasi->start();
}

void TFUtama::tmrApprovalTimer()
{
    runPoll(tmrApproval, approvalPoll, ApprovalPollOn);
}

int TFUtama::stbMainPanelAt(int x) const
{
    for (int i = 0; i < m_panels.size(); ++i) {
        const QRect area(m_panels[i]->mapTo(stbMain, QPoint(0, 0)), m_panels[i]->size());
        if (x <= area.right())
            return i;
    }
    return int(m_panels.size()) - 1;
}

void TFUtama::stbMainClick(int x, const QPoint &globalPos)
{
    const int panel = stbMainPanelAt(x);
    // A popup's poll runs again once it closes, whatever the switch says,
    // for a level that has the poll.
    if (panel <= 4) {
        tmrApproval->stop();
        showPopup(*pm1, globalPos);
        if (ApprovalPollOn)
            tmrApproval->start();
    } else if (panel <= 6) {
        tmrMutasi->stop();
        showPopup(*pmMutasi, globalPos);
        if (TransferPollOn)
            tmrMutasi->start();
    } else if (panel == 7) {
        tmrAntrian->stop();
        showPopup(*pmAntrian, globalPos);
        tmrAntrianTimer();
    } else if (!notifOn()) {
        m_panels[8]->setText(kNotifOn);
        tmrValidasiJurnal->start();
        if (LoginSukses)
            tmrAntrian->start();
        if (TransferPollOn)
            tmrMutasi->start();
        if (ApprovalPollOn)
            tmrApproval->start();
    } else {
        m_panels[8]->setText(kNotifOff);
        tmrMutasi->stop();
        tmrApproval->stop();
        tmrAntrian->stop();
        tmrValidasiJurnal->stop();
    }
}

TFUtama::PanelLook TFUtama::stbMainDrawPanel(int index) const
{
    PanelLook look;
    if (!LoginSukses)
        return look;
    switch (index) {
    case 4: {
        const bool entitled = m_dmodul
                              && (m_dmodul->HakAkses == u"01" || m_dmodul->HakAkses == u"16"
                                  || m_dmodul->SuperUser == u"Y");
        look.showsText = entitled && approvalPending && approvalPending();
        look.background = Qt::red;
        break;
    }
    case 5:
        look.showsText = m_QCheckValidasi && m_QCheckValidasi->isActive() && !m_QCheckValidasi->isEmpty();
        look.background = colorOf(0xC08000);
        break;
    case 6:
        look.showsText = m_QCheckMutasi && m_QCheckMutasi->isActive() && !m_QCheckMutasi->isEmpty();
        look.background = colorOf(0x4080FF);
        break;
    case 7:
        look.showsText = antrianPending && antrianPending();
        look.background = QColor(Qt::darkRed);
        break;
    default:
        break;
    }
    if (!look.showsText)
        look.background = QColor();
    return look;
}

// --- one-time passwords and the database repair ------------------------------------

void TFUtama::OTPJual1Click()
{
    showOneTimePassword(u"otpjual"_s, u"OTP Penjualan"_s);
}

void TFUtama::OTPBeli1Click()
{
    showOneTimePassword(u"otpbeli"_s, u"OTP Pembelian"_s);
}

void TFUtama::showOneTimePassword(const QString &userId, const QString &title)
{
    if (!m_dmodul)
        return;
    db::Query QOTP(m_dmodul->dbMydac);
    QOTP.setSql(u"SELECT AES_DECRYPT(Password, :Kunci) Password FROM tuser WHERE UserID=:UserID"_s);
    QOTP.bind(u"Kunci"_s, m_dmodul->secrets().UserPasswordKey);
    QOTP.bind(u"UserID"_s, userId);
    QOTP.open();
    const QString password = QOTP.isEmpty() ? QString() : QOTP.field(u"Password"_s).asString();
    ui::Dialogs::message(title + u"\n\nUsername\t: "_s + userId + u"\nPassword\t: "_s + password);
}

void TFUtama::RepairDatabase1Click()
{
    if (!m_dmodul)
        return;
    // It ends other people's sessions: only when asked for.
    if (!ui::Dialogs::confirm(u"Hentikan semua koneksi database yang diam lebih dari 40 detik ..?"_s))
        return;
    // This program's own sessions and the server's own threads are never
    // ended: a killed session of ours would lose what it holds open, and
    // the scheduler or a replica would stop.
    QSet<quint64> own;
    for (const db::Connection *connection : {&m_dmodul->dbMydac, &m_dmodul->dbServer})
        if (connection->isConnected())
            own.insert(connection->threadId());
    db::Query &list = *m_QProcessList;
    list.close();
    list.open();
    db::Query QKill(m_dmodul->dbMydac);
    const int idColumn = list.fieldIndex(u"Id"_s);
    const int userColumn = list.fieldIndex(u"User"_s);
    const int commandColumn = list.fieldIndex(u"Command"_s);
    const int timeColumn = list.fieldIndex(u"Time"_s);
    int ended = 0;
    for (int row = list.recordCount() - 1; row >= 0; --row) {
        const quint64 id = list.cell(row, idColumn).toULongLong();
        if (list.cell(row, timeColumn).toLongLong() <= 40 || own.contains(id)
            || isServerThread(list.cell(row, userColumn).toString(), list.cell(row, commandColumn).toString()))
            continue;
        try {
            QKill.exec(u"Kill "_s + QString::number(id));
        } catch (const db::Error &e) {
            if (e.code() == 1094) // the session ended by itself meanwhile
                continue;
            throw;
        }
        ++ended;
    }
    list.close();
    TDmodul::Log(QString::number(ended) + u" thread(s) successfully terminated!"_s);
}

// --- imports from a workbook ------------------------------------------------------

void TFUtama::ImportHargaLockBarang()
{
    if (m_dmodul)
        TExcelImport().ImportHargaLockBarang();
}

void TFUtama::ImportTargetSPV()
{
    if (m_dmodul)
        TExcelImport().ImportTargetSPV();
}

void TFUtama::ImportRKS()
{
    if (m_dmodul)
        TExcelImport().ImportRKS();
}

void TFUtama::ImportRKS4()
{
    if (m_dmodul)
        TExcelImport().ImportRKS4();
}

void TFUtama::ImportRKSdanSistemBayar1Click()
{
    const bool split = m_QCabang && m_QCabang->isActive() && !m_QCabang->isEmpty()
                       && m_QCabang->field(u"PecahDivisi"_s).asString() == u"Ya";
    if (split)
        ImportRKS4();
    else
        ImportRKS();
}

// --- version check ----------------------------------------------------------------

void TFUtama::startUpdateThread()
{
    // An installation without an update server has nothing to ask.
    if (m_secrets.UpdateServer.trimmed().isEmpty())
        return;
    m_update = std::make_unique<TUpdateThread>(lblVer->text(), m_secrets.UpdateServer, PathAplikasi);
    m_update->closeForUpdate = [this] { WMCloseForUpdate(); };
    m_update->start();
}

void setMainStatusText(int index, const QString &text)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *main = qobject_cast<TFUtama *>(w))
            if (QLabel *panel = main->statusPanel(index))
                panel->setText(text);
}

} // namespace app
