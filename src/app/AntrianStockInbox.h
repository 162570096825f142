#pragma once

// The stock queue's set-aside rows in the main window's notification area:
// their count in panel 7 of the status bar, coloured while there are any,
// and one entry per row in the popup pmAntrian, which opens the list of
// set-aside rows ("Antrian Stock Tertunda", where a row is applied again).
// Shown to the users whose rights show that list in the menu; it works on
// app::Dmodul's branch connection.
//
//   app::attachAntrianStockInbox(mainWindow);   // the program does this once

#include <QObject>

#include <functional>

class QLabel;
class QMenu;

namespace app {

class TFUtama;

// The menu item of the list and the form class it opens.
inline constexpr const char *kAntrianStockItem = "AntrianStockTertunda1";
inline constexpr const char *kAntrianStockForm = "TfAntrianStockTertunda";

class AntrianStockInbox : public QObject {
    Q_OBJECT
public:
    // `menu` receives one entry per row, `counter` their number; `entitled`
    // says whether the logged-in user may see them; `openList` opens the list.
    AntrianStockInbox(QMenu &menu, QLabel *counter, std::function<bool()> entitled, std::function<void()> openList,
                      QObject *parent = nullptr);

    // One poll: refills the menu and the counter. Errors keep what was shown.
    void poll();
    // The last poll found rows for this user.
    bool pending() const { return m_pending; }

private:
    QMenu &m_menu;
    QLabel *m_counter;
    std::function<bool()> m_entitled;
    std::function<void()> m_openList;
    bool m_pending = false;
};

// Creates the inbox as a child of the main window and plugs it into the
// window's set-aside poll (antrianPoll, antrianPending, pmAntrian, panel 7).
AntrianStockInbox *attachAntrianStockInbox(TFUtama &main);

} // namespace app
