#pragma once

// The main window's menu and launcher bar, built from the menu table: rights
// decide what is shown, the form registry and the main window's handlers
// decide what is enabled, and the items open their forms themselves.
//
// The main window owns one MainMenu:
//
//   menu.brandChildForm = [this](const QString &name, const QString &hide) { BrandChildForm(name, hide); };
//   menu.brandReportForm = [this](QWidget *form, const QString &hide) { BrandReportForm(form, hide); };
//   menu.setStatusText = [this](int panel, const QString &text) { stbMain->setPanelText(panel, text); };
//   menu.setHandler(QStringLiteral("Keluar1Click"), [this] { Keluar1Click(); });
//   menu.build(menuBar(), Panel1, mdiArea);
//   menu.LockMenu();
//
// Errors of an item's action (a database error, say) are shown in the
// standard error box; ApplyUserRights and LockMenu throw to their caller.

#include "platform/db/MemTable.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace db {
class BackgroundCount;
class Query;
}
namespace ui {
class MdiHost;
}

namespace app {

namespace menu {
struct Item;
}

class MainMenu : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void()>;

    explicit MainMenu(QObject *parent = nullptr);
    ~MainMenu() override;

    // Fills the menu bar, creates the launcher bar "OLBar" as a child of
    // launcherParent (added to its layout when it has one) and keeps the
    // MDI area the items open their forms in. Call once. Items start shown
    // as built; call LockMenu() to lock them.
    void build(QMenuBar *bar, QWidget *launcherParent, ui::MdiHost *host);

    // The action of an item by component name: the QAction whose objectName
    // is the name, for a submenu its menuAction(). Null for unknown names.
    QAction *action(const QString &name) const;
    QMenu *submenu(const QString &name) const;
    // Shown: the action is visible. A submenu item's visibility does not
    // depend on its parent's.
    bool isShown(const QString &name) const;
    // Enabled: shown, and its form registered or its handler set.
    bool isEnabled(const QString &name) const;

    // The launcher bar and its parts, indexed as in the launcher table.
    QWidget *launcher() const { return m_launcher; }
    QWidget *launcherHeader(int header) const;
    QAbstractButton *launcherButton(int header, int index) const;
    // Opens (shows the buttons of) or closes a header.
    void setHeaderOpen(int header, bool open);
    bool isHeaderOpen(int header) const;

    // Handlers of the direct items, by the handler names of the menu table:
    // "LogIn1Click" (shows TFLogin and applies the rights; the menu calls it
    // only when nobody is logged in and logs out otherwise), "OTPJual1Click",
    // "OTPBeli1Click", "ExportHargaLockBarang1Click",
    // "ImportHargaLockBarang1Click", "ImportTargetSPV1Click",
    // "ImportRKSdanSistemBayar1Click", "OutLook1Click" (the action is
    // checkable and already toggled when it runs), "RepairDatabase1Click",
    // "Keluar1Click". A handler not set here is taken from
    // FormRegistry::action; a direct item without either is disabled;
    // "LogOut1Click" is the menu's own.
    void setHandler(const QString &handlerName, Handler handler);

    // Enables exactly the items whose form is registered or whose handler is
    // set. build() and setHandler() call it; call it after registering forms
    // later on.
    void refreshEnabled();

    // Runs an item as a click does; nothing when it is disabled.
    void click(const QString &name);

    // --- hooks to the main window --------------------------------------
    // BrandChildForm: the form's component name ("FTransBeli") and the hide flag ("Ya" or "").
    std::function<void(const QString &formName, const QString &hideFlag)> brandChildForm;
    // BrandReportForm: the modal form and the hide flag.
    std::function<void(QWidget *form, const QString &hideFlag)> brandReportForm;
    // Sets the text of a status-bar panel.
    std::function<void(int panel, const QString &text)> setStatusText;
    // The owner of modal forms opened with an owner; the menu bar's window
    // when not set.
    QPointer<QWidget> modalOwner;

    // --- the main window's menu routines -------------------------------
    // Closes the MDI children and shows only File, Log In, Log Out, Menu
    // and Keluar; clears status panels 1 to 4; hides the launcher buttons
    // but Log In, Log Out and Keluar, and the launcher headers 2 and 3.
    void LockMenu();
    // Shows what the logged-in user's level is granted (app::Dmodul's
    // session); writes the "Login" audit row, fills status panels 1 to 3 and
    // opens the minimum-stock list when items are below their minimum.
    // Throws db::Error when a query fails; what was shown until then stays.
    void ApplyUserRights();
    // Asks "Yakin Logout ?"; on Yes clears the session and locks the menu.
    void LogOut1Click();
    void LogIn1Click();

    // The minimum-stock check of the last login (the main window's QDisplay):
    // run after the login returned, and only when LapStockMinim is "Y", on a
    // session of its own in a worker thread, so that the main window is
    // usable at once however long a large branch's stock takes; its rows
    // arrive through the event loop and open the list when there are any.
    db::MemTable *QDisplay() const { return m_qDisplay.get(); }
    // Waits until the check started last has read its rows; they are then
    // waiting in the event queue (for tests and benchmarks).
    void waitForMinimumStockCheck();

private:
    void checkMinimumStock();

    struct Launch {
        QAbstractButton *button;
        const menu::Item *item;
        bool acts;
    };

    void run(const menu::Item &item);
    void openChild(const menu::Item &item);
    void openModal(const menu::Item &item);
    void runDirect(const menu::Item &item);
    bool enabledByRegistry(const menu::Item &item) const;
    void show(const menu::Item &item);
    bool ruleAllows(const menu::Item &item) const;
    void status(int panel, const QString &text);

    QPointer<QMenuBar> m_bar;
    QPointer<ui::MdiHost> m_host;
    QPointer<QWidget> m_launcher;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
    QHash<QString, Handler> m_handlers;
    std::vector<QWidget *> m_headers;
    std::vector<QWidget *> m_pages;
    std::vector<std::vector<Launch>> m_buttons;
    std::shared_ptr<db::MemTable> m_qDisplay;
    std::unique_ptr<db::BackgroundCount> m_minimumStock;
};

} // namespace app
