#pragma once

// `TFPrintPersediaanAwal`, "Print Persediaan Awal": the opening rows of a
// range of item codes, valued at their base quantity times the base price.

#include "masterdata/PrintMaster.h"

class QPushButton;

namespace inventory {

// The print's statement: the opening rows from :awal to :akhir with
// `TotHarga` = SaldoAwal x Konv x HargaAvg, in the order of sort choice
// `sort` (0 code, 1 name, 2 group).
QString persediaanAwalSql(int sort);

class TFPrintPersediaanAwal : public masterdata::TFPrintMasterBase {
    Q_OBJECT
public:
    explicit TFPrintPersediaanAwal(QWidget *parent = nullptr);
    ~TFPrintPersediaanAwal() override;

    void btnCetakClick();
    void btnDesignClick();

    QPushButton *btnDesign;

protected:
    void FormShow() override;
    QString pickCode() override;

private:
    QString m_folder, m_name;
};

} // namespace inventory
