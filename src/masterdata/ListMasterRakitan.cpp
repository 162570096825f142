/*
 * Shows recipes in an upper grid and the lines of the current one below, and returns either a
 * whole recipe or one of its lines. BuatList builds the recipe query from the period, AktifSaja
 * and the user's filter, and then calls openDetil; moving to another recipe calls openDetil as
 * well. FormShow sets the period controls with m_building raised, so that their change signals do
 * not start reads of their own. A double click fills the result fields and accepts, with DariDetil
 * telling which grid it came from.
 */
#include "masterdata/ListMasterRakitan.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/SetupTable.h"
#include "masterdata/ListTemplate.h"
#include "platform/db/SqlText.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RowStyles.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QSplitter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {

const QString kKode = u"KodeRakitan"_s;

using app::workDate;

} // namespace

TFlistMasterRakitan::TFlistMasterRakitan(QWidget *parent)
    : ui::ModalForm(parent)
    , QList(app::Dmodul->dbMydac)
    , QDetil(app::Dmodul->dbMydac)
{
    setObjectName(u"FlistMasterRakitan"_s);
    setWindowTitle(u"List Master Rakitan"_s);
    resize(900, 600);

    dbcari = ui::make<QLineEdit>(this, u"dbcari"_s);
    m_periods = PeriodButtons::make(this, u"ed"_s);
    // The layout below and BuatList reach the period controls through these members, so they are
    // filled before either uses them.
    m_periods.into(rbSemua, rbTahun, rbBulan, rbTanggal, edTahun, edBulan, edTanggal);
    btnFilter = ui::button(this, u"Filter"_s, u"btnFilter"_s, [this] { btnFilterClick(); });
    btnKeluar = ui::button(this, u"&Keluar"_s, u"btnKeluar"_s, [this] { reject(); });

    GridMaster = ui::make<ui::DbGrid>(this, u"GridMaster"_s);
    GridMaster->setDataset(&QList);
    GridMaster->setColumns({{kKode, u"Kode Rakitan"_s, 14},
                            {u"TglRakitan"_s, u"Tgl Rakitan"_s, 11, u"dd/mm/yyyy"_s},
                            {u"NamaRakitan"_s, u"Nama Rakitan"_s, 30},
                            {u"Nilai"_s, u"Nilai"_s, 14, u"#,##0"_s},
                            {u"Keterangan"_s, u"Keterangan"_s, 30},
                            {u"Aktif"_s, u"Aktif"_s, 5}});
    GridMaster->setRowStyle(ui::inactiveRows(u"Aktif"_s));
    GridMaster->setSortHandler([this](const QString &field) { GridMasterTitleClick(field); });
    GridMaster->setSearchBox(dbcari);

    GridDetil = ui::make<ui::DbGrid>(this, u"GridDetil"_s);
    GridDetil->setDataset(&QDetil);
    GridDetil->setColumns({{u"ItemRakitan"_s, u"No"_s, 4},
                           {u"KodeBrg"_s, u"Kode Barang"_s, 14},
                           {u"NamaBrg"_s, u"NamaBrg"_s, 30},
                           {u"Jml"_s, u"Jumlah"_s, 8, u"#,##0"_s},
                           {u"Satuan"_s, u"Satuan"_s, 8},
                           {u"Harga"_s, u"Harga"_s, 12, u"#,##0"_s},
                           {u"Hargaavg"_s, u"Hargaavg"_s, 12, u"#,##0"_s},
                           {u"Disc"_s, u"Diskon"_s, 10, u"#,##0"_s},
                           {u"total"_s, u"Total"_s, 14, u"#,##0"_s},
                           {u"KodeGd"_s, u"KodeGd"_s, 8}});

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(u"Cari"_s, this));
    top->addWidget(dbcari, 1);
    top->addWidget(btnFilter);
    auto *filters = new QHBoxLayout;
    filters->addWidget(rbSemua);
    filters->addWidget(rbTahun);
    filters->addWidget(edTahun);
    filters->addWidget(rbBulan);
    filters->addWidget(edBulan);
    filters->addWidget(rbTanggal);
    filters->addWidget(edTanggal);
    filters->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnKeluar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(filters);
    layout->addWidget(GridMaster, 3);
    layout->addWidget(GridDetil, 2);
    layout->addLayout(bottom);
    ui::FieldRows(this).follow({dbcari, GridMaster, GridDetil});

    // Set before onChange is connected at the end of the constructor, so building the dialog reads
    // no list; the first read belongs to FormShow.
    rbSemua->setChecked(true);

    // The keys lead back step by step: Enter goes from the search box to the recipes, Escape
    // returns from there to the box, and Escape in the box closes the dialog.
    keys().bind(Qt::Key_Return, [this] { GridMaster->setFocus(); }, dbcari);
    keys().bind(Qt::Key_Escape, [this] { escapeInSearchBox(); }, dbcari);
    keys().bind(Qt::Key_Escape, [this] { dbcari->setFocus(); }, GridMaster);
    keys().keepEnter(GridMaster);
    keys().keepEnter(GridDetil);

    // Every re-read runs through the guard: an error is shown and the
    // dialog stays open.
    connect(GridMaster, &ui::DbGrid::chosen, this, ui::guarded([this] { GridMasterDblClick(); }));
    connect(GridDetil, &ui::DbGrid::chosen, this, ui::guarded([this] { GridDetilDblClick(); }));
    // Keeps the lower grid on the recipe under the cursor, however the cursor got there.
    connect(GridMaster->model(), &ui::DatasetModel::currentRecordChanged, this, ui::guarded([this] { openDetil(); }));
    connect(GridMaster, &ui::DbGrid::failed, this, [](const QString &m) { ui::Dialogs::error(m); });
    m_periods.onChange(this, [this] { BuatList(); });
}

TFlistMasterRakitan::~TFlistMasterRakitan()
{
    // QList and QDetil are members and are destroyed before the base class deletes the child
    // widgets. Without this step the grids would for a while point to datasets that no longer
    // exist.
    GridMaster->setDataset(nullptr);
    GridDetil->setDataset(nullptr);
}

TFlistMasterRakitan::Filter TFlistMasterRakitan::filter() const
{
    return m_periods.chosen();
}

void TFlistMasterRakitan::setFilter(Filter filter)
{
    m_periods.choose(filter);
}

void TFlistMasterRakitan::showEvent(QShowEvent *event)
{
    ui::ModalForm::showEvent(event);
    // A spontaneous event comes from the window system, for example when a minimised window is
    // restored. Running FormShow then would reset the period the user chose and read everything
    // again.
    if (!event->spontaneous())
        ui::runGuarded([this] { FormShow(); });
}

void TFlistMasterRakitan::FormShow()
{
    dbcari->setFocus();
    const QDate today = workDate();
    // setDate and chooseNamed may change several controls, and each change would call BuatList.
    // The flag turns these calls away, leaving the one read at the end. As the setting is read
    // under the guard, an error there cannot leave the flag raised.
    m_building = true;
    m_periods.setDate(today);
    QString choice;
    // A setting that cannot be read leaves the filter as it is.
    ui::runGuarded([&] {
        choice = app::SetupTable(app::Dmodul->dbMydac).text(u"Default List Filter"_s, u"ListMasterRakitan"_s).toLower();
    });
    m_periods.chooseNamed(choice);
    m_building = false;
    BuatList();
}

void TFlistMasterRakitan::BuatList()
{
    if (m_building)
        return;
    QString sql = u"Select a.* from tm_rakitan_m a "_s;
    QStringList where;
    QString value;
    // The three periods share the name :nilai. For 15 March 2024 the year compares 2024, the month
    // 2024-03 and the day 2024-03-15, matching the leading characters of the stored date. Semua
    // leaves value empty, which is also the test for binding it below.
    switch (filter()) {
    case Filter::Semua: break;
    case Filter::Tahun:
        where << u"left(a.TglRakitan,4)=:nilai"_s;
        value = QString::number(edTahun->value());
        break;
    case Filter::Bulan:
        where << u"left(a.TglRakitan,7)=:nilai"_s;
        value = edBulan->date().toString(u"yyyy-MM"_s);
        break;
    case Filter::Tanggal:
        where << u"a.TglRakitan=:nilai"_s;
        value = edTanggal->value().toString(u"yyyy-MM-dd"_s);
        break;
    }
    if (AktifSaja)
        where << u"aktif='Y'"_s;
    QStringList filterValues;
    // The condition goes into the text and its values into filterValues; they are bound after
    // setSql, once the statement with their places is set.
    const QString userCondition
        = m_userFilter.condition(u"a."_s + db::quoteIdentifier(m_userFilter.column), filterValues);
    if (!userCondition.isEmpty())
        where << userCondition;
    if (!where.isEmpty())
        sql += u" where "_s + where.join(u" and "_s);
    sql += u" order by a.KodeRakitan"_s;
    QList.setSql(sql);
    if (!value.isEmpty())
        QList.bind(u"nilai"_s, value);
    ListFilter::bind(QList, filterValues);
    // The lines follow the recipes listed, even when these could not be read.
    const bool listed = ui::runGuarded([this] { QList.open(); });
    // A fresh list comes in code order, whatever title was clicked before, so the grid's mark is
    // put back to that; after a failed read it stays as it was.
    if (listed)
        GridMaster->setSortState(kKode, false);
    openDetil();
}

void TFlistMasterRakitan::openDetil()
{
    // Without a current recipe the query still runs, with an empty code, so the lines of the
    // recipe shown before do not remain.
    const QString code = QList.isActive() && QList.recNo() >= 0 ? QList.field(kKode).asString() : QString();
    // Disc is an amount per unit: 3 pieces at 10,000 with 500 off give 30,000 - 1,500 = 28,500.
    // The join with tm_barang fetches the average cost and leaves out lines whose item is not in
    // that table.
    QDetil.setSql(u"select a.* ,((a.Jml*a.Harga)-(a.Disc*a.Jml)) as total,b.Hargaavg "
                  "from tm_rakitan_d a, tm_barang b where a.kodebrg=b.kodebrg "
                  "and a.KodeRakitan=:kode order by itemrakitan"_s);
    QDetil.bind(u"kode"_s, code);
    QDetil.open();
}

void TFlistMasterRakitan::GridMasterTitleClick(const QString &field)
{
    // Another column keeps the direction; the order column turns it.
    bool descending = GridMaster->isSortDescending();
    // After a fresh list in ascending code order, a click on the code title asks for descending; a
    // click on Nilai instead asks for ascending Nilai. Case is ignored when the names are
    // compared.
    if (field.compare(GridMaster->sortField(), Qt::CaseInsensitive) == 0)
        descending = !descending;
    GridMaster->sortBy(field, descending);
}

void TFlistMasterRakitan::GridMasterDblClick()
{
    if (QList.isEmpty())
        return;
    KodeRakitan = QList.field(kKode).asString();
    NamaRakitan = QList.field(u"NamaRakitan"_s).asString();
    // Both line fields are reset, since they may still hold a line chosen at an earlier show of
    // the same dialog.
    ItemRakitan = 0;
    DariDetil = false;
    accept();
}

void TFlistMasterRakitan::GridDetilDblClick()
{
    // A line is returned together with its recipe, so both grids need a row.
    if (QList.isEmpty() || QDetil.isEmpty())
        return;
    KodeRakitan = QList.field(kKode).asString();
    NamaRakitan = QList.field(u"NamaRakitan"_s).asString();
    ItemRakitan = int(QDetil.field(u"ItemRakitan"_s).asInteger());
    DariDetil = true;
    accept();
}

void TFlistMasterRakitan::escapeInSearchBox()
{
    // Clears a code left by an earlier choice, so that the caller finds it empty after Escape.
    KodeRakitan.clear();
    reject();
}

void TFlistMasterRakitan::btnFilterClick()
{
    // The filter dialog works on a copy: cancelling it leaves the filter in force and the list
    // unread.
    ListFilter chosen = m_userFilter;
    if (!askListFilter(this, *GridMaster, chosen))
        return;
    m_userFilter = chosen;
    BuatList();
}

} // namespace masterdata
