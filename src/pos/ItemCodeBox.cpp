/*
 * Fills an item code box and its name label in two ways: from the item list, or by looking up the
 * typed code in tm_barang.
 */
#include "pos/ItemCodeBox.h"

#include "app/Dmodul.h"
#include "masterdata/ListBarang.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/KeyBindings.h"

#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace pos {

void pickItem(QWidget *parent, QLineEdit *code, QLabel *name)
{
    masterdata::TFlistBarang list(parent);
    list.showModal();
    // An empty code means that nothing was chosen; the box and the label then keep their contents.
    if (!list.KodeBrg.isEmpty()) {
        code->setText(list.KodeBrg);
        name->setText(list.NamaBrg);
    }
    code->setFocus(Qt::OtherFocusReason);
}

void showItemName(QLineEdit *code, QLabel *name)
{
    // Cleared first, so that an empty or unknown code leaves no earlier item's name standing.
    name->clear();
    if (code->text().trimmed().isEmpty())
        return;
    db::Query q(app::Dmodul->dbMydac, u"SELECT NamaBrg FROM tm_barang WHERE KodeBrg = :KodeBrg"_s);
    q.bind(u"KodeBrg"_s, code->text().trimmed());
    q.open();
    if (!q.isEmpty())
        name->setText(q.field(0).asString());
}

void bindItemCodeKeys(ui::KeyBindings &keys, QWidget *form, QLineEdit *code, QLabel *name)
{
    // The handlers hold the widgets as plain pointers and keys by reference, so all of them must
    // outlive the bindings.
    keys.bind(Qt::Key_F2, [form, code, name] { pickItem(form, code, name); });
    keys.bind(Qt::Key_Return, [&keys, code, name] { showItemName(code, name); keys.focusNext(); }, code);
}

} // namespace pos
