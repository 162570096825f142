#pragma once

// What the statement windows share on the report-form base: the date
// ("Tanggal", or a period), the lines of the last build in a grid, "F8 -
// &Cetak" that builds and prints (a right click builds and exports), the
// "Design" button for super users, and the heading and signature values
// of the print. A member builds in openResults() through its run of
// StatementStore.h and says what it refused with refuse().

#include "output/ReportForm.h"
#include "platform/db/MemTable.h"
#include "platform/ui/DatasetModel.h"

#include <QVariantMap>

class QPushButton;

namespace ui {
class DbGrid;
}

namespace statements {

// The refusal of the print of an early year under the `Pajak` switch.
inline const QString kPajakRefusal =
    QStringLiteral("ERROR data tahun kemarin belum diposting dan belum mendapat approval dari manajemen.");

// The grid columns of the balance sheet (assets beside liabilities) and of
// the detailed statements (an account, its balance and its group's total),
// of a branch and of a group alike.
const std::vector<ui::Column> &balanceSheetColumns();
const std::vector<ui::Column> &detailColumns();

struct DetailedProfitRun;

class StatementForm : public output::ReportForm {
    Q_OBJECT
public:
    ~StatementForm() override;
    void FormShow() override;

    ui::DbGrid *grid;
    QPushButton *btnCetak;
    db::MemTable print;    // the lines the print reads
    db::MemTable exported; // what a right click exports
    int report = 0;
    // The print's own values (title, signature, totals) of the last build.
    const QVariantMap &values() const { return m_values; }

protected:
    // What a right click exports: `exported`, or the lines the print reads
    // (a report whose export is its print, loaded once).
    enum class Export { Own, Printed };
    // `layout` is the built-in layout's name; `period` shows both dates.
    StatementForm(QWidget *parent, const QString &objectName, const QString &caption, const QString &layout,
                  bool period, Export rows = Export::Own);
    // A button after "F8 - &Cetak" ("Export To Excel", `XPButton1`) that
    // builds and exports as the right click on it does; before finish().
    QPushButton *addExportButton(const QString &caption);
    // Lays the form out with the member's own filter rows after the dates.
    void finish(const std::vector<ui::Column> &columns, QLayout *moreFilters = nullptr);
    // A refused build: the message, and nothing displayed or printed.
    void refuse(const QString &message);
    // The date row of the window.
    QDate date() const;
    void setValue(const QString &name, const QVariant &value) { m_values[name] = value; }
    // The detailed profit and loss's foot: the result and the tax, each
    // with its account's name.
    void setProfitFooter(const DetailedProfitRun &run);
    // "Kotatdtgn, dd mmmm yyyy" and the signatory of the statement.
    void setSignature(const QString &kota, const QDate &date, const QString &jabatan, const QString &nama);

    void closeResults() override;
    void fillReportData(int report, report::Data &data) const override;

private:
    QVariantMap m_values;
};

// "dd mmmm yyyy" with the Indonesian month names.
QString longDate(const QDate &date);

} // namespace statements
