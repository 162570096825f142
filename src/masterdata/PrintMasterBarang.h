#pragma once

// `TFPrintMasterBarang`, "Cetak Master Barang": the item list in two
// layouts. "F8 - &Cetak" prints the active items of a code range (and of
// one item group, when one is chosen) with their prices and page and grand
// totals; "F7 - &Persen" prints the same range, inactive items included,
// with the margins of the wholesale and retail prices over the average
// cost. Each layout can be replaced by a layout file named by a settings
// row of group "Template"; "Design 1" and "Design 2" (super users only)
// open the layout editor on them.

#include "masterdata/PrintMaster.h"

#include <QString>

#include <vector>

namespace db {
class Connection;
class MemTable;
class Query;
}

namespace masterdata {

// The settings rows that name the layout files, written with these values
// every time the dialog is shown.
constexpr int kTemplateIdMasterBarang = 880;
constexpr int kTemplateIdMasterBarangPersen = 881;

// A layout file as a "Template" row names it: a folder under the program's
// folder (`nilaichar`) and a file name (`ketnilai`).
struct TemplateRow {
    QString folder;
    QString file;
};

// Writes the row of that id (app::SetupTable::registerTemplate) as group
// "Template", the subgroup, 0, the folder, the file and "Y", inserting it or
// overwriting what the row held.
void registerTemplate(db::Connection &connection, int id, const QString &subgroup, const TemplateRow &row);
// The row of group "Template" and that subgroup (the lowest id when there
// are several); empty texts when there is none.
TemplateRow readTemplate(db::Connection &connection, const QString &subgroup);

std::vector<SortChoice> itemSortChoices();

// Every column of the item with the names of its group (`namagol`),
// supplier (`namasupp`) and default purchase and sales warehouses
// (`namagdbeli`, `namagdjual`); the code range bound as :awal and :akhir,
// the group as :kodegol when `withGroup`; only active items when
// `activeOnly`; the order of the sort choice, ties in code order.
QString itemListSql(bool activeOnly, bool withGroup, int sort);

// The list: "A4 Plus" (210 x 330 mm) landscape, with "Sub Total : " on
// every page and "Grand Total : " at the end for the cost, wholesale and
// retail prices. Reads the parameters of setCompanyHeader and
// :KodeGroup / :NamaGroup for the line "Group Barang : ".
report::Layout itemListLayout();
// The margins: A4 portrait; prices and margins with the page's and the
// whole list's sums of the prices and averages of the margins.
report::Layout itemMarginLayout();

// `PersenRetail` and `PersenGrosir` of every row recomputed from the
// average cost and the prices, 0 where the cost or the price is zero or
// empty (the stored margins may be stale).
void recomputeMargins(db::MemTable &rows);

class TFPrintMasterBarang : public TFPrintMasterBase {
    Q_OBJECT
public:
    explicit TFPrintMasterBarang(QWidget *parent = nullptr);
    ~TFPrintMasterBarang() override;

    // F8: the list layout in the print preview.
    void btnCetakClick();
    // "F7 - &Persen" (and F7): the margin layout in the print preview.
    void btnPersenClick();
    // The layout editor on the list and on the margin layout, with the
    // rows the dialog would print now.
    void btnDesign1Click();
    void btnDesign2Click();
    // F3: the item-group pick list for the group field.
    void pickGroup();
    // Shows the name of the group typed or picked beside its field.
    void dbKodeGolExit();

    // The layout files the prints use when they exist and the designers
    // write (`<PathAplikasi>/Report/MasterBarang.rtm` unless the settings
    // rows say otherwise).
    QString listLayoutPath() const;
    QString marginLayoutPath() const;

    QLabel *lblKodeGol;
    QLineEdit *dbKodeGol;
    QLabel *lblNamaGol;
    QPushButton *btnPersen;
    QPushButton *btnDesign1;
    QPushButton *btnDesign2;

protected:
    // Registers and reads the two settings rows, then starts the range at
    // the first and the last item code.
    void FormShow() override;
    QString pickCode() override;

private:
    struct LayoutPlace {
        QString folder;
        QString name; // without ".rtm"
    };
    static LayoutPlace placeOf(const TemplateRow &row);

    // Opens the rows of the range; `activeOnly` for the list layout. The
    // parameters of the header go into `reportData`.
    void openRows(db::Query &query, bool activeOnly, report::Data &reportData);
    void design(const report::Layout &builtIn, const LayoutPlace &place, bool margins);

    LayoutPlace m_list;
    LayoutPlace m_margins;
};

} // namespace masterdata
