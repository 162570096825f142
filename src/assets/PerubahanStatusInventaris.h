#pragma once

// `TfPerubahanStatusInventaris` ("Perubahan Status Inventaris"): where a
// received piece is and who holds it, rewritten on its first receipt line
// (the database keeps the history); with both giver and receiver filled
// the save offers the loan receipt.

#include "platform/ui/Form.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace assets {

class TfPerubahanStatusInventaris : public ui::ModalForm {
    Q_OBJECT
public:
    explicit TfPerubahanStatusInventaris(QWidget *parent = nullptr);

    void btnSimpanClick();
    void btnCetakClick();
    void dbKodeCustomDlg();
    // The piece chosen (as the list gives it).
    void choosePiece(const QString &tipeId, const QString &kodeBrg, const QString &idValue);

    QLineEdit *dbIDInventaris, *dbMengetahui;
    QLabel *lblKodeBrg;
    QComboBox *dbLokasi, *dbPosisi, *dbPemberi, *dbPenerima;
    QPushButton *btnSimpan, *btnCetak, *btnKeluar;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void newData();
    void updatePrintButton();

    QString m_tipeId, m_kodeBrg, m_id;
    bool m_shown = false;
};

} // namespace assets
