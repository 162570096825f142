#pragma once

// The branch transfer forms: `TfMutasiCabangKirim` (the sending branch:
// "Buat" a new transfer, "Edit" one it sent) and `TfMutasiCabangTerima`
// ("Mutasi Cabang Terima", always "Edit": a transfer addressed to this
// branch). Both work on the same rows of the shared database through the
// branch connection; the save and the lock are interbranch/MutasiCabangStore's.

#include "interbranch/MutasiCabangStore.h"

#include "app/DocumentForm.h"
#include "platform/db/MemTable.h"
#include "platform/ui/RecordBinder.h"

#include <QString>

namespace report {
class Data;
}

namespace interbranch {

class MutasiCabangForm : public app::DocumentForm {
    Q_OBJECT
public:
    ~MutasiCabangForm() override;

    Side side() const { return m_side; }
    bool editMode() const;
    // An empty transfer (this branch as sender or receiver, today's date).
    void NewData();
    // The number box changed: the transfer is loaded after the question.
    void loadDocument();
    void dbNoMutasiCustomDlg();
    void dbKodeBrgCustomDlg();
    void btnSimpanClick();
    void btnHapusClick();

    QLabel *lblNomor;
    QLineEdit *dbNoMutasi;
    QPushButton *btnNoMutasi;
    ui::DateEdit *dbTglKirim;
    ui::DateEdit *dbTglTerima = nullptr;
    ui::LookupCombo *cbAsal, *cbTujuan;
    QLineEdit *dbNoPol = nullptr;
    QLineEdit *dbKeterangan;
    ui::DbGrid *GridDetil;
    QPushButton *btnHapus = nullptr, *btnCetak = nullptr, *btnSimpan, *btnClose;
    db::MemTable dmdMaster; // the header's working record
    db::MemTable dmdDetil;

protected:
    MutasiCabangForm(QWidget *parent, Side side);
    void FormShow() override;
    // The delivery note after a save of a new transfer (the sender's).
    virtual void afterNewSave(const QString &) {}

private:
    QString cabang() const;
    void setColumns();
    // The header's working record holding `header`.
    void showHeader(const MutasiHeader &header);
    void showDocument(const MutasiHeader &header, const std::vector<MutasiLine> &lines);
    std::vector<MutasiLine> gridLines() const;
    void itemTyped();
    void beforePost();
    // The number box (the header's number): a transfer handed over, picked or kept.
    void showNumber(const QString &number);
    void setItem(const ItemForLine &item);
    // The database an added line's items come from (empty: this branch's).
    QString itemDatabase() const;
    bool mayAddLines() const;
    void offerLock(const QString &number);

    Side m_side;
    mutable QString m_cabang;  // this branch in the shared branch table
    QString m_loaded;     // the number shown
    app::DrawnNumber m_drawn; // the number of the new transfer on the screen, until it is stored
    QString m_status;     // its stored state
    QString m_sourceBox;  // the box before a load that was cancelled
    std::optional<Branch> m_sender;  // the sending branch of a loaded transfer
    bool m_produksi = false;
    enum class Mode { Unset, New, Edit };
    mutable Mode m_mode = Mode::Unset;
    ui::RecordBinder m_binder{dmdMaster, this};
};

class TfMutasiCabangKirim : public MutasiCabangForm {
    Q_OBJECT
public:
    explicit TfMutasiCabangKirim(QWidget *parent = nullptr);
    // "Cetak SJ": the delivery note of the number in the box, asked when `ask`.
    void CetakSJ(const QString &number, bool ask);
    // The note's rows: one per line with the header and both branches.
    static void fillNoteData(db::Connection &connection, const QString &number, report::Data &data,
                             db::Query &rows);

protected:
    void afterNewSave(const QString &number) override { CetakSJ(number, true); }
};

class TfMutasiCabangTerima : public MutasiCabangForm {
    Q_OBJECT
public:
    explicit TfMutasiCabangTerima(QWidget *parent = nullptr);
};

} // namespace interbranch
