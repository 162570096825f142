/*
 * Fills the popup menu and the counter from the set-aside stock rows at each poll. The attach
 * function ties an inbox to the main window, whose antrianPoll drives it and whose antrianPending
 * asks for the last result.
 */
#include "app/AntrianStockInbox.h"

#include "app/AntrianStock.h"
#include "app/Dmodul.h"
#include "app/FormRegistry.h"
#include "app/Menu.h"
#include "app/Utama.h"
#include "platform/ui/Guard.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace app {

AntrianStockInbox::AntrianStockInbox(QMenu &menu, QLabel *counter, std::function<bool()> entitled,
                                     std::function<void()> openList, QObject *parent)
    : QObject(parent), m_menu(menu), m_counter(counter), m_entitled(std::move(entitled)),
      m_openList(std::move(openList))
{
}

void AntrianStockInbox::poll()
{
    // Without the right to see the list everything is emptied, so nothing stays from a user logged
    // in before.
    if (!Dmodul || !m_entitled || !m_entitled()) {
        m_menu.clear();
        m_pending = false;
        if (m_counter)
            m_counter->clear();
        return;
    }
    try {
        db::Connection &c = Dmodul->dbMydac;
        if (!c.isConnected())
            c.connect();
        // Read before the menu is cleared: if the query throws, the old entries, counter and
        // pending flag stay.
        const std::vector<SetAsideEntry> entries = setAsideEntries(c);
        m_menu.clear();
        for (const SetAsideEntry &e : entries) {
            // One line of the popup: the reason cut where a message box would wrap it.
            const QString reason = e.alasan.size() > 90 ? e.alasan.left(87) + u"..."_s : e.alasan;
            // A reason of 120 characters shows its first 87 and "...", 90 in all; one of exactly
            // 90 stays whole.
            QAction *entry = m_menu.addAction(e.dokumen + u" : "_s + reason);
            entry->setProperty("ID", e.id);
            connect(entry, &QAction::triggered, this, [this] {
                if (m_openList)
                    ui::runGuarded(m_openList);
            });
        }
        m_pending = !entries.empty();
        if (m_counter)
            m_counter->setText(QString::number(entries.size()));
    } catch (const std::exception &) {
        // As every poll: the next tick tries again.
    }
}

AntrianStockInbox *attachAntrianStockInbox(TFUtama &main)
{
    // Visibility of the menu item stands for the user's right, and is asked anew at each poll.
    auto entitled = [&main] {
        const QAction *item = main.mainMenu() ? main.mainMenu()->action(QString::fromLatin1(kAntrianStockItem))
                                              : nullptr;
        return main.LoginSukses && item && item->isVisible();
    };
    auto openList = [&main] {
        if (main.mdiArea())
            FormRegistry::openChild(QString::fromLatin1(kAntrianStockForm), *main.mdiArea());
    };
    // The lambdas hold a reference to the main window, so the inbox is made its child and goes
    // with it.
    auto *inbox = new AntrianStockInbox(*main.pmAntrian, main.statusPanel(7), entitled, openList, &main);
    main.antrianPoll = [inbox] { inbox->poll(); };
    main.antrianPending = [inbox] { return inbox->pending(); };
    return inbox;
}

} // namespace app
