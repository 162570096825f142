/*
 * Lists the documents of a period with a journal mark, lets the user change the marks and hands
 * the changed rows to runValidation as one batch. QHeader is an in-memory copy of the query's
 * result, so marks stay on the screen until they are processed. QDetail is a live query that
 * follows the current header row. A field-change handler flags each row whose mark is changed, and
 * the load runs with that handler switched off.
 */
#include "assets/ValidasiInventaris.h"

#include "assets/InventarisStore.h"

#include "app/Dmodul.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace assets {

namespace {

// This name serves both the grid's field and the query's column, but the query gives "Yes" or "No"
// where QHeader holds 1 or 0.
const QString kMark = u"ProsesJurnal"_s;
// Exists only in QHeader and is never read from the query.
const QString kTouched = u"Diubah"_s;

} // namespace

TfValidasiInventaris::TfValidasiInventaris(QWidget *parent)
    : ui::MdiForm(parent), QDetail(app::Dmodul->dbMydac)
{
    setOpenMaximized(true);
    setObjectName(u"fValidasiInventaris"_s);
    setWindowTitle(u"Validasi Journal Inventaris"_s);
    using db::FieldType;
    // Apart from the touched flag, these names must match the columns of validationStatement,
    // because the load copies the values by field name.
    for (const auto &[name, type] : std::initializer_list<std::pair<QString, FieldType>>{
             {kMark, FieldType::Integer}, {u"Divisi"_s, FieldType::String}, {u"TglTransaksi"_s, FieldType::Date},
             {u"Tipe"_s, FieldType::String}, {u"NoTransaksi"_s, FieldType::String},
             {u"TipeBarang"_s, FieldType::String}, {u"Total"_s, FieldType::Float},
             {u"TglEntry"_s, FieldType::DateTime}, {u"Keterangan"_s, FieldType::String},
             {kTouched, FieldType::Integer}})
        QHeader.addField(name, type);
    // A mark ticked or cleared counts as changed, even back to its old value.
    QHeader.onFieldChange = [](db::MemTable &t, int field) {
        // The test on the name also stops the handler from repeating itself if writing the flag
        // triggers it again.
        if (t.fieldName(field) == kMark)
            t.field(kTouched).setValue(1);
    };

    ui::FieldGrid filter;
    ui::FieldRows rows(this);
    rows.into(filter);
    dtTglStart = rows.add<ui::DateEdit>(u"Periode"_s, u"dtTglStart"_s);
    dtTglEnd = rows.add<ui::DateEdit>(u"s/d"_s, u"dtTglEnd"_s, {.sameRow = true});
    cbTipe = rows.add<QComboBox>(u"Tipe"_s, u"cbTipe"_s, {.width = 10, .items = {QString(), kMasuk, kKeluar}});
    btnDisplay = ui::button(this, u"Display"_s, u"btnDisplay"_s, [this] { btnDisplayClick(); });

    using C = ui::Column;
    GridHeader = ui::make<ui::DbGrid>(this, u"GridHeader"_s);
    GridHeader->setDataset(&QHeader);
    GridHeader->setColumns({C(kMark, u"ProsesJurnal"_s, 8).checkBox().editable(), C(u"Divisi"_s, u"Divisi"_s, 12),
                            C(u"TglTransaksi"_s, u"TglTransaksi"_s, 11, u"dd/mm/yyyy"_s),
                            C(u"Tipe"_s, u"Masuk/Keluar"_s, 8), C(u"NoTransaksi"_s, u"NoTransaksi"_s, 12),
                            C(u"TipeBarang"_s, u"Tipe Transaksi"_s, 11), C(u"Total"_s, u"Total"_s, 12, u"#,##0"_s),
                            C(u"TglEntry"_s, u"TglEntry"_s, 16, u"dd/mm/yyyy hh:nn"_s),
                            C(u"Keterangan"_s, u"Keterangan"_s, 20)});
    // A click on the mark's heading switches all marks instead of sorting; the other headings
    // sort.
    GridHeader->setSortHandler([this](const QString &field) {
        if (field == kMark)
            markAll();
        else
            GridHeader->sortBy(field);
    });
    connect(GridHeader->model(), &ui::DatasetModel::currentRecordChanged, this, [this] { ui::runGuarded([this] { showLines(); }); });

    GridDetail = ui::make<ui::DbGrid>(this, u"GridDetail"_s);
    GridDetail->setDataset(&QDetail);
    GridDetail->setColumns({C(u"NoItem"_s, u"NoItem"_s, 4), C(u"KodeBrg"_s, u"Kode Inventaris"_s, 10),
                            C(u"Kelompok"_s, u"Kelompok"_s, 12), C(u"TipeBarang"_s, u"TipeBarang"_s, 12),
                            C(u"NamaBrg"_s, u"NamaBrg"_s, 20), C(u"KodeKendaraan"_s, u"KodeKendaraan"_s, 10),
                            C(u"InputNamaKendaraan"_s, u"Nama Kendaraan"_s, 14), C(u"InputNoPol"_s, u"NoPOL"_s, 10),
                            C(u"KodeInventaris"_s, u"KodeInventaris"_s, 10), C(u"PenanggungJawab"_s, u"Pemberi"_s, 10),
                            C(u"PemegangInventaris"_s, u"Penerima"_s, 10), C(u"Lokasi"_s, u"Lokasi"_s, 10),
                            C(u"Mengetahui"_s, u"Mengetahui"_s, 10), C(u"NomorSurat"_s, u"NoSeri/NoSurat"_s, 12),
                            C(u"Posisi"_s, u"Detail"_s, 10), C(u"Satuan"_s, u"Satuan"_s, 6),
                            C(u"Jml"_s, u"Jml"_s, 6, u"#,##0.##"_s), C(u"Harga"_s, u"Harga"_s, 10, u"#,##0"_s),
                            C(u"Total"_s, u"Total"_s, 12, u"#,##0"_s)});

    btnSimpan = ui::button(this, u"F9 - &Proses"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnClose = ui::button(this, u"F10 - &Close"_s, u"btnClose"_s, [this] { closeForm(); });

    auto *top = new QHBoxLayout;
    top->addLayout(filter.layout());
    top->addWidget(btnDisplay);
    top->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(GridHeader, 3);
    layout->addWidget(GridDetail, 2);
    layout->addLayout(ui::buttonBar({btnSimpan, btnClose}));
    keys().bindButtons();
}

// The datasets are members and are destroyed before the base class deletes the child grids.
// Detaching them first keeps the grids from holding pointers to datasets that are gone.
TfValidasiInventaris::~TfValidasiInventaris()
{
    GridHeader->setDataset(nullptr);
    GridDetail->setDataset(nullptr);
}

// Only presets the period to today; the lists stay empty until Display is pressed.
void TfValidasiInventaris::FormShow()
{
    dtTglStart->setValue(ui::Clock::today());
    dtTglEnd->setValue(ui::Clock::today());
    dtTglStart->setFocus();
}

void TfValidasiInventaris::btnDisplayClick()
{
    db::Query q(app::Dmodul->dbMydac, validationStatement(cbTipe->currentText()));
    q.bind(u"TglStart"_s, dtTglStart->value());
    q.bind(u"TglEnd"_s, dtTglEnd->value());
    // Opened before the old list is cleared, so a query that throws leaves the rows and marks on
    // the screen as they were.
    q.open();
    // Drops an edit still in progress before the rows go. Marks that were not processed are lost
    // with the old list.
    QHeader.cancel();
    QHeader.clear();
    {
        // The handler is set aside so that filling in the stored marks does not count as a change
        // by the user.
        const auto keep = QHeader.onFieldChange;
        QHeader.onFieldChange = nullptr;
        for (q.first(); !q.eof(); q.next()) {
            QHeader.append();
            for (int i = 0; i < QHeader.fieldCount(); ++i) {
                const QString f = QHeader.fieldName(i);
                // Anything other than "Yes", including NULL, loads as an unticked mark, and every
                // row starts as untouched.
                if (f == kMark)
                    QHeader.field(f).setValue(q.field(f).asString() == u"Yes" ? 1 : 0);
                else if (f == kTouched)
                    QHeader.field(f).setValue(0);
                else
                    QHeader.field(f).setValue(q.field(f).value());
            }
            QHeader.post();
        }
        QHeader.onFieldChange = keep;
    }
    if (!QHeader.isEmpty())
        QHeader.first();
    // Makes the first click on the heading after a load tick all rows, whatever their stored
    // marks.
    m_allYes = false;
    // Called directly so that an empty result also clears the lines of the document shown before.
    showLines();
}

void TfValidasiInventaris::showLines()
{
    // Closed before the check for an empty list, so no lines remain without a header.
    QDetail.close();
    if (QHeader.isEmpty())
        return;
    // The lines are matched by number and type together, the same pair that identifies a document
    // in ValidationMark.
    QDetail.setSql(u"SELECT * FROM tr_inventaris_d WHERE NoTransaksi = :no AND TipeTransaksi = :t ORDER BY NoItem"_s);
    QDetail.bind(u"no"_s, QHeader.field(u"NoTransaksi"_s).asString());
    QDetail.bind(u"t"_s, QHeader.field(u"Tipe"_s).asString());
    QDetail.open();
}

// Sets all rows to one common value rather than flipping each. With marks 1, 0, 0 after a load,
// the first click gives 1, 1, 1 and the second 0, 0, 0. The writes go through the same field
// handler as a tick by hand.
void TfValidasiInventaris::markAll()
{
    m_allYes = !m_allYes;
    // The loop moves the current record, so the user's row is remembered and restored afterwards;
    // a negative number means there was none.
    const int row = QHeader.recNo();
    for (int r = 0; r < QHeader.recordCount(); ++r) {
        QHeader.moveTo(r);
        QHeader.edit();
        QHeader.field(kMark).setValue(m_allYes ? 1 : 0);
        QHeader.post();
    }
    if (row >= 0)
        QHeader.moveTo(row);
}

void TfValidasiInventaris::btnSimpanClick()
{
    // Posts the row being edited first, so that a tick just made is among the cells read below.
    QHeader.post();
    std::vector<ValidationMark> marks;
    for (int r = 0; r < QHeader.recordCount(); ++r) {
        const auto cell = [&](const QString &f) { return QHeader.cell(r, QHeader.fieldIndex(f)); };
        // A touched row with mark 0 asks for its journal to be removed, while an untouched row
        // with mark 0 is left out of the batch.
        if (cell(kTouched).toInt() != 1)
            continue;
        marks.push_back({cell(u"Tipe"_s).toString(), cell(u"NoTransaksi"_s).toString(), cell(kMark).toInt() == 1});
    }
    runValidation(app::Dmodul->dbMydac, marks);   // a refusal changes nothing and is shown
    // Reached only when runValidation returns normally, which includes a run with no changed rows.
    ui::Dialogs::information(u"Proses validasi selesai!"_s);
}

} // namespace assets
