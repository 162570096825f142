#include "admin/LapApproval.h"

#include "app/Dmodul.h"
#include "output/ZoralExport.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace admin {

const std::array<PrivilegeColumn, 8> &privilegeColumns()
{
    static const std::array<PrivilegeColumn, 8> columns{{
        {"HapusSatuNota", "Hapus 1 Nota", "HapusSatuNota"},
        {"HapusBrg", "Hapus Barang", "HapusBrg"},
        {"UbahTanggalTransaksi", "Ubah Tanggal Transaksi", "Ubah Tgl Trans"},
        {"UbahTanggalJT", "Ubah Tanggal Jatuh Tempo", "Ubah Tgl JT"},
        {"UbahKodeBrg", "Ubah / Ganti Kode Barang", "Ubah KodeBrg"},
        {"UbahJmlBrg", "Ubah Jumlah Barang", "Ubah Jml Brg"},
        {"UbahHargaBrg", "Ubah Harga Barang", "Ubah Harga Brg"},
        {"UbahKodeSales", "Ubah Kode Sales", "UbahKodeSales"},
    }};
    return columns;
}


namespace {

// A lookup over the codes of a statement, the empty entry (no filter) first.
void fillCodes(QComboBox *combo, const QString &sql)
{
    db::Query q(app::Dmodul->dbMydac, sql);
    q.open();
    combo->clear();
    combo->addItem(QString());
    for (q.first(); !q.eof(); q.next()) {
        combo->addItem(q.field(0).asString());
        if (q.fieldCount() > 1)
            combo->setItemData(combo->count() - 1, q.field(1).asString(), Qt::ToolTipRole);
    }
}

} // namespace

TfLapApproval::TfLapApproval(QWidget *parent) : ui::MdiForm(parent), QLap(app::Dmodul->dbMydac)
{
    setObjectName(u"fLapApproval"_s);
    setWindowTitle(u"Laporan Approval"_s);

    mdFilter.addField(u"TglStart"_s, db::FieldType::Date);
    mdFilter.addField(u"TglEnd"_s, db::FieldType::Date);
    mdFilter.addField(u"Tipe"_s, db::FieldType::String);
    mdFilter.addField(u"Admin"_s, db::FieldType::String);
    mdFilter.addField(u"Kasir"_s, db::FieldType::String);
    mdFilter.addField(u"KodeCust"_s, db::FieldType::String);
    mdFilter.append();

    dtStart = ui::make<ui::DateEdit>(this, u"dtStart"_s);
    dtEnd = ui::make<ui::DateEdit>(this, u"dtEnd"_s);
    cbTipe = ui::make<ui::LookupCombo>(this, u"cbTipe"_s);
    cbTipe->fill({{u"PL"_s, u"Plafon"_s}, {u"JT"_s, u"Jatuh Tempo"_s}, {u"JE"_s, u"Edit Penjualan"_s},
                  {u"BE"_s, u"Edit Pembelian"_s}},
                 true);
    cbKasir = ui::make<QComboBox>(this, u"cbKasir"_s);
    cbAdmin = ui::make<QComboBox>(this, u"cbAdmin"_s);
    cbCustomer = ui::make<QComboBox>(this, u"cbCustomer"_s);
    for (QComboBox *combo : {static_cast<QComboBox *>(cbTipe), cbKasir, cbAdmin, cbCustomer})
        ui::fitWidth(combo, 20);

    auto *modeEdit = new QGroupBox(u"Mode Edit"_s, this);
    modeEdit->setObjectName(u"gbModeEdit"_s);
    auto *modeLayout = new QGridLayout(modeEdit);
    for (size_t i = 0; i < cbPrivileges.size(); ++i) {
        const PrivilegeColumn &p = privilegeColumns()[i];
        cbPrivileges[i] = ui::make<QCheckBox>(modeEdit, u"cb"_s + QString::fromLatin1(p.column));
        cbPrivileges[i]->setText(QString::fromUtf8(p.caption));
        modeLayout->addWidget(cbPrivileges[i], int(i % 4), int(i / 4));
    }

    m_binder.bind(dtStart, u"TglStart"_s);
    m_binder.bind(dtEnd, u"TglEnd"_s);
    m_binder.bind(cbTipe, u"Tipe"_s);
    m_binder.bind(cbKasir, u"Kasir"_s);
    m_binder.bind(cbAdmin, u"Admin"_s);
    m_binder.bind(cbCustomer, u"KodeCust"_s);

    Grid = ui::make<ui::DbGrid>(this, u"Grid"_s);
    Grid->setDataset(&QLap);
    std::vector<ui::Column> columns{{u"KodeCust"_s, u"KodeCust"_s, 10},
                                    {u"NamaCust"_s, u"NamaCust"_s, 25},
                                    {u"JenisTrans"_s, u"JenisTrans"_s, 14},
                                    {u"TglNaik"_s, u"TglNaik"_s, 17, u"dd/mm/yyyy hh:nn"_s},
                                    {u"TglTurun"_s, u"TglTurun"_s, 17, u"dd/mm/yyyy hh:nn"_s},
                                    {u"NoTransaksi"_s, u"NoTransaksi"_s, 12},
                                    {u"Pemohon"_s, u"Pemohon"_s, 10},
                                    {u"Pengapprove"_s, u"Pengapprove"_s, 10},
                                    {u"ApprovalStatus"_s, u"ApprovalStatus"_s, 10},
                                    {u"KeteranganApprove"_s, u"KeteranganApprove"_s, 30}};
    // The common title over the privileges is the first line of theirs.
    for (const PrivilegeColumn &p : privilegeColumns())
        columns.push_back(ui::Column(QString::fromLatin1(p.column), u"Jenis Approval / "_s + QString::fromLatin1(p.title), 8)
                              .checkBox());
    Grid->setColumns(std::move(columns));

    btnDisplay = ui::button(this, u"Display"_s, u"btnDisplay"_s, [this] { btnDisplayClick(); });
    btnPrint = ui::button(this, u"F8 - Print"_s, u"btnPrint"_s, [this] { btnPrintClick(); });
    btnClose = ui::button(this, u"F10 - &Close"_s, u"btnClose"_s, [this] { btnCloseClick(); });

    ui::FieldGrid filters;
    filters.row(u"Periode"_s, {dtStart, new QLabel(u"s/d"_s, this), dtEnd});
    filters.row(u"Tipe"_s, cbTipe).row(u"Pemohon"_s, cbKasir).row(u"Admin"_s, cbAdmin).row(u"Customer"_s, cbCustomer);

    auto *top = new QHBoxLayout;
    top->addLayout(filters.layout());
    top->addWidget(modeEdit);
    top->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(ui::buttonBar({btnDisplay, btnPrint, btnClose}));
    layout->addWidget(Grid, 1);
    keys().bindButtons();
}

TfLapApproval::~TfLapApproval()
{
    Grid->setDataset(nullptr);
}

void TfLapApproval::FormShow()
{
    ui::runGuarded([this] { fillLookups(); });
}

void TfLapApproval::fillLookups()
{
    m_binder.withoutWriting([this] {
        fillCodes(cbKasir, u"SELECT UserID FROM tuser ORDER BY UserID"_s);
        fillCodes(cbAdmin, u"SELECT UserID FROM tuser ORDER BY UserID"_s);
        fillCodes(cbCustomer, u"SELECT KodeCust, NamaCust FROM tm_customer ORDER BY KodeCust"_s);
    });
    m_binder.showAll();
}

void TfLapApproval::btnDisplayClick()
{
    m_binder.commitAll();
    QString sql =
        u"SELECT KodeCust, NamaCust, KeteranganApprove, "
        u"CASE JenisTrans WHEN 'BE' THEN 'Edit Pembelian' WHEN 'JE' THEN 'Edit Penjualan' "
        u"WHEN 'PL' THEN 'Plafon' WHEN 'JT' THEN 'JatuhTempo' ELSE '' END AS JenisTrans, "
        u"TglNaik, TglTurun, NoTransaksi, UserIDKasir AS Pemohon, UserIDAdmin AS Pengapprove, ApprovalStatus, "
        u"HapusSatuNota, HapusBrg, UbahTanggalTransaksi, UbahTanggalJT, UbahKodeBrg, UbahJmlBrg, UbahHargaBrg, "
        u"UbahKodeSales "
        u"FROM tr_approval "
        u"WHERE (JenisTrans = :Tipe OR IFNULL(:Tipe, '') = '') "
        u"AND (UserIDAdmin = :Admin OR IFNULL(:Admin, '') = '') "
        u"AND (UserIDKasir = :Kasir OR IFNULL(:Kasir, '') = '') "
        u"AND (TglNaik BETWEEN :TglStart AND :TglEnd OR TglTurun BETWEEN :TglStart AND :TglEnd) "
        u"AND (KodeCust = :KodeCust OR IFNULL(:KodeCust, '') = '')"_s;
    for (size_t i = 0; i < cbPrivileges.size(); ++i) {
        // Column names of our own list, never the user's text.
        if (cbPrivileges[i]->isChecked())
            sql += u" AND "_s + QString::fromLatin1(privilegeColumns()[i].column) + u" = 'Ya'"_s;
    }
    sql += u" ORDER BY TglNaik, UID"_s;
    QLap.setSql(sql);
    for (const QString &name : {u"TglStart"_s, u"TglEnd"_s, u"Tipe"_s, u"Admin"_s, u"Kasir"_s, u"KodeCust"_s})
        QLap.bind(name, mdFilter.field(name).value());
    try {
        QLap.open();
    } catch (...) {
        QLap.close();
        throw;
    }
}

void TfLapApproval::btnPrintClick()
{
    btnDisplayClick();
    auto exporter = output::TZoralExport::Create(QLap);
    exporter->AutoFitColumns = true;
    exporter->FreezeHeader = true;
    exporter->Execute();
}

void TfLapApproval::btnCloseClick()
{
    closeForm();
}

} // namespace admin
