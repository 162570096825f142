#pragma once

// The office-inventory reports, one report form configured four ways:
// `TfLapInventarisMasuk` (received), `TfLapInventarisKeluar` (issued),
// `TfLapPerubahanInventaris` (the status history) and `TfLapInventaris`
// (spare parts and tools). Each has its filters, grid columns, statement
// (assets/InventarisReports) and built-in layout; a blank filter does not
// restrict.

#include "assets/InventarisReports.h"

#include "output/GridReport.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace ui {
class DateEdit;
class DbGrid;
}

namespace assets {

enum class InventarisReport { Masuk, Keluar, Perubahan, Sparepart };

class InventarisReportForm : public output::GridReport {
    Q_OBJECT
public:
    InventarisReportForm(QWidget *parent, InventarisReport kind);

    InventarisReport kind() const { return m_kind; }

    QComboBox *cbDivisi = nullptr, *cbKelompok = nullptr, *cbLokasi = nullptr, *cbPemberi = nullptr,
              *cbPenerima = nullptr, *cbNoSurat = nullptr, *cbGroup1 = nullptr, *cbGroup2 = nullptr;
    QLineEdit *dbKodeKendaraan = nullptr, *dbKodeInventaris = nullptr, *dbKodeBrg = nullptr;
    QCheckBox *cbAktif = nullptr, *cbDetail = nullptr;
    QLabel *lblTglPajak = nullptr;
    ui::DateEdit *dtTglPajak = nullptr;
    ui::DbGrid *GridLap = nullptr;

protected:
    void openResults() override;

private:
    void showColumns(const InventarisFilter &f);
    InventarisReport m_kind;
};

class TfLapInventarisMasuk : public InventarisReportForm {
    Q_OBJECT
public:
    explicit TfLapInventarisMasuk(QWidget *parent = nullptr) : InventarisReportForm(parent, InventarisReport::Masuk) {}
};
class TfLapInventarisKeluar : public InventarisReportForm {
    Q_OBJECT
public:
    explicit TfLapInventarisKeluar(QWidget *parent = nullptr) : InventarisReportForm(parent, InventarisReport::Keluar) {}
};
class TfLapPerubahanInventaris : public InventarisReportForm {
    Q_OBJECT
public:
    explicit TfLapPerubahanInventaris(QWidget *parent = nullptr)
        : InventarisReportForm(parent, InventarisReport::Perubahan)
    {
    }
};
class TfLapInventaris : public InventarisReportForm {
    Q_OBJECT
public:
    explicit TfLapInventaris(QWidget *parent = nullptr) : InventarisReportForm(parent, InventarisReport::Sparepart) {}
};

} // namespace assets
