/*
 * Prints barcode labels of one item and opens the editor for their layout. Both paths fill a
 * memory table through appendLabels(), wrap it with the print time as the "main" pipeline of a
 * report::Data, and pass that on: BtPrintClick() to labels::layOut() and the preview,
 * btnDesignBarcodeClick() to the layout editor. The item pick list comes from outside through
 * setItemPicker(), which stores one function shared by all forms of this class.
 */
#include "output/Barcode.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/FormRegistry.h"
#include "app/MainFields.h"
#include "output/CetakConfirm.h"
#include "output/LabelSheet.h"
#include "platform/db/Error.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/report/LayoutEditor.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Output.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace output {

using namespace Qt::StringLiterals;

namespace {

// Created empty on first use, so a picker can be installed at any point of the start-up.
TFBarcode::ItemPicker &itemPicker()
{
    static TFBarcode::ItemPicker picker;
    return picker;
}

QString fieldName(const char *name)
{
    return QString::fromLatin1(name);
}

// A label for the layout editor when the item entered is not there: the
// editor needs a row to show, and an empty code has no barcode.
void appendSampleLabel(db::MemTable &labels)
{
    // When appendLabels() found no item, the table already has the item table's columns; the three
    // fields are added only to a table that has none.
    if (labels.fieldCount() == 0) {
        labels.addField(fieldName(labels::kKodeBrg), db::FieldType::String);
        labels.addField(fieldName(labels::kNamaBrg), db::FieldType::String);
        labels.addField(fieldName(labels::kHargaRetail), db::FieldType::Currency);
    }
    labels.append();
    labels.field(fieldName(labels::kKodeBrg)).setValue(QStringLiteral("CONTOH"));
    labels.field(fieldName(labels::kNamaBrg)).setValue(QStringLiteral("NAMA BARANG"));
    labels.field(fieldName(labels::kHargaRetail)).setValue(db::Currency::fromInteger(12500));
    labels.post();
}

} // namespace

TFBarcode::TFBarcode(QWidget *parent) : ui::MdiForm(parent)
{
    setObjectName(QStringLiteral("FBarcode"));
    setWindowTitle(QStringLiteral("Cetak Barcode"));

    dbKodeBrg = new ui::MaskEdit(this);
    dbKodeBrg->setObjectName(QStringLiteral("dbKodeBrg"));
    dbKodeBrg->setMaxLength(20);
    dbKodeBrg->setUpperCaseInput(true);
    dbKodeBrgButton = new QToolButton(this);
    dbKodeBrgButton->setObjectName(QStringLiteral("dbKodeBrgButton"));
    dbKodeBrgButton->setText(QStringLiteral("..."));
    // Without focus of its own the button is skipped by Tab, and a click on it leaves the cursor
    // in the code box.
    dbKodeBrgButton->setFocusPolicy(Qt::NoFocus);
    // Decided once, while the form is built: setItemPicker() has to run earlier, as a form already
    // open does not enable its button later.
    dbKodeBrgButton->setEnabled(bool(itemPicker()));

    dbJumlah = new QLineEdit(this);
    dbJumlah->setObjectName(QStringLiteral("dbJumlah"));
    // Digits only; six of them are more labels than anyone prints at once.
    dbJumlah->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), dbJumlah));

    GroupBox1 = new QGroupBox(QStringLiteral("Design Report"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    btnDesignBarcode = ui::button(GroupBox1, u"1"_s, u"btnDesignBarcode"_s, [this] { btnDesignBarcodeClick(); });
    auto *designLayout = new QHBoxLayout(GroupBox1);
    designLayout->addWidget(btnDesignBarcode);
    designLayout->addStretch();

    BtPrint = ui::button(this, u"Print"_s, u"BtPrint"_s, [this] { BtPrintClick(); });
    BtClose = ui::button(this, u"Keluar"_s, u"BtClose"_s, [this] { closeForm(); });

    auto *kode = new QHBoxLayout;
    kode->setSpacing(0);
    kode->addWidget(dbKodeBrg);
    kode->addWidget(dbKodeBrgButton);
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Kode Barang"), kode);
    fields->addRow(QStringLiteral("Jumlah"), dbJumlah);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtPrint);
    buttons->addWidget(BtClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);
    // Ties the window to the size its contents ask for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ui::onClicked(dbKodeBrgButton, [this] { dbKodeBrgCustomDlg(); });
}

TFBarcode::~TFBarcode() = default;

void TFBarcode::setItemPicker(ItemPicker picker)
{
    itemPicker() = std::move(picker);
}

QString TFBarcode::layoutFolder()
{
    // The label layout comes with the program: it is looked for beside the
    // program file, not in the folder the program was started in.
    const QString base = app::programFolder();
    return base + QStringLiteral("/Report");
}

report::Layout TFBarcode::labelLayout()
{
    return report::loadLayout(layoutFolder(), fieldName(labels::kLayoutName));
}

void TFBarcode::dbKodeBrgCustomDlg()
{
    // Works on a copy, so the function stays alive even if another picker is installed while the
    // list is open.
    const ItemPicker picker = itemPicker();
    if (!picker)
        return;
    const QString kode = picker(this);
    // An empty answer means nothing was chosen, and the code already typed is kept.
    if (!kode.isEmpty())
        dbKodeBrg->setText(kode);
}

void TFBarcode::appendLabels(db::MemTable &labels, int jumlah) const
{
    // Reported as a db::Error before the connection is used, since app::Dmodul is dereferenced on
    // the next line.
    if (!app::Dmodul)
        throw db::Error(db::Error::NotConnected, QStringLiteral("No connection to the branch database"));
    db::Query Qbarang(app::Dmodul->dbMydac);
    // The one item by its key, rather than the whole table and a search.
    Qbarang.setSql(QStringLiteral("select * from tM_barang where KodeBrg = :KodeBrg"));
    Qbarang.bind(QStringLiteral("KodeBrg"), dbKodeBrg->text());
    Qbarang.open();
    // Done before the check for an empty result, so that an unknown code still leaves a table with
    // columns but no rows.
    if (labels.fieldCount() == 0) {
        for (int i = 0; i < Qbarang.fieldCount(); ++i)
            labels.addField(Qbarang.fieldName(i), Qbarang.fieldType(i));
    }
    if (Qbarang.isEmpty())
        return;
    // Each label is a row of its own, so 5 labels are 5 equal rows. Only the three fields named
    // here are filled; the item's other columns stay unset.
    for (int i = 0; i < jumlah; ++i) {
        labels.append();
        for (const char *name : {labels::kKodeBrg, labels::kNamaBrg, labels::kHargaRetail})
            labels.field(fieldName(name)).setValue(Qbarang.field(fieldName(name)).value());
        labels.post();
    }
}

void TFBarcode::BtPrintClick()
{
    // The layout is loaded before the question because its grid gives the number of rows the user
    // can choose from.
    const report::Layout layout = labelLayout();
    const labels::Grid grid = labels::gridOf(layout);
    TFCetakConfirm confirm(grid.rows, labels::kColumns, this);
    confirm.showModal();
    // Turns the chosen row and column into the number of label places to leave blank, so a partly
    // used sheet can go back into the printer.
    const int emptyBefore = labels::emptyBefore(confirm.dbBaris->value(), confirm.dbKolom->value());

    db::MemTable QCetakBarcode;
    // An empty box converts to 0 and gives no labels. The validator allows six digits at most, so
    // 999999 is the largest count and fits an int.
    appendLabels(QCetakBarcode, dbJumlah->text().toInt());

    report::Data reportData;
    reportData.setPipeline(u"main"_s, QCetakBarcode);
    reportData.setPrintTime(ui::Clock::now());
    const report::Document document = labels::layOut(layout, reportData, emptyBefore);
    report::Output::backend().preview(document, windowTitle());
}

void TFBarcode::btnDesignBarcodeClick()
{
    db::MemTable sample;
    // The sample needs at least one label and no more than one row of the sheet: an empty box
    // gives 1, and 500 is cut to labels::kColumns.
    appendLabels(sample, std::clamp(dbJumlah->text().toInt(), 1, labels::kColumns));
    if (sample.isEmpty())
        appendSampleLabel(sample);
    report::Data reportData;
    reportData.setPipeline(u"main"_s, sample);
    reportData.setPrintTime(ui::Clock::now());
    // The editor receives the built-in layout and the path of the layout file separately, the same
    // file name that labelLayout() loads for printing.
    report::LayoutEditor editor(labels::builtInLayout(), reportData,
                                report::layoutFilePath(layoutFolder(), fieldName(labels::kLayoutName)), this);
    editor.setWindowTitle(u"Design Report - Barcode"_s);
    // Returns only when the editor is closed, so the local `sample` and `reportData` outlive its
    // use of them.
    ui::Dialogs::exec(editor);
}

void registerBarcodeForms()
{
    app::FormRegistry::addChild<TFBarcode>(QStringLiteral("TFBarcode"));
}

} // namespace output
