/*
 * Shows a pick list of tm_rakitan_m rows above the tm_rakitan_d lines of the current row and hands
 * the chosen code back through public fields. BuatList() builds the upper query from the period
 * buttons, AktifSaja and the user's own filter, then openDetil() reads the lines; moving to
 * another master row reads them again. FormShow() sets the work date and the configured period
 * first, with m_building holding back the queries those changes would start. A choice in either
 * grid fills KodeRakitan, NamaRakitan, ItemRakitan and DariDetil before accept().
 */
#include "masterdata/UListMasterRakitan.h"

#include "app/Dmodul.h"
#include "masterdata/ListTemplate.h"
#include "masterdata/MasterKode.h"
#include "platform/db/SqlText.h"
#include "platform/db/Error.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/KeyBindings.h"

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

namespace masterdata {

namespace {

const QString kKode = QStringLiteral("KodeRakitan");

// Falls back to the computer's date when there is no FUtama or its TglKerja is not a valid date,
// so the period boxes get a usable start value either way.
QDate workDate()
{
    return app::FUtama && app::FUtama->TglKerja.isValid() ? app::FUtama->TglKerja : QDate::currentDate();
}

} // namespace

// Both queries take their connection from app::Dmodul in the initialiser list, so app::Dmodul must
// exist before this form is created.
TFlistMasterRakitan::TFlistMasterRakitan(QWidget *parent)
    : ui::ModalForm(parent), QList(app::Dmodul->dbMydac), QDetil(app::Dmodul->dbMydac)
{
    setObjectName(QStringLiteral("FlistMasterRakitan"));
    setWindowTitle(QStringLiteral("List Master Rakitan"));
    resize(900, 600);

    dbcari = new QLineEdit(this);
    dbcari->setObjectName(QStringLiteral("dbcari"));
    rbSemua = new QRadioButton(QStringLiteral("Semua"), this);
    rbSemua->setObjectName(QStringLiteral("rbSemua"));
    rbTahun = new QRadioButton(QStringLiteral("Tahun"), this);
    rbTahun->setObjectName(QStringLiteral("rbTahun"));
    rbBulan = new QRadioButton(QStringLiteral("Bulan"), this);
    rbBulan->setObjectName(QStringLiteral("rbBulan"));
    rbTanggal = new QRadioButton(QStringLiteral("Tanggal"), this);
    rbTanggal->setObjectName(QStringLiteral("rbTanggal"));
    edTahun = new QSpinBox(this);
    edTahun->setObjectName(QStringLiteral("edTahun"));
    edTahun->setRange(1900, 9999);
    edBulan = new QDateEdit(this);
    edBulan->setObjectName(QStringLiteral("edBulan"));
    edBulan->setDisplayFormat(QStringLiteral("MM/yyyy"));
    edTanggal = new ui::DateEdit(this);
    edTanggal->setObjectName(QStringLiteral("edTanggal"));
    btnFilter = new QPushButton(QStringLiteral("Filter"), this);
    btnFilter->setObjectName(QStringLiteral("btnFilter"));
    // Qt makes the push buttons of a dialog react to Enter by default; switched off here because
    // Enter in the search box has to move to the list.
    btnFilter->setAutoDefault(false);
    btnKeluar = new QPushButton(QStringLiteral("&Keluar"), this);
    btnKeluar->setObjectName(QStringLiteral("btnKeluar"));
    btnKeluar->setAutoDefault(false);

    GridMaster = new ui::DbGrid(this);
    GridMaster->setObjectName(QStringLiteral("GridMaster"));
    GridMaster->setDataset(&QList);
    GridMaster->setColumns({{kKode, QStringLiteral("Kode Rakitan"), 14},
                            {QStringLiteral("TglRakitan"), QStringLiteral("Tgl Rakitan"), 11, QStringLiteral("dd/mm/yyyy")},
                            {QStringLiteral("NamaRakitan"), QStringLiteral("Nama Rakitan"), 30},
                            {QStringLiteral("Nilai"), QStringLiteral("Nilai"), 14, QStringLiteral("#,##0")},
                            {QStringLiteral("Keterangan"), QStringLiteral("Keterangan"), 30},
                            {QStringLiteral("Aktif"), QStringLiteral("Aktif"), 5}});
    // Marks inactive rows. A result without an Aktif column gives index -1 and leaves the rows
    // plain. The colour is written blue-green-red: 0xB3FFFF is blue B3, green FF, red FF, a light
    // yellow.
    GridMaster->setRowStyle([](const db::Dataset &data, int row) {
        ui::RowStyle style;
        const int aktif = data.fieldIndex(QStringLiteral("Aktif"));
        if (aktif >= 0 && db::values::toString(data.cell(row, aktif)) == u"N") {
            style.background = ui::colorFromBgr(0xB3FFFF);
            style.selectedForeground = Qt::red;
        }
        return style;
    });
    GridMaster->setSortHandler([this](const QString &field) { GridMasterTitleClick(field); });
    GridMaster->setSearchBox(dbcari);

    GridDetil = new ui::DbGrid(this);
    GridDetil->setObjectName(QStringLiteral("GridDetil"));
    GridDetil->setDataset(&QDetil);
    GridDetil->setColumns({{QStringLiteral("ItemRakitan"), QStringLiteral("No"), 4},
                           {QStringLiteral("KodeBrg"), QStringLiteral("Kode Barang"), 14},
                           {QStringLiteral("NamaBrg"), QStringLiteral("NamaBrg"), 30},
                           {QStringLiteral("Jml"), QStringLiteral("Jumlah"), 8, QStringLiteral("#,##0")},
                           {QStringLiteral("Satuan"), QStringLiteral("Satuan"), 8},
                           {QStringLiteral("Harga"), QStringLiteral("Harga"), 12, QStringLiteral("#,##0")},
                           {QStringLiteral("Hargaavg"), QStringLiteral("Hargaavg"), 12, QStringLiteral("#,##0")},
                           {QStringLiteral("Disc"), QStringLiteral("Diskon"), 10, QStringLiteral("#,##0")},
                           {QStringLiteral("total"), QStringLiteral("Total"), 14, QStringLiteral("#,##0")},
                           {QStringLiteral("KodeGd"), QStringLiteral("KodeGd"), 8}});

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Cari"), this));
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
    setTabOrder(dbcari, GridMaster);
    setTabOrder(GridMaster, GridDetil);

    // Checked before the toggled connections below are made, so the constructor starts no query;
    // the first list comes from FormShow().
    rbSemua->setChecked(true);

    // Enter goes from the search box to the list and Escape goes back; Escape in the search box
    // then leaves the form, so from the list it takes two presses.
    keys().bind(Qt::Key_Return, [this] { GridMaster->setFocus(); }, dbcari);
    keys().bind(Qt::Key_Escape, [this] { escapeInSearchBox(); }, dbcari);
    keys().bind(Qt::Key_Escape, [this] { dbcari->setFocus(); }, GridMaster);
    keys().keepEnter(GridMaster);
    keys().keepEnter(GridDetil);

    connect(GridMaster, &ui::DbGrid::chosen, this, [this] { GridMasterDblClick(); });
    connect(GridDetil, &ui::DbGrid::chosen, this, [this] { GridDetilDblClick(); });
    // Keeps the lower grid in step with the upper one: each change of the current master row runs
    // the detail query again.
    connect(GridMaster->model(), &ui::DatasetModel::currentRecordChanged, this, [this] { openDetil(); });
    connect(GridMaster, &ui::DbGrid::failed, this, [](const QString &m) { ui::Dialogs::error(m); });
    connect(btnKeluar, &QPushButton::clicked, this, [this] { reject(); });
    connect(btnFilter, &QPushButton::clicked, this, [this] { btnFilterClick(); });
    for (QRadioButton *rb : {rbSemua, rbTahun, rbBulan, rbTanggal})
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            // Switching the period toggles two buttons, the old one off and the new one on.
            // Reacting only to the one going on builds the list once.
            if (on)
                BuatList();
        });
    // The year, month and date boxes can be edited while another period is chosen; they rebuild
    // the list only when their own button is checked.
    connect(edTahun, &QSpinBox::valueChanged, this, [this] {
        if (rbTahun->isChecked())
            BuatList();
    });
    connect(edBulan, &QDateEdit::dateChanged, this, [this] {
        if (rbBulan->isChecked())
            BuatList();
    });
    connect(edTanggal, &QDateEdit::dateChanged, this, [this] {
        if (rbTanggal->isChecked())
            BuatList();
    });
}

// The queries are members and are destroyed before the base class deletes its child widgets.
// Detaching the datasets first keeps the grids from pointing at queries that are already gone.
TFlistMasterRakitan::~TFlistMasterRakitan()
{
    GridMaster->setDataset(nullptr);
    GridDetil->setDataset(nullptr);
}

// The radio buttons are the only store of the period; with none of the other three checked the
// answer is Semua.
TFlistMasterRakitan::Filter TFlistMasterRakitan::filter() const
{
    if (rbTahun->isChecked())
        return Filter::Tahun;
    if (rbBulan->isChecked())
        return Filter::Bulan;
    if (rbTanggal->isChecked())
        return Filter::Tanggal;
    return Filter::Semua;
}

// Checking a button that was off runs BuatList() through its toggled signal; checking the one
// already on changes nothing. A period set before the form is shown is replaced in FormShow() when
// the setup names one.
void TFlistMasterRakitan::setFilter(Filter filter)
{
    switch (filter) {
    case Filter::Semua: rbSemua->setChecked(true); break;
    case Filter::Tahun: rbTahun->setChecked(true); break;
    case Filter::Bulan: rbBulan->setChecked(true); break;
    case Filter::Tanggal: rbTanggal->setChecked(true); break;
    }
}

void TFlistMasterRakitan::showEvent(QShowEvent *event)
{
    ui::ModalForm::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Skipping them keeps the user's period and dates from being reset.
    if (!event->spontaneous())
        FormShow();
}

void TFlistMasterRakitan::FormShow()
{
    dbcari->setFocus();
    const QDate today = workDate();
    // Each setter below can emit a change signal that ends in BuatList(). With the flag up those
    // calls return at once, and the list is read a single time at the end.
    m_building = true;
    edTahun->setValue(today.year());
    edBulan->setDate(today);
    edTanggal->setValue(today);
    QString choice;
    try {
        choice = setupChar(app::Dmodul->dbMydac, QStringLiteral("Default List Filter"), QStringLiteral("ListMasterRakitan"))
                     .toLower();
    } catch (const db::Error &e) {
        // After a failed read `choice` stays empty, matches none of the names below and leaves the
        // checked button as it was; the list is still built.
        ui::Dialogs::error(e.message());
    }
    if (choice == u"semua")
        rbSemua->setChecked(true);
    else if (choice == u"tahun")
        rbTahun->setChecked(true);
    else if (choice == u"bulan")
        rbBulan->setChecked(true);
    else if (choice == u"tanggal")
        rbTanggal->setChecked(true);
    m_building = false;
    BuatList();
}

// Puts the statement together from optional conditions joined by "and", with no "where" when there
// are none. The period and the user's filter values travel as bound values, not as part of the
// text.
void TFlistMasterRakitan::BuatList()
{
    if (m_building)
        return;
    QString sql = QStringLiteral("Select a.* from tm_rakitan_m a ");
    QStringList where;
    QString value;
    // The date is compared by its text form yyyy-MM-dd: for 2024-03-15 the first 4 characters give
    // "2024" for the year and the first 7 give "2024-03" for the month. The day part held by
    // edBulan plays no role.
    switch (filter()) {
    case Filter::Semua: break;
    case Filter::Tahun:
        where << QStringLiteral("left(a.TglRakitan,4)=:nilai");
        value = QString::number(edTahun->value());
        break;
    case Filter::Bulan:
        where << QStringLiteral("left(a.TglRakitan,7)=:nilai");
        value = edBulan->date().toString(QStringLiteral("yyyy-MM"));
        break;
    case Filter::Tanggal:
        where << QStringLiteral("a.TglRakitan=:nilai");
        value = edTanggal->value().toString(QStringLiteral("yyyy-MM-dd"));
        break;
    }
    if (AktifSaja)
        where << QStringLiteral("aktif='Y'");
    QStringList filterValues;
    // condition() returns the text and fills filterValues, which ListFilter::bind() needs after
    // setSql(). The prefix "a." is the alias of tm_rakitan_m in this statement.
    const QString userCondition = m_userFilter.condition(QStringLiteral("a.") + db::quoteIdentifier(m_userFilter.column),
                                                         filterValues);
    if (!userCondition.isEmpty())
        where << userCondition;
    if (!where.isEmpty())
        sql += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    sql += QStringLiteral(" order by a.KodeRakitan");
    try {
        QList.setSql(sql);
        // Under Semua the statement has no :nilai and `value` is empty, so nothing is bound for
        // it.
        if (!value.isEmpty())
            QList.bind(QStringLiteral("nilai"), value);
        ListFilter::bind(QList, filterValues);
        QList.open();
        // The statement orders by KodeRakitan ascending, so the grid is told the same;
        // GridMasterTitleClick() works out the next direction from this state.
        GridMaster->setSortState(kKode, false);
    } catch (const db::Error &e) {
        ui::Dialogs::error(e.message());
    }
    // Runs after a failed open too, which is why openDetil() checks that QList is active before it
    // reads the code.
    openDetil();
}

void TFlistMasterRakitan::openDetil()
{
    // Without a current master row the code is empty and the query still runs, so the lower grid
    // is read again instead of keeping the lines of an earlier row.
    const QString code = QList.isActive() && QList.recNo() >= 0 ? QList.field(kKode).asString() : QString();
    try {
        // Disc is an amount per piece: with Jml 3, Harga 10000 and Disc 500 the total is 30000 -
        // 1500 = 28500. The join is an inner one, so a line shows only when its kodebrg is in
        // tm_barang.
        QDetil.setSql(QStringLiteral("select a.* ,((a.Jml*a.Harga)-(a.Disc*a.Jml)) as total,b.Hargaavg "
                                     "from tm_rakitan_d a, tm_barang b where a.kodebrg=b.kodebrg "
                                     "and a.KodeRakitan=:kode order by itemrakitan"));
        QDetil.bind(QStringLiteral("kode"), code);
        QDetil.open();
    } catch (const db::Error &e) {
        ui::Dialogs::error(e.message());
    }
}

// Starting from KodeRakitan ascending, a click on that title gives descending, a click on Nilai
// then sorts Nilai descending, and a second click on Nilai turns it to ascending.
void TFlistMasterRakitan::GridMasterTitleClick(const QString &field)
{
    // Another column keeps the direction; the order column turns it.
    bool descending = GridMaster->isSortDescending();
    if (field.compare(GridMaster->sortField(), Qt::CaseInsensitive) == 0)
        descending = !descending;
    GridMaster->sortBy(field, descending);
}

void TFlistMasterRakitan::GridMasterDblClick()
{
    if (QList.isEmpty())
        return;
    KodeRakitan = QList.field(kKode).asString();
    NamaRakitan = QList.field(QStringLiteral("NamaRakitan")).asString();
    // Resets what an earlier choice in the detail grid may have left, so that 0 and false mean the
    // whole assembly row was picked.
    ItemRakitan = 0;
    DariDetil = false;
    accept();
}

// Picks one line: the code and name still come from the master row, and ItemRakitan carries the
// line's number. Both datasets must have rows, otherwise the form stays open.
void TFlistMasterRakitan::GridDetilDblClick()
{
    if (QList.isEmpty() || QDetil.isEmpty())
        return;
    KodeRakitan = QList.field(kKode).asString();
    NamaRakitan = QList.field(QStringLiteral("NamaRakitan")).asString();
    ItemRakitan = int(QDetil.field(QStringLiteral("ItemRakitan")).asInteger());
    DariDetil = true;
    accept();
}

void TFlistMasterRakitan::escapeInSearchBox()
{
    // Drops a code left by an earlier choice, so that a cancelled search does not hand it to the
    // caller again.
    KodeRakitan.clear();
    reject();
}

void TFlistMasterRakitan::btnFilterClick()
{
    // The dialog edits a copy. If the user cancels, m_userFilter and the list stay as they were.
    ListFilter chosen = m_userFilter;
    if (!askListFilter(this, *GridMaster, chosen))
        return;
    m_userFilter = chosen;
    BuatList();
}

} // namespace masterdata
