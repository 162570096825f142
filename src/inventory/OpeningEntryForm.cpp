/*
 * Builds the common part of the opening-stock forms and moves items between the list, the code box
 * and the working record. A derived constructor first defines the fields of dmdData, then calls
 * addItemRows, addButtons and finish in that order, since finish lays out what the others made and
 * appends the first record. Later the derived handlers call takeListRow or startRecord before they
 * fill dmdData, and emptyEntry once a save is over. m_units holds the units of the item now in the
 * entry and has to be read before showNewOpening uses it.
 */
#include "inventory/OpeningEntryForm.h"

#include "app/Dmodul.h"
#include "app/SetupTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace inventory {

OpeningEntryForm::OpeningEntryForm(QWidget *parent, const QString &objectName, const QString &title)
    : ui::MdiForm(parent), QGrid(app::Dmodul->dbMydac)
{
    setObjectName(objectName);
    setWindowTitle(title);
    setOpenMaximized(true);
    lblNama = ui::make<QLabel>(this, u"lblNama"_s);
    lblGol = ui::make<QLabel>(this, u"lblGol"_s);
    lblGd = ui::make<QLabel>(this, u"lblGd"_s);
    // The last member, the unit box, does not exist yet; the derived constructor sets m_item.unit
    // once its row is made.
    m_item = {lblNama, lblGol, lblGd, nullptr};
}

OpeningEntryForm::~OpeningEntryForm()
{
    // QGrid is a member and is destroyed before the base class deletes the child widgets, so the
    // grid has to let go of it here or it would outlive its dataset.
    if (GridList)
        GridList->setDataset(nullptr);
}

void OpeningEntryForm::addItemRows(ui::FieldRows &rows, ui::FieldGrid &fields, QWidget *besideWarehouse)
{
    dbKode = itemCodeRow(this, rows, lblNama, [this] { EditKodeBrg(); });
    if (besideWarehouse)
        fields.row(u"Group / Gudang"_s, {lblGol, lblGd, besideWarehouse});
    else
        fields.row(u"Group / Gudang"_s, {lblGol, lblGd});
}

void OpeningEntryForm::addButtons()
{
    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnHapus = ui::button(this, u"&Hapus"_s, u"btnHapus"_s, [this] { btnHapusClick(); });
    btnEdit = ui::button(this, u"F4 - &Edit"_s, u"btnEdit"_s, [this] { btnEditClick(); });
    btnDisplay = ui::button(this, u"Display"_s, u"btnDisplay"_s, [this] { RefreshGrid(); });
    btnCetak = ui::button(this, u"F8 - &Cetak"_s, u"btnCetak"_s, [this] { btnCetakClick(); });
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { closeForm(); });
}

void OpeningEntryForm::finish(ui::FieldGrid &fields, std::initializer_list<QWidget *> buttons,
                              std::vector<ui::Column> columns, QWidget *besideSearch)
{
    edCari = ui::make<QLineEdit>(this, u"edCari"_s);
    GridList = ui::make<ui::DbGrid>(this, u"GridList"_s);
    GridList->setDataset(&QGrid);
    GridList->setColumns(std::move(columns));
    GridList->setTitleSorting(true);
    GridList->setSearchBox(edCari);
    connect(GridList, &ui::DbGrid::chosen, this, ui::guarded([this] { GridListDblClick(); }));
    connect(GridList, &ui::DbGrid::failed, this, [](const QString &m) { ui::Dialogs::error(m); });

    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(u"Cari"_s, this));
    search->addWidget(edCari);
    if (besideSearch)
        search->addWidget(besideSearch);
    search->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields.layout());
    layout->addLayout(ui::buttonBar(buttons));
    layout->addLayout(search);
    layout->addWidget(GridList, 1);

    keys().bindButtons();
    keys().bind(Qt::Key_F3, [this] { RefreshGrid(); });
    keys().bind(Qt::Key_F4, [this] { GridListDblClick(); }, GridList);
    keys().bind(Qt::Key_Escape, [this] { edCari->setFocus(); }, GridList);
    keys().keepEnter(GridList);

    // The record can only be appended when its fields are defined, so the derived constructor adds
    // them before it calls finish.
    dmdData.append();
}

void OpeningEntryForm::showCodeMask()
{
    ui::runGuarded([this] {
        dbKode->setPictureMask(app::SetupTable(app::Dmodul->dbMydac).text(u"Masking"_s, u"kodebrg"_s));
    });
}

void OpeningEntryForm::FormShow()
{
    showCodeMask();
    dbKode->setFocus();
}

void OpeningEntryForm::startRecord()
{
    dmdData.cancel();
    dmdData.clear();
    dmdData.append();
}

void OpeningEntryForm::emptyEntry()
{
    startRecord();
    dbKode->clear();
    m_item.clear();
    m_units = {};
}

void OpeningEntryForm::showNewOpening()
{
    // Works from m_units alone, so the caller must have read the units of the code and found the
    // item. Index 0 of the names is the base unit; value() gives an empty name instead of failing
    // when the list is empty.
    SaldoAwal().write(newOpening(m_units), dmdData);
    m_item.show(dmdData);
    m_item.showUnits(m_units, m_units.names.value(0));
}

int OpeningEntryForm::takeListRow(const QString &question)
{
    const int row = GridList->currentRow();
    if (row < 0)
        return -1;
    const QString code = listCell(row, u"KodeBrg"_s).toString();
    // Nothing in the entry is touched before the answer, so a refusal leaves the record being
    // typed as it was.
    if (!ui::Dialogs::confirm(question + code + u"..?"_s))
        return -1;
    dbKode->setText(code);
    m_units = readItemUnits(app::Dmodul->dbMydac, code);
    // Only the working record is renewed, not QGrid, so the row number returned still points at
    // the same list row and the callers can go on reading its cells.
    startRecord();
    return row;
}

QVariant OpeningEntryForm::listCell(int row, const QString &field) const
{
    return QGrid.cell(row, QGrid.fieldIndex(field));
}

bool OpeningEntryForm::deleteConfirmed(const QString &code)
{
    // The quotes are doubled for the text of the question only: AB'1 is shown as AB''1, while the
    // caller deletes with its own unchanged code.
    QString quoted = code;
    quoted.replace(u'\'', u"''"_s);
    return ui::Dialogs::confirm(u"Yakin Hapus Nama Barang '"_s + quoted + u"'..?"_s, {}, ui::Buttons::OkCancel);
}

} // namespace inventory
