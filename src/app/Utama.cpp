#include "app/Utama.h"

#include "app/Dmodul.h"
#include "app/Login.h"
#include "app/Menu.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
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
#include <QMenuBar>
#include <QResizeEvent>
#include <QStatusBar>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace app {

namespace {

const QString kProductCaption = QStringLiteral("Velmora");
constexpr int kPanel1Width = 151;
constexpr int kLogoWidth = 201;
constexpr int kLogoHeight = 73;

// Widths of stbMain's panels; 4 to 6 are counters drawn by the program.
constexpr int kPanelWidths[9] = {500, 200, 120, 250, 30, 50, 50, 50, 50};

void setBackground(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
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
    buildWindow();
    FormCreate();
}

TFUtama::~TFUtama()
{
    // The children and the queries go before the data module whose
    // connection they use.
    m_client->removeEventFilter(this);
    m_mdi->viewport()->removeEventFilter(this);
    delete m_mdi;
    m_mdi = nullptr;
    delete m_menu;
    m_menu = nullptr;
    m_QPecahGudang.reset();
    m_QCabang.reset();
    if (Dmodul == m_dmodul.get())
        Dmodul = nullptr;
    m_dmodul.reset();
    if (FUtama == this)
        FUtama = nullptr;
}

void TFUtama::buildWindow()
{
    resize(1024, 768);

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
    lblVer->setStyleSheet(QStringLiteral("color: white;"));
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
    m_menu->build(menuBar(), Panel1, m_mdi);
    OLBar = m_menu->launcher();
    panelLayout->setStretchFactor(OLBar, 1);
    Image2 = new QLabel(Panel1);
    Image2->setObjectName(QStringLiteral("Image2"));
    panelLayout->addWidget(Image2);

    stbMain = statusBar();
    stbMain->setObjectName(QStringLiteral("stbMain"));
    stbMain->setSizeGripEnabled(false);
    for (int i = 0; i < 9; ++i) {
        auto *panel = new QLabel(stbMain);
        panel->setObjectName(QStringLiteral("stbMainPanel%1").arg(i));
        panel->setFixedWidth(kPanelWidths[i]);
        panel->setFrameShape(QFrame::StyledPanel);
        if (i <= 4)
            panel->setAlignment(Qt::AlignCenter);
        stbMain->addPermanentWidget(panel);
        m_panels << panel;
    }
    m_panels[8]->setText(QStringLiteral("Notif ON"));

    m_client->installEventFilter(this);
    m_mdi->viewport()->installEventFilter(this);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *frame) {
        if (frame && !m_mdi->forms().isEmpty())
            alignPanel1(true);
    });

    setColor(kDesignColor);
}

void TFUtama::FormCreate()
{
    ApprovalPollOn = true;
    TDmodul::Log(QStringLiteral("Main form created"));
    if (m_start.log)
        ModeLog = QStringLiteral("Ya");
    TDmodul::Log(QStringLiteral("Locking menu"));
    m_menu->LockMenu();
    TDmodul::Log(QStringLiteral("Menu locked"));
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
        FormShow();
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

    // A failing start is shown, and the window opens all the same.
    ui::runGuarded([this] { m_dmodul->DataModuleCreate(); });

    for (int header : {0, 1, 2, 6})
        m_menu->setHeaderOpen(header, true);
    for (int header : {4, 5})
        m_menu->setHeaderOpen(header, false);

    m_dmodul->QryUmum.close();
    TDmodul::Log(QStringLiteral("Mainform shown"));

    if (m_start.versionCheck && startVersionCheck)
        startVersionCheck();

    setWindowTitle(windowTitle() + captionSuffix(NamaCabang, KodeGD));

    openQuery(*m_QPecahGudang);
}

bool TFUtama::event(QEvent *event)
{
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
    const db::ConnectionParams &params = connection.params();
    // The warning's own box gives the window back its activation: repeating
    // it for the same outage would never let the user past it.
    const bool reportLoss = !m_lossReported;
    if (!connection.isConnected()) {
        if (reportLoss)
            ui::Dialogs::warning(QStringLiteral("Koneksi ke Database terputus ! Hubungi Administrator."));
        m_panels[0]->setText(QStringLiteral("~ Not Connected :( ~"));
    } else {
        const QString server = m_dmodul->DevMode != u"Y" ? m_secrets.HostedServer1 : params.host;
        m_panels[0]->setText(QStringLiteral("~ Connected :: %1:%2.%3 ~").arg(server).arg(params.port).arg(params.database));
    }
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
    }
    return QMainWindow::eventFilter(watched, event);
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
    {
        TFLogin login(this);
        login.closeMainWindow = [this] { close(); };
        login.showModal();
    }
    if (!LoginSukses)
        return;
    m_menu->ApplyUserRights(); // runs from the menu, through the guard
}

} // namespace app
