#pragma once

// What the kit document forms (the kit sale, the kit sales order, the kit
// return) do alike with their entries and their lines grid.

#include "app/DocumentForm.h"
#include "kits/KitSale.h"
#include "platform/db/Currency.h"
#include "platform/db/GridRows.h"
#include "platform/db/MemTable.h"
#include "platform/db/Table.h"
#include "platform/db/Values.h"
#include "platform/ui/RecordBinder.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace db {
class Connection;
}
namespace ui {
class DbGrid;
class FieldGrid;
class KeyBindings;
}

namespace kits {

// The branch connection of the data module.
db::Connection &branchConnection();

// A kit document form: the header's working record with its entries bound
// to it, and the lines' working table shown by the grid "GridDetil" with its
// "Hapus" pop-up. The form builds the grid and the pop-up.
class KitDocumentForm : public app::DocumentForm {
public:
    ~KitDocumentForm() override;

    ui::DbGrid *GridDetil = nullptr;
    QMenu *PopupMenu1 = nullptr;
    db::MemTable dmdDetil;
    db::MemTable dmdMaster; // the header's working record

protected:
    // A form that opens maximized, named `objectName`, titled `title`.
    KitDocumentForm(QWidget *parent, const QString &objectName, const QString &title);

    ui::RecordBinder m_binder{dmdMaster, this};
};

// The grid's lines: the document's `lines` as `table` describes them, each
// with its Total. The grid's view lays them out once, when they are all in.
template <class Line>
void fillLines(db::MemTable &grid, const db::RecordTable<Line> &table, const std::vector<Line> &lines)
{
    const auto quiet = grid.quietObservers();
    db::fillRows(table, lines, grid,
                 [&grid](const Line &l) { grid.field(QStringLiteral("Total")).setValue(l.total()); });
}

// The entries of a kit document's header bound to its working record: the
// document's date (`dateField`), the customer's code and the remark.
template <class Header>
const db::Mapping<Header> &dateCustomerRemark(const QString &dateField, QDate Header::*date)
{
    static const db::Mapping<Header> entries({
        {dateField, date},
        {QStringLiteral("KodeCust"), &Header::KodeCust},
        {QStringLiteral("Keterangan"), &Header::Keterangan},
    });
    return entries;
}

// The header's working record shows `header` through `entries` (the bound
// header entries show it at once; an entry whose field holds its value
// already is left as it is); a record not being edited is made the one
// record it holds first.
template <class Header>
void showHeaderEntries(db::MemTable &record, const db::Mapping<Header> &entries, const Header &header)
{
    if (record.state() != db::Dataset::State::Insert && record.state() != db::Dataset::State::Edit) {
        record.clear();
        record.append();
    }
    entries.writeChanged(header, record);
}

// What the header entries hold into `header`: an entry still being typed in
// is written to the record first.
template <class Header>
void readHeaderEntries(ui::RecordBinder &binder, const db::Mapping<Header> &entries, Header &header)
{
    binder.commitAll();
    entries.read(binder.record(), header);
}

// The header's working record gets a field for each member of `shown` that
// is no column of its table (a name looked up, a figure of the lines), so
// that an entry or a label can be bound to it.
template <class Header>
void addShownFields(db::MemTable &record, const db::Mapping<Header> &shown)
{
    for (const db::MappedColumn<Header> &m : shown.mapped())
        if (record.fieldIndex(m.column.name) < 0)
            record.addField(m.column.name, m.heldType());
}

// The customer's code with the name, address and city shown beside it.
template <class Header>
const db::Mapping<Header> &customerEntries()
{
    static const db::Mapping<Header> entries({
        {QStringLiteral("KodeCust"), &Header::KodeCust},
        {QStringLiteral("NamaCust"), &Header::NamaCust},
        {QStringLiteral("Alamat"), &Header::Alamat},
        {QStringLiteral("Kota"), &Header::Kota},
    });
    return entries;
}

// The figures of the lines a kit document shows below them.
template <class Header>
const db::Mapping<Header> &lineFigures()
{
    static const db::Mapping<Header> figures({
        {QStringLiteral("SubTotal"), &Header::SubTotal},
        {QStringLiteral("PPNRps"), &Header::PPNRps},
        {QStringLiteral("Nilai"), &Header::Nilai},
        {QStringLiteral("Sisa"), &Header::Sisa},
    });
    return figures;
}

// The kit count as its entry shows it.
template <class Header>
const db::Mapping<Header> &kitCount()
{
    static const db::Mapping<Header> count({{QStringLiteral("JmlRakitan"), &Header::JmlRakitan}});
    return count;
}

// The exchange rate's entry: a rate left empty is 1.
template <class Header>
db::MappedColumn<Header> rateEntry()
{
    db::MappedColumn<Header> rate(QStringLiteral("ExRate"), &Header::ExRate);
    rate.set = [](Header &h, const QVariant &v) {
        h.ExRate = v.isNull() ? db::Currency::fromInteger(1) : db::values::toCurrency(v);
    };
    return rate;
}

// The lines grid "GridDetil" of a kit document over `lines`: its cells hold
// what `table`'s columns hold, and a cell that refuses what was typed says why.
ui::DbGrid *linesGrid(QWidget *form, db::MemTable &lines, const db::Table &table);
// A kit document's window: its title over the "Transaksi" and "Customer"
// groups side by side, the lines grid below them taking the room; the form
// adds its footer and buttons to the layout returned.
QVBoxLayout *documentLayout(QWidget *form, QLabel *title, ui::FieldGrid &transaksi, ui::FieldGrid &customer,
                            ui::DbGrid *grid);

// An item from the item list on the current line (or a new one), its code
// posted so that the line fills from the item; false when none was chosen.
bool pickItemOnLine(QWidget *parent, db::MemTable &lines, ui::DbGrid *grid);

// The print mode of `group` ("ModeCetak") in proper case; the print button
// is enabled for "Cetak" and "Lihat" and captioned by it.
QString readPrintMode(const QString &group, QPushButton *button);

// The discount column's switch: "- Set Diskon Off" in red while the column
// is editable, "- Set Diskon On" in blue while it is not.
void showDiscountSwitch(QLabel *label, bool editable);

// Refuses what `entry` holds as the kit count (no count, or a negative one)
// with the warning naming the kit; the focus stays in the entry.
void refuseKitCount(QLineEdit *entry, ui::KeyBindings &keys, const QString &kodeRakitan);

// The kit count its entry, bound to `JmlRakitan`, holds (empty: 0): a text
// that is no count is refused by the entry itself (refuseKitCount as its
// refusal), a negative count here.
std::optional<int> enteredKitCount(ui::RecordBinder &binder, QLineEdit *entry, ui::KeyBindings &keys,
                                   const QString &kodeRakitan);

// Leaving the kit count's entry, or saving with it: a count it holds other
// than `applied` (typed and not entered, or what is no count) goes through
// `enter` as on Enter. True when the count applied is the one it holds,
// false when `enter` refused it.
bool kitCountTaken(const QLineEdit *entry, int applied, const std::function<bool()> &enter);

// The recipe of the kit code typed in `entry` with its name; a code with no
// recipe is refused with a warning, the focus back in the entry.
std::optional<std::vector<RecipeLine>> recipeOf(QLineEdit *entry, QString &nama);

// The currency drop-down ("Mata Uang"), bound by `binder`: the rows of
// settings group "Valas" by subgroup, each with its rate. Choosing one puts
// its rate into the record's "ExRate"; what the form sets itself leaves the
// rate.
void currencyList(ui::RecordBinder &binder, QComboBox *valas);
// The branch's own currency: the first row of settings group "Valas" whose
// rate is 1; empty when there is none.
QString homeCurrency();

struct CustomerRow {
    QString code, name, address, city;
};
// The customer of a code; none when there is no such customer.
std::optional<CustomerRow> readCustomer(const QString &code);
// An active customer from the customer list; none when none was chosen.
std::optional<CustomerRow> pickCustomer(QWidget *parent);

} // namespace kits
