#pragma once

// What the customer and the supplier masters share: the partner being
// edited lives in the one-record working table `dmdData` over the partner's
// table, its entries bound to it; the check boxes "Aktif" (Y/N), "Mutasi
// Cabang" (the column "<Partner>Mutasi") and "PPN" (both Ya/Tidak) stand
// for the flags both tables have; a stored partner is loaded after the
// question "Edit <Partner> <code>..?" and only rewritten from entries loaded
// from it; the tabs "Profile" and "Keterangan" stand under the header and
// the buttons "F8 - &Cetak", "&Hapus", "F9 - &Simpan" and "F10 - &Keluar"
// below them.

#include "platform/db/MemTable.h"
#include "platform/ui/Form.h"
#include "platform/ui/RecordBinder.h"

#include <QString>

#include <functional>

class QCheckBox;
class QLayout;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace db {
class Connection;
class Table;
}
namespace ui {
class MaskEdit;
}

namespace masterdata {

class PartnerMaster : public ui::MdiForm {
    Q_OBJECT
public:
    ~PartnerMaster() override;

    // The columns both partner tables have, and the values of the flags.
    static const QString kKota, kAktif, kPPN, kYa, kTidak;

    void btnHapusClick();
    void btnKeluarClick(); // F10

    // The working record.
    db::MemTable dmdData;

    ui::MaskEdit *dbKode;
    QPushButton *btnList;
    QLineEdit *dbNama;
    QCheckBox *cbPPN;
    QCheckBox *cbAktif;
    QCheckBox *cbMutasi;
    QTabWidget *PageControl;
    QPushButton *btnKeluar;
    QPushButton *btnSimpan;
    QPushButton *btnHapus;
    QPushButton *btnCetak;

    // The stored row the working record was loaded from; empty for a new
    // partner, after "No" to the load question, and after a save or delete.
    const QString &loadedCode() const { return m_loadedCode; }

protected:
    // `partner` names it in the questions ("Customer") and its branch
    // transfer flag ("CustomerMutasi").
    PartnerMaster(QWidget *parent, const db::Table &table, const QString &partner);

    db::Connection &connection();
    // The buttons; the save, print and close are the member's own.
    void makeButtons(const std::function<void()> &save, const std::function<void()> &print);
    // The header above the tabs "Profile" and "Keterangan", the buttons below.
    void placeAll(QLayout *header, QWidget *profile, QWidget *note);

    // The code as the delete and the save take it.
    virtual QString typedCode() const;
    // An empty record, as a new partner starts: active, no branch transfer.
    virtual void startEmptyRecord();
    // The flags "Aktif" and "Mutasi Cabang" as their check boxes stand.
    void takeFlags();
    // After a save (either answer) or a delete: the code box empty and focused.
    virtual void clearForm();
    // The delete of `code` is not this user's (after its warning).
    virtual bool refusesDelete(const QString &) { return false; }

    // The stored row of `code` in `row` (defined over the table); false
    // when there is none.
    bool readStored(const QString &code, db::MemTable &row);
    // "Edit <Partner> <code>..?"
    bool askEdit(const QString &code);
    // `row` (as readStored() read it) as the working record, loaded from its code.
    void takeStored(const db::MemTable &row);

    const db::Table &m_table;
    QString m_partner;
    const QString m_transferColumn; // "<Partner>Mutasi"
    ui::RecordBinder m_binder{dmdData, this};
    QString m_loadedCode;
};

} // namespace masterdata
