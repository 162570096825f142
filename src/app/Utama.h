#pragma once

// The main window `TFUtama`: the MDI parent of every child form, holder of
// the main menu, the launcher bar, the company logo and the status bar, and
// of the public fields every form reads (MainFields). Closing it ends the
// program.

#include "app/Branding.h"
#include "app/MainFields.h"
#include "app/Secrets.h"
#include "platform/ui/MdiHost.h"

#include <QColor>
#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <QPoint>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QTimer;

namespace db {
class Query;
}

namespace app {

class MainMenu;
class TDmodul;
class TUpdateThread;

// What the command line (the arguments after the program's name) asks of
// start-up. Both switches compare exactly, case and dashes included.
struct StartArguments {
    bool log = false;          // "-log" as the first or the second argument
    bool versionCheck = true;  // off only with "-skipupdatecheck" as the first argument
};
StartArguments readStartArguments(const QStringList &arguments);

class TFUtama : public QMainWindow, public MainFields {
    Q_OBJECT
public:
    // `arguments`: the command line after the program's name. The window
    // is created with the menu locked; the data module follows at the
    // first showing.
    TFUtama(Secrets secrets, QStringList arguments, QWidget *parent = nullptr);
    ~TFUtama() override;

    // Brings the open child of class F to the front, or creates one with
    // these constructor arguments (an open "Inventaris" child is created
    // anew); then the left panel makes room for the children.
    template <class F, class... Args>
    F *BuatForm(Args &&...args)
    {
        F *form = m_mdi->open<F>(std::forward<Args>(args)...);
        if (!m_mdi->forms().isEmpty())
            alignPanel1(true);
        return form;
    }

    // The branding of a child form found by its objectName (compared
    // without regard to case) and of a modal report form. A non-empty
    // `hide` hides the form's "Image1". The logo goes into the form's picture
    // "Logo" (a QLabel), the colour onto its panel "Panel1"; what the form
    // does not have is left out.
    void BrandChildForm(const QString &formName, const QString &hide);
    void BrandReportForm(QWidget *form, const QString &hide);

    // File > Keluar: asks, then closes the window (and the program).
    void Keluar1Click();
    // File > Menu: shows or hides the left panel.
    void OutLook1Click();
    // File > Log In while nobody is logged in: the login dialog, then the
    // level's rights (the menu logs out instead while a user is logged in).
    void LogIn1Click();

    // The version check starts here at the first showing unless the
    // command line skips it: by default a TUpdateThread asking the update
    // server of the protected settings (none when that is empty). Empty:
    // nothing starts.
    std::function<void()> startVersionCheck;

    // The start-up's database work (the data module, its connection, the
    // company) runs as the window first shows. Set, it is handed the work
    // at the window's first paint instead, to run once those pixels are on
    // the display; Ctrl+L, or an activation that comes first, runs it at once.
    std::function<void(std::function<void()>)> afterFirstPaint;

    // --- timers, status bar and notifications ---------------------------
    // Keep-alive of both connections, every 10 s from creation.
    void Timer1Timer();
    // Journal count (panel 5): hourly from creation, and after every login.
    void tmrValidasiJurnalTimer();
    // Branch-transfer poll (panel 6 and pmMutasi), every 15 s once a login
    // of a level with the poll (TransferPollOn) switched it on.
    void tmrMutasiTimer();
    // Approval poll, every 5 s while ApprovalPollOn: runs approvalPoll.
    void tmrApprovalTimer();
    // Poll of the stock queue's set-aside rows (panel 7 and pmAntrian),
    // every 15 s once logged in, and at the login: runs antrianPoll.
    void tmrAntrianTimer();
    // A transfer of pmMutasi chosen: its form opens on it.
    void PopupMutasiCLick(QAction *item);
    // A click on the status bar at `x` (stbMain's own coordinates): the
    // approval popup over panels 0 to 4, the transfer popup over panels 5
    // and 6, the set-aside popup over panel 7, the notification switch
    // over panel 8.
    // The popups open at `globalPos`.
    void stbMainClick(int x, const QPoint &globalPos);
    // A double click on the empty work area: the toll dispatch report for
    // the user "admin" (any letter case), nothing for another user.
    void FormDblClick();
    // The panel under `x` (stbMain's coordinates): the first whose right
    // edge is not left of it; 8 right of the last.
    int stbMainPanelAt(int x) const;
    // Panel 8 reads "Notif ON".
    bool notifOn() const;

    // How the owner-drawn panels 4 to 7 are painted: their text white and
    // bold on a colour while what they count is there, else blank on the
    // button face.
    struct PanelLook {
        bool showsText = false;
        QColor background;
    };
    PanelLook stbMainDrawPanel(int index) const;

    // File > One Time Password > Jual / Beli.
    void OTPJual1Click();
    void OTPBeli1Click();
    // Utility > Repair Database: asks, then ends the sessions of other
    // clients idle for more than 40 seconds.
    void RepairDatabase1Click();

    // File > Import Harga Lock Barang, Import Target SPV, Import RKS dan
    // Sistem Bayar: updates read from a workbook (TExcelImport) on the
    // branch connection, with their progress in panel 1. The last item runs
    // ImportRKS4 when this branch is split into divisions (PecahDivisi of
    // QCabang as it stands is "Ya"), else ImportRKS.
    void ImportHargaLockBarang();
    void ImportTargetSPV();
    void ImportRKS();
    void ImportRKS4();
    void ImportRKSdanSistemBayar1Click();

    // The approval inbox plugs in here. approvalPoll runs at every tick of
    // tmrApproval (the timer is stopped meanwhile) and refills pm1 and the
    // text of panel 4; approvalPending tells whether its last poll found
    // requests (panel 4 is coloured then). Empty: the ticks do nothing.
    std::function<void()> approvalPoll;
    std::function<bool()> approvalPending;
    // The set-aside stock queue's inbox plugs in the same way: antrianPoll
    // at every tick of tmrAntrian refills pmAntrian and panel 7,
    // antrianPending colours the panel. Empty: the ticks do nothing.
    std::function<void()> antrianPoll;
    std::function<bool()> antrianPending;

    // Shows a popup menu at a screen position and returns once it closed
    // (QMenu::exec by default). Tests choose from it instead.
    std::function<void(QMenu &, const QPoint &)> showPopup;

    QTimer *Timer1;
    QTimer *tmrValidasiJurnal;
    QTimer *tmrMutasi;
    QTimer *tmrApproval;
    QTimer *tmrAntrian;
    QMenu *pmMutasi;   // branch transfers waiting for this branch
    QMenu *pm1;        // approval requests, filled by the approval inbox
    QMenu *pmAntrian;  // the stock queue's set-aside rows, filled by their inbox

    // The data module, created at the first showing.
    TDmodul *dataModule() const { return m_dmodul.get(); }
    // The menu bar's items, the launcher bar and the rights.
    MainMenu *mainMenu() const { return m_menu; }
    ui::MdiHost *mdiArea() const { return m_mdi; }
    // Panel `index` (0 to 8) of `stbMain`.
    QLabel *statusPanel(int index) const { return m_panels.value(index); }
    // The window colour as the branding rows compare it.
    ColorCode Color() const { return m_color; }
    // The picture loaded into `LogoUtama` (null when none was).
    const QPixmap &logoPicture() const { return m_logoPicture; }
    // True while the left panel takes its room from the MDI area; false
    // while it floats over it.
    bool panel1AlignedLeft() const { return m_panelAligned; }

    // This branch's active division warehouses (Cabang, KodeGD, NamaGD) and
    // whether it is split into divisions (PecahDivisi); they live on the
    // branch connection, so they exist once the data module does.
    db::Query *QPecahGudang() const { return m_QPecahGudang.get(); }
    db::Query *QCabang() const { return m_QCabang.get(); }
    // The journal count, the transfer poll and the process list of the
    // database repair ("Show FULL PROCESSLIST"), on the branch connection
    // once the data module exists.
    db::Query *QCheckValidasi() const { return m_QCheckValidasi.get(); }
    db::Query *QCheckMutasi() const { return m_QCheckMutasi.get(); }
    db::Query *QProcessList() const { return m_QProcessList.get(); }

    QWidget *Panel1;
    QWidget *OLBar;
    QLabel *Image2;
    QLabel *LogoUtama;
    QLabel *lblVer;
    QStatusBar *stbMain;

public slots:
    // A newer version was found: the program ends without a question, so
    // that the update can replace it. Posted by the version check's thread.
    void WMCloseForUpdate() { close(); }

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    // FormShow once, and FormActivate after it when the window is already active.
    void startDataModule();
    void FormActivate();
    void showConnectionState();
    void buildWindow();
    void applyMainBranding(const QString &company);
    void setColor(ColorCode color);
    void placeLogo();
    void alignPanel1(bool aligned);
    void layoutClient();
    void openQuery(db::Query &query);
    void brandForm(QWidget *form, const QString &hide, bool report);
    void buildStatusBar();
    void buildTimers();
    void applyPollSwitches();
    // One tick of a poll run by a hook: `timer` stopped while `poll` runs
    // (its errors kept from the user), the status bar repainted, and the
    // timer started again while the notifications are on and `keepOn`.
    void runPoll(QTimer *timer, const std::function<void()> &poll, bool keepOn);
    void showOneTimePassword(const QString &userId, const QString &title);
    void startUpdateThread();

    Secrets m_secrets;
    StartArguments m_start;
    ui::MdiHost *m_mdi = nullptr;
    MainMenu *m_menu = nullptr;
    QWidget *m_client = nullptr;
    QList<QLabel *> m_panels;
    std::unique_ptr<TDmodul> m_dmodul;
    std::unique_ptr<db::Query> m_QPecahGudang;
    std::unique_ptr<db::Query> m_QCabang;
    std::unique_ptr<db::Query> m_QCheckValidasi;
    std::unique_ptr<db::Query> m_QCheckMutasi;
    std::unique_ptr<db::Query> m_QProcessList;
    std::unique_ptr<TUpdateThread> m_update;
    ColorCode m_color = kDesignColor;
    QPixmap m_logoPicture;
    int m_logoRightGap = 0;
    bool m_panelAligned = false;
    bool m_shown = false;
    bool m_started = false;
    bool m_paintedOnce = false;
    bool m_activating = false;
    bool m_lossReported = false;
};

// Puts `text` into panel `index` of the main window's status bar; nothing
// when no main window is open (a form shown alone, a test).
void setMainStatusText(int index, const QString &text);

} // namespace app
