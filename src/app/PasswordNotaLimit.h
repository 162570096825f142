#pragma once

// The dialog that asks one administrator password of group "PasswordAdmin"
// (decisions of the approval inbox, deleting sales orders and branch
// transfers). The caller picks the mode, shows it modally and reads
// Hasil() ("Y" when the password matched) and Keterangan():
//
//   app::TFPasswordNotaLimit dialog;
//   dialog.setMode(app::TFPasswordNotaLimit::Mode::Plafon, request.level);
//   dialog.showModal();
//   if (dialog.Hasil() == u"Y") ...
//
// It reads the branch connection, the approval key and the user's level of
// app::Dmodul.

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace app {

class TFPasswordNotaLimit : public ui::ModalForm {
    Q_OBJECT
public:
    enum class Mode { JatuhTempo, Plafon, HapusSO, EditPembelian, EditPenjualan, Reprint, JualTunai, MinGPM, JualDibawahHPP };

    explicit TFPasswordNotaLimit(QWidget *parent = nullptr);

    // `levelApproval`: the request's level, for the plafond mode.
    void setMode(Mode mode, const QString &levelApproval = {});
    Mode mode() const { return m_mode; }
    // The "PasswordAdmin" subgroup the mode reads.
    QString passwordRow() const;
    // The plafond rule: a request for a level other than "22" on an ordinary
    // branch database asks "PlafonLimitMO"; otherwise the logged-in level
    // decides.
    static QString plafonRow(const QString &levelApproval, const QString &database, const QString &userLevel);

    QString Hasil() const { return m_hasil; }
    QString Keterangan() const;

    // "&Buka Nota".
    void btnBukaClick();

    QLabel *Label1;
    QLineEdit *edPassword;
    QLineEdit *edKeterangan;
    QLabel *lblKeterangan;
    QPushButton *btnBuka;
    QPushButton *btnBatal;

protected:
    void showEvent(QShowEvent *event) override;

private:
    Mode m_mode = Mode::JatuhTempo;
    QString m_levelApproval;
    QString m_hasil;
    int m_tries = 0;
};

// The supervisor password of a window that asks it once for its life (the
// deletes of a report): the dialog with its remark hidden, until one
// success; every later ask() answers true without a dialog.
class PasswordOnce {
public:
    explicit PasswordOnce(TFPasswordNotaLimit::Mode mode = TFPasswordNotaLimit::Mode::JatuhTempo) : m_mode(mode) {}
    bool ask(QWidget *owner);
    bool granted() const { return m_granted; }

private:
    TFPasswordNotaLimit::Mode m_mode;
    bool m_granted = false;
};

} // namespace app
