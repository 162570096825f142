/*
 * Edits the settings table one group at a time through an in-memory dataset. Choosing a group
 * reads its rows into mtSetup, which the grid and the remark entry both edit, and keeps a copy of
 * each row by id in m_loaded. Saving walks the rows in one transaction: stored ids are updated in
 * the columns that differ from the copy, the others are added, and the group is read again.
 * Saving, deleting and appending first call postPending(), because an open cell or the remark
 * entry may still hold text the dataset has not seen.
 */
#include "admin/SetupAll.h"

#include "app/Dmodul.h"
#include "app/Umum.h"
#include "platform/db/GridRows.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace admin {

namespace {

const QString kId = u"setupall_id"_s;
const QString kGroups = u"Groups"_s;
const QString kSubGroups = u"SubGroups"_s;
const QString kNilaiNum = u"NilaiNum"_s;
const QString kNilaiTgl = u"NilaiTgl"_s;
const QString kNilaiChar = u"NilaiChar"_s;
const QString kKetNilai = u"KetNilai"_s;
const QString kVisible = u"Visible"_s;

// What the editor's entries hold, in characters.
constexpr int kSubGroupsSize = 20;
constexpr int kNilaiCharSize = 100;
constexpr int kKetNilaiSize = 200;

// The grid's rows: the settings of the chosen group.
const db::Mapping<app::SetupTable::Row> &setupRow()
{
    using Row = app::SetupTable::Row;
    // One mapping defines the dataset's fields, fills its rows and reads them back, so a column
    // added here reaches all three. Only the date is marked to become NULL when empty.
    static const db::Mapping<Row> m({
        {kId, &Row::id},
        {kGroups, &Row::group},
        {kSubGroups, &Row::subgroup},
        {kNilaiNum, &Row::number},
        db::MappedColumn<Row>(kNilaiTgl, &Row::date).nullWhenEmpty(),
        {kNilaiChar, &Row::text},
        {kKetNilai, &Row::remark},
        {kVisible, &Row::visible},
    });
    return m;
}

// Wraps a text in single quotes and doubles those inside it: A'B becomes 'A''B'. It serves the
// wording of the delete question, not a statement.
QString quotedStr(const QString &text)
{
    QString s = text;
    return u'\'' + s.replace(u'\'', u"''"_s) + u'\'';
}

// Cell editors: texts no longer than the editor holds them, dates that can
// be blank.
class SetupDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The column numbers follow the order given to setColumns() in the constructor: 0 is SUB
    // GROUPS, 2 is NILAI TGL, 3 is NILAI CHAR. Reordering the grid means changing these cases too.
    // Column 1, the number, falls through to Qt's default editor.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        switch (index.column()) {
        case 0:
        case 3: {
            auto *edit = new QLineEdit(parent);
            edit->setMaxLength(index.column() == 0 ? kSubGroupsSize : kNilaiCharSize);
            return edit;
        }
        case 2:
            return new ui::DateEdit(parent);
        default:
            return QStyledItemDelegate::createEditor(parent, option, index);
        }
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // The editor's type decides, not the column, so this stays in step with createEditor(). A
        // NULL cell comes out of toDate() as an invalid date.
        if (auto *date = qobject_cast<ui::DateEdit *>(editor))
            date->setValue(index.data(Qt::EditRole).toDate());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *date = qobject_cast<ui::DateEdit *>(editor)) {
            // A blank editor yields an invalid date; the cell then gets an empty QVariant instead
            // of a QDate that holds nothing.
            const QDate d = date->value();
            model->setData(index, d.isValid() ? QVariant(d) : QVariant(), Qt::EditRole);
        } else {
            QStyledItemDelegate::setModelData(editor, model, index);
        }
    }
};

} // namespace

TFSetupAll::TFSetupAll(QWidget *parent) : ui::MdiForm(parent)
{
    setObjectName(u"FSetupAll"_s);
    setWindowTitle(u"Setup All"_s);

    db::defineFields(setupRow(), mtSetup);

    auto *caption = new QLabel(u"Setup Awal Program"_s, this);
    caption->setObjectName(u"lblJudul"_s);
    ListGroups = ui::make<QListWidget>(this, u"ListGroups"_s);
    ui::fitWidth(ListGroups, 22);

    GridSetup = ui::make<ui::DbGrid>(this, u"GridSetup"_s);
    GridSetup->setDataset(&mtSetup);
    GridSetup->setColumns({ui::Column(kSubGroups, u"SUB GROUPS"_s, 20).editable(),
                           ui::Column(kNilaiNum, u"NILAI NUM"_s, 12).editable(),
                           ui::Column(kNilaiTgl, u"NILAI TGL"_s, 11, u"dd/mm/yyyy"_s).editable(),
                           ui::Column(kNilaiChar, u"NILAI CHAR"_s, 40).editable()});
    // A view does not take ownership of its delegate, so GridSetup is made the parent and deletes
    // it.
    GridSetup->view()->setItemDelegate(new SetupDelegate(GridSetup));

    ui::FieldGrid remark;
    ui::FieldRows rows(this, m_binder);
    rows.into(remark);
    // The remark edits the current row of the grid.
    dbKetNilai = rows.add<QLineEdit>(u"Keterangan Nilai"_s, u"dbKetNilai"_s,
                                     {.field = kKetNilai, .length = kKetNilaiSize, .edited = [this] {
                                          // Typing a remark opens the row for editing only from
                                          // Browse. A row already in Edit or Insert stays in that
                                          // state, and an empty grid has no row to open.
                                          if (mtSetup.state() == db::Dataset::State::Browse && !mtSetup.isEmpty())
                                              mtSetup.edit();
                                      }});

    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { btnKeluarClick(); });
    btnHapus = ui::button(this, u"Hapus"_s, u"btnHapus"_s, [this] { btnHapusClick(); });

    PopHapus = new QAction(u"Hapus"_s, GridSetup->view());
    PopHapus->setObjectName(u"PopHapus"_s);
    GridSetup->view()->addAction(PopHapus);
    // With this policy Qt builds the popup from the view's own actions, so PopHapus needs no menu
    // object.
    GridSetup->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
    ui::onTriggered(PopHapus, [this] { PopHapusClick(); });

    auto *right = new QVBoxLayout;
    right->addWidget(GridSetup, 1);
    right->addLayout(remark.layout());
    auto *body = new QHBoxLayout;
    body->addWidget(ListGroups);
    body->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addLayout(body, 1);
    layout->addLayout(ui::buttonBar({btnSimpan, btnKeluar, btnHapus}));

    keys().bindButtons();
    keys().keepEnter(GridSetup);
    // Down on the last row starts a new one, unless that one is still blank.
    keys().bind(Qt::Key_Down,
                [this] {
                    // Commits the open cell first, so the test below sees a sub group typed just
                    // now. recNo() counts from 0: with 3 rows, Down at 1 moves to 2, and Down at 2
                    // appends a row if that one has a sub group and otherwise does nothing.
                    GridSetup->commitEdit();
                    if (mtSetup.isEmpty() || mtSetup.recNo() == mtSetup.recordCount() - 1) {
                        if (mtSetup.isEmpty() || !mtSetup.field(kSubGroups).asString().isEmpty())
                            TambahBaris();
                    } else {
                        mtSetup.moveTo(mtSetup.recNo() + 1);
                    }
                },
                GridSetup);

    ui::onChanged(ListGroups, &QListWidget::currentRowChanged, [this] { ListGroupsClick(); });
    connect(GridSetup, &ui::DbGrid::failed, this, [](const QString &message) { ui::Dialogs::error(message); });
}

TFSetupAll::~TFSetupAll()
{
    // mtSetup is a member and is destroyed before the QWidget base deletes the child widgets.
    // Detaching it here keeps the grid from holding a dataset that no longer exists.
    GridSetup->setDataset(nullptr);
}

void TFSetupAll::FormShow()
{
    ui::runGuarded([this] { loadGroups(); });
}

QString TFSetupAll::chosenGroup() const
{
    const QListWidgetItem *item = ListGroups->currentItem();
    return item ? item->text() : QString();
}

void TFSetupAll::loadGroups()
{
    // Clearing a list that has a chosen row emits currentRowChanged, which would run
    // ListGroupsClick() in the middle of the refill.
    const QSignalBlocker quiet(ListGroups);
    ListGroups->clear();
    ListGroups->addItems(app::SetupTable(app::Dmodul->dbMydac).visibleGroups());
}

void TFSetupAll::ListGroupsClick()
{
    loadRows();
}

void TFSetupAll::loadRows()
{
    const std::vector<app::SetupTable::Row> rows = app::SetupTable(app::Dmodul->dbMydac).groupRows(chosenGroup());
    db::fillRows(setupRow(), rows, mtSetup);
    // Rebuilt from the very rows put in the grid, so changedColumns() compares with the last read
    // and ids of the previous group do not linger.
    m_loaded.clear();
    for (const app::SetupTable::Row &r : rows)
        m_loaded.insert(r.id, r);
}

void TFSetupAll::TambahBaris()
{
    postPending();
    mtSetup.append();
    mtSetup.field(kGroups).setValue(chosenGroup());
    // Posted at once with only its group set, so it is an ordinary row before any cell is typed.
    // Its id is not set, and the save takes id 0 as a row not stored yet.
    mtSetup.post();
    mtSetup.last();
    GridSetup->view()->setCurrentIndex(GridSetup->model()->index(mtSetup.recNo(), 0));
}

void TFSetupAll::postPending()
{
    // The order matters: the cell and the remark entry hand over their text first, which can put
    // the dataset into Edit, and only then is the row posted.
    GridSetup->commitEdit();
    m_binder.commitAll();
    if (mtSetup.state() == db::Dataset::State::Edit || mtSetup.state() == db::Dataset::State::Insert)
        mtSetup.post();
}

app::SetupTable::Row TFSetupAll::rowAt(int row) const
{
    app::SetupTable::Row r;
    setupRow().readRow(mtSetup, row, r);
    return r;
}

int TFSetupAll::changedColumns(const app::SetupTable::Row &now) const
{
    // A row without a loaded copy counts as changed in all five columns, since there is nothing to
    // compare it with.
    const auto it = m_loaded.constFind(now.id);
    if (it == m_loaded.cend())
        return app::SetupTable::SubGroup | app::SetupTable::Number | app::SetupTable::Date | app::SetupTable::Text
               | app::SetupTable::Remark;
    const app::SetupTable::Row &was = *it;
    // The result is a set of flags: a row with a new number and a new remark gives Number |
    // Remark, an untouched one gives 0. The group and Visible are never reported.
    int columns = 0;
    if (now.subgroup != was.subgroup)
        columns |= app::SetupTable::SubGroup;
    if (now.number != was.number)
        columns |= app::SetupTable::Number;
    if (now.date != was.date)
        columns |= app::SetupTable::Date;
    if (now.text != was.text)
        columns |= app::SetupTable::Text;
    if (now.remark != was.remark)
        columns |= app::SetupTable::Remark;
    return columns;
}

void TFSetupAll::btnSimpanClick()
{
    postPending();
    const QString group = chosenGroup();
    if (!mtSetup.isEmpty()) {
        mtSetup.edit();
        mtSetup.field(kGroups).setValue(group);
        // An emptied number cell becomes zero instead of staying NULL.
        if (mtSetup.field(kNilaiNum).isNull())
            mtSetup.field(kNilaiNum).setValue(db::Currency());
        mtSetup.post();
    }
    if (mtSetup.isEmpty() || group.isEmpty() || mtSetup.field(kSubGroups).asString().isEmpty()) {
        ui::Dialogs::warning(u"Pengisian Data Tidak Lengkap ..!"_s);
        GridSetup->view()->setFocus();
        return;
    }
    // Asked before the transaction opens, so no transaction stays open while the user decides.
    if (!ui::Dialogs::confirm(u"Setup All Akan Merubah Konfigurasi Awal Program, Yakin Simpan ..?"_s))
        return;

    db::Connection &c = app::Dmodul->dbMydac;
    // Works on the same connection as the transaction below, which is what puts its writes inside
    // it.
    const app::SetupTable setup(c);
    // The audit row and the rows stand or fall together.
    db::Transaction tx(c);
    app::WriteUserLog(u"Edit setup konfigurasi"_s);
    for (int i = 0; i < mtSetup.recordCount(); ++i) {
        app::SetupTable::Row r = rowAt(i);
        r.group = group;
        // An id alone does not prove the row is still there: one deleted from the table since it
        // was read is added again instead of updated. Id 0 is settled without a query.
        const bool stored = r.id != 0 && setup.exists(r.id);
        if (!stored) {
            // A row appended and left untouched is no setting.
            if (r.id == 0 && r.subgroup.isEmpty() && r.number.isZero() && !r.date.isValid() && r.text.isEmpty()
                && r.remark.isEmpty())
                continue;
            // The grid does not show Visible, so an added row carries no value for it. This also
            // drops the value of a row that was loaded and has since gone from the table.
            r.visible.clear();
            setup.add(r);
        } else {
            setup.update(r, changedColumns(r));
        }
    }
    tx.commit();
    // Gives the added rows their ids and refreshes m_loaded. Without it, a second save would still
    // see id 0 and add the same rows again.
    loadRows();
    GridSetup->view()->setFocus();
}

void TFSetupAll::btnHapusClick()
{
    postPending();
    if (mtSetup.isEmpty())
        return;
    const QString group = chosenGroup();
    // Read after postPending(), so the question names the sub group as it now stands in the grid.
    const app::SetupTable::Row r = rowAt(mtSetup.recNo());
    const QString question = u"Yakin Hapus Setup, Groups: "_s + quotedStr(group) + u" Sub Groups: "_s
                             + quotedStr(r.subgroup) + u"..?"_s;
    if (!ui::Dialogs::confirm(question, {}, ui::Buttons::OkCancel))
        return;
    app::SetupTable(app::Dmodul->dbMydac).remove(r.id, group, r.subgroup);
    loadRows();
    GridSetup->view()->setFocus();
}

void TFSetupAll::PopHapusClick()
{
    // A stored row dropped here comes back when the group is next read, because the save only goes
    // over the rows still in the grid and deletes none.
    postPending();
    if (!mtSetup.isEmpty())
        mtSetup.remove();
}

void TFSetupAll::btnKeluarClick()
{
    closeForm();
}

} // namespace admin
