/*
 * Lets the user pick an item and delete a line on a stock form. Deletion follows editMode: without
 * it only the grid's current row is concerned, with it the caller's callback deletes and the
 * document is then loaded afresh.
 */
#include "inventory/StockFormSteps.h"

#include "inventory/StockLineFields.h"

#include "app/DocumentForm.h"
#include "masterdata/ListBarang.h"
#include "platform/db/Connection.h"
#include "platform/db/MemTable.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace inventory {

bool pickItem(masterdata::TFlistBarang &list, const QString &warehouse)
{
    if (!warehouse.isEmpty())
        list.FilterGudang = app::DocumentForm::connection().quote(warehouse);
    list.showModal();
    return !list.KodeBrg.isEmpty();
}

void removeStockLine(bool editMode, QLineEdit *number, db::MemTable &lines, const RemoveStockLine &remove,
                     const std::function<void()> &reload)
{
    if (!editMode) {
        // A row still being inserted can be removed too, even when the grid counts as empty.
        if (!lines.isEmpty() || lines.state() == db::Dataset::State::Insert)
            app::DocumentForm::removeLineAsked(lines, u"Yakin Hapus Input Detil Mutasi Gudang, No. Item : '"_s
                                                          + lines.field(kItemDet).asString() + u"'..?"_s);
        return;
    }
    const QString shown = number->text().trimmed();
    if (shown.isEmpty())
        return;
    const int item = lines.isEmpty() ? 0 : int(lines.field(kItemDet).asInteger());
    // An unsuccessful outcome ends here, so the grid is not reloaded.
    if (!app::DocumentForm::showOutcome(remove(shown, item, &app::DocumentForm::askOkCancel)))
        return;
    number->setFocus();
    reload();
}

} // namespace inventory
