#pragma once

// The dialog in which the user ticks what an edit request asks to change.
// The caller reads the boxes once it has closed, however it was closed,
// and hands the privileges to the request's component:
//
//   app::TfPengajuanApproval::askPrivileges(*apEditPenjualan, this);
//   app::TApproval &request = apEditPenjualan->Approval();

#include "app/Approval.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace app {

class TZoralApprovalComponent;

class TfPengajuanApproval : public ui::ModalForm {
    Q_OBJECT
public:
    explicit TfPengajuanApproval(QWidget *parent = nullptr);

    // "F9 - &Simpan": closes once a box is ticked.
    void btnSimpanClick();
    // The privileges of the ticked boxes.
    TPrivilegeSet Privileges() const;

    // Shows the dialog and sets the component's privileges from its boxes.
    static TPrivilegeSet askPrivileges(TZoralApprovalComponent &component, QWidget *owner = nullptr);

    QLabel *lblJudul;
    QLabel *lblPetunjuk;
    QCheckBox *cbHapusNota;
    QCheckBox *cbHapusBarang;
    QCheckBox *cbUbahTglTransaksi;
    QCheckBox *cbUbahTglJT;
    QCheckBox *cbUbahKodeBarang;
    QCheckBox *cbUbahJmlBarang;
    QCheckBox *cbUbahHargaBarang;
    QCheckBox *cbUbahKodeSales;
    QPushButton *btnSimpan;

private:
    struct Box {
        QCheckBox *box;
        TPrivilege privilege;
    };
    QList<Box> m_boxes;
};

} // namespace app
