/*
 * Lists the transfers still waiting for this branch and returns the UID of the one chosen. The
 * period buttons and the search text both lead to refresh, which rebuilds the upper query and then
 * loads the lines of its current row; moving in the upper grid reloads only the lines. Choosing in
 * either grid stores the UID and accepts the form. Both queries run on one shared connection,
 * which refresh opens when needed.
 */
#include "purchasing/ListMutasiCabang.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace purchasing {

namespace {

// The columns that may be searched. It serves as the allowed set for names pasted into the SQL, so
// a column added to the statement has to be added here to become searchable.
const QStringList &listColumns()
{
    static const QStringList columns{u"UID"_s,    u"TglMutasi"_s,  u"NoTrans"_s, u"CabangAsal"_s,
                                     u"CabangTujuan"_s, u"Nilai"_s, u"Status"_s, u"Keterangan"_s,
                                     u"JamEdit"_s, u"TglJT"_s, u"Sales"_s};
    return columns;
}

} // namespace

// Each optional condition brings its own parameter: :Tgl appears for every period but Semua, and
// :Cari only when searching. The caller must bind to match, as refresh does.
QString transferListSql(TransferPeriod period, const QString &searchColumn, bool searching)
{
    QString sql = u"SELECT UID, TglMutasi, NoTrans, CabangAsal, CabangTujuan, Nilai, Status, Keterangan, JamEdit, "
                  "TglJT, Sales FROM tr_mutasi_m WHERE Status = 'Belum Terima' AND CabangTujuan = :Tujuan"_s;
    // The date is bound as yyyy-MM-dd text and cut to the part that counts. With 2024-03-15, Tahun
    // compares 2024, Bulan compares 2024-03 and Tanggal the whole date.
    switch (period) {
    case TransferPeriod::Semua:
        break;
    case TransferPeriod::Tahun:
        sql += u" AND LEFT(DATE_FORMAT(TglMutasi, '%Y-%m-%d'), 4) = LEFT(:Tgl, 4)"_s;
        break;
    case TransferPeriod::Bulan:
        sql += u" AND LEFT(DATE_FORMAT(TglMutasi, '%Y-%m-%d'), 7) = LEFT(:Tgl, 7)"_s;
        break;
    case TransferPeriod::Tanggal:
        sql += u" AND TglMutasi = :Tgl"_s;
        break;
    }
    // A column name cannot be a bound value, so it is pasted in, and only after it is found in the
    // list. An unknown name drops the search condition.
    if (searching && listColumns().contains(searchColumn))
        sql += u" AND "_s + searchColumn + u" LIKE :Cari"_s;
    return sql + u" ORDER BY TglMutasi, JamEdit"_s;
}

// The connection is held by reference and not owned, so it must outlive the form. m_shared is
// declared before the two queries because their initialisers use it.
TFListMutasiCabang::TFListMutasiCabang(QWidget *parent, db::Connection *shared)
    : ui::ModalForm(parent), m_shared(shared ? *shared : app::Dmodul->dbServer), QMaster(m_shared), QDetil(m_shared)
{
    setObjectName(u"FListMutasiCabang"_s);
    setWindowTitle(u"List Mutasi Cabang"_s);
    edCari = ui::make<QLineEdit>(this, u"edCari"_s);
    auto *period = new QGroupBox(u"FILTER TGL. BELI"_s, this);
    rbSemua = ui::make<QRadioButton>(period, u"rbSemua"_s);
    rbSemua->setText(u"Semua"_s);
    rbTahun = ui::make<QRadioButton>(period, u"rbTahun"_s);
    rbTahun->setText(u"Tahun"_s);
    rbBulan = ui::make<QRadioButton>(period, u"rbBulan"_s);
    rbBulan->setText(u"Bulan"_s);
    rbTanggal = ui::make<QRadioButton>(period, u"rbTanggal"_s);
    rbTanggal->setText(u"Tanggal"_s);
    dtTanggal = ui::make<ui::DateEdit>(period, u"dtTanggal"_s);
    const QDate work = app::workDate();
    dtTanggal->setValue(work);
    // Checked before the signals are connected, so this does not start a refresh while the grids
    // are still missing.
    rbBulan->setChecked(true);
    auto *periodLayout = new QHBoxLayout(period);
    for (QWidget *w : std::initializer_list<QWidget *>{rbSemua, rbTahun, rbBulan, rbTanggal, dtTanggal})
        periodLayout->addWidget(w);
    // Switching buttons fires toggled twice, once for the button going off and once for the one
    // going on. Reacting only to the latter gives one refresh per switch.
    for (QRadioButton *rb : {rbSemua, rbTahun, rbBulan, rbTanggal})
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                ui::runGuarded([this] { refresh(); });
        });

    GridMaster = ui::make<ui::DbGrid>(this, u"GridMaster"_s);
    GridMaster->setDataset(&QMaster);
    GridMaster->setColumns({{u"UID"_s, u"UID"_s, 12}, {u"TglMutasi"_s, u"TglMutasi"_s, 10, u"dd/mm/yyyy"_s},
                            {u"NoTrans"_s, u"NoTrans"_s, 12}, {u"CabangAsal"_s, u"CabangAsal"_s, 8},
                            {u"CabangTujuan"_s, u"CabangTujuan"_s, 8}, {u"Nilai"_s, u"Total Bayar"_s, 12, u"#,##0.00"_s},
                            {u"Status"_s, u"Status"_s, 10}, {u"Keterangan"_s, u"Keterangan"_s, 20},
                            {u"JamEdit"_s, u"JamEdit"_s, 14, u"dd/mm/yyyy hh:nn"_s},
                            {u"TglJT"_s, u"TglJT"_s, 10, u"dd/mm/yyyy"_s}, {u"Sales"_s, u"Sales"_s, 10}});
    // A title click changes the column that is searched, not the order of the rows, which stays by
    // date and edit time.
    GridMaster->setSortHandler([this](const QString &field) { setSearchColumn(field); });
    GridDetil = ui::make<ui::DbGrid>(this, u"GridDetil"_s);
    GridDetil->setDataset(&QDetil);
    GridDetil->setColumns({{u"NoTrans"_s, u"NoTrans"_s, 12}, {u"NoItem"_s, u"NoItem"_s, 5},
                           {u"KodeBrg"_s, u"KodeBrg"_s, 12}, {u"NamaBrg"_s, u"NamaBrg"_s, 25},
                           {u"Harga"_s, u"Harga"_s, 12, u"#,##0.00"_s}, {u"Jml"_s, u"Jml"_s, 8, u"#,##0.00"_s},
                           {u"Satuan"_s, u"Satuan"_s, 6}, {u"Konv"_s, u"Konv"_s, 6, u"#,##0.00"_s},
                           {u"Total"_s, u"Total"_s, 12, u"#,##0.00"_s}});
    connect(GridMaster, &ui::DbGrid::chosen, this, ui::guarded([this] { choose(); }));
    connect(GridDetil, &ui::DbGrid::chosen, this, ui::guarded([this] { choose(); }));
    connect(GridMaster->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            ui::guarded([this] { loadLines(); }));
    // The query runs again on every change of the text, including when it is cleared.
    connect(edCari, &QLineEdit::textChanged, this, ui::guarded([this] { refresh(); }));
    btnKeluar = ui::button(this, u"&Keluar"_s, u"btnKeluar"_s, [this] { reject(); });

    auto *layout = new QVBoxLayout(this);
    ui::FieldGrid top;
    top.row(u"Cari"_s, edCari);
    layout->addLayout(top.layout());
    layout->addWidget(period);
    layout->addWidget(GridMaster, 2);
    layout->addWidget(GridDetil, 1);
    layout->addLayout(ui::buttonBar({btnKeluar}));

    keys().onEnter(edCari, [this] { GridMaster->view()->setFocus(); });
    keys().bind(Qt::Key_Tab, [this] { GridMaster->view()->setFocus(); }, edCari);
    // Escape works in two steps: from the upper grid it returns to the search field, and from
    // there it leaves the form with no UID.
    keys().bind(Qt::Key_Escape, [this] {
        UID.clear();
        reject();
    }, edCari);
    keys().bind(Qt::Key_Escape, [this] { edCari->setFocus(); }, GridMaster->view());
    keys().keepEnter(GridMaster);
    resize(900, 560);
    // The first fill comes last, when the fields, grids and connections it relies on are in place.
    ui::runGuarded([this] { refresh(); });
}

// The queries are members and are destroyed before the child widgets, so the grids must let go of
// them here.
TFListMutasiCabang::~TFListMutasiCabang()
{
    GridMaster->setDataset(nullptr);
    GridDetil->setDataset(nullptr);
}

// Names outside the list are ignored, so m_searchColumn always holds a searchable column. The new
// column takes effect at the next refresh.
void TFListMutasiCabang::setSearchColumn(const QString &field)
{
    if (listColumns().contains(field))
        m_searchColumn = field;
}

void TFListMutasiCabang::refresh()
{
    if (!m_shared.isConnected())
        m_shared.connect();
    TransferPeriod period = TransferPeriod::Semua;
    if (rbTahun->isChecked())
        period = TransferPeriod::Tahun;
    else if (rbBulan->isChecked())
        period = TransferPeriod::Bulan;
    else if (rbTanggal->isChecked())
        period = TransferPeriod::Tanggal;
    const QString text = edCari->text();
    QMaster.close();
    // The search flag and the binding of :Cari below depend on the same text, and the period
    // decides both the date condition and :Tgl, so statement and values stay in step.
    QMaster.setSql(transferListSql(period, m_searchColumn, !text.isEmpty()));
    QMaster.bind(u"Tujuan"_s, app::mainFields().NamaCabangPendek);
    if (period != TransferPeriod::Semua)
        QMaster.bind(u"Tgl"_s, dtTanggal->value().toString(u"yyyy-MM-dd"_s));
    // The percent signs on both sides find the text anywhere in the column: typing 12 also finds
    // A125.
    if (!text.isEmpty())
        QMaster.bind(u"Cari"_s, u"%"_s + text + u"%"_s);
    QMaster.open();
    // Called directly so that the lines fit the new result without waiting for a row change in the
    // grid.
    loadLines();
}

void TFListMutasiCabang::loadLines()
{
    QDetil.close();
    QDetil.setSql(u"SELECT NoTrans, NoItem, KodeBrg, NamaBrg, Harga, Jml, Satuan, Konv, Total FROM tr_mutasi_d "
                  "WHERE UID = :UID ORDER BY NoItem"_s);
    // An empty upper list has no UID to read, so an empty QString is bound instead.
    QDetil.bind(u"UID"_s, QMaster.isEmpty() ? QString() : QMaster.field(u"UID"_s).asString());
    QDetil.open();
}

// Nothing happens on an empty list, so the form stays open. UID is set before accept, so the
// caller finds it once showModal returns.
void TFListMutasiCabang::choose()
{
    if (QMaster.isEmpty())
        return;
    UID = QMaster.field(u"UID"_s).asString();
    accept();
}

} // namespace purchasing
