/*
 * Opens a side's pick list from the button or a key and hands a made choice on to the form's
 * callback. make() must run before pick(), and the PartnerPick is kept by pointer, so it must
 * outlive the entry.
 */
#include "trade/PartnerEntry.h"

#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace trade {

void PartnerEntry::make(QWidget *form, const PartnerPick &pick, QLineEdit *codeEntry, QPushButton *&button,
                        QLabel *&nameLabel, std::function<void()> chosen)
{
    m_form = form;
    m_pick = &pick;
    m_chosen = std::move(chosen);
    code = codeEntry;
    button = ui::button(form, u"..."_s, pick.button, [this] { this->pick(); });
    name = nameLabel = ui::make<QLabel>(form, pick.nameLabel);
}

void PartnerEntry::pick()
{
    if (m_pick->into(m_form, code, name))
        m_chosen();
}

void bindPartnerKeys(ui::KeyBindings &keys, QLineEdit *code, std::function<void()> pick, std::function<void()> check)
{
    keys.bind(Qt::Key_F1, pick);
    keys.bind(Qt::Key_F2, pick);
    // A code of blanks counts as empty and moves on. `keys` is captured by reference and must
    // outlive the handler.
    keys.onEnter(code, [&keys, code, check = std::move(check)] {
        if (!code->text().trimmed().isEmpty())
            check();
        else
            keys.focusNext();
    });
}

} // namespace trade
