/*
 * Builds a modal form of eight check boxes and turns the ticked ones into a privilege set. The
 * constructor pairs each box with its privilege in m_boxes; the layout and Privileges() both walk
 * that list, so a box missing from it would be neither shown nor read. askPrivileges() runs the
 * whole exchange: it shows the form, reads the boxes and passes the set to the component.
 */
#include "app/PengajuanApproval.h"

#include "app/ApprovalComponent.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace app {

TfPengajuanApproval::TfPengajuanApproval(QWidget *parent) : ui::ModalForm(parent)
{
    setObjectName(u"fPengajuanApproval"_s);
    setWindowTitle(u"Form Pengajuan Approval"_s);
    lblJudul = ui::make<QLabel>(this, u"lblJudul"_s);
    lblJudul->setText(u"Pengajuan Approval Perubahan Data Transaksi"_s);
    QFont bold = lblJudul->font();
    bold.setBold(true);
    lblJudul->setFont(bold);
    lblPetunjuk = ui::make<QLabel>(this, u"lblPetunjuk"_s);
    lblPetunjuk->setText(u"Mohon memilih hak akses perubahan data yang akan dimintakan approvalnya. "
                         "Anda boleh mencentang lebih dari satu."_s);
    lblPetunjuk->setWordWrap(true);

    // Takes the member pointer by reference so that one call creates the box, stores it in its
    // field and records the pair. The order of the calls below is the order on screen, and all
    // must run before the layout loop reads m_boxes.
    auto box = [this](QCheckBox *&field, const QString &name, const QString &caption, TPrivilege privilege) {
        field = ui::make<QCheckBox>(this, name);
        field->setText(caption);
        m_boxes.append({field, privilege});
    };
    box(cbHapusNota, u"cbHapusNota"_s, u"Hapus 1 Nota"_s, TPrivilege::pvHapusNota);
    box(cbHapusBarang, u"cbHapusBarang"_s, u"Hapus Barang"_s, TPrivilege::pvHapusBarang);
    box(cbUbahTglTransaksi, u"cbUbahTglTransaksi"_s, u"Ubah Tanggal Transaksi"_s, TPrivilege::pvUbahTglTransaksi);
    box(cbUbahTglJT, u"cbUbahTglJT"_s, u"Ubah Tanggal Jatuh Tempo"_s, TPrivilege::pvUbahTglJT);
    box(cbUbahKodeBarang, u"cbUbahKodeBarang"_s, u"Ubah / Ganti Kode Barang"_s, TPrivilege::pvUbahKodeBarang);
    box(cbUbahJmlBarang, u"cbUbahJmlBarang"_s, u"Ubah Jumlah Barang"_s, TPrivilege::pvUbahJmlBarang);
    box(cbUbahHargaBarang, u"cbUbahHargaBarang"_s, u"Ubah Harga Barang"_s, TPrivilege::pvUbahHargaBarang);
    box(cbUbahKodeSales, u"cbUbahKodeSales"_s, u"Ubah Kode Sales"_s, TPrivilege::pvUbahKodeSales);
    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblJudul);
    layout->addWidget(lblPetunjuk);
    for (const Box &b : std::as_const(m_boxes))
        layout->addWidget(b.box);
    layout->addLayout(ui::buttonBar({btnSimpan}));
    keys().bindButtons();
}

// Reads the boxes afresh on each call, so ticking Hapus Barang and Ubah Harga Barang gives
// pvHapusBarang and pvUbahHargaBarang, and no ticks give an empty set.
TPrivilegeSet TfPengajuanApproval::Privileges() const
{
    TPrivilegeSet set;
    for (const Box &b : m_boxes)
        if (b.box->isChecked())
            set.insert(b.privilege);
    return set;
}

void TfPengajuanApproval::btnSimpanClick()
{
    // This check guards the button alone; leaving by the close box doesn't pass through it.
    if (Privileges().isEmpty()) {
        ui::Dialogs::warning(u"Mohon pilih jenis approval terlebih dahulu!"_s);
        return;
    }
    accept();
}

TPrivilegeSet TfPengajuanApproval::askPrivileges(TZoralApprovalComponent &component, QWidget *owner)
{
    TfPengajuanApproval dialog(owner);
    dialog.showModal();
    // Closed by its close box, the dialog still says what was ticked.
    const TPrivilegeSet set = dialog.Privileges();
    // Runs whatever way the dialog ended, so the set handed over can be empty.
    component.SetPrivileges(set);
    return set;
}

} // namespace app
