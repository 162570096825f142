#pragma once

// The login dialog: checks a user id and password against `tuser`, binds the
// user to the PCs he may log in from, fills the session and sets the work
// date and the polls of the user's level. Opened by the main window's
// File > Log In while nobody is logged in:
//
//   TFLogin login(this);
//   login.closeMainWindow = [this] { close(); };
//   login.showModal();
//   if (FUtama->LoginSukses) ApplyUserRights();

#include "platform/ui/Form.h"

#include <functional>
#include <memory>

class QLineEdit;
class QPushButton;
class QShowEvent;

namespace db {
class Query;
}
namespace ui {
class DateEdit;
}

namespace app {

class TFLogin : public ui::ModalForm {
    Q_OBJECT
public:
    // Needs the data module (app::Dmodul) and the main fields (app::FUtama).
    explicit TFLogin(QWidget *parent = nullptr);
    ~TFLogin() override;

    // Called when an attempt follows three wrong passwords: it must end the
    // program. The default quits the application's event loop.
    std::function<void()> closeMainWindow;

    // "&Login": one attempt; the dialog closes itself after a successful one.
    void XPButton1Click();
    // "&Keluar": closes without a login.
    void XPButton2Click();
    void dbTanggalChange();

    // Wrong passwords typed in this run of the program, over every dialog.
    static int wrongPasswordCount();
    // Tests start each case from a fresh run.
    static void resetWrongPasswordCountForTests();

    QLineEdit *dbNama;
    QLineEdit *dbPassword;
    ui::DateEdit *dbTanggal;
    QPushButton *XPButton1;
    QPushButton *XPButton2;
    std::unique_ptr<db::Query> QProses;

public slots:
    // Closing without a login, also through Esc.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void login();

    static int s_wrongPasswords;
};

} // namespace app
