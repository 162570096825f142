/*
 * Builds a dialog with one masked box per approval password and writes the changed ones back to
 * the settings table. The constructor registers each box in m_boxes with its row name, then
 * FormShow fills the boxes and keeps the filled text in loaded. Saving compares each box with
 * loaded, so that field decides both what is refused and what is written. A box without a row name
 * takes its rows from the user's HakAkses, through plafonRowRead and plafonRowsWritten. Loading
 * and saving do nothing while Dmodul is null.
 */
#include "app/PasswordApproval.h"

#include "app/Dmodul.h"
#include "app/FormRegistry.h"
#include "app/SetupTable.h"
#include "app/Utama.h"
#include "platform/db/Error.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace app {

namespace {

const QString kGroup = u"PasswordAdmin"_s;

} // namespace

TFPasswordApproval::TFPasswordApproval(QWidget *parent) : ui::ModalForm(parent)
{
    setObjectName(u"FPasswordApproval"_s);
    setWindowTitle(u"Password Approval"_s);
    lblJudul = ui::heading(this, u"lblJudul"_s, u"Password Approval"_s);

    // Editing sales and purchases is the "admin" account's alone.
    const bool admin = Dmodul && Dmodul->UserId.toLower() == u"admin";
    ui::FieldRows rows(this);
    ui::FieldGrid grid;
    rows.into(grid);
    // Creates one box, sets the member passed by reference and adds the entry to m_boxes. An empty
    // row marks the plafond box, whose rows depend on the level; loaded stays empty until FormShow
    // runs.
    auto box = [&](QLineEdit *&edit, const QString &name, const QString &caption, const QString &row,
                   bool shown = true) {
        edit = rows.add<QLineEdit>(caption, name, {.width = 20});
        edit->setEchoMode(QLineEdit::Password);
        // The caption is a widget of its own, so it has to be hidden together with its edit.
        rows.caption(edit)->setVisible(shown);
        edit->setVisible(shown);
        m_boxes.append({edit, row, caption, {}});
    };
    box(edJualGrosir, u"edJualGrosir"_s, u"Password Piutang > Max JT"_s, u"JualGrosir"_s);
    box(edPlafon, u"edPlafon"_s, u"Password Limit Plafon"_s, {});
    box(edMasterPlafon, u"edMasterPlafon"_s, u"Password Master Plafon"_s, u"MasterPlafonLimit"_s);
    box(edHapusSO, u"edHapusSO"_s, u"Password Hapus SO"_s, u"HapusSO"_s);
    box(edEditPenjualan, u"edEditPenjualan"_s, u"Password Edit Penjualan"_s, u"EditPenjualan"_s, admin);
    box(edEditPembelian, u"edEditPembelian"_s, u"Password Edit Pembelian"_s, u"EditPembelian"_s, admin);
    box(edMinGPM, u"edMinGPM"_s, u"Password Harga Minim"_s, u"MinGPM"_s);
    box(edJualDibawahHPP, u"edJualDibawahHPP"_s, u"Password Jual di bawah HPP"_s, u"JualDibawahHPP"_s);
    box(edReprint, u"edReprint"_s, u"Password Cetak / Reprint"_s, u"Reprint"_s);
    box(edJualTunai, u"edJualTunai"_s, u"Password Jual Tunai"_s, u"JualTunai"_s);
    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { reject(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblJudul);
    layout->addLayout(grid.layout());
    layout->addLayout(ui::buttonBar({btnSimpan, btnKeluar}));
    keys().bindButtons();
    // Must come after the box calls: FormShow walks m_boxes and would fill nothing while the list
    // is empty.
    FormShow();
}

QString TFPasswordApproval::plafonRowRead(const QString &level)
{
    return level == u"22" ? u"PlafonLimit"_s : u"PlafonLimitMO"_s;
}

// Level "01" reads PlafonLimitMO but writes both rows, so a new password typed at that level makes
// the two rows equal.
QStringList TFPasswordApproval::plafonRowsWritten(const QString &level)
{
    QStringList rows;
    if (level == u"22" || level == u"01")
        rows << u"PlafonLimit"_s;
    if (level == u"30" || level == u"01")
        rows << u"PlafonLimitMO"_s;
    return rows;
}

void TFPasswordApproval::FormShow()
{
    if (!Dmodul)
        return;
    const QHash<QString, QString> stored =
        SetupTable(Dmodul->dbMydac).decryptedTexts(kGroup, Dmodul->secrets().ApprovalPasswordKey);
    for (Box &b : m_boxes) {
        // A row absent from the hash gives a null string, which Qt compares as equal to an empty
        // one, so an untouched box still counts as unchanged.
        b.loaded = stored.value(b.row.isEmpty() ? plafonRowRead(Dmodul->HakAkses) : b.row);
        b.edit->setText(b.loaded);
    }
}

void TFPasswordApproval::showEvent(QShowEvent *event)
{
    // Centred on the main window.
    QWidget *over = parentWidget();
    // Matters only without a parent: the first TFUtama among the top-level windows is taken, and
    // with none the dialog is not moved.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!over && qobject_cast<TFUtama *>(w))
            over = w;
    if (over)
        move(over->frameGeometry().center() - rect().center());
    ui::ModalForm::showEvent(event);
}

void TFPasswordApproval::btnSimpanClick()
{
    if (!Dmodul)
        return;
    // No empty password is stored: a box emptied by hand is refused.
    for (const Box &b : std::as_const(m_boxes))
        if (b.edit->text().isEmpty() && b.edit->text() != b.loaded) {
            ui::Dialogs::warning(b.caption + u" belum diisi ..!"_s);
            b.edit->setFocus();
            return;
        }
    // Every box has passed the empty check by here, so one refused box keeps the others from being
    // written too.
    const SetupTable setup(Dmodul->dbMydac);
    const QString key = Dmodul->secrets().ApprovalPasswordKey;
    try {
        // One transaction covers all changed boxes. If a write throws db::Error, commit is not
        // reached and loaded keeps its old values, so the next click tries the same boxes again.
        db::Transaction tx(Dmodul->dbMydac);
        // Only a typed password is written: an untouched box (a hidden one,
        // or one whose stored password does not decrypt) leaves its rows as
        // they are.
        for (const Box &b : std::as_const(m_boxes)) {
            // With loaded "abc", a box showing "abc" is skipped and one showing "abd" is written.
            if (b.edit->text() == b.loaded)
                continue;
            const QStringList rows = b.row.isEmpty() ? plafonRowsWritten(Dmodul->HakAkses) : QStringList{b.row};
            for (const QString &row : rows)
                setup.putEncrypted(kGroup, row, b.edit->text(), key);
        }
        tx.commit();
    } catch (const db::Error &e) {
        ui::Dialogs::error(u"Proses simpan gagal!\n"_s + e.message());
        return;
    }
    // Done only after the commit: the saved text becomes the new base for comparison, and a second
    // click writes nothing unless a box is edited again.
    for (Box &b : m_boxes)
        b.loaded = b.edit->text();
    ui::Dialogs::information(u"Password berhasil diset"_s);
}

void registerApprovalForms()
{
    FormRegistry::addModal<TFPasswordApproval>(u"TFPasswordApproval"_s);
}

} // namespace app
