/*
 * Edits one row of a master table at a time: a typed or picked code loads its row or starts an
 * empty one, and saving or deleting writes it and resets the code box. dmdData holds the row,
 * m_binder carries values between it and the entries, and m_table does the database work. A
 * derived form passes its texts to the constructor, adds its entries and then calls finish(). The
 * first resetCode waits for showEvent, because a virtual called from this constructor would not
 * reach the derived override.
 */
#include "assets/CodeMaster.h"

#include "assets/InventarisStore.h"

#include "app/Dmodul.h"
#include "platform/db/Error.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace assets {

// The table is kept by reference and must outlive the form. The texts are read from m_texts below,
// as the parameter has been moved from.
CodeMaster::CodeMaster(QWidget *parent, const db::Table &table, Texts texts)
    : ui::ModalForm(parent), m_table(table), m_texts(std::move(texts)), m_rows(this, m_binder)
{
    setObjectName(m_texts.objectName);
    setWindowTitle(m_texts.caption);
    m_table.defineFields(dmdData);
    m_rows.limitTo(m_table).into(m_grid);
    dbKode = m_rows.add<QLineEdit>(
        m_texts.codeCaption, u"dbKode"_s,
        {.length = m_table.size(m_table.keyNames().value(0)),
         .pick = {.open = [this] {
                      const QString code = pickCode();
                      // An empty code means nothing was picked, and the row on screen stays.
                      if (!code.isEmpty()) {
                          dbKode->setText(code);
                          loadCode();
                      }
                  },
                  .button = u"btnKode"_s},
         .edited = [this] { loadCode(); }});
    // Codes are kept in upper case.
    connect(dbKode, &QLineEdit::textEdited, this, [this](const QString &text) {
        // setText puts the cursor at the end, so its place is restored. It does not emit
        // textEdited, so this handler does not call itself.
        if (text != text.toUpper()) {
            const int at = dbKode->cursorPosition();
            dbKode->setText(text.toUpper());
            dbKode->setCursorPosition(at);
        }
    });
}

void CodeMaster::finish()
{
    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnHapus = ui::button(this, u"&Hapus"_s, u"btnHapus"_s, [this] { btnHapusClick(); });
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { close(); });
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_grid.layout());
    layout->addLayout(ui::buttonBar({btnSimpan, btnHapus, btnKeluar}));
    keys().bindButtons();
    dmdData.append();
}

void CodeMaster::showEvent(QShowEvent *event)
{
    ui::ModalForm::showEvent(event);
    // Spontaneous events come from the window system, such as restoring a minimised window; a
    // reset then would wipe a half-entered row.
    if (m_shown || event->spontaneous())
        return;
    m_shown = true;
    ui::runGuarded([this] { resetCode(); });
}

void CodeMaster::loadCode()
{
    const QString code = dbKode->text().trimmed().toUpper();
    dmdData.cancel();
    dmdData.clear();
    // The new row is started before the load is tried, so with a blank or refused code it simply
    // stays as the row to fill in.
    dmdData.append();
    if (!code.isEmpty() && !codeHasForbiddenCharacters(code))
        m_table.load(app::Dmodul->dbMydac, {code}, dmdData);
    m_binder.showAll();
    rowLoaded();
}

void CodeMaster::resetCode()
{
    dbKode->clear();
    loadCode();
    dbKode->setFocus();
}

void CodeMaster::btnSimpanClick()
{
    m_binder.commitAll();
    if (!ui::checkRequired(this))
        return;
    const QString code = dbKode->text().trimmed().toUpper();
    if (codeHasForbiddenCharacters(code)) {
        ui::Dialogs::warning(u"Kode "_s + code + u" tidak boleh memuat tanda kutip atau % ..!"_s);
        dbKode->setFocus();
        return;
    }
    const QString key = m_table.keyNames().value(0);
    // The key is stored trimmed and in upper case, the same form that exists() is asked for, so "
    // ab1 " and "AB1" are one row.
    dmdData.field(key).setValue(code);
    db::Connection &c = app::Dmodul->dbMydac;
    try {
        db::Transaction tx(c);
        if (m_table.exists(c, {code}))
            m_table.update(c, dmdData);
        else
            m_table.insert(c, dmdData);
        tx.commit();
    } catch (const db::Error &e) {
        // The entries stay for another try.
        ui::Dialogs::error(m_texts.saveFailed + u'\n' + e.message());
        return;
    }
    ui::Dialogs::information(u"Proses simpan berhasil"_s);
    resetCode();
}

// A database error is not caught here as it is when saving: it passes to the caller, resetCode is
// not reached and the entries stay.
void CodeMaster::btnHapusClick()
{
    const QString code = dbKode->text().trimmed().toUpper();
    if (code.isEmpty() || codeHasForbiddenCharacters(code))
        return;
    if (!ui::Dialogs::confirm(m_texts.deleteQuestion(code)))
        return;
    db::Connection &c = app::Dmodul->dbMydac;
    db::Transaction tx(c);
    m_table.remove(c, {code});
    tx.commit();
    resetCode();
}

} // namespace assets
