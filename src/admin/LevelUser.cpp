/*
 * Grants or withdraws menu entries for one level by way of an in-memory copy of the catalogue.
 * Enter in the level box joins tmenu with the level's active tuserlevel rows and copies the result
 * into DmdTampil, which the grid shows and edits. Ticks reach the database only when the save
 * button walks those rows through saveRow, so a level has to be listed before it can be saved. The
 * select-all button changes just the memory rows, while the delete button goes straight to the
 * table.
 */
#include "admin/LevelUser.h"

#include "admin/UserForms.h"
#include "app/Dmodul.h"
#include "app/Umum.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace admin {

namespace {

const QString kMenuId = u"menu_id"_s;
const QString kAdaMenu = u"adamenu"_s;
const QString kKetLevel = u"Ket_level"_s;
// These two captions double as the state of btnPilih: btnPilihClick compares the button's text
// with the first to decide whether it ticks or clears.
const QString kPilihSemua = u"Pilih Semua"_s;
const QString kTidakSemua = u"Tidak Semua"_s;

db::Connection &connection()
{
    return app::Dmodul->dbMydac;
}

} // namespace

TFLevelUser::TFLevelUser(QWidget *parent) : ui::MdiForm(parent)
{
    setOpenMaximized(true);
    setObjectName(u"FLevelUser"_s);
    setWindowTitle(u"Setting Level User"_s);
    defineFields();

    ui::FieldGrid fields;
    ui::FieldRows rows(this);
    rows.into(fields);
    dbUserlevel = rows.add<QLineEdit>(u"Level"_s, u"dbUserlevel"_s,
                                      {.length = 2, .enter = [this] { dbUserlevelKeyDown(); }});
    dbKet_level = rows.add<QLineEdit>(u"Keterangan Level"_s, u"dbKet_level"_s, {.length = 20});

    wwDBGrid1 = ui::make<ui::DbGrid>(this, u"wwDBGrid1"_s);
    wwDBGrid1->setDataset(&DmdTampil);
    wwDBGrid1->setColumns({ui::Column(kMenuId, u"Kode Menu"_s, 10),
                           ui::Column(u"keterangan"_s, u"Nama Menu"_s, 50),
                           ui::Column(kAdaMenu, u"Aktive"_s, 6).checkBox().editable()});

    btnHapus = ui::button(this, u"&Hapus"_s, u"btnHapus"_s, [this] { btnHapusClick(); });
    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { btnKeluarClick(); });
    btnPilih = ui::button(this, kPilihSemua, u"btnPilih"_s, [this] { btnPilihClick(); });

    auto *group = new QGroupBox(u"Setting User"_s, this);
    auto *inGroup = new QVBoxLayout(group);
    inGroup->addLayout(fields.layout());
    inGroup->addWidget(wwDBGrid1, 1);
    inGroup->addLayout(ui::buttonBar({btnPilih}));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titlePanel(this, u"Setting Level User"_s));
    layout->addWidget(group, 1);
    layout->addLayout(ui::buttonBar({btnHapus, btnSimpan, btnKeluar}));

    rows.follow(wwDBGrid1);

    keys().bindButtons();
    connect(wwDBGrid1, &ui::DbGrid::failed, this, [](const QString &message) { ui::Dialogs::error(message); });
}

// The grid is a child widget, deleted by the base class only after the member DmdTampil is gone,
// so it has to let go of the table here.
TFLevelUser::~TFLevelUser()
{
    wwDBGrid1->setDataset(nullptr);
}

void TFLevelUser::defineFields()
{
    DmdTampil.clearFields();
    for (const QString &name : {kMenuId, u"menu"_s, u"keterangan"_s, kAdaMenu, u"menuuserlevel"_s,
                                u"userlevel_id"_s, kKetLevel})
        DmdTampil.addField(name, db::FieldType::String);
}

// The emptied list makes btnSimpanClick refuse until a level has been listed again.
void TFLevelUser::FormShow()
{
    DmdTampil.clear();
    dbUserlevel->setFocus();
}

// The level and status filters sit inside the subquery, not in the outer where, so entries without
// a right still come back, with b.menu null and adamenu 'N'. With entries 01 and 02 active and the
// level holding 01 at status '1' and 02 at status '0', the list shows 01 ticked and 02 clear.
void TFLevelUser::dbUserlevelKeyDown()
{
    db::Query q(connection(),
                u"select a.menu_id,a.menu,a.keterangan,b.ket_level,if(b.menu is null,'N','Y') as adamenu,"
                u" b.menu as menuuserlevel,b.userlevel_id from tmenu a left join"
                u" (select * from tuserlevel where status='1' and userlevel_id=:Level) b on a.menu_id=b.menu"
                u" where a.status_aktive=1 order by a.menu_id"_s);
    q.bind(u"Level"_s, dbUserlevel->text().trimmed());
    q.open();

    // A tick still being edited belongs to the previous list: it is dropped, not posted, before
    // the rows go.
    DmdTampil.cancel();
    DmdTampil.clear();
    for (q.first(); !q.eof(); q.next()) {
        DmdTampil.append();
        for (const QString &name : {kMenuId, u"menu"_s, u"keterangan"_s, kAdaMenu, u"menuuserlevel"_s,
                                    u"userlevel_id"_s})
            DmdTampil.field(name).setValue(q.field(name).value());
        DmdTampil.field(kKetLevel).setValue(q.field(u"ket_level"_s).value());
        DmdTampil.post();
    }
    DmdTampil.first();

    // The level's description stands in each of its granted rows; the
    // first entry of the catalogue need not be one of them.
    QString description;
    for (q.first(); !q.eof() && description.isEmpty(); q.next())
        description = q.field(u"ket_level"_s).asString();
    // A level without active rights gets an empty description, because the join leaves its status
    // '0' rows out.
    dbKet_level->setText(description);
}

void TFLevelUser::btnSimpanClick()
{
    // Brings the cell still open in the grid into the table, and the post below closes the row's
    // edit; without both, the last tick clicked could be missing from what is saved.
    wwDBGrid1->commitEdit();
    if (DmdTampil.state() == db::Dataset::State::Edit || DmdTampil.state() == db::Dataset::State::Insert)
        DmdTampil.post();
    const QString level = dbUserlevel->text().trimmed();
    if (level.isEmpty() || DmdTampil.isEmpty() || DmdTampil.field(kMenuId).asString().isEmpty()) {
        ui::Dialogs::warning(u"Pengisian data tidak boleh kosong ..!"_s);
        dbUserlevel->setFocus();
        return;
    }
    // Row by row, each statement on its own: what was written before a
    // failure stays written.
    for (int row = 0; row < DmdTampil.recordCount(); ++row) {
        DmdTampil.moveTo(row);
        saveRow(level);
    }
    DmdTampil.first();
    ui::Dialogs::information(u"Proses Simpan Sudah Selesai"_s);
    dbUserlevel->setFocus();
}

// Works on the current row of DmdTampil, so the caller positions it first. Tick and stored row
// give four cases: ticked and stored sets status '1', ticked and not stored inserts, clear and
// stored sets status '0', clear and not stored writes nothing.
void TFLevelUser::saveRow(const QString &level)
{
    DmdTampil.edit();
    DmdTampil.field(kKetLevel).setValue(dbKet_level->text());
    DmdTampil.post();
    const QString menu = DmdTampil.field(kMenuId).asString();
    const QString description = DmdTampil.field(kKetLevel).asString();
    const bool granted = DmdTampil.field(kAdaMenu).asString() == u"Y";

    // Looks for the row whatever its status, so a right withdrawn earlier is switched on again by
    // an update and does not get a second row.
    db::Query q(connection(), u"select menu from tuserlevel where userlevel_id=:Level and menu=:Menu"_s);
    q.bind(u"Level"_s, level);
    q.bind(u"Menu"_s, menu);
    q.open();
    const bool stored = !q.isEmpty();
    q.close();

    // Reuses the query closed above for whichever write applies. All three values are bound each
    // time, so a statement passed in has to name :Level, :Menu and :Ket.
    const auto run = [&](const QString &sql) {
        q.setSql(sql);
        q.bind(u"Level"_s, level);
        q.bind(u"Menu"_s, menu);
        q.bind(u"Ket"_s, description);
        q.exec();
    };
    if (!granted) {
        if (stored)
            run(u"update tuserlevel set status='0',ket_level=:Ket where userlevel_id=:Level and menu=:Menu"_s);
        return;
    }
    if (stored) {
        run(u"update tuserlevel set status='1',ket_level=:Ket where userlevel_id=:Level and menu=:Menu"_s);
        app::WriteUserLog(u"Update setting level user (level="_s + level + u')');
    } else {
        run(u"insert into tuserlevel(Userlevel_id,menu,ket_level,Status) values (:Level,:Menu,:Ket,'1')"_s);
        app::WriteUserLog(u"Buat setting level user (level="_s + level + u')');
    }
}

// Unlike clearing a tick, which keeps the row at status '0', this deletes the level's rows
// whatever their status.
void TFLevelUser::btnHapusClick()
{
    const QString level = dbUserlevel->text().trimmed();
    if (!ui::Dialogs::confirm(u"Yakin data level "_s + level + u" di hapus ..?"_s))
        return;
    db::Query q(connection(), u"delete from tuserlevel where Userlevel_id = :Level"_s);
    q.bind(u"Level"_s, level);
    q.exec();
    app::WriteUserLog(u"Hapus setting level user (level="_s + level + u')');
    // With the list emptied, a save right after the delete is refused and cannot write the old
    // ticks back.
    DmdTampil.cancel();
    DmdTampil.clear();
    dbUserlevel->setFocus();
}

// Touches only the rows in memory; nothing is stored until the save button is pressed.
void TFLevelUser::btnPilihClick()
{
    wwDBGrid1->commitEdit();
    const bool all = btnPilih->text() == kPilihSemua;
    // The loop moves the table's cursor through every row, so the position is kept here and
    // restored afterwards.
    const int current = DmdTampil.recNo();
    for (int row = 0; row < DmdTampil.recordCount(); ++row) {
        DmdTampil.moveTo(row);
        DmdTampil.edit();
        DmdTampil.field(kAdaMenu).setValue(all ? u"Y"_s : u"N"_s);
        DmdTampil.post();
    }
    DmdTampil.moveTo(current);
    btnPilih->setText(all ? kTidakSemua : kPilihSemua);
}

void TFLevelUser::btnKeluarClick()
{
    closeForm();
}

} // namespace admin
