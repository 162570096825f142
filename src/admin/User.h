#pragma once

// `TFUser`, "Setting User": the users of the program (tuser). Enter in the
// user id (or a pick from the user list, F1) loads a user after asking;
// "F9 - &Simpan" stores the entries with the password encrypted by the
// user-password key (never an empty one; a loaded user's stored password is
// rewritten only when a new one was typed), "&Hapus" removes the user.

#include "platform/db/MemTable.h"
#include "platform/ui/Form.h"
#include "platform/ui/RecordBinder.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Table;
}

namespace admin {

// tuser, one row per user. The password is stored only encrypted and is
// written by statements of its own, so the description leaves it out.
const db::Table &User();

// The sales areas a user may belong to.
const QStringList &userAreas();

class TFUser : public ui::MdiForm {
    Q_OBJECT
public:
    explicit TFUser(QWidget *parent = nullptr);
    ~TFUser() override;

    void FormShow() override;
    // Enter in the user id: loads the user, when there is one and the
    // question is answered Yes.
    void EditUser();
    // F1 or the button beside the user id: picks from the user list.
    void dbUserIdCustomDlg();
    // Shows the chosen level's description beside it.
    void cbHakaksesCloseUp();
    void btnSimpanClick();
    void XPButton3Click(); // "&Hapus"
    void XPButton2Click(); // "F10 - &Keluar"

    // The user whose stored row the entries were loaded from; empty for a
    // new user, after "No" to the question, and after a save or delete.
    const QString &loadedUserId() const { return m_loadedUserId; }

    QLineEdit *dbUserId;
    QPushButton *btnUserId;
    QLineEdit *dbNama;
    QLineEdit *dbPassword;
    QLineEdit *dbIp;
    QComboBox *cbHakakses;
    QLabel *lblKet_level;
    QComboBox *dbArea;
    QCheckBox *dbSuperUser;
    QPushButton *XPButton3;
    QPushButton *btnSimpan;
    QPushButton *XPButton2;

    // The entries: Userid, UserName, Password, SuperUser, IpLogin.
    db::MemTable DmdTampil;

private:
    void openLevels();
    void emptyRecord();
    void setArea(const QString &area);

    ui::RecordBinder m_binder{DmdTampil, this};
    QString m_loadedUserId;
    QString m_loadedPassword; // as loaded (decrypted); empty when it does not decrypt
};

} // namespace admin
