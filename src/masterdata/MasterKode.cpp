#include "masterdata/MasterKode.h"

#include "app/Dmodul.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/KeyBindings.h"

#include <QApplication>
#include <QCheckBox>
#include <QTableView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace masterdata {

QString setupChar(db::Connection &connection, const QString &group, const QString &subgroup)
{
    db::Query q(connection, QStringLiteral("select nilaichar from tm_setupall where groups=:g and subgroups=:s"));
    q.bind(QStringLiteral("g"), group);
    q.bind(QStringLiteral("s"), subgroup);
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asString();
}

namespace {

const QString kKeterangan = QStringLiteral("Keterangan");
const QString kAktif = QStringLiteral("Aktif");

} // namespace

QString quotedCode(const QString &text)
{
    QString doubled = text;
    doubled.replace(u'\'', QStringLiteral("''"));
    return u'\'' + doubled + u'\'';
}

QPushButton *button(const QString &caption, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

void commitCellEdit(ui::DbGrid *grid)
{
    QTableView *view = grid->view();
    QWidget *focused = QApplication::focusWidget();
    if (focused && focused != view && view->viewport()->isAncestorOf(focused))
        view->setFocus();
}

TFMasterKode::TFMasterKode(KodeMember member, QWidget *parent)
    : ui::MdiForm(parent), QGrid(app::Dmodul->dbMydac), m_member(std::move(member))
{
    setOpenMaximized(true);
    dmdData.addField(m_member.keyColumn, db::FieldType::String);
    dmdData.addField(m_member.nameColumn, db::FieldType::String);
    dmdData.addField(kKeterangan, db::FieldType::String);
    dmdData.addField(kAktif, db::FieldType::String);
    build();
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

    dbKode = new ui::MaskEdit(this);
    dbKode->setObjectName(QStringLiteral("dbKode"));
    dbKode->setUpperCaseInput(true);
    dbKode->setMaxLength(10);
    dbNama = new QLineEdit(this);
    dbNama->setObjectName(QStringLiteral("dbNama"));
    dbNama->setMaxLength(50);
    dbKeterangan = new QLineEdit(this);
    dbKeterangan->setObjectName(QStringLiteral("dbKeterangan"));
    dbKeterangan->setMaxLength(100);
    cbAktif = new QCheckBox(QStringLiteral("Aktif"), this);
    cbAktif->setObjectName(QStringLiteral("cbAktif"));

    m_fields = new QGridLayout;
    m_fields->addWidget(new QLabel(QStringLiteral("Kode"), this), 0, 0);
    m_fields->addWidget(dbKode, 0, 1);
    m_fields->addWidget(new QLabel(QStringLiteral("Nama"), this), 1, 0);
    m_fields->addWidget(dbNama, 1, 1);
    m_fields->addWidget(new QLabel(QStringLiteral("Keterangan"), this), 2, 0);
    m_fields->addWidget(dbKeterangan, 2, 1);
    m_fields->addWidget(cbAktif, 10, 1);
    m_fields->setColumnStretch(1, 1);

    DBGrid1 = new ui::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(&QGrid);
    DBGrid1->setColumns(m_member.gridColumns);
    DBGrid1->setTitleSorting(true);
    DBGrid1->setRowStyle([](const db::Dataset &data, int row) {
        ui::RowStyle style;
        const int aktif = data.fieldIndex(kAktif);
        if (aktif >= 0 && db::values::toString(data.cell(row, aktif)) == u"N") {
            style.background = ui::colorFromBgr(0xB3FFFF);
            style.selectedForeground = Qt::red;
        }
        return style;
    });

    btnKeluar = button(QStringLiteral("F10 - &Keluar"), QStringLiteral("btnKeluar"), this);
    btnSimpan = button(QStringLiteral("F9 - &Simpan"), QStringLiteral("btnSimpan"), this);
    btnHapus = button(QStringLiteral("&Hapus"), QStringLiteral("btnHapus"), this);
    btnCetak = button(QStringLiteral("F8 - &Cetak"), QStringLiteral("btnCetak"), this);

    m_buttons = new QWidget(this);
    auto *buttons = new QHBoxLayout(m_buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    buttons->addWidget(btnCetak);
    buttons->addWidget(btnHapus);
    buttons->addWidget(btnSimpan);
    buttons->addWidget(btnKeluar);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_fields);
    layout->addWidget(m_buttons);
    layout->addWidget(DBGrid1, 1);

    setTabOrder(dbKode, dbNama);
    setTabOrder(dbNama, dbKeterangan);
    setTabOrder(dbKeterangan, cbAktif);

    keys().bindButtons();
    keys().onEnter(dbKode, [this] { dbKodeExit(); });
    keys().bind(Qt::Key_F1, [this] { dbKodePilih(); }, dbKode);
    keys().keepEnter(DBGrid1);

    connect(btnKeluar, &QPushButton::clicked, this, [this] { btnKeluarClick(); });
    connect(btnSimpan, &QPushButton::clicked, this, [this] { btnSimpanClick(); });
    connect(btnHapus, &QPushButton::clicked, this, [this] { btnHapusClick(); });
    connect(btnCetak, &QPushButton::clicked, this, [this] { btnCetakClick(); });
    connect(DBGrid1, &ui::DbGrid::chosen, this, [this] { DBGrid1DblClick(); });
    connect(DBGrid1, &ui::DbGrid::failed, this, [](const QString &message) { ui::Dialogs::error(message); });
}

void TFMasterKode::FormShow()
{
    try {
        dbKode->setPictureMask(setupChar(connection(), QStringLiteral("Masking"), m_member.maskSubgroup));
        QGrid.setSql(m_member.gridSql);
        bindFilter(QGrid);
        QGrid.open();
    } catch (const db::Error &e) {
        ui::Dialogs::error(e.message());
    }
    dbKode->setFocus();
}

void TFMasterKode::bindFilter(db::Query &)
{
}

std::vector<TFMasterKode::Extra> TFMasterKode::extraColumns(bool) const
{
    return {};
}

void TFMasterKode::postRecord()
{
    dmdData.edit();
    dmdData.field(m_member.keyColumn).setValue(dbKode->text());
    dmdData.field(m_member.nameColumn).setValue(dbNama->text());
    dmdData.field(kKeterangan).setValue(dbKeterangan->text());
    dmdData.field(kAktif).setValue(cbAktif->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
    extraToRecord();
    dmdData.post();
    dmdData.edit();
}

void TFMasterKode::emptyRecord()
{
    m_loadedCode.clear();
    dmdData.cancel();
    dmdData.clear();
    dbNama->clear();
    dbKeterangan->clear();
    extraFromRecord();
}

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
    dmdData.post();
    m_loadedCode = dmdData.field(m_member.keyColumn).asString();
    dbNama->setText(dmdData.field(m_member.nameColumn).asString());
    dbKeterangan->setText(dmdData.field(kKeterangan).asString());
    cbAktif->setChecked(dmdData.field(kAktif).asString() == u"Y");
    extraFromRecord();
}

void TFMasterKode::refreshGrid()
{
    QGrid.refresh();
}

void TFMasterKode::dbKodeExit()
{
    const QString code = dbKode->text();
    try {
        db::Query q(connection(), m_member.loadSql);
        q.bind(QStringLiteral("kode"), code);
        bindFilter(q);
        q.open();
        emptyRecord();
        if (q.isEmpty()) {
            if (m_member.newStartsActive)
                cbAktif->setChecked(true);
            return;
        }
        if (!ui::Dialogs::confirm(m_member.editQuestion(code)))
            return;
        copyRow(q, 0);
        dbNama->setFocus();
    } catch (const db::Error &e) {
        ui::Dialogs::error(e.message());
    }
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

bool TFMasterKode::codeExists(const QString &code)
{
    // Without the member's filter: a code is one row of the table, whoever
    // may see it.
    db::Query q(connection(), QStringLiteral("select 1 from %1 where %2=:kode").arg(m_member.table, m_member.keyColumn));
    q.bind(QStringLiteral("kode"), code);
    q.open();
    return !q.isEmpty();
}

void TFMasterKode::btnSimpanClick()
{
    postRecord();
    if (dbKode->text().isEmpty() || dbNama->text().isEmpty()) {
        ui::Dialogs::warning(QStringLiteral("Pengisian Data Tidak Lengkap* ..!"));
        dbKode->setFocus();
        return;
    }
    try {
        const bool exists = codeExists(dbKode->text());
        // A stored row is only rewritten from entries loaded from it: after
        // "No" to the edit question, for a row the user may not see (a
        // salesman of another area), or when someone else stored the code
        // meanwhile, the form holds no copy of it and the save would wipe it.
        if (exists && m_loadedCode.compare(dbKode->text(), Qt::CaseInsensitive) != 0) {
            ui::Dialogs::warning(m_member.codeNoun + u' ' + dbKode->text()
                                 + QStringLiteral(" Sudah Ada, Data Tersimpan Tidak Ditimpa ..!"));
            dbKode->setFocus();
            return;
        }
        const QString question = exists ? QStringLiteral("Simpan Edit Data..?") : QStringLiteral("Simpan Data Baru..?");
        if (ui::Dialogs::confirm(question))
            saveRecord(exists);
        refreshGrid();
    } catch (const db::Error &e) {
        ui::Dialogs::error(e.message());
        return;
    }
    dbKode->setFocus();
    emptyRecord();
    dbKode->clear();
}

void TFMasterKode::saveRecord(bool exists)
{
    const QString key = m_member.keyColumn;
    QStringList columns{m_member.nameColumn, kKeterangan};
    QVariantList values{dmdData.field(m_member.nameColumn).value(), dmdData.field(kKeterangan).asString()};
    for (const Extra &extra : extraColumns(!exists)) {
        columns << extra.column;
        values << extra.value;
    }
    columns << kAktif;
    values << dmdData.field(kAktif).asString();

    QStringList params;
    for (int i = 0; i < columns.size(); ++i)
        params << QStringLiteral(":p%1").arg(i);
    QString sql;
    if (exists) {
        QStringList sets;
        for (int i = 0; i < columns.size(); ++i)
            sets << columns[i] + QStringLiteral("=") + params[i];
        sql = QStringLiteral("update %1 set %2 where %3=:kode").arg(m_member.table, sets.join(u','), key);
    } else {
        sql = QStringLiteral("insert into %1 (%2,%3) values (:kode,%4)")
                  .arg(m_member.table, key, columns.join(u','), params.join(u','));
    }
    db::Query q(connection(), sql);
    for (int i = 0; i < columns.size(); ++i)
        q.bind(QStringLiteral("p%1").arg(i), values[i]);
    q.bind(QStringLiteral("kode"), dbKode->text());
    q.exec();
}

void TFMasterKode::btnHapusClick()
{
    const QString code = dbKode->text();
    if (!ui::Dialogs::confirm(m_member.deleteQuestion(quotedCode(code)), {}, ui::Buttons::OkCancel))
        return;
    try {
        db::Query q(connection(), QStringLiteral("delete from %1 where %2 = :kode").arg(m_member.table, m_member.keyColumn));
        q.bind(QStringLiteral("kode"), code);
        q.exec();
        dbKode->setFocus();
        emptyRecord();
        refreshGrid();
    } catch (const db::Error &e) {
        ui::Dialogs::error(e.message());
    }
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
