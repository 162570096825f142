/*
 * Lets the logged-in user replace the password and the name stored in his own tUser row. The
 * entries are filled from the session in app::Dmodul. Saving checks them one after another, runs a
 * single UPDATE through the shared query, brings the session's password up to date, logs the
 * change and closes the form. A failed check leaves the row and the session as they are and moves
 * the focus to the entry to correct.
 */
#include "admin/RubahPassword.h"

#include "admin/User.h"
#include "admin/UserForms.h"
#include "app/Dmodul.h"
#include "app/Umum.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace admin {

namespace {

constexpr int kPasswordLength = 20;

// The shared query carries the key only while the statement runs.
class ClearedAfter {
public:
    explicit ClearedAfter(db::Query &query) : m_query(query) {}
    // The destructor does the clearing, so it also happens when exec() leaves the block by an
    // exception.
    ~ClearedAfter() { m_query.clearSql(); }
    // A copy would clear the query at the end of its own life, possibly before the statement has
    // run.
    ClearedAfter(const ClearedAfter &) = delete;
    ClearedAfter &operator=(const ClearedAfter &) = delete;

private:
    db::Query &m_query;
};

} // namespace

TFRubahPassword::TFRubahPassword(QWidget *parent) : ui::MdiForm(parent)
{
    setOpenMaximized(true);
    setObjectName(u"FRubahPassword"_s);
    setWindowTitle(u"Rubah Password"_s);

    ui::FieldGrid fields;
    ui::FieldRows rows(this);
    rows.into(fields);
    dbUserName = rows.add<QLineEdit>(u"Nama"_s, u"dbUserName"_s, {.length = User().size(u"UserName"_s)});
    dbUserId = rows.add<QLineEdit>(u"User Id"_s, u"dbUserId"_s, {.length = User().size(u"Userid"_s)});
    dbUserId->setEnabled(false); // shown, never entered
    dbPassLama = rows.add<QLineEdit>(u"Password Lama"_s, u"dbPassLama"_s, {.length = kPasswordLength});
    dbPassBaru = rows.add<QLineEdit>(u"Password Baru"_s, u"dbPassBaru"_s, {.length = kPasswordLength});
    dbPassBaru2 = rows.add<QLineEdit>(u"Ulangi Password Baru"_s, u"dbPassBaru2"_s, {.length = kPasswordLength});
    for (QLineEdit *edit : {dbPassLama, dbPassBaru, dbPassBaru2})
        passwordEntry(edit, kPasswordLength);
    BtnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"BtnSimpan"_s, [this] { BtnSimpanClick(); });
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { btnKeluarClick(); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields.layout());
    layout->addLayout(ui::buttonBar({BtnSimpan, btnKeluar}));
    layout->addStretch(1);
    keys().bindButtons();

    dbUserName->setText(app::Dmodul->UserName);
    dbUserId->setText(app::Dmodul->UserId);
}

TFRubahPassword::~TFRubahPassword() = default;

void TFRubahPassword::FormShow()
{
    dbUserName->setFocus();
}

void TFRubahPassword::BtnSimpanClick()
{
    app::TDmodul &dm = *app::Dmodul;
    // Compared with the session's copy, not with the stored row. A second change in the same
    // session works because the save refreshes that copy below.
    if (dbPassLama->text() != dm.Password) {
        ui::Dialogs::warning(u"Password Lama tidak sama !"_s);
        dbPassLama->setFocus();
        return;
    }
    // Tested before the comparison below, which two empty entries would pass as equal.
    if (dbPassBaru->text().isEmpty() || dbPassBaru2->text().isEmpty()) {
        ui::Dialogs::warning(u"Password Baru tidak boleh kosong !"_s);
        (dbPassBaru->text().isEmpty() ? dbPassBaru : dbPassBaru2)->setFocus();
        return;
    }
    if (dbPassBaru->text() != dbPassBaru2->text()) {
        ui::Dialogs::warning(u"Password Baru tidak sama !"_s);
        dbPassBaru->setFocus();
        return;
    }

    {
        db::Query &q = dm.QryUmum;
        const ClearedAfter cleared(q);
        q.setSql(u"UPDATE tUser SET UserName=:UserName, password=AES_ENCRYPT(:Password,:Kunci) WHERE Userid=:UserId"_s);
        q.bind(u"UserName"_s, dbUserName->text());
        q.bind(u"Password"_s, dbPassBaru->text());
        q.bind(u"Kunci"_s, dm.secrets().UserPasswordKey);
        // The row is chosen by the session's id, so the form can only change the user who is
        // logged in.
        q.bind(u"UserId"_s, dm.UserId);
        q.exec();
    }
    // The session's name stays as it was logged in until the next login.
    dm.UserId = dbUserId->text();
    // Reached only when the UPDATE did not throw, so the session never holds a password that was
    // not stored.
    dm.Password = dbPassBaru->text();

    ui::Dialogs::confirmation(u"Password telah dirubah"_s);
    app::WriteUserLog2(u"Rubah Password"_s, dm.UserName);
    closeForm();
}

void TFRubahPassword::btnKeluarClick()
{
    closeForm();
}

} // namespace admin
