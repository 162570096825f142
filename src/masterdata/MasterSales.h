#pragma once

// `TFMasterSales`: the salesmen, "Master Sales". A user with an area (the
// main window's `Area`) sees, loads and assigns only salesmen of that area.

#include "masterdata/MasterKode.h"

namespace ui {
class LookupCombo;
}

namespace masterdata {

// tm_sales, the salesmen.
const db::Table &Sales();

class TFMasterSales : public TFMasterKode {
    Q_OBJECT
public:
    explicit TFMasterSales(QWidget *parent = nullptr);
    ~TFMasterSales() override;

    // The salesman list to a spreadsheet: a mouse button released over
    // "F8 - &Cetak" (the click then opens the print dialog as well).
    void btnCetakMouseUp();

    // The settings rows of group "Area", read on the first drop-down.
    ui::LookupCombo *cbArea;

protected:
    void bindFilter(db::Query &query) override;
    QVariant valueToWrite(const db::Column &column, bool forInsert) const override;
    void rowLoaded() override;
    QString pickCode() override;
    void openPrint() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillAreas();
    // Chooses the area; one not among the settings rows is added.
    void showArea(const QString &area);
    bool m_areasRead = false;
};

} // namespace masterdata
