#pragma once

// The administrator's side of the approvals: today's pending requests for
// the logged-in level, listed in the main window's popup pm1 at every tick
// of its approval poll, and decided there after the password of the
// request's kind. It works on app::Dmodul's branch connection and session.
//
//   app::attachApprovalInbox(mainWindow);   // the program does this once

#include <QObject>
#include <QSet>
#include <QString>

class QAction;
class QLabel;
class QMenu;

namespace app {

class TFUtama;

class ApprovalInbox : public QObject {
    Q_OBJECT
public:
    // `menu` receives one entry per request, `counter` their number.
    ApprovalInbox(QMenu &menu, QLabel *counter, QObject *parent = nullptr);

    // One poll: refills the menu and the counter. Errors keep what was shown.
    void poll();
    // The last poll found requests.
    bool pending() const { return m_pending; }
    // A click on an entry: the password of its kind, the question, and
    // the decision written.
    void decide(QAction *entry);

    // The passwords asked once per run ("CN", "TN") and this decision's.
    const QSet<QString> &passwordsGiven() const { return m_passwordGiven; }

private:
    QString itemList(const QString &codes) const;
    QString question(QAction *entry) const;

    QMenu &m_menu;
    QLabel *m_counter;
    bool m_pending = false;
    QSet<QString> m_passwordGiven;
};

// Creates the inbox as a child of the main window and plugs it into the
// window's approval poll (approvalPoll, approvalPending, pm1, panel 4).
ApprovalInbox *attachApprovalInbox(TFUtama &main);

} // namespace app
