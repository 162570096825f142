/*
 * Routes a field change in a document's lines to the first handler listed for that field.
 */
#include "app/LineTyping.h"

#include "app/DocumentForm.h"
#include "platform/db/MemTable.h"

#include <vector>

namespace app {

void onLineTyped(const DocumentForm &form, db::MemTable &lines, LineTypedHandlers handlers)
{
    // The vector copy is needed because an initializer_list does not own its elements beyond the
    // call; `form` is captured by reference and must outlive the callback.
    lines.onFieldChange = [&form, handlers = std::vector(handlers)](db::MemTable &t, int field) {
        if (form.isFilling() || form.isLoading())
            return;
        for (const auto &[name, handler] : handlers)
            if (t.fieldName(field) == name) {
                handler();
                return;
            }
    };
}

void enterPicked(db::MemTable &lines, const QString &codeField, const QString &code)
{
    DocumentForm::lineForPick(lines, codeField);
    lines.field(codeField).setValue(code);
    lines.post();
}

} // namespace app
