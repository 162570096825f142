#pragma once

// `TFMasterSales`: the salesmen, "Master Sales". A user with an area (the
// main window's `Area`) sees, loads and assigns only salesmen of that area.

#include "masterdata/MasterKode.h"

namespace ui {
class LookupCombo;
}

namespace masterdata {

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
    std::vector<Extra> extraColumns(bool forInsert) const override;
    void extraToRecord() override;
    void extraFromRecord() override;
    QString pickCode() override;
    void openPrint() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillAreas();
    bool m_areasRead = false;
};

} // namespace masterdata
