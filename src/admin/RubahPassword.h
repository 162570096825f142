#pragma once

// `TFRubahPassword`, "Rubah Password": the logged-in user changes his own
// password (and the name stored with it).

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace admin {

class TFRubahPassword : public ui::MdiForm {
    Q_OBJECT
public:
    explicit TFRubahPassword(QWidget *parent = nullptr);
    ~TFRubahPassword() override;

    void FormShow() override;
    void BtnSimpanClick();
    void btnKeluarClick();

    QLineEdit *dbUserName;
    QLineEdit *dbUserId;
    QLineEdit *dbPassLama;
    QLineEdit *dbPassBaru;
    QLineEdit *dbPassBaru2;
    QPushButton *BtnSimpan;
    QPushButton *btnKeluar;
};

} // namespace admin
