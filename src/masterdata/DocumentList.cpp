#include "masterdata/DocumentList.h"

#include "app/Dmodul.h"
#include "app/SetupTable.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {

QDate workDate()
{
    return app::FUtama && app::FUtama->TglKerja.isValid() ? app::FUtama->TglKerja : QDate::currentDate();
}

PickListDescription pickList(const DocumentListDescription &d)
{
    PickListDescription p;
    p.objectName = d.objectName;
    p.caption = d.caption;
    p.columns = d.columns;
    p.frozenColumns = d.frozenColumns;
    // The template searches and sorts its own statement; the base writes it.
    p.statement = d.statement;
    p.orderColumn = d.keyField;
    p.searchColumn = d.keyField;
    p.results = d.results;
    return p;
}

} // namespace

DocumentList::DocumentList(QWidget *parent, DocumentListDescription description)
    : ListTemplate(parent, pickList(description))
    , QDetil(app::Dmodul->dbMydac)
    , m_documents(std::move(description))
{
    resize(1000, 640);
    btnKeluar->setText(u"&Keluar"_s);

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
    auto *periods = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{rbSemua, rbTahun, dbTahun, rbBulan, dbBulan, rbTanggal, dbTanggal})
        periods->addWidget(w);
    gbFilter = ui::group(this, m_documents.filterTitle, periods);
    topPanel()->addWidget(gbFilter);

    GridDetil = ui::make<ui::DbGrid>(this, u"GridDetil"_s);
    GridDetil->setDataset(&QDetil);
    GridDetil->setColumns(m_documents.detailColumns);
    if (auto *box = qobject_cast<QVBoxLayout *>(layout()))
        box->insertWidget(box->indexOf(Gridlist) + 1, GridDetil, 1);
    setTabOrder(Gridlist, GridDetil);
    rbSemua->setChecked(true);

    connect(GridDetil, &ui::DbGrid::chosen, this, ui::guarded([this] { GridDetilDblClick(); }));
    connect(Gridlist->model(), &ui::DatasetModel::currentRecordChanged, this, ui::guarded([this] { openDetil(); }));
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
    const QString column = m_documents.dateColumn;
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
    if (!m_documents.filterSetting.isEmpty())
        ui::runGuarded([&] {
            choice = app::SetupTable(app::Dmodul->dbMydac)
                         .text(u"Default List Filter"_s, m_documents.filterSetting)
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
    QString sql = m_documents.statement;
    if (!where.isEmpty())
        sql += u" where "_s + where.join(u" and "_s);
    sql += u"\nORDER BY "_s + orderClause(m_documents.keyField, false);
    QList->setSql(sql);
    if (!value.isEmpty())
        QList->bind(u"Periode"_s, value);
    dbcari->clear();
    // The lines follow the documents listed, even when these could not be read.
    if (openList())
        setIncrementalState(m_documents.keyField, m_documents.keyField);
    openDetil();
}

void DocumentList::openDetil()
{
    if (m_documents.detailStatement.isEmpty())
        return;
    QDetil.setSql(m_documents.detailStatement);
    for (const QString &k : m_documents.detailKeys)
        QDetil.bind(k, shownRows().recNo() >= 0 ? rowValue(k) : QVariant(QString()));
    QDetil.open();
}

void DocumentList::takeChoice()
{
    ListTemplate::takeChoice();
    if (m_line)
        lineChosen();
    else
        documentChosen();
}

void DocumentList::GridDetilDblClick()
{
    if (shownRows().recNo() < 0 || !QDetil.isActive() || QDetil.isEmpty())
        return;
    m_line = true;
    GridlistDblClick();
    m_line = false;
}

} // namespace masterdata
