#pragma once

// The print dialogs of the code lists: item groups (`TFPrintMasterGolongan`),
// warehouses (`TFPrintMasterGudang`), salesmen (`TFPrintMasterSales`),
// customers (`TFPrintMasterCustomer`) and suppliers (`TFPrintMasterSupplier`).
// They differ only in their table, texts and pick list, so one dialog does
// the work and a `MasterListKind` describes each member. The item list,
// which has more to it, is in PrintMasterBarang.h; it shares the header of
// the layouts and the handling of the code range with this family.
//
//   TFPrintMasterGolongan dialog(this);
//   dialog.showModal();

#include "output/MasterPrint.h"
#include "platform/report/Layout.h"

#include <QString>

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

namespace db {
class Connection;
class Query;
}
namespace report {
class Data;
}

namespace masterdata {

// A sort choice of a print dialog: its caption and the column it orders by.
// Only these columns ever reach an ORDER BY.
struct SortChoice {
    QString caption;
    QString column;
};

struct MasterListKind {
    QString objectName;     // "FPrintMasterGolongan"
    QString caption;        // "Cetak Master Group Barang"
    QString codeLabel;      // "Kode Group"; the end field reads "s/d  " before it
    QString select;         // "select kodegol,namagol,keterangan,aktif from tm_golongan"
    QString table;          // "tm_golongan"
    QString codeColumn;     // "kodegol", the range and the first sort choice
    QString nameColumn;     // "namagol"
    std::vector<SortChoice> sorts; // the first is preselected unless orderOptional
    // No sort choice is preselected, and a print without a choice has no
    // order at all (the rows come as the server reads them).
    bool orderOptional = false;
    // A "Design" button opens the layout editor on the layout, which it
    // saves to Report/<layout name>.rtm under the program's folder; the
    // print uses that file when it is there.
    bool designable = false;
    // F1 and F2: the list of the codes, shown over the dialog; the chosen
    // code, empty for none.
    std::function<QString(QWidget *parent)> pick{};
};

MasterListKind golonganList();
MasterListKind gudangList();
MasterListKind salesList();
MasterListKind customerList();
MasterListKind supplierList();

// The statement of a print: the list's select, the code range bound as
// :awal and :akhir, the order of the sort choice (for an index out of
// range: no order when the list's order is optional, else the first
// choice). Rows that tie on the chosen column follow their code.
QString masterListSql(const MasterListKind &kind, int sort);

// The layout of a code list, the built-in layout named like the dialog
// without its "F" (masterdata/layouts/PrintMasterGolongan.rtm): A4
// portrait; on every page the company, the print date, the page number, the
// title and the column titles NO, KODE, NAMA, KETERANGAN, AKTIF; one line a
// row, numbered.
report::Layout masterListLayout(const MasterListKind &kind);

// The header every master-list layout prints, as parameters of the data:
// :NamaPerusahaan, :AlamatPerusahaan and :KotaPerusahaan from the main
// window as they are now, and the clock's time for the print date.
void setCompanyHeader(report::Data &data);

// The lowest and highest code of a column, as the range a dialog starts
// with; both empty for an empty table. The names are the program's own,
// never user text.
struct CodeRange {
    QString first;
    QString last;
};
CodeRange codeRange(db::Connection &connection, const QString &table, const QString &column);

// The frame of all four dialogs: the code range with its pick lists on F1
// and F2, the sort choices, "F8 - &Cetak" and "F10 - &Keluar" (from
// output::TFMasterPrint); Enter moves to the next field, Esc to the
// previous one.
class TFPrintMasterBase : public output::TFMasterPrint {
    Q_OBJECT
public:
    ~TFPrintMasterBase() override;

    // F1 and F2: the pick list of the start and of the end field; a
    // chosen code is put in the field and the focus goes back to it.
    void pickStart();
    void pickEnd();

    QLabel *lblKodeAwal;
    QLineEdit *dbKodeAwal;
    QLabel *lblKodeAkhir;
    QLineEdit *dbKodeAkhir;
    QComboBox *cbUrut;

protected:
    TFPrintMasterBase(const QString &objectName, const QString &caption, QWidget *parent);

    // A row of the body: a label, its field and what stands beside it.
    // The start and end fields are the first two rows; a member adds its
    // own rows and then the sort choices.
    void addRow(QLabel *label, QWidget *field, QWidget *beside = nullptr);
    void setSortChoices(const std::vector<SortChoice> &sorts);
    // Enter and Tab walk the fields and then the buttons in this order.
    void setFieldOrder(const std::vector<QWidget *> &widgets);

    // Runs the first time the dialog is shown.
    virtual void FormShow() = 0;
    // Opens the member's pick list; the chosen code, empty for none.
    virtual QString pickCode() = 0;

    db::Connection &connection();

    void showEvent(QShowEvent *event) override;

private:
    void pickInto(QLineEdit *field);

    int m_rows = 0;
    bool m_shown = false;
};

// One of the code lists.
class TFPrintMasterList : public TFPrintMasterBase {
    Q_OBJECT
public:
    ~TFPrintMasterList() override;

    const MasterListKind &kind() const { return m_kind; }

    // F8: the list of the range in the chosen order, in the print preview.
    void btnCetakClick();
    // "Design": the layout editor on the layout with the rows F8 would
    // print now, saving to layoutPath().
    void btnDesignClick();
    // Report/<layout name>.rtm under the program's folder.
    QString layoutPath() const;

    QPushButton *btnDesign = nullptr; // only for a designable list

protected:
    TFPrintMasterList(MasterListKind kind, QWidget *parent);

    // The range starts as the first and the last code of the table.
    void FormShow() override;
    QString pickCode() override;

private:
    void openRows(db::Query &query, report::Data &reportData);
    QString layoutFolder() const;

    MasterListKind m_kind;
};

// A code list of its own kind: `TFPrintMasterGolongan`, "Cetak Master Group
// Barang", and the others below. (The parameter is not named `kind`: the
// base's kind() would hide it.)
template <MasterListKind (*listKind)()>
class PrintMasterOf : public TFPrintMasterList {
public:
    explicit PrintMasterOf(QWidget *parent = nullptr) : TFPrintMasterList(listKind(), parent) {}
};

using TFPrintMasterGolongan = PrintMasterOf<golonganList>;
using TFPrintMasterGudang = PrintMasterOf<gudangList>;
using TFPrintMasterSales = PrintMasterOf<salesList>;
using TFPrintMasterCustomer = PrintMasterOf<customerList>;
using TFPrintMasterSupplier = PrintMasterOf<supplierList>;

} // namespace masterdata
