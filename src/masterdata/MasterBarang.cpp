#include "masterdata/MasterBarang.h"

#include "app/Dmodul.h"
#include "masterdata/ListBarang.h"
#include "masterdata/ListGolongan.h"
#include "masterdata/ListGudang.h"
#include "masterdata/ListSupplier.h"
#include "masterdata/PrintMasterBarang.h"
#include "app/MainFields.h"
#include "platform/db/Error.h"
#include "platform/export/ExportDialog.h"
#include "platform/export/ImportDialog.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/KeyBindings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace masterdata {

namespace {

// The division list is read again each time it drops down: the shared
// branch table may change while the form is open.
class DivisionCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> beforePopup;
    void showPopup() override
    {
        if (beforePopup)
            beforePopup();
        QComboBox::showPopup();
    }
};

bool sameCode(const QString &a, const QString &b)
{
    // The server compares codes ignoring case; so does the question whether
    // the stored row is the one that was loaded.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A focus change inside the form, as opposed to another window (a message
// box, a pick list) or a popup taking the focus for a while.
bool leavesWithinForm(const QFocusEvent *event)
{
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

QString areaName(const char *stem, int area)
{
    return QString::fromLatin1(stem) + QString::number(area);
}

void showError(const db::Error &e)
{
    ui::Dialogs::error(e.message());
}

} // namespace

TFMasterBarang::TFMasterBarang(QWidget *parent) : ui::MdiForm(parent)
{
    setOpenMaximized(true);
    setObjectName(QStringLiteral("FMasterBarang"));
    setWindowTitle(QStringLiteral("Master Barang"));
    defineWorkingRecord(dmdData);
    dmdData.onNewRecord = [](db::MemTable &t) { setNewRecordDefaults(t); };
    dmdData.onFieldChange = [this](db::MemTable &, int field) { showField(field); };
    build();
    limitEntriesToTheirColumns();
    bindKeys();
    // Never without a record to write into, even when reading the
    // settings fails at show.
    startEmptyRecord();
}

TFMasterBarang::~TFMasterBarang()
{
    dmdData.onFieldChange = nullptr;
    dbKode->removeEventFilter(this);
    for (const Binding &b : m_bindings)
        b.edit->removeEventFilter(this);
}

ItemStore TFMasterBarang::store()
{
    return ItemStore(app::Dmodul->dbMydac);
}

// --- building ----------------------------------------------------------------

QLineEdit *TFMasterBarang::boundEdit(const QString &objectName, const QString &field, Format format,
                                     std::function<void()> leave)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(objectName);
    if (format != Format::Text) {
        edit->setAlignment(Qt::AlignRight);
        // Amounts take digits, the separators, a sign and the margin's "%";
        // a letter is not taken at all rather than read as nothing.
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[-+]?[0-9.,]*%?")), edit));
    }
    edit->installEventFilter(this);
    m_bindings.push_back({edit, field, format, std::move(leave)});
    return edit;
}

QComboBox *TFMasterBarang::boundCombo(const QString &objectName, const QString &field, bool editable,
                                      QComboBox *combo)
{
    if (!combo)
        combo = new QComboBox(this);
    combo->setObjectName(objectName);
    combo->setEditable(editable);
    if (!field.isEmpty()) {
        m_boundCombos.emplace_back(combo, field);
        connect(combo, &QComboBox::currentTextChanged, this, [this, field](const QString &text) {
            if (m_showingRecord)
                return;
            if (dmdData.state() == db::Dataset::State::Edit || dmdData.state() == db::Dataset::State::Insert)
                dmdData.field(field).setValue(text);
        });
    }
    return combo;
}

void TFMasterBarang::build()
{
    auto *layout = new QVBoxLayout(this);

    // Widgets are created in the order Enter walks through them; the grid
    // places them on the screen.
    auto *header = new QGridLayout;
    layout->addLayout(header);
    const auto caption = [this](const char *text) { return new QLabel(QString::fromUtf8(text), this); };

    dbKode = new ui::MaskEdit(this);
    dbKode->setObjectName(QStringLiteral("dbKode"));
    dbKode->setUpperCaseInput(true);
    dbKode->setMaxLength(20);
    dbKode->installEventFilter(this);
    dbNamaBrg = boundEdit(QStringLiteral("dbNamaBrg"), QStringLiteral("NamaBrg"), Format::Text);
    dbNamaBrg->setMaxLength(100);
    dbKodeGol = boundEdit(QStringLiteral("dbKodeGol"), QStringLiteral("KodeGol"), Format::Text);
    dbKodeGol->setMaxLength(10);
    lblNamaGol = new QLabel(this);
    lblNamaGol->setObjectName(QStringLiteral("lblNamaGol"));
    auto *divisions = new DivisionCombo(this);
    divisions->beforePopup = [this] { refillDivisions(); };
    dbDivisi = boundCombo(QStringLiteral("dbDivisi"), QStringLiteral("Divisi"), false, divisions);
    dbBerat = boundEdit(QStringLiteral("dbBerat"), QStringLiteral("Berat"), Format::TwoDecimals);
    dbPersenMinim = boundEdit(QStringLiteral("dbPersenMinim"), QStringLiteral("PersenMinim"), Format::Margin);
    dbPersenMinim->hide();
    dbJenisBrg = new QComboBox(this);
    dbJenisBrg->setObjectName(QStringLiteral("dbJenisBrg"));
    dbKondisi = boundCombo(QStringLiteral("dbKondisi"), QStringLiteral("Kondisi"), false);
    dbKondisi->addItems({QString(), QStringLiteral("Bagus"), QStringLiteral("Afkir")});
    dbGudangBrg = boundCombo(QStringLiteral("dbGudangBrg"), QStringLiteral("GudangBrg"), false);
    dbGudangBrg->setToolTip(QStringLiteral("Pilih Gudang"));
    dbSatuan = boundCombo(QStringLiteral("dbSatuan"), QStringLiteral("Satuan"), true);
    connect(dbSatuan, &QComboBox::activated, this, [this] {
        if (dbKode->text().isEmpty())
            refuseWithoutCode();
    });
    connect(dbSatuan, &QComboBox::currentTextChanged, this, [this] { showBaseUnitBehindFactors(); });

    int r = 0;
    header->addWidget(caption("Kode Barang*"), r, 0);
    header->addWidget(dbKode, r++, 1);
    header->addWidget(caption("Nama Barang*"), r, 0);
    header->addWidget(dbNamaBrg, r++, 1, 1, 3);
    header->addWidget(caption("Kode Golongan*"), r, 0);
    header->addWidget(dbKodeGol, r, 1);
    header->addWidget(lblNamaGol, r++, 2, 1, 2);
    header->addWidget(caption("Departemen"), r, 0);
    header->addWidget(dbDivisi, r++, 1);
    header->addWidget(caption("Berat (kg)"), r, 0);
    header->addWidget(dbBerat, r, 1);
    const int aktifRow = r++;
    header->addWidget(caption("Jenis Barang"), r, 0);
    header->addWidget(dbJenisBrg, r++, 1);
    header->addWidget(caption("Kondisi"), r, 0);
    header->addWidget(dbKondisi, r++, 1);
    header->addWidget(caption("Gudang Barang"), r, 0);
    header->addWidget(dbGudangBrg, r++, 1);
    header->addWidget(caption("Satuan"), r, 0);
    header->addWidget(dbSatuan, r++, 1);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    layout->addWidget(PageControl, 1);
    auto *profile = new QWidget(PageControl);
    profile->setObjectName(QStringLiteral("tsProfile"));
    PageControl->addTab(profile, QStringLiteral("Profile"));
    auto *prices = new QGridLayout(profile);

    lblHargaAvg = new QLabel(QStringLiteral("Harga Beli (Avg)"), this);
    lblHargaAvg->setObjectName(QStringLiteral("lblHargaAvg"));
    dbHargaAvg = boundEdit(QStringLiteral("dbHargaAvg"), QStringLiteral("HargaAvg"), Format::Money,
                           [this] { costLeft(); });
    dbHargaAvg->setReadOnly(true);
    dbHargaAVGProd = boundEdit(QStringLiteral("dbHargaAVGProd"), QStringLiteral("HargaAVGProd"), Format::TwoDecimals,
                               [this] { costLeft(); });
    dbHargaAVGProd->setReadOnly(true);
    dbHargaGrosir = boundEdit(QStringLiteral("dbHargaGrosir"), QStringLiteral("HargaGrosir"), Format::Money,
                              [this] { hargaGrosirLeft(); });
    dbPersenGrosir = boundEdit(QStringLiteral("dbPersenGrosir"), QStringLiteral("PersenGrosir"), Format::Margin,
                               [this] { persenGrosirLeft(); });
    dbHargaMinim = boundEdit(QStringLiteral("dbHargaMinim"), QStringLiteral("HargaMinim"), Format::Money);
    for (int n = 1; n <= 5; ++n) {
        const int k = n - 1;
        dbHargaGrosirArea[k] = boundEdit(areaName("dbHargaGrosir", n), areaName("HargaGrosir", n), Format::Money,
                                         [this, n] { hargaAreaLeft(n); });
        dbPersenGrosirArea[k] = boundEdit(areaName("dbPersenGrosir", n), areaName("PersenGrosir", n), Format::Margin,
                                          [this, n] { persenAreaLeft(n); });
        dbHargaMinimArea[k] = boundEdit(areaName("dbHargaMinim", n), areaName("HargaMinim", n), Format::Money);
    }
    dbStockMin = boundEdit(QStringLiteral("dbStockMin"), QStringLiteral("StockMin"), Format::Whole);
    dbStockMax = boundEdit(QStringLiteral("dbStockMax"), QStringLiteral("StockMax"), Format::Whole);
    dbRestockLokal = boundEdit(QStringLiteral("dbRestockLokal"), QStringLiteral("RestockLokal"), Format::Whole);
    dbRestockImport = boundEdit(QStringLiteral("dbRestockImport"), QStringLiteral("RestockImport"), Format::Whole);

    gbDefault = new QGroupBox(QStringLiteral("Default"), profile);
    gbDefault->setObjectName(QStringLiteral("gbDefault"));
    dbDefaultGdBeli = new QLineEdit(gbDefault);
    dbDefaultGdBeli->setObjectName(QStringLiteral("dbDefaultGdBeli"));
    dbDefaultGdBeli->setMaxLength(5);
    lblNamaGdBeli = new QLabel(gbDefault);
    lblNamaGdBeli->setObjectName(QStringLiteral("lblNamaGdBeli"));
    dbDefaultGdJual = new QLineEdit(gbDefault);
    dbDefaultGdJual->setObjectName(QStringLiteral("dbDefaultGdJual"));
    dbDefaultGdJual->setMaxLength(5);
    lblNamaGdJual = new QLabel(gbDefault);
    lblNamaGdJual->setObjectName(QStringLiteral("lblNamaGdJual"));
    auto *defaults = new QGridLayout(gbDefault);
    defaults->addWidget(new QLabel(QStringLiteral("Gudang Beli"), gbDefault), 0, 0);
    defaults->addWidget(dbDefaultGdBeli, 0, 1);
    defaults->addWidget(lblNamaGdBeli, 0, 2);
    defaults->addWidget(new QLabel(QStringLiteral("Gudang Jual"), gbDefault), 1, 0);
    defaults->addWidget(dbDefaultGdJual, 1, 1);
    defaults->addWidget(lblNamaGdJual, 1, 2);

    dbKodeSupp = new QLineEdit(profile);
    dbKodeSupp->setObjectName(QStringLiteral("dbKodeSupp"));
    dbKodeSupp->setMaxLength(10);
    lblNamaSupp = new QLabel(profile);
    lblNamaSupp->setObjectName(QStringLiteral("lblNamaSupp"));
    dbAktif = new QCheckBox(QStringLiteral(" Aktif"), this);
    dbAktif->setObjectName(QStringLiteral("dbAktif"));
    dbAktif->setChecked(true);
    header->addWidget(dbAktif, aktifRow, 2);

    int p = 0;
    prices->addWidget(lblHargaAvg, p, 0);
    prices->addWidget(dbHargaAvg, p++, 1);
    prices->addWidget(new QLabel(QStringLiteral("Harga Beli Produksi"), profile), p, 0);
    prices->addWidget(dbHargaAVGProd, p++, 1);
    prices->addWidget(new QLabel(QStringLiteral("% Margin"), profile), p, 2);
    prices->addWidget(new QLabel(QStringLiteral("% Minimum"), profile), p++, 3);
    prices->addWidget(new QLabel(QStringLiteral("Harga Default"), profile), p, 0);
    prices->addWidget(dbHargaGrosir, p, 1);
    prices->addWidget(dbPersenGrosir, p, 2);
    prices->addWidget(dbHargaMinim, p++, 3);
    for (int k = 0; k < 5; ++k) {
        prices->addWidget(new QLabel(QStringLiteral("Harga Area %1").arg(k + 1), profile), p, 0);
        prices->addWidget(dbHargaGrosirArea[k], p, 1);
        prices->addWidget(dbPersenGrosirArea[k], p, 2);
        prices->addWidget(dbHargaMinimArea[k], p++, 3);
    }
    auto *stock = new QGroupBox(QStringLiteral("Stock"), profile);
    auto *stockLayout = new QGridLayout(stock);
    stockLayout->addWidget(new QLabel(QStringLiteral("Minimum"), stock), 0, 0);
    stockLayout->addWidget(dbStockMin, 0, 1);
    stockLayout->addWidget(new QLabel(QStringLiteral("Maximum"), stock), 1, 0);
    stockLayout->addWidget(dbStockMax, 1, 1);
    prices->addWidget(stock, 0, 4, 3, 2);
    auto *restock = new QGroupBox(QStringLiteral("Lama Restock"), profile);
    auto *restockLayout = new QGridLayout(restock);
    restockLayout->addWidget(new QLabel(QStringLiteral("Lokal"), restock), 0, 0);
    restockLayout->addWidget(dbRestockLokal, 0, 1);
    restockLayout->addWidget(new QLabel(QStringLiteral("Impor"), restock), 1, 0);
    restockLayout->addWidget(dbRestockImport, 1, 1);
    prices->addWidget(restock, 3, 4, 3, 2);
    prices->addWidget(gbDefault, 6, 4, 3, 2);
    prices->addWidget(new QLabel(QStringLiteral("Kode Supplier"), profile), 9, 4);
    auto *supplier = new QHBoxLayout;
    supplier->addWidget(dbKodeSupp);
    supplier->addWidget(lblNamaSupp, 1);
    prices->addLayout(supplier, 9, 5);
    prices->setRowStretch(p + 1, 1);
    prices->setColumnStretch(6, 1);

    // Entries that are loaded and saved with the item but not shown.
    pnlTersembunyi = new QWidget(profile);
    pnlTersembunyi->setObjectName(QStringLiteral("pnlTersembunyi"));
    auto *hidden = new QGridLayout(pnlTersembunyi);
    for (int k = 0; k < 3; ++k) {
        const int n = k + 1;
        dbsatuan[k] = boundCombo(areaName("dbsatuan", n), areaName("dbSatuan", n), true);
        dbsatuan[k]->setParent(pnlTersembunyi);
        dbKonv[k] = boundEdit(areaName("dbKonv", n), areaName("Konv", n), Format::Factor,
                              k == 0 ? std::function<void()>([this] { konv1Left(); })
                                     : std::function<void()>([this] { konv23Left(); }));
        dbKonv[k]->setParent(pnlTersembunyi);
        lblSatuanKonv[k] = new QLabel(pnlTersembunyi);
        lblSatuanKonv[k]->setObjectName(areaName("lblSatuanKonv", n));
        dbHargaSet[k] = boundEdit(areaName("dbHargaSet", n), areaName("HargaSet", n), Format::WholeGrouped);
        dbHargaSet[k]->setParent(pnlTersembunyi);
        dbKodeBrgBesar[k] = boundEdit(areaName("dbKodeBrg", n), areaName("KodeBrg", n), Format::Text);
        dbKodeBrgBesar[k]->setParent(pnlTersembunyi);
        hidden->addWidget(new QLabel(QStringLiteral("1(satu)"), pnlTersembunyi), k, 0);
        hidden->addWidget(dbsatuan[k], k, 1);
        hidden->addWidget(new QLabel(QStringLiteral("="), pnlTersembunyi), k, 2);
        hidden->addWidget(dbKonv[k], k, 3);
        hidden->addWidget(lblSatuanKonv[k], k, 4);
        hidden->addWidget(dbHargaSet[k], k, 5);
        hidden->addWidget(dbKodeBrgBesar[k], k, 6);
    }
    dbHargaRetail = boundEdit(QStringLiteral("dbHargaRetail"), QStringLiteral("HargaRetail"), Format::Money,
                              [this] { hargaRetailLeft(); });
    dbHargaRetail->setParent(pnlTersembunyi);
    dbPersenRetail = boundEdit(QStringLiteral("dbPersenRetail"), QStringLiteral("PersenRetail"),
                               Format::MarginPlain, [this] { persenRetailLeft(); });
    dbPersenRetail->setParent(pnlTersembunyi);
    hidden->addWidget(new QLabel(QStringLiteral("Harga Retail"), pnlTersembunyi), 3, 0);
    hidden->addWidget(dbHargaRetail, 3, 1);
    hidden->addWidget(new QLabel(QStringLiteral("% Dari Harga Beli (Avg)"), pnlTersembunyi), 3, 2);
    hidden->addWidget(dbPersenRetail, 3, 3);
    auto *akhir = new QGroupBox(QStringLiteral("Harga Beli Akhir"), pnlTersembunyi);
    auto *akhirLayout = new QHBoxLayout(akhir);
    dbHargaAvgAkhir = boundEdit(QStringLiteral("dbHargaAvgAkhir"), QStringLiteral("HargaAvg"), Format::Money);
    dbHargaAvgAkhir->setParent(akhir);
    dbHargaAvgAkhir->setReadOnly(true);
    akhirLayout->addWidget(dbHargaAvgAkhir);
    for (int k = 0; k < 3; ++k) {
        dbHargaAvgBesar[k] = boundEdit(areaName("dbHargaAvg", k + 1), areaName("HargaAvg", k + 1), Format::Money);
        dbHargaAvgBesar[k]->setParent(akhir);
        dbHargaAvgBesar[k]->setReadOnly(true);
        akhirLayout->addWidget(dbHargaAvgBesar[k]);
    }
    hidden->addWidget(akhir, 4, 0, 1, 7);
    prices->addWidget(pnlTersembunyi, p + 2, 0, 1, 6);
    pnlTersembunyi->hide();

    auto *keterangan = new QWidget(PageControl);
    keterangan->setObjectName(QStringLiteral("tsKeterangan"));
    PageControl->addTab(keterangan, QStringLiteral("Keterangan"));
    auto *ketLayout = new QVBoxLayout(keterangan);
    dbKeterangan = boundEdit(QStringLiteral("dbKeterangan"), QStringLiteral("Keterangan"), Format::Text);
    dbKeterangan->setParent(keterangan);
    dbKeterangan->setMaxLength(100);
    ketLayout->addWidget(dbKeterangan);
    ketLayout->addStretch(1);

    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    const auto button = [this, buttons](const char *name, const char *text) {
        auto *b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    btnKeluar = button("btnKeluar", "F10 - &Keluar");
    btnSimpan = button("btnSimpan", "F9 - &Simpan");
    btnHapus = button("btnHapus", "&Hapus");
    btnCetak = button("btnCetak", "F8 - &Cetak");
    btnExport = button("btnExport", "F12 - &Export Excel");
    btnImport = button("btnImport", "F11 - &Import Excel");
    buttons->addStretch(1);
    connect(btnKeluar, &QPushButton::clicked, this, [this] { btnKeluarClick(); });
    connect(btnSimpan, &QPushButton::clicked, this, [this] { btnSimpanClick(); });
    connect(btnHapus, &QPushButton::clicked, this, [this] { btnHapusClick(); });
    connect(btnCetak, &QPushButton::clicked, this, [this] { btnCetakClick(); });
    connect(btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });
    connect(btnImport, &QPushButton::clicked, this, [this] { btnImportClick(); });

    // Enter walks the fields in this order; " Aktif" follows the supplier,
    // as a pick of the supplier does.
    std::vector<QWidget *> order{dbKode, dbNamaBrg, dbKodeGol, dbDivisi, dbBerat, dbJenisBrg, dbKondisi,
                                 dbGudangBrg, dbSatuan, dbHargaAvg, dbHargaAVGProd, dbHargaGrosir,
                                 dbPersenGrosir, dbHargaMinim};
    for (int k = 0; k < 5; ++k)
        order.insert(order.end(), {dbHargaGrosirArea[k], dbPersenGrosirArea[k], dbHargaMinimArea[k]});
    order.insert(order.end(), {dbStockMin, dbStockMax, dbRestockLokal, dbRestockImport, dbDefaultGdBeli,
                               dbDefaultGdJual, dbKodeSupp, dbAktif, dbKeterangan, btnKeluar, btnSimpan, btnHapus,
                               btnCetak, btnExport, btnImport});
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(dbKode, &QLineEdit::textEdited, this, [this](const QString &text) {
        // A scanner types the whole code and sends nothing after it.
        if (app::FUtama && app::FUtama->ModeBarcode.toUpper() == u"Y" && text.size() >= 20)
            dbNamaBrg->setFocus(Qt::TabFocusReason);
    });
}

void TFMasterBarang::bindKeys()
{
    keys().bindButtons();
    keys().bind(Qt::Key_F1, [this] { pickItem(); });
    keys().bind(Qt::Key_F2, [this] { pickGroup(); });
    keys().bind(Qt::Key_F3, [this] {
        dbJenisBrg->setFocus(Qt::ShortcutFocusReason);
        dbJenisBrg->showPopup();
    });
    keys().bind(Qt::Key_F4, [this] {
        dbSatuan->setFocus(Qt::ShortcutFocusReason);
        dbSatuan->showPopup();
    });
    keys().bind(Qt::Key_F5, [this] {
        pickWarehouse(dbDefaultGdBeli, lblNamaGdBeli, QStringLiteral("DefaultGdBeli"), dbDefaultGdJual);
    });
    keys().bind(Qt::Key_F6, [this] {
        pickWarehouse(dbDefaultGdJual, lblNamaGdJual, QStringLiteral("DefaultGdJual"), dbKodeSupp);
    });
    keys().bind(Qt::Key_F7, [this] { pickSupplier(); });

    checkOnEnter(dbKodeGol, &TFMasterBarang::checkGroup);
    checkOnEnter(dbKodeSupp, &TFMasterBarang::checkSupplier);
    keys().bind(
        Qt::Key_Return,
        [this] {
            if (checkWarehouse(dbDefaultGdBeli, lblNamaGdBeli, QStringLiteral("DefaultGdBeli")))
                keys().focusNext();
            else
                dbDefaultGdBeli->setFocus();
        },
        dbDefaultGdBeli);
    keys().bind(
        Qt::Key_Return,
        [this] {
            if (checkWarehouse(dbDefaultGdJual, lblNamaGdJual, QStringLiteral("DefaultGdJual")))
                keys().focusNext();
            else
                dbDefaultGdJual->setFocus();
        },
        dbDefaultGdJual);
    checkOnEnter(dbSatuan, &TFMasterBarang::checkBaseUnit);
}

void TFMasterBarang::checkOnEnter(QWidget *field, bool (TFMasterBarang::*check)())
{
    keys().bind(
        Qt::Key_Return,
        [this, field, check] {
            if ((this->*check)())
                keys().focusNext();
            else
                field->setFocus();
        },
        field);
}

// --- showing -----------------------------------------------------------------

void TFMasterBarang::FormShow()
{
    try {
        refillDivisions();
        gbDefault->setVisible(app::FUtama->HiddenGdMbarang != u"Y");
        dbKodeSupp->setVisible(true);
        dbAktif->setVisible(true);

        ItemStore items = store();
        m_firstWarehouse = items.firstWarehouse();
        dbKode->setPictureMask(items.codeMask());

        const QStringList units = items.settingsList(QStringLiteral("Satuan"));
        m_defaultUnit = units.value(0);
        m_showingRecord = true;
        dbSatuan->clear();
        dbSatuan->addItems(units);
        for (QComboBox *larger : dbsatuan) {
            larger->clear();
            larger->addItem(QString());
            larger->addItems(units);
        }
        dbJenisBrg->clear();
        dbJenisBrg->addItems(items.settingsList(QStringLiteral("JenisBrg")));
        dbJenisBrg->setCurrentIndex(dbJenisBrg->count() > 0 ? 0 : -1);
        m_showingRecord = false;

        dbKode->setFocus();
        startEmptyRecord();
        LoadGudangBrg();

        const bool hideCost = app::FUtama->HiddenHrgBeli == u"Y" && app::Dmodul->SuperUser != u"Y";
        lblHargaAvg->setVisible(!hideCost);
        dbHargaAvg->setVisible(!hideCost);

        const bool areasEditable = app::Dmodul->HakAkses == u"12" || app::Dmodul->HakAkses == u"01";
        for (int k = 0; k < 5; ++k) {
            dbHargaGrosirArea[k]->setReadOnly(!areasEditable);
            dbPersenGrosirArea[k]->setReadOnly(!areasEditable);
            dbHargaMinimArea[k]->setReadOnly(!areasEditable);
        }
    } catch (const db::Error &e) {
        m_showingRecord = false;
        showError(e);
    }
}

void TFMasterBarang::LoadGudangBrg()
{
    try {
        const QStringList locations = store().settingsList(QStringLiteral("GudangBrg"));
        m_showingRecord = true;
        dbGudangBrg->clear();
        dbGudangBrg->addItems(locations);
        dbGudangBrg->setCurrentIndex(-1);
        m_showingRecord = false;
        if (!locations.isEmpty()) {
            dbGudangBrg->setCurrentIndex(0);
            dmdData.field(QStringLiteral("GudangBrg")).setValue(locations.first());
        }
    } catch (const db::Error &e) {
        m_showingRecord = false;
        showError(e);
    }
}

void TFMasterBarang::refillDivisions()
{
    const QString current = dbDivisi->currentText();
    QStringList divisions;
    try {
        divisions = store().divisions(app::Dmodul->dbMydac.params().database);
    } catch (const db::Error &e) {
        showError(e);
        return;
    }
    const bool wasShowing = m_showingRecord;
    m_showingRecord = true;
    dbDivisi->clear();
    dbDivisi->addItem(QString());
    dbDivisi->addItems(divisions);
    int index = dbDivisi->findText(current);
    if (index < 0) {
        dbDivisi->addItem(current);
        index = dbDivisi->count() - 1;
    }
    dbDivisi->setCurrentIndex(index);
    m_showingRecord = wasShowing;
}

void TFMasterBarang::showBaseUnitBehindFactors()
{
    for (QLabel *label : lblSatuanKonv)
        label->setText(dbSatuan->currentText());
}

// --- working record and controls -----------------------------------------------

void TFMasterBarang::startEmptyRecord()
{
    m_loadedCode.clear();
    dmdData.clear();
    dmdData.append();
    showAllFields();
    // The entries outside the working record start empty too, so that
    // nothing of the item shown before stays for the next one to save.
    m_showingRecord = true;
    for (QLabel *name : {lblNamaGol, lblNamaSupp, lblNamaGdBeli, lblNamaGdJual})
        name->clear();
    for (QLineEdit *code : {dbKodeSupp, dbDefaultGdBeli, dbDefaultGdJual})
        code->clear();
    dbJenisBrg->setCurrentIndex(dbJenisBrg->count() > 0 ? 0 : -1);
    dbAktif->setChecked(true);
    m_showingRecord = false;
}

int TFMasterBarang::columnWidth(const QString &column) const
{
    // The text columns of tm_barang the form writes, as wide as the table
    // has them (db/schema/branch/02_master.sql).
    static const QHash<QString, int> widths{
        {QStringLiteral("kodebrg"), 20},       {QStringLiteral("namabrg"), 100},
        {QStringLiteral("kodegol"), 10},       {QStringLiteral("kodesupp"), 10},
        {QStringLiteral("divisibrg"), 50},     {QStringLiteral("jenisbrg"), 10},
        {QStringLiteral("kondisi"), 20},       {QStringLiteral("gudangbrg"), 50},
        {QStringLiteral("satuan"), 10},        {QStringLiteral("satuan1"), 10},
        {QStringLiteral("satuan2"), 10},       {QStringLiteral("satuan3"), 10},
        {QStringLiteral("kodebrg1"), 20},      {QStringLiteral("kodebrg2"), 20},
        {QStringLiteral("kodebrg3"), 20},      {QStringLiteral("defaultgdbeli"), 5},
        {QStringLiteral("defaultgdjual"), 5},  {QStringLiteral("keterangan"), 100},
    };
    return widths.value(column.toLower(), 0);
}

void TFMasterBarang::limitEntriesToTheirColumns()
{
    const auto limit = [this](QLineEdit *edit, const QString &column) {
        if (const int width = columnWidth(column); edit && width > 0)
            edit->setMaxLength(width);
    };
    limit(dbKode, QStringLiteral("KodeBrg"));
    limit(dbDefaultGdBeli, QStringLiteral("DefaultGdBeli"));
    limit(dbDefaultGdJual, QStringLiteral("DefaultGdJual"));
    limit(dbKodeSupp, QStringLiteral("KodeSupp"));
    for (const Binding &b : m_bindings)
        if (b.format == Format::Text)
            limit(b.edit, b.field);
    limit(dbSatuan->lineEdit(), QStringLiteral("Satuan"));
    for (int k = 0; k < 3; ++k)
        limit(dbsatuan[k]->lineEdit(), areaName("Satuan", k + 1));
}

bool TFMasterBarang::refuseTooLong(QWidget *entry, const QString &caption, const QString &value, const QString &column)
{
    const int width = columnWidth(column);
    if (width <= 0 || value.size() <= width)
        return false;
    ui::Dialogs::warning(caption + u' ' + value + QStringLiteral(" Terlalu Panjang, Maksimal ")
                         + QString::number(width) + QStringLiteral(" Karakter ..!"));
    entry->setFocus(Qt::OtherFocusReason);
    return true;
}

const TFMasterBarang::Binding *TFMasterBarang::bindingOf(QObject *edit) const
{
    for (const Binding &b : m_bindings)
        if (b.edit == edit)
            return &b;
    return nullptr;
}

QString TFMasterBarang::displayText(const QVariant &value, Format format, bool editing) const
{
    if (value.isNull())
        return {};
    const auto plain = [](db::Currency c) {
        QString s = c.toSql();
        s.replace(u'.', u',');
        return s;
    };
    switch (format) {
    case Format::Text:
        return db::values::toString(value);
    case Format::Whole:
        return QString::number(db::values::toInteger(value));
    case Format::WholeGrouped:
        return editing ? QString::number(db::values::toInteger(value))
                       : db::Currency::fromInteger(db::values::toInteger(value)).toDisplay(0);
    case Format::Factor:
        return plain(db::Currency::fromDouble(storedFactor(db::values::toFloat(value))));
    case Format::Money:
        return editing ? plain(db::values::toCurrency(value)) : db::values::toCurrency(value).toDisplay(0);
    case Format::Margin:
        return editing ? plain(db::values::toCurrency(value)) : db::values::toCurrency(value).toDisplay(2) + u'%';
    case Format::MarginPlain:
    case Format::TwoDecimals:
        return editing ? plain(db::values::toCurrency(value)) : db::values::toCurrency(value).toDisplay(2);
    }
    return {};
}

void TFMasterBarang::showField(int field)
{
    if (dmdData.state() == db::Dataset::State::Inactive)
        return;
    const QString name = dmdData.fieldName(field);
    const QVariant value = dmdData.currentValue(field);
    const bool wasShowing = m_showingRecord;
    m_showingRecord = true;
    for (const Binding &b : m_bindings)
        if (b.field.compare(name, Qt::CaseInsensitive) == 0)
            b.edit->setText(displayText(value, b.format, b.edit->hasFocus()));
    for (const auto &[combo, comboField] : m_boundCombos) {
        if (comboField.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const QString text = db::values::toString(value);
        if (combo->isEditable()) {
            const int index = combo->findText(text);
            if (index >= 0)
                combo->setCurrentIndex(index);
            else
                combo->setEditText(text);
        } else {
            int index = combo->findText(text);
            if (index < 0 && !text.isEmpty()) {
                combo->addItem(text);
                index = combo->count() - 1;
            }
            combo->setCurrentIndex(index);
        }
    }
    m_showingRecord = wasShowing;
}

void TFMasterBarang::showAllFields()
{
    for (int f = 0; f < dmdData.fieldCount(); ++f)
        showField(f);
}

void TFMasterBarang::commitEdit(const Binding &b)
{
    if (m_showingRecord)
        return;
    if (dmdData.state() != db::Dataset::State::Edit && dmdData.state() != db::Dataset::State::Insert)
        return;
    db::Field field = dmdData.field(b.field);
    const QString text = b.edit->text();
    QVariant value;
    if (b.format == Format::Text) {
        value = text;
    } else if (!text.trimmed().isEmpty()) {
        QString number = text.trimmed();
        number.remove(u'%');
        const std::optional<db::Currency> parsed = db::Currency::parseDisplay(number);
        if (!parsed) {
            // Not a number: the field keeps what it held.
            showField(field.index());
            return;
        }
        switch (b.format) {
        case Format::Whole:
        case Format::WholeGrouped:
            value = qint64(parsed->rounded(0).raw() / db::Currency::Scale);
            break;
        case Format::Factor:
            value = parsed->toDouble();
            break;
        default:
            value = QVariant::fromValue(*parsed);
            break;
        }
    }
    if (db::values::compare(field.value(), value) != 0 || field.isNull() != value.isNull())
        field.setValue(value);
}

void TFMasterBarang::commitAllEdits()
{
    for (const Binding &b : m_bindings)
        commitEdit(b);
}

Amount TFMasterBarang::amount(const QString &field)
{
    db::Field f = dmdData.field(field);
    if (f.isNull())
        return std::nullopt;
    return f.asCurrency();
}

void TFMasterBarang::setAmount(const QString &field, db::Currency value)
{
    dmdData.field(field).setValue(value);
}

bool TFMasterBarang::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        const auto *focus = static_cast<QFocusEvent *>(event);
        if (watched == dbKode) {
            if (leavesWithinForm(focus) && !dbKode->text().isEmpty())
                codeLeft();
        } else if (const Binding *b = bindingOf(watched)) {
            const Binding binding = *b;
            commitEdit(binding);
            m_showingRecord = true;
            binding.edit->setText(displayText(dmdData.field(binding.field).value(), binding.format, false));
            m_showingRecord = false;
            // A locked price row is passed through without recomputing it;
            // the read-only cost fields are there to be left.
            const bool costField = binding.edit == dbHargaAvg || binding.edit == dbHargaAVGProd;
            if (binding.leave && leavesWithinForm(focus) && (costField || !binding.edit->isReadOnly())) {
                // A price or margin beyond what an amount holds leaves the
                // other fields as they were.
                try {
                    binding.leave();
                } catch (const db::Error &e) {
                    ui::Dialogs::error(e.message());
                }
            }
        }
    } else if (event->type() == QEvent::FocusIn) {
        if (const Binding *b = bindingOf(watched)) {
            if (dmdData.state() != db::Dataset::State::Inactive) {
                m_showingRecord = true;
                b->edit->setText(displayText(dmdData.field(b->field).value(), b->format, true));
                m_showingRecord = false;
                b->edit->selectAll();
            }
        }
    }
    return ui::MdiForm::eventFilter(watched, event);
}

// --- price and margin rules --------------------------------------------------------

void TFMasterBarang::recomputeMargins(bool retail, bool grosir)
{
    const Amount cost = amount(QStringLiteral("HargaAvg"));
    if (retail)
        setAmount(QStringLiteral("PersenRetail"), marginRecomputed(cost, amount(QStringLiteral("HargaRetail"))));
    if (grosir)
        setAmount(QStringLiteral("PersenGrosir"), marginRecomputed(cost, amount(QStringLiteral("HargaGrosir"))));
}

void TFMasterBarang::costLeft()
{
    recomputeMargins(true, true);
}

void TFMasterBarang::konv1Left()
{
    recomputeMargins(true, false);
}

void TFMasterBarang::konv23Left()
{
    recomputeMargins(false, true);
}

void TFMasterBarang::hargaGrosirLeft()
{
    if (const auto m = marginAfterPriceEdit(amount(QStringLiteral("HargaAvg")), amount(QStringLiteral("HargaGrosir"))))
        setAmount(QStringLiteral("PersenGrosir"), *m);
}

void TFMasterBarang::persenGrosirLeft()
{
    setAmount(QStringLiteral("HargaGrosir"),
              priceFromMargin(amount(QStringLiteral("HargaAvg")), amount(QStringLiteral("PersenGrosir"))));
}

void TFMasterBarang::hargaAreaLeft(int area)
{
    if (const auto m = marginAfterPriceEdit(amount(QStringLiteral("HargaAvg")), amount(areaName("HargaGrosir", area))))
        setAmount(areaName("PersenGrosir", area), *m);
}

void TFMasterBarang::persenAreaLeft(int area)
{
    setAmount(areaName("HargaGrosir", area),
              priceFromMargin(amount(QStringLiteral("HargaAvg")), amount(areaName("PersenGrosir", area))));
}

void TFMasterBarang::hargaRetailLeft()
{
    if (const auto m = marginAfterPriceEdit(amount(QStringLiteral("HargaAvg")), amount(QStringLiteral("HargaRetail"))))
        setAmount(QStringLiteral("PersenRetail"), *m);
}

void TFMasterBarang::persenRetailLeft()
{
    setAmount(QStringLiteral("HargaRetail"),
              priceFromMargin(amount(QStringLiteral("HargaAvg")), amount(QStringLiteral("PersenRetail"))));
}

// --- loading -------------------------------------------------------------------

void TFMasterBarang::codeLeft()
{
    // The load asks a question and moves the focus, which must not happen
    // in the middle of the focus change that left the field.
    if (m_codeLeavePending)
        return;
    m_codeLeavePending = true;
    QTimer::singleShot(0, this, [this] {
        m_codeLeavePending = false;
        if (!isClosed() && isVisible())
            EditKodeBrg();
    });
}

void TFMasterBarang::EditKodeBrg()
{
    const QString code = dbKode->text();
    if (code.isEmpty())
        return;
    std::optional<LoadedItem> found;
    try {
        found = store().find(code);
    } catch (const db::Error &e) {
        showError(e);
        return;
    }
    startEmptyRecord();

    if (!found) {
        dmdData.field(QStringLiteral("KodeBrg")).setValue(code);
        dmdData.field(QStringLiteral("KodeGol")).clear();
        lblNamaGol->clear();
        dbKodeSupp->clear();
        lblNamaSupp->clear();
        dmdData.field(QStringLiteral("KodeSupp")).clear();
        dbSatuan->setCurrentIndex(dbSatuan->findText(m_defaultUnit));
        if (dbSatuan->currentText() != m_defaultUnit)
            dbSatuan->setEditText(m_defaultUnit);
        dmdData.field(QStringLiteral("Satuan")).setValue(m_defaultUnit);
        dmdData.field(QStringLiteral("Kondisi")).setValue(QString());
        // A warehouse whose code the item's columns cannot hold is no
        // default: cut, it would name a warehouse that does not exist.
        const int width = std::min(columnWidth(QStringLiteral("DefaultGdBeli")),
                                   columnWidth(QStringLiteral("DefaultGdJual")));
        const CodeName first = width > 0 && m_firstWarehouse.code.size() > width ? CodeName{} : m_firstWarehouse;
        dbDefaultGdBeli->setText(first.code);
        lblNamaGdBeli->setText(first.name);
        dbDefaultGdJual->setText(first.code);
        lblNamaGdJual->setText(first.name);
        dmdData.field(QStringLiteral("DefaultGdBeli")).setValue(first.code);
        dmdData.field(QStringLiteral("DefaultGdJual")).setValue(first.code);
        for (const char *zero : {"Berat", "HargaRetail", "HargaGrosir", "HargaAvg"})
            setAmount(QString::fromLatin1(zero), db::Currency{});
        for (const char *zero : {"StockMin", "StockMax", "RestockLokal", "RestockImport"})
            dmdData.field(QString::fromLatin1(zero)).setValue(QVariant(0));
        dmdData.field(QStringLiteral("Divisi")).setValue(QString());
        setAmount(QStringLiteral("PersenMinim"), newItemMinimumMargin());
        // A new entry starts at the first storage location, as the settings
        // row order says; without it the save would refuse the item.
        if (dbGudangBrg->count() > 0)
            dmdData.field(QStringLiteral("GudangBrg")).setValue(dbGudangBrg->itemText(0));
        return;
    }

    if (!ui::Dialogs::confirm(QStringLiteral("Edit Barang ") + code + QStringLiteral("..?")))
        return;

    const ItemRecord &item = found->item;
    copyToWorkingRecord(item, dmdData);
    m_loadedCode = item.KodeBrg;
    lblNamaGol->setText(found->NamaGol);
    dbKodeSupp->setText(item.KodeSupp);
    lblNamaSupp->setText(found->NamaSupp);
    dbDefaultGdBeli->setText(item.DefaultGdBeli);
    lblNamaGdBeli->setText(found->NamaGdBeli);
    dbDefaultGdJual->setText(item.DefaultGdJual);
    lblNamaGdJual->setText(found->NamaGdJual);
    const int kind = item.JenisBrg.isEmpty() ? -1 : dbJenisBrg->findText(item.JenisBrg);
    if (kind >= 0) {
        dbJenisBrg->setCurrentIndex(kind);
    } else if (!item.JenisBrg.isEmpty()) {
        dbJenisBrg->addItem(item.JenisBrg);
        dbJenisBrg->setCurrentIndex(dbJenisBrg->count() - 1);
    } else {
        // No kind stored: none shown, and none written by the next save.
        dbJenisBrg->setCurrentIndex(-1);
    }
    dbAktif->setChecked(item.Aktif == u"Y");
    recomputeMargins(true, true);
    showBaseUnitBehindFactors();
    dbNamaBrg->setFocus(Qt::OtherFocusReason);
}

// --- field checks ----------------------------------------------------------------

bool TFMasterBarang::checkGroup()
{
    const QString code = dbKodeGol->text();
    try {
        const std::optional<QString> name = store().activeGroupName(code);
        if (!name) {
            ui::Dialogs::warning(QStringLiteral("Kode Group Barang ") + code + QStringLiteral(" Tidak Ada ..!"));
            return false;
        }
        dmdData.field(QStringLiteral("KodeGol")).setValue(code);
        lblNamaGol->setText(*name);
        return true;
    } catch (const db::Error &e) {
        showError(e);
        return false;
    }
}

bool TFMasterBarang::checkSupplier()
{
    const QString code = dbKodeSupp->text();
    if (code.isEmpty()) {
        // The supplier is optional: an emptied field removes it.
        dmdData.field(QStringLiteral("KodeSupp")).setValue(QString());
        lblNamaSupp->clear();
        return true;
    }
    try {
        const std::optional<QString> name = store().activeSupplierName(code);
        if (!name) {
            ui::Dialogs::warning(QStringLiteral("Kode Supplier ") + code + QStringLiteral(" Tidak Ada ..!"));
            return false;
        }
        dmdData.field(QStringLiteral("KodeSupp")).setValue(code);
        lblNamaSupp->setText(*name);
        return true;
    } catch (const db::Error &e) {
        showError(e);
        return false;
    }
}

bool TFMasterBarang::checkWarehouse(QLineEdit *edit, QLabel *name, const QString &field)
{
    const QString code = edit->text();
    if (code.isEmpty()) {
        dmdData.field(field).setValue(QString());
        name->clear();
        return true;
    }
    try {
        const std::optional<QString> found = store().activeWarehouseName(code);
        if (!found) {
            ui::Dialogs::warning(QStringLiteral("Kode Gudang ") + code + QStringLiteral(" Tidak Ada ..!"));
            return false;
        }
        dmdData.field(field).setValue(code);
        name->setText(*found);
        return true;
    } catch (const db::Error &e) {
        showError(e);
        return false;
    }
}

bool TFMasterBarang::checkBaseUnit()
{
    const QString unit = dbSatuan->currentText();
    try {
        if (!store().isUnit(unit)) {
            ui::Dialogs::warning(QStringLiteral("Kode Satuan ") + unit + QStringLiteral(" Tidak Ada ..!"));
            return false;
        }
        dmdData.field(QStringLiteral("Satuan")).setValue(unit);
        return true;
    } catch (const db::Error &e) {
        showError(e);
        return false;
    }
}

bool TFMasterBarang::refuseWithoutCode()
{
    if (!dbKode->text().isEmpty())
        return false;
    ui::Dialogs::warning(QStringLiteral("Isi Kode Barang Dulu ..!"));
    dbKode->setFocus(Qt::OtherFocusReason);
    return true;
}

// --- pick lists --------------------------------------------------------------------

void TFMasterBarang::pickItem()
{
    TFlistBarang list(this);
    list.showModal();
    const QString chosen = list.KodeBrg;
    if (chosen.isEmpty())
        return;
    const bool inCode = dbKode->hasFocus();
    dbKode->setText(chosen);
    dbNamaBrg->setFocus(Qt::TabFocusReason);
    if (!inCode)
        codeLeft();
}

void TFMasterBarang::pickGroup()
{
    if (refuseWithoutCode())
        return;
    TFlistGolongan list(this);
    list.AktifSaja = true;
    list.showModal();
    const QString chosen = list.KodeGol;
    if (chosen.isEmpty())
        return;
    dbKodeGol->setText(chosen);
    commitEdit(*bindingOf(dbKodeGol));
    if (checkGroup())
        dbJenisBrg->setFocus(Qt::TabFocusReason);
    else
        dbKodeGol->setFocus(Qt::OtherFocusReason);
}

void TFMasterBarang::pickWarehouse(QLineEdit *edit, QLabel *name, const QString &field, QWidget *next)
{
    if (refuseWithoutCode())
        return;
    TFlistGudang list(this);
    list.AktifSaja = true;
    list.showModal();
    const QString chosen = list.KodeGd;
    if (chosen.isEmpty())
        return;
    // The entry would cut a longer code to one of another warehouse.
    if (refuseTooLong(edit, QStringLiteral("Kode Gudang"), chosen, field))
        return;
    edit->setText(chosen);
    if (checkWarehouse(edit, name, field))
        next->setFocus(Qt::TabFocusReason);
    else
        edit->setFocus(Qt::OtherFocusReason);
}

void TFMasterBarang::pickSupplier()
{
    if (refuseWithoutCode())
        return;
    TFlistSupplier list(this);
    list.AktifSaja = true;
    list.showModal();
    const QString chosen = list.KodeSupp;
    if (chosen.isEmpty())
        return;
    dbKodeSupp->setText(chosen);
    if (checkSupplier())
        dbAktif->setFocus(Qt::TabFocusReason);
    else
        dbKodeSupp->setFocus(Qt::OtherFocusReason);
}

// --- saving and deleting -------------------------------------------------------------

void TFMasterBarang::btnSimpanClick()
{
    commitAllEdits();
    dmdData.post();
    dmdData.edit();

    ItemRecord item = fromWorkingRecord(dmdData);
    item.KodeBrg = dbKode->text();
    item.Satuan = dbSatuan->currentText();
    for (int k = 0; k < 3; ++k)
        item.SatuanBesar[size_t(k)] = dbsatuan[k]->currentText();
    if (!hasRequiredEntries(item)) {
        ui::Dialogs::warning(QStringLiteral("Pengisian Data Tidak Lengkap uvo* ..!"));
        // The focus goes to the first entry missing.
        const std::pair<const QString &, QWidget *> required[] = {
            {item.KodeBrg, dbKode}, {item.NamaBrg, dbNamaBrg}, {item.KodeGol, dbKodeGol}, {item.GudangBrg, dbGudangBrg}};
        for (const auto &[value, entry] : required) {
            if (value.isEmpty()) {
                entry->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
        return;
    }
    // Values from the settings lists, or kept from a stored row, that their
    // column cannot hold are refused rather than stored cut.
    {
        const QString kind = dbJenisBrg->currentText();
        struct Entry {
            QWidget *entry;
            const char *caption;
            QString value;
            const char *column;
        };
        const Entry entries[] = {
            {dbKode, "Kode Barang", item.KodeBrg, "KodeBrg"},
            {dbNamaBrg, "Nama Barang", item.NamaBrg, "NamaBrg"},
            {dbKodeGol, "Kode Group Barang", item.KodeGol, "KodeGol"},
            {dbDivisi, "Departemen", item.DivisiBrg, "DivisiBrg"},
            {dbJenisBrg, "Jenis Barang", kind, "JenisBrg"},
            {dbKondisi, "Kondisi", item.Kondisi, "Kondisi"},
            {dbGudangBrg, "Gudang Barang", item.GudangBrg, "GudangBrg"},
            {dbSatuan, "Satuan", item.Satuan, "Satuan"},
            {dbsatuan[0], "Satuan", item.SatuanBesar[0], "Satuan1"},
            {dbsatuan[1], "Satuan", item.SatuanBesar[1], "Satuan2"},
            {dbsatuan[2], "Satuan", item.SatuanBesar[2], "Satuan3"},
            {dbDefaultGdBeli, "Kode Gudang", item.DefaultGdBeli, "DefaultGdBeli"},
            {dbDefaultGdJual, "Kode Gudang", item.DefaultGdJual, "DefaultGdJual"},
            {dbKodeSupp, "Kode Supplier", item.KodeSupp, "KodeSupp"},
            {dbKeterangan, "Keterangan", item.Keterangan, "Keterangan"},
        };
        for (const Entry &e : entries)
            if (refuseTooLong(e.entry, QString::fromUtf8(e.caption), e.value, QString::fromLatin1(e.column)))
                return;
    }

    ItemStore items = store();
    bool existing = false;
    try {
        existing = items.exists(item.KodeBrg);
    } catch (const db::Error &e) {
        showError(e);
        return;
    }
    // A stored item is only rewritten from entries that were loaded from
    // it: after "No" to the load question, or when someone else stored the
    // code meanwhile, the form holds no copy of that row and its save
    // would wipe it.
    if (existing && !sameCode(m_loadedCode, item.KodeBrg)) {
        ui::Dialogs::warning(QStringLiteral("Kode Barang ") + item.KodeBrg
                             + QStringLiteral(" Sudah Ada, Data Tersimpan Tidak Ditimpa ..!"));
        dbKode->setFocus(Qt::OtherFocusReason);
        return;
    }
    item.JenisBrg = dbJenisBrg->currentText();
    item.Aktif = dbAktif->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    dmdData.field(QStringLiteral("JenisBrg")).setValue(item.JenisBrg);
    dmdData.field(QStringLiteral("Aktif")).setValue(item.Aktif);

    const QString question = existing ? QStringLiteral("Simpan Edit Data..?") : QStringLiteral("Simpan Data Baru..?");
    if (ui::Dialogs::confirm(question)) {
        try {
            items.save(item, existing);
        } catch (const db::Error &e) {
            // Nothing was stored; the entries stay for another try.
            showError(e);
            return;
        }
    }
    clearAfterSaveOrDelete(true);
}

void TFMasterBarang::clearAfterSaveOrDelete(bool clearCode)
{
    dbKode->setFocus(Qt::OtherFocusReason);
    startEmptyRecord();
    if (clearCode) {
        dbKode->clear();
        dmdData.field(QStringLiteral("KodeGol")).clear();
        lblNamaGol->clear();
    }
    LoadGudangBrg();
}

void TFMasterBarang::btnHapusClick()
{
    const QString code = dbKode->text();
    if (!ui::Dialogs::confirm(QStringLiteral("Yakin Hapus Master Barang '") + code + QStringLiteral("'..?"), {},
                              ui::Buttons::OkCancel))
        return;
    try {
        store().remove(code);
    } catch (const db::Error &e) {
        showError(e);
        return;
    }
    clearAfterSaveOrDelete(false);
}

void TFMasterBarang::btnCetakClick()
{
    TFPrintMasterBarang dialog(this);
    dialog.showModal();
}

void TFMasterBarang::btnImportClick()
{
    // Rows are only appended: an existing code is refused, never updated, and
    // an imported item gets its opening-stock row when it is first saved here.
    dataexport::ImportSettings settings;
    settings.table = QStringLiteral("tm_barang");
    settings.columns = {
        QStringLiteral("KodeBrg"), QStringLiteral("NamaBrg"), QStringLiteral("KodeGol"),
        QStringLiteral("HargaRetail"), QStringLiteral("HargaGrosir"), QStringLiteral("HargaAvg"),
        QStringLiteral("HargaSet1"), QStringLiteral("HargaSet2"), QStringLiteral("HargaSet3"),
        QStringLiteral("StockMin"), QStringLiteral("StockMax"), QStringLiteral("Aktif"),
        QStringLiteral("DefaultGDBeli"), QStringLiteral("DefaultGDJual"), QStringLiteral("Satuan"),
        QStringLiteral("Konv1"), QStringLiteral("Satuan1"), QStringLiteral("Konv2"),
        QStringLiteral("Satuan2"), QStringLiteral("Konv3"), QStringLiteral("Satuan3"),
        QStringLiteral("HargaAvg1"), QStringLiteral("HargaAvg2"), QStringLiteral("HargaAvg3"),
    };
    settings.required = {QStringLiteral("KodeBrg")};
    settings.batchSize = 10;
    settings.errorLogFolder = app::FUtama->PathAplikasi;
    dataexport::runImport(app::Dmodul->dbMydac, settings, this);
}

void TFMasterBarang::btnExportClick()
{
    db::Query &query = app::Dmodul->QryUmum;
    query.close();
    query.open(QStringLiteral("Select * from tm_barang"));
    dataexport::ExportDialog dialog(query, this);
    dialog.showModal();
}

void TFMasterBarang::btnKeluarClick()
{
    closeForm();
}

} // namespace masterdata
