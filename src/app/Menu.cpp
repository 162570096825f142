/*
 * Turns the static menu table into a menu bar and a side launcher, and runs what the user clicks
 * there. Enabling follows registration (refreshEnabled), while visibility follows the login
 * (LockMenu, ApplyUserRights); the two are independent, so an item can be shown yet greyed out.
 * Menu actions and launcher buttons both go through click(), which checks the item and hands it to
 * run() for dispatch by kind. ApplyUserRights() shows items and hides none, so it relies on
 * LockMenu() having hidden the previous user's items first.
 */
#include "app/Menu.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/FormRegistry.h"
#include "app/MainFields.h"
#include "app/MenuTable.h"
#include "app/Umum.h"
#include "platform/db/BackgroundCount.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MdiHost.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>


namespace app {

using menu::Brand;
using menu::Item;
using menu::Kind;
using menu::Rule;

namespace {

// Optional texts in the table are null pointers; they become empty strings here.
QString latin1(const char *text)
{
    return text ? QString::fromLatin1(text) : QString();
}

const QString kHideImage1 = QStringLiteral("Ya");

} // namespace

MainMenu::MainMenu(QObject *parent) : QObject(parent)
{
}

MainMenu::~MainMenu() = default;

void MainMenu::build(QMenuBar *bar, QWidget *launcherParent, ui::MdiHost *host)
{
    m_bar = bar;
    m_host = host;

    for (const Item &item : menu::items()) {
        const QString name = latin1(item.name);
        // The table must list a submenu before its children: a parent that is not in `m_menus` yet
        // comes back null, and the item would land on the bar itself. A separator has no such
        // fallback and needs an existing parent.
        QMenu *parentMenu = item.parent ? m_menus.value(latin1(item.parent)) : nullptr;
        QAction *action = nullptr;
        switch (item.kind) {
        case Kind::Submenu: {
            QMenu *m = parentMenu ? parentMenu->addMenu(latin1(item.caption)) : bar->addMenu(latin1(item.caption));
            m->setObjectName(name);
            m_menus.insert(name, m);
            action = m->menuAction();
            break;
        }
        case Kind::Separator:
            action = parentMenu->addSeparator();
            break;
        // Child, Modal, Direct and Nothing items all become plain actions; what a click does is
        // decided later from the table, by name.
        default:
            action = new QAction(latin1(item.caption), parentMenu ? static_cast<QObject *>(parentMenu) : bar);
            if (parentMenu)
                parentMenu->addAction(action);
            else
                bar->addAction(action);
            if (item.shortcut)
                action->setShortcut(QKeySequence(latin1(item.shortcut)));
            if (item.checkable) {
                action->setCheckable(true);
                action->setChecked(true);
            }
            ui::onTriggered(action, [this, name] { click(name); });
            break;
        }
        action->setObjectName(name);
        m_actions.insert(name, action);
    }

    auto *olBar = new QWidget(launcherParent);
    olBar->setObjectName(QStringLiteral("OLBar"));
    auto *barLayout = new QVBoxLayout(olBar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(1);
    const auto headers = menu::launcherHeaders();
    // All three vectors are sized up front, so a header number is a valid index into each, even
    // for a header without buttons.
    m_headers.assign(headers.size(), nullptr);
    m_pages.assign(headers.size(), nullptr);
    m_buttons.assign(headers.size(), {});
    for (size_t h = 0; h < headers.size(); ++h) {
        auto *group = new QWidget(olBar);
        group->setObjectName(QStringLiteral("OLBarHeader%1").arg(h));
        auto *groupLayout = new QVBoxLayout(group);
        groupLayout->setContentsMargins(0, 0, 0, 0);
        groupLayout->setSpacing(0);
        auto *title = new QToolButton(group);
        title->setText(latin1(headers[h].caption));
        // "&File" is the menu bar's Alt+F; the header only shows the letter.
        title->setShortcut(QKeySequence());
        title->setCheckable(true);
        title->setChecked(true);
        title->setToolButtonStyle(Qt::ToolButtonTextOnly);
        title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto *page = new QWidget(group);
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(4, 2, 4, 2);
        groupLayout->addWidget(title);
        groupLayout->addWidget(page);
        // The title's checked state drives the page, so folding by mouse and by setHeaderOpen()
        // take the same path.
        connect(title, &QToolButton::toggled, page, &QWidget::setVisible);
        barLayout->addWidget(group);
        m_headers[h] = group;
        m_pages[h] = page;
    }
    barLayout->addStretch();
    for (const menu::LauncherButton &b : menu::launcherButtons()) {
        auto &row = m_buttons[size_t(b.header)];
        auto *button = new QPushButton(latin1(b.caption), m_pages[size_t(b.header)]);
        // The row size before the push is the button's index, so the second button under header 1
        // is named "OLBarButton1_1".
        button->setObjectName(QStringLiteral("OLBarButton%1_%2").arg(b.header).arg(row.size()));
        button->setFlat(true);
        m_pages[size_t(b.header)]->layout()->addWidget(button);
        // show() compares this pointer with the addresses of the entries in menu::items(), so it
        // has to point into that same table and not at a copy.
        const Item *item = b.item ? menu::findItem(QString::fromLatin1(b.item)) : nullptr;
        // A button that does not act gets no click handler, but it still keeps its item so that
        // rights can show and hide it.
        if (item && b.acts) {
            const QString name = latin1(item->name);
            ui::onClicked(button, [this, name] { click(name); });
        }
        row.push_back(Launch{button, item, b.acts});
    }
    m_launcher = olBar;
    if (launcherParent && launcherParent->layout())
        launcherParent->layout()->addWidget(olBar);

    // Items whose form or handler is not registered yet start disabled; a form registered after
    // this point needs another refresh.
    refreshEnabled();
}

QAction *MainMenu::action(const QString &name) const
{
    return m_actions.value(name, nullptr);
}

QMenu *MainMenu::submenu(const QString &name) const
{
    return m_menus.value(name, nullptr);
}

bool MainMenu::isShown(const QString &name) const
{
    const QAction *a = action(name);
    return a && a->isVisible();
}

bool MainMenu::isEnabled(const QString &name) const
{
    const QAction *a = action(name);
    return a && a->isEnabled();
}

QWidget *MainMenu::launcherHeader(int header) const
{
    return header >= 0 && size_t(header) < m_headers.size() ? m_headers[size_t(header)] : nullptr;
}

QAbstractButton *MainMenu::launcherButton(int header, int index) const
{
    if (header < 0 || size_t(header) >= m_buttons.size())
        return nullptr;
    const auto &row = m_buttons[size_t(header)];
    return index >= 0 && size_t(index) < row.size() ? row[size_t(index)].button : nullptr;
}

void MainMenu::setHeaderOpen(int header, bool open)
{
    QWidget *group = launcherHeader(header);
    if (!group)
        return;
    // The title is the group's one QToolButton, since the launcher entries are QPushButtons, so
    // searching by type finds the right widget.
    if (auto *title = group->findChild<QToolButton *>())
        title->setChecked(open);
}

bool MainMenu::isHeaderOpen(int header) const
{
    // isHidden() reads the page's own state; isVisible() would also report false while the main
    // window itself is not on screen.
    return header >= 0 && size_t(header) < m_pages.size() && !m_pages[size_t(header)]->isHidden();
}

void MainMenu::setHandler(const QString &handlerName, Handler handler)
{
    // A handler set twice under one name is replaced. The refresh follows because the item may
    // have been disabled for want of this handler.
    m_handlers.insert(handlerName, std::move(handler));
    refreshEnabled();
}

bool MainMenu::enabledByRegistry(const Item &item) const
{
    // Being left out wins over any registration.
    if (item.leftOut)
        return false;
    switch (item.kind) {
    case Kind::Child:
        return m_host && FormRegistry::isChild(QString::fromLatin1(item.form));
    case Kind::Modal:
        return FormRegistry::isModal(QString::fromLatin1(item.form));
    case Kind::Direct:
        // Logging out is built into this class and needs no handler. Other direct items need one
        // set here or an action in the registry.
        return latin1(item.handler) == u"LogOut1Click" || m_handlers.contains(latin1(item.handler))
               || FormRegistry::action(latin1(item.handler));
    case Kind::Submenu:
    case Kind::Separator:
    case Kind::Nothing:
        return true;
    }
    return false;
}

void MainMenu::refreshEnabled()
{
    for (const Item &item : menu::items())
        if (QAction *a = action(QString::fromLatin1(item.name)))
            a->setEnabled(enabledByRegistry(item));
    // A button that does not act stays enabled; one that acts without a matching item is disabled,
    // as it could run nothing.
    for (const auto &row : m_buttons)
        for (const Launch &l : row)
            l.button->setEnabled(!l.acts || (l.item && enabledByRegistry(*l.item)));
}

void MainMenu::click(const QString &name)
{
    const Item *item = menu::findItem(name);
    // Tested again at click time, because a form or action may have been removed since the last
    // refresh and callers can pass any name.
    if (!item || !enabledByRegistry(*item))
        return;
    // Also when called directly (a launcher, a test): what the item throws
    // is shown, and the program goes on.
    ui::runGuarded([&] { run(*item); });
}

void MainMenu::run(const Item &item)
{
    switch (item.kind) {
    case Kind::Child:
        openChild(item);
        break;
    case Kind::Modal:
        openModal(item);
        break;
    case Kind::Direct:
        runDirect(item);
        break;
    case Kind::Submenu:
    case Kind::Separator:
    case Kind::Nothing:
        break;
    }
}

void MainMenu::openChild(const Item &item)
{
    // The modes must be written before the form opens, as it may read them while it is being
    // created. Entries without a field are skipped, and so are names that modeField() does not
    // know.
    for (const menu::Mode &mode : item.modes)
        if (mode.field)
            if (QString *field = menu::modeField(*FUtama, QString::fromLatin1(mode.field)))
                *field = latin1(mode.value);
    const QString formClass = latin1(item.form);
    ui::MdiForm *form = FormRegistry::openChild(formClass, *m_host);
    if (!form)
        return;
    const QString formName = menu::formComponentName(formClass);
    // BrandChildForm finds the form by its component name.
    if (form->objectName().isEmpty())
        form->setObjectName(formName);
    // Both brands call the same hook; they differ in the second argument, which is "Ya" for Child
    // and empty for ChildKeepsImage1.
    if (brandChildForm && (item.brand == Brand::Child || item.brand == Brand::ChildKeepsImage1))
        brandChildForm(form->objectName(), item.brand == Brand::Child ? kHideImage1 : QString());
}

void MainMenu::openModal(const Item &item)
{
    // The owner is null for an ownerless item, otherwise `modalOwner` if set, otherwise the window
    // that holds the menu bar.
    QWidget *owner = nullptr;
    if (!item.ownerless)
        owner = modalOwner ? modalOwner.data() : (m_bar ? m_bar->window() : nullptr);
    std::unique_ptr<ui::ModalForm> form = FormRegistry::createModal(QString::fromLatin1(item.form), owner);
    if (!form)
        return;
    if (item.formCaption)
        form->setWindowTitle(latin1(item.formCaption));
    // Forms spell their title label "LblForm" or "lblForm"; component names
    // never depended on case.
    if (item.titleLabel) {
        for (QLabel *title : form->findChildren<QLabel *>()) {
            if (title->objectName().compare(u"LblForm", Qt::CaseInsensitive) == 0) {
                title->setText(latin1(item.titleLabel));
                break;
            }
        }
    }
    if (item.brand == Brand::Report && brandReportForm)
        brandReportForm(form.get(), kHideImage1);
    // The average price column goes when the setting is exactly "Y" and the user is no super user;
    // a setting of "y" leaves it in place. The grid takes its columns as a whole list, so a
    // filtered copy is set back.
    if (item.hidesHargaAvg && isOn(FUtama->HiddenHrgBeli) && !isSuperUser()) {
        if (auto *grid = form->findChild<ui::DbGrid *>(QStringLiteral("GridLap"))) {
            std::vector<ui::Column> columns = grid->columns();
            std::erase_if(columns, [](const ui::Column &c) {
                return c.field.compare(u"HargaAvg", Qt::CaseInsensitive) == 0;
            });
            grid->setColumns(std::move(columns));
        }
    }
    // Title, branding and columns are settled before this call so that the user never sees them
    // change. The form is destroyed when this function returns.
    form->showModal();
}

void MainMenu::runDirect(const Item &item)
{
    const QString handler = latin1(item.handler);
    // The two session items are caught before the handler table is read, so a handler set for
    // "LogOut1Click" is not run from the menu.
    if (handler == u"LogOut1Click") {
        LogOut1Click();
        return;
    }
    if (handler == u"LogIn1Click") {
        LogIn1Click();
        return;
    }
    // A copy: the handler may replace the handlers.
    const Handler h = m_handlers.contains(handler) ? m_handlers.value(handler) : FormRegistry::action(handler);
    // A handler set on this menu hides the registry's action of the same name, even if that
    // handler is empty; in that case the click does nothing.
    if (h)
        h();
}

void MainMenu::LogIn1Click()
{
    // The same item serves both ways: while somebody is logged in it leads to the logout question
    // instead of the login dialog.
    if (Dmodul && Dmodul->SudahLogin) {
        LogOut1Click();
        return;
    }
    const Handler h = m_handlers.value(QStringLiteral("LogIn1Click"));
    if (h)
        h();
}

void MainMenu::LogOut1Click()
{
    if (!ui::Dialogs::confirm(QStringLiteral("Yakin Logout ?")))
        return;
    // The session is ended only if there is one, but the menu is locked in either case.
    if (Dmodul && Dmodul->SudahLogin)
        Dmodul->LockUser();
    LockMenu();
}

void MainMenu::status(int panel, const QString &text)
{
    if (setStatusText)
        setStatusText(panel, text);
}

void MainMenu::LockMenu()
{
    // Cancelled first, so that a stock check still under way does not bring up its list after the
    // logout.
    if (m_minimumStock)
        m_minimumStock->cancel();
    if (m_host) {
        // Iterates over its own list, since closing a form can change the host's.
        const QList<ui::MdiForm *> open = m_host->forms();
        for (ui::MdiForm *form : open)
            form->closeForm();
    }

    // Hides everything except "File1", then shows the few items of the locked state again. The
    // order matters: the second loop undoes the first for those names.
    for (QAction *a : std::as_const(m_actions))
        if (a->objectName() != u"File1")
            a->setVisible(false);
    for (const char *name : menu::kLockedMenuItems)
        if (QAction *a = action(QString::fromLatin1(name)))
            a->setVisible(true);

    for (int panel = 1; panel <= 4; ++panel)
        status(panel, QString());

    for (const auto &row : m_buttons) {
        for (const Launch &l : row) {
            if (!l.item)
                continue;
            // Names are compared by content, with case. Buttons without an item were skipped above
            // and keep their visibility.
            const bool stays = std::any_of(std::begin(menu::kAlwaysShownButtons), std::end(menu::kAlwaysShownButtons),
                                           [&](const char *name) { return qstrcmp(name, l.item->name) == 0; });
            if (!stays)
                l.button->setVisible(false);
        }
    }
    for (int header : menu::kHeadersHiddenWhenLocked)
        if (QWidget *group = launcherHeader(header))
            group->setVisible(false);
}

void MainMenu::show(const Item &item)
{
    // Shows just this item and not its submenu, which stays hidden until a rule of its own shows
    // it.
    if (QAction *a = action(QString::fromLatin1(item.name)))
        a->setVisible(true);
    // Several launcher buttons may stand for one item, so the search does not stop at the first
    // match.
    for (const auto &row : m_buttons)
        for (const Launch &l : row)
            if (l.item == &item)
                l.button->setVisible(true);
}

bool MainMenu::ruleAllows(const Item &item) const
{
    // Asked once the user's level already holds the item's right; this adds the per-user
    // condition. With AdmPeny "ADM1", user "adm1" is refused a RightExceptAdmPeny item because
    // case is ignored. Rules that do not depend on a right end in the default and are shown
    // through showByRule() instead.
    switch (item.rule) {
    case Rule::Right:
        return true;
    case Rule::RightExceptAdmPeny:
        return Dmodul->UserId.toLower() != FUtama->AdmPeny.toLower();
    case Rule::RightPindahTransaksi:
        return Dmodul->UserId == QString::fromLatin1(menu::kPindahTransaksiUser1)
            || Dmodul->UserId == QString::fromLatin1(menu::kPindahTransaksiUser2);
    default:
        return false;
    }
}

void MainMenu::ApplyUserRights()
{
    TDmodul &dm = *Dmodul;
    const auto showByRule = [this](Rule rule) {
        for (const Item &item : menu::items())
            if (item.rule == rule)
                show(item);
    };

    // Both conditions must hold: a super user of level "02" gets nothing from this rule.
    if (dm.SuperUser == u"Y" && dm.HakAkses == u"01")
        showByRule(Rule::SuperUserLevel01);

    // One right can open several items, hence a list per name. The names read from the database
    // are lowercased before the lookup, so the keys must be lower case too.
    QHash<QString, std::vector<const Item *>> byRight;
    for (const Item &item : menu::items()) {
        const QString right = menu::rightName(item);
        if (!right.isEmpty())
            byRight[right].push_back(&item);
    }

    // The warehouse's name for the status bar comes with the rights, and
    // whether the server takes writes.
    db::Query warehouse(dm.dbMydac, QStringLiteral("SELECT (SELECT NamaGD FROM tm_gudang WHERE KodeGD=%1) AS NamaGD, "
                                                   "@@read_only AS HanyaBaca")
                                        .arg(dm.dbMydac.quote(FUtama->KodeGD)));
    // Posted before the rights query is opened, and its fields are read only after that query is
    // done.
    warehouse.postOpen();
    db::Query &q = dm.QryUmum;
    q.close();
    // A right counts only if both the menu entry is active and its grant to the user's level has
    // status '1'.
    q.setSql(QStringLiteral("select b.menu_id,b.menu from tuserlevel a,tmenu b where a.menu=b.menu_id "
                            "and b.status_aktive='1' and a.status='1' and a.userlevel_id=")
             + dm.dbMydac.quote(dm.HakAkses));
    q.open();

    showByRule(Rule::EveryLogin);

    // The id is compared without regard to case, the user name exactly: "ADMIN" matches the first
    // test, "Pajak" fails the second.
    const bool admin = dm.UserId.toLower() == u"admin";
    const bool pajak = dm.UserName == u"pajak";
    for (q.first(); !q.eof(); q.next()) {
        const QString right = q.field(QStringLiteral("menu")).asString().toLower();
        // A right that no menu item uses gives an empty list and is passed over.
        for (const Item *item : byRight.value(right))
            if (ruleAllows(*item))
                show(*item);
        // This rule and the next run once per granted right, so a level without any right shows
        // none of their items; repeating them changes nothing, as showing an item twice has no
        // further effect.
        if (admin)
            showByRule(Rule::UserIdAdmin);
        if (pajak)
            showByRule(Rule::UserNamePajak);
    }
    q.close();

    // If the posted result has not arrived by now it is collected here, before its fields are read
    // below.
    if (!warehouse.isActive())
        dm.dbMydac.finishPosted();
    const bool readOnly = warehouse.field(QStringLiteral("HanyaBaca")).asInteger() != 0;
    dm.dbMydac.noteServerReadOnly(readOnly);
    // A read-only server (a replica) keeps no audit row: the status bar
    // says so beside the user.
    if (!readOnly)
        WriteUserLog2(QStringLiteral("Login"), dm.UserName + QStringLiteral(" - ") + dm.UserId);

    // For a user named "KASIR" the panel reads " :: KASIR ::", followed by the note when the
    // server is read-only.
    status(1, QStringLiteral(" :: ") + dm.UserName + QStringLiteral(" ::")
                  + (readOnly ? QStringLiteral(" server hanya-baca, login tidak dicatat") : QString()));
    status(2, FUtama->KodeGD);
    status(3, warehouse.field(QStringLiteral("NamaGD")).asString());

    // The list is only wanted when the settings file asks for it; the check
    // runs once the login has returned, so the unlocked main window shows
    // before a large branch's stock is searched.
    if (isOn(FUtama->LapStockMinim))
        QTimer::singleShot(0, this, [this] { ui::runGuarded([this] { checkMinimumStock(); }); });
}

void MainMenu::checkMinimumStock()
{
    TDmodul &dm = *Dmodul;
    // The check was queued by a timer, and the user may have logged out before it ran.
    if (!dm.SudahLogin)
        return;
    // The worker is kept from one login to the next and rebuilt only when the connection names
    // another database.
    if (!m_minimumStock || m_minimumStock->params().database != dm.dbMydac.params().database)
        m_minimumStock = std::make_unique<db::BackgroundCount>(dm.dbMydac.params());
    // Only items with a minimum are read (the index on the minimum), each
    // with its stock row in its own sales warehouse (the stock row's key).
    m_minimumStock->startRows(
        QStringLiteral("select a.kodebrg,b.namabrg,a.kodegd,a.stockakhir,b.stockmin from tm_barang b "
                       "join tm_stockbrg a on a.kodebrg=b.kodebrg and a.kodegd=b.defaultgdjual "
                       "where b.stockmin <> 0 and a.stockakhir < b.stockmin order by a.kodebrg"),
        this,
        [this](std::shared_ptr<db::MemTable> rows) {
            // Stored before the form opens, so the rows are in place when it is created; an empty
            // result is stored too, but opens nothing.
            m_qDisplay = std::move(rows);
            // A logout meanwhile leaves the list closed.
            if (Dmodul && Dmodul->SudahLogin && !m_qDisplay->isEmpty() && m_host)
                ui::runGuarded([this] { FormRegistry::openChild(QStringLiteral("TfLapStockMinim"), *m_host); });
        },
        [](const QString &message) { ui::Dialogs::error(message); });
}

void MainMenu::waitForMinimumStockCheck()
{
    if (!m_minimumStock)
        return;
    // Waiting only lets the worker finish. What it has posted to this object is delivered by the
    // next call, so the result is handled before this function returns, without going back to the
    // event loop.
    m_minimumStock->wait();
    QCoreApplication::sendPostedEvents(this);
}

} // namespace app
