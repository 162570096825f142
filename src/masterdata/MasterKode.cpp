/*
 * Runs an entry form over one code table, with everything specific to the table taken from a
 * KodeMember. dmdData holds one open row behind the bound widgets, and QGrid lists the stored rows
 * below it. A typed or picked code goes through dbKodeExit and a double-click through
 * DBGrid1DblClick; both end in copyRow, which fills dmdData and notes the code in m_loadedCode.
 * btnSimpanClick relies on that note to decide whether a stored row may be rewritten, so code that
 * fills or empties dmdData must keep the two in step.
 */
#include "masterdata/MasterKode.h"

#include "app/Dmodul.h"
#include "app/SetupTable.h"
#include "platform/db/Connection.h"
#include "platform/db/Table.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {

const QString kKeterangan = u"Keterangan"_s;
const QString kAktif = u"Aktif"_s;

} // namespace

QString quotedCode(const QString &text)
{
    QString doubled = text;
    doubled.replace(u'\'', u"''"_s);
    return u'\'' + doubled + u'\'';
}

TFMasterKode::TFMasterKode(KodeMember member, QWidget *parent)
    : ui::MdiForm(parent), QGrid(app::Dmodul->dbMydac), m_member(std::move(member))
{
    setOpenMaximized(true);
    // The columns have to exist before a row can be appended and Aktif set below.
    m_member.table->defineFields(dmdData);
    build();
    dmdData.append();
    dmdData.field(kAktif).setValue(u"N"_s);
}

TFMasterKode::~TFMasterKode()
{
    // The grid observes the query; it goes first.
    DBGrid1->setDataset(nullptr);
}

db::Connection &TFMasterKode::connection()
{
    return app::Dmodul->dbMydac;
}

void TFMasterKode::build()
{
    setObjectName(m_member.objectName);
    setWindowTitle(m_member.caption);

    m_rows.limitTo(*m_member.table).into(m_fields);
    // No field is given, so this box is not tied to dmdData. Emptying or loading the record leaves
    // its text alone, which is why the handlers set and clear it themselves.
    dbKode = m_rows.add<ui::MaskEdit>(u"Kode"_s, u"dbKode"_s,
                                      {.length = m_member.table->size(m_member.keyColumn),
                                       .pick = {.open = [this] { dbKodePilih(); }, .keyOnly = true},
                                       .enter = [this] { dbKodeExit(); }});
    dbKode->setUpperCaseInput(true);
    dbNama = m_rows.add<QLineEdit>(u"Nama"_s, u"dbNama"_s, {.field = m_member.nameColumn});
    dbKeterangan = m_rows.add<QLineEdit>(u"Keterangan"_s, u"dbKeterangan"_s, {.field = kKeterangan});
    cbAktif = m_rows.check(u"Aktif"_s, u"cbAktif"_s, {.field = kAktif, .at = {10, 0}});

    DBGrid1 = ui::make<ui::DbGrid>(this, u"DBGrid1"_s);
    DBGrid1->setDataset(&QGrid);
    DBGrid1->setColumns(m_member.gridColumns);
    DBGrid1->setTitleSorting(true);
    DBGrid1->setRowStyle([](const db::Dataset &data, int row) {
        ui::RowStyle style;
        const int aktif = data.fieldIndex(kAktif);
        // The index is negative when a member's list has no such column, and its rows then keep
        // the plain style.
        if (aktif >= 0 && db::values::toString(data.cell(row, aktif)) == u"N") {
            style.background = ui::colorFromBgr(0xB3FFFF);
            style.selectedForeground = Qt::red;
        }
        return style;
    });

    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { btnKeluarClick(); });
    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnHapus = ui::button(this, u"&Hapus"_s, u"btnHapus"_s, [this] { btnHapusClick(); });
    btnCetak = ui::button(this, u"F8 - &Cetak"_s, u"btnCetak"_s, [this] { btnCetakClick(); });
    m_buttons = ui::buttonBar({btnCetak, btnHapus, btnSimpan, btnKeluar});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_fields.layout());
    layout->addLayout(m_buttons);
    layout->addWidget(DBGrid1, 1);

    keys().bindButtons();
    keys().keepEnter(DBGrid1);

    connect(DBGrid1, &ui::DbGrid::chosen, this, ui::guarded([this] { DBGrid1DblClick(); }));
    connect(DBGrid1, &ui::DbGrid::failed, this, [](const QString &message) { ui::Dialogs::error(message); });
}

void TFMasterKode::FormShow()
{
    ui::runGuarded([this] {
        dbKode->setPictureMask(app::SetupTable(connection()).text(u"Masking"_s, m_member.maskSubgroup));
        QGrid.setSql(m_member.gridSql);
        // The member's parameters must have their values before the query is opened.
        bindFilter(QGrid);
        QGrid.open();
    });
    dbKode->setFocus();
}

void TFMasterKode::bindFilter(db::Query &)
{
}

QVariant TFMasterKode::valueToWrite(const db::Column &column, bool) const
{
    const QVariant value = dmdData.currentValue(dmdData.fieldIndex(column.name));
    // The box writes "Y" or "N", whatever a stored row held.
    if (column.name == kAktif)
        return db::values::toString(value) == u"Y" ? u"Y"_s : u"N"_s;
    return value;
}

void TFMasterKode::emptyRecord()
{
    // Read before the record is cleared, because clear() discards it along with the row.
    const QVariant aktif = dmdData.field(kAktif).value();
    m_loadedCode.clear();
    dmdData.cancel();
    dmdData.clear();
    dmdData.append();
    dmdData.field(kAktif).setValue(aktif);
}

// Columns are matched by name, and one missing from the source stays empty in dmdData. As
// btnSimpanClick takes its values from dmdData, a list or load query should select every column of
// the table. rowLoaded comes last so that an override finds the record filled.
void TFMasterKode::copyRow(db::Dataset &source, int row)
{
    dmdData.cancel();
    dmdData.clear();
    dmdData.append();
    for (int f = 0; f < dmdData.fieldCount(); ++f) {
        const int from = source.fieldIndex(dmdData.fieldName(f));
        if (from >= 0)
            dmdData.setCurrentValue(f, source.cell(row, from));
    }
    m_loadedCode = dmdData.field(m_member.keyColumn).asString();
    rowLoaded();
}

void TFMasterKode::refreshGrid()
{
    QGrid.refresh();
}

void TFMasterKode::dbKodeExit()
{
    const QString code = dbKode->text();
    db::Query q(connection(), m_member.loadSql);
    q.bind(u"kode"_s, code);
    bindFilter(q);
    q.open();
    // Done after the query has opened, so a failing query leaves the entries as they were, and
    // before the question, so that "No" leaves an empty record with no loaded code.
    emptyRecord();
    if (q.isEmpty()) {
        if (m_member.newStartsActive)
            dmdData.field(kAktif).setValue(u"Y"_s);
        return;
    }
    if (!ui::Dialogs::confirm(m_member.editQuestion(code)))
        return;
    copyRow(q, 0);
    dbNama->setFocus();
}

void TFMasterKode::dbKodePilih()
{
    const QString code = pickCode();
    if (code.isEmpty())
        return;
    dbKode->setText(code);
    dbKode->setFocus();
    dbKodeExit();
}

// Copies the row as the list holds it, without reading the table again, so the values are those of
// the last open or refresh. "No" leaves the current record untouched.
void TFMasterKode::DBGrid1DblClick()
{
    const int row = DBGrid1->currentRow();
    if (row < 0)
        return;
    const QString code = QGrid.cell(row, QGrid.fieldIndex(m_member.keyColumn)).toString();
    if (!ui::Dialogs::confirm(m_member.editQuestion(code)))
        return;
    dbKode->setText(code);
    copyRow(QGrid, row);
    dbNama->setFocus();
}

void TFMasterKode::btnSimpanClick()
{
    // Brings text still sitting in the widgets into dmdData; the checks and the save read from
    // there.
    m_binder.commitAll();
    const QString code = dbKode->text();
    if (code.isEmpty() || dmdData.field(m_member.nameColumn).asString().isEmpty()) {
        ui::Dialogs::warning(u"Pengisian Data Tidak Lengkap* ..!"_s);
        dbKode->setFocus();
        return;
    }
    // The key is missing from a new record until now, because the code box is not bound.
    dmdData.field(m_member.keyColumn).setValue(code);
    const db::Table &table = *m_member.table;
    // Without the member's filter: a code is one row of the table, whoever
    // may see it.
    const bool exists = table.exists(connection(), {code});
    // A stored row is only rewritten from entries loaded from it: after
    // "No" to the edit question, for a row the user may not see (a
    // salesman of another area), or when someone else stored the code
    // meanwhile, the form holds no copy of it and the save would wipe it.
    if (exists && m_loadedCode.compare(code, Qt::CaseInsensitive) != 0) {
        ui::Dialogs::warning(m_member.codeNoun + u' ' + code + u" Sudah Ada, Data Tersimpan Tidak Ditimpa ..!"_s);
        dbKode->setFocus();
        return;
    }
    if (ui::Dialogs::confirm(exists ? u"Simpan Edit Data..?"_s : u"Simpan Data Baru..?"_s)) {
        const auto value = [this, exists](const db::Column &c) { return valueToWrite(c, !exists); };
        if (exists)
            table.update(connection(), value);
        else
            table.insert(connection(), value);
    }
    // Reached after "No" to the save question too, so that answer also discards the entries.
    refreshGrid();
    dbKode->setFocus();
    emptyRecord();
    dbKode->clear();
}

// Works on the code in the box, whether or not its row was loaded. The quoted form is for the
// question; the delete takes the plain code.
void TFMasterKode::btnHapusClick()
{
    const QString code = dbKode->text();
    if (!ui::Dialogs::confirm(m_member.deleteQuestion(quotedCode(code)), {}, ui::Buttons::OkCancel))
        return;
    m_member.table->remove(connection(), {code});
    dbKode->setFocus();
    // The list is refreshed after the delete so that the removed row disappears from it.
    emptyRecord();
    refreshGrid();
}

void TFMasterKode::btnCetakClick()
{
    openPrint();
}

void TFMasterKode::btnKeluarClick()
{
    closeForm();
}

} // namespace masterdata
