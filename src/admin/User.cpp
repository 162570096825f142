/*
 * Creates, edits and deletes users, and describes the columns of tuser for the statements built
 * from it. EditUser() reads a user by id with the password decrypted in the query; once the
 * question is confirmed it fills the entries and remembers the loaded id and password.
 * btnSimpanClick() uses that pair to choose between update, insert and refusal, and to tell
 * whether the password was retyped. The name, password and IP entries go through the one-row
 * dataset DmdTampil, while the id, level, area and administrator box are read from their widgets.
 * emptyRecord() forgets the pair together with the dataset's values.
 */
#include "admin/User.h"

#include "admin/ListUser.h"
#include "admin/UserForms.h"
#include "app/Dmodul.h"
#include "app/Umum.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RecordTableDescription.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace admin {

// The password column carries two wrappers: the first puts a value inside AES_ENCRYPT, the second
// puts the column inside AES_DECRYPT, both with the same key. The other columns are used as they
// are.
VELMORA_COLUMN_TABLE(User, u"tuser"_s, {
    {u"Userid"_s, FieldType::String, 10, Column::Key},
    {u"UserName"_s, FieldType::String, 25},
    // Stored encrypted with the key of the program's secrets.
    {u"Password"_s, FieldType::Blob, 0, 0,
     [](const db::Connection &c, const QString &value) {
         // The key is fetched when a statement is built, not when the table is described, so the
         // description itself does not depend on app::Dmodul. literal() turns it into a literal
         // for this connection.
         return u"AES_ENCRYPT("_s + value + u", "_s + c.literal(app::Dmodul->secrets().UserPasswordKey) + u')';
     },
     [](const db::Connection &c, const QString &column) {
         return u"AES_DECRYPT("_s + column + u", "_s + c.literal(app::Dmodul->secrets().UserPasswordKey) + u')';
     }},
    {u"HakAkses"_s, FieldType::String, 2},
    {u"SuperUser"_s, FieldType::String, 1},
    {u"Area"_s, FieldType::String, 9},
    {u"IpLogin"_s, FieldType::String, 15},
    {u"GroupArea"_s, FieldType::String, 50, Column::ReadOnly},
});

const QStringList &userAreas()
{
    static const QStringList areas{u"AREA 01"_s,   u"AREA 02"_s,   u"AREA 03"_s,   u"AREA 04"_s,   u"AREA 05"_s,
                                   u"VENTOK 01"_s, u"VENTOK 02"_s, u"VENTOK 03"_s, u"VENTOK 04"_s, u"VENTOK 05"_s};
    return areas;
}

namespace {

const QString kUserid = u"Userid"_s;
const QString kUserName = u"UserName"_s;
const QString kPassword = u"Password"_s;
const QString kSuperUser = u"SuperUser"_s;
const QString kIpLogin = u"IpLogin"_s;

// A typed password holds at most this many characters here.
constexpr int kPasswordLength = 15;

db::Connection &connection()
{
    return app::Dmodul->dbMydac;
}

} // namespace

TFUser::TFUser(QWidget *parent) : ui::MdiForm(parent)
{
    setOpenMaximized(true);
    setObjectName(u"FUser"_s);
    setWindowTitle(u"Setting User"_s);
    // Level and area have no field here; the save takes them straight from their combo boxes.
    // SuperUser is a text holding Y or N.
    for (const QString &name : {kUserid, kUserName, kPassword, kSuperUser, kIpLogin})
        DmdTampil.addField(name, db::FieldType::String);

    ui::FieldGrid userFields, menuFields;
    ui::FieldRows rows(this, m_binder);
    rows.limitTo(User()).into(userFields);
    // The id is not tied to a field of DmdTampil, so emptying the record leaves the typed id
    // standing. EditUser() relies on that for an id no user has yet: the id stays and the other
    // bound entries go blank.
    dbUserId = rows.add<QLineEdit>(u"User ID"_s, u"dbUserId"_s,
                                   {.length = User().size(kUserid),
                                    .pick = {.open = [this] { dbUserIdCustomDlg(); }, .button = u"btnUserId"_s,
                                             .anywhere = true},
                                    .enter = [this] { EditUser(); },
                                    .beside = {new QLabel(u"F1"_s, this)}});
    btnUserId = rows.pickButton(dbUserId);
    dbNama = rows.add<QLineEdit>(u"Nama User"_s, u"dbNama"_s, {.field = kUserName});
    dbPassword = rows.add<QLineEdit>(u"Password"_s, u"dbPassword"_s, {.field = kPassword, .length = kPasswordLength});
    passwordEntry(dbPassword, kPasswordLength);
    dbIp = rows.add<QLineEdit>(u"Ip Login"_s, u"dbIp"_s, {.field = kIpLogin});
    userFields.row({new QLabel(u"Ip Login = *  User bisa login dari semua komputer"_s, this)});

    // The level: typed or chosen from the levels with their descriptions.
    rows.into(menuFields);
    cbHakakses = ui::make<QComboBox>(this, u"cbHakakses"_s);
    cbHakakses->setEditable(true);
    // A level typed by hand stays in the edit line only; Enter does not add it to the list.
    cbHakakses->setInsertPolicy(QComboBox::NoInsert);
    cbHakakses->lineEdit()->setMaxLength(User().size(u"HakAkses"_s));
    auto *levels = new QStandardItemModel(0, 2, cbHakakses);
    levels->setHorizontalHeaderLabels({u"Level"_s, u"Keterangan"_s});
    auto *levelView = new QTableView(cbHakakses);
    levelView->verticalHeader()->hide();
    levelView->setSelectionBehavior(QAbstractItemView::SelectRows);
    levelView->horizontalHeader()->setStretchLastSection(true);
    cbHakakses->setModel(levels);
    // The table view makes both model columns visible in the drop-down. The edit line takes column
    // 0, the level, and cbHakaksesCloseUp() looks up column 1, the description.
    cbHakakses->setView(levelView);
    lblKet_level = ui::make<QLabel>(this, u"lblKet_level"_s);
    rows.entry(u"Level User"_s, cbHakakses,
               {.width = 6, .changed = [this] { cbHakaksesCloseUp(); }, .beside = {lblKet_level}});
    // The blank first item allows a user without an area.
    dbArea = rows.add<QComboBox>(u"Area"_s, u"dbArea"_s, {.items = QStringList{QString()} + userAreas()});
    dbSuperUser = rows.check(u"Administrator"_s, u"dbSuperUser"_s);

    XPButton3 = ui::button(this, u"&Hapus"_s, u"XPButton3"_s, [this] { XPButton3Click(); });
    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    XPButton2 = ui::button(this, u"F10 - &Keluar"_s, u"XPButton2"_s, [this] { XPButton2Click(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titlePanel(this, u"Setting User"_s));
    layout->addWidget(ui::group(this, u"Setting User"_s, userFields.layout()));
    layout->addWidget(ui::group(this, u"Setting Menu"_s, menuFields.layout()));
    layout->addLayout(ui::buttonBar({XPButton3, btnSimpan, XPButton2}));
    layout->addStretch(1);
    keys().bindButtons();

    // The bound entries need a current row to write to. emptyRecord() restores this same state of
    // one blank row.
    DmdTampil.append();
}

TFUser::~TFUser() = default;

void TFUser::FormShow()
{
    ui::runGuarded([this] { openLevels(); });
    dbUserId->setFocus();
}

void TFUser::openLevels()
{
    // The distinct reduces the table to one line for each pair of level and description.
    db::Query q(connection(), u"select distinct userlevel_id,ket_level from tUserlevel order by userlevel_id"_s);
    q.open();
    // The cast holds because the constructor gave the box a QStandardItemModel; another model
    // class there would break it.
    auto *levels = static_cast<QStandardItemModel *>(cbHakakses->model());
    // Removing the rows can change the box's text, so the text is kept aside and put back at the
    // end with no row chosen.
    const QString typed = cbHakakses->currentText();
    levels->removeRows(0, levels->rowCount());
    for (q.first(); !q.eof(); q.next())
        levels->appendRow({new QStandardItem(q.field(0).asString()), new QStandardItem(q.field(1).asString())});
    cbHakakses->setCurrentIndex(-1);
    cbHakakses->setEditText(typed);
}

void TFUser::cbHakaksesCloseUp()
{
    // A typed level that is not in the list gives row -1 and an empty description. The match is
    // exact, including upper and lower case.
    const int row = cbHakakses->findText(cbHakakses->currentText());
    lblKet_level->setText(row < 0 ? QString() : cbHakakses->model()->index(row, 1).data().toString());
}

void TFUser::setArea(const QString &area)
{
    int index = dbArea->findText(area);
    // An area outside the list is kept as it is stored.
    if (index < 0) {
        dbArea->addItem(area);
        // The list starts with the blank item at 0 and the ten areas at 1 to 10, so the first area
        // added this way gets index 11. It remains in the list for as long as the form lives.
        index = dbArea->count() - 1;
    }
    dbArea->setCurrentIndex(index);
}

void TFUser::emptyRecord()
{
    // With no loaded id, the save refuses to overwrite any stored user.
    m_loadedUserId.clear();
    m_loadedPassword.clear();
    // An insert or edit still open is dropped before the rows are cleared; append() then supplies
    // the blank row the entries write to.
    DmdTampil.cancel();
    DmdTampil.clear();
    DmdTampil.append();
}

void TFUser::EditUser()
{
    const QString id = dbUserId->text().trimmed();
    db::Query q(connection(), u"select userid,username,area,AES_DECRYPT(password,:Kunci) as password,hakakses,"
                              u"superuser,iplogin from tUser where UserId=:UserId"_s);
    q.bind(u"Kunci"_s, app::Dmodul->secrets().UserPasswordKey);
    q.bind(u"UserId"_s, id);
    q.open();
    // Done before both returns below, so an unknown id and a "No" each leave the form with no
    // loaded user. The values are still read from q afterwards, which this does not touch.
    emptyRecord();
    if (q.isEmpty())
        return; // a new user
    if (!ui::Dialogs::confirm(u"Edit User Id: "_s + id + u"..?"_s))
        return;
    // Any value other than Y leaves the box unticked.
    dbSuperUser->setChecked(q.field(u"superuser"_s).asString() == u"Y");
    DmdTampil.field(kUserid).setValue(q.field(u"userid"_s).asString());
    DmdTampil.field(kUserName).setValue(q.field(u"username"_s).value());
    // NULL when the stored password does not decrypt with this key: the
    // entry stays empty, and the save asks for a new password.
    m_loadedPassword = q.field(u"password"_s).asString();
    DmdTampil.field(kPassword).setValue(m_loadedPassword);
    DmdTampil.field(kIpLogin).setValue(q.field(u"iplogin"_s).value());
    cbHakakses->setCurrentIndex(-1);
    cbHakakses->setEditText(q.field(u"hakakses"_s).asString());
    setArea(q.field(u"area"_s).asString());
    // From here on the entries stand for this user. The id is kept as the table spells it, not as
    // it was typed.
    m_loadedUserId = q.field(u"userid"_s).asString();
    dbNama->setFocus();
}

void TFUser::dbUserIdCustomDlg()
{
    TFlistUser list(this);
    list.showModal();
    if (!list.UserId.isEmpty())
        dbUserId->setText(list.UserId);
    // Closing the list without a choice leaves the typed id in place, and that user is then
    // loaded; only an empty entry stops here.
    if (dbUserId->text().isEmpty())
        return;
    dbUserId->setFocus();
    EditUser();
}

void TFUser::btnSimpanClick()
{
    // F9 can be pressed with the cursor still in an entry, so its text is moved into DmdTampil
    // before the fields are read.
    m_binder.commitAll();
    const QString id = dbUserId->text().trimmed();
    const QString name = DmdTampil.field(kUserName).asString();
    if (id.isEmpty() || name.trimmed().isEmpty()) {
        ui::Dialogs::warning(u"Pengisian data tidak boleh kosong ..!"_s);
        dbUserId->setFocus();
        return;
    }
    // No empty password is stored: a user whose stored password does not
    // decrypt with this key is loaded with an empty entry and needs a new one.
    const QString password = DmdTampil.field(kPassword).asString();
    if (password.isEmpty()) {
        ui::Dialogs::warning(u"Password belum diisi ..!"_s);
        dbPassword->setFocus();
        return;
    }
    DmdTampil.field(kSuperUser).setValue(dbSuperUser->isChecked() ? u"Y"_s : u"N"_s);

    // Only the row the entries were loaded from is rewritten. Any other
    // stored user (a changed id, "No" to the question, one added meanwhile)
    // is left as it is; an id that no user has yet becomes a new user.
    const bool stored = User().exists(connection(), {id});
    // Upper and lower case are treated alike. With A01 loaded, saving as a01 updates that user,
    // changing the id to a stored B02 is refused, and changing it to an unused C03 adds a new user
    // while A01 stays as it was.
    const bool loaded = !m_loadedUserId.isEmpty() && m_loadedUserId.compare(id, Qt::CaseInsensitive) == 0;
    if (stored && !loaded) {
        ui::Dialogs::warning(u"User Id "_s + id + u" Sudah Ada, Data Tersimpan Tidak Ditimpa ..!"_s);
        dbUserId->setFocus();
        return;
    }

    // The password and the key enter the statement only inside AES_ENCRYPT,
    // escaped as bound values are; the statement ends with the save.
    const QHash<QString, QVariant> row{
        {kUserid, id},
        {kUserName, name},
        {kPassword, password},
        {u"HakAkses"_s, cbHakakses->currentText()},
        {kSuperUser, DmdTampil.field(kSuperUser).asString()},
        {u"Area"_s, dbArea->currentText()},
        {kIpLogin, DmdTampil.field(kIpLogin).asString()},
    };
    // Looks values up by column name. The hash is case-sensitive, so its keys must be spelled as
    // in the column table above; a name missing from it yields a null QVariant.
    const db::Table::ValueOf value = [&row](const db::Column &c) { return row.value(c.name); };
    if (stored) {
        // The stored password changes only when a new one was typed.
        QStringList columns{kUserName, u"Area"_s, kSuperUser, u"HakAkses"_s, kIpLogin};
        // Both sides are plain text. If the stored password did not decrypt, m_loadedPassword is
        // empty, and as an empty entry was refused above, the typed one differs and is written.
        if (password != m_loadedPassword)
            columns << kPassword;
        db::Query(connection()).exec(User().updateColumnsSql(connection(), value, columns));
    } else {
        User().insert(connection(), value);
    }

    if (stored) {
        // Logged after the statement, so a save that throws leaves no entry claiming it happened.
        app::WriteUserLog(u"Update user (user="_s + id + u')');
        ui::Dialogs::information(u"Proses Update Sudah Selesai"_s);
    } else {
        app::WriteUserLog(u"Buat user (userbaru="_s + id + u')');
        ui::Dialogs::information(u"Proses Simpan Sudah Selesai"_s);
    }
    emptyRecord();
    // The id entry and the administrator box lie outside the dataset, so emptyRecord() does not
    // reset them.
    dbUserId->clear();
    dbUserId->setFocus();
    dbSuperUser->setChecked(false);
}

void TFUser::XPButton3Click()
{
    // Trimmed as in EditUser() and the save, so all three mean the same user.
    const QString id = dbUserId->text().trimmed();
    if (!ui::Dialogs::confirm(u"Data Akan Di Hapus ?"_s))
        return;
    db::Query q(connection(), u"delete from Tuser where Userid = :UserId"_s);
    q.bind(u"UserId"_s, id);
    q.exec();
    app::WriteUserLog(u"Hapus user (user="_s + id + u')');
    ui::Dialogs::information(u"Data Sudah Terhapus"_s);
    // Drops the deleted user's id and decrypted password from the form along with the entries.
    emptyRecord();
    dbUserId->clear();
    dbUserId->setFocus();
}

void TFUser::XPButton2Click()
{
    closeForm();
}

} // namespace admin
