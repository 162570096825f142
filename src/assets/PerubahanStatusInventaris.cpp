/*
 * Lets the user pick one piece, edit its five status values and write them back, with a printed
 * loan receipt on request. The piece is known by m_tipeId, m_kodeBrg and m_id, which choosePiece
 * sets together and newData clears together. An empty m_id means that no piece is chosen, and both
 * save and print then do nothing. A completed save ends in newData, which empties the form and
 * reloads the drop-downs.
 */
#include "assets/PerubahanStatusInventaris.h"

#include "assets/AssetLists.h"
#include "assets/AssetPrints.h"
#include "assets/InventarisStore.h"

#include "app/Dmodul.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace assets {

namespace {

db::Connection &connection()
{
    return app::Dmodul->dbMydac;
}

// A blank row, then the distinct trimmed non-blank values of a line column.
void fillValues(QComboBox *combo, const QString &column)
{
    // The same trimmed expression selects and filters, so " Gudang" and "Gudang" become one entry.
    // A NULL column fails the comparison and is left out too.
    const QString c = u"TRIM(d."_s + db::quoteIdentifier(column) + u')';
    db::Query q(connection(), u"SELECT DISTINCT "_s + c + u" AS v FROM tr_inventaris_d d WHERE "_s + c
                                  + u" <> '' ORDER BY v"_s);
    q.open();
    combo->clear();
    combo->addItem(QString());
    for (q.first(); !q.eof(); q.next())
        combo->addItem(q.field(u"v"_s).asString());
    combo->setCurrentIndex(0);
}

} // namespace

TfPerubahanStatusInventaris::TfPerubahanStatusInventaris(QWidget *parent) : ui::ModalForm(parent)
{
    setObjectName(u"fPerubahanStatusInventaris"_s);
    setWindowTitle(u"Perubahan Status Inventaris"_s);
    ui::FieldGrid grid;
    ui::FieldRows rows(this);
    rows.into(grid);
    lblKodeBrg = ui::make<QLabel>(this, u"lblKodeBrg"_s);
    dbIDInventaris = rows.add<QLineEdit>(
        u"ID Inventaris"_s, u"dbIDInventaris"_s,
        {.length = 100, .pick = {.open = [this] { dbKodeCustomDlg(); }, .button = u"btnIDInventaris"_s},
         .beside = {lblKodeBrg}});
    // The text can come only from the picker, which keeps the number on the screen in step with
    // the stored key.
    dbIDInventaris->setReadOnly(true);
    const auto combo = [&](const QString &caption, const QString &name) {
        auto *c = rows.add<QComboBox>(caption, name, {.width = 30, .length = 100});
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        return c;
    };
    dbLokasi = combo(u"Lokasi"_s, u"dbLokasi"_s);
    dbPosisi = combo(u"Status / Posisi"_s, u"dbPosisi"_s);
    dbPemberi = combo(u"Pemberi"_s, u"dbPemberi"_s);
    dbPenerima = combo(u"Penerima"_s, u"dbPenerima"_s);
    dbMengetahui = rows.add<QLineEdit>(u"Mengetahui"_s, u"dbMengetahui"_s, {.width = 30, .length = 50});
    // Either name can complete or break the pair that printing needs, so both boxes recheck the
    // button, for typed text as well as for a chosen item.
    for (QComboBox *c : {dbPemberi, dbPenerima})
        ui::onChanged(c, &QComboBox::currentTextChanged, [this] { updatePrintButton(); });

    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnCetak = ui::button(this, u"F8 - &Cetak"_s, u"btnCetak"_s, [this] { btnCetakClick(); });
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { close(); });
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid.layout());
    layout->addLayout(ui::buttonBar({btnSimpan, btnCetak, btnKeluar}));
    keys().bindButtons();
    btnCetak->setEnabled(false);
}

// The first load waits for the first real show. Spontaneous events come from the window system,
// for example when a window is restored, and m_shown keeps a later show from wiping what was
// entered.
void TfPerubahanStatusInventaris::showEvent(QShowEvent *event)
{
    ui::ModalForm::showEvent(event);
    if (m_shown || event->spontaneous())
        return;
    m_shown = true;
    ui::runGuarded([this] { newData(); });
}

void TfPerubahanStatusInventaris::newData()
{
    fillValues(dbLokasi, u"Lokasi"_s);
    fillValues(dbPosisi, u"Posisi"_s);
    fillValues(dbPemberi, u"PenanggungJawab"_s);
    fillValues(dbPenerima, u"PemegangInventaris"_s);
    dbMengetahui->clear();
    dbIDInventaris->clear();
    lblKodeBrg->clear();
    m_tipeId.clear();
    m_kodeBrg.clear();
    m_id.clear();
    // Runs last, when both name boxes are back on their blank row, so the button ends up disabled.
    updatePrintButton();
}

// Names are trimmed as in the save, so a box holding only spaces counts as empty.
void TfPerubahanStatusInventaris::updatePrintButton()
{
    btnCetak->setEnabled(!dbPemberi->currentText().trimmed().isEmpty()
                         && !dbPenerima->currentText().trimmed().isEmpty());
}

void TfPerubahanStatusInventaris::dbKodeCustomDlg()
{
    TfListIDInventaris list(this);
    list.showModal();
    if (list.Pilih)
        choosePiece(list.TipeID, list.KodeBrg, list.IDInventaris);
}

void TfPerubahanStatusInventaris::choosePiece(const QString &tipeId, const QString &kodeBrg, const QString &idValue)
{
    // Read before anything is changed: when the piece has no receipt line, the form keeps its
    // previous piece, key and values together.
    const auto status = readPieceStatus(connection(), tipeId, kodeBrg, idValue);
    if (!status)
        return;
    m_tipeId = tipeId;
    m_kodeBrg = kodeBrg;
    m_id = idValue;
    dbIDInventaris->setText(idValue);
    lblKodeBrg->setText(kodeBrg);
    dbLokasi->setCurrentText(status->Lokasi);
    dbPosisi->setCurrentText(status->Posisi);
    dbPemberi->setCurrentText(status->PenanggungJawab);
    dbPenerima->setCurrentText(status->PemegangInventaris);
    dbMengetahui->setText(status->Mengetahui);
}

void TfPerubahanStatusInventaris::btnSimpanClick()
{
    if (m_id.isEmpty())
        return;
    // Filled by position, so the order must follow PieceStatus: location, position, giver,
    // receiver, acknowledger. All five are strings, and the compiler would not notice a swap.
    const PieceStatus status{dbLokasi->currentText().trimmed(), dbPosisi->currentText().trimmed(),
                             dbPemberi->currentText().trimmed(), dbPenerima->currentText().trimmed(),
                             dbMengetahui->text().trimmed()};
    // The question appears only when both names are filled. The answer is taken before the write
    // but used after it, because printLoan gets just the key and none of the values on the screen.
    const bool print = btnCetak->isEnabled() && ui::Dialogs::confirm(u"Cetak bukti peminjaman?"_s);
    writePieceStatus(connection(), m_tipeId, m_kodeBrg, m_id, status);
    if (print)
        btnCetakClick();
    // Must stay after the printing, since it clears the key that btnCetakClick uses. An exception
    // from the write skips both and leaves the entries on the form.
    newData();
}

void TfPerubahanStatusInventaris::btnCetakClick()
{
    if (!m_id.isEmpty())
        printLoan(connection(), m_tipeId, m_kodeBrg, m_id);
}

} // namespace assets
