#pragma once

// The item pick list: items with their stock in one warehouse (the caller's,
// this PC's, or each item's own default sales warehouse), filtered by name as
// the user types and sorted by a title click.

#include "masterdata/ItemChoiceList.h"

namespace masterdata {

class TFlistBarang : public ItemChoiceList {
    Q_OBJECT
public:
    explicit TFlistBarang(QWidget *parent = nullptr);
    ~TFlistBarang() override;

    // Input (with Divisi): the warehouse of the stock condition: a quoted warehouse code ("'GD01'")
    // or the column expression "a.defaultgdjual" (each item in its own default
    // sales warehouse). Filled at show when the caller leaves it empty.
    QString FilterGudang;

    // Set by a choice; HargaAvg is then read afresh from tm_barang.
    bool Dipilih = false;

    // Builds the statement of the next run from the search text, the inputs,
    // the check boxes and the order.
    void QListBeforeOpen();

protected:
    void FormShow() override;
    void takeChoice() override;

private:
    void runList() override;

    QString m_defaultOrder;
};

} // namespace masterdata
