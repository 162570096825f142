#pragma once

// The administrator passwords of the approvals (group "PasswordAdmin" of the
// settings table, stored encrypted by the server under the approval key):
// one masked box per password, filled with the stored ones when the editor
// opens, written back by "F9 - &Simpan". Rows are only updated, never
// created; a password changes only when a new one is typed in its box, and
// a box emptied by hand is refused (a stored password that does not decrypt
// under the key shows empty and stays as it is). It works on app::Dmodul's branch connection and session.

#include "platform/ui/Form.h"

#include <QList>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace app {

class TFPasswordApproval : public ui::ModalForm {
    Q_OBJECT
public:
    explicit TFPasswordApproval(QWidget *parent = nullptr);

    // Fills the boxes from the stored passwords (done when it is created).
    void FormShow();
    // "F9 - &Simpan".
    void btnSimpanClick();

    // The rows the plafond box is read from and written to for a level:
    // "PlafonLimit" for "22", "PlafonLimitMO" for the others; level "01"
    // writes both, levels other than "22", "01" and "30" neither.
    static QString plafonRowRead(const QString &level);
    static QStringList plafonRowsWritten(const QString &level);

    QLabel *lblJudul;
    QLineEdit *edJualGrosir;
    QLineEdit *edPlafon;
    QLineEdit *edMasterPlafon;
    QLineEdit *edHapusSO;
    QLineEdit *edEditPenjualan;
    QLineEdit *edEditPembelian;
    QLineEdit *edMinGPM;
    QLineEdit *edJualDibawahHPP;
    QLineEdit *edReprint;
    QLineEdit *edJualTunai;
    QPushButton *btnSimpan;
    QPushButton *btnKeluar;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Box {
        QLineEdit *edit;
        QString row; // empty: the plafond rows of the level
        QString caption;
        QString loaded; // the text the box was filled with
    };
    QList<Box> m_boxes;
};

// Registers the approval forms the menu opens (File > Password Approval).
void registerApprovalForms();

} // namespace app
