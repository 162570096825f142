/*
 * Holds the parts that the kit document forms share: building the grid and the layout, filling the
 * currency box, picking items and customers, reading the print mode, and checking the kit code and
 * the kit count. They are free functions that work on the widgets, the record and the lines passed
 * in and keep no state of their own. Failure is told by the return value: an empty optional or
 * false means that the caller should stop, and where the user needs a reason the function has
 * already shown it.
 */
#include "kits/KitForms.h"

#include "app/DocumentForm.h"
#include "app/Dmodul.h"
#include "app/SetupTable.h"
#include "kits/KitSaleStore.h"
#include "masterdata/ListBarang.h"
#include "masterdata/ListCustomer.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Values.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kits {

KitDocumentForm::KitDocumentForm(QWidget *parent, const QString &objectName, const QString &title)
    : app::DocumentForm(parent, objectName, title)
{
}

// The grid is a child widget, deleted later by QWidget's own destructor. Detaching it here keeps
// it from still pointing at its dataset by then. The pointer may be null if no grid was made.
KitDocumentForm::~KitDocumentForm()
{
    if (GridDetil)
        GridDetil->setDataset(nullptr);
}

db::Connection &branchConnection()
{
    return app::Dmodul->dbMydac;
}

void currencyList(ui::RecordBinder &binder, QComboBox *valas)
{
    // Clearing and filling a combo box changes its current index, as the first item added becomes
    // the current one. Without this wrapper such changes could be written to the record as if the
    // user had chosen.
    binder.withoutWriting([valas] {
        valas->clear();
        for (const app::SetupTable::Row &row : app::SetupTable(branchConnection()).groupRows(u"Valas"_s))
            valas->addItem(row.text, QVariant::fromValue(row.number));
        valas->setCurrentIndex(-1);
    });
    // Qt sends `activated` for a choice by the user, not for an index set in code, so loading a
    // document leaves its stored ExRate alone. The lambda holds the binder by reference, so the
    // binder must live as long as the box is in use.
    ui::onChanged(valas, &QComboBox::activated, [&binder, valas] {
        binder.record().field(u"ExRate"_s).setValue(QVariant::fromValue(valas->currentData().value<db::Currency>()));
    });
}

// The home currency is the first one whose rate is exactly 1; with rows at 15000 and 1 the second
// is returned. Without such a row the result is an empty string.
QString homeCurrency()
{
    for (const app::SetupTable::Row &row : app::SetupTable(branchConnection()).groupRows(u"Valas"_s))
        if (row.number == db::Currency::fromInteger(1))
            return row.text;
    return {};
}

// The grid refers to `lines` without owning it; the table must stay alive until the grid is
// detached, as ~KitDocumentForm does.
ui::DbGrid *linesGrid(QWidget *form, db::MemTable &lines, const db::Table &table)
{
    auto *grid = ui::make<ui::DbGrid>(form, u"GridDetil"_s);
    grid->limitTo(table);
    grid->setDataset(&lines);
    QObject::connect(grid, &ui::DbGrid::failed, form, [](const QString &message) { ui::Dialogs::warning(message); });
    return grid;
}

// The grid has the stretch, so it takes up the spare height. The layout is returned so that the
// caller can add rows below the grid.
QVBoxLayout *documentLayout(QWidget *form, QLabel *title, ui::FieldGrid &transaksi, ui::FieldGrid &customer,
                            ui::DbGrid *grid)
{
    auto *top = new QHBoxLayout;
    top->addWidget(ui::group(form, u"Transaksi"_s, transaksi.layout()));
    top->addWidget(ui::group(form, u"Customer"_s, customer.layout()));
    top->addStretch(1);
    auto *layout = new QVBoxLayout(form);
    layout->addWidget(title);
    layout->addLayout(top);
    layout->addWidget(grid, 1);
    return layout;
}

// Nothing is touched until an item is chosen: closing the list without one returns false with the
// lines as they were.
bool pickItemOnLine(QWidget *parent, db::MemTable &lines, ui::DbGrid *grid)
{
    masterdata::TFlistBarang list(parent);
    list.showModal();
    if (list.KodeBrg.isEmpty())
        return false;
    // A line still being edited is dealt with first, before a line is prepared for the picked
    // code. In the other order the code could land on the unfinished line.
    app::DocumentForm::postPendingLine(lines, u"KodeBrg"_s);
    app::DocumentForm::lineForPick(lines, u"KodeBrg"_s);
    lines.field(u"KodeBrg"_s).setValue(list.KodeBrg);
    lines.post();
    grid->setFocus();
    return true;
}

// Upper and lower case do not matter: "LIHAT" becomes "Lihat". With another or an empty text the
// button is disabled and labelled "Cetak"; the text is returned even so, so callers must compare
// it themselves.
QString readPrintMode(const QString &group, QPushButton *button)
{
    const QString mode = app::SetupTable(branchConnection()).text(group, u"ModeCetak"_s);
    const QString proper = mode.left(1).toUpper() + mode.mid(1).toLower();
    button->setEnabled(proper == u"Cetak" || proper == u"Lihat");
    button->setText(proper == u"Lihat" ? u"F8 - &Lihat"_s : u"F8 - &Cetak"_s);
    return proper;
}

// The label names what the switch will do next, not the present state: while the discount can be
// edited it reads "Off".
void showDiscountSwitch(QLabel *label, bool editable)
{
    label->setText(editable ? u"- Set Diskon Off"_s : u"- Set Diskon On"_s);
    label->setStyleSheet(editable ? u"color: red"_s : u"color: blue"_s);
}

void refuseKitCount(QLineEdit *entry, ui::KeyBindings &keys, const QString &kodeRakitan)
{
    ui::Dialogs::warning(u"Jumlah Rakitan "_s + kodeRakitan + u" Tidak Valid ..!"_s);
    entry->setFocus();
    keys.stayOnField();
}

// Typed text reaches the record through commitAll, so that must come before the value is read. An
// empty count gives 0 and is accepted; -2 is refused with a warning. A failed commit returns empty
// too, without a message from here.
std::optional<int> enteredKitCount(ui::RecordBinder &binder, QLineEdit *entry, ui::KeyBindings &keys,
                                   const QString &kodeRakitan)
{
    if (!binder.commitAll())
        return std::nullopt;
    const QVariant held = binder.record().currentValue(binder.record().fieldIndex(u"JmlRakitan"_s));
    const int count = held.isNull() ? 0 : int(db::values::toInteger(held));
    if (count < 0) {
        refuseKitCount(entry, keys, kodeRakitan);
        return std::nullopt;
    }
    return count;
}

// Spares the work of enter() when the count has not changed. With 3 applied, "3" returns true at
// once, while "4" or text that is not a whole number goes to enter(), whose answer is returned. An
// empty box counts as 0.
bool kitCountTaken(const QLineEdit *entry, int applied, const std::function<bool()> &enter)
{
    const std::optional<QVariant> typed = ui::parseEntry(entry->text(), ui::Format::Whole);
    if (typed && (typed->isNull() ? 0 : db::values::toInteger(*typed)) == applied)
        return true;
    return enter();
}

// An empty code returns nothing, silently, as there is nothing to look up. A code without recipe
// lines gets the warning and the focus back, so a returned recipe has at least one line.
std::optional<std::vector<RecipeLine>> recipeOf(QLineEdit *entry, QString &nama)
{
    const QString kode = entry->text().trimmed();
    if (kode.isEmpty())
        return std::nullopt;
    std::vector<RecipeLine> recipe = readRecipe(branchConnection(), kode, nama);
    if (recipe.empty()) {
        ui::Dialogs::warning(u"Kode Rakitan "_s + kode + u" Tidak Ada ..!"_s);
        entry->setFocus();
        return std::nullopt;
    }
    return recipe;
}

// The row carries the code as it was passed in, not as tm_customer spells it.
std::optional<CustomerRow> readCustomer(const QString &code)
{
    db::Query q(branchConnection(), u"select NamaCust, Alamat, Kota from tm_customer where KodeCust=:kode"_s);
    q.bind(u"kode"_s, code);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return CustomerRow{code, q.field(u"NamaCust"_s).asString(), q.field(u"Alamat"_s).asString(),
                       q.field(u"Kota"_s).asString()};
}

std::optional<CustomerRow> pickCustomer(QWidget *parent)
{
    masterdata::TFlistCustomer list(parent);
    // Must be set before showModal, which returns only after the list has been closed.
    list.AktifSaja = true;
    list.showModal();
    if (list.KodeCust.isEmpty())
        return std::nullopt;
    return CustomerRow{list.KodeCust, list.NamaCust, list.Alamat, list.Kota};
}

} // namespace kits
