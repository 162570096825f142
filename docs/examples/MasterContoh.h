/*
 * Declares a form for one master record: the entries edit dmdData through m_binder, and the save
 * writes that record to the table.
 */
#pragma once

#include "platform/db/MemTable.h"
#include "platform/db/Table.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Form.h"
#include "platform/ui/RecordBinder.h"

#include <QLabel>
#include <QLineEdit>

namespace contoh {

const db::Table &Contoh();

class TFMasterContoh : public ui::MdiForm {
    Q_OBJECT
public:
    explicit TFMasterContoh(QWidget *parent = nullptr);
    void FormShow() override;
    void btnSimpanClick();
    ui::MaskEdit *dbKode;
    QLineEdit *dbNama, *dbHarga, *dbKodeSupp;
    QLabel *lblNamaSupp;
    db::MemTable dmdData;             // the working record
private:
    void showSupplierName();
    // Declared after dmdData, which it refers to, so it is built later and destroyed earlier.
    ui::RecordBinder m_binder{dmdData, this};
};

} // namespace contoh
