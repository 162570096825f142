#pragma once

// The item search of the supermarket checkout: every item with its stock
// rows, searched by name from the third character typed, cheapest first.
//
//   TFCariBarang cari(this);
//   cari.showModal();
//   if (!cari.KodeBrg.isEmpty()) ...

#include "masterdata/PagedItemList.h"

#include <memory>

namespace db {
class BackgroundCount;
}

namespace masterdata {

class TFCariBarang : public PagedItemList {
    Q_OBJECT
public:
    explicit TFCariBarang(QWidget *parent = nullptr);
    ~TFCariBarang() override;

    // Result: the chosen item's code; empty when nothing was chosen.
    QString KodeBrg;

    // "Jumlah Record : " and the number of rows listed.
    QLabel *lblJumlah;

    void dbcariChange(const QString &text) override;
    void GridlistTitleButtonClick(const QString &field) override;

    // The count statement of the last run, with its values; empty when the
    // list fitted on its first page (for the benchmarks).
    const QString &lastCountStatement() const { return m_countSql; }
    // A list longer than a page is counted by the server while it is shown;
    // this waits for that count and shows it (for tests and benchmarks).
    void waitForCount();

protected:
    void FormShow() override;
    // Lists the rows for the search text (empty: every item) in the current
    // order, and counts them.
    void runList() override;

private:
    QString m_search;
    QString m_countSql;
    std::unique_ptr<db::BackgroundCount> m_count;
};

} // namespace masterdata
