#include "masterdata/DocumentList.h"

#include "app/Dmodul.h"
#include "app/SetupTable.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {

QDate workDate()
{
    return app::FUtama && app::FUtama->TglKerja.isValid() ? app::FUtama->TglKerja : QDate::currentDate();
}

} // namespace

DocumentList::DocumentList(QWidget *parent, DocumentListDescription description)
    : ui::ModalForm(parent)
    , QList(app::Dmodul->dbMydac)
    , QDetil(app::Dmodul->dbMydac)
    , m_description(std::move(description))
{
    setObjectName(m_description.objectName);
    setWindowTitle(m_description.caption);
    resize(1000, 640);

    dbcari = ui::make<QLineEdit>(this, u"dbcari"_s);
    btnFilter = ui::button(this, u"Filter"_s, u"btnFilter"_s, [this] { btnFilterClick(); });
    rbSemua = ui::make<QRadioButton>(this, u"rbSemua"_s);
    rbSemua->setText(u"Semua"_s);
    rbTahun = ui::make<QRadioButton>(this, u"rbTahun"_s);
    rbTahun->setText(u"Tahun"_s);
    rbBulan = ui::make<QRadioButton>(this, u"rbBulan"_s);
    rbBulan->setText(u"Bulan"_s);
    rbTanggal = ui::make<QRadioButton>(this, u"rbTanggal"_s);
    rbTanggal->setText(u"Tanggal"_s);
    dbTahun = ui::make<QSpinBox>(this, u"dbTahun"_s);
    dbTahun->setRange(1900, 9999);
    dbBulan = ui::make<QDateEdit>(this, u"dbBulan"_s);
    dbBulan->setDisplayFormat(u"MM/yyyy"_s);
    dbTanggal = ui::make<ui::DateEdit>(this, u"dbTanggal"_s);
    btnKeluar = ui::button(this, u"&Keluar"_s, u"btnKeluar"_s, [this] { reject(); });

    Gridlist = ui::make<ui::DbGrid>(this, u"Gridlist"_s);
    Gridlist->setDataset(&QList);
    Gridlist->setColumns(m_description.columns);
    Gridlist->setFrozenColumns(m_description.frozenColumns);
    Gridlist->setSortHandler([this](const QString &field) { GridlistTitleButtonClick(field); });
    Gridlist->setSearchBox(dbcari);
    GridDetil = ui::make<ui::DbGrid>(this, u"GridDetil"_s);
    GridDetil->setDataset(&QDetil);
    GridDetil->setColumns(m_description.detailColumns);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(u"Cari"_s, this));
    top->addWidget(dbcari, 1);
    top->addWidget(btnFilter);
    auto *periods = new QHBoxLayout;
    periods->addWidget(rbSemua);
    periods->addWidget(rbTahun);
    periods->addWidget(dbTahun);
    periods->addWidget(rbBulan);
    periods->addWidget(dbBulan);
    periods->addWidget(rbTanggal);
    periods->addWidget(dbTanggal);
    periods->addStretch();
    gbFilter = ui::group(this, m_description.filterTitle, periods);
    top->addWidget(gbFilter);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnKeluar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Gridlist, 3);
    layout->addWidget(GridDetil, 2);
    layout->addLayout(bottom);
    setTabOrder(dbcari, Gridlist);
    setTabOrder(Gridlist, GridDetil);

    rbSemua->setChecked(true);

    keys().bind(Qt::Key_Return, [this] { Gridlist->setFocus(); }, dbcari);
    keys().bind(Qt::Key_Tab, [this] { Gridlist->setFocus(); }, dbcari);
    keys().bind(Qt::Key_Escape, [this] {
        choiceCleared();
        reject();
    }, dbcari);
    keys().bind(Qt::Key_Escape, [this] { dbcari->setFocus(); }, Gridlist);
    keys().keepEnter(Gridlist);
    keys().keepEnter(GridDetil);

    connect(Gridlist, &ui::DbGrid::chosen, this, ui::guarded([this] { chooseDocument(); }));
    connect(GridDetil, &ui::DbGrid::chosen, this, ui::guarded([this] { chooseLine(); }));
    connect(Gridlist->model(), &ui::DatasetModel::currentRecordChanged, this, ui::guarded([this] { openDetil(); }));
    connect(Gridlist, &ui::DbGrid::failed, this, [](const QString &m) { ui::Dialogs::error(m); });
    for (QRadioButton *rb : {rbSemua, rbTahun, rbBulan, rbTanggal})
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                ui::runGuarded([this] { RefreshGrid(); });
        });
    const auto refreshWhen = [this](QRadioButton *chosen) {
        return ui::guarded([this, chosen] {
            if (chosen->isChecked())
                RefreshGrid();
        });
    };
    connect(dbTahun, &QSpinBox::valueChanged, this, refreshWhen(rbTahun));
    connect(dbBulan, &QDateEdit::dateChanged, this, refreshWhen(rbBulan));
    connect(dbTanggal, &QDateEdit::dateChanged, this, refreshWhen(rbTanggal));
}

DocumentList::~DocumentList()
{
    Gridlist->setDataset(nullptr);
    GridDetil->setDataset(nullptr);
}

DocumentList::Period DocumentList::period() const
{
    if (rbTahun->isChecked())
        return Period::Tahun;
    if (rbBulan->isChecked())
        return Period::Bulan;
    if (rbTanggal->isChecked())
        return Period::Tanggal;
    return Period::Semua;
}

void DocumentList::setPeriod(Period period)
{
    switch (period) {
    case Period::Semua: rbSemua->setChecked(true); break;
    case Period::Tahun: rbTahun->setChecked(true); break;
    case Period::Bulan: rbBulan->setChecked(true); break;
    case Period::Tanggal: rbTanggal->setChecked(true); break;
    }
}

QString DocumentList::periodCondition(QString &value) const
{
    const QString column = m_description.dateColumn;
    switch (period()) {
    case Period::Semua: return {};
    case Period::Tahun:
        value = QString::number(dbTahun->value());
        return u"left(%1,4)=:Periode"_s.arg(column);
    case Period::Bulan:
        value = dbBulan->date().toString(u"yyyy-MM"_s);
        return u"left(%1,7)=:Periode"_s.arg(column);
    case Period::Tanggal:
        value = dbTanggal->value().toString(u"yyyy-MM-dd"_s);
        return u"%1=:Periode"_s.arg(column);
    }
    return {};
}

void DocumentList::showEvent(QShowEvent *event)
{
    ui::ModalForm::showEvent(event);
    if (!event->spontaneous())
        ui::runGuarded([this] { FormShow(); });
}

void DocumentList::FormShow()
{
    dbcari->setFocus();
    const QDate today = workDate();
    m_building = true;
    dbTahun->setValue(today.year());
    dbBulan->setDate(today);
    dbTanggal->setValue(today);
    QString choice;
    // A setting that cannot be read leaves "Semua".
    if (!m_description.filterSetting.isEmpty())
        ui::runGuarded([&] {
            choice = app::SetupTable(app::Dmodul->dbMydac)
                         .text(u"Default List Filter"_s, m_description.filterSetting)
                         .trimmed()
                         .toLower();
        });
    if (choice == u"tahun")
        rbTahun->setChecked(true);
    else if (choice == u"bulan")
        rbBulan->setChecked(true);
    else if (choice == u"tanggal")
        rbTanggal->setChecked(true);
    else
        rbSemua->setChecked(true);
    m_building = false;
    RefreshGrid();
}

void DocumentList::RefreshGrid()
{
    if (m_building)
        return;
    QStringList where;
    QString value;
    const QString byPeriod = periodCondition(value);
    if (!byPeriod.isEmpty())
        where << byPeriod;
    where << conditions();
    QStringList filterValues;
    const QString byFilter = m_filter.condition(u"a."_s + db::quoteIdentifier(m_filter.column), filterValues);
    if (!byFilter.isEmpty())
        where << byFilter;
    QString sql = m_description.statement;
    if (!where.isEmpty())
        sql += u" where "_s + where.join(u" and "_s);
    const QString key = m_description.keyColumn.isEmpty() ? u"a."_s + m_description.keyField : m_description.keyColumn;
    sql += u" order by "_s + key;
    QList.setSql(sql);
    if (!value.isEmpty())
        QList.bind(u"Periode"_s, value);
    ListFilter::bind(QList, filterValues);
    dbcari->clear();
    // The lines follow the documents listed, even when these could not be read.
    if (ui::runGuarded([this] { QList.open(); }))
        Gridlist->setSortState(m_description.keyField, false);
    openDetil();
}

void DocumentList::openDetil()
{
    if (m_description.detailStatement.isEmpty())
        return;
    const bool current = QList.isActive() && !QList.isEmpty() && QList.recNo() >= 0;
    QDetil.setSql(m_description.detailStatement);
    for (const QString &k : m_description.detailKeys)
        QDetil.bind(k, current ? QList.field(k).value() : QVariant(QString()));
    QDetil.open();
}

void DocumentList::GridlistTitleButtonClick(const QString &field)
{
    bool descending = Gridlist->isSortDescending();
    if (field.compare(Gridlist->sortField(), Qt::CaseInsensitive) == 0)
        descending = !descending;
    Gridlist->sortBy(field, descending);
}

void DocumentList::btnFilterClick()
{
    ListFilter chosen = m_filter;
    if (!askListFilter(this, *Gridlist, chosen))
        return;
    m_filter = chosen;
    RefreshGrid();
}

void DocumentList::chooseDocument()
{
    if (!QList.isActive() || QList.isEmpty())
        return;
    documentChosen();
    accept();
}

void DocumentList::chooseLine()
{
    if (!QList.isActive() || QList.isEmpty() || !QDetil.isActive() || QDetil.isEmpty())
        return;
    lineChosen();
    accept();
}

} // namespace masterdata
