/*
 * Builds the item code entry of a form and fills or empties the labels and unit box beside it;
 * picking, Enter and scanning all end in the caller's `load`, which is left to look the item up.
 */
#include "inventory/ItemCodeEntry.h"

#include "app/MainFields.h"
#include "inventory/SaldoAwal.h"
#include "masterdata/ListBarang.h"
#include "platform/db/Table.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace inventory {

ui::MaskEdit *itemCodeRow(QWidget *form, ui::FieldRows &rows, QLabel *name, const std::function<void()> &load)
{
    auto *code = ui::make<ui::MaskEdit>(form, u"dbKode"_s);
    const auto pick = [form, code, load] {
        masterdata::TFlistBarang list(form);
        list.showModal();
        // A list closed without a choice leaves KodeBrg empty; the code already typed then stays
        // and nothing is loaded.
        if (list.KodeBrg.isEmpty())
            return;
        code->setText(list.KodeBrg);
        load();
    };
    rows.entry(u"Kode Barang"_s, code,
               {.pick = {.open = pick, .button = u"btnPilihBarang"_s},
                .enter = load,
                .edited = [code, load] {
                    // In barcode mode the 13th character sets off the load without Enter; shorter
                    // codes wait for it.
                    if (app::isOnAnyCase(app::mainFields().ModeBarcode) && code->text().size() > 12)
                        load();
                },
                .beside = {name}});
    code->setUpperCaseInput(true);
    code->setMaxLength(SaldoAwal().size(u"KodeBrg"_s));
    return code;
}

void OpeningItemView::show(db::Dataset &record) const
{
    name->setText(record.field(u"NamaBrg"_s).asString());
    group->setText(record.field(u"KodeGol"_s).asString());
    warehouse->setText(record.field(u"KodeGd"_s).asString());
}

void OpeningItemView::showUnits(const ItemUnits &units, const QString &current) const
{
    // addItems appends, so without this the units of the item shown before would stay in the list.
    unit->clear();
    unit->addItems(units.choices());
    unit->setCurrentIndex(unit->findText(current));
}

void OpeningItemView::clear() const
{
    name->clear();
    group->clear();
    warehouse->clear();
    unit->clear();
}

} // namespace inventory
