/*
 * Asks for one approval password and reports the outcome through the dialog result and m_hasil,
 * which becomes "Y" only after a match. setMode picks the texts and, through textOf, the settings
 * row; passwordRow turns an empty row name into one of the two plafond rows. Each click on the
 * open button that gets past the remark check reads the stored password anew, and three wrong
 * entries close the dialog. PasswordOnce wraps the dialog and remembers a granted answer, so later
 * calls do not ask again.
 */
#include "app/PasswordNotaLimit.h"

#include "app/Dmodul.h"
#include "app/SetupTable.h"
#include "platform/db/Query.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// note tells whether the remark box is shown; while it is visible it must be filled before the
// password is checked.
struct ModeText {
    QString caption;
    QString label;
    bool note;
    QString row; // empty: the plafond rule
};

// A value that matches no case gives empty texts and an empty row, which passwordRow treats like
// Plafon.
ModeText textOf(TFPasswordNotaLimit::Mode mode)
{
    using M = TFPasswordNotaLimit::Mode;
    switch (mode) {
    case M::JatuhTempo: return {u"Password Buka Jatuh Tempo"_s, u"Password Buka Jatuh Tempo"_s, true, u"JualGrosir"_s};
    case M::Plafon: return {u"Password Buka Limit Plafon"_s, u"Password Buka Limit Plafon"_s, true, {}};
    case M::HapusSO: return {u"Password Hapus SO"_s, u"Password Hapus SO"_s, false, u"HapusSO"_s};
    case M::EditPembelian:
        return {u"Password Buka Edit Pembelian"_s, u"Password Buka Edit Pembelian"_s, false, u"EditPembelian"_s};
    case M::EditPenjualan:
        return {u"Password Buka Edit Penjualan"_s, u"Password Buka Edit Penjualan"_s, false, u"EditPenjualan"_s};
    case M::Reprint: return {u"Password Reprint/CetakNota"_s, u"Password Approval Reprint"_s, false, u"Reprint"_s};
    case M::JualTunai: return {u"Password Jual Tunai"_s, u"Password Approval Jual Tunai"_s, false, u"JualTunai"_s};
    case M::MinGPM: return {u"Password Buka Harga Minim"_s, u"Password Approval Harga Minim"_s, false, u"MinGPM"_s};
    case M::JualDibawahHPP:
        return {u"Password Jual < HPP"_s, u"Password Approval Harga < HPP"_s, false, u"JualDibawahHPP"_s};
    }
    return {};
}

} // namespace

TFPasswordNotaLimit::TFPasswordNotaLimit(QWidget *parent) : ui::ModalForm(parent)
{
    setObjectName(u"FPasswordNotaLimit"_s);
    setWindowFlag(Qt::FramelessWindowHint);
    ui::FieldRows rows(this);
    ui::FieldGrid fields;
    rows.into(fields);
    edPassword = rows.add<QLineEdit>(u"Password"_s, u"edPassword"_s);
    edPassword->setEchoMode(QLineEdit::Password);
    Label1 = rows.caption(edPassword);
    Label1->setObjectName(u"Label1"_s);
    edKeterangan = rows.add<QLineEdit>(u"Keterangan"_s, u"edKeterangan"_s);
    lblKeterangan = rows.caption(edKeterangan);
    lblKeterangan->setObjectName(u"lblKeterangan"_s);
    btnBuka = ui::button(this, u"&Buka Nota"_s, u"btnBuka"_s, [this] { btnBukaClick(); });
    btnBatal = ui::button(this, u"&Batal"_s, u"btnBatal"_s, [this] { reject(); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields.layout());
    layout->addLayout(ui::buttonBar({btnBuka, btnBatal}));
    keys().bind(Qt::Key_Escape, [this] { reject(); });
    // Has to follow the creation of the labels and edits, since setMode writes to them.
    setMode(Mode::JatuhTempo);
}

// levelApproval has an effect only when the mode's row is empty, as for Plafon; the other cases
// name their row outright.
void TFPasswordNotaLimit::setMode(Mode mode, const QString &levelApproval)
{
    m_mode = mode;
    m_levelApproval = levelApproval;
    const ModeText text = textOf(mode);
    setWindowTitle(text.caption);
    Label1->setText(text.label);
    lblKeterangan->setVisible(text.note);
    edKeterangan->setVisible(text.note);
}

// An approval level other than "22" selects PlafonLimitMO, except on the database named here,
// where only the user's level counts. For example, levelApproval "30" with userLevel "22" gives
// PlafonLimitMO elsewhere but PlafonLimit on that database. An approval level of "22" does not
// give PlafonLimit by itself: with userLevel "30" the result is still PlafonLimitMO.
QString TFPasswordNotaLimit::plafonRow(const QString &levelApproval, const QString &database, const QString &userLevel)
{
    if (!levelApproval.isEmpty() && levelApproval != u"22" && database != u"dbq7v_quandi")
        return u"PlafonLimitMO"_s;
    return userLevel == u"22" ? u"PlafonLimit"_s : u"PlafonLimitMO"_s;
}

QString TFPasswordNotaLimit::passwordRow() const
{
    const ModeText text = textOf(m_mode);
    if (!text.row.isEmpty())
        return text.row;
    // Trimmed so that a level of blanks counts as none and leaves the choice to the user's own
    // level.
    return plafonRow(m_levelApproval.trimmed(), Dmodul->dbMydac.params().database, Dmodul->HakAkses);
}

QString TFPasswordNotaLimit::Keterangan() const
{
    return edKeterangan->text();
}

void TFPasswordNotaLimit::showEvent(QShowEvent *event)
{
    // Each showing starts with a fresh count and no result, so a "Y" from an earlier showing
    // cannot be read after a cancel.
    m_tries = 0;
    m_hasil.clear();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    ui::ModalForm::showEvent(event);
    edPassword->setFocus();
}

void TFPasswordNotaLimit::btnBukaClick()
{
    // Testing visibility rather than the mode lets PasswordOnce drop the remark simply by hiding
    // its box.
    if (edKeterangan->isVisible() && edKeterangan->text().isEmpty()) {
        ui::Dialogs::warning(u"Keterangan mohon diisi ..!"_s);
        edKeterangan->setFocus();
        return;
    }
    // A stored value that does not decrypt under the key reads as NULL and
    // matches no password.
    const SetupTable::Decrypted stored = SetupTable(Dmodul->dbMydac)
                                             .decryptedText(u"PasswordAdmin"_s, passwordRow(),
                                                            Dmodul->secrets().ApprovalPasswordKey);
    if (m_tries >= 3) {
        ui::Dialogs::warning(u"Anda Sudah Mencoba 3 Kali ..!"_s);
        reject();
        return;
    }
    if (!stored.rowFound)
        return;
    // The null test comes first because the right-hand side dereferences stored.text.
    if (!stored.text || *stored.text != edPassword->text()) {
        ui::Dialogs::warning(u"Password salah ..!"_s);
        // The first and second wrong entries leave the dialog open; the third raises m_tries to 3
        // and rejects, so m_hasil stays empty.
        if (++m_tries >= 3) {
            ui::Dialogs::warning(u"Anda Sudah Mencoba 3 Kali ..!"_s);
            reject();
        }
        return;
    }
    m_hasil = u"Y"_s;
    accept();
}

// A grant lasts as long as m_granted stays set in this object. A refusal or cancel is not
// remembered: the next call opens a new dialog with its own count of tries.
bool PasswordOnce::ask(QWidget *owner)
{
    if (m_granted)
        return true;
    TFPasswordNotaLimit dialog(owner);
    dialog.setMode(m_mode);
    // Has to follow setMode, which makes the remark box visible again for the modes with a note.
    dialog.edKeterangan->setVisible(false);
    dialog.lblKeterangan->setVisible(false);
    dialog.showModal();
    m_granted = dialog.Hasil() == u"Y";
    return m_granted;
}

} // namespace app
